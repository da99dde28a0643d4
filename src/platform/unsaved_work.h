#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

/// Marks a write to the back office (or any step whose loss a close must not cause) as running
/// for `owner`, a page or a view inside one, for as long as the object lives. A window asked to
/// close while a write runs inside it waits, with its busy indicator, until every such write has
/// ended, and only then asks its pages and closes; so a save started just before the close is
/// never cut off between its steps. Create one where a save handler starts and let it go where
/// the save, with the reload that shows its outcome, ends. Main thread only.
///
///     QCoro::Task<> ThePage::SaveAsync()
///     {
///         const platform::WriteInProgress writing(this);
///         ...
///     }
class WriteInProgress
{
    Q_DISABLE_COPY_MOVE(WriteInProgress)

public:
    explicit WriteInProgress(QWidget *owner);
    ~WriteInProgress();

    /// Whether a write runs for `widget` or for a widget inside it.
    static bool RunsInside(const QWidget *widget);
    /// Resumes once no write runs inside `widget` any more (at once when none does, or when
    /// `widget` goes).
    static QCoro::Task<> EndedInside(QPointer<QWidget> widget);

private:
    QPointer<QWidget> owner;
    QMetaObject::Connection ownerGone;
};

/// Tells whether the user changed an input control inside a widget since MarkClean(): a value
/// that changes while one of the user's key, mouse, wheel, drop or input-method events is being
/// handled counts, and so does one the page marks itself (MarkEdited()); what code changes on
/// its own (a load, a reset, a recalculation after a delay) does not. It watches the entries,
/// editors, pickers, switches, check boxes, spin boxes and date and time boxes that are inside
/// the widget when it is made, so make it once the layout is built.
class EditWatcher : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditWatcher)

public:
    explicit EditWatcher(QWidget *root);

    /// Whether the user edited something since the last MarkClean().
    bool HasEdits() const { return edited; }
    /// What the controls hold now is saved (or was just loaded): no edits.
    void MarkClean();
    /// Counts as an edit of the user's, for a change the watcher cannot see.
    void MarkEdited();

private:
    void OnValueChanged();

    QWidget *root = nullptr;
    bool edited = false;
};

} // namespace platform
