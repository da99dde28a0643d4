#include "web_view.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <coroutine>

namespace platform {

namespace {

QString ScriptText(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    default:
        return value.toString();
    }
}

// Awaits one runJavaScript() answer. The engine calls every pending callback exactly once,
// with an invalid value when the page goes away first; the coroutine is resumed from the event
// loop so that it never runs on inside the page's destructor.
class ScriptAwaiter
{
public:
    ScriptAwaiter(QWebEnginePage *page, QString script)
        : page(page)
        , script(std::move(script))
    {
    }

    bool await_ready() const noexcept { return page.isNull(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        page->runJavaScript(script, [this, awaiting](const QVariant &value) {
            result = ScriptText(value);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [awaiting] { awaiting.resume(); },
                Qt::QueuedConnection);
        });
    }

    QString await_resume() { return result; }

private:
    QPointer<QWebEnginePage> page;
    QString script;
    QString result;
};

} // namespace

WebView::WebView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebView::~WebView() = default;

void WebView::SetSource(const QUrl &url)
{
    source = url;
    html.clear();
    showsHtml = false;
    if (!view && window()->isVisible()) {
        EnsureEngine();
        return;
    }
    ApplyContent();
}

void WebView::SetHtml(const QString &text)
{
    html = text;
    showsHtml = true;
    source = QUrl();
    if (!view && window()->isVisible()) {
        EnsureEngine();
        return;
    }
    ApplyContent();
}

void WebView::SetScriptsEnabled(bool enabled)
{
    scriptsEnabled = enabled;
    if (view) {
        view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
    }
}

void WebView::ApplyContent()
{
    if (!view) {
        return;
    }
    if (showsHtml) {
        view->setHtml(html, QUrl());
    } else if (source.isValid()) {
        view->setUrl(source);
    }
}

QCoro::Task<QString> WebView::EvaluateJavaScriptAsync(QString script)
{
    QWebEngineView *engine = EnsureEngine();
    co_return co_await ScriptAwaiter(engine->page(), std::move(script));
}

void WebView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    EnsureEngine();
}

QWebEngineView *WebView::EnsureEngine()
{
    if (view) {
        return view;
    }
    view = new QWebEngineView(this);
    layout()->addWidget(view);
    connect(view, &QWebEngineView::loadFinished, this,
            [this](bool ok) { Q_EMIT Navigated(view->url(), ok); });
    view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scriptsEnabled);
    ApplyContent();
    return view;
}

} // namespace platform
