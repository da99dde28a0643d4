// The record form's four popups on the shared popup card and host page: the settings popup with
// its font-size prompt, the query about the loaded record, the catalogue items ranked by the
// position service, and the quick entry. Each is built anew when it opens.

#include "record_form_popups.h"

#include "record_form_page.h"
#include "record_form_rules.h"
#include "record_form_texts.h"

#include "brenlow/back_office_request.h"
#include "home/home_texts.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/entry.h"
#include "platform/events.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/popup_card_view.h"
#include "platform/popup_host_page.h"
#include "platform/preferences.h"
#include "platform/rounded_border.h"
#include "services/external_soap_client.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/back_office_clock.h"
#include "widgets/searchable_dropdown.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>

#include <memory>

using namespace RecordFormTexts;
using namespace RecordFormPopups;

namespace {

// The host backgrounds and card colours of the four popups.
const QColor SettingsHostColor(0, 0, 0, 150);
// The fourth number is the alpha out of 255, so 150 is about 59 % opaque, 128 about 50 % and 77
// about 30 %.
const QColor ExternalHostColor(0, 0, 0, 128);
const QColor QuickEntryHostColor(0, 0, 0, 77);
const QColor QuickEntryCardColor(190, 200, 245);
// Used by the settings and query popups, whose content scrolls inside it. The other two pass no
// size to NewPopup, and their card border is left as it comes.
const QSize LargeCardSize(900, 500);
constexpr int EditorHeight = 70;
constexpr int EntryWidth = 150;
constexpr int QuickEntryWidth = 216;

// The card is light whatever the theme, so what lies on it is dark on light: black texts, white
// inputs with a grey frame, a blue focus frame.
const QString CardSheet = QStringLiteral(R"(
QLabel { color: black; }
QLineEdit, QPlainTextEdit, QComboBox, QListView {
    color: black;
    background-color: white;
    border: 1px solid #8a8a8a;
    selection-color: white;
    selection-background-color: #1f5fbf;
}
QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QListView:focus {
    border: 1px solid #1f5fbf;
}
QComboBox QAbstractItemView { color: black; background-color: white; }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }
)");
// An input that the field-setting save finds missing.
const QString MissingSheet = QStringLiteral("background-color: red; color: black;");

// Plain pointers that own nothing: the struct may go out of scope as soon as the popup is built,
// and the widgets live on.
struct Popup
{
    platform::PopupHostPage *host = nullptr;
    platform::PopupCardView *card = nullptr;
    // The widget inside the card's border, which holds the popup's controls.
    QWidget *content = nullptr;
};

// Joins host, card and content but shows nothing; the caller fills the content and then pushes the
// host with PushModalAsync. An empty borderSize leaves the border's size alone, while a given one
// fixes it, so that larger content needs a scroll area.
Popup NewPopup(QWidget *owner, const QString &name, const QColor &hostColor,
               const QColor &cardColor, std::optional<QSize> borderSize)
{
    Popup popup;
    popup.host = new platform::PopupHostPage;
    popup.host->setObjectName(name);
    popup.host->SetBackgroundColor(hostColor);
    popup.card = new platform::PopupCardView;
    popup.card->OwnerView = owner;
    popup.card->HostPage = popup.host;
    if (borderSize) {
        popup.card->CardBorder->setFixedSize(*borderSize);
    }
    popup.card->CardBorder->SetBackgroundColor(cardColor);
    popup.content = new QWidget;
    // A Qt style sheet also applies to the widget's descendants, so controls added later take
    // these colours. A sheet set on a control itself wins where the two conflict, which is how the
    // red of a missing input shows.
    popup.content->setStyleSheet(CardSheet);
    popup.card->CardBorder->SetContent(popup.content);
    popup.host->AddCard(popup.card);
    return popup;
}

