// The record form's layout: every named control, built once by the constructor, then wired.

#include "record_form_captions.h"
#include "record_form_page.h"
#include "record_form_texts.h"

#include "platform/activity_indicator.h"
#include "platform/clock.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/events.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/web_view.h"
#include "widgets/dense_style.h"
#include "widgets/fit_to_content.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace RecordFormCaptions;

namespace {

// A blank page of our own: the web view's first page is local, and the flows point it
// elsewhere when they need it.
const QUrl FormWebSource(u"qrc:/record_form/form_web.html"_s);
const QString LiveDataIconImage = u":/record_form/live_data.png"_s;

// Dynamic properties that the page's style sheet selects on.
constexpr const char *FormInputProperty = "formInput"; // entries and pickers of the form
constexpr const char *BarButtonProperty = "barButton"; // the compact buttons
constexpr const char *PlainLabelProperty = "plainLabel"; // the two labels that are not bold
constexpr const char *DropdownListProperty = "dropdownList";
constexpr const char *HistoryGridProperty = "historyGrid";

// Gaps between the controls of a row; the controls' own left margins add to them.
constexpr int RowSpacing = 2;
constexpr int ButtonSpacing = 3;
// Gaps between sections of the wrapping panel.
constexpr int SectionSpacingX = 12;
constexpr int SectionSpacingY = 14;
// The time entries take hours and minutes; they and the read-only time are as wide as that.
constexpr int TimeEntryMaxLength = 5;
constexpr int TimeEntryWidth = 54;
// Pickers that the form gives no width start empty; this keeps them tappable until filled, with
// room for a short choice beside the arrow.
constexpr int PickerMinimumWidth = 128;
// The wide pickers of sections 15 and 16 stop growing here, so those rows fit a 1280 wide
// window; their lists still show the whole texts.
constexpr int RowPickerMaximumWidth = 180;
// How far the catalogue item's and its variant's fields grow to show a long name, and the two
// history grids to show their columns.
constexpr int ItemEntryMaximumWidth = 360;
constexpr int VariantEntryMaximumWidth = 200;
constexpr int HistoryGridMaximumWidth = 760;

// Colours of the form's own look. Its inputs and lists are black on white whatever the theme;
// a control that the user may not change is grey on grey, still readable.
const QColor InputTextColor(Qt::black);
const QColor InputBackgroundColor(Qt::white);
const QColor DisabledTextColor(0x5c, 0x5c, 0x5c);
const QColor DisabledBackgroundColor(0xeb, 0xeb, 0xeb);
// Placeholders are the only caption some entries have; this grey reads on both backgrounds.
const QColor PlaceholderColor(0x66, 0x66, 0x66);
const QColor ListSelectionColor(0x1f, 0x5f, 0xbf);
const QColor ListSelectedTextColor(Qt::white);
// Links are blue where blue reads on the form's background, a light blue on a dark one.
const QColor LinkOnLightColor(Qt::blue);
const QColor LinkOnDarkColor(0x9e, 0xcb, 0xff);
// A disabled switch keeps its thumb apart from its track.
const QColor DisabledSwitchTrackColor(0xa8, 0xa8, 0xa8);
const QColor DisabledSwitchThumbColor(0xf2, 0xf2, 0xf2);
// The least contrast of text against what it is drawn on (WCAG's level AA for normal text).
constexpr double MinimumTextContrast = 4.5;

QString Css(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// WCAG's relative luminance of an opaque colour.
double Luminance(const QColor &color)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

double Contrast(const QColor &one, const QColor &other)
{
    const double first = Luminance(one);
    const double second = Luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colours of what the form draws straight on its background: captions, the link, the focus
// ring of a button or switch. The background is a colour of the form's settings, light or dark
// whatever the desktop's theme, so they follow the background, not the theme. They are chosen
// by two properties of the page that its sheet selects on, so that a change restyles only the
// controls that take them.
constexpr const char *FormTextProperty = "formText"; // "black" or "white"
constexpr const char *FormLinkProperty = "formLink"; // "blue", "lightBlue" or "text"

struct FormTone
{
    QString text;
    QString link;
};

const std::array TextColors { std::pair { u"black"_s, QColor(Qt::black) },
                              std::pair { u"white"_s, QColor(Qt::white) } };
const std::array LinkColors { std::pair { u"blue"_s, LinkOnLightColor },
                              std::pair { u"lightBlue"_s, LinkOnDarkColor } };

FormTone ToneOn(const QColor &background)
{
    const auto &[black, blackColor] = TextColors[0];
    const auto &[white, whiteColor] = TextColors[1];
    const bool blackText = Contrast(blackColor, background) >= Contrast(whiteColor, background);
    const auto &[link, linkColor] = LinkColors[blackText ? 0 : 1];
    // A link that would not read on this colour takes the colour of the other texts.
    return { blackText ? black : white,
             Contrast(linkColor, background) >= MinimumTextContrast ? link : u"text"_s };
}

// The rules of the form's text colours, for each value of the two properties.
QString ToneRules()
{
    QString rules;
    for (const auto &[name, color] : TextColors) {
        const QString page =
            u"#FormSelf["_s + QLatin1String(FormTextProperty) + u"=\""_s + name + u"\"] "_s;
        rules += page + u"QLabel { color: "_s + Css(color) + u"; }\n"_s;
        rules += page + u"QPushButton:focus, "_s + page + u"#Sec15LiveDataButton:focus, "_s + page
            + u"#Sec16LiveDataButton:focus { border-color: "_s + Css(color) + u"; }\n"_s;
        rules += page + u"platform--Switch { qproperty-focusColor: "_s + Css(color) + u"; }\n"_s;
        rules += page + u"#SettingsImage:focus, "_s + page
            + u"#Sec18Caption1:focus { border-color: "_s + Css(color) + u"; }\n"_s;
    }
    for (const auto &[name, color] : LinkColors) {
        rules += u"#FormSelf["_s + QLatin1String(FormLinkProperty) + u"=\""_s + name
            + u"\"] #Sec13Label2 { color: "_s + Css(color) + u"; }\n"_s;
    }
    return rules;
}

// The house style of the form: black-on-white inputs, bold labels in the form's text colour,
// compact buttons. It lies on the page itself and so outranks the application's sheet for every
// control of the form; the inputs' compact sizes come from the application's dense style.
// Dropdown4AuxEntry and Sec18Button3 do not carry the properties it selects on and keep the
// application's look. Buttons and switches show the keyboard focus as a ring in the colour of
// the form's text; a button carries a transparent border of the same width otherwise, so its
// size does not change with the focus.
QString HouseStyleSheet()
{
    return uR"(
#FormScroll, #FormScroll > QWidget, #FormContent { background: transparent; }
platform--Entry[formInput="true"], platform--Picker[formInput="true"], QDateEdit, QTimeEdit,
platform--Editor {
    color: %1;
    background-color: %2;
}
QDateEdit > QLineEdit { color: %1; }
platform--Entry[formInput="true"]:disabled, platform--Picker[formInput="true"]:disabled,
QDateEdit:disabled {
    color: %3;
    background-color: %4;
}
QDateEdit > QLineEdit:disabled { color: %3; }
platform--Entry[formInput="true"][blinkLit="true"] { background-color: red; }
QLabel { font-weight: bold; }
QLabel[plainLabel="true"] { font-weight: normal; }
QPushButton { border: 2px solid transparent; }
#Sec15LiveDataButton, #Sec16LiveDataButton {
    border: 2px solid transparent;
    border-radius: 4px;
    background: transparent;
}
QPushButton[barButton="true"] {
    padding: 2px 10px;
    min-height: 0px;
    max-height: 24px;
}
#Sec18Button3 { padding: 8px 12px; }
#SettingsImage, #Sec18Caption1 { border: 2px solid transparent; }
QListView[dropdownList="true"] {
    color: %1;
    background-color: %2;
    selection-color: %5;
    selection-background-color: %6;
}
QTableView[historyGrid="true"] {
    gridline-color: black;
    color: %1;
    background-color: %2;
}
platform--Switch {
    qproperty-disabledOnColor: %7;
    qproperty-disabledThumbColor: %8;
}
)"_s.arg(Css(InputTextColor), Css(InputBackgroundColor), Css(DisabledTextColor),
           Css(DisabledBackgroundColor), Css(ListSelectedTextColor), Css(ListSelectionColor),
           Css(DisabledSwitchTrackColor), Css(DisabledSwitchThumbColor))
        + ToneRules();
}

