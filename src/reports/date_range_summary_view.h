#pragma once

#include "platform/hosted_view.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

class QLabel;

namespace brenlow {
class ResultTable;
}

/// The home view: one coloured tile per entry of the back office's tile list, each with a
/// picture, a name, a busy indicator and today's total. A tap opens the record form of the
/// tile's code in a new window. Its binding context makes its tab the home tab.
///
/// The tiles are built on the first load only; every load reads the tile size again and, while
/// the home page's mode switch is off, refreshes the totals.
class DateRangeSummaryView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateRangeSummaryView)

public:
    explicit DateRangeSummaryView(QWidget *parent = nullptr);

    /// The height of the tiles' pictures; read from the preferences at every load.
    int TileSize = 150;

    /// Appends one tile per row of the tile list to the tile panel.
    void BuildTiles(const brenlow::ResultTable &tiles);
    /// Whether the first load is over: the tiles built and their totals shown (or failed).
    bool FirstLoadDone() const { return !firstLoad && !loading; }
    /// Runs the totals request for today, on a worker thread, and updates every tile's total.
    QCoro::Task<> RefreshTotals();
    /// A tile colour text as a colour: `0x` followed by AARRGGBB hex digits, else any colour
    /// name or `#` form Qt reads; invalid when it is neither.
    static QColor ParseTileColour(const QString &text);

    /// The flow layout's widget that holds the tiles' borders, in the order of the list.
    QWidget *TilePanel = nullptr;
    /// Says why there are no tiles, for a user whose row does not allow the summary.
    QLabel *NoTilesLabel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> OnLoaded();
    void OnTilePointerEntered(QWidget *tile);
    QCoro::Task<> OnTilePointerExited(QPointer<QWidget> tile);
    QCoro::Task<> OnTileTapped(QPointer<QWidget> tile);
    // The host's mode switch; off without a host.
    bool ModeSwitchOn() const;

    bool firstLoad = true;
    bool tabAdded = false;
    bool loading = false;
};
