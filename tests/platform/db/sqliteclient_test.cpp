// The embedded database through the client: record sets, parameters, keys,
// and what a missing, corrupt or locked file does.
#include "platform/connectionresolver.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/sqlite/sqliteconnection.h"
#include "fixtures/sqlitefixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::db;

namespace {

// Names the SQL Server driver and leaves the server empty; the resolver maps this to
// ZorvaDb.sqlite in the sample folder, so each open with it in these tests lands in SQLite.
const QString Zorva = QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb");

// The folder is declared before the resolver because members are initialised in that order and the
// resolver's initialiser takes folder.path(). gtest builds the fixture anew for each test, so rows
// one test inserts are not there in the next.
class SqliteClient : public ::testing::Test {
protected:
    // The rows cover an empty DisplayName against a NULL one, a quote inside an alias and a
    // bracket inside a table name. Pair declares its key as (c, a) while its columns stand in the
    // order b, a, c.
    test::SampleFolder folder{QStringLiteral(
        "create table Subscriber (SubscriberObjectID text primary key, Alias text, DisplayName text);"
        "insert into Subscriber values ('A1', 'jdoe', 'Jane Doe'), ('A2', 'o''brien', ''), ('A3', NULL, NULL);"
        "create table Pair (b text, a text, c text, primary key (c, a));"
        "create table \"Rates]2025\" (x int);"
        "insert into \"Rates]2025\" values (7);"
        "create table Empty (x int);")};
    ConnectionResolver resolver{{folder.path(), QStringLiteral("HOST1")}};

    // Turns a thrown DbError into its number and gives 0 when nothing was thrown, so a check
    // against 0 means "it failed somehow". An exception of another type passes through and fails
    // the test.
    template <typename F>
    long errorNumberOf(F f)
    {
        try {
            f();
        } catch (const DbError &e) {
            return e.number();
        }
        return 0;
    }
};

}  // namespace

TEST_F(SqliteClient, RecordSetKeepsNullApartAndBindsValues)
{
    RecordSet rs;
    // A comparison with = NULL is never true in SQL, so the NULL row needs "is ?" and an invalid
    // QVariant. The two conditions match A3 and A2, and leave out jdoe.
    rs.open(resolver, u"select Alias, DisplayName from Subscriber where Alias = ? or Alias is ? order by 1"_qs, Zorva,
            {u"o'brien"_qs, QVariant()});
    ASSERT_EQ(rs.recordCount(), 2);
    rs.moveFirst();
    EXPECT_FALSE(rs.value(u"Alias"_qs).has_value());  // NULL sorts first
    rs.moveNext();
    // The column is Alias; asking for it in lower case must find the same field.
    EXPECT_EQ(rs.value(u"alias"_qs), u"o'brien"_qs);
    ASSERT_TRUE(rs.value(u"DisplayName"_qs).has_value());
    EXPECT_TRUE(rs.value(u"DisplayName"_qs)->isEmpty());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorNumberOf([&] { rs.value(u"Alias"_qs); }), errc::NoCurrentRecord);
    // Moving back to a row first makes sure the error comes from the unknown name and not from
    // standing past the end.
    EXPECT_EQ(errorNumberOf([&] { rs.moveFirst(); rs.value(u"Nope"_qs); }), errc::ItemNotFound);
}

TEST_F(SqliteClient, RecordSetLifecycleFailsTheWayCallersExpect)
{
    RecordSet rs;
    // Closing a record set that was never opened is an error, not a silent no-op.
    EXPECT_EQ(errorNumberOf([&] { rs.close(); }), errc::ObjectClosed);
    EXPECT_EQ(errorNumberOf([&] { rs.rows(); }), errc::ObjectClosed);
    rs.open(resolver, u"select * from Empty"_qs, Zorva);
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(errorNumberOf([&] { rs.moveFirst(); }), errc::NoCurrentRecord);

    // The row goes in through a connection of its own. requery() takes no arguments, so it has to
    // run again what open() was given, and then finds one row.
    resolver.connect(Zorva)->execute(u"insert into Empty values (?)"_qs, {42});
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 1);
    rs.close();
    EXPECT_FALSE(rs.isOpen());
}

