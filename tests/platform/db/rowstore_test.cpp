#include "platform/db/rowstore.h"

#include <gtest/gtest.h>

using tw::db::RowStore;

TEST(RowStore, KeepsNullApartFromEmptyAndRoundTripsEveryCell)
{
    RowStore store({u"a"_qs, u"b"_qs, u"c"_qs});
    const QByteArray longText(300000, 'x');  // longer than one varint byte, and than a chunk's tail
    const QByteArray utf8 = QString::fromUtf8("Zähler ☎").toUtf8();
    store.appendRow({QByteArrayView(""), std::nullopt, QByteArrayView(utf8)});
    store.appendRow({QByteArrayView(longText), QByteArrayView("0"), std::nullopt});
    ASSERT_EQ(store.rowCount(), 2);

    EXPECT_FALSE(store.isNull(0, 0));
    EXPECT_EQ(store.text(0, 0), QString());
    EXPECT_TRUE(store.isNull(0, 1));
    EXPECT_EQ(store.text(0, 1), QString());  // NULL reads as empty text
    EXPECT_EQ(store.text(0, 2), QString::fromUtf8("Zähler ☎"));
    EXPECT_EQ(store.cell(1, 0)->size(), longText.size());
    EXPECT_EQ(store.text(1, 1), u"0"_qs);
    EXPECT_TRUE(store.isNull(1, 2));
}

// Also while a bulk append makes chunks ready ahead: a row longer than a
// chunk passes the ready one over, and appends after the bulk go on.
TEST(RowStore, ManyRowsAcrossChunksStayAddressable)
{
    const QByteArray filler(1000, 'y');
    const QByteArray huge(5 << 20, 'z');  // longer than a chunk: a chunk of its own
    const auto text = [&](int i) -> std::optional<QByteArrayView> {
        if (i % 7 == 0)
            return std::nullopt;
        return i % 5000 == 1 ? QByteArrayView(huge) : QByteArrayView(filler);
    };
    constexpr int Rows = 20000;  // about 40 MB: many chunks within one block of the row index
    for (const bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "bulk" : "row by row");
        RowStore store({u"id"_qs, u"text"_qs});
        if (bulk)
            store.beginBulkAppend();
        for (int i = 0; i < Rows; ++i) {
            if (bulk && i == Rows - 1000)
                store.endBulkAppend();
            const QByteArray id = QByteArray::number(i);
            store.appendRow({QByteArrayView(id), text(i)});
        }
        for (int i = 0; i < Rows; ++i) {
            ASSERT_EQ(store.text(i, 0), QString::number(i));
            const auto cell = store.cell(i, 1);
            ASSERT_EQ(cell.has_value(), text(i).has_value()) << i;
            if (cell) {
                ASSERT_EQ(*cell, *text(i)) << i;
            }
        }
        EXPECT_FALSE(store.cell(Rows, 0).has_value());
        EXPECT_FALSE(store.cell(0, 2).has_value());
    }
}

TEST(RowStore, RowsPastTheFirstBlocksOfTheRowIndexKeepTheirCells)
{
    RowStore store({u"n"_qs});
    constexpr int Rows = 100000;  // the row index comes in blocks of 32768
    for (int i = 0; i < Rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        store.appendRow({i % 5 == 0 ? std::nullopt : std::optional(QByteArrayView(n))});
    }
    for (int i : {32767, 32768, 32769, 65535, 65536, 98303, 98304, Rows - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.isNull(i, 0), i % 5 == 0);
        if (i % 5 != 0) {
            EXPECT_EQ(store.text(i, 0), QString::number(i));
        }
    }
}
