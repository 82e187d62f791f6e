#include "procs/procslayout.h"

#include <algorithm>
#include <cmath>

namespace tw::procs {

using namespace procslayout;

namespace {

// The frames the rules were drawn for: borders of 4 pixels a side, a title
// bar, and for the browser a menu bar under it (at 96 dots per inch). The
// source viewer's rule leaves the editor exactly its client area.
constexpr WindowChrome BrowserFrame{120, 690};
constexpr WindowChrome SourceFrame{100, 400};
constexpr WindowChrome ExecuteFrame{120, 405};

// The outer size the rules would see for the same client area with the
// frame they were drawn for.
struct DrawnSize {
    int width;
    int height;
};

DrawnSize drawnSize(int windowWidth, int windowHeight, WindowChrome chrome, WindowChrome drawn)
{
    return {windowWidth - chrome.width + drawn.width, windowHeight - chrome.height + drawn.height};
}

}  // namespace

StoredProcsLayout layoutStoredProcs(int windowWidth, int windowHeight, WindowChrome chrome)
{
    StoredProcsLayout l;
    l.windowWidth = std::max(windowWidth, BrowserLeastWidth);
    l.windowHeight = std::max(windowHeight, BrowserLeastHeight);
    const auto [w, h] = drawnSize(l.windowWidth, l.windowHeight, chrome, BrowserFrame);

    l.lblStoredProcs = {60, 120, 3795, 210};
    l.lblParameters = {3960, 120, 4755, 210};
    const int gridHeight = std::max(0, h - 1100);
    l.gridSPs = {30, 330, 3825, gridHeight};
    l.gridParams = {3930, 330, 4785, gridHeight};
    l.tabInfo = {8790, 150, std::max(0, w - 8790 - 140), std::max(0, gridHeight - 300)};
    l.cmdClose = {w - 1190, h - 1125, 1035, 405};
    l.cmdViewSource = {l.cmdClose.left - 1320, l.cmdClose.top, 1215, 405};
    l.cmdExecute = {w - 3825, l.cmdClose.top, 1215, 405};
    return l;
}

ProcSourceLayout layoutProcSource(int windowWidth, int windowHeight, WindowChrome chrome)
{
    const auto [w, h] = drawnSize(windowWidth, windowHeight, chrome, SourceFrame);
    return {{0, 0, std::max(0, w - 100), std::max(0, h - 400)}};
}

ProcExecuteLayout layoutProcExecute(int windowWidth, int windowHeight, WindowChrome chrome)
{
    ProcExecuteLayout l;
    l.windowWidth = std::max(windowWidth, ExecuteLeastWidth);
    l.windowHeight = std::max(windowHeight, ExecuteLeastHeight);
    const auto [w, h] = drawnSize(l.windowWidth, l.windowHeight, chrome, ExecuteFrame);

    l.gridParams = {60, 60, std::max(0, w - 195), std::max(0, h - 1245)};
    l.cmdExecute = {60, h - 840, 975, 375};
    l.cmdExit = {w - 1110, h - 840, 975, 375};
    return l;
}

TwipsRect loadingNoticePlace(const TwipsRect &mainWindow)
{
    const double left = mainWindow.left + mainWindow.width / 2.0 - NoticeWidth / 2.0;
    return {int(std::lround(left)), mainWindow.top + NoticeBelowMainTop, NoticeWidth, NoticeHeight};
}

}  // namespace tw::procs
