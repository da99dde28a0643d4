#include "wheel_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace platform {

namespace {

// A control whose value the wheel changes.
bool TakesTheWheel(const QObject *object)
{
    return qobject_cast<const QAbstractSpinBox *>(object)
        || qobject_cast<const QComboBox *>(object);
}

class WheelNeedsFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            // Qt gives such a control the focus when the wheel passes over it (WheelFocus), and
            // then the control would take the wheel after all.
            if (TakesTheWheel(watched)) {
                auto *control = static_cast<QWidget *>(watched);
                if (control->focusPolicy() == Qt::WheelFocus) {
                    control->setFocusPolicy(Qt::StrongFocus);
                }
            }
            break;
        case QEvent::Wheel:
            if (TakesTheWheel(watched) && !static_cast<QWidget *>(watched)->hasFocus()) {
                // Not accepted: Qt hands the wheel on to the parents, the scroll area among them.
                event->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void InstallWheelNeedsFocus(QApplication *application)
{
    static QPointer<WheelNeedsFocus> installed;
    if (installed || !application) {
        return;
    }
    installed = new WheelNeedsFocus(application);
    application->installEventFilter(installed);
}

} // namespace platform
