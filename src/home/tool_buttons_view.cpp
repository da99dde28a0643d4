#include "tool_buttons_view.h"

#include "home_texts.h"

#include "platform/deployment.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/hosted_view.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "services/field_extraction_service.h"
#include "session/session_texts.h"
#include "widgets/named_member.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace HomeTexts;

namespace {

const QString GreenButtonStyle =
    QStringLiteral("QPushButton { background-color: green; color: white; }");

QPushButton *ToolButton(QWidget *parent, const QString &text, const QString &style = {})
{
    auto *button = new QPushButton(text, parent);
    if (!style.isEmpty()) {
        button->setStyleSheet(style);
    }
    return button;
}

} // namespace

ToolButtonsView::ToolButtonsView(QWidget *parent)
    : platform::ContentView(parent)
{
    InitializeComponent();
}

QUrl ToolButtonsView::WebAddress(const platform::Deployment &deployment)
{
    return deployment.Url(ToolWebAddressSetting, QUrl(QStringLiteral("about:blank")),
                          { QStringLiteral("http"), QStringLiteral("https") });
}

void ToolButtonsView::InitializeComponent()
{
    setProperty(platform::BindingContextProperty, ToolButtonsMarker);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *buttons = new QWidget(this);
    // Two on every side of each button: 2 around the row, 4 between buttons.
    auto *flow = new platform::FlowLayout(buttons, 4, 4);
    flow->setContentsMargins(2, 2, 2, 2);
    BACKDESK_NAMED(ToolReturnButton) = ToolButton(buttons, ToolReturnCaption);
    BACKDESK_NAMED(ToolNoticeButton) = ToolButton(buttons, SaveButtonCaption, GreenButtonStyle);
    BACKDESK_NAMED(ToolExtractButton) = ToolButton(buttons, ToolExtractCaption, GreenButtonStyle);
    flow->addWidget(ToolReturnButton);
    flow->addWidget(ToolNoticeButton);
    flow->addWidget(ToolExtractButton);
    grid->addWidget(buttons, 0, 0);

    BACKDESK_NAMED(ToolWebView) = new platform::WebView(this);
    grid->addWidget(ToolWebView, 1, 0);
    grid->setRowStretch(1, 1);
    // A malformed address fails the start (the deployment check); here it leaves the page blank.
    QUrl address(QStringLiteral("about:blank"));
    try {
        address = WebAddress(platform::Deployment::Instance());
    } catch (const platform::Error &) {
    }
    ToolWebView->SetSource(address);

    connect(ToolReturnButton, &QPushButton::clicked, this, &ToolButtonsView::OnReturnClicked);
    connect(ToolNoticeButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &ToolButtonsView::OnNoticeClicked); });
    connect(ToolExtractButton, &QPushButton::clicked, this, &ToolButtonsView::OnExtractClicked);
}

void ToolButtonsView::OnReturnClicked()
{
    platform::Window *window = GetWindow();
    platform::Page *page = window ? window->Page() : nullptr;
    if (!page) {
        return;
    }
    QLayout *layout = page->layout();
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    QWidget *content = ReturnView.data();
    if (content) {
        // Taken out first, so that removing what the page showed never takes it along.
        content->setParent(page);
    }
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget(); widget && widget != content) {
            // Only out of sight: the page (the home page among them) keeps plain pointers to
            // what it shows, and they stay good while the page lives. This view is among them.
            widget->hide();
        }
        delete item;
    }
    if (content) {
        layout->addWidget(content);
        content->show();
    }
}

QCoro::Task<> ToolButtonsView::OnNoticeClicked()
{
    platform::Window *window = GetWindow();
    QPointer<platform::Page> page = window ? window->Page() : nullptr;
    if (!page) {
        co_return;
    }
    co_await page->DisplayAlert(SessionTexts::NoticeAlertTitle, ToolNoticeMessage,
                                SessionTexts::AlertOkText);
}

void ToolButtonsView::OnExtractClicked()
{
    // A new extraction for each press, started and not awaited; the service is not used after
    // the extraction's first wait, so it may go at once.
    FieldExtractionService service;
    service.Host = ExtractionHost;
    service.ExtractAlternateAsync();
}
