// The web engine behind platform::WebView, built as a plugin of its own: only this module links
// QtWebEngine, and the client loads it the first time a web view needs an engine.
#include "web_engine_backend.h"

#include <QObject>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

class WebEnginePlugin : public QObject, public platform::WebEngineBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BACKDESK_WEB_ENGINE_BACKEND_IID)
    Q_INTERFACES(platform::WebEngineBackend)

public:
    QWidget *CreateView(QWidget *parent, std::function<void(const QUrl &, bool)> navigated) override
    {
        auto *view = new QWebEngineView(parent);
        QObject::connect(
            view, &QWebEngineView::loadFinished, view,
            [view, navigated = std::move(navigated)](bool ok) { navigated(view->url(), ok); });
        return view;
    }

    void SetUrl(QWidget *view, const QUrl &url) override { Engine(view)->setUrl(url); }

    void SetHtml(QWidget *view, const QString &html) override
    {
        Engine(view)->setHtml(html, QUrl());
    }

    void SetScriptsEnabled(QWidget *view, bool enabled) override
    {
        Engine(view)->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
    }

    void RunJavaScript(QWidget *view, const QString &script,
                       std::function<void(const QVariant &)> done) override
    {
        Engine(view)->page()->runJavaScript(script, std::move(done));
    }

private:
    static QWebEngineView *Engine(QWidget *view) { return static_cast<QWebEngineView *>(view); }
};

} // namespace

#include "web_engine_plugin.moc"
