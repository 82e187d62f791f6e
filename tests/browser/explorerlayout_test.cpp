/*
 * Checks the arithmetic behind an explorer window: where its parts go for a given size, how far
 * the two splitters may move, and how position and splitters are loaded and saved. The layout is a
 * pure calculation from sizes, splitter positions and frame measures, so it is tested with plain
 * numbers and no window. The settings tests run against an in-memory store, where the same key
 * prefix has to be used for saving and loading.
 */
#include "browser/explorerlayout.h"
#include "fixtures/fakes.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The frame the rules were drawn for: the parts land on the rules' numbers.
constexpr WindowChrome Drawn{120, 690};

struct LayoutCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits
    // and underscores only.
    const char *name;
    int width, height, splitVer, splitHor, treeLeft;
    WindowChrome chrome;
    // Filled in the order window width and height, tree, grid, description, exit button, vertical
    // splitter, horizontal splitter. Each rectangle is left, top, width, height.
    ExplorerLayout expected;
};

class ExplorerLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The parts are compared one by one, so that a failure names the part that is off and the others
// are still checked.
TEST_P(ExplorerLayoutTest, PlacesEveryPart)
{
    const LayoutCase &c = GetParam();
    const ExplorerLayout l = layoutExplorer(c.width, c.height, c.splitVer, c.splitHor, c.treeLeft, c.chrome);
    EXPECT_EQ(l.windowWidth, c.expected.windowWidth);
    EXPECT_EQ(l.windowHeight, c.expected.windowHeight);
    EXPECT_EQ(l.tree, c.expected.tree);
    EXPECT_EQ(l.grid, c.expected.grid);
    EXPECT_EQ(l.description, c.expected.description);
    EXPECT_EQ(l.cmdExit, c.expected.cmdExit);
    EXPECT_EQ(l.splitterVertical, c.expected.splitterVertical);
    EXPECT_EQ(l.splitterHor, c.expected.splitterHor);
}

