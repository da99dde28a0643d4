// The document issue view's layout: one column of four steps, each built by its own function in
// the order the user meets its controls, which is also the order Tab takes them.

#include "document_issue_view.h"
#include "documents_texts.h"

#include "home/key_activation.h"
#include "platform/activity_indicator.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/flow_layout.h"
#include "platform/picker.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "widgets/dense_style.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DocumentsTexts;

namespace {

constexpr int CaptionWidth = 150;
constexpr int EntryWidth = 280;
constexpr int PickerWidth = 300;

// The label comes back without a parent, as do the widgets of the helpers below, so the caller
// must hand it to a layout that belongs to a widget, which then owns it.
QLabel *Title(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    // The application's font is set in pixels; a title is half as large again.
    if (font.pixelSize() > 0) {
        // Whole-number arithmetic, rounded down: 13 pixels give 39 / 2 = 19. Multiplying first
        // matters, since 3 / 2 alone would be 1 and leave the size as it was.
        font.setPixelSize(font.pixelSize() * 3 / 2);
    } else {
        // pixelSize() is -1 for a font sized in points, so that case scales the point size, which
        // may be a fraction: 9 points give 13.5.
        font.setPointSizeF(font.pointSizeF() * 1.5);
    }
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A caption and its control on one line, the caption 150 wide so that the controls line up.
QWidget *CaptionRow(const QString &caption, QWidget *control)
{
    auto *row = new QWidget;
    QHBoxLayout *line = widgets::Row(row, 10);
    widgets::Add(line, { widgets::Caption(caption, nullptr, 0, CaptionWidth), control });
    widgets::End(line);
    return row;
}

platform::Entry *NewEntry()
{
    auto *entry = new platform::Entry;
    // Names, addresses and mail addresses keep the case they are written in.
    entry->SetUpperCase(false);
    entry->setMinimumWidth(EntryWidth);
    return entry;
}

platform::Picker *NewPicker()
{
    auto *picker = new platform::Picker;
    picker->setMinimumWidth(PickerWidth);
    return picker;
}

// A button that Return presses as well as Space: the steps move on from the keyboard.
QPushButton *NewButton(QObject *context, const QString &text, QStyle::StandardPixmap icon)
{
    auto *button = new QPushButton(text);
    button->setIcon(button->style()->standardIcon(icon));
    // The key goes through click(), so what is connected to the button's clicked signal serves
    // mouse and keyboard alike, and a disabled button ignores the key.
    home::ActivateOnKeys(button, context, [button] {
        if (button->isEnabled()) {
            button->click();
        }
    });
    return button;
}

} // namespace

// Must run once for a view, since it installs the view's layout and creates the members that the
// other methods use without testing them. The header bar is what shows at first: the parties wait
// for a record, and the three later steps end their build by hiding themselves.
void DocumentIssueView::BuildLayout()
{
    // Every step is made inside the view, and the view's card before them: a control that is
    // styled outside the dense view (as a scroll area styles its content when it takes it) and
    // then moved into it loses the size its code set.
    widgets::UseDenseStyle(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    border = new platform::RoundedBorder(this);
    border->setObjectName(QStringLiteral("DocumentBorder"));
    border->SetCornerRadius(10);
    border->SetPadding(QMargins(10, 10, 10, 10));
    auto *content = new QWidget(border);
    auto *steps = new QVBoxLayout(content);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(10);
    steps->addWidget(BuildHeaderStep());
    // This step and the rows step share the spare height equally when both are shown; a hidden one
    // takes none, so the other then has it. The header and the actions have no such weight.
    steps->addWidget(BuildDetailStep(), 1);
    steps->addWidget(BuildRowsStep(), 1);
    steps->addWidget(BuildActionsStep());
    // Has no weight against the two stretched steps, but while both are hidden it takes up height
    // below the header, which keeps the bar from being spread over the card.
    steps->addStretch(0);
    border->SetContent(content);
    outer->addWidget(border);
    ApplyTheme();
}

// A grid of two equal columns: the bar spans row 0, the parties stand side by side in row 1, and
// the button to the next step is in row 2 on the left. The panels and that button start hidden,
// and SetPartyPanelsVisible shows or hides them together after a load.
QWidget *DocumentIssueView::BuildHeaderStep()
{
    BACKDESK_NAMED(headerGrid) = new QWidget(this);
    auto *grid = new QGridLayout(headerGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // The bar: the record and its load button.
    headerBar = new QWidget;
    headerBar->setObjectName(QStringLiteral("headerBar"));
    // ApplyTheme colours the bar through its palette's Window role, and a plain child widget
    // paints that role over its parent only with this on.
    headerBar->setAutoFillBackground(true);
    QHBoxLayout *bar = widgets::Row(headerBar, 10, QMargins(20, 20, 20, 20));
    auto *caption = new QLabel(RecordCaption);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setContentsMargins(20, 0, 5, 0);
    BACKDESK_NAMED(recordPicker) = NewPicker();
    BACKDESK_NAMED(loadRecordButton) = NewButton(this, LoadRecordText, QStyle::SP_BrowserReload);
    widgets::Add(bar, { caption, recordPicker, loadRecordButton });
    widgets::End(bar);
    grid->addWidget(headerBar, 0, 0, 1, 2);

    // The two parties, each a title and its fields.
    BACKDESK_NAMED(partyAPanel) = new QWidget;
    auto *left = new QVBoxLayout(partyAPanel);
    left->setContentsMargins(20, 20, 20, 20);
    left->setSpacing(10);
    left->addWidget(Title(IssuerTitle));
    // The assignment sets the member and gives CaptionRow the same widget, so the order of these
    // lines is the order of the fields on screen. The third field is a picker, so the entry
    // numbers pass from 2 to 4.
    left->addWidget(CaptionRow(NameCaption, BACKDESK_NAMED(partyAEntry1) = NewEntry()));
    left->addWidget(CaptionRow(TaxIdCaption, BACKDESK_NAMED(partyAEntry2) = NewEntry()));
    left->addWidget(CaptionRow(RegimeCaption, BACKDESK_NAMED(partyACatalogPicker) = NewPicker()));
    left->addWidget(CaptionRow(AddressCaption, BACKDESK_NAMED(partyAEntry4) = NewEntry()));
    // The customer's panel has one field more, and the grid makes both panels as tall as the
    // taller; the spare height gathers here instead of between the fields.
    left->addStretch(1);
    partyAPanel->hide();
    grid->addWidget(partyAPanel, 1, 0);

    BACKDESK_NAMED(partyBPanel) = new QWidget;
    auto *right = new QVBoxLayout(partyBPanel);
    right->setContentsMargins(20, 20, 20, 20);
    right->setSpacing(10);
    right->addWidget(Title(CustomerTitle));
    right->addWidget(CaptionRow(NameCaption, BACKDESK_NAMED(partyBEntry1) = NewEntry()));
    right->addWidget(CaptionRow(TaxIdCaption, BACKDESK_NAMED(partyBEntry2) = NewEntry()));
    right->addWidget(CaptionRow(RegimeCaption, BACKDESK_NAMED(partyBCatalogPicker) = NewPicker()));
    right->addWidget(CaptionRow(AddressCaption, BACKDESK_NAMED(partyBEntry4) = NewEntry()));
    right->addWidget(CaptionRow(EmailCaption, BACKDESK_NAMED(partyBEntry5) = NewEntry()));
    right->addStretch(1);
    partyBPanel->hide();
    grid->addWidget(partyBPanel, 1, 1);

    BACKDESK_NAMED(detailStepButton) = NewButton(this, DetailStepText, QStyle::SP_ArrowForward);
    detailStepButton->hide();
    auto *stepRow = new QWidget;
    QHBoxLayout *step = widgets::Row(stepRow, 0, QMargins(20, 0, 20, 10));
    widgets::Add(step, { detailStepButton });
    widgets::End(step);
    grid->addWidget(stepRow, 2, 0);
    return headerGrid;
}

QWidget *DocumentIssueView::BuildDetailStep()
{
    BACKDESK_NAMED(detailGrid) = new QWidget(this);
    auto *column = new QVBoxLayout(detailGrid);
    column->setContentsMargins(0, 0, 0, 0);

    auto *top = new QWidget;
    auto *flow = new platform::FlowLayout(top, 15, 10);
    flow->setContentsMargins(20, 20, 20, 10);
    flow->addWidget(Title(DetailTitle));
    BACKDESK_NAMED(rowsStepButton) = NewButton(this, RowsStepText, QStyle::SP_ArrowForward);
    flow->addWidget(rowsStepButton);
    column->addWidget(top);

    // Made inside its scroll area, which styles it when it takes it (see BuildLayout).
    BACKDESK_NAMED(detailScroll) = new QScrollArea(detailGrid);
    BACKDESK_NAMED(detailPanel) = new QWidget(detailScroll);
    auto *rows = new QVBoxLayout(detailPanel);
    rows->setContentsMargins(20, 10, 20, 20);
    rows->setSpacing(10);

    // A date: its holder with the entry, and the button that shows the calendar under it.
    const auto dateRow = [this](QWidget *&holder, platform::Entry *&entry, QToolButton *&tap) {
        holder = new QWidget;
        auto *inside = new QVBoxLayout(holder);
        inside->setContentsMargins(0, 0, 0, 0);
        entry = NewEntry();
        // Wide enough for a whole date and time.
        entry->setMinimumWidth(
            entry->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 24);
        // Minimum and maximum are now equal, so the width is fixed and the calendar button stays
        // close beside the entry.
        entry->setMaximumWidth(entry->minimumWidth());
        inside->addWidget(entry);
        tap = new QToolButton;
        tap->setText(CalendarToggleText);
        tap->setToolTip(CalendarToggleTip);
        tap->setFocusPolicy(Qt::StrongFocus);
        auto *pair = new QWidget;
        QHBoxLayout *line = widgets::Row(pair, 5);
        widgets::Add(line, { holder, tap });
        return pair;
    };
    rows->addWidget(CaptionRow(Date1Caption, dateRow(date1Holder, date1Entry, date1CalendarTap)));
    rows->addWidget(CaptionRow(Date2Caption, dateRow(date2Holder, date2Entry, date2CalendarTap)));
    date1Holder->setObjectName(BACKDESK_NAME_OF(date1Holder));
    date1Entry->setObjectName(BACKDESK_NAME_OF(date1Entry));
    date1CalendarTap->setObjectName(BACKDESK_NAME_OF(date1CalendarTap));
    date2Holder->setObjectName(BACKDESK_NAME_OF(date2Holder));
    date2Entry->setObjectName(BACKDESK_NAME_OF(date2Entry));
    date2CalendarTap->setObjectName(BACKDESK_NAME_OF(date2CalendarTap));

    // The document type stands above the five pickers linked to it (10, 01, 04, 07 and 08), so Tab
    // reaches it before the choices that OnLinkedChoiceChanged may change.
    rows->addWidget(CaptionRow(Choice06Caption, BACKDESK_NAMED(choice06Picker) = NewPicker()));
    rows->addWidget(CaptionRow(Choice05Caption, BACKDESK_NAMED(choice05Picker) = NewPicker()));
    rows->addWidget(CaptionRow(Choice10Caption, BACKDESK_NAMED(choice10Picker) = NewPicker()));
    rows->addWidget(
        CaptionRow(DetailSwitchCaption, BACKDESK_NAMED(detailSwitch) = new platform::Switch));
    rows->addWidget(CaptionRow(Choice01Caption, BACKDESK_NAMED(choice01Picker) = NewPicker()));
    rows->addWidget(CaptionRow(Choice02Caption, BACKDESK_NAMED(choice02Picker) = NewPicker()));
    rows->addWidget(CaptionRow(Choice04Caption, BACKDESK_NAMED(choice04Picker) = NewPicker()));
    rows->addWidget(CaptionRow(Choice07Caption, BACKDESK_NAMED(choice07Picker) = NewPicker()));
    rows->addWidget(CaptionRow(Choice08Caption, BACKDESK_NAMED(choice08Picker) = NewPicker()));
    rows->addWidget(CaptionRow(DetailEntryCaption, BACKDESK_NAMED(detailEntry) = NewEntry()));
    rows->addWidget(CaptionRow(Choice03Caption, BACKDESK_NAMED(choice03Picker) = NewPicker()));
    rows->addStretch(1);

    detailScroll->setWidgetResizable(true);
    detailScroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control; the area scrolls to the one that takes the focus.
    detailScroll->setFocusPolicy(Qt::NoFocus);
    // The panel must have its layout by now: Qt does not show a scroll area's widget whose layout
    // is added afterwards.
    detailScroll->setWidget(detailPanel);
    // Must follow setWidget, which turns the filling on. With it off here and on the viewport, the
    // card's background shows through behind the fields.
    detailPanel->setAutoFillBackground(false);
    detailScroll->viewport()->setAutoFillBackground(false);
    column->addWidget(detailScroll, 1);
    detailGrid->hide();
    return detailGrid;
}

QWidget *DocumentIssueView::BuildRowsStep()
{
    BACKDESK_NAMED(rowsGrid) = new QWidget(this);
    auto *column = new QVBoxLayout(rowsGrid);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    auto *top = new QWidget;
    auto *flow = new platform::FlowLayout(top, 10, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    BACKDESK_NAMED(importButton) = NewButton(this, ImportText, QStyle::SP_DialogOpenButton);
    flow->addWidget(importButton);
    BACKDESK_NAMED(pickFileButton) = NewButton(this, PickFileText, QStyle::SP_FileIcon);
    flow->addWidget(pickFileButton);

    auto *form = new QWidget;
    QHBoxLayout *formLine = widgets::Row(form, 10);
    BACKDESK_NAMED(formModeLabel) = new QLabel(SingleFormTextB);
    formModeLabel->setTextFormat(Qt::PlainText);
    BACKDESK_NAMED(singleFormSwitch) = new platform::Switch;
    singleFormSwitch->setToggled(true);
    widgets::Add(formLine, { formModeLabel, singleFormSwitch });
    flow->addWidget(form);

    BACKDESK_NAMED(importIndicator) = new platform::ActivityIndicator;
    importIndicator->SetColor(Qt::green);
    importIndicator->hide();
    flow->addWidget(importIndicator);
    BACKDESK_NAMED(actionsStepButton) = NewButton(this, ActionsStepText, QStyle::SP_ArrowForward);
    flow->addWidget(actionsStepButton);
    column->addWidget(top);

    BACKDESK_NAMED(rowsHintLabel) = new QLabel(RowsHintText);
    rowsHintLabel->setWordWrap(true);
    column->addWidget(rowsHintLabel);
    BACKDESK_NAMED(pickedFileLabel) = new QLabel;
    // A file name is shown character for character; left to guess, QLabel would read one that
    // looks like markup as rich text.
    pickedFileLabel->setTextFormat(Qt::PlainText);
    pickedFileLabel->hide();
    column->addWidget(pickedFileLabel);

    // The rows: the header row first, dark grey; the cells themselves are the cell actions'.
    BACKDESK_NAMED(rowsView) = new QTableView;
    // The model gets the addresses of the view's two lists. ShowImportRows and
    // ShowImportedDocuments therefore assign into these same lists and then call Show with the
    // kind to display, and the lists must live as long as the model uses them.
    rowsModel = new ImportRowsModel(&ImportRows, &ImportedDocuments, this);
    rowsView->setModel(rowsModel);
    // The model's row 0 holds the headings, so Qt's own header would be a second one.
    // SizeRowColumns measures that row in bold and OnRowCellTapped refuses it.
    rowsView->horizontalHeader()->hide();
    rowsView->verticalHeader()->hide();
    rowsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rowsView->setSelectionMode(QAbstractItemView::NoSelection);
    // SizeRowColumns measures a text as a single line, so it must also be drawn as one.
    rowsView->setWordWrap(false);
    rowsView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    rowsView->setStyleSheet(
        QStringLiteral("QTableView { background: white; color: black; gridline-color: #b0b0b0; }"
                       "QTableView:focus { border: 2px solid palette(highlight); }"));
    rowsView->installEventFilter(this);
    column->addWidget(rowsView, 1);
    rowsGrid->hide();
    return rowsGrid;
}

QWidget *DocumentIssueView::BuildActionsStep()
{
    BACKDESK_NAMED(actionsGrid) = new QWidget(this);
    auto *flow = new platform::FlowLayout(actionsGrid, 10, 10);
    flow->setContentsMargins(20, 20, 20, 20);
    BACKDESK_NAMED(issueButton) = NewButton(this, IssueText, QStyle::SP_DialogApplyButton);
    flow->addWidget(issueButton);
    BACKDESK_NAMED(issueAgainButton) = NewButton(this, IssueAgainText, QStyle::SP_BrowserReload);
    flow->addWidget(issueAgainButton);

    auto *note = new QWidget;
    QHBoxLayout *noteLine = widgets::Row(note, 10, QMargins(20, 0, 0, 0));
    BACKDESK_NAMED(noteEditor) = new platform::Editor;
    noteEditor->setFixedWidth(300);
    noteEditor->SetHeightRequest(60);
    // Without this, Tab would type a tab character and hold the keyboard in the note instead of
    // moving on to the next control.
    noteEditor->setTabChangesFocus(true);
    widgets::Add(noteLine, { widgets::Caption(NoteCaption), noteEditor });
    flow->addWidget(note);

    BACKDESK_NAMED(issueIndicator) = new platform::ActivityIndicator;
    issueIndicator->SetColor(Qt::darkGreen);
    issueIndicator->hide();
    flow->addWidget(issueIndicator);
    BACKDESK_NAMED(requestFileButton) = NewButton(this, RequestFileText, QStyle::SP_ArrowDown);
    requestFileButton->setStyleSheet(
        QStringLiteral("QPushButton:enabled { background: rgb(255, 69, 0); color: white; }"));
    flow->addWidget(requestFileButton);
    actionsGrid->hide();
    return actionsGrid;
}

// Reads the palette afresh and sets both colours outright, so it can run again after the palette
// changes, and it does nothing before the layout is built.
void DocumentIssueView::ApplyTheme()
{
    if (!border || !headerBar) {
        return;
    }
    const QPalette colours = palette();
    // Compares the palette's own two colours instead of asking for a theme: a window at lightness
    // 40 with text at 230 is dark, 240 with text at 0 is light, and equal values count as light.
    const bool dark = colours.color(QPalette::Window).lightness()
        < colours.color(QPalette::WindowText).lightness();
    // White as the card of a light screen; the palette's own window colour in the dark, so that
    // the theme's light texts stay readable on it.
    border->SetBackgroundColor(dark ? colours.color(QPalette::Window) : QColor(Qt::white));
    QPalette bar = headerBar->palette();
    bar.setColor(QPalette::Window, dark ? colours.color(QPalette::Button) : QColor(235, 230, 230));
    headerBar->setPalette(bar);
}