// Entries and pickers of the form draw their placeholders in the form's grey: some entries have
// no other caption. Qt 6.4's style sheets have no placeholder colour and set it, on every
// restyle, to the text colour at half opacity, which reads too faintly on white; so the grey
// goes into the input's palette again after each restyle.
class PlaceholderColorKeeper : public QObject
{
public:
    using QObject::QObject;

    void Keep(QWidget *input)
    {
        input->installEventFilter(this);
        Apply(input);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
            Apply(static_cast<QWidget *>(watched));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void Apply(QWidget *input)
    {
        QPalette palette = input->palette();
        bool differs = false;
        for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            differs |= palette.color(group, QPalette::PlaceholderText) != PlaceholderColor;
        }
        if (differs) {
            palette.setColor(QPalette::PlaceholderText, PlaceholderColor);
            input->setPalette(palette);
        }
    }
};

// A label that acts on a tap takes the keyboard focus as well, and Space or Return taps it, so
// that its flow is reached without a mouse.
class KeyTap : public QObject
{
public:
    KeyTap(QLabel *label, std::function<void()> action)
        : QObject(label)
        , action(std::move(action))
    {
        label->setFocusPolicy(Qt::StrongFocus);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool taps = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return
                || key->key() == Qt::Key_Enter;
            if (taps && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()) {
                action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action;
};

// The sizes the form gives its controls. Inputs take theirs in code: the page has the
// application's dense style, which sets no minimum size on them, so what code sets stays
// through every restyle. A compact button's box comes from the page's sheet (its padding), so
// its height goes into the sheet as well, which measures it inside that padding.
class SizeRules
{
public:
    void Width(QWidget *widget, int width) { widget->setFixedWidth(width); }
    void MinWidth(QWidget *widget, int width) { widget->setMinimumWidth(width); }
    void MaxWidth(QWidget *widget, int width) { widget->setMaximumWidth(width); }
    void Height(QWidget *widget, int height)
    {
        if (!qobject_cast<QPushButton *>(widget)) {
            widget->setFixedHeight(height);
            return;
        }
        Q_ASSERT(!widget->objectName().isEmpty());
        const QString pixels = QString::number(height) + u"px"_s;
        buttonRules += u'#' + widget->objectName() + u" { min-height: "_s + pixels
            + u"; max-height: "_s + pixels + u"; }\n"_s;
    }

    // The buttons' heights, for the page's sheet.
    QString Text() const { return buttonRules; }

private:
    QString buttonRules;
};

// The form's rows keep their controls RowSpacing apart; `margins` are the row's own (left, top,
// right, bottom).
QHBoxLayout *Row(QWidget *owner = nullptr, QMargins margins = {}, int spacing = RowSpacing)
{
    return widgets::Row(owner, spacing, margins);
}

QHBoxLayout *Row(QMargins margins)
{
    return widgets::Row(RowSpacing, margins);
}

// A row of the form that code shows and hides.
QWidget *RowWidget(QWidget *parent, QMargins margins = {})
{
    return widgets::RowWidget(parent, RowSpacing, margins);
}

// A caption of the form stands this far in from the control before it, unless a row asks for
// another gap. `width` is the caption's width without its indent.
constexpr int CaptionIndent = 10;

QLabel *Caption(QWidget *parent, const QString &text, int indent = CaptionIndent, int width = 0)
{
    return widgets::Caption(text, parent, indent, width);
}

using widgets::Add;
using widgets::Column;
using widgets::End;
using widgets::RowOf;

// Builds the form's controls into the page's members. Controls are created inside their final
// parent, top down: a widget that moves into a styled tree is styled again, and the form has
// some four hundred of them.
class Builder
{
public:
    explicit Builder(RecordFormPage &page)
        : p(page)
    {
    }

    // The heights of the form's compact buttons, for the page's sheet.
    QString SizeSheet() const { return sizes.Text(); }

    platform::Entry *Entry(QWidget *parent, int width = 0, const QString &placeholder = {})
    {
        auto *entry = new platform::Entry(parent);
        entry->setProperty(FormInputProperty, true);
        placeholders->Keep(entry);
        if (width > 0) {
            sizes.Width(entry, width);
        }
        entry->setPlaceholderText(placeholder);
        return entry;
    }

    // The typed half of a stamp: hours and minutes.
    platform::Entry *TimeEntry(QWidget *parent)
    {
        platform::Entry *entry = Entry(parent, TimeEntryWidth);
        entry->setMaxLength(TimeEntryMaxLength);
        return entry;
    }

    platform::Picker *Picker(QWidget *parent)
    {
        auto *picker = new platform::Picker(parent);
        picker->setProperty(FormInputProperty, true);
        placeholders->Keep(picker);
        return picker;
    }

    QDateEdit *DatePicker(QWidget *parent)
    {
        auto *picker = new QDateEdit(parent);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(RecordFormTexts::FormDateFormat);
        picker->setDate(platform::Clock::Today());
        return picker;
    }

    // The time half of a stamp that people do not see: it sits alone in a container of no
    // size, and the entry beside it shows the time. Only code gives it the focus.
    QWidget *HiddenTimePicker(QWidget *parent, widgets::NamedMember<QTimeEdit> member)
    {
        auto *holder = new QWidget(parent);
        holder->setFixedSize(0, 0);
        QTimeEdit *picker = member = new QTimeEdit(holder);
        picker->setDisplayFormat(RecordFormTexts::ShortTimeFormat);
        picker->setFocusPolicy(Qt::ClickFocus);
        return holder;
    }

    platform::Switch *Switch(QWidget *parent) { return new platform::Switch(parent); }

    QPushButton *BarButton(QWidget *parent, const QString &text)
    {
        auto *button = new QPushButton(text, parent);
        button->setProperty(BarButtonProperty, true);
        return button;
    }

    QToolButton *LiveDataImageButton(QWidget *parent)
    {
        auto *button = new QToolButton(parent);
        button->setIcon(QIcon(LiveDataIconImage));
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setMinimumHeight(20);
        button->setMaximumHeight(25);
        button->setToolTip(LiveDataButtonToolTip);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    }

    // The place of a searchable dropdown in its section: its entry (and, for dropdown 4, the
    // hidden entry beneath it) at the top left, as wide as the entry. The list itself lies on
    // the form's content, so that it can open over the sections below.
    static QWidget *DropdownHolder(QWidget *parent)
    {
        auto *holder = new QWidget(parent);
        auto *grid = new QGridLayout(holder);
        grid->setContentsMargins(0, 0, 0, 0);
        return holder;
    }

    platform::Entry *DropdownEntry(QWidget *holder, int width, const QString &placeholder = {})
    {
        platform::Entry *entry = Entry(holder, width, placeholder);
        static_cast<QGridLayout *>(holder->layout())->addWidget(entry, 0, 0, Qt::AlignTop);
        return entry;
    }

    QListView *DropdownList()
    {
        auto *list = new QListView(p.FormContent);
        list->setProperty(DropdownListProperty, true);
        list->setFocusPolicy(Qt::NoFocus);
        list->setVisible(false);
        return list;
    }

    // A history grid in a frame of its own that scrolls both ways; the page gives it its model.
    // The frame widens from `frameSize` to the grid's columns, up to a limit, so that the
    // history shows without scrolling sideways.
    QWidget *HistoryGrid(widgets::NamedMember<QTableView> member, QSize frameSize)
    {
        QWidget *section = Section();
        auto *frame = new QWidget(section);
        frame->setFixedHeight(frameSize.height());
        frame->setMinimumWidth(frameSize.width());
        frame->setMaximumWidth(std::max(frameSize.width(), HistoryGridMaximumWidth));
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(0, 0, 0, 15);
        QTableView *grid = member = new QTableView(frame);
        grid->setProperty(HistoryGridProperty, true);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setShowGrid(true);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        // Tab leaves the grid for the next field instead of walking its cells.
        grid->setTabKeyNavigation(false);
        // The columns fill the grid's width, the grey header row included; wider content
        // scrolls sideways.
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        frameLayout->addWidget(grid);
        widgets::KeepWideForColumns(grid, frame, HistoryGridMaximumWidth);
        Row(section, QMargins(10, 0, 0, 0))->addWidget(frame);
        return section;
    }

    void Root()
    {
        auto *pageLayout = new QVBoxLayout(&p);
        pageLayout->setContentsMargins(0, 0, 0, 0);

        BACKDESK_NAMED(p.FormScroll) = new QScrollArea(&p);
        p.FormScroll->setWidgetResizable(true);
        p.FormScroll->setFrameShape(QFrame::NoFrame);
        // A click on the form's empty space still takes the focus out of a field, but the
        // scroll area is no stop of the Tab order: it shows no focus.
        p.FormScroll->setFocusPolicy(Qt::ClickFocus);
        // The page's background shows through.
        p.FormScroll->viewport()->setAutoFillBackground(false);
        pageLayout->addWidget(p.FormScroll);

        BACKDESK_NAMED(p.FormContent) = new QWidget;
        p.FormContent->setAutoFillBackground(false);
        p.FormScroll->setWidget(p.FormContent);
        auto *stack = Column(p.FormContent);

        BACKDESK_NAMED(p.SectionsPanel) = new QWidget(p.FormContent);
        p.SectionsPanel->setLayoutDirection(Qt::LeftToRight);
        sectionsFlow = new platform::FlowLayout(p.SectionsPanel, SectionSpacingX, SectionSpacingY);
        sectionsFlow->setContentsMargins(20, 20, 20, 20);
        sectionsFlow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        stack->addWidget(p.SectionsPanel);

        BACKDESK_NAMED(p.FormWebView) = new platform::WebView(p.FormContent);
        p.FormWebView->setFixedSize(950, 650);
        p.FormWebView->setVisible(false);
        stack->addWidget(p.FormWebView, 0, Qt::AlignLeft);
        stack->addStretch(1);
    }

    // A section of the wrapping panel: exactly as large as its content, so the panel wraps whole
    // sections and never squeezes one.
    QWidget *Section()
    {
        auto *section = new QWidget(p.SectionsPanel);
        section->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        sectionsFlow->addWidget(section);
        return section;
    }

    // Section 1: the form's heading and its settings picture.
    void Section1()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        BACKDESK_NAMED(p.HeaderLabel) = new QLabel(s);
        p.HeaderLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(p.HeaderLabel);
        BACKDESK_NAMED(p.SettingsImage) = new QLabel(s);
        p.SettingsImage->setFixedSize(80, 80);
        p.SettingsImage->setAlignment(Qt::AlignCenter);
        p.SettingsImage->setCursor(Qt::PointingHandCursor);
        column->addWidget(p.SettingsImage, 0, Qt::AlignLeft);
    }

    // Section 2: the search.
    void Section2()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *pickerRow = Row(QMargins(15, 0, 0, 0));
        column->addLayout(pickerRow);
        BACKDESK_NAMED(p.SearchPicker) = Picker(s);
        sizes.Width(p.SearchPicker, 170);
        // The picker has no caption of its own: until a type is chosen it shows what it asks.
        p.SearchPicker->setPlaceholderText(RecordFormTexts::SearchPickerPlaceholder);
        Add(pickerRow, { p.SearchPicker });
        End(pickerRow);

        auto *keyRow = Row(QMargins(0, 10, 0, 0));
        column->addLayout(keyRow);
        QLabel *caption = Caption(s, Sec2Caption1, 15);
        BACKDESK_NAMED(p.SearchEntry) = Entry(s, 150);
        Add(keyRow, { caption, p.SearchEntry });
        End(keyRow);
    }

