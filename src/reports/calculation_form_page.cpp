/*
 * Runs a small calculator whose numbers live only as text in its entries. The constructor loads
 * the fixed factors, builds the rows and then connects the handlers; each load asks the back
 * office for two rates. An edit in one of the four linked entries is read as a number, the other
 * three are written from it, and the adjusted pair is worked out last from the texts just written.
 * A value that is not a number passes through the arithmetic and ends as the no-number text. The
 * handlers' own writes start no further handler.
 */
#include "calculation_form_page.h"

#include "calculation_settings.h"
#include "reports_texts.h"

#include "brenlow/back_office_request.h"
#include "platform/deployment.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "widgets/back_office_alert.h"
#include "widgets/dense_style.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace ReportsTexts;

namespace {

constexpr int WindowWidth = 400;
// The captions are narrower than a phone's so that every row fits the 400-wide window.
constexpr int SwitchSlotWidth = 44;
constexpr int SwitchCaptionWidth = 100;
// The 10 is the spacing of the rows in BuildLayout. A row that starts with a switch takes 44 + 10
// + 100 = 154, the same as a plain caption, so all the entries begin at the same x.
constexpr int CaptionWidth = SwitchSlotWidth + 10 + SwitchCaptionWidth;
constexpr int PairCaptionWidth = 50;
constexpr int EntryWidth = 150;
constexpr int PercentWidth = 100;
constexpr int RowGap = 20;
constexpr int Decimals = 2;
// Arithmetic with a quiet NaN gives NaN again, so a missing rate reaches Format without a check at
// each step.
constexpr double NoNumber = std::numeric_limits<double>::quiet_NaN();

// Entry text colours: the amount and the adjusted amount sky blue, the rate parts and the
// percentage lime, the totals yellow, all on black.
const QColor SkyBlue(135, 206, 235);
const QColor Lime(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor CaptionColour(0, 0, 255);

platform::Entry *AmountBox(const QColor &colour, int width)
{
    auto *entry = new platform::Entry;
    entry->SetUpperCase(false);
    entry->setFixedWidth(width);
    entry->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // QColor::name gives the `#rrggbb` form that a style sheet reads, such as `#87ceeb` for
    // SkyBlue.
    entry->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: %1; font-weight: "
                                        "bold; font-size: 13pt; padding: 2px 6px; }")
                             .arg(colour.name()));
    return entry;
}

// The rate of `column` in the first row, or not a number with what is wrong in `problems`.
double ReadRate(const brenlow::ResultTable &rates, const QString &column, const QString &caption,
                QStringList &problems)
{
    // The table must have a first row; OnLoaded checks IsEmpty before it calls this.
    if (!rates.HasColumn(column)) {
        problems.append(RateMissingMessage.arg(caption.toLower()));
        return NoNumber;
    }
    // The back office's text is read in the C locale, so "0.2" is 0.2 even where the user's own
    // decimal mark is a comma.
    const QString text = rates.Text(0, column).trimmed();
    bool ok = false;
    const double rate = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(rate)) {
        problems.append(RateNotNumberMessage.arg(caption.toLower(), text));
        return NoNumber;
    }
    // A rate of 0 is reported but still returned: multiplying by it gives a part of 0, while
    // dividing by it gives infinity or NaN, which Format shows as no number.
    if (rate == 0) {
        problems.append(RateZeroMessage.arg(caption.toLower()));
    }
    return rate;
}

} // namespace

CalculationFormPage::CalculationFormPage(QWidget *parent)
    : platform::Page(parent)
{
    // Load throws platform::DeploymentError on a bad value, which then leaves this constructor
    // before any row is built.
    const CalculationSettings settings =
        CalculationSettings::Load(platform::Deployment::Instance());
    TotalDivisor = settings.TotalDivisor;
    AdjustedFactor = settings.AdjustedFactor;
    // Clearing the option makes toString write the grouping marks: 1234.5 becomes "1,234.50" in US
    // English.
    NumberLocale.setNumberOptions(NumberLocale.numberOptions() & ~QLocale::OmitGroupSeparator);

    SetTitle(CalculationPageTitle);
    BuildLayout();
    StyleCaptions();

    // The entries exist only after BuildLayout, so the connections come after it. They use
    // textEdited because textChanged would also fire for the page's own writes and make the
    // handlers call one another.
    connect(AmountEntry, &QLineEdit::textEdited, this, [this] { OnAmountChanged(); });
    connect(FirstRateAmountEntry, &QLineEdit::textEdited, this,
            [this] { OnFirstRateAmountChanged(); });
    connect(SecondRateAmountEntry, &QLineEdit::textEdited, this,
            [this] { OnSecondRateAmountChanged(); });
    connect(TotalEntry, &QLineEdit::textEdited, this, [this] { OnTotalChanged(); });
    connect(PercentEntry, &QLineEdit::textEdited, this, [this] { OnPercentChanged(); });
    connect(SecondRateSwitch, &platform::Switch::Toggled, this, [this] { OnSecondRateToggled(); });
    connect(DecreaseSwitch, &platform::Switch::Toggled, this, [this] { OnDecreaseToggled(); });
    connect(IncreaseSwitch, &platform::Switch::Toggled, this, [this] { OnIncreaseToggled(); });
    connect(this, &platform::Page::Loaded, this,
            [this] { platform::Fire(this, &CalculationFormPage::OnLoaded); });
}