TEST_F(SqliteClient, QuotedOddNamesAndKeysInColumnOrder)
{
    auto connection = resolver.connect(Zorva);
    RecordSet rs;
    rs.open(resolver, u"select x from "_qs + quoteIdentifier(DbKind::Sqlite, u"Rates]2025"), Zorva);
    rs.moveFirst();
    EXPECT_EQ(rs.value(u"x"_qs), u"7"_qs);
    // Key columns come in the order of the table, not of the key: (c, a) gives a, c. The table is
    // also found under a name in other case.
    EXPECT_EQ(connection->primaryKeyColumns(u"pair"_qs), (QStringList{u"a"_qs, u"c"_qs}));
    // A table without a key gives an empty list, while the missing table on the next line throws;
    // callers can tell the two apart.
    EXPECT_EQ(connection->primaryKeyColumns(u"Empty"_qs), QStringList());
    EXPECT_EQ(errorNumberOf([&] { connection->primaryKeyColumns(u"Missing"_qs); }), errc::StatementFailed);
    EXPECT_EQ(errorNumberOf([&] { connection->procedureParameters(u"csp_x"_qs); }), errc::NotSupported);
}

TEST_F(SqliteClient, CommandsReportRowsAffectedOrARowSet)
{
    auto connection = resolver.connect(Zorva);
    // Setting a column to itself still counts, as SQLite reports the rows matched. '%o%' matches
    // jdoe and o'brien; the NULL alias matches no pattern, which leaves 2.
    EXPECT_EQ(connection->execute(u"update Subscriber set Alias = Alias where Alias like ?"_qs, {u"%o%"_qs})
                  .recordsAffected,
              2);
    EXPECT_EQ(connection->execute(u"delete from Subscriber where 1 = 0"_qs).recordsAffected, 0);
    auto result = connection->execute(u"select count(*) from Subscriber"_qs);
    ASSERT_TRUE(result.rows);
    ASSERT_TRUE(result.rows->next());
    EXPECT_EQ(QString::fromUtf8(result.rows->text(0)), u"3"_qs);
}

