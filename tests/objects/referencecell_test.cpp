// Reading the data grid's cell under the pointer: kind, type column and code.
#include "objects/referencecell.h"
#include "fixtures/printers.h"

#include <gtest/gtest.h>

using namespace tw;

TEST(ReferenceCell, KindAndTypeColumnFromTheHeader)
{
    const struct {
        QStringList headers;
        QStringList row;
        int column;
        const char *table;
        bool identifierColumn;
        const char *kind;
        const char *typeColumn;
        int typeColumnIndex;
        int code;
        bool lookup;
    } cases[] = {
        // an ordinary column, a header of 7 letters, column 0 and a column past the grid
        {{"", "Alias", "CallHandlerObjectID"}, {"", "a", "x"}, 1, "Subscriber", false, "", "", -1, -1, false},
        {{"", "bjectID"}, {"", "x"}, 1, "T", false, "", "", -1, -1, false},
        {{"", "ObjectID"}, {"", "x"}, 0, "T", false, "", "", -1, -1, false},
        {{"", "ObjectID"}, {"", "x"}, 5, "T", false, "", "", -1, -1, false},
        // the suffix in any case; no type column gives -1
        {{"", "COSObjectID"}, {"", "id"}, 1, "Subscriber", true, "COS", "COSObjectIDType", -1, -1, true},
        {{"", "cosobjectid"}, {"", "id"}, 1, "Subscriber", true, "cos", "cosobjectidType", -1, -1, true},
        // the type column is found in any case, the first of two
        {{"", "RecipientObjectID", "x", "RECIPIENTOBJECTIDTYPE", "RecipientObjectIDType"}, {"", "id", "", "3", "5"},
         1, "CallHandler", true, "Recipient", "RecipientObjectIDType", 3, 3, true},
        // the bare identifier column takes its code from ObjectType
        {{"", "ObjectID", "ObjectType"}, {"", "id", "6"}, 1, "Handler", true, "", "ObjectType", 2, 6, true},
        {{"", "ObjectID", "ObjectIDType"}, {"", "id", "6"}, 1, "Handler", true, "", "ObjectType", -1, -1, true},
        // an empty type cell is code 0
        {{"", "MemberObjectID", "MemberObjectIDType"}, {"", "id", ""}, 1, "T", true, "Member", "MemberObjectIDType",
         2, 0, true},
        // the row's own identifier in table mode, not in view mode
        {{"", "CallHandlerObjectID"}, {"", "id"}, 1, "CallHandler", true, "CallHandler", "CallHandlerObjectIDType",
         -1, -1, false},
        {{"", "CallHandlerObjectID"}, {"", "id"}, 1, "callhandler", true, "CallHandler", "CallHandlerObjectIDType",
         -1, -1, false},
        {{"", "CallHandlerObjectID"}, {"", "id"}, 1, "vw_Callhandler", true, "CallHandler",
         "CallHandlerObjectIDType", -1, -1, true},
        // an empty identifier is still read; the lookup makes nothing of it
        {{"", "COSObjectID"}, {"", ""}, 1, "Subscriber", true, "COS", "COSObjectIDType", -1, -1, true},
    };
    for (const auto &c : cases) {
        const ReferenceCell cell = readReferenceCell(c.headers, c.row, c.column, QString::fromUtf8(c.table));
        const std::string where = c.headers.value(c.column).toStdString() + " in " + c.table;
        EXPECT_EQ(cell.isIdentifierColumn, c.identifierColumn) << where;
        EXPECT_EQ(cell.kindName, QString::fromUtf8(c.kind)) << where;
        EXPECT_EQ(cell.typeColumn, QString::fromUtf8(c.typeColumn)) << where;
        EXPECT_EQ(cell.typeColumnIndex, c.typeColumnIndex) << where;
        EXPECT_EQ(cell.typeCode, c.code) << where;
        EXPECT_EQ(cell.lookup, c.lookup) << where;
        EXPECT_EQ(cell.identifier, c.identifierColumn ? c.row.value(c.column) : QString()) << where;
        EXPECT_FALSE(cell.typeError) << where;
    }
}

TEST(ReferenceCell, TypeCodeFromGridText)
{
    const struct {
        const char *text;
        int code;  // or the error number
        bool fails;
    } cases[] = {
        {"", 0, false},     {"  ", 0, false},    {"1", 1, false},       {" 64 ", 64, false},
        {"-1", -1, false},  {"+9", 9, false},    {"2.5", 2, false},     {"3.5", 4, false},
        {"-2.5", -2, false}, {"0.49", 0, false}, {"1e2", 100, false},   {"32767", 32767, false},
        {"-32768", -32768, false}, {"32767.4", 32767, false}, {"32768", 6, true}, {"-32769", 6, true},
        {"32767.5", 6, true}, {"99999999999", 6, true}, {"abc", 13, true}, {"12abc", 13, true},
        {"0x10", 13, true}, {"1,5", 13, true},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.fails) {
            try {
                typeCodeFromText(text);
                ADD_FAILURE() << c.text << " was read as a number";
            } catch (const Error &e) {
                EXPECT_EQ(e.number(), c.code) << c.text;
            }
        } else {
            EXPECT_EQ(typeCodeFromText(text), c.code) << c.text;
        }
    }
}

TEST(ReferenceCell, ATypeCellOutOfRangeLeavesTheCodeAtMinusOne)
{
    const ReferenceCell cell = readReferenceCell({u""_qs, u"ExitObjectID"_qs, u"ExitObjectIDType"_qs},
                                                 {u""_qs, u"id"_qs, u"70000"_qs}, 1, u"NameLookupHandler"_qs);
    ASSERT_TRUE(cell.typeError);
    EXPECT_EQ(cell.typeError->number(), 6);
    EXPECT_EQ(cell.typeError->description(), u"Overflow"_qs);
    EXPECT_EQ(cell.typeCode, -1);
    EXPECT_EQ(cell.typeColumnIndex, 2);
    EXPECT_TRUE(cell.lookup);
}
