#include "platform/db/queryrunner.h"

#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/dbclient.h"
#include "platform/db/dberror.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <new>

namespace tw::db {

namespace {

constexpr qint64 ProgressEveryMs = 100;
// A cancel that fell between two driver calls reaches nothing; it is sent
// again while the job goes on.
constexpr auto CancelRetry = std::chrono::milliseconds(200);

template <typename T>
std::optional<T> take(std::optional<T> &slot)
{
    std::optional<T> out = std::move(slot);
    slot.reset();
    return out;
}

}  // namespace

QueryRunner::QueryRunner(DbClient &client, Mode mode, QObject *parent)
    : QObject(parent), m_client(client), m_mode(mode)
{
}

QueryRunner::~QueryRunner()
{
    m_current = 0;
    if (m_currentCancelled)
        *m_currentCancelled = true;
    if (!m_worker.joinable())
        return;
    std::optional<Task> dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        dropped = take(m_pending);
        if (m_runningCancelled)
            *m_runningCancelled = true;
    }
    m_workerWake.notify_all();
    m_cancellerWake.notify_all();
    // The canceller keeps stopping the running statement until the worker is out.
    m_worker.join();
    {
        const std::lock_guard lock(m_mutex);
        m_cancellerStopping = true;
    }
    m_cancellerWake.notify_all();
    m_canceller.join();
}

quint64 QueryRunner::run(const QString &connectionString, Job job, Done done, Connect connect)
{
    const quint64 ticket = ++m_nextTicket;
    const bool wasBusy = m_current != 0;
    if (wasBusy) {
        *m_currentCancelled = true;
        requestServerCancel();
    }
    m_current = ticket;
    m_currentCancelled = std::make_shared<std::atomic_bool>(false);
    Task task{ticket, connectionString, std::move(job), std::move(done), m_currentCancelled, connect};
    if (!wasBusy)
        Q_EMIT busyChanged(true);

    if (m_mode == Mode::Inline) {
        runInline(std::move(task));
        return ticket;
    }
    if (!m_worker.joinable()) {
        m_worker = std::thread([this] { workerLoop(); });
        m_canceller = std::thread([this] { cancelLoop(); });
    }
    std::optional<Task> dropped;  // superseded before it started: let go here, outside the lock
    {
        const std::lock_guard lock(m_mutex);
        dropped = take(m_pending);
        m_pending = std::move(task);
    }
    m_workerWake.notify_one();
    return ticket;
}

quint64 QueryRunner::read(const QString &connectionString, const QString &sql, const QVariantList &params,
                          ReadDone done)
{
    struct Read {
        std::shared_ptr<RowStore> rows;
        QStringList columns;
    };
    auto read = std::make_shared<Read>();
    Job job = [sql, params, read](Connection &connection, const RecordSet::Progress &progress) {
        auto cursor = connection.query(sql, params);
        QStringList names;
        for (int c = 0; c < cursor->columnCount(); ++c)
            names << cursor->columnName(c);
        read->columns = names;
        // Made before the read, so that the rows read stay here when a row
        // fails because the statement was cancelled on the server.
        read->rows = std::make_shared<RowStore>(names);
        readInto(*cursor, *read->rows, progress);
    };
    return run(connectionString, std::move(job),
               [read, done = std::move(done)](std::optional<Error> error, bool cancelled) {
                   QueryOutcome outcome;
                   // Handed over, not shared: the rows go as soon as their taker drops them.
                   if (!error)
                       outcome.rows = std::move(read->rows);
                   outcome.resultColumns = read->columns;
                   outcome.cancelled = cancelled;
                   outcome.error = std::move(error);
                   if (done)
                       done(std::move(outcome));
               });
}

void QueryRunner::cancel()
{
    if (m_current == 0)
        return;
    *m_currentCancelled = true;
    requestServerCancel();
}

// Stops, on the server, the job running now if its flag is set: the current
// one when cancelled, or the one a newer run() superseded.
void QueryRunner::requestServerCancel()
{
    // Inline, a cancel can only come from one of the job's own callbacks, so
    // no statement is running: the flag stops the job. (SQLite would even
    // stop the job's next statement while the interrupted one is open.)
    if (m_mode == Mode::Inline)
        return;
    {
        const std::lock_guard lock(m_mutex);  // no wake-up lost between the canceller's check and its wait
    }
    m_cancellerWake.notify_one();
}

void QueryRunner::setCancelTarget(quint64 ticket, std::shared_ptr<Connection> connection)
{
    const std::lock_guard lock(m_targetMutex);
    m_target = std::move(connection);
    m_targetTicket = ticket;
}

