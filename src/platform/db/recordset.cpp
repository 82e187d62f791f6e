/*
 * Reads a cursor's rows into a RowStore and lets RecordSet walk them by position. open() keeps the
 * client, statement and parameters so that requery() can run load() again, which connects, queries
 * and reads everything before returning. A null m_rows means closed, and the other accessors check
 * it through requireOpen(). The client must therefore outlive the last requery().
 */
#include "platform/db/recordset.h"

#include "platform/db/connection.h"
#include "platform/db/dbclient.h"
#include "platform/db/dberror.h"

#include <algorithm>

namespace tw::db {

namespace {
constexpr qint64 ProgressEvery = 4096;
}

bool readInto(Cursor &cursor, RowStore &store, const RecordSet::Progress &progress)
{
    // Asked once per column when the read ends, not per cell: a binary cell
    // may show up in any row of a SQLite column.
    const auto markBinaryColumns = [&] {
        std::vector<bool> binary(std::size_t(std::max(cursor.columnCount(), 0)));
        for (int c = 0; c < cursor.columnCount(); ++c)
            binary[std::size_t(c)] = cursor.isBinaryColumn(c);
        store.setBinaryColumns(std::move(binary));
    };
    bool stopped = false;
    qint64 n = 0;
    store.beginBulkAppend();
    // Ends the bulk append on every way out, including an exception from the cursor or the
    // progress callback.
    struct EndBulk {
        RowStore &store;
        ~EndBulk() { store.endBulkAppend(); }
    } endBulk{store};
    try {
        const qsizetype before = store.rowCount();
        // An empty optional means the cursor did no bulk read, so the loop below fetches row by
        // row; otherwise the value tells whether it reached the end.
        if (const std::optional<bool> complete = cursor.appendRemaining(store, progress, ProgressEvery)) {
            stopped = !*complete;
            n = store.rowCount() - before;
        } else {
            while (cursor.next()) {
                store.appendFrom(cursor);
                // With 10000 rows this reports at 4096 and 8192, and the call after the loop
                // reports 10000. Returning false at 4096 keeps those 4096 rows.
                if (progress && ++n % ProgressEvery == 0 && !progress(n)) {
                    stopped = true;
                    break;
                }
            }
        }
    } catch (...) {
        // The caller owns the store and may keep the rows read before the failure, so their
        // columns are marked too.
        markBinaryColumns();
        throw;
    }
    // The last report only shows the count: with every row read, a cancel
    // there loses nothing.
    if (!stopped && progress)
        progress(n);
    markBinaryColumns();
    return !stopped;
}

std::shared_ptr<RowStore> readAll(Cursor &cursor, const RecordSet::Progress &progress, bool *cancelled)
{
    QStringList names;
    for (int c = 0; c < cursor.columnCount(); ++c)
        names << cursor.columnName(c);
    auto store = std::make_shared<RowStore>(names);
    const bool complete = readInto(cursor, *store, progress);
    if (cancelled)
        *cancelled = !complete;
    return store;
}

void RecordSet::open(DbClient &client, const QString &sql, const QString &connectionString,
                     const QVariantList &params)
{
    m_rows.reset();
    m_client = &client;
    m_sql = sql;
    m_connectionString = connectionString;
    m_params = params;
    load();
}

void RecordSet::load()
{
    // Cleared first, so a failed load leaves the record set closed and requery() then throws; only
    // open() can revive it.
    m_rows.reset();
    m_resultColumns.clear();
    m_cancelled = false;
    try {
        auto connection = m_client->connect(m_connectionString);
        auto cursor = connection->query(m_sql, m_params);
        for (int c = 0; c < cursor->columnCount(); ++c)
            m_resultColumns << cursor->columnName(c);
        // A cancelled read is no error: the record set opens with the rows read so far and
        // m_cancelled set.
        m_rows = readAll(*cursor, m_progress, &m_cancelled);
    } catch (const DbError &) {
        // The connection may be the thing that broke: the next open starts afresh.
        m_client->discard(m_connectionString);
        throw;
    }
    m_position = 0;
}

void RecordSet::requery()
{
    requireOpen();
    load();
}

void RecordSet::close()
{
    requireOpen();
    m_rows.reset();
    m_position = 0;
}

void RecordSet::requireOpen() const
{
    if (!m_rows)
        throw objectClosedError();
}

qint64 RecordSet::recordCount() const
{
    requireOpen();
    return m_rows->rowCount();
}

QStringList RecordSet::fieldNames() const
{
    requireOpen();
    return m_rows->columnNames();
}

void RecordSet::moveFirst()
{
    requireOpen();
    if (m_rows->rowCount() == 0)
        throw noCurrentRecordError();
    m_position = 0;
}

void RecordSet::moveNext()
{
    requireOpen();
    if (eof())
        throw noCurrentRecordError();
    // Steps from the last row to eof: with 3 rows, position 3 is allowed, and the next call
    // throws.
    ++m_position;
}

bool RecordSet::eof() const
{
    requireOpen();
    return m_position >= m_rows->rowCount();
}

std::optional<QString> RecordSet::value(const QString &field) const
{
    requireOpen();
    const QStringList &names = m_rows->columnNames();
    const auto it = std::find_if(names.cbegin(), names.cend(),
                                 [&](const QString &n) { return n.compare(field, Qt::CaseInsensitive) == 0; });
    // Checked before eof(), so an unknown field is reported even when there are no rows.
    if (it == names.cend())
        throw itemNotFoundError();
    if (eof())
        throw noCurrentRecordError();
    const auto cell = m_rows->cell(m_position, int(it - names.cbegin()));
    if (!cell)
        return std::nullopt;
    return QString::fromUtf8(*cell);
}

std::shared_ptr<const RowStore> RecordSet::rows() const
{
    requireOpen();
    // The caller shares this store and keeps it after close() or requery(), since load() builds a
    // new one.
    return m_rows;
}

}  // namespace tw::db
