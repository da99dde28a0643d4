#include "brenlow/back_office_request.h"
#include "home/home_page.h"
#include "platform/application.h"
#include "platform/delay.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_screens.h"
#include "reports/date_range_summary_view.h"
#include "reports/reports_texts.h"
#include "support/backoffice_fixture.h"
#include "support/contrast.h"
#include "support/home_controls.h"
#include "support/hostile.h"
#include "support/platform_tasks.h"
#include "support/session_fixture.h"
#include "support/tab_order.h"
#include "support/wait.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

namespace R = ReportsTexts;
using namespace testing_support;
using namespace Qt::StringLiterals;

// The view in a page of its own, hosted by a home page that is never shown: the view reads only
// the home page's mode switch and adds its tab there. The demo user may see the tiles.
class SummaryViewTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        // A tapped tile opens the record form through the home page's screen registry.
        RegisterRecordFormScreens();
        host = std::make_unique<HomePage>();
    }

    void TearDown() override
    {
        // The views' windows go before the home page they point to.
        application.reset();
        host.reset();
        SessionTest::TearDown();
    }

    // Shows a new view and waits for its first load.
    DateRangeSummaryView *Show()
    {
        auto *page = new platform::Page;
        auto *view = new DateRangeSummaryView(page);
        view->SetHost(host.get());
        application->OpenWindow(page)->resize(900, 700);
        EXPECT_TRUE(WaitUntil([&] { return TabCount(host.get()) == 1 && view->FirstLoadDone(); }));
        return view;
    }

    static QList<platform::RoundedBorder *> Tiles(DateRangeSummaryView *view)
    {
        QList<platform::RoundedBorder *> tiles;
        QLayout *panel = view->TilePanel->layout();
        for (int index = 0; index < panel->count(); ++index) {
            tiles.append(qobject_cast<platform::RoundedBorder *>(panel->itemAt(index)->widget()));
        }
        return tiles;
    }

    static QLabel *Total(platform::RoundedBorder *tile)
    {
        return tile->findChild<QLabel *>(R::TileTotalLabelName);
    }

    std::unique_ptr<HomePage> host;
};

TEST_P(SummaryViewTest, FirstLoad_BuildsTilesWithTodaysTotalsAndTheHomeTab)
{
    DateRangeSummaryView *view = Show();
    const QList<platform::RoundedBorder *> tiles = Tiles(view);
    ASSERT_EQ(tiles.size(), 6);
    EXPECT_EQ(tiles[0]->findChild<QLabel *>(R::TileNameLabelName)->text(), u"Orders");
    EXPECT_EQ(tiles[0]->BackgroundColor().rgba(), QColor(189, 215, 238).rgba());
    EXPECT_EQ(tiles[2]->BackgroundColor(), QColor::fromString(u"LightGreen"));
    EXPECT_FALSE(tiles[0]->findChild<QToolButton *>(R::TilePictureName)->icon().isNull());

    EXPECT_EQ(Total(tiles[0])->text(), R::TotalPrefix + u"9");
    EXPECT_TRUE(Total(tiles[0])->styleSheet().contains(u"blue"));
    // A total of 0 is red.
    EXPECT_EQ(Total(tiles[3])->text(), R::TotalPrefix + u"0");
    Total(tiles[3])->ensurePolished();
    const QColor zero = Total(tiles[3])->palette().color(QPalette::WindowText);
    EXPECT_GT(zero.red(), 2 * zero.blue()) << zero.name().toStdString();

    // The home tab, without a close button.
    EXPECT_TRUE(TabClose(host.get(), 0)->isHidden());

    // Loaded again: no second set of tiles, no second tab.
    QWidget *page = view->parentWidget();
    view->setParent(nullptr);
    view->setParent(page);
    view->show();
    // The second Loaded comes from the event loop and runs to its end at once; once the view
    // counts as loaded again, whatever that load added is there to count.
    ASSERT_TRUE(WaitUntil([&] { return view->IsLoaded(); }));
    EXPECT_EQ(Tiles(view).size(), 6);
    EXPECT_EQ(TabCount(host.get()), 1);
}

// The clerk, a user of the lowest level, sees the tiles as every demo user does.
TEST_P(SummaryViewTest, TheClerk_GetsTheTiles)
{
    SignIn(u"clerk"_s, u"Clerk.2026"_s);
    DateRangeSummaryView *view = Show();
    EXPECT_EQ(Tiles(view).size(), 6);
    EXPECT_TRUE(view->NoTilesLabel->isHidden());
}

