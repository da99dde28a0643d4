#include "date_range_summary_view.h"

#include "reports_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_request.h"
#include "home/key_activation.h"
#include "home/screen_names.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/events.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/image_button.h"
#include "platform/preferences.h"
#include "platform/rounded_border.h"
#include "session/color_option.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/named_member.h"

#include <QDateTime>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace ReportsTexts;

namespace {

// Counts the pointer's moves onto and off a tile's border, so that a late colour answer is known.
constexpr const char *PointerMovesProperty = "pointerMoves";

// Control goes back to the event loop for this long, which gives the busy bar a chance to be
// painted before the record form is opened.
constexpr int OpenPauseMs = 100;
// Alpha runs from 0 to 255, so 0.7 * 255 = 178.5, cut to 178.
const QColor HoverColour(255, 255, 0, 178); // yellow at opacity 0.7
const QColor ShadowColour(0, 0, 139); // dark blue

// The parts of a tile, in the order BuildTiles adds them.
struct TileParts
{
    QLabel *Name = nullptr;
    QProgressBar *Busy = nullptr;
    QLabel *Total = nullptr;
};

// Finds a tile's widgets by position. BuildTiles adds picture, name, busy bar and total as items 0
// to 3, so with a count of 4 the name is item 1, the busy bar item 2 and the total item 3. A null
// tile or a shorter layout gives all null pointers, and an item of another type gives null for
// that part, so callers test what they use.
TileParts Parts(QWidget *tile)
{
    TileParts parts;
    QLayout *layout = tile ? tile->layout() : nullptr;
    if (!layout || layout->count() < 4) {
        return parts;
    }
    parts.Name = qobject_cast<QLabel *>(layout->itemAt(1)->widget());
    parts.Busy = qobject_cast<QProgressBar *>(layout->itemAt(layout->count() - 2)->widget());
    parts.Total = qobject_cast<QLabel *>(layout->itemAt(layout->count() - 1)->widget());
    return parts;
}

// Relies on the tile being a direct child of its border; a widget put between the two would make
// this return null and stop the hover colours.
platform::RoundedBorder *BorderOf(QWidget *tile)
{
    return tile ? qobject_cast<platform::RoundedBorder *>(tile->parentWidget()) : nullptr;
}

// The tile must not be null: callers check it, or its border, first.
QString CodeOf(const QObject *tile)
{
    return tile->property(platform::BindingContextProperty).toString();
}

// Red deep enough to read at 4.5:1 on the light tile colours (plain red gives under 3:1).
const QString FixedTotalRed = QStringLiteral("#a01010");

// A style sheet is replaced as a whole, so weight and background are given again with each colour.
// The transparent background lets the border's colour show behind the text.
void SetTotalStyle(QLabel *label, const QString &colour)
{
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; font-weight: bold; background: transparent; }")
            .arg(colour));
}

} // namespace

DateRangeSummaryView::DateRangeSummaryView(QWidget *parent)
    : platform::HostedView(parent)
{
    setObjectName(platform::HomeViewMarker);
    setProperty(platform::BindingContextProperty, platform::HomeViewMarker);
    TileSize = 150;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BACKDESK_NAMED(TilePanel) = new QWidget;
    auto *flow = new platform::FlowLayout(TilePanel);
    flow->setContentsMargins(20, 20, 20, 20);
    flow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(TilePanel);
    BACKDESK_NAMED(NoTilesLabel) = new QLabel(NoTilesMessage);
    NoTilesLabel->setWordWrap(true);
    NoTilesLabel->setContentsMargins(28, 20, 28, 20);
    NoTilesLabel->hide();
    column->addWidget(NoTilesLabel);
    column->addStretch(1);

    connect(this, &platform::ContentView::Loaded, this,
            [this] { platform::Fire(this, &DateRangeSummaryView::OnLoaded); });
}

