// The document issue view: its first load, the steps and their gate, the two dates with their
// calendars and their check, the attached file and the form it issues.

#include "document_issue_view.h"

#include "document_dates.h"
#include "documents_texts.h"

#include "home/screen_names.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/file_picker.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/small_file.h"
#include "platform/switch.h"
#include "session/document_choice_lists.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

#include <limits>

using namespace DocumentsTexts;

// Wires a form that moves through steps: the record, the dates and details, the rows with an
// attached file, then the actions. Signals start the handlers, the waiting ones as coroutines
// through platform::Fire. After a wait, a handler that goes on to use the view first checks a
// QPointer to it, since the view may be gone. The picked type gives the variant, which together
// with PickedFileContent decides whether the last step opens. Two counters, raised on each text
// change, let CheckDate drop outdated checks. BuildLayout runs before the connects because they
// need its widgets.
DocumentIssueView::DocumentIssueView(QWidget *parent)
    : platform::HostedView(parent)
{
    setObjectName(ScreenNames::DocumentIssue);
    setProperty(platform::BindingContextProperty, ScreenContext);
    BuildLayout();

    connect(this, &platform::ContentView::Loaded, this,
            [this] { platform::Fire(this, &DocumentIssueView::OnLoaded); });
    connect(loadRecordButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &DocumentIssueView::OnLoadRecordClicked); });
    connect(detailStepButton, &QPushButton::clicked, this, [this] { ShowDetailStep(); });
    connect(rowsStepButton, &QPushButton::clicked, this, [this] { ShowRowsStep(); });
    connect(actionsStepButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &DocumentIssueView::ShowActionsStep); });

    connect(date1CalendarTap, &QToolButton::clicked, this,
            [this] { ToggleCalendar(date1Calendar, date1Holder); });
    connect(date2CalendarTap, &QToolButton::clicked, this,
            [this] { ToggleCalendar(date2Calendar, date2Holder); });
    connect(date1Entry, &QLineEdit::textChanged, this, [this] {
        // The counter is raised as the change arrives and its new value goes to this check, which
        // so knows its own change. Text set by code counts too, because setText also emits
        // textChanged.
        platform::Fire(this, &DocumentIssueView::CheckDate, date1Entry, ++date1Generation);
    });
    connect(date2Entry, &QLineEdit::textChanged, this, [this] {
        platform::Fire(this, &DocumentIssueView::CheckDate, date2Entry, ++date2Generation);
    });

    connect(choice06Picker, &platform::Picker::SelectedIndexChanged, this,
            [this](int index) { OnLinkedChoiceChanged(index); });
    connect(importButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &DocumentIssueView::ImportRowsAsync); });
    connect(pickFileButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &DocumentIssueView::OnPickFileClicked); });
    connect(singleFormSwitch, &platform::Switch::Toggled, this, [this] { UpdateFormModeLabel(); });
    connect(issueButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &DocumentIssueView::IssueSelected); });
    connect(issueAgainButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &DocumentIssueView::IssueSelectedAgain); });
    connect(requestFileButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &DocumentIssueView::OnRequestFileClicked); });
    connect(rowsView, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        platform::Fire(this, &DocumentIssueView::OnRowCellTapped, index);
    });
}

DocumentIssueView::~DocumentIssueView() = default;

QCoro::Task<> DocumentIssueView::OnLoaded()
{
    if (!FirstShow) {
        co_return;
    }
    // Cleared at once: the view may be shown again while the record list is on its way.
    FirstShow = false;
    if (platform::ViewHost *host = Host()) {
        host->AddNavigationBar(this, TabTitle);
    }
    recordPicker->setFocus();
    QPointer self(this);
    co_await LoadRecordList();
    if (!self) {
        co_return;
    }
    // A negative index means that loading the list left nothing selected. Index 0 is the
    // placeholder, so choosing it here does not make the load button load a record.
    if (recordPicker->SelectedIndex() < 0 && recordPicker->count() > 0) {
        recordPicker->SetSelectedIndex(0);
    }
    // Focus is given back only while the first step still shows and no widget of the view has it,
    // so a user who moved on during the load is not pulled back.
    if (!headerGrid->isHidden() && !focusWidget()) {
        recordPicker->setFocus();
    }
}