// In "Designed" the grid starts at 4000 + 50 and is 12000 - 4000 - 200 = 7800 wide; the tree is
// 7000 - 690 - 110 = 6200 high. The window must be at least 2610 wider than splitVer and 2000
// higher than splitHor: "SplittersForceGrowth" gets 4000 + 2610 = 6610 by 3000 + 2000 = 5000. In
// "LeastSize", with both splitters at 0, the tree's width and the grid's height stop at 0 instead
// of going negative.
INSTANTIATE_TEST_SUITE_P(
    ResizeForm, ExplorerLayoutTest,
    ::testing::Values(
        LayoutCase{"Designed", 12000, 7000, 4000, 3000, 60, Drawn,
                   {12000, 7000, {60, 60, 3900, 6200}, {4050, 60, 7800, 2960}, {4050, 3100, 7800, 2675},
                    {10870, 5850, 975, 375}, {4000, 0, 50, 7000}, {4000, 3000, 8000, 80}}},
        // The configuration's tree starts further left; nothing else moves.
        LayoutCase{"TreeLeft", 12000, 7000, 4000, 3000, 30, Drawn,
                   {12000, 7000, {30, 60, 3900, 6200}, {4050, 60, 7800, 2960}, {4050, 3100, 7800, 2675},
                    {10870, 5850, 975, 375}, {4000, 0, 50, 7000}, {4000, 3000, 8000, 80}}},
        // Below 1000 a side grows to 1000, then the splitters ask for more.
        LayoutCase{"LeastSize", 500, 600, 0, 0, 60, Drawn,
                   {2610, 2000, {60, 60, 0, 1200}, {50, 60, 2410, 0}, {50, 100, 2410, 675},
                    {1480, 850, 975, 375}, {0, 0, 50, 2000}, {0, 0, 2610, 80}}},
        LayoutCase{"SplittersForceGrowth", 5000, 4000, 4000, 3000, 60, Drawn,
                   {6610, 5000, {60, 60, 3900, 4200}, {4050, 60, 2410, 2960}, {4050, 3100, 2410, 675},
                    {5480, 3850, 975, 375}, {4000, 0, 50, 5000}, {4000, 3000, 2610, 80}}},
        LayoutCase{"LargeWindow", 20000, 15000, 6000, 9000, 60, Drawn,
                   {20000, 15000, {60, 60, 5900, 14200}, {6050, 60, 13800, 8960}, {6050, 9100, 13800, 4675},
                    {18870, 13850, 975, 375}, {6000, 0, 50, 15000}, {6000, 9000, 14000, 80}}},
        // A taller frame: the parts keep their margins to the client area.
        LayoutCase{"TallerFrame", 12000, 7000, 4000, 3000, 60, WindowChrome{120, 900},
                   {12000, 7000, {60, 60, 3900, 5990}, {4050, 60, 7800, 2960}, {4050, 3100, 7800, 2465},
                    {10870, 5640, 975, 375}, {4000, 0, 50, 6790}, {4000, 3000, 8000, 80}}}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

// The vertical splitter keeps 2610 from both sides and the horizontal one 2000, so a side of 12000
// allows 2610 to 9390 and 2000 to 10000. At 4000 the vertical far bound is 4000 - 2610 = 1390,
// below the near one: 3000 is past it and gives 1390, while 100 is not and gives 2610.
TEST(ExplorerSplitters, StayWithinTheirBounds)
{
    struct Case {
        // windowSide serves as the width for the vertical splitter and as the height for the
        // horizontal one.
        int position, windowSide, vertical, horizontal;
    };
    const Case cases[] = {
        {0, 12000, 2610, 2000},       // far left / far up
        {2000, 12000, 2610, 2000},
        {2610, 12000, 2610, 2610},
        {5000, 12000, 5000, 5000},
        {9390, 12000, 9390, 9390},
        {9391, 12000, 9390, 9391},
        {11000, 12000, 9390, 10000},  // far right / far down
        // A window too small for both bounds: the far one wins above the near one.
        {3000, 4000, 1390, 2000},
        {100, 4000, 2610, 2000},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(boundSplitVer(c.position, c.windowSide), c.vertical) << c.position << " in " << c.windowSide;
        EXPECT_EQ(boundSplitHor(c.position, c.windowSide), c.horizontal) << c.position << " in " << c.windowSide;
    }
}

TEST(ExplorerPlaceSettings, DefaultsAndUnreadableValuesSkipped)
{
    test::MemorySettings settings;
    // Nothing is stored yet, so each number checked below is a default.
    const ExplorerPlace defaults = loadExplorerPlace(settings, u"reg");
    EXPECT_EQ(defaults.window.left, 1000);
    EXPECT_EQ(defaults.window.top, 1000);
    EXPECT_EQ(defaults.window.width, 12000);
    EXPECT_EQ(defaults.window.height, 7000);
    EXPECT_EQ(defaults.splitVer, 4000);
    EXPECT_EQ(defaults.splitHor, 3000);

    // A key is "Settings/", the prefix and the field's name. Each value is judged by itself: "abc"
    // and the empty text fall back to their defaults while the numbers beside them are still
    // taken.
    settings.values[QStringLiteral("Settings/configLeft")] = QStringLiteral("250");
    settings.values[QStringLiteral("Settings/configTop")] = QStringLiteral("abc");
    settings.values[QStringLiteral("Settings/configSplitVer")] = QStringLiteral("5000");
    settings.values[QStringLiteral("Settings/configSplitHor")] = QString();
    settings.values[QStringLiteral("Settings/regWidth")] = QStringLiteral("9000");
    const ExplorerPlace config = loadExplorerPlace(settings, u"config");
    EXPECT_EQ(config.window.left, 250);
    EXPECT_EQ(config.window.top, 1000);
    EXPECT_EQ(config.window.width, 12000);  // another prefix's value
    EXPECT_EQ(config.splitVer, 5000);
    EXPECT_EQ(config.splitHor, 3000);
}

TEST(ExplorerPlaceSettings, SavesTheSixKeysUnderThePrefix)
{
    test::MemorySettings settings;
    // The six numbers differ from each other and from the defaults, so neither swapped fields nor
    // a load that falls back to defaults could pass.
    saveExplorerPlace(settings, u"reg", {{1100, 1200, 13000, 8000}, 4500, 3500});
    const QMap<QString, QString> expected{
        {QStringLiteral("Settings/regLeft"), QStringLiteral("1100")},
        {QStringLiteral("Settings/regTop"), QStringLiteral("1200")},
        {QStringLiteral("Settings/regWidth"), QStringLiteral("13000")},
        {QStringLiteral("Settings/regHeight"), QStringLiteral("8000")},
        {QStringLiteral("Settings/regSplitVer"), QStringLiteral("4500")},
        {QStringLiteral("Settings/regSplitHor"), QStringLiteral("3500")},
    };
    // Compares the whole map, so an extra key would fail as well as a missing one.
    EXPECT_EQ(settings.values, expected);
    const ExplorerPlace back = loadExplorerPlace(settings, u"reg");
    EXPECT_EQ(back.window.height, 8000);
    EXPECT_EQ(back.splitHor, 3500);
}

}  // namespace
}  // namespace tw
