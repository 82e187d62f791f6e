#include "query/builderlayout.h"

#include <algorithm>

namespace tw {

using namespace builderlayout;

WindowPlace loadQueryBuilderPlace(const SettingsStore &settings)
{
    return loadWindowPlace(settings, u"Query");
}

void saveQueryBuilderPlace(SettingsStore &settings, const WindowPlace &place)
{
    saveWindowPlace(settings, u"Query", place);
}

QueryBuilderLayout layoutQueryBuilder(int windowWidth, int windowHeight, WindowChrome chrome)
{
    QueryBuilderLayout l;
    l.windowWidth = std::max(windowWidth, LeastWidth);
    l.windowHeight = std::max(windowHeight, LeastHeight);
    const int w = l.windowWidth;
    const int clientHeight = l.windowHeight - chrome.height;
    l.editor = {30, 30, w - 1320, 2775};
    l.cmdExecute = {w - 1255, 30, 1095, 315};
    l.cmdPreviousQueries = {l.cmdExecute.left, 420, 1095, 315};
    // Reckoned on the outer height the grid's foot (and its scroll bar) would
    // lie below the window's edge: it ends a margin above the client's foot.
    l.gridSql = {30, 2850, w - 240, std::max(0, clientHeight - 2850 - 30)};
    return l;
}

FavoritesManagerLayout layoutFavoritesManager(int windowWidth, int windowHeight, WindowChrome chrome)
{
    FavoritesManagerLayout l;
    l.windowWidth = std::max(windowWidth, ManagerLeastWidth);
    l.windowHeight = std::max(windowHeight, ManagerLeastHeight);
    const int w = l.windowWidth;
    // The heights were reckoned for a frame that took 450 twips; with the
    // frame this desktop draws, the same client height gives the same places.
    const int h = l.windowHeight - chrome.height + 450;
    const int listWidth = w / 2 - 1365;
    l.listQueryNames = {60, 60, listWidth, std::max(0, h - 1020)};
    l.editor = {listWidth + 165, 60, w - listWidth - 330, std::max(0, h - 510)};
    l.cmdDelete = {60, h - 825, 975, 375};
    l.cmdRename = {1080, h - 825, 975, 375};
    l.cmdExit = {listWidth - 915, h - 825, 975, 375};
    return l;
}

}  // namespace tw
