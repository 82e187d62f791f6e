#pragma once

// What running typed SQL must give on every kind of database: the cases, the
// table they start from, and a helper that waits for an execution's outcome.
#include "platform/db/dbclient.h"
#include "platform/db/queryrunner.h"
#include "query/queryexecution.h"
#include "fixtures/printers.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <vector>

namespace tw {

inline void PrintTo(QueryExecutionOutcome::Kind kind, std::ostream *os)
{
    static const char *const names[] = {"Refused", "Rows", "RecordsAffected", "Failed", "Cancelled"};
    *os << names[int(kind)];
}

}  // namespace tw

namespace tw::test {

// The table every case starts from, made afresh before each one.
inline const QStringList ProbeTable{
    QStringLiteral("DROP TABLE IF EXISTS Probe"),
    QStringLiteral("CREATE TABLE Probe (id INT, name VARCHAR(20))"),
    QStringLiteral("INSERT INTO Probe VALUES (1, 'a'), (2, 'b'), (3, 'c')"),
};

struct ExecutionCase {
    const char *what;
    QString sql;
    QueryExecutionOutcome::Kind kind;
    QString message;          // exact; for a failure what the server's text on the second line contains
    QStringList columns;      // rows: the header
    QStringList firstColumn;  // rows: the first cell of every row
    QString check = {};       // a SELECT of one cell that shows what the text did to Probe
    QString checked = {};     // its cell
};

// `syntaxError` is what the server says about "SELEC" as a statement.
inline std::vector<ExecutionCase> executionCases(const QString &syntaxError)
{
    using Kind = QueryExecutionOutcome::Kind;
    const QString countZ = QStringLiteral("SELECT COUNT(*) FROM Probe WHERE name = 'z'");
    return {
        {"four characters are refused", u"Prbe"_qs, Kind::Refused, u"Invalid SQL query"_qs, {}, {}},
        {"four blanks are refused", u"    "_qs, Kind::Refused, u"Invalid SQL query"_qs, {}, {}},
        {"five characters reach the server", u"BEGIN"_qs, Kind::RecordsAffected, u"Records affected=0"_qs, {}, {}},
        {"rows in the server's order", u"SELECT id, name FROM Probe ORDER BY id DESC"_qs, Kind::Rows, {},
         {u"id"_qs, u"name"_qs}, {u"3"_qs, u"2"_qs, u"1"_qs}},
        {"no rows: the header alone", u"SELECT name, id FROM Probe WHERE id < 0"_qs, Kind::Rows, {},
         {u"name"_qs, u"id"_qs}, {}},
        {"an update counts its records", u"UPDATE Probe SET name = 'z' WHERE id >= 2"_qs, Kind::RecordsAffected,
         u"Records affected=2"_qs, {}, {}, countZ, u"2"_qs},
        {"an update that matches nothing", u"UPDATE Probe SET name = 'z' WHERE id > 9"_qs, Kind::RecordsAffected,
         u"Records affected=0"_qs, {}, {}, countZ, u"0"_qs},
        {"a batch that starts with an update shows its count alone",
         u"UPDATE Probe SET name = 'z' WHERE id = 1; SELECT id FROM Probe"_qs, Kind::RecordsAffected,
         u"Records affected=1"_qs, {}, {}, countZ, u"1"_qs},
        {"the statements after the first result run too",
         u"SELECT id FROM Probe WHERE id = 2;\nUPDATE Probe SET name = 'z';\nDELETE FROM Probe WHERE id = 3"_qs,
         Kind::Rows, {}, {u"id"_qs}, {u"2"_qs}, countZ, u"2"_qs},
        {"a syntax error", u"SELEC id FROM Probe"_qs, Kind::Failed, syntaxError, {}, {}},
        {"a later statement that fails fails the run",
         u"UPDATE Probe SET name = 'z' WHERE id = 1; SELEC id FROM Probe"_qs, Kind::Failed, syntaxError, {}, {}},
    };
}

// Runs the text and waits for its outcome.
inline std::optional<QueryExecutionOutcome> executeAndWait(db::QueryRunner &runner, const QString &connectionString,
                                                           const QString &sql, int timeoutMs = 30000)
{
    std::optional<QueryExecutionOutcome> outcome;
    executeQuery(runner, connectionString, sql, [&](QueryExecutionOutcome o) { outcome = std::move(o); });
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, timeoutMs))
        ADD_FAILURE() << "no outcome after " << timeoutMs << " ms";
    return outcome;
}

inline QStringList firstColumnOf(const db::RowStore &rows)
{
    QStringList cells;
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        cells << rows.text(r, 0);
    return cells;
}

