// tramwick-cli against a database: the built program is run as a support
// engineer would run it, and its output is held against what the window's
// own core reads from the same database. Compiled once for the generated
// sample and once for the MariaDB server.
#include "browser/catalogue.h"
#include "browser/csvexport.h"
#include "browser/datadictionary.h"
#include "browser/rowstorecells.h"
#include "browser/servercontext.h"
#include "browser/tablebrowser.h"
#include "clitarget.h"
#include "objects/findobjectid.h"
#include "objects/objectdescription.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "fixtures/printers.h"
#include "fixtures/scripteddialogs.h"
#include "fixtures/searchcases.h"

#include <QFile>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using test::cliTarget;

namespace {

// What the window's core reads from the same database.
class Core {
public:
    // Member initialisers run first, so browser is constructed while context still holds its
    // defaults; this body then fills context in, before a test can load a table.
    explicit Core(bool useTables = true)
    {
        context.connectionString = cliTarget().connectionString;
        // Equal to the version words the MariaDB target writes to its registry: 0x00040000 gives 4
        // and 0, 0x00030078 gives 3 and 120. With another version here the tool and the core could
        // work by different rules.
        context.productVersion = {4, 0, 3, 120};
        context.useTables = useTables;
    }

    db::DbKind kind() { return cliTarget().client->connect(context.connectionString)->kind(); }

    // The tool's list is compared with this one position by position, so the names must stay in
    // the order in which the statement returns them.
    QStringList tables()
    {
        const Statement statement = catalogueStatement(kind(), context.useTables, true);
        db::RecordSet list;
        list.open(*cliTarget().client, statement.sql, context.connectionString, statement.params);
        QStringList names;
        const auto rows = list.rows();
        for (qsizetype r = 0; r < rows->rowCount(); ++r)
            names << rows->text(r, 0);
        return names;
    }

    // A grid of the table list as the window binds it.
    std::shared_ptr<const db::RowStore> tableListRows()
    {
        const Statement statement = catalogueStatement(kind(), context.useTables, true);
        db::RecordSet list;
        list.open(*cliTarget().client, statement.sql, context.connectionString, statement.params);
        return list.rows();
    }

    // Rows of a query, each as its cells' texts (NULL as a null QString).
    QList<QStringList> query(const QString &sql, const QVariantList &params = {})
    {
        db::RecordSet rs;
        rs.open(*cliTarget().client, sql, context.connectionString, params);
        QList<QStringList> out;
        const auto rows = rs.rows();
        for (qsizetype r = 0; r < rows->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rows->columnCount(); ++c)
                cells << rows->text(r, c);
            out << cells;
        }
        return out;
    }

    QString q(const QString &name) { return db::quoteIdentifier(kind(), name); }

    ServerContext context;
    DataDictionary dictionary;
    // Declared last because it is constructed from context and dictionary, and members are
    // initialised in the order of their declaration.
    TableBrowser browser{context, *cliTarget().client, dictionary};
};

QString field(QString text)
{
    // Backslashes go first. A tab becomes the two characters \t; were backslashes doubled
    // afterwards, that new one would be doubled too and the field would read \\t, which is what a
    // real backslash followed by a t turns into.
    return text.replace(u'\\', u"\\\\"_qs).replace(u'\t', u"\\t"_qs).replace(u'\r', u"\\r"_qs).replace(u'\n', u"\\n"_qs);
}

// A table as the list spells it (MariaDB may list names in lower case).
QString listed(const QStringList &tables, const QString &name)
{
    // The first match wins and comes back in the list's spelling: SUBSCRIBER finds Subscriber or
    // subscriber, whichever the list holds. Without a match the result is a null string, which
    // isEmpty() reveals.
    for (const QString &table : tables)
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    return {};
}

