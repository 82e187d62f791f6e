#include "session/mainlayout.h"

#include <gtest/gtest.h>

using namespace tw;

TEST(MainLayout, FollowsTheWindowAndKeepsItsLimits)
{
    const MainLayout l = layoutMainWindow(12165, 6285, 3150, {0, 680});
    EXPECT_EQ(l.splitter, (TwipsRect{0, 3150, 12165, 105}));
    EXPECT_EQ(l.gridData, (TwipsRect{0, 3255, 12025, 6285 - 3150 - 105 - 680}));
    EXPECT_EQ(l.tabInfo, (TwipsRect{7320, 0, 12165 - 7320 - 140, 3150}));
    EXPECT_EQ(l.infoPane, (TwipsRect{30, 360, 12165 - 7320 - 140 - 90, 3150 - 400}));
    EXPECT_EQ(l.txtRows.top, 2850);
    EXPECT_EQ(l.lblRows.top, 2890);
    EXPECT_EQ(l.cmdBack.top, 2830);
    EXPECT_EQ(l.gridColumns.height, 3150 - 60 - 400);
    EXPECT_EQ(l.gridTables.height, l.gridColumns.height);

    const struct {
        int width, height, splitter;
        int expectWidth, expectHeight, expectSplitter;
    } cases[] = {
        {9000, 3000, 2500, 11285, 4000, 2440},  // too small springs back; the splitter keeps 1560 below it
        {12000, 8500, 500, 12000, 8500, 1215},  // dragged above the highest place
        {12000, 5000, 4000, 12000, 5000, 3440}, // a smaller window moves the splitter up
        {12000, 8500, 2500, 12000, 8500, 2500},
    };
    for (const auto &c : cases) {
        const MainLayout m = layoutMainWindow(c.width, c.height, c.splitter, {});
        EXPECT_EQ(m.windowWidth, c.expectWidth);
        EXPECT_EQ(m.windowHeight, c.expectHeight);
        EXPECT_EQ(m.splitterTop, c.expectSplitter) << c.width << 'x' << c.height << " at " << c.splitter;
    }
}

TEST(MainLayout, SplitterDragStaysBetweenItsLimits)
{
    const struct {
        int top, pointerY, height, expected;
    } cases[] = {
        {1000, 50, 8500, 1215},  // above the highest place: back to it
        {3000, 40, 8500, 3040},  // normal move by the pointer's offset
        {3000, -200, 8500, 2800},
        {7000, 30, 8500, 6940},  // too close to the bottom edge
        {6940, 30, 8500, 6970},  // exactly 1560 left: it may still move
    };
    for (const auto &c : cases)
        EXPECT_EQ(dragSplitter(c.top, c.pointerY, c.height), c.expected) << c.top << " + " << c.pointerY;
}

TEST(MainLayout, WidgetsStayInsideTheClientArea)
{
    // Outer 12000 x 8000 twips; borders take up to 200 across, title, menu and
    // status bars 1200 down: the grid ends where the status bar begins.
    const struct {
        WindowChrome chrome;
        int gridWidth, tabWidth;
    } cases[] = {
        {{200, 1200}, 12000 - 200, 12000 - 200 - 7320},  // borders wider than the right margin
        {{0, 1200}, 12000 - 140, 12000 - 140 - 7320},    // no borders: the margin stays
        {{60, 300}, 12000 - 140, 12000 - 140 - 7320},
    };
    for (const auto &c : cases) {
        const MainLayout l = layoutMainWindow(12000, 8000, 3000, c.chrome);
        EXPECT_EQ(l.gridData.top + l.gridData.height, 8000 - c.chrome.height) << c.chrome.height;
        EXPECT_EQ(l.gridData.width, c.gridWidth) << c.chrome.width;
        EXPECT_EQ(l.tabInfo.width, c.tabWidth) << c.chrome.width;
        EXPECT_EQ(l.splitter.width, 12000 - c.chrome.width);
    }
}