TEST_F(SqliteClient, MissingCorruptAndLockedFilesFailWithoutHarm)
{
    // The alternate database is not in the folder: a missing database.
    EXPECT_EQ(errorNumberOf([&] { resolver.connect(u"Driver={SQL Server};server=;database=PellmarDB"_qs); }),
              errc::GeneralFailure);

    // 4096 letters are no SQLite header, so this file exists but is not a database. It must be
    // closed before the read, or the bytes could still sit in the QFile's buffer.
    QFile garbage(folder.file(u"PellmarDb.sqlite"_qs));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'G'));
    garbage.close();
    RecordSet rs;
    EXPECT_NE(errorNumberOf([&] {
                  rs.open(resolver, u"select name from sqlite_master"_qs,
                          u"Driver={SQL Server};server=;database=PellmarDb"_qs);
              }),
              0);
    // A failed open leaves the record set closed, and the same object is used again below.
    EXPECT_FALSE(rs.isOpen());

    // Another process holds a write lock: the read waits, then fails cleanly.
    SqliteConnection locker(folder.file(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    // Outside WAL mode an exclusive transaction keeps other connections from reading as well as
    // writing. The insert is never committed.
    locker.executeScript(u"begin exclusive; insert into Empty values (1);"_qs);
    EXPECT_NE(errorNumberOf([&] { rs.open(resolver, u"select * from Empty"_qs, Zorva); }), 0);
    // Gives up the lock, without which the next open would fail like the last one.
    locker.executeScript(u"rollback;"_qs);
    rs.open(resolver, u"select * from Subscriber"_qs, Zorva);  // the pool let go of the failed connection
    EXPECT_EQ(rs.recordCount(), 3);
}

TEST_F(SqliteClient, ResolverSendsLocalNamesToTheSampleAndOthersToOdbc)
{
    const struct {
        const char16_t *connection;
        ConnectionTarget::Via via;
        // The expected end of the file path for a sample file, or a part of the ODBC string
        // otherwise. The path is compared without case, since database=PellmarDB leads to
        // PellmarDb.sqlite.
        const char16_t *fileOrOdbc;
    } cases[] = {
        {u"Driver={SQL Server};server=;database=ZorvaDb", ConnectionTarget::Via::SampleFile, u"ZorvaDb.sqlite"},
        {u"Driver={SQL Server};server=host1\\INST2;database=PellmarDB", ConnectionTarget::Via::SampleFile,
         u"PellmarDb.sqlite"},
        {u"Driver={SQL Server};server=(local);database=ZorvaDb", ConnectionTarget::Via::SampleFile,
         u"ZorvaDb.sqlite"},
        {u"Driver={SQL Server};server=OTHERBOX;database=ZorvaDb", ConnectionTarget::Via::Odbc,
         u"Server=OTHERBOX"},
        {u"Driver={MariaDB Unicode};Socket=/tmp/s;Database=ZorvaDb", ConnectionTarget::Via::Odbc,
         u"Driver={MariaDB Unicode};Socket=/tmp/s;Database=ZorvaDb"},
    };
    // An empty server, (local) and the host name given to the resolver all count as local, the
    // last in any case and with an instance behind it: host1\INST2 matches HOST1. Another server,
    // or the MariaDB driver, goes to ODBC even for a database the folder holds.
    for (const auto &c : cases) {
        const ConnectionTarget t = resolver.resolve(QString::fromUtf16(c.connection));
        EXPECT_EQ(t.via, c.via) << QString::fromUtf16(c.connection).toStdString();
        if (c.via == ConnectionTarget::Via::SampleFile)
            EXPECT_TRUE(t.file.endsWith(QString::fromUtf16(c.fileOrOdbc), Qt::CaseInsensitive)) << t.file.toStdString();
        else
            EXPECT_TRUE(t.odbcString.contains(QString::fromUtf16(c.fileOrOdbc))) << t.odbcString.toStdString();
    }
    EXPECT_EQ(resolver.resolve(u"Driver={MariaDB Unicode};Database=x"_qs).kind, DbKind::MariaDb);
}

// A row's cells at once are the cells one at a time, of every kind.
TEST_F(SqliteClient, RowCellsAgreeWithTheCellByCellReads)
{
    // Columns a to e have no declared type, so SQLite keeps each value in the class it was written
    // in: '0012' stays text and 2.0 stays a number.
    test::SampleFolder kinds{QStringLiteral(
        "create table Kinds (a, b, c, d, e);"
        "insert into Kinds values (NULL, 42, -1.5, 'Jäger', x'00ff');"
        "insert into Kinds values ('', -9223372036854775808, 1e20, '0012', NULL);"
        "insert into Kinds values (0, 'text', x'', 2.0, 7);")};
    // Same connection string, other folder: Zorva now opens the file with the Kinds table.
    ConnectionResolver kindsResolver{{kinds.path(), QStringLiteral("HOST1")}};
    auto connection = kindsResolver.connect(Zorva);
    for (const bool numberText : {false, true}) {
        SCOPED_TRACE(numberText ? "with number text" : "without number text");
        // Two cursors over one statement advance in step, one read by whole rows and the other
        // cell by cell, so neither way of reading can influence the other.
        const auto whole = connection->query(u"select * from Kinds"_qs);
        const auto single = connection->query(u"select * from Kinds"_qs);
        // rowCells() gets only a pointer, so the buffer needs one element for each column. It is
        // used again for each row.
        std::vector<Cursor::RowCell> cells(std::size_t(whole->columnCount()));
        while (whole->next()) {
            ASSERT_TRUE(single->next());
            whole->rowCells(cells.data(), numberText);
            for (int c = 0; c < single->columnCount(); ++c) {
                const Cursor::RowCell &cell = cells[std::size_t(c)];
                SCOPED_TRACE(c);
                EXPECT_EQ(cell.kind == Cursor::RowCell::Null, single->isNull(c));
                EXPECT_EQ(cell.kind == Cursor::RowCell::Number, single->isNumberCell(c));
                // A number carries text only when asked for, and NULL has none. As the buffer is
                // reused, old text must go: without number text, column d holds '0012' in row 2
                // and must be empty for 2.0 in row 3.
                if (cell.kind == Cursor::RowCell::Text || (cell.kind == Cursor::RowCell::Number && numberText))
                    EXPECT_EQ(cell.text.toByteArray(), single->text(c).toByteArray());
                else
                    EXPECT_TRUE(cell.text.isEmpty());
            }
            EXPECT_EQ(whole->isBinaryColumn(4), single->isBinaryColumn(4));
        }
        // Both cursors must end together; otherwise rows missing from the whole-row read would go
        // unnoticed.
        EXPECT_FALSE(single->next());
    }
}