QCoro::Task<> DocumentIssueView::OnLoadRecordClicked()
{
    // The placeholder loads nothing.
    if (recordPicker->SelectedIndex() > 0) {
        co_await LoadRecord();
    }
}

// Variant and form

DocumentIssueView::Variant DocumentIssueView::DocumentVariant() const
{
    // Without a picked catalog item the variant is undecided. Every item whose Line is not
    // VariantALine counts as B, so a new catalog line becomes B unless it is handled here.
    const auto type = choice06Picker->SelectedAs<CatalogOptionItem>();
    if (!type) {
        return Variant::Undecided;
    }
    return type->Line == DocumentChoiceLists::VariantALine ? Variant::A : Variant::B;
}

bool DocumentIssueView::IsSingleForm() const
{
    return singleFormSwitch->isToggled();
}

// Called on each toggle and when the rows step opens. While no type is picked, the switch makes no
// difference to the text.
void DocumentIssueView::UpdateFormModeLabel()
{
    const bool single = IsSingleForm();
    switch (DocumentVariant()) {
    case Variant::A:
        formModeLabel->setText(single ? SingleFormTextA : ListFormTextA);
        break;
    case Variant::B:
        formModeLabel->setText(single ? SingleFormTextB : ListFormTextB);
        break;
    case Variant::Undecided:
        formModeLabel->setText(NoTypeFormText);
        break;
    }
}

// Steps

void DocumentIssueView::ShowDetailStep()
{
    headerGrid->hide();
    detailGrid->show();
    date1Entry->setFocus();
}

void DocumentIssueView::ShowRowsStep()
{
    // Hidden one by one, because a calendar that vanished only with its parent would show again
    // together with it.
    for (QCalendarWidget *calendar : { date1Calendar, date2Calendar }) {
        if (calendar) {
            calendar->hide();
        }
    }
    rowsGrid->show();
    detailGrid->hide();
    // The label says what the step will issue from the moment the step opens.
    UpdateFormModeLabel();
    pickFileButton->setFocus();
}

// Variant B passes without a file. With no file content, variant A gets the missing file alert and
// a blinking button, and an undecided type gets an alert asking for nothing else. When there is no
// page to show an alert on, the step stays closed as well.
QCoro::Task<> DocumentIssueView::ShowActionsStep()
{
    const Variant variant = DocumentVariant();
    if (PickedFileContent.isEmpty() && variant != Variant::B) {
        platform::Page *page = AlertPage();
        if (!page) {
            co_return;
        }
        QPointer self(this);
        if (variant == Variant::Undecided) {
            // Nothing of the view is used after this wait, so self needs no check here, unlike
            // after the alert below.
            co_await page->DisplayAlert(AlertTitle, NoTypeMessage, AlertDismiss);
            co_return;
        }
        co_await page->DisplayAlert(MissingFileTitle, MissingFileMessage, AlertDismiss);
        if (!self) {
            co_return;
        }
        co_await BlinkPickFileButton();
        co_return;
    }
    rowsGrid->hide();
    actionsGrid->show();
    noteEditor->setFocus();
}

QCoro::Task<> DocumentIssueView::BlinkPickFileButton()
{
    // One blink at a time: a second gate while it runs would leave the button faded.
    if (blinking) {
        co_return;
    }
    blinking = true;
    auto *effect = new QGraphicsOpacityEffect(pickFileButton);
    pickFileButton->setGraphicsEffect(effect);
    QPointer self(this);
    QPointer<QGraphicsOpacityEffect> opacity(effect);
    for (int step = 0; step < BlinkSteps; ++step) {
        // A new QGraphicsOpacityEffect starts at 0.7, so the first step sets 0.3, the second 1.0,
        // and so on in turn.
        opacity->setOpacity(qFuzzyCompare(opacity->opacity(), 0.3) ? 1.0 : 0.3);
        co_await platform::Delay(BlinkStepMs);
        if (!self) {
            co_return;
        }
        // The button owns the effect, and replacing it deletes it. The pointer is then null: the
        // blink stops, but still frees the flag for the next one.
        if (!opacity) {
            blinking = false;
            co_return;
        }
    }
    // Deletes the effect, so the button is drawn in full whichever opacity the last step left.
    pickFileButton->setGraphicsEffect(nullptr);
    blinking = false;
    pickFileButton->setFocus();
}

