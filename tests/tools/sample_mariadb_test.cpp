/*
 * Compares a MariaDB server that already holds the sample with freshly written SQLite files, by
 * row counts and not by cell contents. The sample's own model drives the comparison: its tables
 * and views are counted on both sides, and its procedure names are checked against the server's
 * catalogue. One procedure is then run, and its output must match a count taken from the SQLite
 * file.
 */
#include "platform/db/dialect.h"
#include "platform/odbc/odbcconnection.h"
#include "platform/sqlite/sqliteconnection.h"
#include "sample/sample.h"
#include "sample/targets.h"
#include "fixtures/mariadb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using tw::db::DbKind;

qint64 count(tw::db::Connection &c, const QString &table)
{
    // The name is quoted for the connection's own kind, so the same helper serves both databases.
    auto cursor = c.query(u"SELECT COUNT(*) FROM "_qs + tw::db::quoteIdentifier(c.kind(), table));
    EXPECT_TRUE(cursor->next());
    return QString::fromUtf8(cursor->text(0)).toLongLong();
}

// The test server, loaded by the sample tool before the tests run, holds the
// same rows as the sample files, and its procedures are there and run.
TEST(SampleMariaDb, ServerHoldsWhatTheSqliteFilesHold)
{
    const QString odbc = tw::test::mariadbConnectionString();
    if (odbc.isEmpty())
        GTEST_SKIP() << "no MariaDB test server";
    QTemporaryDir dir;
    tw::sample::writeSqliteFiles(dir.path(), 0);

    for (const tw::sample::Database &db : {tw::sample::zorvaDatabase(), tw::sample::pellmarDatabase()}) {
        auto server = tw::db::openOdbc(tw::test::mariadbConnectionString(db.name), DbKind::MariaDb);
        tw::db::SqliteConnection file(dir.filePath(db.name + u".sqlite"_qs), db.name);
        QStringList names;
        for (const tw::sample::Table &t : db.tables)
            names << t.name;
        for (const tw::sample::View &v : db.views)
            names << v.name;
        for (const QString &name : names)
            EXPECT_EQ(count(*server, name), count(file, name)) << db.name.toStdString() << "." << name.toStdString();

        // Both name lists are lowered and sorted, so neither letter case nor the order of the
        // catalogue's rows can make them differ; a missing or an extra procedure still does.
        QStringList expected;
        for (const tw::sample::Procedure &p : db.procedures)
            expected << p.name.toLower();
        QStringList created;
        auto routines = server->query(u"SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ? "
                                      "AND ROUTINE_TYPE = 'PROCEDURE'"_qs,
                                      {db.name.toLower()});
        while (routines->next())
            created << QString::fromUtf8(routines->text(0)).toLower();
        expected.sort();
        created.sort();
        EXPECT_EQ(created, expected) << db.name.toStdString();
    }

    auto zorva = tw::db::openOdbc(odbc, DbKind::MariaDb);
    tw::db::SqliteConnection file(dir.filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    auto orphans = file.query(u"select count(*) from MessageHeader m where not exists "
                              "(select 1 from Subscriber s where s.SubscriberObjectID = m.SubscriberObjectID)"_qs);
    ASSERT_TRUE(orphans->next());
    const qint64 expected = QString::fromUtf8(orphans->text(0)).toLongLong();
    // Without an orphan the procedure's count could match at zero and prove nothing.
    ASSERT_GT(expected, 0);
    // A dry run counts the orphans and deletes nothing.
    const tw::db::ProcedureResult result =
        zorva->callProcedure(u"csp_PurgeOrphanMessages"_qs, {QVariant(), 1, QVariant()});
    // Stops here on a different size, because the next line reads index 2.
    ASSERT_EQ(result.outputs.size(), 3);
    EXPECT_EQ(result.outputs[2].toLongLong(), expected);
    EXPECT_EQ(count(*zorva, u"MessageHeader"_qs), count(file, u"MessageHeader"_qs));
}

}  // namespace
