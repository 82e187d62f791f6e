#include "browser/searchrowsink.h"

namespace tw {

void SearchRowSink::begin(db::Cursor &cursor)
{
    m_columns.clear();
    for (int c = 0; c < cursor.columnCount(); ++c)
        m_columns << cursor.columnName(c);
    m_cells.assign(std::size_t(m_columns.size()), {});
    m_row = 0;
}

void SearchRowSink::row(db::Cursor &cursor)
{
    ++m_row;
    // Number cells are read only when the text could occur in one.
    cursor.rowCells(m_cells.data(), m_matcher.mayMatchNumbers());
    for (std::size_t c = 0; c < m_cells.size(); ++c) {
        const db::Cursor::RowCell &cell = m_cells[c];
        // A NULL reads as empty text, which never matches.
        if (cell.kind == db::Cursor::RowCell::Null
            || (cell.kind == db::Cursor::RowCell::Number && !m_matcher.mayMatchNumbers()))
            continue;
        if (m_matcher.matchesUtf8(cell.text))
            m_found(m_row, m_columns.at(qsizetype(c)), cell.text);
    }
}

}  // namespace tw
