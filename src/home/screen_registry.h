#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace home {

/// How a screen is shown when it opens.
enum class ScreenPlacement {
    /// A content view in the home page's content area, with a tab of its own.
    Hosted,
    /// A page in a new window.
    Window,
    /// A page pushed modally on the home page's navigation.
    Pushed,
};

/// What a screen's factory is handed: named values such as the record form's form code (the
/// keys are in screen_names.h).
using ScreenArguments = QVariantMap;
/// Creates a screen: a hosted view for ScreenPlacement::Hosted, a platform::Page otherwise.
using ScreenFactory = std::function<QWidget *(const ScreenArguments &)>;

/// One screen the registry knows.
struct Screen
{
    /// What people call the screen, for the "not yet available" alert.
    QString caption;
    ScreenPlacement placement = ScreenPlacement::Hosted;
    /// Empty while no subsystem has registered the screen.
    ScreenFactory factory;
};

/// The screens of the client by name: the home page's menu handlers, the menu itself and screens
/// that open other screens reach them here, so no screen includes another's class. Each
/// subsystem adds its screens from its own registration function, which app/ calls at start-up.
/// The registry starts out knowing the names and captions of every screen the menu names (see
/// screen_names.h), without factories: those screens say they are not available yet.
class ScreenRegistry
{
public:
    static ScreenRegistry &Instance();

    /// Adds `name`, or replaces what it had, with its placement and factory. A caption left
    /// empty keeps the one the name had, else becomes the name.
    void Register(const QString &name, ScreenPlacement placement, ScreenFactory factory,
                  const QString &caption = {});
    /// Forgets `name`'s factory (its caption stays, so it is "not yet available" again).
    void Unregister(const QString &name);

    /// The screen registered under `name`, or null when the registry has never heard of it.
    const Screen *Find(const QString &name) const;
    /// Whether `name` has a factory.
    bool CanOpen(const QString &name) const;
    /// The names of the screens that can open (those with a factory), sorted.
    QStringList OpenableNames() const;

private:
    ScreenRegistry();

    QHash<QString, Screen> screens;
};

} // namespace home
