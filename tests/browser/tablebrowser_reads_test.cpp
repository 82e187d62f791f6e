// Table loads that do not end with every row: a damaged page, a failing
// step, a cancel. The grid must always get one consistent table.
#include "browser/datadictionary.h"
#include "browser/servercontext.h"
#include "browser/tablebrowser.h"
#include "platform/connectionresolver.h"
#include "platform/db/dberror.h"
#include "fixtures/damagedsample.h"
#include "fixtures/printers.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Although this names a SQL Server driver, the resolver maps it to ZorvaDb.sqlite in its sample
// folder. The folder handed to each resolver therefore decides whether the intact sample or the
// temporary copy is read.
const QString Zorva = QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb");
constexpr long SqliteCorrupt = 11;  // SQLITE_CORRUPT, the primary code of every "malformed" error

// Passes everything to a real client, except what the test makes fail: the
// connection itself, statements it picks, or the primary-key lookup.
class FailingClient : public db::DbClient {
public:
    // Only a reference is kept, so the inner client must outlive this one.
    explicit FailingClient(db::DbClient &inner) : m_inner(inner) {}

    bool failConnect = false;
    bool failKeys = false;
    std::function<bool(const QString &sql)> failQuery = [](const QString &) { return false; };

    // Every injected failure carries 4711, which lets the tests tell it from an error the real
    // database raised.
    static db::DbError failure() { return db::DbError(4711, u"[08S01] Communication link failure"_qs); }

    std::shared_ptr<db::Connection> connect(const QString &connectionString) override
    {
        if (failConnect)
            throw failure();
        return std::make_shared<Failing>(m_inner.connect(connectionString), *this);
    }
    void discard(const QString &connectionString) override { m_inner.discard(connectionString); }

private:
    // Shares ownership of the real connection but only refers back to the client. It reads the
    // client's switches at each call, so a switch set after connecting still takes effect, and the
    // client must outlive its connections.
    class Failing : public db::Connection {
    public:
        Failing(std::shared_ptr<db::Connection> inner, FailingClient &client)
            : m_inner(std::move(inner)), m_client(client)
        {
        }
        db::DbKind kind() const override { return m_inner->kind(); }
        QString databaseName() const override { return m_inner->databaseName(); }
        std::unique_ptr<db::Cursor> query(const QString &sql, const QVariantList &params) override
        {
            // The check comes before the real query, so a picked statement fails without reaching
            // the database. Statements sent through execute are not subject to failQuery.
            if (m_client.failQuery(sql))
                throw failure();
            return m_inner->query(sql, params);
        }
        db::CommandResult execute(const QString &sql, const QVariantList &params) override
        {
            return m_inner->execute(sql, params);
        }
        QStringList primaryKeyColumns(const QString &table) override
        {
            if (m_client.failKeys)
                throw failure();
            return m_inner->primaryKeyColumns(table);
        }
        std::vector<db::ProcedureParameter> procedureParameters(const QString &procedure) override
        {
            return m_inner->procedureParameters(procedure);
        }
        db::ProcedureResult callProcedure(const QString &procedure, const QVariantList &values,
                                          bool keepFirstRows = false) override
        {
            return m_inner->callProcedure(procedure, values, keepFirstRows);
        }

    private:
        std::shared_ptr<db::Connection> m_inner;
        FailingClient &m_client;
    };

    db::DbClient &m_inner;
};

// A table browser over a copy of the generated sample.
class TableBrowserReads : public ::testing::Test {
protected:
    // Each test gets its own copy, since a test may damage the file. When no sample was built, the
    // skip returns from here and the test body does not run.
    void SetUp() override
    {
        if (test::generatedSampleFolder().isEmpty())
            GTEST_SKIP() << "the sample is built with the program (target 'sample')";
        test::copyGeneratedSample(dir.path());
        context.connectionString = Zorva;
        context.useTables = true;
    }

    QString file() const { return dir.filePath(u"ZorvaDb.sqlite"_qs); }

    // What loading the table gives on the sample as generated.
    TableLoad intact(const QString &table)
    {
        // Reads the generated folder and not the copy in dir, so the result is a sound reference
        // even once the copy has been damaged.
        db::ConnectionResolver sample({test::generatedSampleFolder(), QStringLiteral("HOST1")});
        TableBrowser browser(context, sample, dictionary);
        TableLoad load = browser.loadTable(table, LockOptions{});
        EXPECT_FALSE(load.error);
        EXPECT_GT(load.data->rowCount(), 0);
        return load;
    }

    QTemporaryDir dir;
    ServerContext context;
    DataDictionary dictionary;
};

