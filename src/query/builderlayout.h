#pragma once

#include "session/twips.h"
#include "session/windowplace.h"

namespace tw {

class SettingsStore;

// Where the query builder stands ("QueryLeft", "QueryTop", "QueryWidth",
// "QueryHeight").
// Throws Error 13 "Type mismatch" when a stored value is no number.
WindowPlace loadQueryBuilderPlace(const SettingsStore &settings);
void saveQueryBuilderPlace(SettingsStore &settings, const WindowPlace &place);

// The query builder's arrangement for a window size, in twips. Widths are
// reckoned on the outer width; the result grid reaches down to the bottom of
// the client area, whatever the title and menu bars take.
struct QueryBuilderLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    TwipsRect editor;
    TwipsRect cmdExecute;
    TwipsRect cmdPreviousQueries;
    TwipsRect gridSql;
};

namespace builderlayout {
inline constexpr int LeastWidth = 4000;
inline constexpr int LeastHeight = 3600;
inline constexpr int ManagerLeastWidth = 10215;
inline constexpr int ManagerLeastHeight = 1800;
}  // namespace builderlayout

QueryBuilderLayout layoutQueryBuilder(int windowWidth, int windowHeight, WindowChrome chrome);

// The favourites manager's arrangement: the name list and the buttons under
// it on the left half, the query on the right.
struct FavoritesManagerLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    TwipsRect listQueryNames;
    TwipsRect editor;
    TwipsRect cmdDelete;
    TwipsRect cmdRename;
    TwipsRect cmdExit;
};

FavoritesManagerLayout layoutFavoritesManager(int windowWidth, int windowHeight, WindowChrome chrome);

}  // namespace tw