// Dates

QCalendarWidget *DocumentIssueView::MakeCalendar(platform::Entry *entry)
{
    // Over the rows below the date, inside the scrolled panel, so that it moves with its date.
    auto *calendar = new QCalendarWidget(detailPanel);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setAutoFillBackground(true);
    calendar->setStyleSheet(QStringLiteral("QCalendarWidget { border: 1px solid gray; }"));
    StyleCalendar(calendar);
    calendar->hide();
    calendar->installEventFilter(this);
    // Key presses go to the child that has the focus, so a filter on the calendar alone would miss
    // an Escape pressed in its day table.
    for (QWidget *child : calendar->findChildren<QWidget *>()) {
        child->installEventFilter(this);
    }
    const auto chosen = [this, calendar, entry](QDate day) {
        OnCalendarDateSelected(calendar, entry, day);
    };
    // clicked answers the mouse and activated the Return key, so a day can be chosen either way.
    connect(calendar, &QCalendarWidget::clicked, this, chosen);
    connect(calendar, &QCalendarWidget::activated, this, chosen);
    return calendar;
}

void DocumentIssueView::StyleCalendar(QCalendarWidget *calendar)
{
    // The names of the weekdays in the theme's own colours: Qt draws them dark on white, which
    // the dark theme's light text makes unreadable.
    QTextCharFormat weekdays = calendar->headerTextFormat();
    // The format holds copies of the colours and does not follow the palette, so changeEvent runs
    // this again when the palette changes.
    weekdays.setForeground(palette().color(QPalette::ButtonText));
    weekdays.setBackground(palette().color(QPalette::Button));
    calendar->setHeaderTextFormat(weekdays);
}

// Closes an open calendar; otherwise opens it below its date. The holder also tells which entry to
// read, so calendar and holder must belong to the same date.
void DocumentIssueView::ToggleCalendar(QCalendarWidget *calendar, QWidget *holder)
{
    if (!calendar) {
        return;
    }
    if (calendar->isVisible()) {
        calendar->hide();
        return;
    }
    // Text that does not parse leaves the calendar on the day it had selected before.
    if (const auto current =
            DocumentDates::Parse(holder == date1Holder ? date1Entry->text() : date2Entry->text())) {
        calendar->setSelectedDate(current->date());
    }
    calendar->adjustSize();
    // The calendar is placed by hand in the panel's coordinates, two pixels below the holder. For
    // a holder 30 high at (10, 100) in the panel, the point (0, 32) maps to (10, 132). mapTo needs
    // the panel to be an ancestor of the holder.
    const QPoint below = holder->mapTo(detailPanel, QPoint(0, holder->height() + 2));
    calendar->move(below);
    // Brings it above its siblings in the panel, which could otherwise cover it.
    calendar->raise();
    calendar->show();
    calendar->setFocus();
}

void DocumentIssueView::OnCalendarDateSelected(QCalendarWidget *calendar, platform::Entry *entry,
                                               QDate day)
{
    calendar->hide();
    if (!day.isValid()) {
        return;
    }
    // The day comes from the calendar and the time from the clock. Setting the text also starts a
    // CheckDate, as typing does.
    entry->setText(DocumentDates::CalendarText(day, platform::Clock::TimeOfDay()));
    entry->setFocus();
}

// Waits for the typing to pause. If three quick changes carry the generations 5, 6 and 7, the
// first two find the counter at 7 after their delay and leave, and only the third parses the text.
QCoro::Task<> DocumentIssueView::CheckDate(platform::Entry *entry, int generation)
{
    QPointer self(this);
    co_await platform::Delay(DateCheckDelayMs);
    if (!self) {
        co_return;
    }
    // Only the latest change is checked; an earlier one that still waits leaves it to that one.
    if (generation != (entry == date1Entry ? date1Generation : date2Generation)) {
        co_return;
    }
    if (DocumentDates::Parse(entry->text())) {
        co_return;
    }
    // A flash of red, then the present date and time: a text that the check itself accepts.
    bool red = false;
    for (int step = 0; step < DateFlashSteps; ++step) {
        red = !red;
        entry->setStyleSheet(red ? QStringLiteral("QLineEdit { background: red; color: white; }")
                                 : QString());
        co_await platform::Delay(DateFlashStepMs);
        if (!self) {
            co_return;
        }
    }
    // Clears the style whatever the number of steps, since an odd number would end on red.
    entry->setStyleSheet(QString());
    const QString now = DocumentDates::Format(platform::Clock::Now());
    // This raises the counter and starts another check, which ends quietly because the new text
    // parses.
    entry->setText(now);
    if (QCalendarWidget *calendar = entry == date1Entry ? date1Calendar : date2Calendar) {
        // Dereferenced without a test, so DocumentDates::Parse must keep reading what
        // DocumentDates::Format writes; change the two together.
        calendar->setSelectedDate(DocumentDates::Parse(now)->date());
    }
}

