// Every screen as the demo user meets it on a 1440 × 900 screen (the tests' screen, see
// tests/support/test_main.cpp), opened as the home page opens it, with the desktop's palette light
// and dark: the window fits the screen's free area, no list shows a cut caption or first row on
// its first fill, no entry or picker cuts the text it shows, every text stands out on what it is
// drawn on, and the desktop turning dark or light while the screen is open changes nothing of it.
//
// With BACKDESK_SCREENSHOT_DIR set, each case also takes a picture of the whole display with
// ImageMagick's `import -window root` (run the test on a real X display, such as xvfb-run's).

#include "app/app_screens.h"
#include "app/app_style_resources.h"
#include "app/login_page.h"
#include "boards/refreshing_board_view.h"
#include "home/home_page.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "lookups/lookup_list_page.h"
#include "lookups/lookups_texts.h"
#include "lookups/selection_form_page.h"
#include "lookups/workspace_page.h"
#include "peers/live_data_sites.h"
#include "platform/application.h"
#include "platform/entry.h"
#include "platform/flow_layout.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "reports/date_range_report_view.h"
#include "reports/date_range_summary_view.h"
#include "reports/schedule_grid_view.h"
#include "services/realtime_client.h"
#include "support/contrast.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/ports.h"
#include "support/session_fixture.h"
#include "support/wait.h"
#include "widgets/fit_to_content.h"
#include "widgets/result_table_model.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>

namespace {

using namespace testing_support;
using namespace Qt::StringLiterals;
using Theme = AppStyleResources::Theme;

// A screen of the table below, and the desktop's palette it opens in.
using Case = std::tuple<std::string, Theme>;
using Param = std::tuple<std::string, Case>;

class ScreensLookTest;

// How a case opens its screen and waits for its first fill; it gives the page or view.
using Opener = std::function<QWidget *(ScreensLookTest &)>;

// Every screen that the registry opens, with the sign-in page and the home page (below).
const std::map<std::string, Opener> &Openers();

// The colours a screen shows, by widget, for comparing two palettes' looks.
using Look = std::map<std::string, std::string>;

// Whether `widget` and every parent up to its window is shown.
bool Shown(const QWidget *widget)
{
    return widget->isVisibleTo(widget->window()) && widget->window()->isVisible();
}

// The colour that covers the most of `area` of `image`: what texts there are drawn on.
QColor MostCommonColour(const QImage &image, const QRect &area)
{
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb best = 0;
    int most = -1;
    for (const auto &[colour, count] : counts) {
        if (count > most) {
            best = colour;
            most = count;
        }
    }
    return QColor::fromRgb(best);
}

// A widget's path of object names and classes below its window, for messages.
std::string PathOf(const QWidget *widget)
{
    QStringList parts;
    for (const QWidget *each = widget; each && !each->isWindow(); each = each->parentWidget()) {
        parts.prepend(each->objectName().isEmpty()
                          ? QString::fromLatin1(each->metaObject()->className())
                          : each->objectName());
    }
    return parts.join(u'/').toStdString();
}

int TextWidthOf(const QComboBox *picker)
{
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.editable = picker->isEditable();
    option.frame = picker->hasFrame();
    option.currentText = picker->currentText();
    return picker->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, picker)
        .width();
}

