#pragma once

#include "platform/db/connection.h"
#include "platform/db/dbclient.h"
#include "support/forwardingconnection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace tw::test {

// A database client that passes everything to a real one and keeps the
// statements and parameters of every query, so a test can see what ran.
class RecordingClient : public db::DbClient {
public:
    struct Query {
        QString sql;
        QVariantList params;
    };

    explicit RecordingClient(db::DbClient &inner) : m_inner(inner) {}

    QList<Query> queries;

    std::shared_ptr<db::Connection> connect(const QString &connectionString) override
    {
        return std::make_shared<Recording>(m_inner.connect(connectionString), queries);
    }
    void discard(const QString &connectionString) override { m_inner.discard(connectionString); }
    // A worker's reads are recorded too: read `queries` once it is idle.
    std::shared_ptr<db::Connection> openDedicated(const QString &connectionString) override
    {
        return std::make_shared<Recording>(m_inner.openDedicated(connectionString), queries);
    }
    QString describeTarget(const QString &connectionString) const override
    {
        return m_inner.describeTarget(connectionString);
    }
    QString unavailableReason() const override { return m_inner.unavailableReason(); }

private:
    class Recording : public ForwardingConnection {
    public:
        Recording(std::shared_ptr<db::Connection> inner, QList<Query> &log)
            : ForwardingConnection(std::move(inner)), m_log(log)
        {
        }
        std::unique_ptr<db::Cursor> query(const QString &sql, const QVariantList &params) override
        {
            m_log.append({sql, params});
            return inner().query(sql, params);
        }
        db::CommandResult execute(const QString &sql, const QVariantList &params) override
        {
            m_log.append({sql, params});
            return inner().execute(sql, params);
        }

    private:
        QList<Query> &m_log;
    };

    db::DbClient &m_inner;
};

}  // namespace tw::test