QueryRunner::Result QueryRunner::execute(Task &task, Connection *connection, const std::optional<Error> &openFailure)
{
    Result result;
    if (openFailure) {
        result.error = openFailure;
    } else if (connection && !*task.cancelled) {
        const quint64 ticket = task.ticket;
        const std::shared_ptr<std::atomic_bool> cancelled = task.cancelled;
        QElapsedTimer sinceReport;
        const RecordSet::Progress progress = [&, ticket, cancelled](qint64 rowsRead) {
            if (!sinceReport.isValid() || sinceReport.elapsed() >= ProgressEveryMs) {
                sinceReport.start();
                reportProgress(ticket, rowsRead);
            }
            return !*cancelled;
        };
        try {
            task.job(*connection, progress);
        } catch (const DbError &e) {
            result.error = e;
            result.reopenConnection = true;
        } catch (const Error &e) {
            result.error = e;
        } catch (const std::bad_alloc &) {
            result.error = Error(errc::GeneralFailure, tr("There is not enough memory for the result."));
        } catch (const std::exception &e) {
            result.error = Error(errc::GeneralFailure, QString::fromLocal8Bit(e.what()));
        }
    }
    // Whatever a cancelled job ends with is no failure of its own.
    result.cancelled = *task.cancelled || (result.error && result.error->number() == errc::Cancelled);
    if (result.cancelled)
        result.error.reset();
    return result;
}

void QueryRunner::reportProgress(quint64 ticket, qint64 rowsRead)
{
    if (m_mode == Mode::Inline) {
        if (ticket == m_current)
            Q_EMIT progress(ticket, rowsRead);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, ticket, rowsRead] {
            if (ticket == m_current)
                Q_EMIT progress(ticket, rowsRead);
        },
        Qt::QueuedConnection);
}

void QueryRunner::finish(quint64 ticket, std::optional<Error> error, bool cancelled, const Done &done)
{
    if (ticket != m_current)
        return;  // superseded, or the runner is going
    m_current = 0;
    m_currentCancelled.reset();
    const QPointer<QueryRunner> self(this);
    if (done)
        done(std::move(error), cancelled);
    // `done` may have started the next job, or destroyed the runner.
    if (self && m_current == 0)
        Q_EMIT busyChanged(false);
}

void QueryRunner::runInline(Task task)
{
    const bool fresh = task.connect == Connect::Fresh;
    std::shared_ptr<Connection> connection;
    std::optional<Error> openFailure;
    try {
        connection = fresh ? m_client.openDedicated(task.connectionString) : m_client.connect(task.connectionString);
    } catch (const Error &e) {
        openFailure = e;
    }
    const Result result = execute(task, connection.get(), openFailure);
    if (result.reopenConnection && !fresh)
        m_client.discard(task.connectionString);
    connection.reset();  // a fresh one closes before `done` learns the outcome
    finish(task.ticket, result.error, result.cancelled, task.done);
}

QueryRunner::Result QueryRunner::runOnWorker(Task &task)
{
    const bool fresh = task.connect == Connect::Fresh;
    std::shared_ptr<Connection> connection;
    std::optional<Error> openFailure;
    if (!*task.cancelled && (fresh || !m_own || m_ownString != task.connectionString)) {
        if (!fresh)
            m_own.reset();
        try {
            connection = m_client.openDedicated(task.connectionString);
            if (!fresh) {
                m_own = connection;
                m_ownString = task.connectionString;
            }
        } catch (const Error &e) {
            openFailure = e;
        }
    } else if (!fresh && m_own && m_ownString == task.connectionString) {
        connection = m_own;
    }
    setCancelTarget(task.ticket, connection);
    const Result result = execute(task, connection.get(), openFailure);
    setCancelTarget(0, nullptr);
    if (result.reopenConnection && !fresh)
        m_own.reset();
    // A fresh connection closes here, on the worker, out of the canceller's reach.
    return result;
}

void QueryRunner::workerLoop()
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_workerWake.wait(lock, [this] { return m_stopping || m_pending.has_value(); });
            if (m_stopping)
                break;
            task = *take(m_pending);
            m_running = task.ticket;
            m_runningCancelled = task.cancelled;
        }
        m_cancellerWake.notify_one();

        const Result result = runOnWorker(task);

        const quint64 ticket = task.ticket;
        Done done = std::move(task.done);
        task = Task{};  // the job's captures end here, on the worker
        bool stopping = false;
        {
            const std::lock_guard lock(m_mutex);
            m_running = 0;
            m_runningCancelled.reset();
            stopping = m_stopping;
        }
        if (!stopping)
            QMetaObject::invokeMethod(
                this,
                [this, ticket, error = result.error, cancelled = result.cancelled, done = std::move(done)] {
                    finish(ticket, error, cancelled, done);
                },
                Qt::QueuedConnection);
    }
    m_own.reset();
}

void QueryRunner::cancelLoop()
{
    std::unique_lock lock(m_mutex);
    const auto wanted = [this] { return m_runningCancelled && *m_runningCancelled; };
    for (;;) {
        m_cancellerWake.wait(lock, [&] { return m_cancellerStopping || wanted(); });
        if (m_cancellerStopping)
            return;
        const quint64 ticket = m_running;
        lock.unlock();
        {
            const std::lock_guard target(m_targetMutex);
            if (m_target && m_targetTicket == ticket)
                m_target->cancel();
        }
        lock.lock();
        m_cancellerWake.wait_for(lock, CancelRetry, [&] { return m_cancellerStopping || m_running != ticket; });
    }
}

}  // namespace tw::db
