#pragma once

#include "platform/db/cursor.h"
#include "platform/odbc/odbchandle.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace tw::db {

// Reads one result of an executed statement. Short columns are bound and
// fetched a block of rows at a time; long or unsized columns are read with
// SQLGetData in chunks, one row at a time. Text arrives as UTF-8 (SQL_C_CHAR),
// binary columns as their bytes, which text() gives as "0x..." text.
class OdbcCursor : public Cursor {
public:
    // What becomes of the statement once its result has been read: freed at
    // once, or kept for the results that follow it (takeStatement()).
    enum class AtEnd { Free, Keep };

    // Takes over a statement positioned on a result (which may have no columns).
    OdbcCursor(std::shared_ptr<OdbcSession> session, std::unique_ptr<OdbcHandle> statement,
               AtEnd atEnd = AtEnd::Free);
    ~OdbcCursor() override;

    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns[std::size_t(column)].name; }

    bool next() override;
    bool isNull(int column) const override;
    QByteArrayView text(int column) override;
    bool isBinaryColumn(int column) const override { return m_columns[std::size_t(column)].binary; }

    // Hands the statement back, no longer bound to this cursor's buffers, so
    // that SQLMoreResults can reach the next result; null with AtEnd::Free
    // once the result has been read. The cursor reads no more rows.
    std::unique_ptr<OdbcHandle> takeStatement();

    // Rows per fetch; 1 when a column has to be read with SQLGetData.
    SQLULEN rowsPerFetch() const { return m_rowsPerFetch; }

private:
    struct Column {
        QString name;
        SQLSMALLINT sqlType = 0;
        SQLSMALLINT cType = SQL_C_CHAR;
        bool binary = false;            // fetched as SQL_C_BINARY, shown as hex
        bool viaGetData = false;
        SQLLEN width = 0;               // bytes per bound cell
        std::vector<char> cells;        // bound: width * rowsPerFetch
        std::vector<SQLLEN> indicators; // bound: one per row of the block
        QByteArray data;                // read with SQLGetData
        bool dataNull = false;
        QByteArray hex;                 // the current cell's text, binary columns only
    };

    void describe();
    void bind();
    void readUnbound();
    void readChunks(SQLUSMALLINT number, Column &column);
    void checkTruncation() const;
    void finish();

    std::shared_ptr<OdbcSession> m_session;
    std::unique_ptr<OdbcHandle> m_statement;
    std::vector<Column> m_columns;
    SQLULEN m_rowsPerFetch = 1;
    SQLULEN m_rowsFetched = 0;
    SQLULEN m_row = 0;  // within the block
    bool m_started = false;
    bool m_done = false;
    AtEnd m_atEnd = AtEnd::Free;
};

}  // namespace tw::db
