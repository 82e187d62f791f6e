/*
 * Builds a record set in memory, fields first and then rows through addNew, setValue and update,
 * and reads it back as a row snapshot.
 */
#include "platform/db/dberror.h"
#include "platform/db/memoryrecordset.h"

#include <gtest/gtest.h>

using namespace tw::db;

TEST(MemoryRecordSet, RefusesADuplicateFieldAndKeepsRowsAsAdded)
{
    MemoryRecordSet rs;
    rs.appendField(u"Name"_qs, 128);
    rs.appendField(u"Type"_qs, 20);
    // Name and NAME count as the same field. The catch is spelled out so that the error number can
    // be checked too.
    try {
        rs.appendField(u"NAME"_qs, 10);
        FAIL() << "a duplicate field was accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), errc::DuplicateField);
    }
    rs.appendField(u"Name-1"_qs, 10);  // the caller's way round a duplicate
    EXPECT_EQ(rs.fieldNames(), (QStringList{u"Name"_qs, u"Type"_qs, u"Name-1"_qs}));
    EXPECT_EQ(rs.fieldSize(u"type"_qs), 20);

    // Each row sets one field and leaves the others NULL; an empty string that was set is not
    // NULL.
    rs.addNew();
    rs.setValue(u"Name"_qs, u"@Alias"_qs);
    rs.update();
    rs.addNew();
    rs.setValue(u"Type"_qs, u""_qs);
    rs.update();
    const auto rows = rs.rows();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->text(0, 0), u"@Alias"_qs);
    EXPECT_TRUE(rows->isNull(0, 1));
    EXPECT_TRUE(rows->isNull(1, 0));
    EXPECT_FALSE(rows->isNull(1, 1));
    EXPECT_THROW(rs.setValue(u"Missing"_qs, u"x"_qs), DbError);
}