// The close label of the settings and query popups, in the first row of their content: a tap
// closes the popup (Escape does too).
QLayout *CloseLabelRow(platform::PopupHostPage *host, const QString &name)
{
    // Neither the grid nor the label has a parent yet. The caller has to put the returned layout
    // into one that belongs to a widget, which then takes both over.
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 15, 0);
    auto *close = new QLabel(HomeTexts::TabCloseGlyph);
    close->setObjectName(name);
    close->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 16px;"));
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(QStringLiteral("Close (Esc)"));
    grid->addWidget(close, 0, 0, Qt::AlignRight);
    // The pointer turns null when the host is destroyed, so a tap delivered late does nothing
    // instead of reaching a deleted page.
    QPointer<platform::PopupHostPage> guarded(host);
    platform::OnTapped(close, host, [guarded] {
        if (guarded) {
            guarded->CloseAsync();
        }
    });
    return grid;
}

// Sets only name, look and tooltip; the caller has to connect the click. The external items popup
// closes its own host with it, the quick entry goes through CloseQuickEntryPopup.
QPushButton *CloseButton(const QString &name)
{
    auto *close = new QPushButton(HomeTexts::TabCloseGlyph);
    close->setObjectName(name);
    close->setStyleSheet(QStringLiteral("color: red;"));
    close->setToolTip(QStringLiteral("Close (Esc)"));
    return close;
}

// A scroll view over the popup's whole content, which fills the card.
QVBoxLayout *ScrolledStack(QWidget *content)
{
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(content);
    // The inner widget gets its layout and rows only after it is placed in the scroll area. Being
    // resizable, it follows the width of the view and grows with its rows; otherwise it would not
    // be fitted to the area.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *inner = new QWidget;
    scroll->setWidget(inner);
    auto *stack = new QVBoxLayout(inner);
    stack->setContentsMargins(10, 10, 10, 10);
    return stack;
}

QPlainTextEdit *NewEditor(const QString &name, const QString &placeholder)
{
    auto *editor = new QPlainTextEdit;
    editor->setObjectName(name);
    editor->setPlaceholderText(placeholder);
    editor->setFixedHeight(EditorHeight);
    // Tab moves on to the next control; by default the editor would take it as a character and
    // hold the keyboard focus.
    editor->setTabChangesFocus(true);
    return editor;
}

platform::Entry *NewEntry(const QString &name, int width, const QString &placeholder)
{
    auto *entry = new platform::Entry;
    entry->setObjectName(name);
    // What people type here goes to the back office as they typed it.
    entry->SetUpperCase(false);
    entry->setFixedWidth(width);
    entry->setPlaceholderText(placeholder);
    return entry;
}

// The field list of the settings popup: the control's name, and what people read for it.
QList<GeneratedListItem> FieldList()
{
    // The first row, with an empty control name, has to stay at index 0: the save button takes
    // that index as no choice. The caption is only shown, and the control name is what is sent:
    // choosing "Region", at index 2, sends "Sec9Picker".
    return {
        { QString(), FieldChoiceText },
        { QStringLiteral("SearchEntry"), QStringLiteral("Record key") },
        { QStringLiteral("Sec9Picker"), QStringLiteral("Region") },
        { QStringLiteral("Dropdown3Entry"), QStringLiteral("Place") },
        { QStringLiteral("Sec10Picker1"), QStringLiteral("Year") },
        { QStringLiteral("Sec10Picker2"), QStringLiteral("Period") },
        { QStringLiteral("Sec11Entry1"), QStringLiteral("Phone") },
        { QStringLiteral("Sec11Entry2"), QStringLiteral("E-mail") },
        { QStringLiteral("Sec9Entry"), QStringLiteral("Address") },
        { QStringLiteral("Sec10Entry"), QStringLiteral("Order no.") },
        { ExtraFieldName, QStringLiteral("Print title") },
        { QStringLiteral("Dropdown1Entry"), QStringLiteral("Subject") },
        { QStringLiteral("Sec15Picker"), QStringLiteral("Pick-up site kind") },
        { QStringLiteral("Dropdown6Entry"), QStringLiteral("Pick-up site") },
        { QStringLiteral("Dropdown7Entry"), QStringLiteral("Pick-up unit") },
        { QStringLiteral("Sec15Entry1"), QStringLiteral("Pick-up no.") },
        { QStringLiteral("Sec15Entry2"), QStringLiteral("Pick-up contact") },
        { QStringLiteral("Sec16Picker"), QStringLiteral("Drop-off site kind") },
        { QStringLiteral("Dropdown8Entry"), QStringLiteral("Drop-off site") },
        { QStringLiteral("Dropdown9Entry"), QStringLiteral("Drop-off unit") },
        { QStringLiteral("Sec16Entry1"), QStringLiteral("Drop-off no.") },
        { QStringLiteral("Sec16Entry2"), QStringLiteral("Drop-off contact") },
    };
}

