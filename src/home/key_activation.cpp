/*
 * Runs an action on a key press through an event filter that is the widget's child, so it lasts as
 * long as the widget. Other events pass through, as does everything once the context is gone.
 */
#include "key_activation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace home {

namespace {

class KeyActivation : public QObject
{
public:
    KeyActivation(QWidget *widget, QObject *context, std::function<void()> action)
        : QObject(widget)
        , context(context)
        , action(std::move(action))
    {
        widget->installEventFilter(this);
        if (context) {
            // Releases what the action captured when the context dies, even if the widget lives
            // on.
            connect(context, &QObject::destroyed, this, [this] { this->action = nullptr; });
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !action || !context) {
            return QObject::eventFilter(watched, event);
        }
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad Enter carries KeypadModifier, so it must pass; Shift+Return does not.
        const bool activates =
            key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        if (activates
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || key->key() == Qt::Key_Space)) {
            // Repeats from a held key are consumed without running the action again.
            if (!key->isAutoRepeat()) {
                // A copy: the action may delete the widget, and this filter with it.
                const std::function<void()> run = action;
                run();
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> context;
    std::function<void()> action;
};

} // namespace

void ActivateOnKeys(QWidget *widget, QObject *context, std::function<void()> action)
{
    if (!widget) {
        return;
    }
    // ClickFocus (2) lacks the TabFocus bit (1) and is raised; WheelFocus has it and stays.
    if ((widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) {
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    new KeyActivation(widget, context, std::move(action));
}

} // namespace home