// Damages one table's page in the copy, then checks both ways of reading it: loadTable reports the
// error inside its result, while refresh throws it. In both cases the browser is left with an
// empty table under the right headers.
TEST_F(TableBrowserReads, DamagedPageLeavesTheTablesHeadersWithoutRowsAndTheDatabasesError)
{
    const QStringList headers = intact(u"MenuEntry"_qs).data->columnNames();
    test::damageTablePage(file(), u"MenuEntry"_qs);
    db::ConnectionResolver resolver({dir.path(), QStringLiteral("HOST1")});
    TableBrowser browser(context, resolver, dictionary);
    // Showing a good table first means that rows or headers left over from it would be noticed
    // after the failed load.
    ASSERT_FALSE(browser.loadTable(u"CallHandler"_qs, LockOptions{}).error);

    const TableLoad load = browser.loadTable(u"MenuEntry"_qs, LockOptions{});
    ASSERT_TRUE(load.error);
    // SQLite keeps the primary code in the low byte of an extended code. For example, 267 is 11 +
    // 256, and 267 & 0xff gives 11, so the check holds for plain and extended codes alike.
    EXPECT_EQ(load.error->number() & 0xff, SqliteCorrupt) << load.error->number();
    EXPECT_TRUE(load.error->description().contains(u"malformed"_qs)) << load.error->description().toStdString();
    ASSERT_TRUE(load.data);
    EXPECT_EQ(load.data->rowCount(), 0);  // none of the rows before the damaged page
    EXPECT_EQ(load.data->columnNames(), headers);
    // A failed read leaves the count text empty and not "0", which would look like a table that
    // has no rows.
    EXPECT_TRUE(load.rowCount.isEmpty());
    EXPECT_FALSE(load.cancelled);
    ASSERT_TRUE(load.columns);  // the column list reads from the schema, which is whole
    EXPECT_EQ(load.columns->rowCount(), headers.size());
    // The browser shows the very table the load returned, not an equal copy.
    EXPECT_EQ(browser.shownRows(), load.data);

    // Refresh fails the same way and leaves the same empty table to show.
    try {
        browser.refresh();
        ADD_FAILURE() << "refresh read a damaged table";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), load.error->number());
    }
    ASSERT_TRUE(browser.shownRows());
    EXPECT_EQ(browser.shownRows()->rowCount(), 0);
    EXPECT_EQ(browser.shownRows()->columnNames(), headers);

    // The rest of the database reads as before.
    const TableLoad after = browser.loadTable(u"CallHandler"_qs, LockOptions{});
    EXPECT_FALSE(after.error);
    EXPECT_EQ(after.rowCount, QString::number(after.data->rowCount()));
}