// The colour is set anew with each text, so a problem after a success does not stay black. An
// empty text clears the line.
void ShowStatus(QLabel *status, const QString &text, bool problem)
{
    status->setStyleSheet(problem ? QStringLiteral("color: red;")
                                  : QStringLiteral("color: black;"));
    status->setText(text);
}

} // namespace

// --- Settings tap and font size -----------------------------------------------------------------

void RecordFormPage::ShowSettingsPopup()
{
    // Starts the tap handling and does not wait for it. One call opens nothing by itself: a second
    // has to come within the tap window, and that leads to the font-size prompt first.
    platform::Fire(this, &RecordFormPage::OnSettingsTappedAsync);
}

QCoro::Task<> RecordFormPage::OnSettingsTappedAsync()
{
    // While a coroutine waits, the page may be destroyed and leave `this` dangling. The guard is
    // made before the first wait and has to be tested after a wait before any member is touched;
    // the other coroutines here that go on using the page do the same.
    QPointer self(this);
    if (SettingsTapCount == 1) {
        // The second tap: the window is over, and a third tap starts counting again.
        SettingsTapCount = 0;
        // Retires the wait started by the first tap: when it wakes, its number is out of date and
        // it leaves the count alone.
        ++settingsTapGeneration;
        co_await ShowFontSizePromptAsync();
        co_return;
    }
    SettingsTapCount = 1;
    // Each tap's wait remembers its own number. Say three quick taps get 5, 6 and 7: the second
    // opens the prompt, the third sets the count to 1 again. When the first tap's wait ends, 5 is
    // not 7, so it does not wipe the third tap's count and cut its window short.
    const int generation = ++settingsTapGeneration;
    co_await platform::Delay(SettingsTapWindowMs);
    // The guard comes first because settingsTapGeneration is itself a member of the page.
    if (self && generation == settingsTapGeneration) {
        SettingsTapCount = 0;
    }
}

// Has three outcomes. A number above 0 is checked and stored as the font size. Anything else leads
// to a question: accepting it saves the settings to the server, declining it opens the settings
// popup. So the popup is reached by cancelling or emptying the prompt and then declining.
QCoro::Task<> RecordFormPage::ShowFontSizePromptAsync()
{
    QPointer self(this);
    const double stored = platform::Preferences::Get(FormFontSizePreference, FontSizePromptDefault);
    const std::optional<QString> answer = co_await DisplayPromptAsync(
        NoticeAlertTitle, FontSizePromptMessage, SessionTexts::AlertOkText, FontSizePromptCancel,
        QString(), -1, QString::number(stored));
    if (!self) {
        co_return;
    }
    // A cancelled prompt and a text that is not a number count as 0, which asks the question.
    const double size = RecordFormRules::ReadNumberOrZero(answer.value_or(QString()));
    // A typed 0 or a negative number takes the same way as a cancelled prompt and gets no range
    // message.
    if (size > 0) {
        // Both limits are themselves allowed. The answer surely holds a text here, since a missing
        // one was read as 0 and did not enter this branch; the message repeats what was typed,
        // without the spaces around it.
        if (size < FontSizeMin || size > FontSizeMax) {
            co_await DisplayAlert(NoticeAlertTitle, FontSizeRangeMessage.arg(answer->trimmed()),
                                  SessionTexts::AlertOkText);
            co_return;
        }
        // ApplyDisplaySettings is given no size, so the new one has to be stored before the call.
        platform::Preferences::Set(FormFontSizePreference, size);
        ApplyDisplaySettings();
        co_return;
    }
    const bool send = co_await DisplayAlert(ConfirmTitle, SaveSettingsMessage, SaveSettingsAccept,
                                            SaveSettingsCancel);
    if (!self) {
        co_return;
    }
    if (send) {
        co_await SaveSettingToServerAsync();
        co_return;
    }
    co_await OpenSettingsPopupAsync();
}

