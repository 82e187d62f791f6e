#pragma once

#include "platform/db/cursor.h"
#include "platform/sqlite/sqlitestatement.h"

#include <optional>
#include <vector>

namespace tw::db::sqlite {

// A query's rows as the embedded database steps them.
class SqliteCursor : public Cursor {
public:
    SqliteCursor(sqlite3 *db, const QString &sql, const QVariantList &params)
        : m_stmt(db, sql, params), m_source(Source{sql, params})
    {
        sizeBuffers();
    }
    explicit SqliteCursor(Statement statement) : m_stmt(std::move(statement)) { sizeBuffers(); }

    int columnCount() const override { return sqlite3_column_count(m_stmt.get()); }
    QString columnName(int column) const override;
    bool next() override;
    bool isNull(int column) const override { return type(column) == SQLITE_NULL; }
    bool isNumberCell(int column) override;
    QByteArrayView text(int column) override;
    void rowCells(RowCell *out, bool numberText) override;
    bool isBinaryColumn(int column) const override;
    std::optional<bool> appendRemaining(RowStore &store, const std::function<bool(qint64)> &progress,
                                        qint64 every) override;

private:
    // A cell's type, asked once per row: a million rows make every call count.
    int type(int column) const
    {
        int &t = m_types[std::size_t(column)];
        if (t < 0) {
            t = sqlite3_column_type(m_stmt.get(), column);
            m_typesAsked = true;
        }
        return t;
    }
    QByteArrayView integerText(int column, sqlite3_int64 value)
    {
        return sqlite::integerText(value, m_numbers[std::size_t(column)]);
    }
    QByteArrayView blobText(int column);
    void sizeBuffers();

    Statement m_stmt;
    // The query's text, for a read of all its rows inside the engine.
    struct Source {
        QString sql;
        QVariantList params;
    };
    std::optional<Source> m_source;
    bool m_moved = false;   // next() has been asked
    bool m_stored = false;  // the rows were read inside the engine
    mutable std::vector<int> m_types;
    mutable bool m_typesAsked = true;  // so that the row stepped to starts unasked
    // One of each per column: a row's views all live until next().
    std::vector<IntegerBuffer> m_numbers;
    std::vector<QByteArray> m_hex;
    std::vector<bool> m_sawBlob;
};

// Whether a column declared so holds bytes, so that it is binary while it
// holds only NULLs.
bool declaredBinary(const char *declaredType);

}  // namespace tw::db::sqlite
