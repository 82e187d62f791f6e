/*
 * Checks how two packed registry words become a four-part version, and how such a version is
 * compared with a required minimum. The comparison decides which products may start and which
 * menus are offered, so the cases sit close to those limits.
 */
#include "session/zorvaversion.h"

#include <gtest/gtest.h>

using namespace tw;

TEST(ZorvaVersion, DecodesTheRegistryWords)
{
    // Each word splits into two 16-bit halves. Major, minor and maintenance are read as the
    // decimal digits of the half's hex form, so 0x0012 gives 12 and not 18. The build is taken as
    // a signed number instead: 0x0064 gives 100 and 0xFFFF gives -1.
    const struct {
        quint32 version, build;
        int major, minor, maintenance, buildNo;
    } cases[] = {
        {0x00030001, 0x00010000, 3, 1, 1, 0},
        {0x00030001, 0x00000FFF, 3, 1, 0, 4095},
        {0x00040000, 0x00030063, 4, 0, 3, 99},
        {0x00040000, 0x00030064, 4, 0, 3, 100},
        {0x00040000, 0x00030078, 4, 0, 3, 120},
        {0x00040000, 0x00038000, 4, 0, 3, -32768},  // low word 8000 and above is negative
        {0x00040000, 0x0003FFFF, 4, 0, 3, -1},
        {0x000A0012, 0x00000000, 0, 12, 0, 0},      // a hex letter reads as 0; 0012 reads as 12
        {0x1A000003, 0x00000000, 1, 3, 0, 0},       // reading stops at the first non-digit
        {0x00000000, 0x00000000, 0, 0, 0, 0},       // no product
        {0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, -1},
    };
    for (const auto &c : cases) {
        const ProductVersion v = decodeProductVersion(c.version, c.build);
        EXPECT_EQ(v.major, c.major) << std::hex << c.version;
        EXPECT_EQ(v.minor, c.minor) << std::hex << c.version;
        EXPECT_EQ(v.maintenance, c.maintenance) << std::hex << c.build;
        EXPECT_EQ(v.build, c.buildNo) << std::hex << c.build;
    }
}

TEST(ZorvaVersion, ComparesFieldByFieldWithEqualityAtOrAbove)
{
    // The first field that differs decides: 4.1(0) build 0 is above 4.0(3) build 100 because of
    // its minor number alone. Only when all four are equal does equality count as reached.
    const struct {
        ProductVersion v;
        int major, minor, maintenance, build;
        bool atOrAbove;
    } cases[] = {
        {{3, 1, 1, 0}, 3, 1, 1, 0, true},
        {{3, 1, 0, 999}, 3, 1, 1, 0, false},
        {{3, 1, 0, 4095}, 3, 1, 1, 0, false},
        {{4, 0, 3, 99}, 4, 0, 3, 100, false},
        {{4, 0, 3, 100}, 4, 0, 3, 100, true},
        {{4, 1, 0, 0}, 4, 0, 3, 100, true},
        {{4, 0, 3, -1}, 4, 0, 3, 0, false},  // a negative build is below every other
        {{5, 0, 0, 0}, 4, 9, 9, 9999, true},
        {{0, 0, 0, 0}, 3, 1, 1, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isAtLeast(c.v, c.major, c.minor, c.maintenance, c.build), c.atOrAbove)
            << c.v.major << '.' << c.v.minor << '(' << c.v.maintenance << ") " << c.v.build;
}
