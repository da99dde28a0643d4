#pragma once

#include "page.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace platform {

/// The dynamic property that holds a view's binding context as text.
inline constexpr const char *BindingContextProperty = "bindingContext";
/// The binding context that marks a hosted view as its host's home view, whose tab cannot be
/// closed.
inline const QString HomeViewMarker = QStringLiteral("HomeMarker");

/// What a page that hosts content views offers them. The home page implements it; a hosted view
/// reaches its host only through this interface, never through the host's class.
class ViewHost
{
public:
    virtual ~ViewHost() = default;

    /// Adds a tab for `view` to the host's tab strip, titled `title`: tapping it shows the view
    /// again. A view that calls twice still has one tab.
    virtual void AddNavigationBar(QWidget *view, const QString &title) = 0;
    /// Hosts `view` (which the host takes over) in its content area, sized for it.
    virtual void ShowHostedView(QWidget *view) = 0;
    /// Whether the host's mode switch is on.
    virtual bool ModeSwitchOn() const = 0;
    /// The height a hosted view asks for: the host's height less its header's and a margin.
    virtual int HostedViewHeight() const = 0;
    /// Opens the screen registered under `name`, handing it `arguments`; the host says when
    /// there is no such screen yet.
    virtual void OpenScreen(const QString &name, const QVariantMap &arguments = {}) = 0;

    /// The host as an object, so that views can tell when it is gone.
    virtual QObject *HostObject() = 0;
};

/// Base of the content views that a ViewHost shows in its content area, each with a tab.
class HostedView : public ContentView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HostedView)

public:
    explicit HostedView(QWidget *parent = nullptr);
    ~HostedView() override;

    /// The page that hosts the view, set before the view is shown; null when it has none or the
    /// host is gone.
    ViewHost *Host() const;
    void SetHost(ViewHost *host);

    /// The page that the view's alerts go to: the page that holds it, or the application's main
    /// page while it is held by none (its tab is not the one shown); null without either.
    Page *AlertPage() const;

private:
    ViewHost *host = nullptr;
    QPointer<QObject> hostObject;
};

} // namespace platform
