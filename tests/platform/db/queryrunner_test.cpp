// The query runner on the embedded database: reads on the worker and inline,
// cancels that stop a statement before its first row or in the middle of a
// long fetch, newer runs that supersede older ones, and a runner destroyed
// while it works.
#include "platform/connectionresolver.h"
#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/dberror.h"
#include "platform/db/queryrunner.h"
#include "runnerprobe.h"
#include "fixtures/sqlitefixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::db;

namespace {

const QString Zorva = QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb");

// Counts to a hundred million before its one row: only a cancel on the server ends it soon.
const QString NoRowForMinutes = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000000) select count(*) from n");
// Rows without end: only a cancel ends the fetch.
const QString EndlessRows =
    QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n) select i, 'row ' || i as label from n");

constexpr int PromptlyMs = 2000;

class QueryRunnerSqlite : public ::testing::Test {
protected:
    test::SampleFolder folder{QStringLiteral(
        "create table Subscriber (SubscriberObjectID text primary key, Alias text, DisplayName text);"
        "insert into Subscriber values ('A1', 'jdoe', 'Jane Doe'), ('A2', 'o''brien', ''), ('A3', NULL, NULL);")};
    ConnectionResolver resolver{{folder.path(), QStringLiteral("HOST1")}};

    using Probe = test::RunnerProbe;
    static QueryRunner::Job firstRowOf(const QString &sql, std::shared_ptr<Probe> probe)
    {
        return Probe::firstRowOf(sql, std::move(probe));
    }
    static bool waitUntilRunning(const Probe &probe) { return probe.waitUntilRunning(5000, 150); }
};

TEST_F(QueryRunnerSqlite, ReadsDeliverRowsColumnsAndFailuresTheSameOnTheWorkerAndInline)
{
    const struct {
        const char *what;
        QString sql;
        QVariantList params;
        QStringList columns;    // kept even when the read fails
        QStringList firstCells; // the first column of every row
        bool fails;
    } cases[] = {
        {"rows with a bound value", u"select Alias, DisplayName from Subscriber where Alias <> ? order by Alias"_qs,
         {u"jdoe"_qs}, {u"Alias"_qs, u"DisplayName"_qs}, {u"o'brien"_qs}, false},
        {"no rows", u"select Alias from Subscriber where 0"_qs, {}, {u"Alias"_qs}, {}, false},
        {"a statement that does not compile", u"select Nope from Subscriber"_qs, {}, {}, {}, true},
        {"a statement that fails at its second row",
         u"select v as Alias, json(v) as Doc from (select '{}' as v union all select 'not json')"_qs, {},
         {u"Alias"_qs, u"Doc"_qs}, {}, true},
    };
    for (const auto mode : {QueryRunner::Mode::Worker, QueryRunner::Mode::Inline}) {
        QueryRunner runner(resolver, mode);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (mode == QueryRunner::Mode::Inline ? " (inline)" : ""));
            std::optional<QueryOutcome> outcome;
            QThread *doneOn = nullptr;
            runner.read(Zorva, c.sql, c.params, [&](QueryOutcome o) {
                outcome = std::move(o);
                doneOn = QThread::currentThread();
            });
            // Inline, done has run before read() returns; from the worker it
            // comes later, through the event loop.
            EXPECT_EQ(outcome.has_value(), mode == QueryRunner::Mode::Inline);
            ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
            EXPECT_EQ(doneOn, runner.thread());
            EXPECT_FALSE(runner.isBusy());

            EXPECT_FALSE(outcome->cancelled);
            EXPECT_EQ(outcome->resultColumns, c.columns);
            EXPECT_EQ(outcome->error.has_value(), c.fails);
            if (c.fails) {
                EXPECT_FALSE(outcome->rows);
                continue;
            }
            ASSERT_TRUE(outcome->rows);
            EXPECT_EQ(outcome->rows->columnNames(), c.columns);
            QStringList firstCells;
            for (qsizetype r = 0; r < outcome->rows->rowCount(); ++r)
                firstCells << outcome->rows->text(r, 0);
            EXPECT_EQ(firstCells, c.firstCells);
        }
    }
}

TEST_F(QueryRunnerSqlite, CancelStopsAStatementThatHasNoRowYet)
{
    // A cancel with nothing running leaves the connection as it was.
    const auto connection = resolver.openDedicated(Zorva);
    EXPECT_NE(connection, resolver.connect(Zorva));
    connection->cancel();
    auto cursor = connection->query(u"select count(*) from Subscriber"_qs);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(QString::fromUtf8(cursor->text(0)), u"3"_qs);

    QueryRunner runner(resolver);
    QSignalSpy busy(&runner, &QueryRunner::busyChanged);
    auto probe = std::make_shared<Probe>();
    std::optional<std::pair<std::optional<Error>, bool>> done;
    runner.run(Zorva, firstRowOf(NoRowForMinutes, probe),
               [&](std::optional<Error> error, bool cancelled) { done.emplace(std::move(error), cancelled); });
    ASSERT_TRUE(waitUntilRunning(*probe));
    EXPECT_FALSE(done);

    QElapsedTimer clock;
    clock.start();
    runner.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, 10000));
    EXPECT_LT(clock.elapsed(), PromptlyMs);
    EXPECT_TRUE(done->second);
    EXPECT_FALSE(done->first) << done->first->description().toStdString();
    // The connection says why the statement ended.
    EXPECT_EQ(probe->thrown.load(), errc::Cancelled);
    EXPECT_EQ(busy.count(), 2);

    // The next read on the same runner is whole.
    std::optional<QueryOutcome> next;
    runner.read(Zorva, u"select count(*) from Subscriber"_qs, {}, [&](QueryOutcome o) { next = std::move(o); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return next.has_value(); }, 5000));
    ASSERT_TRUE(next->rows) << next->error->description().toStdString();
    EXPECT_EQ(next->rows->text(0, 0), u"3"_qs);
}

