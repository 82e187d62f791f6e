#pragma once

#include "platform/db/connection.h"
#include "platform/db/dbclient.h"
#include "support/forwardingconnection.h"

#include <QThread>
#include <chrono>
#include <memory>

namespace tw::test {

// A database client that passes everything to a real one but hands each row
// over only after a pause, as a far or busy server does: a table of a few
// thousand rows then takes long enough to show the progress window, to be
// cancelled or superseded part-way, and to see the window answer meanwhile.
class PacedClient : public db::DbClient {
public:
    PacedClient(db::DbClient &inner, std::chrono::microseconds perRow) : m_inner(inner), m_perRow(perRow) {}

    std::shared_ptr<db::Connection> connect(const QString &connectionString) override
    {
        return std::make_shared<Paced>(m_inner.connect(connectionString), m_perRow);
    }
    std::shared_ptr<db::Connection> openDedicated(const QString &connectionString) override
    {
        return std::make_shared<Paced>(m_inner.openDedicated(connectionString), m_perRow);
    }
    void discard(const QString &connectionString) override { m_inner.discard(connectionString); }
    QString describeTarget(const QString &connectionString) const override
    {
        return m_inner.describeTarget(connectionString);
    }
    QString unavailableReason() const override { return m_inner.unavailableReason(); }

private:
    class PacedCursor : public db::Cursor {
    public:
        PacedCursor(std::unique_ptr<db::Cursor> inner, std::chrono::microseconds perRow)
            : m_inner(std::move(inner)), m_perRow(perRow)
        {
        }
        int columnCount() const override { return m_inner->columnCount(); }
        QString columnName(int column) const override { return m_inner->columnName(column); }
        bool next() override
        {
            QThread::usleep(static_cast<unsigned long>(m_perRow.count()));
            return m_inner->next();
        }
        bool isNull(int column) const override { return m_inner->isNull(column); }
        QByteArrayView text(int column) override { return m_inner->text(column); }
        bool isBinaryColumn(int column) const override { return m_inner->isBinaryColumn(column); }

    private:
        std::unique_ptr<db::Cursor> m_inner;
        std::chrono::microseconds m_perRow;
    };

    class Paced : public ForwardingConnection {
    public:
        Paced(std::shared_ptr<db::Connection> inner, std::chrono::microseconds perRow)
            : ForwardingConnection(std::move(inner)), m_perRow(perRow)
        {
        }
        std::unique_ptr<db::Cursor> query(const QString &sql, const QVariantList &params) override
        {
            return std::make_unique<PacedCursor>(inner().query(sql, params), m_perRow);
        }

    private:
        std::chrono::microseconds m_perRow;
    };

    db::DbClient &m_inner;
    std::chrono::microseconds m_perRow;
};

}  // namespace tw::test
