// Reading whole results from the embedded database: binary cells as text,
// a read cancelled part-way, and files that are no database.
#include "platform/connectionresolver.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/sqlite/sqliteconnection.h"
#include "fixtures/sqlitefixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::db;

namespace {

const QString Zorva = QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb");

TEST(SqliteCells, BinaryCellsReadAsUpperCaseHexAndMarkTheirColumn)
{
    // A declared blob column, an untyped one holding bytes in one row only,
    // a blob column with nothing but NULL, and text that only looks binary.
    test::SampleFolder folder(QStringLiteral(
        "create table Greeting (id integer primary key, Header blob, Loose, Unset blob, Note text);"
        "insert into Greeting values (1, x'52494646ff00', 'plain', NULL, '0x00');"
        "insert into Greeting values (2, x'', x'0a1b', NULL, NULL);"
        "insert into Greeting values (3, NULL, 7, NULL, 'x');"));
    ConnectionResolver resolver({folder.path(), QStringLiteral("HOST1")});
    RecordSet rs;
    rs.open(resolver, u"select Header, Loose, Unset, Note from Greeting order by id"_qs, Zorva);
    const auto rows = rs.rows();
    ASSERT_EQ(rows->rowCount(), 3);

    const struct {
        int row, column;
        std::optional<QString> text;
    } cells[] = {
        {0, 0, u"0x52494646FF00"_qs}, {1, 0, u"0x"_qs}, {2, 0, std::nullopt},
        {0, 1, u"plain"_qs},          {1, 1, u"0x0A1B"_qs}, {2, 1, u"7"_qs},
        {0, 3, u"0x00"_qs},
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        ASSERT_EQ(rows->isNull(c.row, c.column), !c.text.has_value());
        if (c.text) {
            EXPECT_EQ(rows->text(c.row, c.column), *c.text);
        }
    }
    EXPECT_TRUE(rows->isBinaryColumn(0));
    EXPECT_TRUE(rows->isBinaryColumn(1));
    EXPECT_TRUE(rows->isBinaryColumn(2));
    EXPECT_FALSE(rows->isBinaryColumn(3));
    EXPECT_FALSE(rows->isBinaryColumn(4));  // no such column
}

TEST(SqliteCells, LongBlobsComeWhole)
{
    test::SampleFolder folder(QStringLiteral(
        "create table Recording (id integer primary key, Audio blob);"
        "insert into Recording values (1, randomblob(70000)), (2, zeroblob(3));"));
    ConnectionResolver resolver({folder.path(), QStringLiteral("HOST1")});
    RecordSet rs;
    rs.open(resolver, u"select Audio, hex(Audio) from Recording order by id"_qs, Zorva);
    const auto rows = rs.rows();
    ASSERT_EQ(rows->rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(rows->text(r, 0), u"0x"_qs + rows->text(r, 1));
}

// Every cell reads as the text SQLite itself makes of the value (its CAST to
// text), whether the whole row is read at once into the rows or one cell at
// a time from the cursor; bytes read as their hex.
TEST(SqliteCells, CellsReadAsSqliteOwnText)
{
    const QStringList values = {
        u"0"_qs, u"-1"_qs, u"7"_qs, u"10"_qs, u"-99"_qs, u"100"_qs, u"1000"_qs, u"12345"_qs,
        u"1234567890123"_qs, u"-1234567890123"_qs,
        u"9223372036854775807"_qs, u"-9223372036854775807 - 1"_qs,  // int64's largest and smallest
        u"0.1"_qs, u"-2.5e-300"_qs, u"1e300"_qs, u"3.0"_qs, u"-0.0"_qs, u"9223372036854775808"_qs,
        u"'00123'"_qs, u"'-0'"_qs, u"' 42'"_qs, u"''"_qs, u"NULL"_qs, u"'Zähler ☎'"_qs,
        u"x''"_qs, u"x'00ff10'"_qs,
    };
    QString script = u"create table Cell (n integer primary key, v);"_qs;
    for (qsizetype i = 0; i < values.size(); ++i)
        script += u"insert into Cell values (%1, %2);"_qs.arg(i).arg(values[i]);
    test::SampleFolder folder(script);
    const QString sql = u"select v, cast(v as text), typeof(v), hex(v) from Cell order by n"_qs;

    ConnectionResolver resolver({folder.path(), QStringLiteral("HOST1")});
    RecordSet rs;
    rs.open(resolver, sql, Zorva);
    const auto rows = rs.rows();
    ASSERT_EQ(rows->rowCount(), values.size());
    SqliteConnection connection(folder.file(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    const auto cursor = connection.query(sql);
    for (qsizetype r = 0; r < values.size(); ++r) {
        SCOPED_TRACE(values[r].toStdString());
        ASSERT_TRUE(cursor->next());
        const QString type = rows->text(r, 2);
        std::optional<QString> expected;
        if (type == u"blob")
            expected = u"0x"_qs + rows->text(r, 3);
        else if (type != u"null")
            expected = rows->text(r, 1);
        EXPECT_EQ(rows->isNull(r, 0), !expected.has_value());
        EXPECT_EQ(cursor->isNull(0), !expected.has_value());
        if (expected) {
            EXPECT_EQ(rows->text(r, 0), *expected);
            EXPECT_EQ(QString::fromUtf8(cursor->text(0)), *expected);
        }
    }
    EXPECT_FALSE(cursor->next());
}

// A table of 10,000 numbered rows, more than two progress reports' worth.
class CancelledRead : public ::testing::Test {
protected:
    test::SampleFolder folder{QStringLiteral(
        "create table Numbers (n integer primary key, label text);"
        "with recursive c(n) as (select 1 union all select n + 1 from c where n < 10000)"
        " insert into Numbers select n, 'row ' || n from c;")};
    ConnectionResolver resolver{{folder.path(), QStringLiteral("HOST1")}};
};

TEST_F(CancelledRead, KeepsTheRowsReadSoFar)
{
    const struct {
        const char *what;
        int cancelAtReport;  // 1-based; 0: never
        bool cancelled;
    } cases[] = {
        {"cancelled at the first report", 1, true},
        {"cancelled at the second report", 2, true},
        {"cancelled only at the last report, with every row read", 3, false},
        {"not cancelled", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<qint64> reports;
        RecordSet rs;
        rs.setProgress([&](qint64 rowsRead) {
            reports << rowsRead;
            return reports.size() != c.cancelAtReport;
        });
        rs.open(resolver, u"select n, label from Numbers order by n"_qs, Zorva);
        ASSERT_TRUE(rs.isOpen());
        EXPECT_EQ(rs.cancelled(), c.cancelled);
        // The rows are those reported at the last report, in order and whole.
        ASSERT_FALSE(reports.isEmpty());
        EXPECT_EQ(rs.recordCount(), reports.last());
        EXPECT_EQ(rs.recordCount() == 10000, !c.cancelled);
        const auto rows = rs.rows();
        for (qsizetype r = 0; r < rows->rowCount(); r += 997)
            ASSERT_EQ(rows->text(r, 1), u"row "_qs + QString::number(r + 1));
        rs.moveFirst();
        EXPECT_EQ(rs.value(u"n"_qs), u"1"_qs);

        // A read after a cancel starts afresh.
        rs.setProgress({});
        rs.requery();
        EXPECT_FALSE(rs.cancelled());
        EXPECT_EQ(rs.recordCount(), 10000);
    }
}

TEST(SqliteFiles, AnEmptyFileIsNoDatabaseAndStaysEmpty)
{
    test::SampleFolder folder(QStringLiteral("create table T (x int);"));
    const QString file = folder.file(u"ZorvaDb.sqlite"_qs);
    QFile empty(file);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.close();

    ConnectionResolver resolver({folder.path(), QStringLiteral("HOST1")});
    try {
        resolver.connect(Zorva);
        ADD_FAILURE() << "an empty file opened as a database";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), errc::GeneralFailure);
        EXPECT_TRUE(e.description().contains(file)) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(u"empty"_qs)) << e.description().toStdString();
    }
    EXPECT_EQ(QFile(file).size(), 0);
    // The sample generator still makes a database of an empty file.
    SqliteConnection created(file, u"ZorvaDb"_qs, SqliteConnection::Open::CreateIfMissing);
    created.executeScript(u"create table T (x int);"_qs);
    EXPECT_GT(QFile(file).size(), 0);
}

}  // namespace