QCoro::Task<> DateRangeSummaryView::OnLoaded()
{
    // A Loaded that comes while a load still waits for the back office adds nothing.
    if (loading) {
        co_return;
    }
    loading = true;
    QPointer self(this);
    // The home tab comes first, whatever the requests do, so the page can always be reached and
    // its tab stays the first while the back office answers.
    if (firstLoad && !tabAdded) {
        tabAdded = true;
        if (platform::ViewHost *host = Host()) {
            host->AddNavigationBar(this, SummaryTitle);
        }
    }
    std::exception_ptr failure;
    try {
        // The tile size; a stored size that is no number keeps the default.
        bool ok = false;
        const int stored =
            platform::Preferences::Get(TileSizePreference, TileSizeDefault).toInt(&ok);
        TileSize = ok && stored > 0 ? stored : platform::Preferences::Get(TileSizePreference, 150);

        // Tiles and totals, for users whose row allows the summary.
        const brenlow::ResultTable &user = UserContext::Instance().UserTable;
        const bool allowed = user.Text(0, SessionTexts::SummaryFlagColumn) == SessionTexts::FlagYes;
        NoTilesLabel->setVisible(!allowed);
        if (allowed) {
            brenlow::BackOfficeRequest request;
            request.OperationName = SummaryTilesOperation;
            // The window goes on while the back office answers.
            const brenlow::ResultTable tiles = co_await brenlow::ExecuteAsync(request);
            if (!self) {
                co_return;
            }
            if (firstLoad) {
                BuildTiles(tiles);
            }
            if (!ModeSwitchOn()) {
                co_await RefreshTotals();
                if (!self) {
                    co_return;
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    loading = false;
    firstLoad = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return;
}

bool DateRangeSummaryView::ModeSwitchOn() const
{
    const platform::ViewHost *host = Host();
    return host && host->ModeSwitchOn();
}

QColor DateRangeSummaryView::ParseTileColour(const QString &text)
{
    return ParseColorText(text);
}

// The code and name columns are required and are checked before the first widget is made, so a
// failed check leaves the panel as it was. The picture and colour columns are optional. An empty
// list adds nothing.
void DateRangeSummaryView::BuildTiles(const brenlow::ResultTable &tiles)
{
    const int codeColumn = tiles.ColumnIndex(CodeColumn);
    const int nameColumn = tiles.ColumnIndex(NameColumn);
    const int pictureColumn = tiles.ColumnIndex(PictureColumn);
    const int colourColumn = tiles.ColumnIndex(TileColourColumn);
    if (codeColumn < 0 || nameColumn < 0) {
        throw std::out_of_range("The tile list has no code or name column.");
    }
    for (int row = 0; row < tiles.RowCount(); ++row) {
        const QString code = tiles.Text(row, codeColumn);

        // The tile and its picture.
        auto *tile = new QWidget;
        tile->setObjectName(QStringLiteral("SummaryTileStack"));
        auto *stack = new QVBoxLayout(tile);
        stack->setContentsMargins(4, 4, 4, 4);
        stack->setSpacing(4);
        auto *picture = new QToolButton;
        picture->setObjectName(TilePictureName);
        picture->setAutoRaise(true);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setFixedHeight(TileSize);
        picture->setMinimumWidth(TileSize);
        // Leaves 4 pixels free on each side: a size of 150 gives an icon area of 142 by 142.
        picture->setIconSize(QSize(TileSize - 8, TileSize - 8));
        platform::UseImageButtonStyle(picture, platform::ImageButtonSize::Own);
        if (pictureColumn >= 0) {
            // The abort option makes malformed Base64 fail as a whole instead of having its bad
            // characters skipped. Text that is empty, malformed or no readable image leaves the
            // button without an icon, and the tile is still built. A 300 by 150 picture at a tile
            // size of 150 is scaled to 142 by 71.
            const auto decoded = QByteArray::fromBase64Encoding(
                tiles.Text(row, pictureColumn).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            QPixmap image;
            if (decoded && !decoded.decoded.isEmpty() && image.loadFromData(decoded.decoded)) {
                picture->setIcon(QIcon(image.scaled(TileSize - 8, TileSize - 8, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation)));
            }
        }

        // Colour and name.
        const QColor colour =
            colourColumn >= 0 ? ParseTileColour(tiles.Text(row, colourColumn)) : QColor();
        // The name is the back office's text: shown as it is, never read as markup.
        auto *name = new QLabel(tiles.Text(row, nameColumn));
        name->setTextFormat(Qt::PlainText);
        name->setObjectName(TileNameLabelName);
        name->setAlignment(Qt::AlignHCenter);
        name->setStyleSheet(QStringLiteral("QLabel { color: blue; background: transparent; }"));

        // One code for the three tap targets.
        for (QObject *target : { static_cast<QObject *>(tile), static_cast<QObject *>(picture),
                                 static_cast<QObject *>(name) }) {
            target->setProperty(platform::BindingContextProperty, code);
        }
        // The name label passes its taps on to the tile; the picture is a button of its own.
        QPointer<QWidget> guardedTile(tile);
        platform::OnTapped(tile, this, [this, guardedTile] {
            platform::Fire(this, &DateRangeSummaryView::OnTileTapped, guardedTile);
        });
        connect(picture, &QToolButton::clicked, this, [this, guardedTile] {
            platform::Fire(this, &DateRangeSummaryView::OnTileTapped, guardedTile);
        });
        // The picture is the tile's one Tab stop; Return opens the tile's screen from it.
        home::ActivateOnKeys(picture, picture, [picture] { picture->click(); });

        // Busy indicator and total.
        auto *busy = new QProgressBar;
        busy->setObjectName(TileBusyName);
        busy->setRange(0, 1);
        busy->setTextVisible(false);
        busy->setMaximumHeight(4);
        busy->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
        busy->setProperty(platform::BindingContextProperty, TileBusyContext);
        // A hidden widget still counts as a layout item, so the positions that Parts relies on
        // hold whether the bar is shown or not.
        busy->hide();
        // The placeholder stays until a refresh reaches this tile, so it remains while the mode
        // switch is on or the totals come back empty.
        auto *total = new QLabel(TotalPlaceholder);
        // The total is the back office's text.
        total->setTextFormat(Qt::PlainText);
        total->setObjectName(TileTotalLabelName);
        total->setAlignment(Qt::AlignHCenter);
        SetTotalStyle(total, QStringLiteral("blue"));

        // The tile's stack, top down.
        stack->addWidget(picture, 0, Qt::AlignHCenter);
        stack->addWidget(name);
        stack->addWidget(busy);
        stack->addWidget(total);

        // The border carries the tile's colour and the hover
        auto *border = new platform::RoundedBorder;
        border->setObjectName(TileBorderName);
        border->SetCornerRadius(12);
        border->SetStrokeColor(ShadowColour);
        border->SetBackgroundColor(colour);
        // Hovering overwrites the background, so the tile's own colour is kept here for
        // OnTilePointerExited to fall back on.
        border->setProperty("tileColour", colour);
        border->SetPadding(QMargins(6, 6, 6, 6));
        border->setContentsMargins(8, 8, 8, 8);
        auto *shadow = new QGraphicsDropShadowEffect(border);
        shadow->setColor(ShadowColour);
        shadow->setBlurRadius(10);
        shadow->setOffset(2, 3);
        border->setGraphicsEffect(shadow);
        // Links the two both ways: eventFilter gets from border to tile through Content, and
        // BorderOf gets back through the parent.
        border->SetContent(tile);
        border->setAttribute(Qt::WA_Hover);
        border->installEventFilter(this);
        TilePanel->layout()->addWidget(border);
    }
}

QCoro::Task<> DateRangeSummaryView::RefreshTotals()
{
    QPointer self(this);
    const QDateTime now = platform::Clock::Now();
    brenlow::BackOfficeRequest request;
    request.OperationName = RangeTotalsOperation;
    request.Parameters.Add(RangeStartParam, now.toString(RangeStartFormat))
        .Add(RangeEndParam, now.toString(RangeEndFormat))
        .Add(RangeModeParam, qint32(0));
    const brenlow::ResultTable totals = co_await brenlow::ExecuteAsync(request);
    if (!self || totals.RowCount() == 0) {
        co_return;
    }
    const int nameColumn = totals.ColumnIndex(NameColumn);
    const int valueColumn = totals.ColumnIndex(TotalValueColumn);
    if (nameColumn < 0 || valueColumn < 0) {
        throw std::out_of_range("The totals have no name or value column.");
    }
    QLayout *panel = TilePanel->layout();
    for (int index = 0; index < panel->count(); ++index) {
        auto *border = qobject_cast<platform::RoundedBorder *>(panel->itemAt(index)->widget());
        const TileParts parts = Parts(border ? border->Content() : nullptr);
        if (!parts.Name || !parts.Total) {
            continue;
        }
        // Matched as plain text, so a name with quotes or brackets finds its row too.
        int match = -1;
        for (int row = 0; row < totals.RowCount() && match < 0; ++row) {
            if (totals.Text(row, nameColumn) == parts.Name->text()) {
                match = row;
            }
        }
        if (match < 0) {
            parts.Total->setText(NoTotalText);
            continue;
        }
        const QString value = totals.Text(match, valueColumn);
        parts.Total->setText(TotalPrefix + value);
        SetTotalStyle(parts.Total, value == FixedItemCode ? FixedTotalRed : QStringLiteral("blue"));
    }
}

bool DateRangeSummaryView::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *border = qobject_cast<platform::RoundedBorder *>(watched)) {
        if (event->type() == QEvent::Enter) {
            OnTilePointerEntered(border->Content());
        } else if (event->type() == QEvent::Leave) {
            platform::Fire(this, &DateRangeSummaryView::OnTilePointerExited,
                           QPointer<QWidget>(border->Content()));
        }
    }
    return platform::HostedView::eventFilter(watched, event);
}

void DateRangeSummaryView::OnTilePointerEntered(QWidget *tile)
{
    if (ModeSwitchOn()) {
        return;
    }
    if (platform::RoundedBorder *border = BorderOf(tile)) {
        // A colour lookup of an earlier exit that answers now must not paint over the hover.
        border->setProperty(PointerMovesProperty,
                            border->property(PointerMovesProperty).toInt() + 1);
        border->SetBackgroundColor(HoverColour);
    }
}

QCoro::Task<> DateRangeSummaryView::OnTilePointerExited(QPointer<QWidget> tile)
{
    QPointer self(this);
    QPointer<platform::RoundedBorder> border = tile ? BorderOf(tile) : nullptr;
    if (ModeSwitchOn() || !border) {
        co_return;
    }
    const int moves = border->property(PointerMovesProperty).toInt() + 1;
    border->setProperty(PointerMovesProperty, moves);
    brenlow::BackOfficeRequest request;
    request.OperationName = ColourLookupOperation;
    request.Parameters.Add(ColourCodeParam, CodeOf(tile));
    // The window goes on while the back office looks the colour up.
    const brenlow::ResultTable found = co_await brenlow::ExecuteAsync(request);
    // Only the answer to the pointer's last move paints the tile.
    if (!self || !border || border->property(PointerMovesProperty).toInt() != moves) {
        co_return;
    }
    // A code the back office no longer knows keeps the tile's own colour.
    border->SetBackgroundColor(found.RowCount() > 0
                                   ? ParseTileColour(found.Text(0, LookupColourColumn))
                                   : border->property("tileColour").value<QColor>());
}

QCoro::Task<> DateRangeSummaryView::OnTileTapped(QPointer<QWidget> tile)
{
    if (!tile) {
        co_return;
    }
    QPointer self(this);
    // Copied before the pause, because the tile may be deleted while the coroutine is suspended.
    const QString code = CodeOf(tile);
    QPointer<QProgressBar> busy = Parts(tile).Busy;
    if (busy) {
        // Equal minimum and maximum put a QProgressBar in its moving, indeterminate state; 0 to 1
        // below ends that.
        busy->setRange(0, 0);
        busy->show();
    }
    co_await platform::Delay(OpenPauseMs);
    // The view may have been destroyed during the pause, and Host() must not be called on it then.
    if (!self) {
        co_return;
    }
    if (platform::ViewHost *host = Host()) {
        host->OpenScreen(ScreenNames::RecordForm, { { ScreenNames::FormCodeArgument, code } });
    }
    // Tested again because the bar can have been deleted since it was shown. This also runs when
    // there is no host, so the bar does not keep moving after a tap that opened nothing.
    if (busy) {
        busy->setRange(0, 1);
        busy->hide();
    }
}
