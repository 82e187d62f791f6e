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
    // cancels the read. The record set then opens with the rows read so far
    // and cancelled() says they are not all.
    using Progress = std::function<bool(qint64 rowsRead)>;

    RecordSet() = default;

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // A failure leaves the record set closed.
    void open(DbClient &client, const QString &sql, const QString &connectionString,
              const QVariantList &params = {});
    void requery();
    void close();  // throws errc::ObjectClosed when not open
    bool isOpen() const { return m_rows != nullptr; }

    // Whether the last read was cancelled part-way.
    bool cancelled() const { return m_cancelled; }
    // The result's column names, known as soon as the statement ran: they
    // outlive a failure while its rows were read. Empty when it did not run.
    const QStringList &resultColumns() const { return m_resultColumns; }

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
    QStringList m_resultColumns;
    bool m_cancelled = false;
    qint64 m_position = 0;
};

// Reads every row of a cursor into a store, reporting progress as it goes,
// and marks the columns the cursor calls binary. When the progress callback
// cancels, the rows read so far are returned and *cancelled is set.
std::shared_ptr<RowStore> readAll(class Cursor &cursor, const RecordSet::Progress &progress = {},
                                  bool *cancelled = nullptr);

// The same read into a store the caller made for the cursor's columns, so the
// rows read so far stay with the caller when a row fails (a statement
// cancelled on the server). Returns false when the progress callback
// cancelled.
bool readInto(class Cursor &cursor, RowStore &store, const RecordSet::Progress &progress = {});

}  // namespace tw::db
