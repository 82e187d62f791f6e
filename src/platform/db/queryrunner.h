#pragma once

#include "platform/db/recordset.h"
#include "platform/error.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tw::db {

class Connection;
class DbClient;

// What read() hands back. A cancelled read keeps the rows read so far (none
// when the statement gave no result yet) and has no error; a failed one has
// no rows but keeps the result's column names when the statement ran.
struct QueryOutcome {
    std::shared_ptr<const RowStore> rows;
    QStringList resultColumns;
    bool cancelled = false;
    std::optional<Error> error;
};

// Runs database jobs away from the window's thread: one worker thread, with a
// connection of its own per connection string (opened on first use, opened
// anew when the string changes or after a failure that may have broken it).
// A job reports to `done` on the runner's own thread, through its event loop.
//
// One job at a time: a newer run() supersedes the one running, which is
// cancelled on the server and whose `done` never runs. cancel() stops the
// running job; its `done` runs with cancelled = true.
//
// A job may ask for a connection of its own instead (Connect::Fresh): opened
// for it alone and closed once it ends, so that nothing it leaves behind on
// its session (a temporary table, a changed database) reaches the next job.
//
// In inline mode the same job runs on the calling thread with the client's
// pooled connection (or a fresh one), and `done` runs before run() returns:
// for the command-line tool, and for tests that want one thread.
//
// Everything but the job belongs to the runner's thread: run(), read() and
// cancel() are called there (inline, also from the job's own callbacks), and
// `done` and the signals come there. The client must outlive the runner, and
// its openDedicated() must be safe on the worker. A job's captures are
// destroyed on the thread that ran it. Destroying the runner cancels the
// running job, waits for it and runs no callback afterwards.
class QueryRunner : public QObject {
    Q_OBJECT
public:
    // Runs on the worker (inline: on the calling thread) and may throw
    // tw::Error. `progress` reports rows read and returns false once the job
    // is cancelled (RecordSet's contract, so readAll() and RecordSet take it
    // as it is). Results travel through what the job captures.
    using Job = std::function<void(Connection &connection, const RecordSet::Progress &progress)>;
    // A cancelled job has no error.
    using Done = std::function<void(std::optional<Error> error, bool cancelled)>;
    using ReadDone = std::function<void(QueryOutcome outcome)>;

    enum class Mode { Worker, Inline };
    // The connection a job runs on: the runner's own (inline: the client's
    // pooled one), or one opened for the job and closed after it.
    enum class Connect { Kept, Fresh };

    explicit QueryRunner(DbClient &client, Mode mode = Mode::Worker, QObject *parent = nullptr);
    ~QueryRunner() override;

    Mode mode() const { return m_mode; }

    // Starts a job and returns its ticket, the one progress() names.
    quint64 run(const QString &connectionString, Job job, Done done, Connect connect = Connect::Kept);

    // Reads a statement's whole result.
    quint64 read(const QString &connectionString, const QString &sql, const QVariantList &params,
                 ReadDone done);

    // Stops the running job: its progress callback says stop at the next
    // report, and the statement is stopped on the server, so that one that
    // has produced no row yet ends too. Does nothing when idle.
    void cancel();

    bool isBusy() const { return m_current != 0; }
    // The ticket of the job whose `done` is still to come; 0 when idle.
    quint64 currentTicket() const { return m_current; }

Q_SIGNALS:
    // Rows read so far by the job of `ticket`, a few times a second at most.
    void progress(quint64 ticket, qint64 rowsRead);
    // A job started while idle, or the last one ended (just after its done).
    void busyChanged(bool busy);

private:
    struct Task {
        quint64 ticket = 0;
        QString connectionString;
        Job job;
        Done done;
        std::shared_ptr<std::atomic_bool> cancelled;
        Connect connect = Connect::Kept;
    };
    struct Result {
        std::optional<Error> error;
        bool cancelled = false;
        bool reopenConnection = false;  // after a database failure, which may have broken it
    };

    Result execute(Task &task, Connection *connection, const std::optional<Error> &openFailure);
    void reportProgress(quint64 ticket, qint64 rowsRead);
    void finish(quint64 ticket, std::optional<Error> error, bool cancelled, const Done &done);
    void runInline(Task task);
    void workerLoop();
    Result runOnWorker(Task &task);
    void cancelLoop();
    void setCancelTarget(quint64 ticket, std::shared_ptr<Connection> connection);
    void requestServerCancel();

    DbClient &m_client;
    const Mode m_mode;

    // The runner's own thread only.
    quint64 m_nextTicket = 0;
    quint64 m_current = 0;
    std::shared_ptr<std::atomic_bool> m_currentCancelled;

    // Shared with the worker and the canceller.
    std::mutex m_mutex;
    std::condition_variable m_workerWake;
    std::condition_variable m_cancellerWake;
    std::optional<Task> m_pending;
    quint64 m_running = 0;  // the ticket the worker runs now
    std::shared_ptr<std::atomic_bool> m_runningCancelled;  // the canceller stops it on the server once set
    bool m_stopping = false;
    bool m_cancellerStopping = false;

    // The connection the worker's job uses, for Connection::cancel(). The
    // canceller holds the lock while it cancels, so a cancel meant for one
    // job cannot reach the next one's statement.
    std::mutex m_targetMutex;
    std::shared_ptr<Connection> m_target;
    quint64 m_targetTicket = 0;

    // The worker thread only.
    std::shared_ptr<Connection> m_own;
    QString m_ownString;

    std::thread m_worker;
    std::thread m_canceller;
};

}  // namespace tw::db
