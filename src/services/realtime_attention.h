#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;

namespace realtime {

/// Paces every step of the chat's attention signals, in milliseconds.
inline constexpr int AttentionStepMs = 100;
/// Steps of a label blink and of a window flash.
inline constexpr int LabelBlinkSteps = 25;
inline constexpr int WindowFlashSteps = 5;

/// Blinks one label (its text colour between red and black, or its font size between 5 and 24
/// pixels) for a number of steps, then gives the label back its own style sheet.
///
/// The blinker is a child of the label, so the blink stops when the label goes; nothing keeps
/// running for a closed chat panel. Starting a blink on a label that already blinks in the same
/// way starts its count again instead of running two blinks against each other.
class LabelBlinker : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabelBlinker)

public:
    enum class Mode { TextColour, FontSize };

    /// Blinks `label` for `steps` steps of AttentionStepMs.
    static void Start(QLabel *label, Mode mode, int steps = LabelBlinkSteps);
    /// Ends a blink of `label` at once and restores its style sheet; nothing when none runs.
    static void Stop(QLabel *label, Mode mode);
    /// Whether `label` blinks in `mode`.
    static bool IsBlinking(const QLabel *label, Mode mode);

private:
    LabelBlinker(QLabel *label, Mode mode);
    static LabelBlinker *Find(const QLabel *label, Mode mode);

    QCoro::Task<> Run();
    void Apply(bool alternate);
    void Finish();

    QPointer<QLabel> label;
    Mode mode = Mode::TextColour;
    int remaining = 0;
    bool finished = false;
    QString ownStyleSheet;
};

/// Flashes the page background of every open window of the application, one window after
/// another, and restores each page's colour. A window that closes meanwhile is skipped.
QCoro::Task<> FlashOpenWindows();

} // namespace realtime
