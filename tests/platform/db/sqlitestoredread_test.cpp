// A read of every row inside the embedded database: the rows and cells that
// stepping the cursor gives, whatever the query, and a progress that hears
// the rows and can stop the read.
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/rowstore.h"
#include "platform/sqlite/sqliteconnection.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tw;
using namespace tw::db;

namespace {

QStringList columnNames(const Cursor &cursor)
{
    QStringList names;
    for (int c = 0; c < cursor.columnCount(); ++c)
        names << cursor.columnName(c);
    return names;
}

// Reads `sql` inside the engine (`inEngine`: whether it can) and by stepping
// the cursor, and compares every cell and the binary columns.
void expectSteppedRows(Connection &connection, const QString &sql, const QVariantList &params = {},
                       bool inEngine = true)
{
    SCOPED_TRACE(sql.left(80).toStdString());
    const auto whole = connection.query(sql, params);
    RowStore stored(columnNames(*whole));
    const std::optional<bool> complete = whole->appendRemaining(stored, {}, 4096);
    ASSERT_EQ(complete.has_value(), inEngine);
    if (complete) {
        EXPECT_TRUE(*complete);
        EXPECT_FALSE(whole->next());
    } else {
        while (whole->next())
            stored.appendFrom(*whole);
    }

    const auto stepping = connection.query(sql, params);
    RowStore stepped(columnNames(*stepping));
    while (stepping->next())
        stepped.appendFrom(*stepping);
    ASSERT_EQ(stored.rowCount(), stepped.rowCount());
    ASSERT_GT(stepped.rowCount(), 0);
    for (qsizetype r = 0; r < stepped.rowCount(); ++r)
        for (int c = 0; c < stepped.columnCount(); ++c)
            ASSERT_EQ(stored.cell(r, c), stepped.cell(r, c)) << "row " << r << ", column " << c;
    for (int c = 0; c < stepped.columnCount(); ++c)
        EXPECT_EQ(whole->isBinaryColumn(c), stepping->isBinaryColumn(c)) << c;
}

QString wideTable(const QString &name, int columns)
{
    QStringList names, values;
    for (int c = 0; c < columns; ++c) {
        names << quoteIdentifier(DbKind::Sqlite, QString((c % 40 == 7 ? u"we\"ird ]name "_qs : u"c"_qs) + QString::number(c)));
        values << (c % 3 ? u"'v%1'"_qs.arg(c) : QString::number(c * 11));
    }
    return u"create table " + name + u" (" + names.join(u", ") + u"); insert into " + name + u" values ("
           + values.join(u", ") + u"), (" + values.join(u", ") + u");";
}

QString peopleTable(int rows)
{
    QString script = u"create table Person (id integer, name text); create table Kept (id integer);"
                     "insert into Kept values (3), (17), (18), (40);"_qs;
    // One statement: a file written row by row would take seconds.
    QStringList values;
    for (int i = 1; i <= rows; ++i)
        values << u"(%1, 'name %1')"_qs.arg(i);
    script += u"insert into Person values " + values.join(u", ") + u';';
    return script + u"create view KeptPeople as select name, id from Person where id in (select id from Kept);"_qs;
}

}  // namespace

TEST(SqliteStoredRead, GivesEveryCellAsSteppingDoes)
{
    test::SampleFolder folder{
        u"create table Kinds (a, b, c, d text, e blob);"
        "insert into Kinds values (NULL, 42, -1.5, 'Jäger', x'00ff');"
        "insert into Kinds values ('', -9223372036854775808, 1e20, '0012', NULL);"
        "insert into Kinds values (0, 'text', x'', 2.0, 7);"_qs
        + wideTable(u"Wide"_qs, 126) + wideTable(u"Wider"_qs, 127) + peopleTable(60)};
    SqliteConnection connection(QDir(folder.path()).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    expectSteppedRows(connection, u"select * from Kinds"_qs);
    expectSteppedRows(connection, u"select e, d from Kinds -- by hand"_qs);
    // A call takes every cell of a row, as far as the engine allows.
    expectSteppedRows(connection, u"select * from Wide"_qs);
    expectSteppedRows(connection, u"select * from Wider"_qs, {}, false);
    // The query's own conditions decide the rows.
    expectSteppedRows(connection, u"select * from KeptPeople"_qs);
    expectSteppedRows(connection, u"select p.name from Person p join Kept k on k.id = p.id"_qs);
    expectSteppedRows(connection, u"select name from Person order by id desc limit 10"_qs);
    // Columns named alike, a statement ended by a semicolon and one with
    // values for its parameters are stepped through.
    expectSteppedRows(connection, u"select id, name as ID from Person"_qs, {}, false);
    expectSteppedRows(connection, u"select * from Person;"_qs, {}, false);
    expectSteppedRows(connection, u"select * from Person where id > ? and name like ? order by id"_qs, {50, u"%5%"_qs},
                      false);
}

TEST(SqliteStoredRead, ProgressHearsTheRowsAndCanStopTheRead)
{
    test::SampleFolder folder{peopleTable(2500)};
    SqliteConnection connection(QDir(folder.path()).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    for (const qint64 stopAt : {qint64(0), qint64(1500)}) {
        SCOPED_TRACE(stopAt);
        const auto cursor = connection.query(u"select * from Person"_qs);
        RowStore store(columnNames(*cursor));
        QList<qint64> heard;
        const auto progress = [&](qint64 rows) {
            heard << rows;
            return rows != stopAt;
        };
        const std::optional<bool> complete = cursor->appendRemaining(store, progress, 500);
        ASSERT_TRUE(complete.has_value());
        EXPECT_EQ(*complete, stopAt == 0);
        const qint64 rows = stopAt ? stopAt : 2500;
        EXPECT_EQ(store.rowCount(), rows);
        EXPECT_EQ(heard.size(), rows / 500);
        EXPECT_EQ(heard.value(heard.size() - 1), rows);
        EXPECT_EQ(store.text(rows - 1, 1), u"name %1"_qs.arg(rows));
        EXPECT_FALSE(cursor->next());
    }
}

TEST(SqliteStoredRead, FailuresComeOutWithTheRowsReadSoFar)
{
    test::SampleFolder folder{peopleTable(2000)};
    SqliteConnection connection(QDir(folder.path()).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    {
        // A failure of the caller's own passes through the engine as it was.
        const auto cursor = connection.query(u"select * from Person"_qs);
        RowStore store(columnNames(*cursor));
        const auto progress = [](qint64) -> bool { throw std::runtime_error("progress failed"); };
        EXPECT_THROW(cursor->appendRemaining(store, progress, 700), std::runtime_error);
        EXPECT_EQ(store.rowCount(), 700);
        EXPECT_FALSE(cursor->next());
    }
    {
        // A cancel stops the statement in the engine.
        const auto cursor = connection.query(u"select * from Person"_qs);
        RowStore store(columnNames(*cursor));
        const auto progress = [&](qint64) {
            connection.cancel();
            return true;
        };
        try {
            cursor->appendRemaining(store, progress, 300);
            ADD_FAILURE() << "read on";
        } catch (const DbError &e) {
            EXPECT_EQ(e.number(), errc::Cancelled);
        }
        EXPECT_GE(store.rowCount(), 300);
        EXPECT_LT(store.rowCount(), 2000);
    }
    // The engine function serves no other statement.
    for (const QString &sql : {u"select tw_storerow(1, 'a')"_qs, u"select tw_storerow(id) from Person"_qs})
        EXPECT_TRUE(test::failureOfRunning(connection, sql).contains(u"tw_storerow"_qs)) << sql.toStdString();
}
