/*
 * Checks how registryValueText() shows each kind of data: strings unchanged, numbers as signed
 * decimals, and bytes as two upper-case hex digits, each pair followed by a space.
 */
#include "registry/registryvaluetext.h"

#include <gtest/gtest.h>

namespace tw::registry::test {
namespace {

TEST(RegistryValueText, ShowsEachKindOfData)
{
    // Byte data with zeros in it passes its length, as it would otherwise end at the first zero.
    const struct {
        RegData data;
        QString text;
    } cases[] = {
        {u"C:\\Program Files\\Nimbrel"_qs, u"C:\\Program Files\\Nimbrel"_qs},
        {u""_qs, u""_qs},
        {qint32(0), u"0"_qs},
        {qint32(485), u"485"_qs},
        {qint32(-1), u"-1"_qs},  // 0xFFFFFFFF
        {qint32(INT32_MIN), u"-2147483648"_qs},
        {QByteArray("\x01\x02\x0a\xab\xff", 5), u"01 02 0A AB FF "_qs},
        {QByteArray(), u""_qs},
        // An expandable string "%P%" and a multi-string "a", "" as stored.
        {QByteArray("%\0P\0%\0\0\0", 8), u"25 00 50 00 25 00 00 00 "_qs},
        {QByteArray("a\0\0\0\0\0", 6), u"61 00 00 00 00 00 "_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(registryValueText(c.data), c.text) << c.data.index();
}

}  // namespace
}  // namespace tw::registry::test
