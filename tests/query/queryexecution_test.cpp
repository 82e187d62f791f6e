// Running typed SQL on the embedded database, on the worker and inline: what
// each kind of text gives, that no run inherits another's session, and that
// a cancel stops a long statement and keeps nothing.
#include "platform/connectionresolver.h"
#include "platform/db/connection.h"
#include "platform/db/queryrunner.h"
#include "query/queryexecution.h"
#include "queryexecutioncases.h"
#include "fixtures/sqlitefixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::db;
using Kind = tw::QueryExecutionOutcome::Kind;

namespace {

// Written in the form used for SQL Server, but the resolver below answers them from the sample
// folder, choosing by the database name.
const QString Zorva = QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb");
const QString Pellmar = QStringLiteral("Driver={SQL Server};server=;database=PellmarDb");

constexpr int PromptlyMs = 2000;
// Tests that loop over this expect the same results whether the run is on the worker or inline.
constexpr QueryRunner::Mode Modes[] = {QueryRunner::Mode::Worker, QueryRunner::Mode::Inline};

const char *modeName(QueryRunner::Mode mode)
{
    return mode == QueryRunner::Mode::Inline ? "inline" : "worker";
}

// Two small databases that differ in the single row of their Marker table, so one query tells
// which of them a run reached.
class QueryExecutionSqlite : public ::testing::Test {
protected:
    test::SampleFolder folder{QStringLiteral("create table Marker (name text); insert into Marker values ('zorva');"),
                              QStringLiteral("create table Marker (name text); insert into Marker values ('pellmar');")};
    // Built from the folder's path, so the folder has to be declared before it.
    ConnectionResolver resolver{{folder.path(), QStringLiteral("HOST1")}};

    // Opens a connection for this reset alone, so the runs under test do not share a session with
    // it.
    void resetProbe()
    {
        const auto connection = resolver.openDedicated(Zorva);
        for (const QString &sql : test::ProbeTable)
            connection->execute(sql);
    }

    // Reads through a new connection each time and so sees only what a run has committed. No row
    // gives an empty string.
    QString cell(const QString &sql)
    {
        auto cursor = resolver.openDedicated(Zorva)->query(sql);
        return cursor->next() ? QString::fromUtf8(cursor->text(0)) : QString();
    }
};

TEST_F(QueryExecutionSqlite, EachKindOfTextGivesItsOutcome)
{
    // Supplies the embedded database's own wording for the syntax error; the two callbacks let the
    // shared cases reset the probe table and read it afterwards.
    test::runExecutionCases(resolver, Zorva, u"near \"SELEC\": syntax error"_qs, [this] { resetProbe(); },
                            [this](const QString &sql) { return cell(sql); });
}

TEST_F(QueryExecutionSqlite, NoRunInheritsAnotherOnesSessionAndEachReadsTheConnectionString)
{
    const QString missing = QStringLiteral("Driver={SQL Server};server=;database=NoSuchDb");
    for (const auto mode : Modes) {
        SCOPED_TRACE(modeName(mode));
        QueryRunner runner(resolver, mode);
        // A temporary table belongs to its session, so the next run on the same runner must not
        // find it.
        const auto made = test::executeAndWait(
            runner, Zorva, u"CREATE TEMPORARY TABLE Scratch (x INT); INSERT INTO Scratch VALUES (1)"_qs);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->kind, Kind::RecordsAffected) << made->message.toStdString();

        const auto gone = test::executeAndWait(runner, Zorva, u"SELECT x FROM Scratch"_qs);
        ASSERT_TRUE(gone);
        // The whole message is compared: a fixed heading, a line break, then the database's own
        // text.
        EXPECT_EQ(gone->message, u"Invalid SQL entry:\r\nno such table: Scratch"_qs);

        // Goes to the second database and back, so a runner that held on to its first or its
        // latest connection would read the wrong marker.
        for (const auto &[connectionString, marker] :
             {std::pair{Zorva, u"zorva"_qs}, std::pair{Pellmar, u"pellmar"_qs}, std::pair{Zorva, u"zorva"_qs}}) {
            const auto read = test::executeAndWait(runner, connectionString, u"SELECT name FROM Marker"_qs);
            ASSERT_TRUE(read && read->rows);
            EXPECT_EQ(test::firstColumnOf(*read->rows), QStringList{marker});
        }

        // A database that cannot be opened is reported as an ordinary failed outcome under the
        // same heading as an SQL error, so callers need no other path for it.
        const auto unreachable = test::executeAndWait(runner, missing, u"SELECT name FROM Marker"_qs);
        ASSERT_TRUE(unreachable);
        EXPECT_EQ(unreachable->kind, Kind::Failed);
        EXPECT_TRUE(unreachable->message.startsWith(u"Invalid SQL entry:\r\nCannot open database \"NoSuchDb\""_qs))
            << unreachable->message.toStdString();
    }
}