TEST_F(QueryRunnerSqlite, CancelDuringALongFetchKeepsTheRowsReadSoFar)
{
    // On the worker the window cancels between progress reports; inline, the
    // tool cancels from a progress report on its own thread.
    for (const auto mode : {QueryRunner::Mode::Worker, QueryRunner::Mode::Inline}) {
        SCOPED_TRACE(mode == QueryRunner::Mode::Inline ? "inline" : "worker");
        QueryRunner runner(resolver, mode);
        qint64 reported = 0;
        QObject::connect(&runner, &QueryRunner::progress, &runner, [&](quint64, qint64 rowsRead) {
            reported = rowsRead;
            if (mode == QueryRunner::Mode::Inline && rowsRead >= 50000)
                runner.cancel();
        });
        std::optional<QueryOutcome> outcome;
        runner.read(Zorva, EndlessRows, {}, [&](QueryOutcome o) { outcome = std::move(o); });
        if (mode == QueryRunner::Mode::Worker) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return reported >= 50000; }, 10000));
            runner.cancel();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));

        EXPECT_TRUE(outcome->cancelled);
        EXPECT_FALSE(outcome->error);
        EXPECT_EQ(outcome->resultColumns, (QStringList{u"i"_qs, u"label"_qs}));
        ASSERT_TRUE(outcome->rows);
        const auto &rows = *outcome->rows;
        EXPECT_GE(rows.rowCount(), reported);
        // In order and whole, up to the last row read.
        for (qsizetype r : {qsizetype(0), rows.rowCount() / 2, rows.rowCount() - 1}) {
            ASSERT_EQ(rows.text(r, 0), QString::number(r + 1));
            ASSERT_EQ(rows.text(r, 1), u"row "_qs + QString::number(r + 1));
        }
    }
}

TEST_F(QueryRunnerSqlite, ANewerRunSupersedesTheOlderOnes)
{
    QueryRunner runner(resolver);
    QSignalSpy busy(&runner, &QueryRunner::busyChanged);
    QStringList ended;
    const auto note = [&](const QString &name) {
        return [&ended, name](std::optional<Error>, bool) { ended << name; };
    };

    // The first never yields a row: the newer one can only run once the
    // first has been stopped on the server.
    auto probe = std::make_shared<Probe>();
    runner.run(Zorva, firstRowOf(NoRowForMinutes, probe), note(u"first"_qs));
    ASSERT_TRUE(waitUntilRunning(*probe));
    // The second is superseded before it starts, while the first still runs.
    runner.run(Zorva, firstRowOf(NoRowForMinutes, std::make_shared<Probe>()), note(u"second"_qs));
    QElapsedTimer clock;
    clock.start();
    std::optional<QueryOutcome> third;
    const quint64 ticket = runner.read(Zorva, u"select Alias from Subscriber order by SubscriberObjectID"_qs, {},
                                       [&](QueryOutcome o) { third = std::move(o); });
    EXPECT_EQ(runner.currentTicket(), ticket);

    ASSERT_TRUE(QTest::qWaitFor([&] { return third.has_value(); }, 10000));
    EXPECT_LT(clock.elapsed(), PromptlyMs);
    ASSERT_TRUE(third->rows);
    EXPECT_FALSE(third->cancelled);
    ASSERT_EQ(third->rows->rowCount(), 3);
    EXPECT_EQ(third->rows->text(0, 0), u"jdoe"_qs);
    EXPECT_TRUE(third->rows->isNull(2, 0));

    // Late deliveries of the older ones would have come by now.
    QTest::qWait(300);
    EXPECT_TRUE(ended.isEmpty()) << ended.join(u", ").toStdString();
    EXPECT_EQ(probe->thrown.load(), errc::Cancelled);
    // Busy from the first run to the end of the last, without a flicker.
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
}

TEST_F(QueryRunnerSqlite, DestroyingARunnerWhileItWorksStopsItAndCallsNothing)
{
    const struct {
        const char *what;
        QString sql;
    } cases[] = {
        {"a statement without a row yet", NoRowForMinutes},
        {"a long fetch with progress reports on their way", EndlessRows},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bool called = false;
        auto runner = std::make_unique<QueryRunner>(resolver);
        runner->read(Zorva, c.sql, {}, [&](QueryOutcome) { called = true; });
        // Long enough for the statement to run and, for the fetch, for
        // progress reports to wait in the event queue.
        QThread::msleep(300);

        QElapsedTimer clock;
        clock.start();
        runner.reset();
        EXPECT_LT(clock.elapsed(), PromptlyMs);
        QTest::qWait(200);
        EXPECT_FALSE(called);
    }
}

}  // namespace