    // Section 3: the entry form and the amount, or the note.
    void Section3()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        BACKDESK_NAMED(p.EntryFormButton) = new QPushButton(s);
        p.EntryFormButton->setText(MissingButtonText);
        p.EntryFormButton->setProperty(BarButtonProperty, true);
        sizes.Height(p.EntryFormButton, 24);
        column->addWidget(p.EntryFormButton, 0, Qt::AlignLeft);

        BACKDESK_NAMED(p.Sec3Row1) = RowWidget(s, QMargins(0, 10, 0, 0));
        QLabel *caption = Caption(p.Sec3Row1, Sec3Caption1);
        BACKDESK_NAMED(p.Sec3Entry) = Entry(p.Sec3Row1, 100);
        Add(RowOf(p.Sec3Row1), { caption, p.Sec3Entry });
        End(RowOf(p.Sec3Row1));
        column->addWidget(p.Sec3Row1);

        BACKDESK_NAMED(p.Sec3Row2) = RowWidget(s, QMargins(0, 15, 0, 0));
        p.Sec3Row2->setVisible(false);
        BACKDESK_NAMED(p.Sec3Label) = Caption(p.Sec3Row2, Sec3LabelText);
        BACKDESK_NAMED(p.LookupCEntry) = Entry(p.Sec3Row2, 100);
        p.LookupCEntry->setReadOnly(true);
        // A click opens its lookup page; Tab passes it by, so walking the form opens nothing.
        p.LookupCEntry->setFocusPolicy(Qt::ClickFocus);
        Add(RowOf(p.Sec3Row2), { p.Sec3Label, p.LookupCEntry });
        End(RowOf(p.Sec3Row2));
        column->addWidget(p.Sec3Row2);
    }

    // Section 4: the record's stamp, the read-only date and time, two balances.
    void Section4()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *stampRow = Row();
        column->addLayout(stampRow);
        BACKDESK_NAMED(p.Sec4Label1) = Caption(s, Sec4Label1Text);
        BACKDESK_NAMED(p.Stamp1DatePicker) = DatePicker(s);
        QWidget *timeHolder = HiddenTimePicker(s, BACKDESK_NAMED(p.Stamp1TimePicker));
        BACKDESK_NAMED(p.Stamp1TimeEntry) = TimeEntry(s);
        BACKDESK_NAMED(p.Sec4DatePicker) = DatePicker(s);
        p.Sec4DatePicker->setEnabled(false);
        BACKDESK_NAMED(p.Sec4Entry) = Entry(s, TimeEntryWidth);
        p.Sec4Entry->setEnabled(false);
        Add(stampRow,
            { p.Sec4Label1, p.Stamp1DatePicker, timeHolder, p.Stamp1TimeEntry, p.Sec4DatePicker,
              p.Sec4Entry });
        End(stampRow);

        auto *balanceRow = Row(QMargins(0, 10, 0, 0));
        column->addLayout(balanceRow);
        BACKDESK_NAMED(p.Sec4Label2) = Caption(s, Sec4Label2Text);
        BACKDESK_NAMED(p.LookupDEntry) = Entry(s, 100);
        p.LookupDEntry->setReadOnly(true);
        p.LookupDEntry->setFocusPolicy(Qt::ClickFocus);
        QLabel *caption = Caption(s, Sec4Caption1);
        BACKDESK_NAMED(p.LookupBEntry) = Entry(s, 100);
        p.LookupBEntry->setReadOnly(true);
        p.LookupBEntry->setFocusPolicy(Qt::ClickFocus);
        Add(balanceRow, { p.Sec4Label2, p.LookupDEntry, caption, p.LookupBEntry });
        End(balanceRow);
    }

    // Section 5: the subject and the surcharge.
    void Section5()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *subjectRow = Row();
        column->addLayout(subjectRow);
        QLabel *caption = Caption(s, Sec5Caption1);
        QWidget *holder = DropdownHolder(s);
        BACKDESK_NAMED(p.Dropdown1Entry) = DropdownEntry(holder, 200);
        BACKDESK_NAMED(p.Sec5Label1) = Caption(s, Sec5Label1Text);
        Add(subjectRow, { caption, holder, p.Sec5Label1 });
        End(subjectRow);

        auto *surchargeRow = Row(QMargins(0, 10, 0, 0));
        column->addLayout(surchargeRow);
        QLabel *switchCaption = Caption(s, Sec5Caption2);
        BACKDESK_NAMED(p.Sec5Switch) = Switch(s);
        BACKDESK_NAMED(p.Sec5Group) = RowWidget(s);
        p.Sec5Group->setVisible(false);
        BACKDESK_NAMED(p.Sec5Entry) = Entry(p.Sec5Group, 50);
        BACKDESK_NAMED(p.Sec5Label2) = Caption(p.Sec5Group, RecalcColumnC, 2);
        Add(RowOf(p.Sec5Group), { p.Sec5Entry, p.Sec5Label2 });
        End(RowOf(p.Sec5Group));
        Add(surchargeRow, { switchCaption, p.Sec5Switch, p.Sec5Group });
        End(surchargeRow);
    }

    // Section 6: the choice, recalculation, the contact.
    void Section6()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *choiceRow = Row();
        column->addLayout(choiceRow);
        QLabel *choiceCaption = Caption(s, Sec6Caption1, 10, 55);
        BACKDESK_NAMED(p.Sec6Picker) = Picker(s);
        sizes.Width(p.Sec6Picker, 100);
        QLabel *recalcCaption = Caption(s, Sec6Caption2);
        BACKDESK_NAMED(p.Sec6Switch1) = Switch(s);
        Add(choiceRow, { choiceCaption, p.Sec6Picker, recalcCaption, p.Sec6Switch1 });
        End(choiceRow);

        auto *contactRow = Row(QMargins(0, 10, 0, 0));
        column->addLayout(contactRow);
        QLabel *contactCaption = Caption(s, Sec6Caption3, 10, 55);
        QWidget *holder = DropdownHolder(s);
        BACKDESK_NAMED(p.Dropdown2Entry) = DropdownEntry(holder, 200);
        QLabel *switchCaption = Caption(s, Sec6Switch2Text);
        BACKDESK_NAMED(p.Sec6Switch2) = Switch(s);
        Add(contactRow, { contactCaption, holder, switchCaption, p.Sec6Switch2 });
        End(contactRow);
    }

    // Section 7: the reference with the busy indicator over it, the customer's name.
    void Section7()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *overlay = new QWidget(s);
        overlay->setFixedHeight(130);
        auto *overlayGrid = new QGridLayout(overlay);
        overlayGrid->setContentsMargins(0, 0, 0, 0);
        auto *referenceRow = new QWidget(overlay);
        auto *row = Row(referenceRow);
        QLabel *caption = Caption(referenceRow, Sec7Caption1);
        BACKDESK_NAMED(p.Sec7Entry1) = Entry(referenceRow, 200);
        p.Sec7Entry1->setReadOnly(true);
        Add(row, { caption, p.Sec7Entry1 });
        End(row);
        overlayGrid->addWidget(referenceRow, 0, 0, Qt::AlignLeft | Qt::AlignTop);
        BACKDESK_NAMED(p.FormBusyIndicator) = new platform::ActivityIndicator(overlay);
        p.FormBusyIndicator->setFixedSize(130, 130);
        p.FormBusyIndicator->SetColor(Qt::blue);
        p.FormBusyIndicator->SetRunning(false);
        p.FormBusyIndicator->setVisible(false);
        overlayGrid->addWidget(p.FormBusyIndicator, 0, 0, Qt::AlignCenter);
        column->addWidget(overlay);

        BACKDESK_NAMED(p.Sec7Row) = RowWidget(s, QMargins(0, 15, 0, 0));
        p.Sec7Row->setVisible(false);
        QLabel *nameCaption = Caption(p.Sec7Row, Sec7Caption2);
        BACKDESK_NAMED(p.Sec7Entry2) = Entry(p.Sec7Row, 200);
        Add(RowOf(p.Sec7Row), { nameCaption, p.Sec7Entry2 });
        End(RowOf(p.Sec7Row));
        column->addWidget(p.Sec7Row);
    }

    // Section 8: payments.
    void Section8()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        const auto paymentRow = [&](int top, const QString &first, platform::Entry *entry,
                                    const QString &second, QWidget *last) {
            auto *row = Row(QMargins(0, top, 0, 0));
            column->addLayout(row);
            Add(row, { Caption(s, first, 10, 100), entry, Caption(s, second), last });
            End(row);
        };
        BACKDESK_NAMED(p.Sec8Entry1) = Entry(s, 100);
        BACKDESK_NAMED(p.Sec8Picker1) = Picker(s);
        sizes.MinWidth(p.Sec8Picker1, PickerMinimumWidth);
        paymentRow(0, Sec8Caption1, p.Sec8Entry1, Sec8Caption2, p.Sec8Picker1);
        BACKDESK_NAMED(p.Sec8Entry2) = Entry(s, 100);
        BACKDESK_NAMED(p.Sec8Picker2) = Picker(s);
        sizes.MinWidth(p.Sec8Picker2, PickerMinimumWidth);
        paymentRow(10, Sec8Caption3, p.Sec8Entry2, Sec8Caption4, p.Sec8Picker2);
        BACKDESK_NAMED(p.Sec8Entry3) = Entry(s, 100);
        BACKDESK_NAMED(p.Sec8Switch) = Switch(s);
        paymentRow(10, Sec8Caption5, p.Sec8Entry3, Sec8Caption6, p.Sec8Switch);
    }

    // Section 9: region and place, the address.
    void Section9()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *placeRow = Row();
        column->addLayout(placeRow);
        QLabel *caption = Caption(s, Sec9Caption1, 10, 55);
        BACKDESK_NAMED(p.Sec9Picker) = Picker(s);
        sizes.MinWidth(p.Sec9Picker, PickerMinimumWidth);
        sizes.MaxWidth(p.Sec9Picker, 175);
        QWidget *holder = DropdownHolder(s);
        BACKDESK_NAMED(p.Dropdown3Entry) = DropdownEntry(holder, 250, Dropdown3EntryPlaceholder);
        Add(placeRow, { caption, p.Sec9Picker, holder });
        End(placeRow);

        auto *addressRow = Row(QMargins(0, 15, 0, 0));
        column->addLayout(addressRow);
        QLabel *addressCaption = Caption(s, Sec9Caption2);
        BACKDESK_NAMED(p.Sec9Entry) = Entry(s, 200);
        Add(addressRow, { addressCaption, p.Sec9Entry });
        End(addressRow);
    }

    // Section 10: year, period, order number.
    void Section10()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *periodRow = Row();
        column->addLayout(periodRow);
        QLabel *yearCaption = Caption(s, Sec10Caption1);
        BACKDESK_NAMED(p.Sec10Picker1) = Picker(s);
        sizes.MinWidth(p.Sec10Picker1, PickerMinimumWidth);
        QLabel *periodCaption = Caption(s, Sec10Caption2);
        BACKDESK_NAMED(p.Sec10Picker2) = Picker(s);
        sizes.MinWidth(p.Sec10Picker2, PickerMinimumWidth);
        Add(periodRow, { yearCaption, p.Sec10Picker1, periodCaption, p.Sec10Picker2 });
        End(periodRow);

        auto *orderRow = Row(QMargins(0, 15, 0, 0));
        column->addLayout(orderRow);
        QLabel *orderCaption = Caption(s, Sec10Caption3);
        BACKDESK_NAMED(p.Sec10Entry) = Entry(s, 150);
        Add(orderRow, { orderCaption, p.Sec10Entry });
        End(orderRow);
    }

    // Section 11: phone and e-mail.
    void Section11()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *phoneRow = Row();
        column->addLayout(phoneRow);
        QLabel *phoneCaption = Caption(s, Sec11Caption1);
        BACKDESK_NAMED(p.Sec11Entry1) = Entry(s, 150);
        Add(phoneRow, { phoneCaption, p.Sec11Entry1 });
        End(phoneRow);

        auto *mailRow = Row(QMargins(0, 15, 0, 0));
        column->addLayout(mailRow);
        QLabel *mailCaption = Caption(s, Sec11Caption2);
        BACKDESK_NAMED(p.Sec11Entry2) = Entry(s, 200);
        Add(mailRow, { mailCaption, p.Sec11Entry2 });
        End(mailRow);
    }

    // Section 12: the first history.
    void Section12() { HistoryGrid(BACKDESK_NAMED(p.HistoryGridA), QSize(280, 90)); }

    // Section 13: options, the catalogue item and its kind, the category and the charge.
    void Section13()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *optionRow = Row();
        column->addLayout(optionRow);
        QLabel *firstCaption = Caption(s, Sec13Caption1);
        BACKDESK_NAMED(p.Sec13Switch1) = Switch(s);
        QLabel *secondCaption = Caption(s, Sec13Caption2);
        BACKDESK_NAMED(p.Sec13Switch2) = Switch(s);
        BACKDESK_NAMED(p.Sec13Group) = RowWidget(s);
        p.Sec13Group->setVisible(false);
        QLabel *thirdCaption = Caption(p.Sec13Group, Sec13Caption3);
        BACKDESK_NAMED(p.Sec13Switch3) = Switch(p.Sec13Group);
        Add(RowOf(p.Sec13Group), { thirdCaption, p.Sec13Switch3 });
        End(RowOf(p.Sec13Group));
        Add(optionRow,
            { firstCaption, p.Sec13Switch1, secondCaption, p.Sec13Switch2, p.Sec13Group });
        End(optionRow);

        auto *itemRow = Row();
        column->addLayout(itemRow);
        QLabel *itemCaption = Caption(s, Sec13Caption4, 10, 85);
        QWidget *itemHolder = DropdownHolder(s);
        // Beneath the item's entry and without the form's look: code shows it when it needs it.
        BACKDESK_NAMED(p.Dropdown4AuxEntry) = new platform::Entry(itemHolder);
        p.Dropdown4AuxEntry->setVisible(false);
        static_cast<QGridLayout *>(itemHolder->layout())->addWidget(p.Dropdown4AuxEntry, 0, 0);
        BACKDESK_NAMED(p.Dropdown4Entry) = DropdownEntry(itemHolder, 200);
        QWidget *kindHolder = DropdownHolder(s);
        BACKDESK_NAMED(p.Dropdown5Entry) = DropdownEntry(kindHolder, 100, ExtrasKindText);
        // The catalogue's names are longer than the fields' widths: the fields grow to show them.
        widgets::WidenToText(p.Dropdown4Entry, ItemEntryMaximumWidth);
        widgets::WidenToText(p.Dropdown5Entry, VariantEntryMaximumWidth);
        Add(itemRow, { itemCaption, itemHolder, kindHolder });
        End(itemRow);

        auto *categoryRow = Row(QMargins(0, 10, 0, 0));
        column->addLayout(categoryRow);
        QLabel *categoryCaption = Caption(s, Sec13Caption5, 10, 85);
        BACKDESK_NAMED(p.Sec13Picker) = Picker(s);
        sizes.MinWidth(p.Sec13Picker, PickerMinimumWidth);
        BACKDESK_NAMED(p.Sec13Label1) = Caption(s, Sec13CaptionOn, 15);
        BACKDESK_NAMED(p.Sec13Switch4) = Switch(s);
        p.Sec13Switch4->setToggled(true);
        BACKDESK_NAMED(p.Sec13Label2) = Caption(s, Sec13Label2Text, 0);
        p.Sec13Label2->setCursor(Qt::PointingHandCursor);
        Add(categoryRow,
            { categoryCaption, p.Sec13Picker, p.Sec13Label1, p.Sec13Switch4, p.Sec13Label2 });
        End(categoryRow);
    }

    // Section 14: the delivery stamp and the two states it may carry.
    void Section14()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *switchRow = Row();
        column->addLayout(switchRow);
        QLabel *caption = Caption(s, Sec14Caption1);
        BACKDESK_NAMED(p.Stamp2Switch) = Switch(s);
        Add(switchRow, { caption, p.Stamp2Switch });
        End(switchRow);

        auto *stampRow = Row();
        column->addLayout(stampRow);
        BACKDESK_NAMED(p.Stamp2DatePicker) = DatePicker(s);
        QWidget *timeHolder = HiddenTimePicker(s, BACKDESK_NAMED(p.Stamp2TimePicker));
        p.Stamp2TimePicker->setLayoutDirection(Qt::LeftToRight);
        BACKDESK_NAMED(p.Stamp2TimeEntry) = TimeEntry(s);
        BACKDESK_NAMED(p.Sec14Group) = RowWidget(s);
        p.Sec14Group->setVisible(false);
        QLabel *firstCaption = Caption(p.Sec14Group, BannerB);
        BACKDESK_NAMED(p.Sec14Switch1) = Switch(p.Sec14Group);
        QLabel *secondCaption = Caption(p.Sec14Group, Sec14Caption3);
        BACKDESK_NAMED(p.Sec14Switch2) = Switch(p.Sec14Group);
        Add(RowOf(p.Sec14Group), { firstCaption, p.Sec14Switch1, secondCaption, p.Sec14Switch2 });
        End(RowOf(p.Sec14Group));
        Add(stampRow, { p.Stamp2DatePicker, timeHolder, p.Stamp2TimeEntry, p.Sec14Group });
        End(stampRow);
    }

    // Sections 15 and 16: the pick-up and the drop-off, each one row of the same controls.
    struct SiteRow
    {
        widgets::NamedMember<platform::Picker> picker;
        widgets::NamedMember<platform::Entry> site;
        widgets::NamedMember<platform::Entry> unit;
        widgets::NamedMember<platform::Entry> number;
        widgets::NamedMember<platform::Entry> contact;
        widgets::NamedMember<platform::Entry> note;
        widgets::NamedMember<QToolButton> liveData;
    };

    void SiteSection(const QString &caption, const SiteRow &controls,
                     const QStringList &placeholders)
    {
        QWidget *s = Section();
        auto *row = Row(s, QMargins(0, 5, 0, 0));
        QLabel *label = Caption(s, caption, 10, 85);
        platform::Picker *picker = controls.picker = Picker(s);
        sizes.MinWidth(picker, 150);
        sizes.MaxWidth(picker, RowPickerMaximumWidth);
        QWidget *siteHolder = DropdownHolder(s);
        controls.site = DropdownEntry(siteHolder, 200, placeholders.at(0));
        QWidget *unitHolder = DropdownHolder(s);
        controls.unit = DropdownEntry(unitHolder, 200, placeholders.at(1));
        platform::Entry *number = controls.number = Entry(s, 100, placeholders.at(2));
        platform::Entry *contact = controls.contact = Entry(s, 200, placeholders.at(3));
        platform::Entry *note = controls.note = Entry(s, 200, placeholders.at(4));
        // Notes keep the case people type.
        note->SetUpperCase(false);
        QToolButton *liveData = controls.liveData = LiveDataImageButton(s);
        Add(row, { label, picker, siteHolder, unitHolder, number, contact, note, liveData });
        End(row);
    }

    void Section15()
    {
        SiteSection(Sec15Caption1,
                    { BACKDESK_NAMED(p.Sec15Picker), BACKDESK_NAMED(p.Dropdown6Entry),
                      BACKDESK_NAMED(p.Dropdown7Entry), BACKDESK_NAMED(p.Sec15Entry1),
                      BACKDESK_NAMED(p.Sec15Entry2), BACKDESK_NAMED(p.Sec15Entry3),
                      BACKDESK_NAMED(p.Sec15LiveDataButton) },
                    { Dropdown6EntryPlaceholder, Dropdown7EntryPlaceholder, Sec15Entry1Placeholder,
                      Sec15Entry2Placeholder, Sec15Entry3Placeholder });
    }

    void Section16()
    {
        SiteSection(Sec16Caption1,
                    { BACKDESK_NAMED(p.Sec16Picker), BACKDESK_NAMED(p.Dropdown8Entry),
                      BACKDESK_NAMED(p.Dropdown9Entry), BACKDESK_NAMED(p.Sec16Entry1),
                      BACKDESK_NAMED(p.Sec16Entry2), BACKDESK_NAMED(p.Sec16Entry3),
                      BACKDESK_NAMED(p.Sec16LiveDataButton) },
                    { Dropdown8EntryPlaceholder, Dropdown9EntryPlaceholder, Sec16Entry1Placeholder,
                      Sec16Entry2Placeholder, Sec16Entry3Placeholder });
    }

    // Section 17: three more stamps, distance and vehicle, in one row.
    void Section17()
    {
        QWidget *s = Section();
        auto *row = Row(s, QMargins(0, 5, 0, 0));
        using widgets::NamedMember;
        const auto stamp = [&](const QString &caption, NamedMember<platform::Switch> toggle,
                               NamedMember<QDateEdit> date, NamedMember<QTimeEdit> time,
                               NamedMember<platform::Entry> entry) {
            QLabel *label = Caption(s, caption);
            QWidget *toggleWidget = toggle = Switch(s);
            QWidget *dateWidget = date = DatePicker(s);
            QWidget *timeHolder = HiddenTimePicker(s, time);
            time.Get()->setLayoutDirection(Qt::LeftToRight);
            platform::Entry *timeEntry = entry = TimeEntry(s);
            sizes.Height(timeEntry, 32);
            Add(row, { label, toggleWidget, dateWidget, timeHolder, timeEntry });
        };
        const auto tallEntry = [&](const QString &caption, NamedMember<platform::Entry> entry) {
            QLabel *label = Caption(s, caption);
            platform::Entry *tall = entry = Entry(s, 100);
            sizes.Height(tall, 32);
            Add(row, { label, tall });
        };
        stamp(Sec17Caption1, BACKDESK_NAMED(p.Stamp3Switch), BACKDESK_NAMED(p.Stamp3DatePicker),
              BACKDESK_NAMED(p.Stamp3TimePicker), BACKDESK_NAMED(p.Stamp3TimeEntry));
        stamp(Sec17Caption2, BACKDESK_NAMED(p.Stamp4Switch), BACKDESK_NAMED(p.Stamp4DatePicker),
              BACKDESK_NAMED(p.Stamp4TimePicker), BACKDESK_NAMED(p.Stamp4TimeEntry));
        tallEntry(Sec17Caption3, BACKDESK_NAMED(p.Sec17Entry1));
        stamp(Sec17Caption4, BACKDESK_NAMED(p.Stamp5Switch), BACKDESK_NAMED(p.Stamp5DatePicker),
              BACKDESK_NAMED(p.Stamp5TimePicker), BACKDESK_NAMED(p.Stamp5TimeEntry));
        tallEntry(Sec17Caption5, BACKDESK_NAMED(p.Sec17Entry2));
        End(row);
    }

    // Section 18: remarks and the button bar.
    void Section18()
    {
        QWidget *s = Section();
        auto *column = Column(s);
        auto *remarksRow = Row(QMargins(0, 5, 0, 0));
        column->addLayout(remarksRow);
        BACKDESK_NAMED(p.Sec18Caption1) = Caption(s, Sec18Caption1);
        p.Sec18Caption1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        p.Sec18Caption1->setCursor(Qt::PointingHandCursor);
        BACKDESK_NAMED(p.FormEditor) = new platform::Editor(s);
        p.FormEditor->SetHeightRequest(50);
        // Tab moves on to the button bar; remarks need no tab characters.
        p.FormEditor->setTabChangesFocus(true);
        sizes.Width(p.FormEditor, 600);
        remarksRow->addWidget(p.Sec18Caption1, 0, Qt::AlignTop);
        remarksRow->addWidget(p.FormEditor, 0, Qt::AlignTop);
        End(remarksRow);

        auto *bar = Row(nullptr, QMargins(0, 5, 0, 0), ButtonSpacing);
        column->addLayout(bar);
        BACKDESK_NAMED(p.QueryPopupButton) = BarButton(s, QueryPopupButtonCaption);
        p.QueryPopupButton->setVisible(false);
        BACKDESK_NAMED(p.SaveButton) = BarButton(s, SaveButtonCaption);
        BACKDESK_NAMED(p.NewRecordButton) = BarButton(s, NewRecordButtonCaption);
        BACKDESK_NAMED(p.Sec18Button1) = BarButton(s, Sec18Button1Caption);
        BACKDESK_NAMED(p.ExtractButton) = BarButton(s, ExtractButtonCaption);
        BACKDESK_NAMED(p.LiveDataButton) = BarButton(s, LiveDataButtonCaption);
        BACKDESK_NAMED(p.Sec18Button2) = BarButton(s, Sec18Button2Caption);
        Add(bar,
            { p.QueryPopupButton, p.SaveButton, p.NewRecordButton, p.Sec18Button1, p.ExtractButton,
              p.LiveDataButton, p.Sec18Button2 });

        QLabel *archiveCaption = Caption(s, Sec18Caption2);
        archiveCaption->setProperty(PlainLabelProperty, true);
        BACKDESK_NAMED(p.Sec18Switch1) = Switch(s);
        p.Sec18Switch1->setToggled(true);
        // Nothing deletes archived records yet, so the archive is always kept: the switch shows
        // that and cannot be turned off until the feature is there.
        p.Sec18Switch1->setEnabled(false);
        archiveCaption->setToolTip(Sec18Switch1LaterToolTip);
        p.Sec18Switch1->setToolTip(Sec18Switch1LaterToolTip);
        BACKDESK_NAMED(p.Sec18Label) = Caption(s, Sec18LabelText);
        p.Sec18Label->setProperty(PlainLabelProperty, true);
        p.Sec18Label->setVisible(false);
        BACKDESK_NAMED(p.Sec18Switch2) = Switch(s);
        p.Sec18Switch2->setVisible(false);
        Add(bar, { archiveCaption, p.Sec18Switch1, p.Sec18Label, p.Sec18Switch2 });

        // Keeps the application's button look and fills the bar's height.
        BACKDESK_NAMED(p.Sec18Button3) = new QPushButton(s);
        p.Sec18Button3->setText(Sec18Button3Caption);
        p.Sec18Button3->setVisible(true);
        p.Sec18Button3->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        bar->addWidget(p.Sec18Button3);
        End(bar);
    }

    // Section 19: the second history.
    void Section19() { HistoryGrid(BACKDESK_NAMED(p.HistoryGridB), QSize(380, 95)); }

    // The nine lists of the searchable dropdowns, over the sections; hidden until code opens
    // one under its entry.
    void DropdownLists()
    {
        BACKDESK_NAMED(p.Dropdown1List) = DropdownList();
        BACKDESK_NAMED(p.Dropdown2List) = DropdownList();
        BACKDESK_NAMED(p.Dropdown3List) = DropdownList();
        BACKDESK_NAMED(p.Dropdown4List) = DropdownList();
        BACKDESK_NAMED(p.Dropdown5List) = DropdownList();
        BACKDESK_NAMED(p.Dropdown6List) = DropdownList();
        BACKDESK_NAMED(p.Dropdown7List) = DropdownList();
        BACKDESK_NAMED(p.Dropdown8List) = DropdownList();
        BACKDESK_NAMED(p.Dropdown9List) = DropdownList();
    }

