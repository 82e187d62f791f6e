#pragma once

#include <QStringView>

namespace tw {

class SettingsStore;

// Where a secondary window stands, in twips, as the user's settings keep it:
// four keys named by a prefix ("Query" gives "QueryLeft", "QueryTop",
// "QueryWidth", "QueryHeight"). Every such window starts at 1000,1000 with
// 10000 x 8500 until the user has moved it.
struct WindowPlace {
    float left = 1000;
    float top = 1000;
    float width = 10000;
    float height = 8500;
};

// Throws Error 13 "Type mismatch" when a stored value is no number.
WindowPlace loadWindowPlace(const SettingsStore &settings, QStringView prefix);
void saveWindowPlace(SettingsStore &settings, QStringView prefix, const WindowPlace &place);

}  // namespace tw
