#include "picker.h"

#include <QSignalBlocker>
#include <QWheelEvent>

namespace platform {

Picker::Picker(QWidget *parent)
    : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::currentIndexChanged, this, &Picker::SelectedIndexChanged);
}

void Picker::ReplaceItems(const QList<QPair<QString, QVariant>> &entries)
{
    const bool hadSelection = currentIndex() >= 0;
    {
        // QComboBox selects its first item as soon as it has one; a picker starts unchosen.
        const QSignalBlocker blocker(this);
        clear();
        for (const auto &[text, data] : entries) {
            addItem(text, data);
        }
        setCurrentIndex(-1);
    }
    if (hadSelection) {
        Q_EMIT SelectedIndexChanged(-1);
    }
}

void Picker::wheelEvent(QWheelEvent *event)
{
    // Scrolling a long form must not change the choice under the pointer by accident.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace platform
