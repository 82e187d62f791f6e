/*
 * Computes where the explorer window's panes and splitter bars go, and loads and saves its place
 * in the settings. layoutExplorer is plain arithmetic from window size and splitter positions to
 * rectangles, and enlarges the window when the splitters need more room. The two bound functions
 * limit a splitter position before it is used.
 */
#include "browser/explorerlayout.h"

#include "platform/error.h"
#include "session/settingsstore.h"

#include <algorithm>
#include <utility>

namespace tw {

using namespace explorerlayout;

namespace {

// Borders of 4 pixels a side, a title bar and a menu bar, at 96 dots per inch.
constexpr WindowChrome DrawnFrame{120, 690};

// Loading and saving both go through this table, so they agree on the names. The keys are stored
// text: changing one loses the value saved under it.
const std::pair<const char *, float ExplorerPlace::*> SplitKeys[] = {
    {"SplitVer", &ExplorerPlace::splitVer},
    {"SplitHor", &ExplorerPlace::splitHor},
};

const std::pair<const char *, float WindowPlace::*> PlaceKeys[] = {
    {"Left", &WindowPlace::left},
    {"Top", &WindowPlace::top},
    {"Width", &WindowPlace::width},
    {"Height", &WindowPlace::height},
};

void readNumber(const SettingsStore &settings, QStringView prefix, const char *key, float &value)
{
    namespace fmt = settingsformat;
    try {
        // The assignment happens after the conversion has succeeded, so an Error leaves value as
        // it came in.
        value = fmt::toNumber(
            settings.read(fmt::Application, fmt::Settings, prefix + QString::fromLatin1(key), fmt::number(value)));
    } catch (const Error &) {
        // Unreadable: the designed value stays.
    }
}

}  // namespace

ExplorerLayout layoutExplorer(int windowWidth, int windowHeight, int splitVer, int splitHor, int treeLeft,
                              WindowChrome chrome)
{
    ExplorerLayout l;
    l.windowWidth = std::max(windowWidth, LeastSide);
    l.windowHeight = std::max(windowHeight, LeastSide);
    // The splitter positions are kept and the window grows to fit them, not the other way round.
    if (splitHor + LeastAboveHorizontal > l.windowHeight)
        l.windowHeight = splitHor + LeastAboveHorizontal;
    if (splitVer + LeastLeftOfVertical > l.windowWidth)
        l.windowWidth = splitVer + LeastLeftOfVertical;

    // The offsets below are meant for a window framed like DrawnFrame, so the difference is taken
    // out first: with a chrome height of 750 instead of 690, h is 60 less than the window's
    // height.
    const int w = l.windowWidth - chrome.width + DrawnFrame.width;
    const int h = l.windowHeight - chrome.height + DrawnFrame.height;
    const auto atLeast0 = [](int v) { return std::max(0, v); };

    l.tree = {treeLeft, TreeTop, atLeast0(splitVer - 100), atLeast0(h - 800)};
    // With splitVer 3000 and w 10000, the right-hand panes start at 3050 and are 6800 wide, which
    // ends them 150 before the edge.
    const int rightLeft = splitVer + 50;
    const int rightWidth = atLeast0(w - splitVer - 200);
    l.grid = {rightLeft, GridTop, rightWidth, atLeast0(GridTop + splitHor - 100)};
    l.description = {rightLeft, splitHor + 100, rightWidth, atLeast0(h - splitHor - ExitHeight - 950)};
    l.cmdExit = {w - 1130, h - 1150, ExitWidth, ExitHeight};
    l.splitterHor = {splitVer, splitHor, atLeast0(w - splitVer), HorizontalBarHeight};
    l.splitterVertical = {splitVer, 0, VerticalBarWidth, h};
    return l;
}

// Uses one margin for both edges, so the window must be at least two margins wide for the result
// to keep both.
int boundSplitVer(int left, int windowWidth)
{
    if (left < LeastLeftOfVertical)
        return LeastLeftOfVertical;
    if (left > windowWidth - LeastLeftOfVertical)
        return windowWidth - LeastLeftOfVertical;
    return left;
}

int boundSplitHor(int top, int windowHeight)
{
    if (top < LeastAboveHorizontal)
        return LeastAboveHorizontal;
    if (top > windowHeight - LeastAboveHorizontal)
        return windowHeight - LeastAboveHorizontal;
    return top;
}

ExplorerPlace loadExplorerPlace(const SettingsStore &settings, QStringView prefix)
{
    ExplorerPlace place;
    // Each key is read on its own, so one unreadable entry costs that value and not the others.
    for (const auto &[key, field] : PlaceKeys)
        readNumber(settings, prefix, key, place.window.*field);
    for (const auto &[key, field] : SplitKeys)
        readNumber(settings, prefix, key, place.*field);
    return place;
}

void saveExplorerPlace(SettingsStore &settings, QStringView prefix, const ExplorerPlace &place)
{
    namespace fmt = settingsformat;
    saveWindowPlace(settings, prefix, place.window);
    for (const auto &[key, field] : SplitKeys)
        settings.write(fmt::Application, fmt::Settings, prefix + QString::fromLatin1(key), fmt::number(place.*field));
}

}  // namespace tw
