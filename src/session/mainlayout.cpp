/*
 * Computes widget rectangles and splitter positions in twips from plain numbers, with no widget
 * involved. layoutMainWindow first raises the window size to its minimum, then clamps the
 * splitter, and derives the rectangles from those corrected values. dragSplitter works out a new
 * splitter top, which layoutMainWindow clamps when it is given it.
 */
#include "session/mainlayout.h"

#include <algorithm>

namespace tw {

using namespace mainlayout;

MainLayout layoutMainWindow(int windowWidth, int windowHeight, int splitterTop, WindowChrome chrome)
{
    MainLayout l;
    l.windowWidth = std::max(windowWidth, LeastWidth);
    l.windowHeight = std::max(windowHeight, LeastHeight);
    l.splitterTop = std::max(splitterTop, HighestSplitter);
    // The height is at least 4000 by now, so the result is at least 4000 - 1560 = 2440 and cannot
    // undercut HighestSplitter, 1215.
    if (l.windowHeight - l.splitterTop < LeastBelowSplitter)
        l.splitterTop = l.windowHeight - LeastBelowSplitter;

    const int w = l.windowWidth;
    const int s = l.splitterTop;
    const int clientWidth = w - chrome.width;
    const int clientHeight = l.windowHeight - chrome.height;
    // Right margins as reckoned on the outer width, unless the borders take more.
    auto widthFrom = [&](int left) { return std::min(w - left - 140, clientWidth - left); };
    l.splitter = {0, s, clientWidth, SplitterHeight};
    l.gridData = {0, s + SplitterHeight, widthFrom(0), std::max(0, clientHeight - s - SplitterHeight)};
    l.tabInfo = {7320, 0, widthFrom(7320), s};
    l.infoPane = {30, 360, l.tabInfo.width - 90, l.tabInfo.height - 400};
    l.txtRows = {2520, s - 300, 1035, 285};
    l.lblRows = {1440, s - 260, 1035, 240};
    l.cmdBack = {60, s - 320, 855, 315};
    l.gridColumns = {3660, 60, 3585, s - 60 - 400};
    l.gridTables = {60, 60, 3525, l.gridColumns.height};
    return l;
}

int dragSplitter(int splitterTop, int pointerY, int windowHeight)
{
    // The limits test the present top, not the sum, so a single step can return a top outside
    // them.
    if (splitterTop < HighestSplitter)
        return HighestSplitter;
    if (windowHeight - splitterTop >= LeastBelowSplitter)
        return splitterTop + pointerY;
    return windowHeight - LeastBelowSplitter;
}

}  // namespace tw
