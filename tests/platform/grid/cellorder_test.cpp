#include "platform/grid/cellorder.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace tw {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

int order(const char *a, const char *b)
{
    const QByteArray x(a);
    const QByteArray y(b);
    return sign(compareCells(cellOrderKey(x), cellOrderKey(y)));
}

TEST(CellOrder, ComparesNumbersByValueAndTextWithoutCase)
{
    struct Case {
        const char *a;
        const char *b;
        int expected;
    };
    const Case cases[] = {
        {"9", "10", -1},           // numbers by value, not by their first digit
        {"-2.5", "1e1", -1},       // signs and exponents
        {" 7 ", "7", 0},           // surrounding blanks do not make text
        {"+3", "3", 0},
        {"10", "abc", -1},         // numbers before text
        {"abc", "ABD", -1},        // case does not count
        {"Zebra", "apple", 1},
        {"same", "SAME", 0},
        {"ab", "abc", -1},         // a prefix first
        {"", "0", -1},             // empty cells first
        {"", "a", -1},
        {"inf", "1", 1},           // words the number parser knows stay text
        {"nan", "o", -1},
        {"12abc", "12", 1},        // a number must be the whole cell
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", 0},  // accented letters fold too
        {"\xc3\xa9", "f", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(order(c.a, c.b), c.expected);
        EXPECT_EQ(order(c.b, c.a), -c.expected);
    }
}

// A column that mixes numbers and text must still sort consistently; the
// plain rule "numbers when both parse, else text" would make 2 < 10, "10" <
// "1a" and "1a" < "2" at once.
TEST(CellOrder, MixedColumnIsTransitive)
{
    EXPECT_EQ(order("2", "10"), -1);
    EXPECT_EQ(order("10", "1a"), -1);
    EXPECT_EQ(order("2", "1a"), -1);
}

}  // namespace
}  // namespace tw
