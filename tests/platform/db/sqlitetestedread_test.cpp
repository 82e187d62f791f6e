// A read whose cells the embedded database tests as it steps the rows: the
// same rows in the same order as a plain read, each cell that passes as the
// plain read gives it, and NULL for the rest.
#include "platform/db/celltest.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/sqlite/sqliteconnection.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::db;

namespace {

class Contains : public CellTest {
public:
    Contains(QByteArray needle, bool numbers) : m_needle(std::move(needle)), m_numbers(numbers) {}
    bool numbersMayPass() const override { return m_numbers; }
    bool passes(QByteArrayView cell) const override { return cell.contains(m_needle); }

private:
    QByteArray m_needle;
    bool m_numbers;
};

// `filtered`: the tested read turns down failing cells; otherwise (a query
// it cannot wrap) it gives every cell as the plain read does.
// Counts the cells that passed into `passedCells`.
void expectPlainCellsThatPass(Connection &connection, const QString &sql, const CellTest &test, bool filtered,
                              int &passedCells)
{
    SCOPED_TRACE(sql.left(80).toStdString());
    const auto plain = connection.query(sql);
    const auto tested = connection.queryTested(sql, test);
    ASSERT_EQ(tested->columnCount(), plain->columnCount());
    for (int c = 0; c < plain->columnCount(); ++c)
        EXPECT_EQ(tested->columnName(c), plain->columnName(c));
    std::vector<Cursor::RowCell> cells(std::size_t(plain->columnCount()));
    int row = 0;
    int passed = 0;
    while (plain->next()) {
        ++row;
        ASSERT_TRUE(tested->next()) << "row " << row;
        tested->rowCells(cells.data(), test.numbersMayPass());
        for (int c = 0; c < plain->columnCount(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << c);
            const bool number = plain->isNumberCell(c);
            const bool passes = !plain->isNull(c) && (!number || test.numbersMayPass() || !filtered)
                                && (!filtered || test.passes(plain->text(c)));
            const Cursor::RowCell &cell = cells[std::size_t(c)];
            if (!passes) {
                EXPECT_EQ(cell.kind, Cursor::RowCell::Null);
                EXPECT_TRUE(tested->isNull(c));
                continue;
            }
            ++passed;
            EXPECT_EQ(cell.kind, number ? Cursor::RowCell::Number : Cursor::RowCell::Text);
            EXPECT_EQ(tested->isNumberCell(c), number);
            if (!number || test.numbersMayPass()) {
                EXPECT_EQ(cell.text.toByteArray(), plain->text(c).toByteArray());
                EXPECT_EQ(tested->text(c).toByteArray(), plain->text(c).toByteArray());
            }
        }
    }
    EXPECT_FALSE(tested->next());
    for (int c = 0; c < plain->columnCount(); ++c)
        EXPECT_EQ(tested->isBinaryColumn(c), plain->isBinaryColumn(c)) << c;
    passedCells = passed;
}

void expectPlainCellsThatPass(Connection &connection, const QString &sql, const CellTest &test, bool filtered = true)
{
    int passed = 0;
    expectPlainCellsThatPass(connection, sql, test, filtered, passed);
    EXPECT_GT(passed, 0) << sql.toStdString() << ": a case where nothing passes shows nothing";
}

QString wideTableScript(int columns, int rows)
{
    // Odd names among them, each quoted as the program quotes it.
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << quoteIdentifier(DbKind::Sqlite, QString((c % 50 == 7 ? u"we\"ird ]name "_qs : u"c"_qs) + QString::number(c)));
    QString script = u"create table Wide (" + names.join(u", ") + u");";
    for (int r = 0; r < rows; ++r) {
        QStringList values;
        for (int c = 0; c < columns; ++c)
            values << ((r * 7 + c) % 23 == 0 ? u"'hit %1'"_qs.arg(c)
                                             : (c % 3 ? u"'v%1'"_qs.arg(r) : QString::number(r * c)));
        script += u"insert into Wide values (" + values.join(u", ") + u");";
    }
    return script;
}

}  // namespace

