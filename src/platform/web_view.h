#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;

namespace platform {

class WebEngineBackend;

/// A web view whose page scripts can be run from code, over QWebEngineView.
///
/// The web engine lives in a plugin (platform/web_engine_plugin.cpp) that is loaded the first
/// time any view creates its engine, so the client does not map the engine's libraries before a
/// screen needs one. When the plugin cannot be loaded, the view says so in words where the page
/// would be, scripts answer with null text and a navigation reports that it failed.
///
/// The web engine is expensive to start, and most screens that hold a web view keep it hidden
/// most of the time, so the engine is created lazily: the first time the view is shown, a
/// script is evaluated, or a source is set while the view's window is on screen. Until then the
/// view only keeps its source; building a page that holds a hidden web view costs nothing.
class WebView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebView)

public:
    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    /// The address the view shows or will show once the engine exists; empty until set.
    QUrl Source() const { return source; }
    /// Navigates to `url`. Without an engine the address is kept and loaded when the engine is
    /// created; when the view's window is already on screen, the engine is created now, so a
    /// hidden view still loads the page and reports Navigated.
    void SetSource(const QUrl &url);
    /// Shows `html` (with no base address) instead of a source, on the same terms as SetSource.
    void SetHtml(const QString &html);
    /// The HTML that SetHtml last gave; empty when the view shows a source.
    QString Html() const { return html; }
    /// Whether pages in the view run scripts (on unless turned off). Set it before the first
    /// SetSource or SetHtml for it to hold for the first page.
    void SetScriptsEnabled(bool enabled);
    bool ScriptsEnabled() const { return scriptsEnabled; }

    /// Runs `script` in the current page and returns its result as text: a string as it is,
    /// a number or a boolean in its usual spelling, an object or an array as compact JSON, and
    /// an empty (null) text for undefined, null, or when the page goes away before it answers.
    /// Creates the engine when there is none yet. Resumes from the event loop, never from
    /// inside the view's destructor; the caller checks its own guard after awaiting.
    QCoro::Task<QString> EvaluateJavaScriptAsync(QString script);

    /// Whether the web engine has been created.
    bool HasEngine() const { return view != nullptr; }

    /// The plugin file the engine is loaded from: the BACKDESK_WEB_ENGINE_PLUGIN environment
    /// variable when set, else the first that exists of the executable's folder, ../lib/backdesk
    /// beside it and, for a program of the build tree, the tree's folder of the plugin (empty
    /// when none exists).
    static QString EnginePluginPath();

Q_SIGNALS:
    /// A navigation ended: `url` is the page's address, `ok` whether it loaded.
    void Navigated(const QUrl &url, bool ok);

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// The engine's view, or null when the plugin cannot be loaded (the view then shows why).
    QWidget *EnsureEngine();
    void ShowMissingEngine(const QString &failure);
    void ReportFailedNavigation();
    // Gives the engine what the view shows: the HTML or the source.
    void ApplyContent();

    QUrl source;
    QString html;
    bool showsHtml = false;
    bool scriptsEnabled = true;
    WebEngineBackend *backend = nullptr;
    QWidget *view = nullptr;
    QLabel *missingEngineNote = nullptr;
};

} // namespace platform
