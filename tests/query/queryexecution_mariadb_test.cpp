// Running typed SQL against the private MariaDB server: batches of several
// statements, no session carried from one run to the next, and a cancel that
// stops the statement on the server.
#include "platform/connectionresolver.h"
#include "platform/db/connection.h"
#include "platform/db/queryrunner.h"
#include "query/queryexecution.h"
#include "queryexecutioncases.h"
#include "fixtures/mariadb.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::db;
using Kind = tw::QueryExecutionOutcome::Kind;

namespace {

// Far below the 30 seconds the statements sleep, so a cancel that merely waited for the statement
// to end cannot pass.
constexpr int PromptlyMs = 2000;

// In a database of its own, so the sample other tests read stays as loaded.
class QueryExecutionMariaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opened without naming QueryExec, which may not exist yet. The watcher's connection
        // string names it, so the database has to be created first.
        resolver.openDedicated(test::mariadbConnectionString())
            ->execute(u"CREATE DATABASE IF NOT EXISTS QueryExec"_qs);
        watcher = resolver.openDedicated(odbc);
        // A run that left a transaction open would otherwise hold the next
        // case's DROP TABLE for good.
        watcher->execute(u"SET SESSION lock_wait_timeout = 5"_qs);
    }

    // Runs the statements of ProbeTable in turn on the watcher, which puts the probe table back to
    // its starting state for the next case.
    void resetProbe()
    {
        for (const QString &sql : test::ProbeTable)
            watcher->execute(sql);
    }

    // The first column of the first row as text, or an empty string when there is no row.
    QString cell(const QString &sql)
    {
        auto cursor = watcher->query(sql);
        return cursor->next() ? QString::fromUtf8(cursor->text(0)) : QString();
    }

    ConnectionResolver resolver{{}};
    const QString odbc = test::mariadbConnectionString(u"QueryExec"_qs);
    // A connection apart from those the runner uses, kept for the whole test, so what it reads is
    // what the server really holds.
    std::shared_ptr<Connection> watcher;
};

TEST_F(QueryExecutionMariaDb, EachKindOfTextGivesItsOutcome)
{
    // The cases are shared; this test supplies the server's own wording for a syntax error, a way
    // to reset the table and a way to look into it.
    test::runExecutionCases(resolver, odbc, u"You have an error in your SQL syntax"_qs, [this] { resetProbe(); },
                            [this](const QString &sql) { return cell(sql); });
}

TEST_F(QueryExecutionMariaDb, NoRunInheritsAnotherOnesSessionAndEachReadsTheConnectionString)
{
    // One runner serves all the runs below, so anything it carried over would be seen.
    QueryRunner runner(resolver);
    // Leaves two kinds of session state behind: a temporary table and another current database.
    const auto made = test::executeAndWait(
        runner, odbc, u"CREATE TEMPORARY TABLE Scratch (x INT); INSERT INTO Scratch VALUES (1); USE ZorvaDb"_qs);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->kind, Kind::RecordsAffected) << made->message.toStdString();

    // Must name the database of the connection string, although the run before ended in ZorvaDb.
    // The name is expected in lower case.
    const auto where = test::executeAndWait(runner, odbc, u"SELECT DATABASE() AS db"_qs);
    ASSERT_TRUE(where && where->rows) << where->message.toStdString();
    EXPECT_EQ(test::firstColumnOf(*where->rows), QStringList{u"queryexec"_qs});

    // The table is named with its database, so the failure can only mean that the temporary table
    // has gone, not that the run looked in the wrong place.
    const auto gone = test::executeAndWait(runner, odbc, u"SELECT x FROM QueryExec.Scratch"_qs);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->kind, Kind::Failed);
    EXPECT_TRUE(gone->message.contains(u"doesn't exist"_qs)) << gone->message.toStdString();

    for (const QString &database : {u"ZorvaDb"_qs, u"QueryExec"_qs}) {
        const auto at =
            test::executeAndWait(runner, test::mariadbConnectionString(database), u"SELECT DATABASE() AS db"_qs);
        ASSERT_TRUE(at && at->rows) << at->message.toStdString();
        EXPECT_EQ(test::firstColumnOf(*at->rows), QStringList{database.toLower()});
    }
}

TEST_F(QueryExecutionMariaDb, CancelStopsTheStatementOnTheServerPromptly)
{
    // Counts the statements now sleeping on the server. The counting query contains the text
    // SLEEP(30) itself, so its own connection is left out; otherwise one sleeper would count as 2
    // and none as 1.
    const auto sleepers = [this] {
        return cell(u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE '%SLEEP(30)%'"
                    u" AND ID <> CONNECTION_ID()"_qs);
    };
    // The second case has the sleep between two quick statements, so the cancel has to reach a
    // statement in the middle of a batch.
    const struct {
        const char *what;
        QString sql;
    } cases[] = {
        {"the first statement", u"SELECT SLEEP(30) AS slept"_qs},
        {"a later statement", u"SELECT 1 AS one; SELECT SLEEP(30) AS slept; SELECT 2 AS two"_qs},
    };
    QueryRunner runner(resolver);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<QueryExecutionOutcome> outcome;
        executeQuery(runner, odbc, c.sql, [&](QueryExecutionOutcome o) { outcome = std::move(o); });
        // Waits until the server lists the statement. A cancel sent earlier might arrive before
        // there was anything to stop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sleepers() == u"1"_qs; }, 10000));

        QElapsedTimer clock;
        clock.start();
        runner.cancel();
        // Longer than the 30 second sleep, so a cancel without effect still brings an outcome and
        // fails on the elapsed time, which says more than a timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 35000));
        EXPECT_LT(clock.elapsed(), PromptlyMs);
        EXPECT_EQ(outcome->kind, Kind::Cancelled) << outcome->message.toStdString();
        EXPECT_FALSE(outcome->rows);
        // The outcome shows only that the caller was told; this checks that the statement has left
        // the server as well.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sleepers() == u"0"_qs; }, 1000));
    }
    // The same runner must still work after the two cancels.
    const auto next = test::executeAndWait(runner, odbc, u"SELECT 42 AS answer"_qs);
    ASSERT_TRUE(next && next->rows);
    EXPECT_EQ(test::firstColumnOf(*next->rows), QStringList{u"42"_qs});
}

TEST_F(QueryExecutionMariaDb, AwkwardAndWideResultsReadWhole)
{
    // The long text is 1,048,576 times "x" and then "end", 1,048,579 characters in all. The
    // closing word makes a cut-off tail visible.
    test::expectAwkwardAndWideResults(resolver, odbc, u"X'DEADBEEF'"_qs, u"CONCAT(REPEAT('x', 1048576), 'end')"_qs,
                                      3000);
}

}  // namespace