// --- Settings popup -----------------------------------------------------------------------------

QCoro::Task<> RecordFormPage::OpenSettingsPopupAsync()
{
    QPointer self(this);
    // Read before any widget is built: if the page goes during this wait, there is no half-built
    // popup to dispose of.
    const QString clipboard = co_await platform::Clipboard::GetTextAsync();
    if (!self) {
        co_return;
    }
    const Popup popup =
        NewPopup(this, SettingsPopupName, SettingsHostColor, Qt::white, LargeCardSize);
    QVBoxLayout *stack = ScrolledStack(popup.content);

    // The close label, and the replace button below it.
    stack->addLayout(CloseLabelRow(popup.host, SettingsCloseName));
    auto *replaceGrid = new QGridLayout;
    auto *replace = new QPushButton(ReplaceButtonText);
    replace->setObjectName(ReplaceButtonName);
    replaceGrid->addWidget(replace, 0, 0, Qt::AlignLeft);
    stack->addLayout(replaceGrid);

    // The field setting: a field, its value and an extra value.
    auto *fieldRow = new QHBoxLayout;
    auto *picker = new platform::Picker;
    picker->setObjectName(FieldPickerName);
    picker->SetItemsSource(FieldList(), [](const GeneratedListItem &item) { return item.Caption; });
    // Starts on the choice row, which the save button refuses, so a field has to be picked on
    // purpose.
    picker->SetSelectedIndex(0);
    platform::Entry *value =
        NewEntry(FieldValueEntryName, EntryWidth, FieldSettingsValuePlaceholder);
    platform::Entry *extra =
        NewEntry(FieldExtraEntryName, EntryWidth, FieldSettingsExtraPlaceholder);
    auto *save = new QPushButton(FieldSettingSaveText);
    save->setObjectName(FieldSaveButtonName);
    fieldRow->addWidget(picker);
    fieldRow->addWidget(value);
    fieldRow->addWidget(extra);
    fieldRow->addWidget(save);
    fieldRow->addStretch(1);
    stack->addLayout(fieldRow);

    // The help and what the last button said.
    auto *labels = new QWidget;
    auto *flow = new platform::FlowLayout(labels, 10, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *help = new QLabel(FieldSettingsHelpText);
    help->setObjectName(FieldHelpLabelName);
    auto *status = new QLabel;
    status->setObjectName(FieldStatusLabelName);
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true);
    // A label that wraps its words can be squeezed into a narrow column; the minimum width keeps
    // room for the longer messages.
    status->setMinimumWidth(400);
    ShowStatus(status, QString(), true);
    flow->addWidget(help);
    flow->addWidget(status);
    stack->addWidget(labels);

    // The replace pair, and the clipboard's text as it was when the popup opened.
    auto *editors = new QVBoxLayout;
    editors->setContentsMargins(10, 10, 10, 10);
    QPlainTextEdit *from = NewEditor(ReplaceFromEditorName, ReplaceFromPlaceholder);
    QPlainTextEdit *to = NewEditor(ReplaceToEditorName, ReplaceToPlaceholder);
    QPlainTextEdit *shown = NewEditor(ClipboardEditorName, ClipboardPlaceholder);
    // Neither button reads this editor, so changing its text changes nothing that is sent.
    shown->setPlainText(clipboard);
    for (QPlainTextEdit *editor : { from, to, shown }) {
        editors->addWidget(editor);
    }
    stack->addLayout(editors);
    stack->addStretch(1);

    // The host is the connection's context, so the connection ends with the host and the plain
    // control pointers are not used after that. The page is not covered by this and has its own
    // guard.
    connect(save, &QPushButton::clicked, popup.host, [self, picker, value, extra, status] {
        if (!self) {
            return;
        }
        // Covers both an empty selection, -1, and the choice row, 0. The value is not trimmed, so
        // a single space counts as filled in, and the extra value may stay empty.
        const bool noField = picker->SelectedIndex() <= 0;
        const bool noValue = value->text().isEmpty();
        // Both inputs are marked before the handler returns, so two gaps show at once. The same
        // two lines take the red off an input that has been filled since the last try.
        picker->setStyleSheet(noField ? MissingSheet : QString());
        value->setStyleSheet(noValue ? MissingSheet : QString());
        ShowStatus(status, QString(), true);
        if (noField || noValue) {
            return;
        }
        if (value->text().size() > FieldValueMaxLength
            || extra->text().size() > FieldValueMaxLength) {
            // One message serves both inputs and names the longer: with 10 characters in the value
            // and 5000 in the extra, it reports 5000. QString counts UTF-16 units, so an emoji
            // outside the basic plane counts as two.
            const qsizetype longest = std::max(value->text().size(), extra->text().size());
            ShowStatus(status, FieldValueTooLongMessage.arg(longest).arg(FieldValueMaxLength),
                       true);
            return;
        }
        brenlow::BackOfficeRequest request;
        request.OperationName = FieldSettingOperation;
        // The index is above 0 here, so a real field is selected. The texts are taken now, and
        // what is typed while the request runs does not change it.
        request.Parameters.Add(FieldNameParam, picker->SelectedAs<GeneratedListItem>()->ControlName)
            .Add(FieldValueParam, value->text())
            .Add(FieldExtraParam, extra->text());
        widgets::AddNow(request.Parameters);
        // The popup can be closed before the answer comes. The coroutine therefore holds guarded
        // pointers to the controls and leaves them alone once they are gone.
        QPointer<platform::Picker> guardedPicker(picker);
        QPointer<platform::Entry> guardedValue(value);
        QPointer<platform::Entry> guardedExtra(extra);
        platform::Fire(
            self, [self, request, guardedPicker, guardedValue, guardedExtra]() -> QCoro::Task<> {
                // A refusal is told in words and the texts stay, so nothing typed is lost.
                const auto done = co_await widgets::ExecuteOrAlert(self, request);
                if (!done || !guardedPicker || !guardedValue || !guardedExtra) {
                    co_return;
                }
                // Back to the choice row, so the next save needs a field to be picked again.
                guardedPicker->SetSelectedIndex(0);
                guardedValue->clear();
                guardedExtra->clear();
            });
    });

    connect(replace, &QPushButton::clicked, popup.host, [self, from, to, status] {
        if (!self) {
            return;
        }
        ShowStatus(status, QString(), true);
        const QString oldText = from->toPlainText();
        const QString newText = to->toPlainText();
        // Both texts are required, so this button cannot be used to replace a text by nothing.
        if (oldText.isEmpty() || newText.isEmpty()) {
            ShowStatus(status, ReplaceMissingMessage, true);
            return;
        }
        // The comparison is exact: "abc" to "Abc" is a valid pair, while two identical texts are
        // refused before anything is sent.
        if (oldText == newText) {
            ShowStatus(status, ReplaceSameMessage, true);
            return;
        }
        const qsizetype longest = std::max(oldText.size(), newText.size());
        if (longest > ReplaceTextMaxLength) {
            ShowStatus(status, ReplaceTooLongMessage.arg(longest).arg(ReplaceTextMaxLength), true);
            return;
        }
        brenlow::BackOfficeRequest request;
        request.OperationName = ReplaceTextOperation;
        // QString::replace changes the string it is called on, hence the copies of the two const
        // texts. Both get the same character swap, so the old and the new text reach the back
        // office in the same form. The length was checked on the texts as typed.
        request.Parameters
            .Add(FieldValueParam, QString(oldText).replace(ReplaceFromChar, ReplaceToChar))
            .Add(ReplaceNewParam, QString(newText).replace(ReplaceFromChar, ReplaceToChar));
        widgets::AddNow(request.Parameters);
        QPointer<QLabel> guardedStatus(status);
        platform::Fire(self, [self, request, guardedStatus]() -> QCoro::Task<> {
            const auto done = co_await widgets::ExecuteOrAlert(self, request);
            // Unlike a saved field setting, a replacement leaves its two texts in the editors. The
            // black confirmation appears only if the popup is still open; after a refusal the
            // status line stays empty, as it was cleared above.
            if (done && guardedStatus) {
                ShowStatus(guardedStatus, ReplaceSentMessage, false);
            }
        });
    });

    co_await Navigation().PushModalAsync(popup.host);
    if (self && picker) {
        picker->setFocus(Qt::OtherFocusReason);
    }
}