// Creates every entry and switch that the handlers use and collects the captions for
// StyleCaptions. It must run once, before both the styling and the connections.
void CalculationFormPage::BuildLayout()
{
    widgets::UseDenseStyle(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 15, 10, 15);
    column->setSpacing(0);

    const auto caption = [this](const QString &text, int width) {
        QLabel *label = widgets::Caption(text);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedWidth(width);
        captions.append(label);
        return label;
    };
    const auto row = [column](int top) {
        QHBoxLayout *line = widgets::Row(10, QMargins(0, top, 0, 0));
        column->addLayout(line);
        return line;
    };

    // The amount and its part by the first rate.
    QHBoxLayout *line = row(0);
    widgets::Add(line,
                 { caption(AmountCaption, CaptionWidth),
                   BACKDESK_NAMED(AmountEntry) = AmountBox(SkyBlue, EntryWidth) });
    widgets::End(line);
    line = row(RowGap);
    widgets::Add(line,
                 { caption(FirstRateCaption, CaptionWidth),
                   BACKDESK_NAMED(FirstRateAmountEntry) = AmountBox(Lime, EntryWidth) });
    widgets::End(line);

    // The second rate's switch, caption and part, lined up with the rows above.
    line = row(RowGap);
    BACKDESK_NAMED(SecondRateSwitch) = new platform::Switch;
    // The second rate starts on. Toggled is not connected yet, so this does not run
    // OnSecondRateToggled.
    SecondRateSwitch->setToggled(true);
    // The slot has a fixed width and a leading stretch, which pushes the switch to the right edge,
    // next to its caption.
    auto *switchSlot = new QWidget;
    auto *slotRow = widgets::Row(switchSlot, 0);
    slotRow->addStretch(1);
    slotRow->addWidget(SecondRateSwitch);
    switchSlot->setFixedWidth(SwitchSlotWidth);
    widgets::Add(line,
                 { switchSlot, caption(SecondRateCaption, SwitchCaptionWidth),
                   BACKDESK_NAMED(SecondRateAmountEntry) = AmountBox(Lime, EntryWidth) });
    widgets::End(line);

    line = row(RowGap);
    widgets::Add(line,
                 { caption(TotalCaption, CaptionWidth),
                   BACKDESK_NAMED(TotalEntry) = AmountBox(Yellow, EntryWidth) });
    widgets::End(line);

    // The percentage with its two switches.
    line = row(RowGap);
    widgets::Add(line,
                 { caption(PercentCaption, CaptionWidth),
                   BACKDESK_NAMED(PercentEntry) = AmountBox(Lime, PercentWidth) });
    auto *switches = new QWidget;
    auto *stack = new QVBoxLayout(switches);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    for (auto [text, member] : { std::pair { DecreaseCaption, &DecreaseSwitch },
                                 std::pair { IncreaseCaption, &IncreaseSwitch } }) {
        QHBoxLayout *pair = widgets::Row(6);
        QLabel *label = widgets::Caption(text);
        label->setFixedWidth(PairCaptionWidth);
        captions.append(label);
        auto *toggle = new platform::Switch;
        *member = toggle;
        widgets::Add(pair, { label, toggle });
        widgets::End(pair);
        stack->addLayout(pair);
    }
    // The loop above knows the switches only as `member`, so their object names are set here,
    // where each one is spelled out.
    DecreaseSwitch->setObjectName(BACKDESK_NAME_OF(DecreaseSwitch));
    IncreaseSwitch->setObjectName(BACKDESK_NAME_OF(IncreaseSwitch));
    line->addWidget(switches, 0, Qt::AlignTop);
    widgets::End(line);

    // The adjusted amount and total, worked out only.
    line = row(RowGap);
    widgets::Add(line,
                 { caption(AdjustedCaption, CaptionWidth),
                   BACKDESK_NAMED(AdjustedEntry) = AmountBox(SkyBlue, EntryWidth) });
    widgets::End(line);
    line = row(RowGap);
    widgets::Add(line,
                 { caption(AdjustedTotalCaption, CaptionWidth),
                   BACKDESK_NAMED(AdjustedTotalEntry) = AmountBox(Yellow, EntryWidth) });
    widgets::End(line);
    // Read-only stops typing but not setText, so RecomputeAdjusted can still write both entries.
    AdjustedEntry->setReadOnly(true);
    AdjustedTotalEntry->setReadOnly(true);
    column->addStretch(1);
}

