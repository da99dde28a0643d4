/*
 * Lets the user choose a catalogue item and a variant for one record and saves the pair to the
 * back office. Loading the page fills both pickers; a change in the first then asks the back
 * office for a default variant and selects it in the second. The filling flag mutes the pickers'
 * signals while their lists are replaced, and the proposals counter decides whether an answer is
 * still wanted when it arrives. Save sends the codes, copies the record's text to the clipboard
 * and then confirms. RecordTitle must be set before Loaded, which builds the headings from it.
 */
#include "selection_form_page.h"

#include "lookups_texts.h"
#include "record_text_action.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "brenlow/result_table.h"
#include "platform/activity_indicator.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/rounded_border.h"
#include "platform/unsaved_work.h"
#include "platform/window.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"

#include <QColor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace T = LookupsTexts;

namespace {

// The application's style sheet sizes inputs when it polishes them, so the width goes into the
// control's own sheet, beside its white background.
platform::Picker *WhitePicker(int width, QWidget *parent)
{
    auto *picker = new platform::Picker(parent);
    picker->setFixedWidth(width);
    // The single arg call fills both places, so 250 gives a minimum and a maximum of 250px and the
    // style sheet cannot stretch or shrink the picker.
    picker->setStyleSheet(
        QStringLiteral("background: white; min-width: %1px; max-width: %1px;").arg(width));
    return picker;
}

} // namespace

SelectionFormPage::SelectionFormPage(QWidget *parent)
    : platform::Page(parent)
{
    InitializeComponent();
    // Must exist before a load or a save can finish, because both call MarkClean on it without a
    // null check.
    edits = new platform::EditWatcher(this);
    connect(this, &platform::Page::Loaded, this, &SelectionFormPage::OnLoaded);
}

bool SelectionFormPage::HasUnsavedEdits() const
{
    // Edits count from the last MarkClean, which follows a successful load or a successful save.
    return edits->HasEdits();
}

void SelectionFormPage::InitializeComponent()
{
    SetTitle(T::SelectionFormTitle);
    // The form sits in the middle of the page inside a rounded border.
    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    BACKDESK_NAMED(FormBorder) = new platform::RoundedBorder(this);
    FormBorder->SetCornerRadius(10);
    // Maximum stops the border from growing beyond the size its content asks for, so it stays a
    // box in the middle of a large page.
    FormBorder->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    outer->addWidget(FormBorder, 0, Qt::AlignCenter);

    formStack = new QWidget;
    auto *stack = new QVBoxLayout(formStack);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(0);

    BACKDESK_NAMED(HeaderLabel) = new QLabel(formStack);
    // The heading contains the record's title. Plain text shows characters such as < as they are
    // instead of reading them as markup.
    HeaderLabel->setTextFormat(Qt::PlainText);
    HeaderLabel->setStyleSheet(QStringLiteral("font-size: 24px;"));
    stack->addWidget(HeaderLabel);

    // The two linked pickers behind their caption
    QHBoxLayout *pickerRow = widgets::Row(0, { 0, 10, 0, 0 });
    auto *caption = new QLabel(T::SelectionCaption, formStack);
    caption->setContentsMargins(15, 0, 5, 0);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    BACKDESK_NAMED(CatalogPicker) = WhitePicker(250, formStack);
    BACKDESK_NAMED(SubCatalogPicker) = WhitePicker(100, formStack);
    caption->setBuddy(CatalogPicker);
    pickerRow->addWidget(caption, 0, Qt::AlignVCenter);
    pickerRow->addWidget(CatalogPicker, 0, Qt::AlignVCenter);
    pickerRow->addWidget(SubCatalogPicker, 0, Qt::AlignVCenter);
    widgets::End(pickerRow);
    stack->addLayout(pickerRow);
    connect(CatalogPicker, &platform::Picker::SelectedIndexChanged, this, [this] {
        // The flag is tested while the signal is delivered, not inside the coroutine, so a change
        // made during filling starts no request.
        if (!filling) {
            platform::Fire(this, &SelectionFormPage::OnCatalogChanged);
        }
    });
    // A variant the user chose while a proposal was on its way is the one that stays.
    connect(SubCatalogPicker, &platform::Picker::SelectedIndexChanged, this, [this] {
        if (!filling) {
            ++proposals;
        }
    });

    // Buttons
    QHBoxLayout *buttonRow = widgets::Row(0, { 0, 15, 0, 0 });
    BACKDESK_NAMED(SaveButton) = new QPushButton(T::SaveButtonText, formStack);
    BACKDESK_NAMED(BackButton) = new QPushButton(T::BackButtonText, formStack);
    buttonRow->addSpacing(15);
    buttonRow->addWidget(SaveButton);
    buttonRow->addSpacing(10);
    buttonRow->addWidget(BackButton);
    // Beside the buttons while a load is out. Its room is kept while it is hidden, so the form
    // in its centred border does not move when a load starts or ends.
    BACKDESK_NAMED(BusyIndicator) = new platform::ActivityIndicator(formStack);
    BusyIndicator->setFixedSize(26, 26);
    BusyIndicator->KeepRoomWhenHidden();
    BusyIndicator->hide();
    buttonRow->addSpacing(10);
    buttonRow->addWidget(BusyIndicator, 0, Qt::AlignVCenter);
    widgets::End(buttonRow);
    stack->addLayout(buttonRow);
    connect(SaveButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &SelectionFormPage::Save); });
    connect(BackButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &SelectionFormPage::GoBack); });

    FormBorder->SetContent(formStack);

    // The tab order is built pair by pair, each call continuing from the widget that ended the one
    // before, so the calls have to stay in this sequence.
    setTabOrder(CatalogPicker, SubCatalogPicker);
    setTabOrder(SubCatalogPicker, SaveButton);
    setTabOrder(SaveButton, BackButton);
    // Giving focus to the page puts it in the first picker.
    setFocusProxy(CatalogPicker);
}

void SelectionFormPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        platform::Fire(this, &SelectionFormPage::GoBack);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter reaches Save without going through the button, so disabling the button would not
        // stop a repeated key press. The saving flag does.
        platform::Fire(this, &SelectionFormPage::Save);
        return;
    }
    platform::Page::keyPressEvent(event);
}

void SelectionFormPage::OnLoaded()
{
    FormBorder->SetBackgroundColor(QColor(200, 200, 200));
    const QString title = T::SelectionFormTitlePrefix + RecordTitle;
    if (platform::Window *window = GetWindow()) {
        window->SetTitleWhileShown(this, title);
    }
    HeaderLabel->setText(title);
    // Each Loaded reads the lists again, so a page that is loaded twice gets fresh pickers and a
    // new clean state.
    platform::Fire(this, &SelectionFormPage::LoadCatalogs);
}

QCoro::Task<> SelectionFormPage::LoadCatalogs()
{
    QPointer self(this);
    QList<CatalogItem> items;
    QList<SubCatalogItem> subItems;
    // The message is kept until after the try block because C++ does not allow co_await inside a
    // catch handler, and the alert has to be awaited.
    std::optional<QString> failure;
    // Held in an optional so that it can be ended early with reset, before an alert is shown. An
    // exception of another type still releases it on the way out.
    std::optional<platform::ActivityIndicator::Busy> busy(std::in_place, BusyIndicator);
    try {
        // Both lists are read before either picker changes, so a failure leaves them as they were.
        const brenlow::ResultTable main = co_await brenlow::RunAsync(T::CatalogItemsOperation);
        const brenlow::ResultTable sub = co_await brenlow::RunAsync(T::SubCatalogOperation);
        items.reserve(main.RowCount());
        for (int row = 0; row < main.RowCount(); ++row) {
            items.append({ main.Text(row, T::CatalogItemTextColumn),
                           main.Text(row, T::CatalogItemCodeColumn) });
        }
        subItems.reserve(sub.RowCount());
        for (int row = 0; row < sub.RowCount(); ++row) {
            const QString text = sub.Text(row, T::SubCatalogTextColumn);
            subItems.append({ text, sub.Text(row, T::SubCatalogCodeColumn), text });
        }
    } catch (const brenlow::BackOfficeError &error) {
        failure = T::CatalogFailedMessage.arg(error.Text());
    }
    if (!self) {
        co_return;
    }
    // Nothing is loading while the failure is told.
    busy.reset();
    if (failure) {
        co_await DisplayAlert(T::AlertTitle, *failure, T::AlertDismiss);
        co_return;
    }
    // Replacing a list can change the selected index. Unmuted, that would request a default
    // variant and raise the counter although the user chose nothing.
    filling = true;
    CatalogItems = std::move(items);
    CatalogPicker->SetItemsSource(CatalogItems, catalog::DisplayText<CatalogItem>);
    SubCatalogItems = std::move(subItems);
    // SubCatalogItems and the picker must keep the same order, because OnCatalogChanged uses a
    // position found in the list as the picker's index.
    SubCatalogPicker->SetItemsSource(SubCatalogItems, catalog::DisplayText<SubCatalogItem>);
    filling = false;
    // Marked only after both pickers are filled, so that the filling itself does not count as an
    // edit.
    edits->MarkClean();
}