// --- Query popup
// ----------------------------------------------------------------------------------

QCoro::Task<> RecordFormPage::ShowQueryPopup()
{
    QPointer self(this);
    // Without a loaded record there is nothing to ask about, and the call ends without a message.
    if (RecordId < 1) {
        co_return;
    }
    const Popup popup = NewPopup(this, QueryPopupName, SettingsHostColor, Qt::white, LargeCardSize);
    QVBoxLayout *stack = ScrolledStack(popup.content);
    stack->addLayout(CloseLabelRow(popup.host, QueryCloseName));

    // The moment the popup opened, as people read it and as the back office takes it.
    const QDateTime now = platform::Clock::Now();
    auto *grid = new QGridLayout;
    auto *time = new platform::Entry;
    time->setObjectName(QueryTimeEntryName);
    time->setReadOnly(true);
    time->setText(now.toString(QueryTimeFormat));
    // Both forms come from one clock reading, so they cannot name different moments. People see
    // the text; the button sends the bound stamp. Sending twice from one popup sends the same
    // stamp, and only reopening takes a new one.
    time->SetBindingContext(now.toString(QueryStampFormat));
    time->setFixedWidth(EntryWidth);
    QPlainTextEdit *note = NewEditor(QueryNoteEditorName, QueryNotePlaceholder);
    QPlainTextEdit *secondNote = NewEditor(QueryNote2EditorName, QueryNote2Placeholder);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(10);
    grid->addWidget(time, 0, 0, Qt::AlignLeft);
    grid->addWidget(note, 1, 0);
    grid->addWidget(secondNote, 2, 0);
    stack->addLayout(grid);
    auto *send = new QPushButton(QuerySendText);
    send->setObjectName(QuerySendButtonName);
    stack->addWidget(send, 0, Qt::AlignLeft);
    stack->addStretch(1);

    // The button may be used as often as the popup stays open.
    connect(send, &QPushButton::clicked, popup.host, [self, time, note, secondNote] {
        if (self) {
            platform::Fire(self.data(), &RecordFormPage::SendQueryAsync,
                           time->BindingContext().toString(), note->toPlainText(),
                           secondNote->toPlainText());
        }
    });

    co_await Navigation().PushModalAsync(popup.host);
    if (self && note) {
        note->setFocus(Qt::OtherFocusReason);
    }
}