TEST_F(QueryExecutionSqlite, CancelStopsALongRunPromptlyAndKeepsNothing)
{
    // Counts to a hundred million before its one row.
    const QString longCount = QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000000) select count(*) from n");
    // The second case finishes an UPDATE before the long count, and the end of the test looks for
    // its effect. The third never runs out of rows, so only a cancel can end it.
    const struct {
        const char *what;
        QString sql;
        bool afterRows;  // cancel once rows come in, else while the statement works
    } cases[] = {
        {"the first statement", longCount, false},
        {"a later statement", u"UPDATE Marker SET name = 'changed'; "_qs + longCount, false},
        {"a fetch without end",
         u"with recursive n(i) as (select 1 union all select i + 1 from n) select i from n"_qs, true},
    };
    QueryRunner runner(resolver);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        qint64 rowsRead = 0;
        std::optional<QueryExecutionOutcome> outcome;
        // The ticket tells this run's progress from that of another run on the same runner. The
        // handler below needs it, and so is connected after the start.
        const quint64 ticket =
            executeQuery(runner, Zorva, c.sql, [&](QueryExecutionOutcome o) { outcome = std::move(o); });
        const auto connection = QObject::connect(&runner, &QueryRunner::progress, &runner,
                                                 [&](quint64 t, qint64 rows) {
                                                     if (t == ticket)
                                                         rowsRead = rows;
                                                 });
        // The endless fetch reports rows as they come, so the test can wait for 20,000 of them.
        // The counts give no row until they are done, so there is no progress to watch and a fixed
        // 300 ms lets them get under way.
        if (c.afterRows) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return rowsRead >= 20000; }, 10000)) << rowsRead;
        } else {
            QTest::qWait(300);
        }
        // The run must still be going, or the cancel below would prove nothing.
        ASSERT_FALSE(outcome);

        QElapsedTimer clock;
        clock.start();
        runner.cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
        // The handler writes to rowsRead, which lives for this round only, while the runner lives
        // on into the next. It has to be disconnected before the variable goes.
        QObject::disconnect(connection);
        EXPECT_LT(clock.elapsed(), PromptlyMs);
        // A cancel is neither a success nor an error: no rows, no message to show, and
        // ranWithoutError() is false.
        EXPECT_EQ(outcome->kind, Kind::Cancelled);
        EXPECT_FALSE(outcome->rows);
        EXPECT_TRUE(outcome->message.isEmpty());
        EXPECT_FALSE(outcome->ranWithoutError());
    }
    // Run on the same runner, which must still be usable after three cancels.
    const auto next = test::executeAndWait(runner, Zorva, u"SELECT name FROM Marker"_qs);
    ASSERT_TRUE(next && next->rows);
    // A cancelled batch keeps what its finished statements did.
    EXPECT_EQ(test::firstColumnOf(*next->rows), QStringList{u"changed"_qs});
}

// hex() writes two digits for each byte, so 524,288 zero bytes become 1,048,576 zeros, which
// replace() turns into "x". With "end" added the text has 1,048,579 characters, and a cut would
// lose the ending.
TEST_F(QueryExecutionSqlite, AwkwardAndWideResultsReadWhole)
{
    // 2000 columns: the embedded database's limit for a result.
    test::expectAwkwardAndWideResults(resolver, Zorva, u"x'DEADBEEF'"_qs,
                                      u"replace(hex(zeroblob(524288)), '0', 'x') || 'end'"_qs, 2000);
}

}  // namespace
