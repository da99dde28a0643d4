#pragma once

#include "platform/page.h"
#include "record_form/catalog_items.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class ActivityIndicator;
class EditWatcher;
class Picker;
class RoundedBorder;
} // namespace platform

/// Sets a record's catalogue item and its variant: choosing an item selects the variant the
/// back office proposes for it, Save stores both codes, puts the record's text on the clipboard
/// and says so. Openers set RecordTitle and RecordId and push it; the back button pops it and
/// gives the window back the title it had.
class SelectionFormPage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectionFormPage)

public:
    explicit SelectionFormPage(QWidget *parent = nullptr);

    /// Shown after the title prefix in the window title and the header, and in the saved alert.
    QString RecordTitle;
    /// The record whose values are saved.
    QString RecordId;

    /// The items the pickers show, as last loaded.
    QList<CatalogItem> CatalogItems;
    QList<SubCatalogItem> SubCatalogItems;

    /// Loads both catalogues again, on a worker thread with the busy indicator running, and puts
    /// them into the pickers, which then select nothing. A failure is told and the pickers keep
    /// what they had.
    QCoro::Task<> LoadCatalogs();
    /// Selects the variant the back office proposes for the chosen item, if it names one that
    /// the second picker has. The requests run on a worker thread with the busy indicator
    /// running; only the answer for the item chosen last is taken.
    QCoro::Task<> OnCatalogChanged();
    /// Saves the two chosen codes for the record, copies its text and confirms.
    QCoro::Task<> Save();
    /// Whether the user chose an item or variant that Save has not stored yet.
    bool HasUnsavedEdits() const override;

    // Named controls (their objectNames are the same).
    QLabel *HeaderLabel = nullptr;
    platform::Picker *CatalogPicker = nullptr;
    platform::Picker *SubCatalogPicker = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *BackButton = nullptr;
    /// Runs while a catalogue or a proposal is being asked for.
    platform::ActivityIndicator *BusyIndicator = nullptr;
    platform::RoundedBorder *FormBorder = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void InitializeComponent();
    void OnLoaded();
    QCoro::Task<> GoBack();
    QString UserCode() const;

    QWidget *formStack = nullptr;
    platform::EditWatcher *edits = nullptr;
    // While the pickers are refilled, their selection changes ask nothing.
    bool filling = false;
    bool saving = false;
    // Counts the item choices, so that a late proposal for an earlier item is left alone.
    int proposals = 0;
};
