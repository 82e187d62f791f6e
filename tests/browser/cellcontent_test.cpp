/*
 * Checks how a single cell is presented: hex text read back into bytes, bytes laid out as a dump,
 * and a heading that gives the cell's place and length.
 */
#include "browser/cellcontent.h"

#include <gtest/gtest.h>

using namespace tw;

TEST(CellContent, BinaryCellsReadBackAsTheirBytes)
{
    // An empty array and nullopt are different answers: "0x" is a binary value of no bytes, while
    // nullopt means the text is not a binary cell. Digits count in either case.
    const struct {
        const char16_t *text;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {u"0x", QByteArray()},
        {u"0x4D5A9000", QByteArray("MZ\x90\x00", 4)},
        {u"0x4d5a", QByteArray("MZ")},
        {u"0x4D5", std::nullopt},   // half a byte
        {u"0xZZ", std::nullopt},
        {u"4D5A", std::nullopt},    // no prefix: ordinary text
        {u"0x 4D", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(binaryCellBytes(QString::fromUtf16(c.text)), c.bytes) << QString::fromUtf16(c.text).toStdString();
}

TEST(CellContent, AHexDumpShowsOffsetsBytesAndPrintableText)
{
    // The lengths are passed because the literals hold zero bytes, where a plain C string would
    // end. The 19 bytes fill one row of 16 and leave three for a padded second row, whose offset
    // 00000010 is 16 in hex.
    const QByteArray bytes = QByteArray("RIFF\x24\x08\x00\x00WAVEfmt ", 16) + QByteArray("\x10\x00\x01", 3);
    EXPECT_EQ(hexDump(bytes),
              u"00000000  52 49 46 46 24 08 00 00  57 41 56 45 66 6D 74 20  |RIFF$...WAVEfmt |\n"
              "00000010  10 00 01                                          |...|\n"_qs);
    EXPECT_EQ(hexDump({}), QString());
}

TEST(CellContent, TheHeadingSaysWhereAndHowLong)
{
    EXPECT_EQ(cellHeading(u"CallHandler"_qs, 3, u"Note"_qs, u"abc"_qs, false),
              u"CallHandler, row 3, column Note \u2014 3 characters"_qs);
    // The ten characters are the prefix and eight digits, so the length given is four bytes.
    EXPECT_EQ(cellHeading(u"Greeting"_qs, 7, u"Recording"_qs, u"0x52494646"_qs, true),
              u"Greeting, row 7, column Recording \u2014 binary, 4 bytes"_qs);
    // A binary column's text that is no hex (edited by hand) counts characters.
    EXPECT_EQ(cellHeading(u"Greeting"_qs, 7, u"Recording"_qs, u"none"_qs, true),
              u"Greeting, row 7, column Recording \u2014 4 characters"_qs);
}
