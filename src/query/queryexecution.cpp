/*
 * Turns one run of the query builder's text into a single QueryExecutionOutcome. Text that is too
 * short is answered on the spot; anything else becomes a job for the runner, which fills a shared
 * BatchResult. When the job ends, the completion callback builds the outcome from the cancel flag,
 * the error or that result, in this order, and hands it to `done`.
 */
#include "query/queryexecution.h"

#include "platform/db/connection.h"
#include "platform/db/queryrunner.h"
#include "platform/usertext.h"

namespace tw {

namespace {

QueryExecutionOutcome refused()
{
    QueryExecutionOutcome outcome;
    outcome.kind = QueryExecutionOutcome::Kind::Refused;
    outcome.message = QCoreApplication::translate("tw::QueryExecution", "Invalid SQL query");
    return outcome;
}

QueryExecutionOutcome failed(Error error)
{
    QueryExecutionOutcome outcome;
    outcome.kind = QueryExecutionOutcome::Kind::Failed;
    outcome.message = QCoreApplication::translate("tw::QueryExecution", "Invalid SQL entry:") + u"\r\n"
                      + error.description();
    // Moved only after the message has been built, because description() must still find the error
    // intact.
    outcome.error = std::move(error);
    return outcome;
}

QueryExecutionOutcome firstResult(const db::BatchResult &result)
{
    QueryExecutionOutcome outcome;
    if (result.rows) {
        outcome.kind = QueryExecutionOutcome::Kind::Rows;
        outcome.rows = result.rows;
        return outcome;
    }
    outcome.kind = QueryExecutionOutcome::Kind::RecordsAffected;
    outcome.recordsAffected = result.recordsAffected;
    // No space after the "=": the count follows directly.
    outcome.message = QCoreApplication::translate("tw::QueryExecution", "Records affected=")
                      + QString::number(result.recordsAffected);
    return outcome;
}

}  // namespace

quint64 executeQuery(db::QueryRunner &runner, const QString &connectionString, const QString &sql,
                     std::function<void(QueryExecutionOutcome)> done)
{
    // Counts UTF-16 units of the untrimmed text: "USE" (3) is refused, "USE x" (5) is sent.
    if (sql.size() < MinimumQueryLength) {
        if (done)
            done(refused());
        return 0;
    }
    // Shared by the job, which writes it, and the completion callback, which reads it: on a worker
    // runner both run after this function's locals are gone.
    auto result = std::make_shared<db::BatchResult>();
    db::QueryRunner::Job job = [sql, result](db::Connection &connection, const db::RecordSet::Progress &progress) {
        *result = connection.executeBatch(sql, progress);
    };
    return runner.run(
        connectionString, std::move(job),
        [result, done = std::move(done)](std::optional<Error> error, bool cancelled) {
            if (!done)
                return;
            if (cancelled)
                done(QueryExecutionOutcome{});  // Kind::Cancelled, and nothing else
            else if (error)
                done(failed(std::move(*error)));
            else
                done(firstResult(*result));
        },
        db::QueryRunner::Connect::Fresh);
}

}  // namespace tw
