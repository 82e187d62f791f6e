/*
 * Moves a window's place between its struct and four separate text settings, with one table
 * pairing each key ending with its field so that loading and saving use the same names.
 */
#include "session/windowplace.h"

#include "session/settingsstore.h"

#include <utility>

namespace tw {

namespace {

const std::pair<const char *, float WindowPlace::*> PlaceKeys[] = {
    {"Left", &WindowPlace::left},
    {"Top", &WindowPlace::top},
    {"Width", &WindowPlace::width},
    {"Height", &WindowPlace::height},
};

}  // namespace

WindowPlace loadWindowPlace(const SettingsStore &settings, QStringView prefix)
{
    namespace fmt = settingsformat;
    const WindowPlace defaults;
    WindowPlace place;
    // The default goes in as text and comes back through toNumber like a stored value. When
    // toNumber throws, the local place is dropped, so the caller gets no half-filled one.
    for (const auto &[key, field] : PlaceKeys)
        place.*field = fmt::toNumber(settings.read(fmt::Application, fmt::Settings,
                                                   prefix + QString::fromLatin1(key), fmt::number(defaults.*field)));
    return place;
}

void saveWindowPlace(SettingsStore &settings, QStringView prefix, const WindowPlace &place)
{
    namespace fmt = settingsformat;
    for (const auto &[key, field] : PlaceKeys)
        settings.write(fmt::Application, fmt::Settings, prefix + QString::fromLatin1(key), fmt::number(place.*field));
}

}  // namespace tw