// Asks for the default variant of the chosen item and selects it if the answer is still current.
// With no item chosen, ZeroDefaultText is sent as the code.
QCoro::Task<> SelectionFormPage::OnCatalogChanged()
{
    QPointer self(this);
    QString code = T::ZeroDefaultText;
    if (const auto item = CatalogPicker->SelectedAs<CatalogItem>()) {
        code = item->Code;
    }
    // Takes a ticket for this request. If the counter goes from 4 to 5 here and the user then
    // picks another item or a variant, it becomes 6; the answer holding 5 no longer matches and is
    // dropped.
    const int proposal = ++proposals;
    brenlow::BackOfficeParameters parameters;
    parameters.Add(T::DefaultVariantItemParam, code);
    brenlow::ResultTable proposed;
    std::optional<QString> failure;
    std::optional<platform::ActivityIndicator::Busy> busy(std::in_place, BusyIndicator);
    try {
        proposed = co_await brenlow::RunAsync(T::DefaultVariantOperation, std::move(parameters));
    } catch (const brenlow::BackOfficeError &error) {
        failure = T::CatalogFailedMessage.arg(error.Text());
    }
    if (!self) {
        co_return;
    }
    busy.reset();
    // Placed after the indicator is released, so an outdated answer still ends its own busy state,
    // and before the failure test, so an outdated failure raises no alert.
    if (proposal != proposals) {
        co_return;
    }
    if (failure) {
        co_await DisplayAlert(T::AlertTitle, *failure, T::AlertDismiss);
        co_return;
    }
    // No proposal is not an error: the variant picker keeps its present choice.
    if (proposed.IsEmpty() || !proposed.HasColumn(T::SubCatalogTextColumn)) {
        co_return;
    }
    const QString text = proposed.Text(0, T::SubCatalogTextColumn);
    for (qsizetype index = 0; index < SubCatalogItems.size(); ++index) {
        // The proposal is matched by its text, and the first equal entry wins. If none is equal,
        // the selection stays as it is.
        if (SubCatalogItems.at(index).Text == text) {
            SubCatalogPicker->SetSelectedIndex(int(index));
            co_return;
        }
    }
}

// Ends in one of three ways: the request failed and ExecuteOrAlert has told it, the answer had no
// rows and counts as not saved, or it had rows and counts as saved.
QCoro::Task<> SelectionFormPage::Save()
{
    if (saving) {
        co_return;
    }
    QPointer self(this);
    // Both choices are read before the first wait, so the confirmation at the end names the item
    // that was sent even if the picker has changed since.
    const std::optional<CatalogItem> item = CatalogPicker->SelectedAs<CatalogItem>();
    const std::optional<SubCatalogItem> subItem = SubCatalogPicker->SelectedAs<SubCatalogItem>();
    brenlow::BackOfficeRequest request;
    request.OperationName = T::CatalogSaveOperation;
    request.Parameters.Add(T::RecordIdParam, RecordId)
        .Add(T::CatalogMainCodeParam, item ? item->Code : T::ZeroDefaultText)
        .Add(T::CatalogSubCodeParam, subItem ? subItem->Code : T::ZeroDefaultText)
        .Add(T::UserParam, UserCode());

    saving = true;
    SaveButton->setEnabled(false);
    // The save and the copy of the record's text: a close waits for both.
    std::optional<platform::WriteInProgress> writing(std::in_place, this);
    const auto saved = co_await widgets::ExecuteOrAlert(
        this, request, { T::AlertTitle, T::CatalogSaveFailedMessage, T::AlertDismiss });
    if (!self) {
        co_return;
    }
    // Each exit with the page still alive must call this, or saving stays set and later saves
    // return at once. It uses this directly, so it may run only after the self check.
    const auto finish = [this] {
        saving = false;
        SaveButton->setEnabled(true);
    };
    if (!saved) {
        finish();
        co_return;
    }
    if (saved->IsEmpty()) {
        finish();
        co_await DisplayAlert(T::AlertTitle, T::CatalogNotSavedMessage, T::AlertDismiss);
        co_return;
    }
    // A record without a text still gets the confirmation; a failure has its own alert first.
    co_await lookups::CopyRecordTextAsync(this, RecordId);
    if (!self) {
        co_return;
    }
    // Both steps are over, so closing the page need not wait until the confirmation is dismissed.
    writing.reset();
    edits->MarkClean();
    // Called before the confirmation, so the form can be saved again as soon as the work is done.
    finish();
    const QString chosen = item ? item->Text : T::NoItemChosenText;
    co_await DisplayAlert(T::AlertTitle, chosen + T::CatalogSavedMessage + RecordTitle,
                          T::AlertDismiss);
}

QString SelectionFormPage::UserCode() const
{
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    // An empty user table gives an empty code instead of a read of row 0, which would not exist.
    return user.IsEmpty() ? QString() : user.Text(0, SessionTexts::UserCodeColumn);
}

QCoro::Task<> SelectionFormPage::GoBack()
{
    // Both the Back button and Escape end here. The page has to be shown modally, since this takes
    // a page off the modal stack.
    co_await Navigation().PopModalAsync();
}
