/*
 * Wraps a database connection and hands each call on with its arguments unchanged, returning the
 * inner result as it is. A derived class overrides single calls and leaves the rest alone. The
 * cursor returned by a query is the inner connection's own, so stepping through its rows does not
 * pass through the wrapper again.
 */
#pragma once

#include "platform/db/connection.h"

#include <memory>

namespace tw::test {

// A connection that passes everything to a real one: test clients derive
// from it and change only what they watch or slow down.
class ForwardingConnection : public db::Connection {
public:
    // The pointer must not be null, since the calls use it without a check.
    explicit ForwardingConnection(std::shared_ptr<db::Connection> inner) : m_inner(std::move(inner)) {}

    db::DbKind kind() const override { return m_inner->kind(); }
    QString databaseName() const override { return m_inner->databaseName(); }
    std::unique_ptr<db::Cursor> query(const QString &sql, const QVariantList &params) override
    {
        return m_inner->query(sql, params);
    }
    db::CommandResult execute(const QString &sql, const QVariantList &params) override
    {
        return m_inner->execute(sql, params);
    }
    db::BatchResult executeBatch(const QString &sql, const db::RecordSet::Progress &progress) override
    {
        return m_inner->executeBatch(sql, progress);
    }
    QStringList primaryKeyColumns(const QString &table) override { return m_inner->primaryKeyColumns(table); }
    std::vector<db::ProcedureParameter> procedureParameters(const QString &procedure) override
    {
        return m_inner->procedureParameters(procedure);
    }
    // A default argument follows the type the call is made through, so this one applies only to
    // calls on the wrapper type itself.
    db::ProcedureResult callProcedure(const QString &procedure, const QVariantList &values,
                                      bool keepFirstRows = false) override
    {
        return m_inner->callProcedure(procedure, values, keepFirstRows);
    }
    void cancel() override { m_inner->cancel(); }

protected:
    db::Connection &inner() { return *m_inner; }

private:
    // Shared ownership keeps the real connection alive for at least as long as the wrapper.
    std::shared_ptr<db::Connection> m_inner;
};

}  // namespace tw::test
