#include "dense_style.h"

#include <QStyle>
#include <QWidget>

namespace widgets {

namespace {

// The sheet reads the property when it polishes a widget. Before the first polish (the usual
// case: the screen is still being built) there is nothing to do; after it, the widget and what
// it holds are styled once more.
void Mark(QWidget *widget, bool dense)
{
    widget->setProperty(DenseStyleProperty, dense);
    if (!widget->testAttribute(Qt::WA_WState_Polished)) {
        return;
    }
    QList<QWidget *> restyled { widget };
    restyled.append(widget->findChildren<QWidget *>());
    for (QWidget *each : restyled) {
        if (each->testAttribute(Qt::WA_WState_Polished)) {
            each->style()->unpolish(each);
            each->style()->polish(each);
        }
    }
}

} // namespace

void UseDenseStyle(QWidget *screen)
{
    Mark(screen, true);
}

void KeepTouchSize(QWidget *control)
{
    Mark(control, false);
}

} // namespace widgets
