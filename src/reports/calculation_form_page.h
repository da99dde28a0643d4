#pragma once

#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QString>

#include <limits>

class QLabel;

namespace platform {
class Entry;
class Switch;
} // namespace platform

/// A small calculator in a window of its own: an amount (A), its parts by the first and the
/// second rate (B, W) and a total (T) recompute one another as the user types into any of
/// them; a percentage (P) raises or lowers the amount into an adjusted amount (D) with its
/// adjusted total (E). The rates come from the back office at every load. Nothing is saved.
///
/// The values live in the entries' texts, written in the system's number format with group
/// separators; only the user's own edits start a recomputation, never what the page writes. A
/// result that is no number (a division by a rate of 0, a missing rate, a text that is no
/// number) shows a dash.
class CalculationFormPage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalculationFormPage)

public:
    explicit CalculationFormPage(QWidget *parent = nullptr);

    /// The rates: not a number until they arrive at each load, and when the back office gives
    /// none that is usable.
    double FirstRate = std::numeric_limits<double>::quiet_NaN();
    double SecondRate = std::numeric_limits<double>::quiet_NaN();
    /// The divisor of a typed total and the factor of the adjusted total (deployment values).
    double TotalDivisor = 1.2;
    double AdjustedFactor = 1.18;

    /// The number format of the entries (the system's, with group separators).
    QLocale NumberLocale;

    /// Recomputes D (from A and P, when Minus or Plus is on) and E (from D).
    void RecomputeAdjusted();

    /// `value` as an entry shows it: two decimals with group separators, a dash for no number.
    QString Format(double value) const;
    /// The text of `entry` as a number: 0 when empty, not a number when it is no number.
    double Read(const platform::Entry *entry) const;

    platform::Entry *AmountEntry = nullptr;
    platform::Entry *FirstRateAmountEntry = nullptr;
    platform::Switch *SecondRateSwitch = nullptr;
    platform::Entry *SecondRateAmountEntry = nullptr;
    platform::Entry *TotalEntry = nullptr;
    platform::Entry *PercentEntry = nullptr;
    platform::Switch *DecreaseSwitch = nullptr;
    platform::Switch *IncreaseSwitch = nullptr;
    platform::Entry *AdjustedEntry = nullptr;
    platform::Entry *AdjustedTotalEntry = nullptr;

    /// As wide as the calculator's window is, and as tall as its rows.
    QSize PreferredWindowSize() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildLayout();
    void StyleCaptions();

    QCoro::Task<> OnLoaded();
    void OnAmountChanged();
    void OnFirstRateAmountChanged();
    void OnSecondRateAmountChanged();
    void OnTotalChanged();
    void OnPercentChanged();
    void OnSecondRateToggled();
    void OnDecreaseToggled();
    void OnIncreaseToggled();

    // The second-rate part of `amount`: the zero text while the second rate is off.
    QString SecondRatePart(double amount) const;
    void Write(platform::Entry *entry, const QString &text);

    QList<QLabel *> captions;
};