// The texts come by value because the coroutine outlives the call that started it; references
// could dangle after the first wait. It sends the query, reports the result and, only if the query
// was done, fetches a text for the clipboard.
QCoro::Task<> RecordFormPage::SendQueryAsync(QString stamp, QString note, QString secondNote)
{
    QPointer self(this);
    // The form may move to another record while the first request runs. This copy keeps the
    // follow-up on the record the query was about.
    const int recordId = RecordId;
    brenlow::BackOfficeRequest request;
    request.OperationName = QueryOperation;
    request.Parameters.Add(QueryRecordParam, qint32(recordId))
        .Add(QueryFormParam, FormCode)
        .Add(SearchKeyParam, SearchEntry->text())
        .Add(QueryTimeParam, stamp)
        .Add(QueryNoteParam, note)
        .Add(QueryNote2Param, secondNote)
        .Add(UserCodeParam, UserCode());
    // An empty answer means that the request failed and ExecuteOrAlert has dealt with the telling,
    // so nothing is added here.
    const auto answer = co_await widgets::ExecuteOrAlert(this, request);
    if (!self || !answer) {
        co_return;
    }
    const auto tell = [this](const QString &message) {
        // Not awaited: the popup stays open under the alert, and its button stays usable.
        platform::Fire(this, [this, message]() -> QCoro::Task<> {
            co_await DisplayAlert(NoticeAlertTitle, message, SessionTexts::AlertOkText);
        });
    };
    const RecordFormRules::QueryAnswer told =
        RecordFormRules::ClassifyQueryAnswer(*answer, MessageColumn, QueryAnswerMaxChars);
    // For every kind but Done, the classified answer brings the text to show, and the follow-up is
    // not sent.
    if (told.kind != RecordFormRules::QueryAnswer::Kind::Done) {
        tell(told.text);
        co_return;
    }
    // Told before the follow-up is sent, so the confirmation does not wait for the second answer.
    tell(QueryDoneMessage);
    brenlow::BackOfficeRequest followUp;
    followUp.OperationName = QueryFollowUpOperation;
    followUp.Parameters.Add(QueryFollowUpParam, qint32(recordId));
    const auto text = co_await widgets::ExecuteOrAlert(this, followUp);
    // Emptiness is tested before row 0 is read. If the text, its row or its column is lacking, the
    // clipboard keeps what it had and no further message is shown.
    if (!self || !text || text->IsEmpty() || !text->HasColumn(ClipboardTextColumn)) {
        co_return;
    }
    co_await platform::Clipboard::SetTextAsync(text->Text(0, ClipboardTextColumn));
}

