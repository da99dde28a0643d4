#include "web_view.h"

#include "backend_plugin.h"
#include "web_engine_backend.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLabel>
#include <QOpenGLContext>
#include <QPointer>
#include <QVBoxLayout>

#include <coroutine>

// QtGui's setter of the context that every OpenGL context of the process shares, exported for the
// web engine and declared only in a private header. The engine needs that context and would
// have it made at start-up, loading OpenGL for every run; made here, it is made when the first
// web view needs it.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace platform {

namespace {

const char *const PluginPathVariable = "BACKDESK_WEB_ENGINE_PLUGIN";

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

// The web engine's module, looked for where every backend plugin is.
const BackendPlugin &EnginePlugin()
{
    static const BackendPlugin plugin(QStringLiteral(BACKDESK_WEB_ENGINE_PLUGIN_FILE),
                                      QString::fromLatin1(PluginPathVariable),
                                      QStringLiteral("web engine"));
    return plugin;
}

// Awaits one script answer. The engine calls every pending callback exactly once, with an
// invalid value when the page goes away first; the coroutine is resumed from the event loop so
// that it never runs on inside the page's destructor.
class ScriptAwaiter
{
public:
    ScriptAwaiter(WebEngineBackend *backend, QWidget *view, QString script)
        : backend(backend)
        , view(view)
        , script(std::move(script))
    {
    }

    bool await_ready() const noexcept { return backend == nullptr || view.isNull(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        backend->RunJavaScript(view, script, [this, awaiting](const QVariant &value) {
            result = ScriptText(value);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [awaiting] { awaiting.resume(); },
                Qt::QueuedConnection);
        });
    }

    QString await_resume() { return result; }

private:
    WebEngineBackend *backend = nullptr;
    QPointer<QWidget> view;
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

QString WebView::EnginePluginPath()
{
    return EnginePlugin().Path();
}

void WebView::SetSource(const QUrl &url)
{
    source = url;
    html.clear();
    showsHtml = false;
    if (view) {
        ApplyContent();
    } else if (missingEngineNote) {
        ReportFailedNavigation();
    } else if (window()->isVisible()) {
        EnsureEngine();
    }
}

void WebView::SetHtml(const QString &text)
{
    html = text;
    showsHtml = true;
    source = QUrl();
    if (view) {
        ApplyContent();
    } else if (!missingEngineNote && window()->isVisible()) {
        EnsureEngine();
    }
}

void WebView::SetScriptsEnabled(bool enabled)
{
    scriptsEnabled = enabled;
    if (view) {
        backend->SetScriptsEnabled(view, enabled);
    }
}

void WebView::ApplyContent()
{
    if (!view) {
        return;
    }
    if (showsHtml) {
        backend->SetHtml(view, html);
    } else if (source.isValid()) {
        backend->SetUrl(view, source);
    }
}

QCoro::Task<QString> WebView::EvaluateJavaScriptAsync(QString script)
{
    QWidget *engine = EnsureEngine();
    co_return co_await ScriptAwaiter(engine ? backend : nullptr, engine, std::move(script));
}

void WebView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    EnsureEngine();
}

QWidget *WebView::EnsureEngine()
{
    if (view) {
        return view;
    }
    // The engine needs the context that every OpenGL context of the process shares before it
    // is loaded; made only when there is an engine to load.
    if (!QOpenGLContext::globalShareContext() && !EnginePluginPath().isEmpty()) {
        auto *shared = new QOpenGLContext(QCoreApplication::instance());
        shared->create();
        qt_gl_set_global_share_context(shared);
    }
    QString failure;
    backend = EnginePlugin().Load<WebEngineBackend>(&failure);
    if (!backend) {
        ShowMissingEngine(failure);
        return nullptr;
    }
    QPointer<WebView> self(this);
    view = backend->CreateView(this, [self](const QUrl &url, bool ok) {
        if (self) {
            Q_EMIT self->Navigated(url, ok);
        }
    });
    layout()->addWidget(view);
    backend->SetScriptsEnabled(view, scriptsEnabled);
    ApplyContent();
    return view;
}

void WebView::ShowMissingEngine(const QString &failure)
{
    if (missingEngineNote) {
        return;
    }
    missingEngineNote = new QLabel(this);
    missingEngineNote->setTextFormat(Qt::PlainText);
    missingEngineNote->setWordWrap(true);
    missingEngineNote->setAlignment(Qt::AlignCenter);
    missingEngineNote->setText(
        QStringLiteral("This page cannot be shown: the client's web engine could not be loaded "
                       "(%1). Reinstalling the client puts it back.")
            .arg(failure));
    layout()->addWidget(missingEngineNote);
    ReportFailedNavigation();
}

void WebView::ReportFailedNavigation()
{
    // The page that was asked for fails at once, as a page that cannot be reached does.
    if (source.isValid()) {
        QMetaObject::invokeMethod(
            this, [this, url = source] { Q_EMIT Navigated(url, false); }, Qt::QueuedConnection);
    }
}

} // namespace platform