class ScreensLookTest : public SessionTest<Param>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The chat's server is a closed port: the home page says chat is offline at once.
        UseDeployment(
            Folder().path(),
            QStringLiteral("[Realtime]\nFirstHost = ws://127.0.0.1:%1/chat\n"
                           "SecondHost = ws://127.0.0.1:%1/chat\nConnectTimeoutMs = 3000\n")
                .arg(ClosedPort())
                .toUtf8());
        RegisterAllScreens();
        UseDesktopPalette(DesktopTheme());
        const std::string name = std::get<0>(std::get<1>(GetParam()));
        screen = Openers().at(name)(*this);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen->window()));
        // The layouts that the first fill asked for, each of which may ask its parent's.
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        TakeScreenshot(name);
    }

    Theme DesktopTheme() const { return std::get<1>(std::get<1>(GetParam())); }

    // With BACKDESK_SCREENSHOT_DIR set, a picture of the whole display, once per case.
    void TakeScreenshot(const std::string &name) const
    {
        const QByteArray folder = qgetenv("BACKDESK_SCREENSHOT_DIR");
        const QString file =
            QDir(QString::fromLocal8Bit(folder))
                .filePath(QString::fromStdString(
                    name + (DesktopTheme() == Theme::Light ? "_light" : "_dark") + ".png"));
        if (folder.isEmpty() || QFileInfo::exists(file)) {
            return;
        }
        // What the window system has yet to draw, drawn first.
        screen->window()->repaint();
        QGuiApplication::sync();
        QProcess::execute(u"import"_s, { u"-window"_s, u"root"_s, file });
    }

    void TearDown() override
    {
        RealtimeClient::Instance()->Disconnect();
        CloseStrayDialogs();
        SessionTest::TearDown();
        QApplication::setPalette(lightPalette);
        qApp->setStyleSheet(QString());
    }

    // The desktop's palette turning light or dark, as the platform theme would change it, and
    // the client's styling answering it.
    void UseDesktopPalette(Theme theme)
    {
        QApplication::setPalette(theme == Theme::Light ? lightPalette : DarkDesktopPalette());
        AppStyleResources::Apply(*qApp, QString());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

public:
    // The home page, signed in as demo, as the main window over the whole screen.
    HomePage *ShowHome()
    {
        SignIn(u"demo"_s, u"Demo.2026"_s);
        home = new HomePage;
        application->SetMainPage(home);
        platform::Window *window = application->MainWindow();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        // Over the screen's free area, frame included, as a window manager maximizes it.
        const QRect frame = window->frameGeometry();
        const QRect inside = window->geometry();
        window->setGeometry(window->screen()->availableGeometry().marginsRemoved(
            QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                     frame.right() - inside.right(), frame.bottom() - inside.bottom())));
        EXPECT_TRUE(WaitUntil([this] { return !home->FirstLoadPending; }, 15000));
        return home;
    }

    // The home page with its chat panel closed, as a user closes it to see a hosted screen.
    HomePage *ShowHomeToWorkIn()
    {
        ShowHome();
        if (home->ChatPanel->isVisible()) {
            QTest::mouseClick(home->ChatCloseLabel, Qt::LeftButton);
            EXPECT_TRUE(WaitUntil([this] { return !home->ChatPanel->isVisible(); }));
        }
        return home;
    }

    // The registered screen `name`, opened by the home page; the hosted view, the page of its
    // own window or the page pushed on the home page.
    QWidget *OpenFromHome(const QString &name, const QVariantMap &arguments = {})
    {
        ShowHomeToWorkIn();
        const QList<platform::Window *> before = application->Windows();
        home->OpenScreen(name, arguments);
        QWidget *screen = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            for (platform::Window *window : application->Windows()) {
                if (!before.contains(window) && window->Page()) {
                    screen = window->Page();
                }
            }
            platform::Window *main = application->MainWindow();
            if (!screen && main->TopPage() != home) {
                screen = main->TopPage();
            }
            if (!screen && home->CurrentView()
                && QLatin1String(home->CurrentView()->metaObject()->className()) == name) {
                screen = home->CurrentView();
            }
            return screen != nullptr;
        })) << "the screen did not open";
        return screen;
    }

    // The record form of the Orders tile with the demo's order 100101 loaded.
    RecordFormPage *OpenOrder()
    {
        auto *form = qobject_cast<RecordFormPage *>(
            OpenFromHome(ScreenNames::RecordForm,
                         { { ScreenNames::FormCodeArgument, RecordFormTexts::FormCodeA1 },
                           { ScreenNames::FormTitleArgument, u"Orders"_s } }));
        if (!form) {
            return nullptr;
        }
        EXPECT_TRUE(WaitUntil([form] { return !form->FirstLoad; }, 20000));
        form->SearchEntry->setText(u"100101"_s);
        form->SearchRecord();
        EXPECT_TRUE(WaitUntil([form] { return form->LoadedRecordNumber() > 0; }, 20000))
            << "the record did not load";
        return form;
    }

    // A page that the record form of order 100101 pushes on its window when `open` is done to
    // it, as a person would: focusing a balance entry, pressing a button.
    platform::Page *PushedByOrder(const std::function<void(RecordFormPage *)> &open)
    {
        RecordFormPage *form = OpenOrder();
        if (!form) {
            return nullptr;
        }
        form->ShowSaveAlerts = false;
        open(form);
        platform::Page *page = nullptr;
        EXPECT_TRUE(WaitUntil(
            [&] {
                const QList<platform::Page *> stack = form->Navigation().ModalStack();
                page = stack.isEmpty() ? nullptr : stack.last();
                return page != nullptr;
            },
            20000))
            << "no page was pushed";
        return page;
    }

    // Waits until the table named `name` inside `screen` shows records (a row of captions
    // alone is not yet its fill).
    static bool Filled(QWidget *screen, const QString &name)
    {
        return WaitUntil(
            [&] {
                auto *list = screen->findChild<QTableView *>(name);
                if (!list || !list->model()) {
                    return false;
                }
                if (auto *results = qobject_cast<widgets::ResultTableModel *>(list->model())) {
                    return results->Table().RowCount() > 0;
                }
                return list->model()->rowCount() > 0;
            },
            20000);
    }

    // The selection form `screen`, once its catalogue picker is filled.
    static QWidget *WithCatalogue(QWidget *screen)
    {
        auto *form = qobject_cast<SelectionFormPage *>(screen);
        EXPECT_TRUE(form && WaitUntil([form] { return form->CatalogPicker->count() > 0; }, 20000));
        return screen;
    }

    // `screen`, and for a screenshot once its web view has shown its page (the checks look at
    // the screen's own widgets, not at the page).
    static QWidget *WithPageShown(QWidget *screen)
    {
        auto *view = screen ? screen->findChild<platform::WebView *>() : nullptr;
        if (view && !qEnvironmentVariableIsEmpty("BACKDESK_SCREENSHOT_DIR")) {
            QSignalSpy navigated(view, &platform::WebView::Navigated);
            WaitUntil([&] { return navigated.count() > 0; }, 10000);
        }
        return screen;
    }

    platform::Application &App() { return *application; }

    HomePage *home = nullptr;
    QWidget *screen = nullptr;
    const QPalette lightPalette = QGuiApplication::palette();
};

