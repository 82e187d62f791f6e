#pragma once

#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/dberror.h"
#include "platform/db/queryrunner.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

namespace tw::test {

// A job that runs a statement to its first row, noting when it is about to
// start and what the connection threw: for cancels that must reach a
// statement still at work on the server.
struct RunnerProbe {
    std::atomic_bool started{false};
    std::atomic_long thrown{0};

    static db::QueryRunner::Job firstRowOf(const QString &sql, std::shared_ptr<RunnerProbe> probe)
    {
        return [sql, probe](db::Connection &connection, const db::RecordSet::Progress &) {
            probe->started = true;
            try {
                auto cursor = connection.query(sql);
                cursor->next();
            } catch (const db::DbError &e) {
                probe->thrown = e.number();
                throw;
            }
        };
    }

    // Until the job has started, then `settleMs` more for its statement to
    // reach the database; false when it never started.
    bool waitUntilRunning(int startMs, int settleMs) const
    {
        const bool isStarted = QTest::qWaitFor([this] { return started.load(); }, startMs);
        QThread::msleep(static_cast<unsigned long>(settleMs));
        return isStarted;
    }
};

}  // namespace tw::test