// Works through `captions`, which BuildLayout fills; called earlier it would style nothing.
void CalculationFormPage::StyleCaptions()
{
    const QString sheet =
        QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(CaptionColour.name());
    for (QLabel *label : std::as_const(captions)) {
        label->setStyleSheet(sheet);
    }
}

void CalculationFormPage::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the calculator's window, as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The window closes only when this page is the window's own page. In any other case the
        // key goes on to the base class.
        if (platform::Window *window = GetWindow(); window && window->Page() == this) {
            window->close();
            return;
        }
    }
    platform::Page::keyPressEvent(event);
}

QSize CalculationFormPage::PreferredWindowSize() const
{
    return { WindowWidth, sizeHint().height() };
}

QCoro::Task<> CalculationFormPage::OnLoaded()
{
    // The page can be destroyed while the request is awaited. The pointer then turns null, and no
    // member may be touched after that.
    QPointer self(this);
    SecondRateAmountEntry->setReadOnly(!SecondRateSwitch->isToggled());
    if (platform::Window *window = GetWindow(); window && window->Page() == this) {
        window->SetWidthRequest(WindowWidth);
        window->SetTitle(CalculationWindowTitle);
    }
    AmountEntry->setFocus();

    // Until the rates are there, amounts that need them show a dash rather than a wrong 0.
    FirstRate = NoNumber;
    SecondRate = NoNumber;
    brenlow::BackOfficeRequest request;
    request.OperationName = CalculationRatesOperation;
    const auto rates = co_await widgets::ExecuteOrAlert(
        this, request, { RatesAlertTitle, RatesFailedMessage, RatesDismiss });
    if (!self) {
        co_return;
    }
    if (!rates) {
        // The failure was shown once; without rates every amount that needs one is no number.
        co_return;
    }
    // Gathers what is wrong with both rates, so that the user sees one alert with a line for each
    // problem.
    QStringList problems;
    if (rates->IsEmpty()) {
        problems.append(RatesMissingMessage);
    } else {
        FirstRate = ReadRate(*rates, FirstRateColumn, FirstRateCaption, problems);
        SecondRate = ReadRate(*rates, SecondRateColumn, SecondRateCaption, problems);
    }
    if (!problems.isEmpty()) {
        // Nothing touches the page after this wait, so it needs no second check of `self`.
        co_await DisplayAlert(RatesAlertTitle, problems.join(QLatin1Char('\n')), RatesDismiss);
    }
}

QString CalculationFormPage::Format(double value) const
{
    // Besides NaN this catches the infinity that a division by a rate of 0 gives.
    return std::isfinite(value) ? NumberLocale.toString(value, 'f', Decimals) : NoNumberText;
}

double CalculationFormPage::Read(const platform::Entry *entry) const
{
    QString text = entry->text().trimmed();
    if (text.isEmpty()) {
        return 0;
    }
    // The locale reads its own grouping marks where they belong; stripping them first would
    // read a German "1.5" (a point, the German grouping mark, in the wrong place) as 15.
    bool ok = false;
    const double value = NumberLocale.toDouble(text, &ok);
    return ok ? value : NoNumber;
}

void CalculationFormPage::Write(platform::Entry *entry, const QString &text)
{
    // Code's own writing: QLineEdit::setText does not raise textEdited, so no handler runs.
    entry->setText(text);
}

QString CalculationFormPage::SecondRatePart(double amount) const
{
    // While the switch is off SecondRate is not used at all, so a missing rate leaves the part at
    // zero and the total still works.
    return SecondRateSwitch->isToggled() ? Format(amount * SecondRate) : ZeroText;
}

void CalculationFormPage::OnAmountChanged()
{
    const double amount = Read(AmountEntry);
    Write(FirstRateAmountEntry, Format(amount * FirstRate));
    Write(SecondRateAmountEntry, SecondRatePart(amount));
    // The parts are read back as shown, so the total agrees with the rounded figures on screen.
    // With an amount of 10.00 and rates of 0.0333 and 0.0337 the parts show 0.33 and 0.34 and the
    // total 9.99, where unrounded parts would give 10.00.
    Write(TotalEntry, Format(amount + Read(FirstRateAmountEntry) - Read(SecondRateAmountEntry)));
    RecomputeAdjusted();
}

