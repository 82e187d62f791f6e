#include "platform/odbc/odbccursor.h"

#include "platform/usertext.h"

#include <algorithm>

namespace tw::db {

namespace {

constexpr SQLULEN MaxRowsPerFetch = 256;
constexpr SQLLEN MaxBlockBytes = 16 * 1024 * 1024;  // all bound cells of one block
constexpr SQLLEN MaxBoundCell = 32 * 1024 + 64;     // wider cells go through SQLGetData
constexpr SQLLEN FirstChunk = 8 * 1024;
constexpr SQLLEN UnknownWidth = -1;

// Bytes a cell of this type needs as SQL_C_CHAR (or SQL_C_BINARY), or
// UnknownWidth when the column must be read in chunks.
SQLLEN cellWidth(SQLSMALLINT sqlType, SQLULEN size)
{
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        // Up to four UTF-8 bytes a character, and the terminating NUL.
        return size > 0 && size < SQLULEN(MaxBoundCell) ? SQLLEN(size) * 4 + 1 : UnknownWidth;
    case SQL_BINARY:
    case SQL_VARBINARY:
        return size > 0 && size < SQLULEN(MaxBoundCell) ? SQLLEN(size) : UnknownWidth;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return std::max<SQLLEN>(64, SQLLEN(std::min<SQLULEN>(size, 1000)) + 4);
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_GUID:
        return 64;
    default:
        // Long types, intervals and driver-specific types (xml, sql_variant,
        // datetimeoffset...): their printed size is not known up front.
        return UnknownWidth;
    }
}

bool isBinary(SQLSMALLINT sqlType)
{
    return sqlType == SQL_BINARY || sqlType == SQL_VARBINARY || sqlType == SQL_LONGVARBINARY;
}

}  // namespace

OdbcCursor::OdbcCursor(std::shared_ptr<OdbcSession> session, std::unique_ptr<OdbcHandle> statement, AtEnd atEnd)
    : m_session(std::move(session)), m_statement(std::move(statement)), m_atEnd(atEnd)
{
    describe();
    if (m_columns.empty())
        finish();
    else
        bind();
}

OdbcCursor::~OdbcCursor() = default;

void OdbcCursor::describe()
{
    SQLSMALLINT count = 0;
    m_statement->check(SQLNumResultCols(m_statement->get(), &count), "SQLNumResultCols");
    m_columns.resize(std::size_t(std::max<SQLSMALLINT>(count, 0)));
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(m_columns.size()); ++i) {
        std::vector<SQLWCHAR> name(256);
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        m_statement->check(SQLDescribeColW(m_statement->get(), i + 1, name.data(), SQLSMALLINT(name.size()),
                                           &nameLength, &type, &size, &digits, &nullable),
                           "SQLDescribeCol");
        if (nameLength >= SQLSMALLINT(name.size())) {
            name.resize(std::size_t(nameLength) + 1);
            m_statement->check(SQLDescribeColW(m_statement->get(), i + 1, name.data(), SQLSMALLINT(name.size()),
                                               &nameLength, &type, &size, &digits, &nullable),
                               "SQLDescribeCol");
        }
        Column &c = m_columns[i];
        c.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(name.data()),
                                    std::min<qsizetype>(nameLength, qsizetype(name.size()) - 1));
        c.sqlType = type;
        c.binary = isBinary(type);
        c.cType = c.binary ? SQL_C_BINARY : SQL_C_CHAR;
        c.width = cellWidth(type, size);
    }
}

void OdbcCursor::bind()
{
    // Every column from the first one that needs SQLGetData onwards is read
    // that way too: drivers only guarantee SQLGetData after the last bound
    // column, and only with one row per fetch.
    const auto firstLong = std::find_if(m_columns.begin(), m_columns.end(),
                                        [](const Column &c) { return c.width == UnknownWidth; });
    for (auto it = firstLong; it != m_columns.end(); ++it)
        it->viaGetData = true;

    SQLLEN rowBytes = 0;
    for (auto it = m_columns.begin(); it != firstLong; ++it)
        rowBytes += it->width + SQLLEN(sizeof(SQLLEN));
    SQLULEN rows = 1;
    if (firstLong == m_columns.end() && rowBytes > 0)
        rows = std::clamp<SQLULEN>(SQLULEN(MaxBlockBytes / rowBytes), 1, MaxRowsPerFetch);

    SQLHSTMT stmt = m_statement->get();
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    if (rows > 1) {
        // The driver may settle for fewer rows (01S02); use what it took.
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0);
        SQLULEN granted = 1;
        if (SQL_SUCCEEDED(SQLGetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, &granted, 0, nullptr)) && granted >= 1)
            rows = std::min(granted, rows);
        else
            rows = 1;
    }
    m_rowsPerFetch = rows;
    m_statement->check(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_rowsFetched, 0), "SQLSetStmtAttr");

    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(m_columns.size()); ++i) {
        Column &c = m_columns[i];
        if (c.viaGetData)
            continue;
        c.cells.resize(std::size_t(c.width) * rows);
        c.indicators.resize(rows);
        m_statement->check(SQLBindCol(stmt, i + 1, c.cType, c.cells.data(), c.width, c.indicators.data()),
                           "SQLBindCol");
    }
}

