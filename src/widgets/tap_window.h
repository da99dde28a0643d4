#pragma once

#include <QElapsedTimer>

namespace widgets {

/// Tells a second tap on a list's row from a first one: a tap on a row arms that row, and a
/// further tap on the same row within the window is the second tap, which the list acts on.
/// A tap on another row, or after the window, arms anew. A tap on the header row counts for
/// nothing: it neither arms nor fires, and a row armed before stays armed.
///
/// \code
/// if (taps.Tap(index.row() == 0 ? widgets::TapWindow::HeaderRow : index.row())) {
///     OpenRecord(index.row());
/// }
/// \endcode
class TapWindow
{
public:
    /// The row that stands for a list's header row.
    static constexpr int HeaderRow = -1;

    /// A tap window of `windowMs` milliseconds from the first tap to the second.
    explicit TapWindow(int windowMs);

    /// Counts a tap on `row` (HeaderRow for the header) now; true when it is the second tap on
    /// that row within the window, which also disarms it.
    bool Tap(int row);
    /// As Tap(int), at `nowMs` on a clock of the caller's that only goes forward.
    bool Tap(int row, qint64 nowMs);

    /// Forgets the armed row, as after its window (e.g. when the list's rows are replaced).
    void Reset();

    /// The armed row, or HeaderRow when none is.
    int ArmedRow() const { return armedRow; }
    int WindowMs() const { return windowMs; }

private:
    int windowMs = 0;
    int armedRow = HeaderRow;
    qint64 armedAt = 0;
    QElapsedTimer clock;
};

} // namespace widgets