// Every screen that the registry opens, with the sign-in page and the home page.
const std::map<std::string, Opener> &Openers()
{
    static const std::map<std::string, Opener> openers = {
        { "LoginPage",
          [](ScreensLookTest &test) -> QWidget * {
              auto *page = new LoginPage;
              test.App().SetMainPage(page);
              EXPECT_TRUE(QTest::qWaitForWindowExposed(page->window()));
              EXPECT_TRUE(WaitUntil([page] { return !page->NoticeLabel->text().isEmpty(); }));
              return page;
          } },
        { "HomePage",
          [](ScreensLookTest &test) -> QWidget * {
              return test.ShowHome();
          } },
        { "RecordFormPage",
          [](ScreensLookTest &test) -> QWidget * {
              return test.OpenOrder();
          } },
        { "DateRangeSummaryView",
          [](ScreensLookTest &test) -> QWidget * {
              auto *view = qobject_cast<DateRangeSummaryView *>(
                  test.OpenFromHome(ScreenNames::DateRangeSummary));
              EXPECT_TRUE(view && WaitUntil([view] { return view->FirstLoadDone(); }, 20000));
              return view;
          } },
        { "WorkspacePage",
          [](ScreensLookTest &test) -> QWidget * {
              auto *page = qobject_cast<WorkspacePage *>(test.OpenFromHome(ScreenNames::Workspace));
              EXPECT_TRUE(page && WaitUntil([page] { return page->LoadsFinished() >= 1; }, 20000));
              return page;
          } },
        { "DateRangeReportView",
          [](ScreensLookTest &test) -> QWidget * {
              auto *view = qobject_cast<DateRangeReportView *>(
                  test.OpenFromHome(ScreenNames::DateRangeReport));
              if (!view) {
                  return nullptr;
              }
              // The report lists what the user searches for.
              view->SearchButton->click();
              EXPECT_TRUE(ScreensLookTest::Filled(view, u"ResultList"_s));
              return view;
          } },
        { "RefreshingBoardView",
          [](ScreensLookTest &test) -> QWidget * {
              auto *view = qobject_cast<RefreshingBoardView *>(
                  test.OpenFromHome(ScreenNames::RefreshingBoard));
              EXPECT_TRUE(view && ScreensLookTest::Filled(view, u"ListA"_s)
                          && ScreensLookTest::Filled(view, u"ListB"_s));
              // Its reload button blinks while the switch is on; off, it keeps one colour while
              // the look is compared.
              if (view) {
                  view->AutoRefreshSwitch->setToggled(false);
              }
              return view;
          } },
        { "DynamicListView",
          [](ScreensLookTest &test) -> QWidget * {
              QWidget *view = test.OpenFromHome(ScreenNames::DynamicList);
              EXPECT_TRUE(view && ScreensLookTest::Filled(view, u"ResultList"_s));
              return view;
          } },
        { "FilteredListView",
          [](ScreensLookTest &test) -> QWidget * {
              QWidget *view = test.OpenFromHome(ScreenNames::FilteredList);
              EXPECT_TRUE(view && ScreensLookTest::Filled(view, u"ResultList"_s));
              return view;
          } },
        { "DocumentIssueView",
          [](ScreensLookTest &test) -> QWidget * {
              return test.OpenFromHome(ScreenNames::DocumentIssue);
          } },
        { "RemoteFilesCalendarView",
          [](ScreensLookTest &test) -> QWidget * {
              return test.OpenFromHome(ScreenNames::RemoteFilesCalendar);
          } },
        { "ArchiveStoreView",
          [](ScreensLookTest &test) -> QWidget * {
              return test.OpenFromHome(ScreenNames::ArchiveStore);
          } },
        { "RecordActionsView",
          [](ScreensLookTest &test) -> QWidget * {
              return ScreensLookTest::WithPageShown(test.OpenFromHome(ScreenNames::RecordActions));
          } },
        { "ScheduleGridView",
          [](ScreensLookTest &test) -> QWidget * {
              auto *view =
                  qobject_cast<ScheduleGridView *>(test.OpenFromHome(ScreenNames::ScheduleGrid));
              if (!view) {
                  return nullptr;
              }
              EXPECT_TRUE(ScreensLookTest::Filled(view, u"PlanList"_s));
              EXPECT_TRUE(ScreensLookTest::Filled(view, u"SideList"_s));
              // The sources show when the user asks for them.
              view->SourceButton->click();
              EXPECT_TRUE(ScreensLookTest::Filled(view, u"SourceList"_s));
              return view;
          } },
        { "CalculationFormPage",
          [](ScreensLookTest &test) -> QWidget * {
              return test.OpenFromHome(ScreenNames::CalculationForm);
          } },
        { "LiveDataPage",
          [](ScreensLookTest &test) -> QWidget * {
              // As a board opens it, a site and nothing else: the demo's sample site A.
              QWidget *page = test.OpenFromHome(
                  ScreenNames::LiveData,
                  { { ScreenNames::AddressArgument, QUrl(QStringLiteral("about:blank")) } });
              if (auto *view = page ? page->findChild<platform::WebView *>() : nullptr) {
                  view->SetHtml(QString::fromUtf8(live_data_sites::SitePage(
                      "Site A: deliveries", live_data_sites::SiteAScript)));
              }
              return ScreensLookTest::WithPageShown(page);
          } },
        { "CheckoutFormPage",
          [](ScreensLookTest &test) -> QWidget * {
              return test.OpenFromHome(ScreenNames::CheckoutForm);
          } },
        { "LookupTablePage",
          [](ScreensLookTest &test) -> QWidget * {
              return ScreensLookTest::WithPageShown(test.OpenFromHome(
                  ScreenNames::LookupTable,
                  { { ScreenNames::RecordTitleArgument, LookupsTexts::SampleRecordTitle },
                    { ScreenNames::RecordIdArgument, LookupsTexts::SampleRecordId } }));
          } },
        { "LookupTableSample",
          [](ScreensLookTest &test) -> QWidget * {
              return ScreensLookTest::WithPageShown(
                  test.OpenFromHome(ScreenNames::LookupTableSample));
          } },
        { "SelectionFormPage",
          [](ScreensLookTest &test) -> QWidget * {
              return ScreensLookTest::WithCatalogue(test.OpenFromHome(
                  ScreenNames::SelectionForm,
                  { { ScreenNames::RecordTitleArgument, LookupsTexts::SampleRecordTitle },
                    { ScreenNames::RecordIdArgument, LookupsTexts::SampleRecordId } }));
          } },
        { "SelectionFormSample",
          [](ScreensLookTest &test) -> QWidget * {
              return ScreensLookTest::WithCatalogue(
                  test.OpenFromHome(ScreenNames::SelectionFormSample));
          } },
        { "LookupListPageB",
          [](ScreensLookTest &test) -> QWidget * {
              QWidget *page = test.PushedByOrder(
                  [](RecordFormPage *form) { Q_EMIT form->LookupBEntry->Focused(); });
              EXPECT_TRUE(page && ScreensLookTest::Filled(page, u"RowsGrid"_s));
              return page;
          } },
        { "LookupListPageC",
          [](ScreensLookTest &test) -> QWidget * {
              QWidget *page = test.PushedByOrder(
                  [](RecordFormPage *form) { Q_EMIT form->LookupCEntry->Focused(); });
              EXPECT_TRUE(page && ScreensLookTest::Filled(page, u"RowsGrid"_s));
              return page;
          } },
        { "LookupListPageD",
          [](ScreensLookTest &test) -> QWidget * {
              QWidget *page = test.PushedByOrder(
                  [](RecordFormPage *form) { Q_EMIT form->LookupDEntry->Focused(); });
              EXPECT_TRUE(page && ScreensLookTest::Filled(page, u"RowsGrid"_s));
              return page;
          } },
        { "EntryFormPage",
          [](ScreensLookTest &test) -> QWidget * {
              return test.PushedByOrder(
                  [](RecordFormPage *form) { form->EntryFormButton->click(); });
          } },
    };
    return openers;
}

