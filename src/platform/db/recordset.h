#pragma once

#include "platform/db/rowstore.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace tw::db {

class DbClient;

// A client-side record set: the statement's whole result, read with one
// forward cursor, plus a current-row position. Failures throw DbError with
// the numbers in dberror.h.
class RecordSet {
public:
    // Called every few thousand rows while a result is read; returning false
    // cancels the read (the record set then stays closed).
    using Progress = std::function<bool(qint64 rowsRead)>;

    RecordSet() = default;

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    void open(DbClient &client, const QString &sql, const QString &connectionString,
              const QVariantList &params = {});
    void requery();
    void close();  // throws errc::ObjectClosed when not open
    bool isOpen() const { return m_rows != nullptr; }

    qint64 recordCount() const;
    QStringList fieldNames() const;

    void moveFirst();  // throws errc::NoCurrentRecord on an empty result
    void moveNext();
    bool eof() const;
    qint64 position() const { return m_position; }

    // The current row's value; std::nullopt for NULL.
    std::optional<QString> value(const QString &field) const;

    // The rows, shared with whoever binds them (a grid keeps them after a
    // close). Throws errc::ObjectClosed when not open.
    std::shared_ptr<const RowStore> rows() const;

    const QString &sql() const { return m_sql; }
    const QString &connectionString() const { return m_connectionString; }

private:
    void requireOpen() const;
    void load();

    DbClient *m_client = nullptr;
    QString m_sql;
    QString m_connectionString;
    QVariantList m_params;
    Progress m_progress;
    std::shared_ptr<RowStore> m_rows;
    qint64 m_position = 0;
};

// Reads every row of a cursor into a store, reporting progress as it goes.
// Returns nullptr when the progress callback cancelled the read.
std::shared_ptr<RowStore> readAll(class Cursor &cursor, const RecordSet::Progress &progress = {});

}  // namespace tw::db