bool OdbcCursor::next()
{
    if (m_done)
        return false;
    if (m_started && m_row + 1 < m_rowsFetched) {
        ++m_row;
        return true;
    }
    m_started = true;
    const SQLRETURN rc = m_session->run(*m_statement, "SQLFetch", OdbcWait::Rows,
                                        [&] { return SQLFetch(m_statement->get()); });
    if (rc == SQL_NO_DATA || m_rowsFetched == 0) {
        finish();
        return false;
    }
    if (rc == SQL_SUCCESS_WITH_INFO)
        checkTruncation();
    m_row = 0;
    readUnbound();
    return true;
}

void OdbcCursor::checkTruncation() const
{
    // Bound cells are sized for the widest value the column can hold; a
    // driver that still truncates would silently lose data.
    for (const Column &c : m_columns) {
        if (c.viaGetData)
            continue;
        const SQLLEN room = c.cType == SQL_C_CHAR ? c.width - 1 : c.width;
        for (SQLULEN r = 0; r < m_rowsFetched; ++r) {
            const SQLLEN n = c.indicators[r];
            if (n == SQL_NO_TOTAL || n > room)
                throw DbError(errc::StatementFailed,
                              //: [01004] is the ODBC state of a truncated value; %1 is the column's name.
                              QCoreApplication::translate(
                                  "tw::db::OdbcCursor",
                                  "[01004] The value of column %1 is longer than its declared size.")
                                  .arg(c.name));
        }
    }
}

void OdbcCursor::readUnbound()
{
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(m_columns.size()); ++i)
        if (m_columns[i].viaGetData)
            readChunks(i + 1, m_columns[i]);
}

void OdbcCursor::readChunks(SQLUSMALLINT number, Column &column)
{
    const SQLLEN terminator = column.cType == SQL_C_CHAR ? 1 : 0;
    column.data.resize(0);
    column.dataNull = false;
    SQLLEN chunk = FirstChunk;
    for (;;) {
        const qsizetype used = column.data.size();
        column.data.resize(used + chunk);
        SQLLEN indicator = 0;
        const SQLRETURN rc = m_session->run(*m_statement, "SQLGetData", OdbcWait::Rows, [&] {
            return SQLGetData(m_statement->get(), number, column.cType, column.data.data() + used, chunk, &indicator);
        });
        if (rc == SQL_NO_DATA) {  // the previous chunk was the last
            column.data.resize(used);
            return;
        }
        if (indicator == SQL_NULL_DATA) {
            column.data.resize(0);
            column.dataNull = true;
            return;
        }
        const SQLLEN room = chunk - terminator;
        if (rc == SQL_SUCCESS || (indicator != SQL_NO_TOTAL && indicator <= room)) {
            column.data.resize(used + std::min(indicator, room));
            return;
        }
        // Truncated: keep what came and ask for the rest, all of it if the
        // driver said how much remains.
        column.data.resize(used + room);
        const SQLLEN remaining = indicator == SQL_NO_TOTAL ? 0 : indicator - room;
        chunk = std::max<SQLLEN>(remaining + terminator, std::min<SQLLEN>(chunk * 2, 4 * 1024 * 1024));
    }
}

void OdbcCursor::finish()
{
    m_done = true;
    m_rowsFetched = 0;
    // Releases the statement at once, so the connection is free for the next
    // one even while this cursor object lives on.
    if (m_atEnd == AtEnd::Free)
        m_statement.reset();
}

std::unique_ptr<OdbcHandle> OdbcCursor::takeStatement()
{
    m_done = true;
    m_rowsFetched = 0;
    if (m_statement) {
        // The next result must not write into buffers that die with the cursor.
        SQLHSTMT stmt = m_statement->get();
        SQLFreeStmt(stmt, SQL_UNBIND);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    }
    return std::move(m_statement);
}

bool OdbcCursor::isNull(int column) const
{
    const Column &c = m_columns[std::size_t(column)];
    if (c.viaGetData)
        return c.dataNull;
    return c.indicators[m_row] == SQL_NULL_DATA;
}

QByteArrayView OdbcCursor::text(int column)
{
    Column &c = m_columns[std::size_t(column)];
    QByteArrayView cell;
    if (c.viaGetData) {
        cell = QByteArrayView(c.data);
    } else {
        const SQLLEN n = c.indicators[m_row];
        if (n == SQL_NULL_DATA)
            return {};
        cell = QByteArrayView(c.cells.data() + std::size_t(c.width) * m_row, n);
    }
    return c.binary ? binaryCellText(cell, c.hex) : cell;
}

}  // namespace tw::db