QStringList outputLines(const QByteArray &out)
{
    // Splitting "a\nb\n" gives a, b and an empty piece after the last line end, which is dropped.
    // No output at all splits into one empty piece, so it becomes an empty list and equals an
    // empty expectation.
    QStringList lines = QString::fromUtf8(out).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// CliTargetTest skips a test when the target gives a reason for its missing database, and its
// run() puts the target's connection arguments in front of those passed, so the cases below leave
// the connection out.
class TW_CLI_SUITE : public test::CliTargetTest {
};

TEST_F(TW_CLI_SUITE, TablesListsTheCatalogueOfEitherMode)
{
    const struct {
        const char *what;
        QStringList arguments;
        bool useTables;
    } cases[] = {
        {"tables by default", {u"tables"_qs}, true},
        {"views with --views", {u"--views"_qs, u"tables"_qs}, false},
        {"--views after the command", {u"tables"_qs, u"--views"_qs}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const test::CliRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        const QStringList expected = Core(c.useTables).tables();
        // Two empty lists would compare equal, so an empty catalogue has to stop the test here.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(outputLines(r.out), expected);
        // The views' pattern is LIKE 'vw_%', whose "_" is any character.
        for (const QString &name : outputLines(r.out))
            EXPECT_EQ(name.startsWith(u"vw", Qt::CaseInsensitive), !c.useTables) << qPrintable(name);
    }
}

TEST_F(TW_CLI_SUITE, ExportWritesTheBytesOfTheWindowsEntireGridExport)
{
    QTemporaryDir dir;
    Core core;
    const QStringList tables = core.tables();
    const QString handlers = listed(tables, u"CallHandler"_qs);
    ASSERT_FALSE(handlers.isEmpty());
    ASSERT_FALSE(listed(tables, u"Subscriber"_qs).isEmpty());
    // The table with both locked columns, one typed in another case, and the
    // list's ends.
    const struct {
        // What goes on the command line, while listed is the name the core loads the grid by. For
        // SUBSCRIBER the tool has to find the table in spite of the case.
        QString typed;
        QString listed;
    } cases[] = {{handlers, handlers},
                 {u"SUBSCRIBER"_qs, listed(tables, u"Subscriber"_qs)},
                 {tables.first(), tables.first()},
                 {tables.last(), tables.last()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString cliFile = dir.filePath(c.listed + u"_cli.csv");
        const test::CliRun r = run({u"export"_qs, c.typed, cliFile});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());

        // The core's side of the comparison: the grid is loaded with default lock options and
        // saved by the core's CSV writer. The files are compared as bytes, so column order,
        // quoting and line ends must all agree.
        const TableLoad load = core.browser.loadTable(c.listed, LockOptions{});
        ASSERT_TRUE(load.data);
        const QString ownFile = dir.filePath(c.listed + u"_own.csv");
        csv::saveGrid(RowStoreCells(load.data), csv::Rows::All, ownFile);
        QFile cli(cliFile), own(ownFile);
        ASSERT_TRUE(cli.open(QIODevice::ReadOnly));
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(cli.readAll(), own.readAll());
    }
    // The grid's layout, independently of the core: the empty row-header
    // field, then the alias and the unique ID column locked in front.
    QFile handlerFile(dir.filePath(handlers + u"_cli.csv"));
    // Read without QIODevice::Text, so no line end is translated and readLine() hands over the CR
    // LF that is checked below.
    ASSERT_TRUE(handlerFile.open(QIODevice::ReadOnly));
    const QByteArray header = handlerFile.readLine();
    EXPECT_TRUE(header.startsWith(",Alias,CallHandlerObjectID,")) << header.constData();
    EXPECT_TRUE(header.endsWith("\r\n"));
}

TEST_F(TW_CLI_SUITE, ExportRefusesWhatTheWindowCouldNotExport)
{
    QTemporaryDir dir;
    const struct {
        const char *what;
        QString table;
        QString file;
    } cases[] = {
        {"a table that is not listed", u"NoSuchTable"_qs, dir.filePath(u"x.csv"_qs)},
        {"a folder that does not exist", u"CallHandler"_qs, dir.filePath(u"missing/x.csv"_qs)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const test::CliRun r = run({u"export"_qs, c.table, c.file});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.err.isEmpty());
        // The first case points into a folder that exists, so a tool that created its file before
        // checking the table name would leave an x.csv behind and fail here.
        EXPECT_FALSE(QFile::exists(c.file));
    }
}

TEST_F(TW_CLI_SUITE, DescribePrintsTheTooltipText)
{
    Core core;
    // Rows with a NULL in one of the three described columns are left out, because the expected
    // text below is put together from all of them.
    const QList<QStringList> handlers =
        core.query(u"SELECT " + core.q(u"CallHandlerObjectID"_qs) + u", " + core.q(u"Alias"_qs) + u", "
                   + core.q(u"TextName"_qs) + u", " + core.q(u"DTMFAccessID"_qs) + u" FROM " + core.q(u"CallHandler"_qs)
                   + u" WHERE " + core.q(u"isPrimary"_qs) + u" = 0 AND " + core.q(u"Alias"_qs) + u" IS NOT NULL AND "
                   + core.q(u"TextName"_qs) + u" IS NOT NULL AND " + core.q(u"DTMFAccessID"_qs) + u" IS NOT NULL");
    ASSERT_FALSE(handlers.isEmpty());
    const QStringList h = handlers.first();
    const QString handlerText = u"Call Handler\nAlias=" + h[1] + u"\nDisplay Name=" + h[2] + u"\nExtension=" + h[3]
                                + u"\n";
    const QString dangling = u"6c0b7e1d-2f4a-4c55-9e3d-000000000001"_qs;

    const struct {
        const char *what;
        QStringList arguments;
        // 0 goes with a text from the lookup, even an (error) line; 1 means there is nothing to
        // describe and prints nothing; 2 is a refused command line, the one outcome with a message
        // on standard error.
        int exitCode;
        QString out;
    } cases[] = {
        {"by the column's name", {u"CallHandlerObjectID"_qs, h[0]}, 0, handlerText},
        {"by the type column's code", {u"ObjectID"_qs, h[0], u"--type"_qs, u"3"_qs}, 0, handlerText},
        {"the code wins over the name", {u"SubscriberObjectID"_qs, h[0], u"--type=3"_qs}, 0, handlerText},
        {"in another table", {u"CallHandlerObjectID"_qs, h[0], u"--table"_qs, u"Subscriber"_qs}, 0, handlerText},
        {"an identifier naming nothing",
         {u"CallHandlerObjectID"_qs, dangling},
         0,
         u"(error) could not find call handler for this ObjectID\n"_qs},
        {"a code no kind has", {u"ObjectID"_qs, h[0], u"--type"_qs, u"999"_qs}, 0,
         u"(error) invalid ObjectIDType value\n"_qs},
        {"the table's own identifier", {u"CallHandlerObjectID"_qs, h[0], u"--table"_qs, u"CallHandler"_qs}, 1, {}},
        {"an empty cell", {u"CallHandlerObjectID"_qs, QString()}, 1, {}},
        {"a column of no object", {u"Alias"_qs, h[0]}, 2, {}},
        {"a type that is no number", {u"ObjectID"_qs, h[0], u"--type"_qs, u"three"_qs}, 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const test::CliRun r = run(QStringList{u"describe"_qs} + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.constData();
        EXPECT_EQ(QString::fromUtf8(r.out), c.out);
        EXPECT_EQ(r.err.isEmpty(), c.exitCode != 2) << r.err.constData();
    }

    // Every line as the lookup gives it, CR LF written as LF.
    test::ScriptedDialogs dialogs;
    ObjectLookup lookup(core.context, *cliTarget().client, dialogs);
    JumpTarget jump;
    const QString own = lookup.objectIdData(u"CallHandler"_qs, h[0], -1, jump);
    // replace() changes a string in place, hence the copy of the const own. The added line end is
    // the one the tool prints after the text.
    EXPECT_EQ(QString(own).replace(u"\r\n"_qs, u"\n"_qs) + u'\n', handlerText);
}

TEST_F(TW_CLI_SUITE, FindIdPrintsTheOneRowOrNoMatch)
{
    Core core;
    const QList<QStringList> handlers =
        core.query(u"SELECT " + core.q(u"CallHandlerObjectID"_qs) + u" FROM " + core.q(u"CallHandler"_qs));
    ASSERT_FALSE(handlers.isEmpty());
    const QString id = handlers.last().first();

    const test::CliRun hit = run({u"find-id"_qs, id});
    EXPECT_EQ(hit.exitCode, 0) << hit.err.constData();
    const QString handlerTable = listed(core.tables(), u"CallHandler"_qs);
    EXPECT_EQ(QString::fromUtf8(hit.out), handlerTable + u"\tCallHandlerObjectID\t" + id + u'\n');
    // Typed in the other case, the row's own spelling is printed.
    ASSERT_NE(id.toLower(), id);
    // An identifier without upper-case letters would be the same text again, hence the check
    // above.
    const test::CliRun lower = run({u"find-id"_qs, id.toLower()});
    EXPECT_EQ(lower.exitCode, 0) << lower.err.constData();
    EXPECT_EQ(QString::fromUtf8(lower.out), handlerTable + u"\tCallHandlerObjectID\t" + id + u'\n');

    // The window's finder over the same list agrees.
    test::ScriptedDialogs dialogs;
    ObjectIdFinder finder(core.context, *cliTarget().client, dialogs);
    const auto match = finder.searchTables(RowStoreCells(core.tableListRows()), id);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->table, handlerTable);

    // A miss is an answer, not a failure: its text goes to standard output with status 1, unlike
    // search, which reports a miss on standard error.
    const test::CliRun miss = run({u"find-id"_qs, u"6c0b7e1d-2f4a-4c55-9e3d-000000000001"_qs});
    EXPECT_EQ(miss.exitCode, 1);
    EXPECT_EQ(miss.out, "No match found\n");

    const test::CliRun invalid = run({u"find-id"_qs, u"not-an-object-id"_qs});
    EXPECT_EQ(invalid.exitCode, 2);
    EXPECT_TRUE(invalid.out.isEmpty());
    EXPECT_TRUE(invalid.err.contains("Invalid ObjectID GUID value")) << invalid.err.constData();
}

// Every listed table's grid, loaded once.
QList<test::LoadedTable> loadAll(Core &core)
{
    return test::loadTables(core.browser, core.tables());
}

// The search's lines worked out with plain string comparison, in the
// window's order: tables down the list, rows down, columns across.
QStringList expectedMatches(const QList<test::LoadedTable> &grids, const QString &text, bool exact)
{
    QStringList lines;
    // Table, column and value pass through field(), so a tab or line end inside a cell cannot
    // split one match into several fields or lines. The row number is digits and needs no
    // escaping.
    for (const test::SearchHit &hit : test::expectedSearchHits(grids, text, exact))
        lines << field(hit.table) + u'\t' + QString::number(hit.row) + u'\t' + field(hit.column) + u'\t'
                     + field(hit.value);
    return lines;
}

TEST_F(TW_CLI_SUITE, SearchPrintsEveryMatchInTheWindowsOrder)
{
    Core core;
    // A handler's alias in other case: exactly it in some cells, inside
    // longer texts in others.
    const QList<QStringList> aliases =
        core.query(u"SELECT " + core.q(u"Alias"_qs) + u" FROM " + core.q(u"CallHandler"_qs) + u" WHERE "
                   + core.q(u"Alias"_qs) + u" IS NOT NULL");
    // Upper case makes the search text differ from the cells wherever an alias has small letters,
    // so a comparison that minds case would miss them.
    QStringList candidates;
    for (const QStringList &row : aliases)
        candidates << row.first().toUpper();
    // Short words are the likeliest to occur inside longer texts.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const QString &a, const QString &b) { return a.size() < b.size(); });
    const QList<test::LoadedTable> grids = loadAll(core);
    QString text;
    QStringList exact, partial;
    for (const QString &candidate : candidates) {
        text = candidate;
        exact = expectedMatches(grids, text, true);
        partial = expectedMatches(grids, text, false);
        // Exact hits are among the partial ones, so a larger partial count proves that the text
        // also occurs inside a longer cell. With 1 exact and 3 partial hits, two cells hold it as
        // a part, and --exact has something to leave out.
        if (!exact.isEmpty() && partial.size() > exact.size())
            break;
    }
    // The loop also ends when its candidates run out, leaving the last one tried in text, so its
    // condition is checked again here.
    ASSERT_FALSE(exact.isEmpty());
    ASSERT_GT(partial.size(), exact.size()) << "no alias of the sample occurs inside a longer text";

    // The same in the other case rule: a non-ASCII name in upper case.
    const QString accented = u"BR\u00C4NNSTR\u00D6M"_qs;
    // Just the partial search is required to hit. Whether a whole cell equals the text is left
    // open, and the loop below expects status 1 from an exact search without hits.
    ASSERT_FALSE(expectedMatches(grids, accented, false).isEmpty());

    for (const QString &searched : {text, accented}) {
        for (const bool isExact : {true, false}) {
            SCOPED_TRACE(QString(searched + (isExact ? u" exact" : u" partial")).toStdString());
            const QStringList expected = expectedMatches(grids, searched, isExact);
            QStringList arguments{u"search"_qs, searched};
            if (isExact)
                arguments << u"--exact"_qs;
            const test::CliRun r = run(arguments);
            EXPECT_EQ(r.exitCode, expected.isEmpty() ? 1 : 0) << r.err.constData();
            EXPECT_EQ(outputLines(r.out), expected);
        }
    }

    // The message goes to standard error, so standard output holds matches and nothing else and
    // stays empty here.
    const test::CliRun none = run({u"search"_qs, u"zq-no-such-text-4711"_qs});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.contains("No matches found for any row in any table on the currently selected database"));
}

// The cases the main window's search runs as well (references_window_test.cpp):
// the same places in the same order.
TEST_F(TW_CLI_SUITE, SearchStopsWhereTheWindowsSearchStops)
{
    Core core;
    const QList<test::LoadedTable> grids = loadAll(core);
    for (const test::SearchCase &c : test::sampleSearchCases()) {
        SCOPED_TRACE(c.what);
        QStringList arguments{u"search"_qs, c.text};
        if (c.exact)
            arguments << u"--exact"_qs;
        const test::CliRun r = run(arguments);
        const QStringList expected = test::places(test::expectedSearchHits(grids, c.text, c.exact));
        // A case states whether the sample holds its text. Without this check a case meant to hit
        // could lose its data and still pass, with nothing expected and nothing printed.
        ASSERT_EQ(!expected.isEmpty(), c.inSample);
        EXPECT_EQ(r.exitCode, expected.isEmpty() ? 1 : 0) << r.err.constData();
        QStringList printed;
        // Fields 0 to 2 are table, row and column; the value behind the third tab is dropped, as
        // the expected places come without it.
        for (const QString &line : outputLines(r.out))
            printed << line.section(u'\t', 0, 2);
        EXPECT_EQ(printed, expected);
    }
}

}  // namespace