inline void expectOutcome(const ExecutionCase &c, const QueryExecutionOutcome &outcome)
{
    ASSERT_EQ(outcome.kind, c.kind) << outcome.message.toStdString();
    switch (c.kind) {
    case QueryExecutionOutcome::Kind::Rows:
        ASSERT_TRUE(outcome.rows);
        EXPECT_EQ(outcome.rows->columnNames(), c.columns);
        EXPECT_EQ(firstColumnOf(*outcome.rows), c.firstColumn);
        EXPECT_TRUE(outcome.message.isEmpty());
        break;
    case QueryExecutionOutcome::Kind::Failed: {
        // The database's own description, on the line after the fixed text.
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.message, u"Invalid SQL entry:\r\n"_qs + outcome.error->description());
        EXPECT_TRUE(outcome.error->description().contains(c.message, Qt::CaseInsensitive))
            << outcome.error->description().toStdString();
        EXPECT_FALSE(outcome.rows);
        break;
    }
    default:
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_FALSE(outcome.rows);
    }
}

// Runs every case on a worker runner and on an inline one. `reset` makes
// Probe afresh before each case; `cell` reads the one cell of a SELECT on a
// connection of the test's own.
inline void runExecutionCases(db::DbClient &client, const QString &connectionString, const QString &syntaxError,
                              const std::function<void()> &reset,
                              const std::function<QString(const QString &)> &cell)
{
    for (const auto mode : {db::QueryRunner::Mode::Worker, db::QueryRunner::Mode::Inline}) {
        db::QueryRunner runner(client, mode);
        for (const auto &c : executionCases(syntaxError)) {
            SCOPED_TRACE(testing::Message() << c.what << (mode == db::QueryRunner::Mode::Inline ? " (inline)" : ""));
            reset();
            QSignalSpy busy(&runner, &db::QueryRunner::busyChanged);
            const auto outcome = executeAndWait(runner, connectionString, c.sql);
            ASSERT_TRUE(outcome);
            expectOutcome(c, *outcome);
            if (c.kind == QueryExecutionOutcome::Kind::Refused) {
                EXPECT_EQ(busy.count(), 0) << "a refused text ran";
            }
            if (!c.check.isEmpty()) {
                EXPECT_EQ(cell(c.check), c.checked);
            }
        }
    }
}

// A row of awkward cells: NULL, empty text, the bytes DE AD BE EF and a text
// of 1 MiB of "x" followed by "end", each kind writing the last two its way.
inline QString awkwardCellsSelect(const QString &bytes, const QString &megabyteAndEnd)
{
    return u"SELECT NULL AS absent, '' AS empty, "_qs + bytes + u" AS bytes, " + megabyteAndEnd + u" AS big";
}

inline void expectAwkwardCells(const std::optional<QueryExecutionOutcome> &read)
{
    ASSERT_TRUE(read);
    const QueryExecutionOutcome &outcome = *read;
    ASSERT_EQ(outcome.kind, QueryExecutionOutcome::Kind::Rows) << outcome.message.toStdString();
    const db::RowStore &rows = *outcome.rows;
    ASSERT_EQ(rows.columnNames(), (QStringList{u"absent"_qs, u"empty"_qs, u"bytes"_qs, u"big"_qs}));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_TRUE(rows.isNull(0, 0));
    EXPECT_FALSE(rows.isNull(0, 1));
    EXPECT_EQ(rows.text(0, 1), QString());
    EXPECT_EQ(rows.text(0, 2), u"0xDEADBEEF"_qs);
    EXPECT_TRUE(rows.isBinaryColumn(2));
    const QString big = rows.text(0, 3);
    EXPECT_EQ(big.size(), 1024 * 1024 + 3);
    EXPECT_EQ(big.count(u'x'), 1024 * 1024);
    EXPECT_TRUE(big.endsWith(u"end"_qs));
}

// A SELECT of `count` numbered columns, "c1" to "cN", whose cells are their numbers.
inline QString wideSelect(int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << QStringLiteral("%1 AS c%1").arg(i);
    return u"SELECT "_qs + items.join(u", ");
}

inline void expectWide(const std::optional<QueryExecutionOutcome> &read, int count)
{
    ASSERT_TRUE(read);
    const QueryExecutionOutcome &outcome = *read;
    ASSERT_EQ(outcome.kind, QueryExecutionOutcome::Kind::Rows) << outcome.message.toStdString();
    const db::RowStore &rows = *outcome.rows;
    ASSERT_EQ(rows.columnCount(), count);
    ASSERT_EQ(rows.rowCount(), 1);
    for (int c : {0, count / 2, count - 1}) {
        EXPECT_EQ(rows.columnNames().at(c), u"c"_qs + QString::number(c + 1));
        EXPECT_EQ(rows.text(0, c), QString::number(c + 1));
    }
}

// Reads the awkward row and a row of `columns` columns through a worker runner.
inline void expectAwkwardAndWideResults(db::DbClient &client, const QString &connectionString, const QString &bytes,
                                        const QString &megabyteAndEnd, int columns)
{
    db::QueryRunner runner(client);
    expectAwkwardCells(executeAndWait(runner, connectionString, awkwardCellsSelect(bytes, megabyteAndEnd)));
    expectWide(executeAndWait(runner, connectionString, wideSelect(columns)), columns);
}

}  // namespace tw::test