TEST(ScreensLookTable, NamesEveryScreenTheRegistryOpens)
{
    RegisterAllScreens();
    for (const QString &name : home::ScreenRegistry::Instance().OpenableNames()) {
        EXPECT_TRUE(Openers().count(name.toStdString())) << name.toStdString();
    }
}

// A text colour and what it is drawn on.
struct TextOnBackground
{
    std::string what;
    QColor text;
    QColor background;
};

// The texts that `screen` shows and what each is drawn on, as the window paints them: of each
// widget the part that shows.
QList<TextOnBackground> TextsOf(QWidget *screen)
{
    QWidget *window = screen->window();
    const QImage image = window->grab().toImage();
    const auto shownBehind = [&](const QWidget *widget, const QRect &area) {
        const QRect shown = widget->visibleRegion().boundingRect().intersected(area);
        return shown.isEmpty()
            ? QColor()
            : MostCommonColour(image, QRect(widget->mapTo(window, shown.topLeft()), shown.size()));
    };
    const auto textOf = [](QWidget *widget, QPalette::ColorRole role) {
        widget->ensurePolished();
        return widget->palette().color(QPalette::Active, role);
    };
    QList<TextOnBackground> texts;
    const auto add = [&texts](const std::string &what, const QColor &text,
                              const QColor &background) {
        if (background.isValid()) {
            texts.append({ what, text, background });
        }
    };
    QList<QWidget *> widgets = screen->findChildren<QWidget *>();
    widgets.prepend(screen);
    for (QWidget *widget : std::as_const(widgets)) {
        // A disabled control may be faint; what matters is what the user works with.
        if (!Shown(widget) || widget->width() < 4 || widget->height() < 4 || !widget->isEnabled()) {
            continue;
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (!label->text().isEmpty()) {
                add(PathOf(label), textOf(label, label->foregroundRole()),
                    shownBehind(label, label->contentsRect()));
            }
        } else if (auto *entry = qobject_cast<QLineEdit *>(widget)) {
            if (!qobject_cast<QAbstractSpinBox *>(entry->parentWidget())
                && !qobject_cast<QComboBox *>(entry->parentWidget())) {
                add(PathOf(entry), textOf(entry, QPalette::Text),
                    shownBehind(entry, entry->rect().adjusted(3, 3, -3, -3)));
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (!button->text().isEmpty()) {
                const QRect area = qobject_cast<QPushButton *>(button)
                    ? button->rect().adjusted(4, 4, -4, -4)
                    : button->rect();
                add(PathOf(button), textOf(button, button->foregroundRole()),
                    shownBehind(button, area));
            }
        } else if (auto *picker = qobject_cast<QComboBox *>(widget)) {
            add(PathOf(picker), textOf(picker, QPalette::ButtonText),
                shownBehind(picker, picker->rect().adjusted(4, 4, -24, -4)));
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
            add(PathOf(spin), textOf(spin, QPalette::Text),
                shownBehind(spin, spin->rect().adjusted(4, 4, -24, -4)));
        } else if (auto *list = qobject_cast<QTableView *>(widget)) {
            if (!list->model()) {
                continue;
            }
            for (int row = 0; row < std::min(2, list->model()->rowCount()); ++row) {
                for (int column = 0; column < list->model()->columnCount(); ++column) {
                    const QModelIndex index = list->model()->index(row, column);
                    if (index.data().toString().isEmpty()) {
                        continue;
                    }
                    const QVariant foreground = index.data(Qt::ForegroundRole);
                    const QColor text = foreground.canConvert<QBrush>()
                            && foreground.value<QBrush>().style() != Qt::NoBrush
                        ? foreground.value<QBrush>().color()
                        : textOf(list, QPalette::Text);
                    add(PathOf(list) + " cell " + std::to_string(row) + ","
                            + std::to_string(column),
                        text,
                        shownBehind(list->viewport(),
                                    list->visualRect(index).adjusted(1, 1, -1, -1)));
                }
            }
        }
    }
    return texts;
}

// The colours of every widget of `screen`, by its path: what one look is made of.
Look LookOf(QWidget *screen)
{
    Look look;
    QList<QWidget *> widgets = screen->findChildren<QWidget *>();
    widgets.prepend(screen);
    for (QWidget *widget : std::as_const(widgets)) {
        widget->ensurePolished();
        const QPalette palette = widget->palette();
        std::string colours;
        for (const auto role : { QPalette::Window, QPalette::WindowText, QPalette::Base,
                                 QPalette::Text, QPalette::Button, QPalette::ButtonText,
                                 QPalette::Highlight, QPalette::HighlightedText }) {
            colours += palette.color(QPalette::Active, role).name(QColor::HexArgb).toStdString();
        }
        look[PathOf(widget) + "#" + std::to_string(look.size())] = colours;
    }
    return look;
}

TEST_P(ScreensLookTest, FitsTheScreen)
{
    ASSERT_NE(screen, nullptr);
    QWidget *window = screen->window();
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << "window " << frame.width() << "x" << frame.height() << "+" << frame.x() << "+"
        << frame.y() << " on " << available.width() << "x" << available.height() << "+"
        << available.x() << "+" << available.y();
    // Nor does what the window holds need more room than the screen has.
    QSize needed;
    for (QWidget *page : window->findChildren<platform::Page *>(Qt::FindDirectChildrenOnly)) {
        needed = needed.expandedTo(page->minimumSizeHint());
    }
    EXPECT_LE(needed.height() + frame.height() - window->height(), available.height())
        << "the content needs " << needed.height() << " pixels of height";
    EXPECT_LE(needed.width() + frame.width() - window->width(), available.width())
        << "the content needs " << needed.width() << " pixels of width";
}

TEST_P(ScreensLookTest, ListsShowWholeCaptionsAndRows_CaptionsInWords)
{
    ASSERT_NE(screen, nullptr);
    for (QTableView *list : screen->findChildren<QTableView *>()) {
        if (!Shown(list) || !list->model()) {
            continue;
        }
        SCOPED_TRACE(PathOf(list));
        QAbstractItemModel *model = list->model();
        QHeaderView *header = list->horizontalHeader();
        auto *results = qobject_cast<widgets::ResultTableModel *>(model);
        const bool captionRow = results && results->HasHeaderRow();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (list->isColumnHidden(column)) {
                continue;
            }
            const int width = list->columnWidth(column);
            QStringList captions;
            if (header->isVisible()) {
                captions.append(model->headerData(column, Qt::Horizontal).toString());
                EXPECT_GE(width, header->sectionSizeHint(column))
                    << "caption \"" << captions.last().toStdString() << "\" is cut";
            }
            if (captionRow && model->rowCount() > 0) {
                captions.append(model->index(0, column).data().toString());
            }
            for (const QString &caption : std::as_const(captions)) {
                EXPECT_TRUE(!caption.contains(u'_') && (caption.isEmpty() || !caption[0].isLower()))
                    << "caption \"" << caption.toStdString() << "\" is not in words";
            }
            // The rows of the first fill, as many as a screen shows.
            for (int row = 0; row < std::min(40, model->rowCount()); ++row) {
                const QModelIndex index = model->index(row, column);
                EXPECT_GE(width, list->sizeHintForIndex(index).width())
                    << "row " << row << " of column " << column << " \""
                    << index.data().toString().toStdString() << "\" is cut";
            }
        }
        // What the list holds shows without scrolling sideways, unless its window is as wide as
        // the screen lets it be.
        if (list->horizontalScrollBar()->maximum() > 0) {
            QWidget *window = screen->window();
            EXPECT_GE(window->frameGeometry().width(),
                      window->screen()->availableGeometry().width() - 40)
                << "the list scrolls sideways though the screen has room for it";
        }
    }
}