private:
    RecordFormPage &p;
    SizeRules sizes;
    PlaceholderColorKeeper *placeholders = new PlaceholderColorKeeper(&p);
    platform::FlowLayout *sectionsFlow = nullptr;
};

} // namespace

void RecordFormPage::InitializeComponent()
{
    // The library is static: its resources are registered by hand, once.
    static const bool resourcesRegistered = [] {
        Q_INIT_RESOURCE(record_form);
        return true;
    }();
    Q_UNUSED(resourcesRegistered)
    SetTitle(QString());

    // Every control first, so that a handler that runs while the page is built (the
    // recalculation below) finds all of them.
    Builder build(*this);
    build.Root();
    build.Section1();
    build.Section2();
    build.Section3();
    build.Section4();
    build.Section5();
    build.Section6();
    build.Section7();
    build.Section8();
    build.Section9();
    build.Section10();
    build.Section11();
    build.Section12();
    build.Section13();
    build.Section14();
    build.Section15();
    build.Section16();
    build.Section17();
    build.Section18();
    build.Section19();
    build.DropdownLists();
    // The page has the dense style (its constructor chose it); this entry keeps the application's
    // look, its touch size included.
    widgets::KeepTouchSize(Dropdown4AuxEntry);
    // The theme's background shows until the page load gives the settings colour.
    const FormTone tone = ToneOn(palette().color(QPalette::Window));
    setProperty(FormTextProperty, tone.text);
    setProperty(FormLinkProperty, tone.link);
    setStyleSheet(HouseStyleSheet() + build.SizeSheet());

    // Then the handlers, in the order of the controls. The searchable dropdowns wire their
    // own entries' text changes, their leaving and their item taps.
    using platform::Connect;
    using platform::Entry;
    using platform::Picker;
    using platform::Switch;
    Connect(this, &platform::Page::Loaded, this, &RecordFormPage::OnPageLoaded);
    platform::OnTapped(SettingsImage, this, [this] { ShowSettingsPopup(); });
    new KeyTap(SettingsImage, [this] { ShowSettingsPopup(); });

    connect(SearchEntry, &Entry::Unfocused, this, &RecordFormPage::OnKeyUnfocused);
    connect(SearchEntry, &Entry::textChanged, this, &RecordFormPage::OnKeyTextChanged);
    Connect(SearchEntry, &Entry::Completed, this, &RecordFormPage::RunKeyCheckAsync);

    connect(EntryFormButton, &QPushButton::clicked, this, &RecordFormPage::OpenEntryForm);
    connect(Sec3Entry, &Entry::Unfocused, this, &RecordFormPage::OnSec3EntryUnfocused);
    connect(LookupCEntry, &Entry::textChanged, this, &RecordFormPage::OnLookupEntryTextChanged);
    connect(LookupCEntry, &Entry::Focused, this, &RecordFormPage::OpenLookupListC);

    platform::OnUnfocused(Stamp1TimePicker, this, [this] { OnStamp1TimePickerUnfocused(); });
    connect(Stamp1TimeEntry, &Entry::Unfocused, this,
            [this] { platform::Fire(this, &RecordFormPage::StartBlink, Stamp1TimeEntry); });
    connect(Stamp1TimeEntry, &Entry::Completed, this, &RecordFormPage::OnStamp1TimeCompleted);
    connect(LookupDEntry, &Entry::textChanged, this, &RecordFormPage::OnLookupEntryTextChanged);
    connect(LookupDEntry, &Entry::Focused, this, &RecordFormPage::OpenLookupListD);
    connect(LookupBEntry, &Entry::textChanged, this, &RecordFormPage::OnLookupEntryTextChanged);
    connect(LookupBEntry, &Entry::Focused, this, &RecordFormPage::OpenLookupListB);

    connect(Sec5Switch, &Switch::Toggled, this, &RecordFormPage::OnSec5SwitchToggled);
    // Off is its state already: setting it raises nothing.
    Sec5Switch->setToggled(false);
    connect(Sec5Entry, &Entry::Unfocused, this, &RecordFormPage::OnSec5EntryUnfocused);

    // Wired before it is switched on, so the recalculation runs once while the page is built.
    connect(Sec6Switch1, &Switch::Toggled, this, &RecordFormPage::TriggerRecalculate);
    Sec6Switch1->setToggled(true);
    connect(Sec6Switch2, &Switch::Toggled, this, &RecordFormPage::OnSec6Switch2Toggled);
    connect(Sec7Entry2, &Entry::Unfocused, this, &RecordFormPage::OnSec7Entry2Unfocused);

    platform::OnUnfocused(Sec9Picker, this, [this] { Sec9PickerUnfocused(); });
    connect(Sec9Picker, &Picker::SelectedIndexChanged, this, &RecordFormPage::LoadDropdown3Items);
    connect(Sec9Entry, &Entry::Unfocused, this, &RecordFormPage::OnSec9EntryUnfocused);
    connect(Sec10Entry, &Entry::Unfocused, this, &RecordFormPage::OnSec10EntryUnfocused);
    connect(Sec11Entry1, &Entry::Unfocused, this, &RecordFormPage::OnSec11Entry1Unfocused);
    connect(Sec11Entry2, &Entry::Unfocused, this, &RecordFormPage::OnSec11Entry2Unfocused);

    connect(Sec13Switch1, &Switch::Toggled, this, &RecordFormPage::OnSec13Switch1Toggled);
    connect(Sec13Switch2, &Switch::Toggled, this, &RecordFormPage::OnSec13Switch2Toggled);
    Connect(Dropdown4Entry, &Entry::Completed, this, &RecordFormPage::ShowExternalItemsPopup);
    connect(Sec13Picker, &Picker::SelectedIndexChanged, this,
            &RecordFormPage::OnSec13PickerChanged);
    // Switched on while it was built, before this: that raised nothing.
    connect(Sec13Switch4, &Switch::Toggled, this, &RecordFormPage::OnSec13Switch4Toggled);
    platform::OnTapped(Sec13Label2, this, [this] { OnSec13Label2Tapped(); });

    connect(Stamp2Switch, &Switch::Toggled, this, &RecordFormPage::OnStamp2Toggled);
    platform::OnUnfocused(Stamp2TimePicker, this, [this] { OnStamp2TimePickerUnfocused(); });
    connect(Stamp2TimeEntry, &Entry::Unfocused, this,
            [this] { platform::Fire(this, &RecordFormPage::StartBlink, Stamp2TimeEntry); });
    connect(Stamp2TimeEntry, &Entry::Completed, this, &RecordFormPage::OnStamp2TimeCompleted);

    connect(Sec15Picker, &Picker::SelectedIndexChanged, this, &RecordFormPage::LoadDropdown6Items);
    connect(Dropdown6Entry, &Entry::Completed, this, &RecordFormPage::LoadSubListA);
    connect(Sec15Entry1, &Entry::Unfocused, this, &RecordFormPage::OnSec15Entry1Unfocused);
    connect(Sec15Entry2, &Entry::textChanged, this, &RecordFormPage::OnRowEntry2TextChanged);
    connect(Sec15Entry2, &Entry::Unfocused, this, &RecordFormPage::OnSec15Entry2Unfocused);
    connect(Sec15Entry3, &Entry::Unfocused, this, &RecordFormPage::OnSec15Entry3Unfocused);
    connect(Sec15LiveDataButton, &QToolButton::clicked, this, &RecordFormPage::OpenSec15LiveData);

    connect(Sec16Picker, &Picker::SelectedIndexChanged, this, &RecordFormPage::LoadDropdown8Items);
    connect(Dropdown8Entry, &Entry::Completed, this, &RecordFormPage::LoadSubListB);
    connect(Sec16Entry1, &Entry::Unfocused, this, &RecordFormPage::OnSec16Entry1Unfocused);
    connect(Sec16Entry2, &Entry::textChanged, this, &RecordFormPage::OnRowEntry2TextChanged);
    connect(Sec16Entry2, &Entry::Unfocused, this, &RecordFormPage::OnSec16Entry2Unfocused);
    connect(Sec16Entry3, &Entry::Unfocused, this, &RecordFormPage::OnSec16Entry3Unfocused);
    connect(Sec16LiveDataButton, &QToolButton::clicked, this, &RecordFormPage::OpenSec16LiveData);

    connect(Stamp3Switch, &Switch::Toggled, this, &RecordFormPage::OnStamp3Toggled);
    platform::OnUnfocused(Stamp3TimePicker, this, [this] { OnStamp3TimePickerUnfocused(); });
    connect(Stamp3TimeEntry, &Entry::Unfocused, this,
            [this] { platform::Fire(this, &RecordFormPage::StartBlink, Stamp3TimeEntry); });
    connect(Stamp3TimeEntry, &Entry::Completed, this, &RecordFormPage::OnStamp3TimeCompleted);
    connect(Stamp4Switch, &Switch::Toggled, this, &RecordFormPage::OnStamp4Toggled);
    platform::OnFocused(Stamp4DatePicker, this, [this] { OnStamp4PickerFocusChanged(); });
    platform::OnUnfocused(Stamp4TimePicker, this, [this] { OnStamp4PickerFocusChanged(); });
    connect(Stamp4TimeEntry, &Entry::Unfocused, this,
            [this] { platform::Fire(this, &RecordFormPage::StartBlink, Stamp4TimeEntry); });
    connect(Stamp4TimeEntry, &Entry::Completed, this, &RecordFormPage::OnStamp4TimeCompleted);
    connect(Stamp5Switch, &Switch::Toggled, this, &RecordFormPage::OnStamp5Toggled);
    platform::OnFocused(Stamp5DatePicker, this, [this] { OnStamp5PickerFocusChanged(); });
    platform::OnUnfocused(Stamp5TimePicker, this, [this] { OnStamp5PickerFocusChanged(); });
    connect(Stamp5TimeEntry, &Entry::Unfocused, this,
            [this] { platform::Fire(this, &RecordFormPage::StartBlink, Stamp5TimeEntry); });
    connect(Stamp5TimeEntry, &Entry::Completed, this, &RecordFormPage::OnStamp5TimeCompleted);

    Connect(QueryPopupButton, &QPushButton::clicked, this, &RecordFormPage::ShowQueryPopup);
    Connect(SaveButton, &QPushButton::clicked, this, &RecordFormPage::RunSaveFlowAsync);
    Connect(NewRecordButton, &QPushButton::clicked, this, &RecordFormPage::NewRecordAsync);
    connect(Sec18Button1, &QPushButton::clicked, this, &RecordFormPage::OnSec18Button1Clicked);
    Connect(ExtractButton, &QPushButton::clicked, this, &RecordFormPage::RunFieldExtraction);
    Connect(LiveDataButton, &QPushButton::clicked, this, &RecordFormPage::OpenLiveDataPage);
    connect(Sec18Button2, &QPushButton::clicked, this, &RecordFormPage::OpenMapLink);
    connect(Sec18Switch2, &Switch::Toggled, this, &RecordFormPage::OnSec18Switch2Toggled);
    Sec18Switch2->setToggled(false);

    // Wired before its source is set, so the first navigation is reported too.
    connect(FormWebView, &platform::WebView::Navigated, this, &RecordFormPage::OnWebViewNavigated);
    FormWebView->SetSource(FormWebSource);
    platform::OnTapped(Sec18Caption1, this, [this] { EditorLabelTapped(); });
    new KeyTap(Sec18Caption1, [this] { EditorLabelTapped(); });
}

void RecordFormPage::ApplyFormTone()
{
    // A translucent settings colour is taken as opaque: what shows through is unknown here.
    const QColor background =
        BackgroundColor().isValid() ? BackgroundColor().toRgb() : palette().color(QPalette::Window);
    const FormTone tone = ToneOn(background);
    if (property(FormTextProperty).toString() == tone.text
        && property(FormLinkProperty).toString() == tone.link) {
        return;
    }
    setProperty(FormTextProperty, tone.text);
    setProperty(FormLinkProperty, tone.link);
    // Only the captions, the buttons and the switches take colours from these; restyling them
    // alone spares the form's other controls.
    for (QWidget *control : findChildren<QWidget *>()) {
        if (qobject_cast<QLabel *>(control) || qobject_cast<QAbstractButton *>(control)) {
            control->style()->unpolish(control);
            control->style()->polish(control);
            control->update();
        }
    }
}