// Makes one step of a load fail at a time. A failed key lookup costs only the key's lock, while a
// failed column list also costs the rows, because the data query is built from it.
TEST_F(TableBrowserReads, FailedStepsGiveTheHeadersKnownAndTheErrorThatCostTheRows)
{
    const TableLoad whole = intact(u"CallHandler"_qs);
    const QStringList headers = whole.data->columnNames();
    ASSERT_EQ(whole.lockedColumns, 2);

    const struct {
        const char *what;
        bool failConnect;
        bool failKeys;
        const char *failing;  // statements that fail start with this
        bool failed;          // the load reports an error
        bool withHeaders;     // the data keeps the table's headers
        bool withColumnList;
        int lockedColumns;
        // Rows is listed only where the data query itself was tried. When the column list fails
        // there is no query to run, so the load's error comes from the earlier step.
        QList<LoadStep> failedSteps;  // what the load tells, in order
    } cases[] = {
        {"the database cannot be reached", true, false, nullptr, true, false, false, 0,
         {LoadStep::ColumnList, LoadStep::UniqueColumn}},
        {"the column list fails, so the rows have no query", false, false, "select name as 'Column Name'", true,
         false, false, 0, {LoadStep::ColumnList}},
        {"the data query fails before it runs", false, false, "SELECT ", true, true, true, 2, {LoadStep::Rows}},
        {"the key lookup fails: the rows still load", false, true, nullptr, false, true, true, 1,
         {LoadStep::UniqueColumn}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db::ConnectionResolver resolver({dir.path(), QStringLiteral("HOST1")});
        FailingClient client(resolver);
        TableBrowser browser(context, client, dictionary);
        // Loads another table while nothing fails yet, so each case starts with rows already shown
        // that the next load has to replace.
        ASSERT_FALSE(browser.loadTable(u"Subscriber"_qs, LockOptions{}).error);

        // failConnect acts only on connect, so the first case depends on loadTable asking the
        // client for a connection again and not just reusing the one from the load above.
        client.failConnect = c.failConnect;
        client.failKeys = c.failKeys;
        const QString failing = c.failing ? QString::fromLatin1(c.failing) : QString();
        // Every string starts with an empty one, so without the isEmpty test a case with no
        // failing statement would fail them all. The comparison minds case: "SELECT " stops the
        // data query but lets the column list through, which begins with a small "select".
        client.failQuery = [&](const QString &sql) { return !failing.isEmpty() && sql.startsWith(failing); };
        const TableLoad load = browser.loadTable(u"CallHandler"_qs, LockOptions{});

        // A step can fail without setting load.error: the key lookup's failure appears in
        // stepErrors alone, because the rows still arrived.
        EXPECT_EQ(load.error.has_value(), c.failed);
        if (load.error) {
            EXPECT_EQ(load.error->number(), 4711);
            EXPECT_TRUE(load.rowCount.isEmpty());
        }
        ASSERT_TRUE(load.data);
        EXPECT_EQ(load.columns != nullptr, c.withColumnList);
        EXPECT_EQ(load.lockedColumns, c.lockedColumns);
        QList<LoadStep> failedSteps;
        for (const TableLoad::StepError &e : load.stepErrors) {
            failedSteps << e.step;
            EXPECT_EQ(e.error.number(), 4711) << loadStepName(e.step).toStdString();
        }
        EXPECT_EQ(failedSteps, c.failedSteps);
        if (c.failed) {
            EXPECT_EQ(load.data->rowCount(), 0);
            // The columns the query selects, locked ones first, as the rows would have had them.
            EXPECT_EQ(load.data->columnNames(), c.withHeaders ? headers : QStringList());
        } else {
            // With the key unknown, only Alias is locked in front and the other columns may stand
            // in a different order than in whole. Only the row count and the first header are
            // compared.
            EXPECT_EQ(load.data->rowCount(), whole.data->rowCount());
            EXPECT_EQ(load.data->columnNames().value(0), u"Alias"_qs);
        }
    }
}

// Stops a read from the progress callback and checks that the rows kept are a true beginning of
// the table, with matching count text and headers and no error. A cancel is thus reported apart
// from a failure.
TEST_F(TableBrowserReads, CancelKeepsTheRowsReadSoFar)
{
    const TableLoad whole = intact(u"MenuEntry"_qs);
    // The callback is the only way to cancel here, so the table must be long enough for a report
    // to come before its last row. Otherwise the whole table would be read and kept could not be
    // smaller.
    ASSERT_GT(whole.data->rowCount(), 4096) << "the table fills less than one progress report";
    db::ConnectionResolver resolver({dir.path(), QStringLiteral("HOST1")});
    TableBrowser browser(context, resolver, dictionary);
    bool cancel = true;
    // Returning false stops the read. The flag is captured by reference, so changing it below also
    // steers the later refreshes.
    browser.setProgress([&](qint64) { return !cancel; });

    const TableLoad load = browser.loadTable(u"MenuEntry"_qs, LockOptions{});
    EXPECT_TRUE(load.cancelled);
    EXPECT_FALSE(load.error);
    ASSERT_TRUE(load.data);
    const qsizetype kept = load.data->rowCount();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, whole.data->rowCount());
    EXPECT_EQ(load.rowCount, QString::number(kept));
    EXPECT_EQ(load.data->columnNames(), whole.data->columnNames());
    // Samples every 511th row to keep the comparison short: 4096 kept rows would give nine, from 0
    // to 4088. Comparing at equal row numbers also shows that no rows were skipped.
    for (qsizetype r = 0; r < kept; r += 511)
        for (int c = 0; c < whole.data->columnCount(); ++c)
            ASSERT_EQ(load.data->text(r, c), whole.data->text(r, c)) << "row " << r << " column " << c;

    // A full refresh must read from the start and clear the cancelled state. Cancelling again then
    // has to stop at the same row as the first load did.
    cancel = false;
    EXPECT_EQ(browser.refresh()->rowCount(), whole.data->rowCount());
    EXPECT_FALSE(browser.readCancelled());
    cancel = true;
    EXPECT_EQ(browser.refresh()->rowCount(), kept);
    EXPECT_TRUE(browser.readCancelled());
}

// With no table loaded, refresh has nothing to repeat and throws ObjectClosed, and shownRows stays
// null.
TEST(TableBrowserRefresh, NeedsATableShown)
{
    db::ConnectionResolver resolver({QString(), QStringLiteral("HOST1")});
    ServerContext context;
    DataDictionary dictionary;
    TableBrowser browser(context, resolver, dictionary);
    try {
        browser.refresh();
        ADD_FAILURE() << "refreshed nothing";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), db::errc::ObjectClosed);
    }
    EXPECT_FALSE(browser.shownRows());
}

}  // namespace
