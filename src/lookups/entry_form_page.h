#pragma once

#include "brenlow/back_office_request.h"
#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;
class RecordFormPage;

namespace platform {
class ActivityIndicator;
class Entry;
class Picker;
class Switch;
} // namespace platform

/// A small form for one entry that belongs to a record number: three mode switches, two rows of
/// inputs (two entries and a picker each) and the check, submit and back buttons. The check asks
/// the back office whether the entry may go and enables submit only when it may; submit sends
/// it, hands the new record number back to the record form when one opened the page, tells the
/// user, waits 600 ms and pops the page.
///
/// Every request parameter carries the name of the control it is read from; the first mode
/// switch's name is the mode's.
class EntryFormPage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryFormPage)

public:
    explicit EntryFormPage(QWidget *parent = nullptr);
    ~EntryFormPage() override;

    /// The record form that opened the page, or null (the home page's record list).
    QPointer<RecordFormPage> Form;

    /// The mode of the first rule that the inputs meet (0 key, 1 text, -1 pickers), or nothing
    /// when they meet none: key mode with the first and third entries filled, text mode with
    /// the second and fourth, picker mode with both pickers chosen.
    std::optional<int> ValidatedMode() const;
    /// The eight parameters of the check and the submit, with `mode` as the mode.
    brenlow::BackOfficeParameters EntryParameters(int mode) const;
    /// Asks the back office for the form list on a worker thread, the busy indicator running
    /// meanwhile, and gives it; when the back office fails, the page says so in words under its
    /// buttons and the result is empty.
    QCoro::Task<std::optional<brenlow::ResultTable>> LoadFormListAsync();
    /// Fills both pickers from the form list and chooses the item whose code is `formCode` in
    /// both.
    QCoro::Task<> LoadOptionsAsync(QString formCode);
    /// Whether the form list is still being asked for.
    bool IsLoadingFormList() const;

    /// The check button: validates, asks the back office and enables submit when it may go.
    QCoro::Task<> CheckEntry();
    /// The submit button.
    QCoro::Task<> SubmitAsync();
    /// The third entry lost the focus: applies the record form's key clean-up to it.
    void CleanRecordNumber();
    /// The back button: pops the page.
    QCoro::Task<> GoBack();

    // Named controls (their objectNames are the same, and the parameters'.)
    platform::Switch *KeyModeSwitch = nullptr;
    platform::Switch *TextModeSwitch = nullptr;
    platform::Switch *FormModeSwitch = nullptr;
    platform::Entry *EntryFormKeyEntry = nullptr;
    platform::Entry *EntryFormEntryC = nullptr;
    platform::Picker *EntryFormPicker = nullptr;
    platform::Entry *EntryFormEntryB = nullptr;
    platform::Entry *EntryFormEntryD = nullptr;
    platform::Picker *EntryFormSecondPicker = nullptr;
    QPushButton *EntryFormCheckButton = nullptr;
    QPushButton *EntryFormClearButton = nullptr;
    QPushButton *BackButton = nullptr;
    platform::ActivityIndicator *BusyIndicator = nullptr;
    /// Says why the form list is missing; hidden while it is not.
    QLabel *LoadMessage = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void InitializeComponent();
    // Any change of an input after a check asks for a new check.
    void OnInputChanged();

    int runningLoads = 0;
};
