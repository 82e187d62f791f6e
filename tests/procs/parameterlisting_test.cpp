/*
 * Builds ParameterListing values by hand and checks the record set that parameterRecordSet makes
 * of them, without a database. Columns become field names first, with repeated names made
 * distinct, and then each listing row becomes a record. Bad input does not throw: building stops
 * and what was complete by then is returned.
 */
#include "procs/parameterlisting.h"
#include "procs/procedurecatalogue.h"

#include "platform/db/rowstore.h"
#include "fixtures/printers.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::procs;

namespace {

// Puts NULL as a visible mark, so that a missing value and an empty string do not compare as
// equal.
QStringList cells(const db::RowStore &rows, qsizetype row)
{
    QStringList texts;
    for (int c = 0; c < rows.columnCount(); ++c)
        texts << (rows.isNull(row, c) ? u"<NULL>"_qs : rows.text(row, c));
    return texts;
}

}  // namespace

// A name already taken gets "-1" appended until it is free: for Type, Type, Type the third tries
// Type-1, finds it used and becomes Type-1-1. The first holder keeps its name.
TEST(parameterRecordSet, NamesARepeatedColumnWithMinusOneAsOftenAsNeeded)
{
    const struct {
        QStringList columns;
        QStringList fields;
    } cases[] = {
        {{u"Name"_qs, u"Type"_qs, u"Length"_qs, u"Type"_qs, u"Output"_qs},
         {u"Name"_qs, u"Type"_qs, u"Length"_qs, u"Type-1"_qs, u"Output"_qs}},
        {{u"Type"_qs, u"Type"_qs, u"Type"_qs}, {u"Type"_qs, u"Type-1"_qs, u"Type-1-1"_qs}},
        // A name taken already by an earlier renaming moves on once more.
        {{u"Type"_qs, u"Type-1"_qs, u"Type"_qs}, {u"Type"_qs, u"Type-1"_qs, u"Type-1-1"_qs}},
        // Field names compare without regard to case.
        {{u"Name"_qs, u"NAME"_qs}, {u"Name"_qs, u"NAME-1"_qs}},
        // Names are right-trimmed before they are compared.
        {{u"Type   "_qs, u"Type"_qs, u"  Type"_qs}, {u"Type"_qs, u"Type-1"_qs, u"  Type"_qs}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        ParameterListing listing;
        listing.columns = c.columns;
        listing.maxLengths = QList<int>(c.columns.size(), 4);
        EXPECT_EQ(parameterRecordSet(listing)->columnNames(), c.fields) << c.columns.join(u'|').toStdString();
    }
}

TEST(parameterRecordSet, HoldsOneRecordPerParameterWithRightTrimmedValues)
{
    ParameterListing listing;
    listing.columns = {u"Name"_qs, u"Type"_qs, u"Length"_qs, u"Type"_qs, u"Output"_qs};
    // These widths do not cut values: " @p_Count" has nine characters against 8 and still comes
    // back whole.
    listing.maxLengths = {8, 8, 2, 11, 1};
    listing.rows = {{u"@p_Alias  "_qs, u"nvarchar"_qs, u"64"_qs, u"varchar(64)"_qs, u"0"_qs},
                    {u" @p_Count"_qs, u"int "_qs, u"4"_qs, u"int(11)"_qs, u"1"_qs},
                    {u"@p_Short"_qs, u"bit"_qs}};
    const auto rows = parameterRecordSet(listing);
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(cells(*rows, 0), (QStringList{u"@p_Alias"_qs, u"nvarchar"_qs, u"64"_qs, u"varchar(64)"_qs, u"0"_qs}));
    // Leading spaces stay; a short row leaves its last fields NULL.
    EXPECT_EQ(cells(*rows, 1), (QStringList{u" @p_Count"_qs, u"int"_qs, u"4"_qs, u"int(11)"_qs, u"1"_qs}));
    EXPECT_EQ(cells(*rows, 2), (QStringList{u"@p_Short"_qs, u"bit"_qs, u"<NULL>"_qs, u"<NULL>"_qs, u"<NULL>"_qs}));
}

TEST(parameterRecordSet, AFailureEndsTheBuildingAndKeepsWhatWasBuilt)
{
    ParameterListing listing;
    listing.columns = {u"Name"_qs, u"Type"_qs};
    listing.maxLengths = {2, 3};
    // The second row has a cell for a column the listing does not have.
    listing.rows = {{u"@a"_qs, u"int"_qs}, {u"@b"_qs, u"int"_qs, u"extra"_qs}, {u"@c"_qs, u"bit"_qs}};
    const auto rows = parameterRecordSet(listing);
    EXPECT_EQ(rows->columnNames(), (QStringList{u"Name"_qs, u"Type"_qs}));
    // The first row stays, the second fails at its third cell and leaves no partial record, and
    // the third is not reached although it is well formed.
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(cells(*rows, 0), (QStringList{u"@a"_qs, u"int"_qs}));
}