TEST_P(ScreensLookTest, EntriesPickersAndButtonsShowWhatTheyHold)
{
    ASSERT_NE(screen, nullptr);
    for (QLineEdit *entry : screen->findChildren<QLineEdit *>()) {
        if (!Shown(entry) || entry->text().isEmpty() || entry->echoMode() != QLineEdit::Normal
            || qobject_cast<QAbstractSpinBox *>(entry->parentWidget())
            || qobject_cast<QComboBox *>(entry->parentWidget())) {
            continue;
        }
        EXPECT_GE(widgets::TextRoom(entry), entry->fontMetrics().horizontalAdvance(entry->text()))
            << PathOf(entry) << " cuts \"" << entry->text().toStdString() << "\"";
    }
    for (QComboBox *picker : screen->findChildren<QComboBox *>()) {
        if (!Shown(picker) || picker->currentText().isEmpty()) {
            continue;
        }
        EXPECT_GE(TextWidthOf(picker),
                  picker->fontMetrics().horizontalAdvance(picker->currentText()))
            << PathOf(picker) << " cuts \"" << picker->currentText().toStdString() << "\"";
    }
    // Buttons side by side keep a gap between them.
    QList<QPushButton *> buttons;
    for (QPushButton *button : screen->findChildren<QPushButton *>()) {
        if (Shown(button)) {
            buttons.append(button);
        }
    }
    QWidget *window = screen->window();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QRect one(buttons[i]->mapTo(window, QPoint()), buttons[i]->size());
        for (qsizetype j = i + 1; j < buttons.size(); ++j) {
            const QRect other(buttons[j]->mapTo(window, QPoint()), buttons[j]->size());
            EXPECT_FALSE(one.adjusted(-2, -2, 2, 2).intersects(other))
                << PathOf(buttons[i]) << " touches " << PathOf(buttons[j]);
        }
    }
    // A wrapping row of controls takes one line when its controls fit on one.
    for (QWidget *widget : screen->findChildren<QWidget *>()) {
        auto *flow = qobject_cast<platform::FlowLayout *>(widget->layout());
        if (!flow || !Shown(widget) || flow->sizeHint().width() > widget->width()) {
            continue;
        }
        EXPECT_LE(widget->height(), flow->sizeHint().height())
            << PathOf(widget) << " wraps though its " << flow->sizeHint().width()
            << " pixels fit in " << widget->width();
    }
}