// The attached file

qint64 DocumentIssueView::MaxAttachmentBytes()
{
    return platform::Deployment::Instance().Integer(
        MaxAttachmentBytesSetting, DefaultMaxAttachmentBytes, 1, std::numeric_limits<int>::max());
}

QCoro::Task<> DocumentIssueView::OnPickFileClicked()
{
    QPointer self(this);
    const std::optional<QString> path = co_await platform::FilePicker::PickAsync(PickFileTitle);
    // Without a chosen path, the file attached earlier stays as it is.
    if (!self || !path) {
        co_return;
    }
    co_await AttachFile(*path);
}

// Reads the whole file before anything is replaced, so a refusal leaves the earlier content and
// its label in place.
QCoro::Task<> DocumentIssueView::AttachFile(QString path)
{
    QPointer self(this);
    const qint64 most = MaxAttachmentBytes();
    QString refusal;
    QByteArray content;
    try {
        content = platform::ReadSmallFile(path, most);
        // An empty file is refused because ShowActionsStep takes empty content to mean that no
        // file is attached.
        if (content.isEmpty()) {
            refusal = FileEmptyMessage.arg(path);
        }
    } catch (const platform::FileReadError &error) {
        if (error.Why() == platform::FileReadError::Reason::TooLarge) {
            refusal = FileTooLargeMessage.arg(path).arg(QFileInfo(path).size()).arg(most);
        } else {
            refusal = FileUnreadableMessage.arg(error.Message());
        }
    }
    // The alert is shown from here because C++ does not allow a co_await inside a catch block; the
    // handlers above only prepare the text.
    if (!refusal.isEmpty()) {
        if (platform::Page *page = AlertPage()) {
            co_await page->DisplayAlert(FileRefusedTitle, refusal, AlertDismiss);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    PickedFileContent = std::move(content);
    // The size comes from the member, as content has just been moved from.
    pickedFileLabel->setText(
        PickedFileText.arg(QFileInfo(path).fileName()).arg(PickedFileContent.size()));
    pickedFileLabel->show();
}

// Keys

bool DocumentIssueView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == rowsView && isReturn) {
            // Return on a cell acts as a tap on it.
            if (rowsView->currentIndex().isValid()) {
                platform::Fire(this, &DocumentIssueView::OnRowCellTapped, rowsView->currentIndex());
            }
            // Return is consumed even without a current cell, so the table never acts on it
            // itself.
            return true;
        }
        // Escape folds a calendar away and goes back to its date.
        for (auto [calendar, tap] : { std::pair { date1Calendar, date1CalendarTap },
                                      std::pair { date2Calendar, date2CalendarTap } }) {
            if (calendar && key->key() == Qt::Key_Escape
                && (watched == calendar || calendar->isAncestorOf(qobject_cast<QWidget *>(watched)))
                && calendar->isVisible()) {
                calendar->hide();
                // Hands the focus to the button that opened the calendar. Returning true keeps the
                // same Escape from acting anywhere else.
                tap->setFocus();
                return true;
            }
        }
    }
    return platform::HostedView::eventFilter(watched, event);
}

void DocumentIssueView::changeEvent(QEvent *event)
{
    platform::HostedView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        ApplyTheme();
        for (QCalendarWidget *calendar : { date1Calendar, date2Calendar }) {
            // A palette change can arrive while a calendar pointer is still null.
            if (calendar) {
                StyleCalendar(calendar);
            }
        }
    }
}
