/*
 * Keeps one table of screens by name, seeded with captions and placements but no factories, which
 * later registrations fill in; a screen can open only while its entry holds a factory.
 */
#include "screen_registry.h"

#include "screen_names.h"

namespace home {

ScreenRegistry &ScreenRegistry::Instance()
{
    static ScreenRegistry registry;
    return registry;
}

ScreenRegistry::ScreenRegistry()
{
    for (const ScreenNames::KnownScreen &known : ScreenNames::KnownScreens()) {
        screens.insert(known.name, Screen { known.caption, known.placement, {} });
    }
}

void ScreenRegistry::Register(const QString &name, ScreenPlacement placement, ScreenFactory factory,
                              const QString &caption)
{
    // Indexing creates a blank entry for an unknown name, which then takes the name as its
    // caption; a seeded entry keeps its own.
    Screen &screen = screens[name];
    if (!caption.isEmpty()) {
        screen.caption = caption;
    } else if (screen.caption.isEmpty()) {
        screen.caption = name;
    }
    screen.placement = placement;
    screen.factory = std::move(factory);
}

void ScreenRegistry::Unregister(const QString &name)
{
    if (auto found = screens.find(name); found != screens.end()) {
        found->factory = {};
    }
}

const Screen *ScreenRegistry::Find(const QString &name) const
{
    auto found = screens.constFind(name);
    // The pointer leads into the hash, so a later registration of a new name can invalidate it.
    return found == screens.constEnd() ? nullptr : &found.value();
}

bool ScreenRegistry::CanOpen(const QString &name) const
{
    const Screen *screen = Find(name);
    return screen && screen->factory;
}

QStringList ScreenRegistry::OpenableNames() const
{
    QStringList names;
    for (auto it = screens.constBegin(); it != screens.constEnd(); ++it) {
        if (it->factory) {
            names.append(it.key());
        }
    }
    // Hash order is arbitrary, so sorting gives a stable list.
    names.sort();
    return names;
}

} // namespace home
