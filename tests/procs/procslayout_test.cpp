/*
 * Checks the pure layout functions of the stored procedure windows: each takes a window size and
 * mostly the frame's size, and returns rectangles in twips. The tables give outer window sizes,
 * from which the frame (WindowChrome) is taken off to get the client area that the controls are
 * placed in. Beside the fixed numbers, some tests work out the margins again from the results, so
 * a wrong number in a table shows up as well. The loading notice is placed from the main window's
 * rectangle alone.
 */
#include "procs/procslayout.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::procs;

namespace {

int right(const TwipsRect &r)
{
    return r.left + r.width;
}

int bottom(const TwipsRect &r)
{
    return r.top + r.height;
}

// With the frame it was drawn for the browser gets the drawn places; any
// other frame keeps the margins to the client area's edges; a window smaller
// than the least size is laid out for the least size.
TEST(StoredProcsLayout, FollowsTheWindowWithTheMarginsOfTheDrawnFrame)
{
    // In the first row the client area is 13130 - 120 = 13010 wide and 4665 - 690 = 3975 high. The
    // close button then starts at 13010 - 35 - 1035 = 11940 and 3975 - 30 - 405 = 3540, the grids
    // get 3975 - 80 - 330 = 3565, and the tab gets 13010 - 20 - 8790 = 4200.
    const struct {
        int width, height;
        WindowChrome chrome;
        int closeLeft, buttonTop, gridHeight, tabWidth;
    } cases[] = {
        {13130, 4665, {120, 690}, 11940, 3540, 3565, 4200},
        {13130, 8500, {16, 900}, 12044, 7165, 7190, 4304},
        {100, 100, {120, 690}, 11425, 1275, 1300, 3685},   // the least size, 12615 x 2400
        {100, 100, {16, 900}, 11529, 1065, 1090, 3789},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.chrome.width << " x "
                                        << c.chrome.height);
        const StoredProcsLayout l = layoutStoredProcs(c.width, c.height, c.chrome);
        EXPECT_EQ(l.windowWidth, std::max(c.width, 12615));
        EXPECT_EQ(l.windowHeight, std::max(c.height, 2400));
        EXPECT_EQ(l.cmdClose, (TwipsRect{c.closeLeft, c.buttonTop, 1035, 405}));
        EXPECT_EQ(l.cmdViewSource, (TwipsRect{c.closeLeft - 1320, c.buttonTop, 1215, 405}));
        // 1190 is the drawn frame's 120 plus the margin of 35 plus the button's 1035, so with that
        // frame the button starts 3825 left of the window's outer edge. With any frame it keeps
        // its distance to the close button.
        EXPECT_EQ(l.cmdExecute, (TwipsRect{c.closeLeft + 1190 - 3825, c.buttonTop, 1215, 405}));
        EXPECT_EQ(l.gridSPs, (TwipsRect{30, 330, 3825, c.gridHeight}));
        EXPECT_EQ(l.gridParams, (TwipsRect{3930, 330, 4785, c.gridHeight}));
        EXPECT_EQ(l.tabInfo, (TwipsRect{8790, 150, c.tabWidth, c.gridHeight - 300}));
        EXPECT_EQ(l.lblStoredProcs.left, 60);
        EXPECT_EQ(l.lblParameters.left, 3960);

        // Taken from the returned window size, not from the row: the rows of 100 x 100 are laid
        // out for the larger least size.
        const int clientWidth = l.windowWidth - c.chrome.width;
        const int clientHeight = l.windowHeight - c.chrome.height;
        EXPECT_EQ(clientWidth - right(l.cmdClose), 35);
        EXPECT_EQ(clientWidth - right(l.tabInfo), 20);
        EXPECT_EQ(clientHeight - bottom(l.cmdClose), 30);
        EXPECT_EQ(clientHeight - bottom(l.gridParams), 80);
        // The buttons stand under the tab, not under the grids, so the tab must end above them;
        // the grids reach further down beside them.
        EXPECT_LT(bottom(l.tabInfo), l.cmdExecute.top);
        EXPECT_LT(right(l.gridParams), l.tabInfo.left);
    }
}

TEST(ProcSourceLayout, TheEditorTakesTheClientArea)
{
    // The last row has 50 - 16 = 34 left in width, but 50 - 600 = -550 in height, which becomes 0.
    const struct {
        int width, height;
        WindowChrome chrome;
        TwipsRect editor;
    } cases[] = {
        {4680, 3195, {100, 400}, {0, 0, 4580, 2795}},  // the drawn frame: W - 100, H - 400
        {10000, 8500, {16, 600}, {0, 0, 9984, 7900}},
        {50, 50, {16, 600}, {0, 0, 34, 0}},             // never a negative size
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(layoutProcSource(c.width, c.height, c.chrome).editor, c.editor);
    }
}

TEST(ProcExecuteLayout, FollowsTheWindowAndNeverShrinksBelowItsLeastSize)
{
    // First row: the client area is 7880 x 4595, so the exit button starts at 7880 - 15 - 975 =
    // 6890 and 4595 - 60 - 375 = 4160. The grid ends at the same right margin of 15 and 345 above
    // the buttons.
    const struct {
        int width, height;
        WindowChrome chrome;
        TwipsRect grid;
        int buttonTop, exitLeft;
    } cases[] = {
        {8000, 5000, {120, 405}, {60, 60, 7805, 3755}, 4160, 6890},
        {8000, 5000, {16, 500}, {60, 60, 7909, 3660}, 4065, 6994},
        {100, 100, {120, 405}, {60, 60, 5565, 1485}, 1890, 4650},  // the least size, 5760 x 2730
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.chrome.width << " x "
                                        << c.chrome.height);
        const ProcExecuteLayout l = layoutProcExecute(c.width, c.height, c.chrome);
        EXPECT_EQ(l.windowWidth, std::max(c.width, 5760));
        EXPECT_EQ(l.windowHeight, std::max(c.height, 2730));
        EXPECT_EQ(l.gridParams, c.grid);
        EXPECT_EQ(l.cmdExecute, (TwipsRect{60, c.buttonTop, 975, 375}));
        EXPECT_EQ(l.cmdExit, (TwipsRect{c.exitLeft, c.buttonTop, 975, 375}));
        EXPECT_EQ(l.windowHeight - c.chrome.height - bottom(l.cmdExit), 60);
        EXPECT_EQ(l.windowWidth - c.chrome.width - right(l.cmdExit), 15);
        EXPECT_LT(bottom(l.gridParams), l.cmdExecute.top);
    }
}

TEST(LoadingNoticePlace, CentredOnTheMainWindowBelowItsTop)
{
    // The left edge is main.left + (main.width - 5325) / 2 and the top is 1700 below the main
    // window's. Second row: 4675 / 2 = 2337.5 gives 2338. Third row: -3000 - 662.5 = -3662.5 gives
    // -3663, where cutting off the fraction would give -3662.
    const struct {
        TwipsRect main;
        TwipsRect notice;
    } cases[] = {
        {{1000, 1000, 12165, 6285}, {4420, 2700, 5325, 900}},
        {{0, 0, 10000, 8000}, {2338, 1700, 5325, 900}},  // half a twip rounds away from zero
        {{-3000, 200, 4000, 3000}, {-3663, 1900, 5325, 900}},  // wider than a narrow main window
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.main.left << "," << c.main.top << " " << c.main.width);
        EXPECT_EQ(loadingNoticePlace(c.main), c.notice);
    }
}

}  // namespace
