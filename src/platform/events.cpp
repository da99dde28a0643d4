#include "events.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// Watches one widget for one kind of gesture; it is a child of the context, so it goes with it.
class GestureFilter : public QObject
{
public:
    enum class Kind { Focused, Unfocused, Tapped };

    GestureFilter(QWidget *widget, QObject *context, Kind kind, std::function<void()> action)
        : QObject(context)
        , widget(widget)
        , kind(kind)
        , action(std::move(action))
    {
        widget->installEventFilter(this);
        if (kind == Kind::Tapped) {
            widget->setAttribute(Qt::WA_Hover);
        }
    }

    ~GestureFilter() override
    {
        if (widget) {
            widget->removeEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != widget) {
            return false;
        }
        switch (event->type()) {
        // A control's own popup (a picker's list, a date picker's calendar) takes the focus
        // for a moment without the user leaving the control: the choice made there is read
        // when the control is really left, and coming back from it is no new arrival.
        case QEvent::FocusIn:
            if (inOwnPopup) {
                inOwnPopup = false;
                break;
            }
            if (kind == Kind::Focused) {
                action();
            }
            break;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason
                || OwnPopupOpen()) {
                inOwnPopup = true;
                break;
            }
            if (kind == Kind::Unfocused) {
                action();
            }
            break;
        case QEvent::MouseButtonPress:
            if (kind == Kind::Tapped) {
                pressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (kind == Kind::Tapped && pressed) {
                pressed = false;
                const auto *mouse = static_cast<QMouseEvent *>(event);
                if (mouse->button() == Qt::LeftButton
                    && widget->rect().contains(mouse->position().toPoint())) {
                    action();
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Whether the popup that is open belongs to the watched widget.
    bool OwnPopupOpen() const
    {
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = popup->parentWidget()) {
            if (popup == widget) {
                return true;
            }
        }
        return false;
    }

    QPointer<QWidget> widget;
    Kind kind;
    bool inOwnPopup = false;
    std::function<void()> action;
    bool pressed = false;
};

} // namespace

void OnFocused(QWidget *widget, QObject *context, std::function<void()> action)
{
    new GestureFilter(widget, context, GestureFilter::Kind::Focused, std::move(action));
}

void OnUnfocused(QWidget *widget, QObject *context, std::function<void()> action)
{
    new GestureFilter(widget, context, GestureFilter::Kind::Unfocused, std::move(action));
}

void OnTapped(QWidget *widget, QObject *context, std::function<void()> action)
{
    new GestureFilter(widget, context, GestureFilter::Kind::Tapped, std::move(action));
}

} // namespace platform
