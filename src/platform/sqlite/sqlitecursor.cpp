#include "platform/sqlite/sqlitecursor.h"

#include "platform/sqlite/sqlitestoredread.h"

namespace tw::db::sqlite {

QString SqliteCursor::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), column));
}

bool SqliteCursor::next()
{
    if (m_stored)
        return false;
    m_moved = true;
    // A whole-row read asks no types: a million rows make a reset each count.
    if (m_typesAsked) {
        m_types.assign(std::size_t(columnCount()), -1);
        m_typesAsked = false;
    }
    return m_stmt.step();
}

bool SqliteCursor::isNumberCell(int column)
{
    const int t = type(column);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

QByteArrayView SqliteCursor::text(int column)
{
    const int t = type(column);
    if (t == SQLITE_BLOB)
        return blobText(column);
    if (t == SQLITE_INTEGER)
        return integerText(column, sqlite3_column_int64(m_stmt.get(), column));
    const unsigned char *data = sqlite3_column_text(m_stmt.get(), column);
    return {reinterpret_cast<const char *>(data), sqlite3_column_bytes(m_stmt.get(), column)};
}

void SqliteCursor::rowCells(RowCell *out, bool numberText)
{
    sqlite3_stmt *stmt = m_stmt.get();
    const int columns = columnCount();
    for (int c = 0; c < columns; ++c) {
        // One call reaches the cell; the value's own calls then skip the
        // statement's checks that each sqlite3_column_* repeats. The
        // connection has no mutex, so its values may be read so.
        sqlite3_value *value = sqlite3_column_value(stmt, c);
        RowCell &cell = out[c];
        cell.text = {};
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            cell.kind = RowCell::Null;
            continue;
        case SQLITE_INTEGER:
            cell.kind = RowCell::Number;
            if (numberText)
                cell.text = integerText(c, sqlite3_value_int64(value));
            continue;
        case SQLITE_FLOAT:
            cell.kind = RowCell::Number;
            if (!numberText)
                continue;
            break;
        case SQLITE_BLOB:
            cell.kind = RowCell::Text;
            cell.text = blobText(c);
            continue;
        default:
            cell.kind = RowCell::Text;
            break;
        }
        cell.text = valueText(value);
    }
}

bool SqliteCursor::isBinaryColumn(int column) const
{
    if (m_sawBlob[std::size_t(column)])
        return true;
    return declaredBinary(sqlite3_column_decltype(m_stmt.get(), column));
}

// Once, as the statement's columns are known: the reads of a cell must not
// have to ask.
void SqliteCursor::sizeBuffers()
{
    const auto columns = std::size_t(columnCount());
    m_numbers.resize(columns);
    m_hex.resize(columns);
    m_sawBlob.resize(columns);
}

// Bytes never reach the rows raw: they would not be text.
QByteArrayView SqliteCursor::blobText(int column)
{
    m_sawBlob[std::size_t(column)] = true;
    const void *data = sqlite3_column_blob(m_stmt.get(), column);
    const int size = sqlite3_column_bytes(m_stmt.get(), column);
    return binaryCellText({static_cast<const char *>(data), size}, m_hex[std::size_t(column)]);
}

bool declaredBinary(const char *declaredType)
{
    return declaredType && QByteArray(declaredType).toUpper().contains("BLOB");
}

std::optional<bool> SqliteCursor::appendRemaining(RowStore &store, const std::function<bool(qint64)> &progress,
                                                  qint64 every)
{
    if (!m_source || m_moved)
        return std::nullopt;
    // Read whole, in part, or failed on the way: the rows are behind the cursor then.
    m_stored = true;
    const std::optional<bool> complete =
        storedRead(sqlite3_db_handle(m_stmt.get()), m_source->sql, m_source->params, store, m_sawBlob, progress, every);
    if (!complete)
        m_stored = false;  // not read so: the cursor's own statement has not moved
    return complete;
}

}  // namespace tw::db::sqlite