// --- External items popup
// -------------------------------------------------------------------------

QCoro::Task<> RecordFormPage::ShowExternalItemsPopup()
{
    QPointer self(this);
    // This test stands before the counting, so a call without a record, or with the item entry
    // already filled, does not use up a try.
    if (RecordId <= 0 || !Dropdown4Entry->text().isEmpty()) {
        co_return;
    }
    // Only the second completion opens the list; the count is never reset.
    ++ExternalListTries;
    // Say the entry is filled at the first call and empty afterwards: that call is not counted,
    // the next makes 1 and returns, the one after makes 2 and opens the popup. From 3 on, calls
    // return here.
    if (ExternalListTries != 2) {
        co_return;
    }
    const Popup popup = NewPopup(this, ExternalItemsPopupName, ExternalHostColor, Qt::white, {});
    auto *grid = new QGridLayout(popup.content);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *stackHolder = new QWidget;
    auto *stack = new QVBoxLayout(stackHolder);
    stack->setContentsMargins(25, 25, 25, 25);
    QPushButton *close = CloseButton(ExternalItemsCloseName);
    auto *closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(10, 0, 10, 0);
    closeRow->addStretch(1);
    closeRow->addWidget(close);
    stack->addLayout(closeRow);
    auto *message = new QLabel(ExternalItemsLoadingText);
    message->setObjectName(ExternalItemsMessageName);
    // The label may show the text of a service error; as plain text, any markup in it is displayed
    // and not interpreted.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    stack->addWidget(message);
    auto *list = new QListView;
    list->setObjectName(ExternalItemsListName);
    // Lets the view measure one row and use that size for all, which holds as long as the rows are
    // single texts in one font.
    list->setUniformItemSizes(true);
    // The rows of a QStringListModel are editable by default; without this a double click would
    // open an editor in the list.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->hide();
    // A view does not take ownership of its model, so the list is made its parent and the two go
    // together.
    auto *model = new QStringListModel(list);
    list->setModel(model);
    stack->addWidget(list, 1);
    grid->addWidget(stackHolder, 0, 0);

    QPointer<platform::PopupHostPage> host(popup.host);
    connect(close, &QPushButton::clicked, popup.host, [host] {
        if (host) {
            host->CloseAsync();
        }
    });
    // A tap, or Return on a row, copies the item's text into the item entry and closes.
    const auto choose = [self, host, model](const QModelIndex &index) {
        if (!self || !host || !index.isValid()) {
            return;
        }
        self->Dropdown4Entry->setText(model->data(index, Qt::DisplayRole).toString());
        // Comes after setText, so that the entry's own list is closed even if the change of text
        // has opened it.
        self->dropdown4->Hide();
        host->CloseAsync();
    };
    // The clicked signal covers the mouse only; activated brings in Return.
    connect(list, &QListView::clicked, popup.host, choose);
    connect(list, &QListView::activated, popup.host, choose);

    // The client copies the form's catalogue and position now; the form may go while it waits.
    auto catalogue = std::make_shared<QList<RankedCatalogItem>>();
    if (L_Dd4Items) {
        catalogue->reserve(L_Dd4Items->size());
        for (const CatalogItem &item : *L_Dd4Items) {
            catalogue->append({ item.Text, item.Code });
        }
    }
    ExternalSoapClient client;
    client.Form = SoapClientForm { this, [catalogue] {
                                      return *catalogue;
                                  } };

    co_await Navigation().PushModalAsync(popup.host);
    // The controls lie inside the host's card, so testing the host also answers for the close
    // button, the message, the list and its model.
    if (!self || !host) {
        co_return;
    }
    // The list is still hidden, so the close button takes the keyboard until the items arrive.
    close->setFocus(Qt::OtherFocusReason);
    QList<RankedCatalogItem> items;
    QString failure;
    try {
        items = co_await client.LoadItemsAsync();
    } catch (const std::exception &error) {
        // Only the message is kept here. The page and the popup may be gone when the error
        // arrives, so the label is touched after the guards below.
        failure = QString::fromUtf8(error.what());
    }
    if (!self || !host) {
        co_return;
    }
    // An error without any text is treated like an empty result, since only the stored message
    // marks a failure.
    if (!failure.isEmpty() || items.isEmpty()) {
        message->setText(failure.isEmpty() ? ExternalItemsEmptyText
                                           : ExternalItemsFailedText.arg(failure));
        co_return;
    }
    QStringList texts;
    texts.reserve(items.size());
    // The model gets the texts alone, in the order the client returned them; choosing a row
    // therefore yields a text and no code.
    for (const RankedCatalogItem &item : items) {
        texts.append(item.Text);
    }
    model->setStringList(texts);
    message->hide();
    list->show();
    // The first row is made current, so Return can take it without moving through the list first.
    list->setCurrentIndex(model->index(0));
    list->setFocus(Qt::OtherFocusReason);
}

