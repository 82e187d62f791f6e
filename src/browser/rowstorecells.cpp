/*
 * Presents a row store as grid cells, shifted by one header row and one row-header column. Without
 * a store the grid is 1 by 1 and its cell is empty.
 */
#include "browser/rowstorecells.h"

#include "platform/db/rowstore.h"

namespace tw {

RowStoreCells::RowStoreCells(std::shared_ptr<const db::RowStore> rows) : m_rows(std::move(rows)) {}

int RowStoreCells::rows() const
{
    return 1 + (m_rows ? int(m_rows->rowCount()) : 0);
}

int RowStoreCells::cols() const
{
    return 1 + (m_rows ? m_rows->columnCount() : 0);
}

QString RowStoreCells::textMatrix(int row, int col) const
{
    if (!m_rows || col < 1 || col > m_rows->columnCount())
        return {};
    if (row == 0)
        return m_rows->columnNames().at(col - 1);
    // Grid cell (1, 1) is store cell (0, 0).
    return m_rows->text(row - 1, col - 1);
}

bool RowStoreCells::rowIsVisible(int row) const
{
    return row >= 0 && row < rows();
}

void RowStoreCells::appendUtf8(int row, int col, QByteArray &out) const
{
    if (row == 0) {
        out += textMatrix(row, col).toUtf8();
        return;
    }
    if (!m_rows || col < 1)
        return;
    // The stored bytes are appended directly, with no QString in between; an absent cell adds
    // nothing.
    if (const auto cell = m_rows->cell(row - 1, col - 1))
        out.append(*cell);
}

}  // namespace tw