TEST_P(SummaryViewTest, UserWithoutTheFlag_GetsOnlyTheTabAndIsToldWhy)
{
    BackOffice().RunSql(u"UPDATE bo_user SET summary_flag = 'N' WHERE login_name = 'clerk'"_s);
    SignIn(QStringLiteral("clerk"), QStringLiteral("Clerk.2026"));
    DateRangeSummaryView *view = Show();
    EXPECT_TRUE(Tiles(view).isEmpty());
    EXPECT_FALSE(view->NoTilesLabel->isHidden());
    EXPECT_EQ(view->NoTilesLabel->text(), R::NoTilesMessage);
}

TEST_P(SummaryViewTest, ModeSwitchOn_NoTotalsAndNoHover)
{
    host->InfoSwitch->setToggled(true);
    DateRangeSummaryView *view = Show();
    platform::RoundedBorder *tile = Tiles(view).first();
    EXPECT_EQ(Total(tile)->text(), R::TotalPlaceholder);
    const QColor before = tile->BackgroundColor();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(tile, &enter);
    EXPECT_EQ(tile->BackgroundColor(), before);
}

TEST_P(SummaryViewTest, Hover_HighlightsAndTheLookupRestores)
{
    DateRangeSummaryView *view = Show();
    platform::RoundedBorder *tile = Tiles(view)[1];
    const QColor own = tile->BackgroundColor();
    // The back office now gives the tile's code another colour, so the colour after the pointer
    // leaves tells the lookup's answer from the tile's own colour.
    BackOffice().RunSql(QStringLiteral("UPDATE bo_summary_tile SET colour = '0xFF102030' "
                                       "WHERE code = 'B'"));
    ASSERT_NE(own, QColor(16, 32, 48));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tile, &enter);
    EXPECT_EQ(tile->BackgroundColor().rgb(), QColor(Qt::yellow).rgb());
    QCoreApplication::sendEvent(tile, &leave);
    EXPECT_TRUE(WaitUntil([tile] { return tile->BackgroundColor() == QColor(16, 32, 48); }));

    // A code the back office no longer knows: the tile's own colour comes back.
    BackOffice().RunSql(QStringLiteral("DELETE FROM bo_summary_tile WHERE code = 'B'"));
    QCoreApplication::sendEvent(tile, &enter);
    EXPECT_EQ(tile->BackgroundColor().rgb(), QColor(Qt::yellow).rgb());
    QCoreApplication::sendEvent(tile, &leave);
    EXPECT_TRUE(WaitUntil([tile, own] { return tile->BackgroundColor() == own; }));
}

// On a back office that answers after 2 s the home tab is there at once, the tiles and the
// pointer's colour lookup come from a worker, and the window answers meanwhile.
TEST_P(SummaryViewTest, TilesAndColourLookup_LoadWhileTheWindowAnswers)
{
    BackOffice().SlowDown(R::SummaryTilesOperation, 2);
    auto *page = new platform::Page;
    auto *view = new DateRangeSummaryView(page);
    view->SetHost(host.get());
    const StallWatchdog watchdog;
    QElapsedTimer clock;
    clock.start();
    application->OpenWindow(page)->resize(900, 700);
    ASSERT_TRUE(WaitUntil([&] { return TabCount(host.get()) == 1; }));
    EXPECT_LT(clock.elapsed(), 1000) << "the view waited for its tiles";
    EXPECT_TRUE(Tiles(view).isEmpty());
    ASSERT_TRUE(WaitUntil([view] { return view->FirstLoadDone(); }, 60000));
    EXPECT_GE(clock.elapsed(), 1000) << "the back office was not slowed";
    EXPECT_LT(watchdog.Report("tiles_longest_stall_ms"), StallWatchdog::BoundMs);
    ASSERT_EQ(Tiles(view).size(), 6);

    platform::RoundedBorder *tile = Tiles(view)[1];
    BackOffice().RunSql(QStringLiteral("UPDATE bo_summary_tile SET colour = '0xFF102030' "
                                       "WHERE code = 'B'"));
    BackOffice().SlowDown(R::ColourLookupOperation, 2);
    const StallWatchdog hoverWatchdog;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    clock.restart();
    QCoreApplication::sendEvent(tile, &enter);
    QCoreApplication::sendEvent(tile, &leave);
    EXPECT_LT(clock.elapsed(), 1000) << "the pointer waited for the colour";
    ASSERT_TRUE(WaitUntil([tile] { return tile->BackgroundColor() == QColor(16, 32, 48); }, 60000));
    EXPECT_GE(clock.elapsed(), 1000) << "the back office was not slowed";
    EXPECT_LT(hoverWatchdog.Report("colour_lookup_longest_stall_ms"), StallWatchdog::BoundMs);
}

TEST_P(SummaryViewTest, MarkupInAName_ShowsAsPlainText)
{
    BackOffice().RunSql(
        QStringLiteral("UPDATE bo_summary_tile SET name = '<b>x</b>' WHERE code = 'A'"));
    DateRangeSummaryView *view = Show();
    const QLabel *name = Tiles(view)[0]->findChild<QLabel *>(R::TileNameLabelName);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), u"<b>x</b>");
}