TEST(SqliteTestedRead, GivesThePassingCellsOfEveryKindRowForRow)
{
    test::SampleFolder folder{
        u"create table Kinds (a, b, c, d text, e blob);"
        "insert into Kinds values (NULL, 42, -1.5, 'Jäger', x'00ff');"
        "insert into Kinds values ('', -9223372036854775808, 1e20, '0012', NULL);"
        "insert into Kinds values (0, 'text', x'', 2.0, 7);"_qs
        + wideTableScript(230, 40)};
    SqliteConnection connection(QDir(folder.path()).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    const struct {
        const char *needle;
        bool numbers;
    } cases[] = {{"e", false}, {"F", false}, {"2", true}, {"-", true}, {"\xc3\xa4", false}};
    for (const auto &c : cases)
        expectPlainCellsThatPass(connection, u"select * from Kinds"_qs, Contains(c.needle, c.numbers));
    // More columns than one call of the engine's function takes.
    expectPlainCellsThatPass(connection, u"select * from Wide"_qs, Contains("hit", false));
    expectPlainCellsThatPass(connection, u"select * from Wide"_qs, Contains("1", true));
    // A query closing with a comment stays whole.
    expectPlainCellsThatPass(connection, u"select d, b from Kinds -- by hand"_qs, Contains("1", true));
}

// The query's own filters decide which rows there are before any cell is
// tested, whatever order the engine would test its conditions in.
TEST(SqliteTestedRead, TestsOnlyTheRowsTheQueryKeeps)
{
    QString script = u"create table Person (id integer, name text); create table Kept (id integer);"_qs;
    for (int i = 1; i <= 60; ++i)
        script += u"insert into Person values (%1, 'name %1');"_qs.arg(i);
    script += u"insert into Kept values (3), (17), (18), (40);"
              "create view KeptPeople as select name, id from Person where id in (select id from Kept) "
              "and name like 'name%';"_qs;
    test::SampleFolder folder{script};
    SqliteConnection connection(QDir(folder.path()).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    for (const QString &sql : {u"select * from KeptPeople"_qs,
                               u"select name from Person where id % 7 = 0 and id in (select id from Kept union select 49)"_qs,
                               u"select p.name from Person p join Kept k on k.id = p.id"_qs,
                               u"select name from Person order by id desc limit 10"_qs})
        expectPlainCellsThatPass(connection, sql, Contains("4", false));
}

TEST(SqliteTestedRead, QueriesItCannotWrapAreReadPlainly)
{
    test::SampleFolder folder{u"create table T (x, y); insert into T values ('one', 2), (NULL, 'two');"_qs};
    SqliteConnection connection(QDir(folder.path()).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    const Contains test("o", false);
    // Columns named alike, in any case, and a statement ended by a semicolon.
    for (const QString &sql : {u"select x, y as X from T"_qs, u"select * from T;"_qs})
        expectPlainCellsThatPass(connection, sql, test, false);
    // A query that cannot run fails as it would read plainly.
    EXPECT_THROW(connection.queryTested(u"select * from Missing"_qs, test), DbError);
}

TEST(SqliteTestedRead, TheEngineFunctionServesOnlyTheProgramsOwnReads)
{
    test::SampleFolder folder{u"create table T (x); insert into T values ('a');"
                              "create view V as select tw_testcells(NULL, 0, x) as t from T;"_qs};
    SqliteConnection connection(QDir(folder.path()).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    for (const QString &sql : {u"select tw_testcells(1, 0, 'a')"_qs, u"select tw_testcells(x) from T"_qs,
                               u"select * from V"_qs})
        EXPECT_TRUE(test::failureOfRunning(connection, sql).contains(u"tw_testcells"_qs)) << sql.toStdString();
}

// The sample's every table and view, whose reads must keep their row order
// when tested: a search numbers the rows it finds.
TEST(SqliteTestedRead, KeepsTheRowOrderOfEveryTableAndViewOfTheSample)
{
    const QString folder = test::generatedSampleFolder();
    ASSERT_FALSE(folder.isEmpty()) << "the sample is built with the program (target 'sample')";
    SqliteConnection connection(QDir(folder).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    QStringList names;
    {
        const auto list = connection.query(u"select name from sqlite_master where type in ('table', 'view') order by name"_qs);
        while (list->next())
            names << QString::fromUtf8(list->text(0));
    }
    ASSERT_GT(names.size(), 10);
    const Contains test("e", true);
    int passed = 0;
    for (const QString &name : names) {
        int passedHere = 0;
        expectPlainCellsThatPass(connection, u"select * from " + quoteIdentifier(DbKind::Sqlite, name), test, true,
                                 passedHere);
        passed += passedHere;
    }
    EXPECT_GT(passed, 1000);
}
