#pragma once

#include "platform/db/rowstore.h"
#include "platform/error.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tw {

namespace db {
class QueryRunner;
}

// What running the query builder's text came to.
struct QueryExecutionOutcome {
    enum class Kind {
        Refused,          // too short to be a statement; nothing reached the server
        Rows,             // the first result was a row set
        RecordsAffected,  // the first result was no row set
        Failed,           // the database refused the text or could not be reached
        Cancelled,        // stopped by the user: nothing is to change
    };
    Kind kind = Kind::Cancelled;
    // Rows: the first result whole, with its column names; the grid takes it
    // as it is, so no rows means the header row alone.
    std::shared_ptr<const db::RowStore> rows;
    // RecordsAffected: the count as the server reports it.
    qint64 recordsAffected = -1;
    // The message to show: "Invalid SQL query" (Refused), "Records
    // affected=N" (RecordsAffected), "Invalid SQL entry:" and the database's
    // description on the next line (Failed); empty otherwise.
    QString message;
    // Failed: the database client's own error.
    std::optional<Error> error;

    // Whether the text ran without error, so that it is worth keeping in the
    // history.
    bool ranWithoutError() const { return kind == Kind::Rows || kind == Kind::RecordsAffected; }
};

// Texts shorter than this are refused before anything is sent.
inline constexpr qsizetype MinimumQueryLength = 5;

// Runs the text, unchanged, on a connection of its own made from the
// connection string and closed after the run, so that nothing one run leaves
// on its session (a temporary table, a USE) reaches the next one and a new
// connection string counts at once. No time limit and no transaction of its
// own; only the batch's first result is looked at.
//
// On a worker runner the window stays responsive: the runner's progress()
// names the returned ticket while rows come in, QueryRunner::cancel() stops
// the statement on the server, and `done` comes later on the runner's thread.
// On an inline runner (the command-line tool) `done` runs before this
// returns. A refused text calls `done` at once and returns 0. A run
// superseded by a newer job on the same runner never calls `done`.
quint64 executeQuery(db::QueryRunner &runner, const QString &connectionString, const QString &sql,
                     std::function<void(QueryExecutionOutcome)> done);

}  // namespace tw
