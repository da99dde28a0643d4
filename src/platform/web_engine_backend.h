#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace platform {

/// What platform::WebView asks of the web engine. The engine lives in a plugin of its own
/// (loaded the first time a web view needs it), so that the client neither links nor maps the
/// web engine's libraries until a screen shows a web page.
///
/// Every call takes the view that CreateView made; none takes ownership of it.
class WebEngineBackend
{
public:
    virtual ~WebEngineBackend() = default;

    /// Creates the engine's view as a child of `parent` and returns it. `navigated` is called
    /// each time a navigation of that view ends, with the page's address and whether it loaded.
    virtual QWidget *CreateView(QWidget *parent,
                                std::function<void(const QUrl &, bool)> navigated) = 0;
    /// Navigates `view` to `url`.
    virtual void SetUrl(QWidget *view, const QUrl &url) = 0;
    /// Shows `html` in `view`, with no base address.
    virtual void SetHtml(QWidget *view, const QString &html) = 0;
    /// Whether pages in `view` run scripts.
    virtual void SetScriptsEnabled(QWidget *view, bool enabled) = 0;
    /// Runs `script` in the page of `view`; `done` is called exactly once with the result, or
    /// with an invalid value when the page goes away before it answers.
    virtual void RunJavaScript(QWidget *view, const QString &script,
                               std::function<void(const QVariant &)> done) = 0;
};

} // namespace platform

#define BACKDESK_WEB_ENGINE_BACKEND_IID "backdesk.platform.WebEngineBackend/2"
Q_DECLARE_INTERFACE(platform::WebEngineBackend, BACKDESK_WEB_ENGINE_BACKEND_IID)
