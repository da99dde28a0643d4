#pragma once

#include "platform/completion.h"
#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;
class RecordFormPage;

namespace brenlow {
class ResultTable;
} // namespace brenlow

namespace platform {
class Editor;
class Entry;
class Picker;
class Switch;
} // namespace platform

namespace widgets {
class ResultTableModel;
} // namespace widgets

/// One choice of a lookup list page's picker.
struct LookupItem
{
    QString Code;
    QString Text;
};
Q_DECLARE_METATYPE(LookupItem)

/// What the three lookup list pages do differently: their operations, captions and what the
/// second button does with the checked rows.
struct LookupListKind
{
    enum class SecondAction {
        /// Deletes the checked entries.
        Delete,
        /// Applies each checked entry to the record form's first amount, copying its cells into
        /// the page's inputs.
        ApplyToAmountA,
        /// Applies each checked entry to the record form's second amount.
        ApplyToAmountB,
    };

    QString title;
    QString titlePrefix;
    QString headerPrefix;
    QString choiceCaption;
    QString amountCaption;
    // Empty on the page without a flag switch.
    QString switchCaption;
    QString secondButtonText;
    QString rowsOperation;
    QString addOperation;
    QString secondOperation;
    QString noChoiceMessage;
    // Whether the rows request sends the five record keys (else the record identifier only).
    bool rowsByKeys = true;
    // Whether the page has a quantity entry before its amount entry.
    bool hasQuantity = false;
    // The name under which the add request sends the choice's code, and its flag parameter.
    QString choiceParam;
    QString flagParam;
    SecondAction secondAction = SecondAction::Delete;
};

/// A list of sub-entries of the record that the record form shows: a picker of choices, the
/// amount (and on C a quantity), a flag switch (B and D), a remark, a grid of the entries stored
/// for the record with a check box in each row, and the add, second and back buttons.
///
/// The record form creates the page (through the screen registry), sets the record keys and
/// Form, and pushes it on its own window. Each load of the grid asks the form to search its
/// record again, so that the form shows the back office's state.
class LookupListPage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupListPage)

public:
    ~LookupListPage() override;

    /// What the page's kind does differently.
    const LookupListKind &Kind() const { return kind; }

    // The record keys the record form hands over, sent first by every request that sends them.
    QString RecordKindCode;
    QString RecordNumber;
    QString RecordSubKey;
    QString RecordRowValue;
    QString RecordLabelText;
    /// The record's identifier as decimal text.
    QString RecordId;
    /// The record form that opened the page, or null.
    QPointer<RecordFormPage> Form;
    /// The choice code that the C page sends; -1 while no caller sets it.
    int ChoiceCode = -1;

    /// Fills the picker with the choices; a failure is told and the picker keeps its items.
    QCoro::Task<> LoadChoices();
    /// Rebuilds the grid from the back office and then, when `searchForm`, has the form search
    /// its record again, ending once the form shows it. A reload asked while a delete or an
    /// apply sends its requests starts once they are over. A failure is told; the grid keeps
    /// what it showed. Returns whether the rows came.
    QCoro::Task<bool> LoadRows(bool searchForm = true);
    /// The add button.
    QCoro::Task<> AddEntry();
    /// The second button: deletes (B) or applies (C, D) the checked rows, once a reload still
    /// under way is over, and then reloads.
    QCoro::Task<> RunSecondAction();
    /// The back button: focuses the form's key entry and pops the page.
    QCoro::Task<> GoBack();

    /// Whether no add, delete or apply is sending its requests and no reload is under way.
    bool IsIdle() const { return !busy && reloads == 0; }

    /// The model the grid shows (its header row is the column names; column 0 has the boxes).
    widgets::ResultTableModel *RowsModel() const { return rowsModel; }

    // Named controls (their objectNames are the same).
    QLabel *HeaderLabel = nullptr;
    platform::Picker *ChoicePicker = nullptr;
    platform::Entry *QuantityEntry = nullptr;
    platform::Entry *AmountEntry = nullptr;
    platform::Switch *FlagSwitch = nullptr;
    platform::Editor *RemarkEditor = nullptr;
    QTableView *RowsGrid = nullptr;
    QWidget *LookupButtonsRow = nullptr;
    QPushButton *AddButton = nullptr;
    QPushButton *SecondButton = nullptr;
    QPushButton *BackButton = nullptr;

protected:
    explicit LookupListPage(LookupListKind kind, QWidget *parent = nullptr);
    void keyPressEvent(QKeyEvent *event) override;

private:
    void InitializeComponent();
    QCoro::Task<> OnLoaded();
    // What a delete or apply leaves to do once its requests are over.
    struct ActionEnd;
    // The rows and the checked ones as they were when the button was tapped.
    QCoro::Task<ActionEnd> DeleteCheckedRows(brenlow::ResultTable rows, QList<int> checked);
    QCoro::Task<ActionEnd> ApplyCheckedRows(brenlow::ResultTable rows, QList<int> checked);
    QCoro::Task<bool> ReloadRowsAndForm(bool searchForm);
    // Ends once `pending` no longer holds, looking again each time an action or a reload ends;
    // false when the page went meanwhile.
    QCoro::Task<bool> WaitWhile(std::function<bool()> pending);
    void WakeWaiters();
    // The action's requests are over: taps count again, and a reload may start.
    void EndBusy();
    QString UserId() const;
    // The form's record-number entry's text, or nothing without a form.
    QString FormRecordNumber() const;

    LookupListKind kind;
    widgets::ResultTableModel *rowsModel = nullptr;
    // A second tap while an action waits on the back office starts nothing.
    bool busy = false;
    // Reloads under way. An apply must not overlap one: the form's answer to the search that
    // ends it would write the stored amounts over the ones the apply has subtracted.
    int reloads = 0;
    // The steps that wait in WaitWhile.
    QList<platform::Completion<>> waiters;
};

/// The lookup list whose second button deletes the checked entries.
class LookupListPageB : public LookupListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupListPageB)

public:
    explicit LookupListPageB(QWidget *parent = nullptr);
    ~LookupListPageB() override;
};

/// The lookup list that applies its checked entries to the record form's first amount.
class LookupListPageC : public LookupListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupListPageC)

public:
    explicit LookupListPageC(QWidget *parent = nullptr);
    ~LookupListPageC() override;
};

/// The lookup list that applies its checked entries to the record form's second amount.
class LookupListPageD : public LookupListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupListPageD)

public:
    explicit LookupListPageD(QWidget *parent = nullptr);
    ~LookupListPageD() override;
};
