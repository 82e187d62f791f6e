#include "query/builderlayout.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

TEST(QueryBuilderLayout, FollowsTheWindowAndNeverShrinksBelowItsLeastSize)
{
    const WindowChrome chrome{120, 750};
    const struct {
        int width, height;
        int editorWidth, buttonLeft, gridWidth, gridHeight;
    } cases[] = {
        {10000, 8500, 8680, 8745, 9760, 8500 - 750 - 2880},
        {12000, 9000, 10680, 10745, 11760, 9000 - 750 - 2880},
        {1000, 1000, 2680, 2745, 3760, 3600 - 750 - 2880},  // the least size: 4000 x 3600
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const QueryBuilderLayout l = layoutQueryBuilder(c.width, c.height, chrome);
        EXPECT_EQ(l.editor, (TwipsRect{30, 30, c.editorWidth, 2775}));
        EXPECT_EQ(l.cmdExecute, (TwipsRect{c.buttonLeft, 30, 1095, 315}));
        EXPECT_EQ(l.cmdPreviousQueries, (TwipsRect{c.buttonLeft, 420, 1095, 315}));
        EXPECT_EQ(l.gridSql, (TwipsRect{30, 2850, c.gridWidth, std::max(0, c.gridHeight)}));
        // Everything stays inside the client area.
        EXPECT_LE(l.gridSql.top + l.gridSql.height, l.windowHeight - chrome.height);
        EXPECT_LE(l.cmdExecute.left + l.cmdExecute.width, l.windowWidth - chrome.width);
    }
}

TEST(FavoritesManagerLayout, SplitsTheWidthAndKeepsTheButtonsUnderTheList)
{
    // With the frame the layout was drawn for, the places are the drawn ones.
    const FavoritesManagerLayout l = layoutFavoritesManager(12000, 5000, {120, 450});
    EXPECT_EQ(l.listQueryNames, (TwipsRect{60, 60, 4635, 3980}));
    EXPECT_EQ(l.editor, (TwipsRect{4800, 60, 7035, 4490}));
    EXPECT_EQ(l.cmdDelete, (TwipsRect{60, 4175, 975, 375}));
    EXPECT_EQ(l.cmdRename, (TwipsRect{1080, 4175, 975, 375}));
    EXPECT_EQ(l.cmdExit, (TwipsRect{3720, 4175, 975, 375}));

    // A taller frame moves the foot up by what it takes more; the least size holds.
    const FavoritesManagerLayout small = layoutFavoritesManager(100, 100, {120, 600});
    EXPECT_EQ(small.windowWidth, 10215);
    EXPECT_EQ(small.windowHeight, 1800);
    EXPECT_EQ(small.cmdDelete.top, 1800 - 600 + 450 - 825);
    EXPECT_EQ(small.cmdDelete.top + small.cmdDelete.height, 1800 - 600);
}

}  // namespace