TEST_P(SummaryViewTest, TapOnPictureNameOrTile_OpensTheFormOfTheTile)
{
    DateRangeSummaryView *view = Show();
    platform::RoundedBorder *tile = Tiles(view)[4];
    QWidget *targets[] = { tile->findChild<QToolButton *>(R::TilePictureName),
                           tile->findChild<QLabel *>(R::TileNameLabelName), tile->Content() };
    int opened = 0;
    for (QWidget *target : targets) {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        ++opened;
        ASSERT_TRUE(WaitUntil([&] { return OpenPages<RecordFormPage>().size() == opened; }));
        EXPECT_EQ(OpenPages<RecordFormPage>().last()->FormCode, u"E");
    }
    // A tap opens its form after a pause of the view's (100 ms, scaled). A pause as long that
    // begins after the last tap ends after every pause a tap began, so a second form from any
    // one tap would be open by then.
    const auto pauseAfterTheTaps = Start(platform::Delay(100));
    ASSERT_TRUE(WaitUntil([&] { return pauseAfterTheTaps.Done(); }));
    EXPECT_EQ(OpenPages<RecordFormPage>().size(), 3);
}

// Each tile is one Tab stop, taken in reading order; Return on a focused tile opens its form.
TEST_P(SummaryViewTest, Keyboard_TabTakesTheTilesInReadingOrder_ReturnOpensTheFocusedOne)
{
    DateRangeSummaryView *view = Show();
    platform::Window *window = application->Windows().last();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // As the home page gives it the width of its content area; tiles added to the shown view
    // show from the event loop.
    view->resize(view->parentWidget()->size());
    ASSERT_TRUE(WaitUntil([&] { return TabStopsIn(view).size() == Tiles(view).size(); }));
    const QList<QWidget *> visual = TabStopsInVisualOrder(view);
    QStringList pictures;
    for (platform::RoundedBorder *tile : Tiles(view)) {
        pictures.append(tile->findChild<QToolButton *>(R::TilePictureName)
                            ->property(platform::BindingContextProperty)
                            .toString());
    }
    ASSERT_EQ(visual.size(), pictures.size());
    QStringList visualCodes;
    for (QWidget *stop : visual) {
        visualCodes.append(stop->property(platform::BindingContextProperty).toString());
    }
    EXPECT_EQ(visualCodes, pictures) << "the tiles' stops are their pictures, in reading order";
    EXPECT_EQ(WidgetNames(TabStopsInFocusChain(view)), WidgetNames(visual));
    EXPECT_TRUE(InvisibleStops(visual, view).isEmpty());

    visual[1]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return visual[1]->hasFocus(); }));
    QTest::keyClick(visual[1], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), visual[2]);
    QTest::keyClick(visual[2], Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return OpenPages<RecordFormPage>().size() == 1; }));
    EXPECT_EQ(OpenPages<RecordFormPage>().last()->FormCode, visualCodes[2]);
}

// The names and totals stand out on their tiles' colours, the red of a zero total included.
TEST_P(SummaryViewTest, NamesAndTotals_ReadOnTheirTiles)
{
    DateRangeSummaryView *view = Show();
    platform::Window *window = application->Windows().last();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (platform::RoundedBorder *tile : Tiles(view)) {
        for (QLabel *label : tile->findChildren<QLabel *>()) {
            label->ensurePolished();
            const QColor text = label->palette().color(QPalette::WindowText);
            EXPECT_GE(ContrastRatio(text, tile->BackgroundColor()), 4.5)
                << label->text().toStdString() << ": " << text.name().toStdString() << " on "
                << tile->BackgroundColor().name().toStdString();
        }
    }
}

TEST_P(SummaryViewTest, NamesWithQuotes_FindTheirTotalsAndMissingOnesSaySo)
{
    BackOffice().RunSql(
        QStringLiteral("UPDATE bo_summary_tile SET name = 'O''Brien [x]' WHERE code = 'A'"));
    BackOffice().AddOperation(R::RangeTotalsOperation,
                              QStringLiteral("SELECT 'O''Brien [x]' AS name, '12' AS total_value"));
    DateRangeSummaryView *view = Show();
    const QList<platform::RoundedBorder *> tiles = Tiles(view);
    EXPECT_EQ(Total(tiles[0])->text(), R::TotalPrefix + u"12");
    EXPECT_EQ(Total(tiles[1])->text(), R::NoTotalText);
}

BACKOFFICE_ENGINE_TEST_SUITE(SummaryViewTest);

struct ColourCase
{
    const char *name;
    const char *text;
    QColor expected;
};

