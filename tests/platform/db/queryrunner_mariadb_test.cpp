// The query runner against the private MariaDB server: a cancel stops a
// statement on the server (SLEEP), a long fetch cancelled keeps its rows, and
// a newer read supersedes an older one that is still waiting on the server.
#include "platform/connectionresolver.h"
#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/dberror.h"
#include "platform/db/queryrunner.h"
#include "runnerprobe.h"
#include "fixtures/mariadb.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::db;

namespace {

// Far below the 30 seconds the sleeping statements take, so waiting one out cannot pass as prompt.
constexpr int PromptlyMs = 2000;

class QueryRunnerMariaDb : public ::testing::Test {
protected:
    ConnectionResolver resolver{{}};
    const QString odbc = test::mariadbConnectionString();

    using Probe = test::RunnerProbe;
    // The job shares ownership of the probe, so the test can read what the statement threw after
    // the job has ended.
    static QueryRunner::Job firstRowOf(const QString &sql, std::shared_ptr<Probe> probe)
    {
        return Probe::firstRowOf(sql, std::move(probe));
    }
    static bool waitUntilRunning(const Probe &probe) { return probe.waitUntilRunning(10000, 300); }

    // How many statements the server is still sleeping in.
    static qint64 sleepers(Connection &connection)
    {
        // The pattern is anchored at the start of the statement text, so this counting query,
        // which begins with SELECT COUNT, never counts itself. Statements to be counted must begin
        // exactly with SELECT SLEEP(.
        auto cursor = connection.query(
            u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE ?"_qs, {u"SELECT SLEEP(%"_qs});
        cursor->next();
        return QString::fromUtf8(cursor->text(0)).toLongLong();
    }
};

TEST_F(QueryRunnerMariaDb, CancelStopsASleepOnTheServer)
{
    // A connection of its own, so the server can be asked about the sleep while the runner's
    // statement is blocked in it.
    const auto watcher = resolver.openDedicated(odbc);
    // With nothing running a cancel changes nothing.
    watcher->cancel();
    EXPECT_EQ(sleepers(*watcher), 0);

    QueryRunner runner(resolver);
    auto probe = std::make_shared<Probe>();
    // The outer optional tells whether the callback has run, the inner one whether it brought an
    // error.
    std::optional<std::pair<std::optional<Error>, bool>> done;
    runner.run(odbc, firstRowOf(u"SELECT SLEEP(30) AS slept"_qs, probe),
               [&](std::optional<Error> error, bool cancelled) { done.emplace(std::move(error), cancelled); });
    ASSERT_TRUE(waitUntilRunning(*probe));
    // The sleep must be seen on the server before the cancel; otherwise the test could pass
    // without stopping a running statement.
    ASSERT_EQ(sleepers(*watcher), 1);

    QElapsedTimer clock;
    clock.start();
    runner.cancel();
    // The limit outlasts the sleep, so a cancel that never reached the server shows up as a failed
    // time check below rather than as a timeout here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, 35000));
    EXPECT_LT(clock.elapsed(), PromptlyMs);
    EXPECT_TRUE(done->second);
    EXPECT_FALSE(done->first) << done->first->description().toStdString();
    // The driver reports the killed statement as a failure of its own kind
    // (HY018, 1317); the connection says it was cancelled.
    EXPECT_EQ(probe->thrown.load(), errc::Cancelled);
    // Polled, since the server's process list may still show the statement for a moment after the
    // client has its answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sleepers(*watcher) == 0; }, 1000));
}

TEST_F(QueryRunnerMariaDb, CancelDuringALongFetchKeepsTheRowsReadSoFar)
{
    QueryRunner runner(resolver);
    qint64 reported = 0;
    QObject::connect(&runner, &QueryRunner::progress, &runner, [&](quint64, qint64 rowsRead) {
        reported = rowsRead;
        if (rowsRead >= 20000)
            runner.cancel();
    });
    std::optional<QueryOutcome> outcome;
    // The sequence table yields the numbers 1 to 3000000 without stored data, enough rows for the
    // cancel to land in mid-fetch.
    runner.read(odbc, u"SELECT seq AS n, CONCAT('row ', seq) AS label FROM seq_1_to_3000000"_qs, {},
                [&](QueryOutcome o) { outcome = std::move(o); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 60000));

    ASSERT_FALSE(outcome->error) << outcome->error->description().toStdString();
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_EQ(outcome->resultColumns, (QStringList{u"n"_qs, u"label"_qs}));
    ASSERT_TRUE(outcome->rows);
    const auto &rows = *outcome->rows;
    // Rows read after the last progress report are kept as well, so the count may exceed the
    // reported one. Staying below 3000000 proves that the fetch was cut short.
    EXPECT_GE(rows.rowCount(), reported);
    EXPECT_LT(rows.rowCount(), 3000000);
    // Row r holds the number r + 1, so row 0 reads 1 and "row 1". Checking the first, middle and
    // last rows would reveal a gap or a shift.
    for (qsizetype r : {qsizetype(0), rows.rowCount() / 2, rows.rowCount() - 1}) {
        ASSERT_EQ(rows.text(r, 0), QString::number(r + 1));
        ASSERT_EQ(rows.text(r, 1), u"row "_qs + QString::number(r + 1));
    }
}

TEST_F(QueryRunnerMariaDb, ANewerReadSupersedesOneWaitingOnTheServer)
{
    QueryRunner runner(resolver);
    bool olderEnded = false;
    auto probe = std::make_shared<Probe>();
    runner.run(odbc, firstRowOf(u"SELECT SLEEP(30) AS slept"_qs, probe),
               [&](std::optional<Error>, bool) { olderEnded = true; });
    ASSERT_TRUE(waitUntilRunning(*probe));

    // The first read displaces the sleeping statement; the second follows on the same runner and
    // shows that a rejected statement arrives as an error with no columns, not as a cancel.
    const struct {
        const char *what;
        QString sql;
        QStringList columns;
        bool fails;
    } reads[] = {
        {"a read", u"SELECT 'a' AS letter, 1 AS n UNION ALL SELECT 'b', 2"_qs, {u"letter"_qs, u"n"_qs}, false},
        {"a statement the server rejects", u"SELECT nope FROM information_schema.TABLES"_qs, {}, true},
    };
    for (const auto &read : reads) {
        SCOPED_TRACE(read.what);
        QElapsedTimer clock;
        clock.start();
        std::optional<QueryOutcome> outcome;
        runner.read(odbc, read.sql, {}, [&](QueryOutcome o) { outcome = std::move(o); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 35000));
        EXPECT_LT(clock.elapsed(), PromptlyMs);
        // The cancel that ended the older statement must not mark the newer read as cancelled.
        EXPECT_FALSE(outcome->cancelled);
        EXPECT_EQ(outcome->resultColumns, read.columns);
        EXPECT_EQ(outcome->error.has_value(), read.fails);
        if (read.fails)
            continue;
        ASSERT_TRUE(outcome->rows);
        ASSERT_EQ(outcome->rows->rowCount(), 2);
        EXPECT_EQ(outcome->rows->text(1, 0), u"b"_qs);
        EXPECT_EQ(outcome->rows->text(1, 1), u"2"_qs);
    }
    // Keeps the event loop turning so that a late callback of the older run would still arrive and
    // be noticed. That run was stopped with Cancelled, but its callback stays silent.
    QTest::qWait(300);
    EXPECT_FALSE(olderEnded);
    EXPECT_EQ(probe->thrown.load(), errc::Cancelled);
}

}  // namespace
