/*
 * Checks the two texts the catalogue builds, without opening a connection: the statement that
 * lists tables or views, and a connection string turned to another database. Both tests walk
 * through literal cases and compare whole strings, so a change of spacing, case or quoting fails
 * them.
 */
#include "browser/catalogue.h"

#include <gtest/gtest.h>

using namespace tw;
using tw::db::DbKind;

TEST(Catalogue, SqlServerStatementsNameTheChosenDatabase)
{
    // The flags act independently: zorva picks the database before .dbo.sysobjects, while
    // useTables picks both the type letter and the name filter, which excludes for tables and
    // includes for views.
    const struct {
        bool useTables, zorva;
        const char16_t *sql;
    } cases[] = {
        {true, true, u"select name as 'Table Name' from Zorvadb.dbo.sysobjects where type ='u' and name not like "
                     u"'conflict_%' order by name"},
        {false, true, u"select name as 'Table Name' from Zorvadb.dbo.sysobjects where type ='v' and name like "
                      u"'vw_%' order by name"},
        {true, false, u"select name as 'Table Name' from Pellmardb.dbo.sysobjects where type ='u' and name not like "
                      u"'conflict_%' order by name"},
        {false, false, u"select name as 'Table Name' from Pellmardb.dbo.sysobjects where type ='v' and name like "
                       u"'vw_%' order by name"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(catalogueStatement(DbKind::SqlServer, c.useTables, c.zorva).sql, QString::fromUtf16(c.sql));
    // The stand-in server names its database through a bound value.
    EXPECT_EQ(catalogueStatement(DbKind::MariaDb, true, false).params, QVariantList{u"Pellmardb"_qs});
}

TEST(Catalogue, PointsAConnectionAtAnotherDatabaseKeepingItsForm)
{
    // Only the database value may change. The key keeps its own spelling, PellmarDB is replaced
    // despite its different case, and in the last case the replacement ends at the semicolon,
    // leaving User and the InitStmt with its inner equals sign intact.
    const struct {
        const char16_t *in, *out;
    } cases[] = {
        {u"Driver={SQL Server};server=;database=PellmarDb", u"Driver={SQL Server};server=;database=ZorvaDb"},
        {u"Driver={SQL Server};server=H\\I;database=PellmarDB", u"Driver={SQL Server};server=H\\I;database=ZorvaDb"},
        {u"Driver={MariaDB Unicode};Socket=/s;Database=PellmarDb;User=root;InitStmt=SET sql_mode='MSSQL'",
         u"Driver={MariaDB Unicode};Socket=/s;Database=ZorvaDb;User=root;InitStmt=SET sql_mode='MSSQL'"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withDatabase(QString::fromUtf16(c.in), u"ZorvaDb"_qs), QString::fromUtf16(c.out));
}
