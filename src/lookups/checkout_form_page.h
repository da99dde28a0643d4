#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

class EntryFormPage;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Page;
class Picker;
} // namespace platform

/// The check-out form: an entry form page wired so that a user picks a form, types a record's
/// key and reserves that record, the back office telling whether someone else holds it. Leaving
/// the key entry empty gives the reservation back; the clear button empties the form without.
///
/// One CheckoutForm belongs to one opening of the page (it is the page's child) and finds the
/// page's controls by their names.
class CheckoutForm : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckoutForm)

public:
    /// Wires `page` and starts filling its pickers from the back office's form list, which
    /// loads as the entry form's does (the page's busy indicator; a failure said in the page).
    /// Throws std::logic_error when a control is missing.
    static CheckoutForm *Attach(EntryFormPage *page);

    /// The key last sent for reservation.
    QString TypedKey;
    /// The record id that the last successful reservation gave.
    QString ReservedRecord;

    /// What leaving the key entry does: release when it is empty, else reserve its key.
    QCoro::Task<> CheckoutRecordAsync();
    /// What the clear button does: empties the four entries and the state; no release.
    void ClearForm();

    // The page's controls that the form works with.
    QLineEdit *EntryFormKeyEntry = nullptr;
    QLineEdit *EntryFormEntryB = nullptr;
    QLineEdit *EntryFormEntryC = nullptr;
    QLineEdit *EntryFormEntryD = nullptr;
    platform::Picker *EntryFormPicker = nullptr;
    platform::Picker *EntryFormSecondPicker = nullptr;
    QPushButton *EntryFormClearButton = nullptr;

private:
    explicit CheckoutForm(EntryFormPage *page);
    void SayWhatGoesWhere();
    QCoro::Task<> FillPickersAsync();
    void OnFormChosen();
    void EmptyEntriesAndState();
    QString UserCode() const;

    QPointer<EntryFormPage> page;
};
