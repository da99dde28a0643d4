#include "unsaved_work.h"

#include "completion.h"
#include "switch.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace platform {

namespace {

// The writes that run, by owner, and the closes that wait for them (main thread only).
struct Writes
{
    QList<QPointer<QWidget>> owners;
    QList<Completion<>> waiters;

    // Every waiter looks again: a write ended or its owner went.
    void WakeAll()
    {
        const QList<Completion<>> woken = std::exchange(waiters, {});
        for (const Completion<> &waiter : woken) {
            waiter.Complete();
        }
    }
};

Writes &RunningWrites()
{
    static Writes writes;
    return writes;
}

// Which widget the user's current input event goes to, while it is being handled: set when the
// event arrives, cleared from the event loop once it has been handled.
class UserInput : public QObject
{
public:
    static UserInput &Instance()
    {
        static UserInput *input = [] {
            auto *made = new UserInput(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(made);
            return made;
        }();
        return *input;
    }

    // The widget the user is acting on right now, or null.
    QWidget *Target() const { return target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
            if (auto *widget = qobject_cast<QWidget *>(watched)) {
                if (!target) {
                    target = widget;
                    const quint64 mark = ++generation;
                    QMetaObject::invokeMethod(
                        this,
                        [this, mark] {
                            if (generation == mark) {
                                target = nullptr;
                            }
                        },
                        Qt::QueuedConnection);
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit UserInput(QObject *parent)
        : QObject(parent)
    {
    }

    QPointer<QWidget> target;
    quint64 generation = 0;
};

// Whether `target` lies inside `root`: a child, a popup of a child (a date box's calendar) or
// another widget of the same window (a page pushed over it, a list laid over the page).
bool Inside(const QWidget *root, const QWidget *target)
{
    for (const QObject *object = target; object; object = object->parent()) {
        if (object == root) {
            return true;
        }
    }
    return target->window() == root->window();
}

} // namespace

WriteInProgress::WriteInProgress(QWidget *owner)
    : owner(owner)
{
    RunningWrites().owners.append(this->owner);
    if (owner) {
        ownerGone =
            QObject::connect(owner, &QObject::destroyed, owner, [] { RunningWrites().WakeAll(); });
    }
}

WriteInProgress::~WriteInProgress()
{
    QObject::disconnect(ownerGone);
    Writes &writes = RunningWrites();
    // Drops this write's entry: the first one of the same owner does as well as any.
    for (qsizetype index = 0; index < writes.owners.size(); ++index) {
        if (writes.owners.at(index) == owner) {
            writes.owners.removeAt(index);
            break;
        }
    }
    writes.owners.removeAll(QPointer<QWidget>());
    writes.WakeAll();
}

bool WriteInProgress::RunsInside(const QWidget *widget)
{
    if (!widget) {
        return false;
    }
    for (const QPointer<QWidget> &owner : std::as_const(RunningWrites().owners)) {
        if (owner && (owner == widget || widget->isAncestorOf(owner))) {
            return true;
        }
    }
    return false;
}

QCoro::Task<> WriteInProgress::EndedInside(QPointer<QWidget> widget)
{
    while (widget && RunsInside(widget)) {
        Completion<> changed;
        RunningWrites().waiters.append(changed);
        co_await changed;
    }
}

EditWatcher::EditWatcher(QWidget *root)
    : QObject(root)
    , root(root)
{
    UserInput::Instance();
    const auto watch = [this](auto *control, auto signal) {
        connect(control, signal, this, [this] { OnValueChanged(); });
    };
    for (QWidget *control : root->findChildren<QWidget *>()) {
        // A box's own line (of a spin box, a date box, an editable picker) is the box's value.
        const QWidget *parent = control->parentWidget();
        if (auto *line = qobject_cast<QLineEdit *>(control)) {
            if (!qobject_cast<const QAbstractSpinBox *>(parent)
                && !qobject_cast<const QComboBox *>(parent)) {
                watch(line, &QLineEdit::textChanged);
            }
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
            watch(plain, &QPlainTextEdit::textChanged);
        } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
            watch(rich, &QTextEdit::textChanged);
        } else if (auto *picker = qobject_cast<QComboBox *>(control)) {
            watch(picker, &QComboBox::currentTextChanged);
        } else if (auto *toggle = qobject_cast<Switch *>(control)) {
            watch(toggle, &Switch::Toggled);
        } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            if (button->isCheckable()) {
                watch(button, &QAbstractButton::toggled);
            }
        } else if (auto *date = qobject_cast<QDateTimeEdit *>(control)) {
            watch(date, &QDateTimeEdit::dateTimeChanged);
        } else if (auto *whole = qobject_cast<QSpinBox *>(control)) {
            watch(whole, &QSpinBox::valueChanged);
        } else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(control)) {
            watch(decimal, &QDoubleSpinBox::valueChanged);
        } else if (auto *slider = qobject_cast<QAbstractSlider *>(control)) {
            watch(slider, &QAbstractSlider::valueChanged);
        }
    }
}

void EditWatcher::MarkClean()
{
    edited = false;
}

void EditWatcher::MarkEdited()
{
    edited = true;
}

void EditWatcher::OnValueChanged()
{
    if (edited) {
        return;
    }
    const QWidget *target = UserInput::Instance().Target();
    if (target && Inside(root, target)) {
        edited = true;
    }
}

} // namespace platform