// Works back to the amount, then forward again from its rounded text. A typed part of 20 at a rate
// of 0.2 gives an amount of 100; a second rate of 0.05 then gives 5 and a total of 20 + 100 - 5 =
// 115.
void CalculationFormPage::OnFirstRateAmountChanged()
{
    const double part = Read(FirstRateAmountEntry);
    Write(AmountEntry, Format(part / FirstRate));
    Write(SecondRateAmountEntry, SecondRatePart(Read(AmountEntry)));
    Write(TotalEntry, Format(part + Read(AmountEntry) - Read(SecondRateAmountEntry)));
    RecomputeAdjusted();
}

// Runs only while the second rate is on, since the entry is read-only otherwise. A part of 5 at
// 0.05 gives an amount of 100; a first rate of 0.2 adds 20, and the total is 100 + 20 - 5 = 115.
void CalculationFormPage::OnSecondRateAmountChanged()
{
    const double part = Read(SecondRateAmountEntry);
    Write(AmountEntry, Format(part / SecondRate));
    Write(FirstRateAmountEntry, Format(Read(AmountEntry) * FirstRate));
    Write(TotalEntry, Format(Read(AmountEntry) + Read(FirstRateAmountEntry) - part));
    RecomputeAdjusted();
}

// Uses the fixed divisor, not the rates, to find the amount: 120 / 1.2 = 100. The typed total
// stays as the user wrote it.
void CalculationFormPage::OnTotalChanged()
{
    const double total = Read(TotalEntry);
    Write(AmountEntry, Format(total / TotalDivisor));
    Write(FirstRateAmountEntry, Format(Read(AmountEntry) * FirstRate));
    Write(SecondRateAmountEntry, SecondRatePart(Read(AmountEntry)));
    RecomputeAdjusted();
}

void CalculationFormPage::OnSecondRateToggled()
{
    // Only the second-rate part changes; the amount, its first-rate part and the total keep
    // what they hold until one of them is edited again.
    const bool on = SecondRateSwitch->isToggled();
    // With the rate off the part is only a zero text, and no amount could be worked back from it,
    // so typing there is blocked.
    SecondRateAmountEntry->setReadOnly(!on);
    Write(SecondRateAmountEntry, SecondRatePart(Read(AmountEntry)));
}

void CalculationFormPage::RecomputeAdjusted()
{
    // Every linked edit ends here, so an amount the user has just cleared turns into the zero
    // text.
    for (platform::Entry *entry : { AmountEntry, PercentEntry, AdjustedEntry }) {
        if (entry->text().isEmpty()) {
            Write(entry, ZeroText);
        }
    }
    const double amount = Read(AmountEntry);
    const double percent = Read(PercentEntry);
    // The two tests are independent. With both switches on the decrease writes last and stands;
    // with neither, AdjustedEntry keeps its text and only the adjusted total is worked out again.
    // For 200 and 10 percent the increase gives 220 and the decrease 180.
    if (IncreaseSwitch->isToggled()) {
        Write(AdjustedEntry, Format(amount * (1 + percent / 100)));
    }
    if (DecreaseSwitch->isToggled()) {
        Write(AdjustedEntry, Format(amount - amount * percent / 100));
    }
    const double adjusted = Read(AdjustedEntry);
    // An adjusted amount of 220 with a factor of 1.18 gives 259.60; with the second rate on at
    // 0.05, 11 comes off and 248.60 is shown.
    Write(AdjustedTotalEntry,
          Format(SecondRateSwitch->isToggled() ? adjusted * AdjustedFactor - adjusted * SecondRate
                                               : adjusted * AdjustedFactor));
}

void CalculationFormPage::OnPercentChanged()
{
    RecomputeAdjusted();
}

// The first pass can run while both switches are on, and then the decrease's result stands.
// Turning the other switch off has to raise its Toggled signal, whose handler recomputes with the
// increase alone.
void CalculationFormPage::OnIncreaseToggled()
{
    RecomputeAdjusted();
    if (IncreaseSwitch->isToggled()) {
        DecreaseSwitch->setToggled(false);
    }
}

// Mirrors OnIncreaseToggled. The other switch is turned off only when this one went on, so both
// may be off together.
void CalculationFormPage::OnDecreaseToggled()
{
    RecomputeAdjusted();
    if (DecreaseSwitch->isToggled()) {
        IncreaseSwitch->setToggled(false);
    }
}
