#pragma once

#include "platform/db/connection.h"
#include "platform/db/dbclient.h"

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
    QString describeTarget(const QString &connectionString) const override
    {
        return m_inner.describeTarget(connectionString);
    }
    QString unavailableReason() const override { return m_inner.unavailableReason(); }

private:
    class Recording : public db::Connection {
    public:
        Recording(std::shared_ptr<db::Connection> inner, QList<Query> &log) : m_inner(std::move(inner)), m_log(log) {}
        db::DbKind kind() const override { return m_inner->kind(); }
        QString databaseName() const override { return m_inner->databaseName(); }
        std::unique_ptr<db::Cursor> query(const QString &sql, const QVariantList &params) override
        {
            m_log.append({sql, params});
            return m_inner->query(sql, params);
        }
        db::CommandResult execute(const QString &sql, const QVariantList &params) override
        {
            m_log.append({sql, params});
            return m_inner->execute(sql, params);
        }
        QStringList primaryKeyColumns(const QString &table) override { return m_inner->primaryKeyColumns(table); }
        std::vector<db::ProcedureParameter> procedureParameters(const QString &procedure) override
        {
            return m_inner->procedureParameters(procedure);
        }
        db::ProcedureResult callProcedure(const QString &procedure, const QVariantList &values) override
        {
            return m_inner->callProcedure(procedure, values);
        }

    private:
        std::shared_ptr<db::Connection> m_inner;
        QList<Query> &m_log;
    };

    db::DbClient &m_inner;
};

}  // namespace tw::test