class TileColourTest : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(TileColourTest, ReadsPrefixedHexElseNames)
{
    const ColourCase &c = GetParam();
    EXPECT_EQ(DateRangeSummaryView::ParseTileColour(QString::fromUtf8(c.text)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, TileColourTest,
    ::testing::Values(ColourCase { "prefixed_argb", "0x80FF0000", QColor(255, 0, 0, 128) },
                      ColourCase { "prefixed_upper_case", "0XFF00FF00", QColor(0, 255, 0) },
                      ColourCase { "hash_rgb", "#FFE699", QColor(255, 230, 153) },
                      ColourCase { "name", "LightGreen", QColor(144, 238, 144) },
                      ColourCase { "unknown_is_invalid", "no colour", QColor() }),
    [](const ::testing::TestParamInfo<ColourCase> &info) { return std::string(info.param.name); });

// The view's three operations as it calls them.
class SummaryOperationsTest : public BackOfficeEngineTest
{
};

TEST_P(SummaryOperationsTest, TilesTotalsAndColourAnswerWithTheirColumns)
{
    brenlow::BackOfficeRequest request;
    request.OperationName = R::SummaryTilesOperation;
    const brenlow::ResultTable tiles = request.Execute();
    ASSERT_EQ(tiles.RowCount(), 6);
    for (const QString &column :
         { R::CodeColumn, R::NameColumn, R::PictureColumn, R::TileColourColumn }) {
        EXPECT_TRUE(tiles.HasColumn(column)) << column.toStdString();
    }

    // The demo's items count on every day, from 08:30 on; the hours before hold none.
    request = {};
    request.OperationName = R::RangeTotalsOperation;
    request.Parameters.Add(R::RangeStartParam, QStringLiteral("1900-01-01 00:00:00"))
        .Add(R::RangeEndParam, QStringLiteral("1900-01-01 07:59:59"))
        .Add(R::RangeModeParam, qint32(0));
    const brenlow::ResultTable totals = request.Execute();
    ASSERT_EQ(totals.RowCount(), 6);
    EXPECT_EQ(totals.Text(0, R::TotalValueColumn), u"0");

    request = {};
    request.OperationName = R::ColourLookupOperation;
    request.Parameters.Add(R::ColourCodeParam, QStringLiteral("B"));
    const brenlow::ResultTable colour = request.Execute();
    ASSERT_EQ(colour.RowCount(), 1);
    EXPECT_EQ(colour.Text(0, R::LookupColourColumn), u"#FFE699");
}

// The totals of the tiles A to F, in the tiles' order, for one range: "9 6 2 0 3 0".
std::string RangeTotals(const QString &start, const QString &end)
{
    brenlow::BackOfficeRequest request;
    request.OperationName = R::RangeTotalsOperation;
    request.Parameters.Add(R::RangeStartParam, start)
        .Add(R::RangeEndParam, end)
        .Add(R::RangeModeParam, qint32(0));
    const brenlow::ResultTable totals = request.Execute();
    QStringList values;
    for (int row = 0; row < totals.RowCount(); ++row) {
        values.append(totals.Text(row, R::TotalValueColumn));
    }
    return values.join(u' ').toStdString();
}

// The demo's items have no date of their own, so the day the client runs on, today or any later
// one, shows them; items with a date of their own count on that day only, beside the demo's.
TEST_P(SummaryOperationsTest, DemoTotals_ShowOnTodayAndOnLaterDays_DatedItemsOnTheirDayOnly)
{
    BackOffice().RunSql(QStringLiteral("INSERT INTO bo_summary_entry (entry_id, tile_code, "
                                       "entry_at, quantity) VALUES (100, 'F', "
                                       "'2001-05-06 10:00:00', 7)"));
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd");
    const QString inAYear = QDate::currentDate().addYears(1).toString(u"yyyy-MM-dd");
    struct
    {
        const char *name;
        QString start;
        QString end;
        const char *expected;
    } cases[] = {
        { "today", today + u" 00:00:00", today + u" 23:59:59", "9 6 2 0 3 0" },
        { "a year later", inAYear + u" 00:00:00", inAYear + u" 23:59:59", "9 6 2 0 3 0" },
        { "the dated item's day", u"2001-05-06 00:00:00"_s, u"2001-05-06 23:59:59"_s,
          "9 6 2 0 3 7" },
        { "the day after it", u"2001-05-07 00:00:00"_s, u"2001-05-07 23:59:59"_s, "9 6 2 0 3 0" },
        // Items from 09:00 to 12:00 only: A's 10:05, B's 09:10, C's 11:00 and E's 09:45.
        { "part of a day", u"2001-05-06 09:00:00"_s, u"2001-05-06 12:00:00"_s, "2 5 2 0 1 7" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RangeTotals(c.start, c.end), c.expected);
    }
}

BACKOFFICE_ENGINE_TEST_SUITE(SummaryOperationsTest);

} // namespace
