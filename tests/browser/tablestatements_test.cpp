/*
 * Checks how table reads are put into SQL, as plain text and without a database. One test covers
 * the SELECT that moves locked columns to the front and quotes names for the database kind. The
 * other covers finding the base table whose key serves a view.
 */
#include "browser/tablestatements.h"

#include <gtest/gtest.h>

using namespace tw;
using tw::db::DbKind;

TEST(DataQuery, LocksAliasAndTheUniqueColumnInFront)
{
    const QStringList t{u"AccountId"_qs, u"Alias"_qs, u"Zip"_qs};
    const struct {
        QStringList columns;
        const char16_t *unique;
        bool lockAlias, lockId;
        const char16_t *sql;
        // uniqueRow counts from 1 in the original column list, not in the SELECT, and is 0 without
        // a key. For Zed and Key]1 the key moves to the front of the SELECT, yet its row stays 2.
        int locked, uniqueRow;
    } cases[] = {
        {t, u"AccountId", true, true, u"SELECT Alias, [AccountId], [Zip] FROM [T]", 2, 1},
        {t, u"AccountId", false, true, u"SELECT [AccountId], [Alias], [Zip] FROM [T]", 1, 1},
        {t, u"AccountId", true, false, u"SELECT Alias, [AccountId], [Zip] FROM [T]", 1, 1},
        {t, u"AccountId", false, false, u"SELECT [AccountId], [Alias], [Zip] FROM [T]", 0, 1},
        {{u"Alias"_qs, u"Name"_qs}, u"Alias", true, true, u"SELECT Alias, [Name] FROM [T]", 1, 1},  // key = Alias
        {{u"ALIAS"_qs, u"Id"_qs}, u"Id", true, true, u"SELECT Alias, [Id] FROM [T]", 2, 2},         // capitals
        {{u"A"_qs, u"B"_qs}, u"", true, true, u"SELECT [A], [B] FROM [T]", 0, 0},                     // no key
        {{u"Zed"_qs, u"Key]1"_qs}, u"key]1", true, true, u"SELECT [key]]1], [Zed] FROM [T]", 1, 2},
        {{}, u"", true, true, u"SELECT  FROM [T]", 0, 0},  // no columns read: the query fails, nothing more
    };
    for (const auto &c : cases) {
        const DataQuery q = dataQuery(DbKind::SqlServer, u"T"_qs, c.columns, QString::fromUtf16(c.unique),
                                      {c.lockAlias, c.lockId});
        EXPECT_EQ(q.sql, QString::fromUtf16(c.sql));
        EXPECT_EQ(q.lockedColumns, c.locked) << q.sql.toStdString();
        EXPECT_EQ(q.uniqueColumnRow, c.uniqueRow) << q.sql.toStdString();
    }
    // SQLite names are wrapped in double quotes, so inner double quotes are doubled and
    // apostrophes stay single. The default options lock Alias, which is why it appears unquoted.
    EXPECT_EQ(dataQuery(DbKind::Sqlite, u"O'Brien \"Notes\""_qs, {u"Alias"_qs, u"Note's"_qs}, {}, {}).sql,
              u"SELECT Alias, \"Note's\" FROM \"O'Brien \"\"Notes\"\"\""_qs);
}

TEST(DataQuery, TheKeyComesFromTheBaseTableBehindAView)
{
    const struct {
        const char16_t *name, *table;
    } cases[] = {
        {u"CallHandler", u"CallHandler"},
        {u"VW_CallHandler", u"CallHandler"},
        {u"Subscriber_Global", u"GlobalSubscriber"},
        {u"vw_Location_Global", u"GlobalLocation"},
        {u"tbl_Contact", u"tbl_Contact"},
    };
    // A leading vw_ is dropped in either case, then a trailing _Global moves to the front:
    // vw_Location_Global becomes Location_Global, then GlobalLocation. Other prefixes such as tbl_
    // stay.
    for (const auto &c : cases)
        EXPECT_EQ(uniqueColumnTable(QString::fromUtf16(c.name)), QString::fromUtf16(c.table));
}
