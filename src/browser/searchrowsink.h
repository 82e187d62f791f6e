#pragma once

#include "browser/cellmatcher.h"
#include "browser/tablestream.h"
#include "platform/db/cursor.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace tw {

// Tests each cell of a table's rows against a matcher while they are read,
// in the order the window's search reads a grid: rows down, each row across.
// Cells are tested where they lie: inside the database's engine as it steps
// the rows where the connection can (cellTest()), else in the cursor's bytes.
class SearchRowSink : public RowSink {
public:
    // A matching cell: its row from 1, its column's name and its bytes
    // (valid during the call only).
    using Found = std::function<void(qint64 row, const QString &column, QByteArrayView cell)>;

    SearchRowSink(const CellMatcher &matcher, Found found) : m_matcher(matcher), m_found(std::move(found)) {}

    void begin(db::Cursor &cursor) override;
    void row(db::Cursor &cursor) override;
    const db::CellTest *cellTest() const override { return &m_matcher; }

    qint64 rowsRead() const { return m_row; }

private:
    const CellMatcher &m_matcher;
    Found m_found;
    QStringList m_columns;
    std::vector<db::Cursor::RowCell> m_cells;  // the current row's, reused from row to row
    qint64 m_row = 0;
};

}  // namespace tw