// --- Quick entry
// ----------------------------------------------------------------------------------

QCoro::Task<> RecordFormPage::ShowQuickEntryPopup()
{
    // Needs no guard for the page, as nothing is touched after the push.
    const Popup popup =
        NewPopup(this, QuickEntryPopupName, QuickEntryHostColor, QuickEntryCardColor, {});
    auto *grid = new QGridLayout(popup.content);
    QPushButton *close = CloseButton(QuickEntryCloseName);
    // Takes off the red that CloseButton set, leaving the card's default look.
    close->setStyleSheet(QString());
    grid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->setContentsMargins(10, 10, 10, 10);
    auto *flowHolder = new QWidget;
    auto *flow = new platform::FlowLayout(flowHolder, 6, 6);
    flow->setContentsMargins(10, 10, 10, 10);
    platform::Entry *entry = NewEntry(QuickEntryEntryName, QuickEntryWidth, QuickEntryPlaceholder);
    auto *button = new QPushButton(QuickEntryButtonText);
    button->setObjectName(QuickEntryButtonName);
    flow->addWidget(entry);
    flow->addWidget(button);
    grid->addWidget(flowHolder, 1, 0);
    // Row 2 is empty and takes all spare height, which keeps the close button and the entry at the
    // top.
    grid->setRowStretch(2, 1);
    // The entry and its button do nothing; the close button pops the form's navigation.
    connect(close, &QPushButton::clicked, this, &RecordFormPage::CloseQuickEntryPopup);
    co_await Navigation().PushModalAsync(popup.host);
}

// Pops whichever modal page is on top and does not look for a particular host, so it is meant for
// the time when the quick entry is the topmost page.
void RecordFormPage::CloseQuickEntryPopup()
{
    // A click that arrives when no modal page is left ends here, so nothing is popped from an
    // empty stack.
    if (Navigation().ModalStack().isEmpty()) {
        return;
    }
    platform::Fire(this, [this]() -> QCoro::Task<> { co_await Navigation().PopModalAsync(); });
}