TEST_P(ScreensLookTest, EveryTextReadable_AndTheDesktopsPaletteChangesNothing)
{
    ASSERT_NE(screen, nullptr);
    const auto expectReadable = [this](const char *when) {
        const QList<TextOnBackground> texts = TextsOf(screen);
        // A screen that is a web page alone shows no text of its own.
        ASSERT_TRUE(!texts.isEmpty() || screen->findChild<platform::WebView *>()) << when;
        for (const TextOnBackground &pair : texts) {
            EXPECT_GE(ContrastRatio(pair.text, pair.background), 4.5)
                << when << ", " << pair.what << ": " << pair.text.name().toStdString() << " on "
                << pair.background.name().toStdString();
        }
    };
    expectReadable("as opened");

    // The desktop switching to the other palette while the screen is open.
    const Look before = LookOf(screen);
    UseDesktopPalette(DesktopTheme() == Theme::Light ? Theme::Dark : Theme::Light);
    ASSERT_TRUE(
        WaitUntil([] { return QGuiApplication::palette() == AppStyleResources::Palette(); }));
    QCoreApplication::processEvents();
    const Look after = LookOf(screen);
    for (const auto &[path, colours] : before) {
        const auto found = after.find(path);
        if (found != after.end()) {
            EXPECT_EQ(found->second, colours) << path;
        }
    }
    expectReadable("after the desktop's palette changed");
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const auto &[name, opener] : Openers()) {
        cases.emplace_back(name, Theme::Light);
        cases.emplace_back(name, Theme::Dark);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensLookTest,
                         ::testing::Combine(::testing::Values(std::string("sqlite")),
                                            ::testing::ValuesIn(Cases())),
                         [](const ::testing::TestParamInfo<Param> &info) {
                             const Case &each = std::get<1>(info.param);
                             return std::get<0>(each)
                                 + (std::get<1>(each) == Theme::Light ? "_Light" : "_Dark");
                         });

} // namespace
