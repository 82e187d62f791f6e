// The order rows and columns are shown in: moves and the sort permute the
// stored positions without touching the data.
#include "gui/widgets/grid/gridmodel.h"

#include "platform/db/rowstore.h"
#include "platform/grid/cellorder.h"

#include <algorithm>
#include <deque>

namespace tw {

namespace {

// `to` counts positions after the item has been taken out, so it lands at `to` in either
// direction: moving 0 to 2 in {a, b, c, d} leaves {b, c, d}, then {b, c, a, d}. Both positions
// must lie inside the list, which the callers check.
void moveItem(std::vector<int> &order, int from, int to)
{
    const int item = order[std::size_t(from)];
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, item);
}

}  // namespace

void GridModel::setColumnOrder(std::vector<int> storedColumns)
{
    // Only the count is checked here; the caller must name each stored column exactly once.
    if (storedColumns.size() != m_colOrder.size())
        return;
    beginResetModel();
    m_colOrder = std::move(storedColumns);
    endResetModel();
}

void GridModel::moveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= columnCount() || to >= columnCount())
        return;
    // A reset, not a move: the views' headers would otherwise carry their own
    // idea of the new order; the grid puts widths and the current cell back.
    beginResetModel();
    moveItem(m_colOrder, from, to);
    endResetModel();
}

void GridModel::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= dataRowCount() || to >= dataRowCount())
        return;
    showRows(std::max(from, to) + 1);
    beginResetModel();
    // An empty m_rowOrder stands for "shown as stored", so it has to be written out before an
    // entry can be moved.
    spellOutRowOrder();
    moveItem(m_rowOrder, from, to);
    endResetModel();
}

// The items are collected in the order now shown, so sorting by one column and then another leaves
// ties of the second in the order of the first.
void GridModel::sortByColumn(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    const int sc = storedColumn(column);
    struct Item {
        CellOrderKey key;
        int row;
    };
    std::vector<Item> items(static_cast<std::size_t>(m_rows));
    std::deque<QByteArray> editedBytes;  // keeps hand-written cells alive for their keys
    for (int i = 0; i < m_rows; ++i) {
        const int sr = storedRow(i);
        QByteArrayView bytes;
        // Text written by hand takes precedence over the stored cell. Where neither exists, the
        // view stays empty and the row gets the key of an empty cell.
        if (const QString *text = edited(sr, sc)) {
            editedBytes.push_back(text->toUtf8());
            bytes = editedBytes.back();
        } else if (const auto cell = stored(sr, sc)) {
            bytes = *cell;
        }
        items[std::size_t(i)] = {cellOrderKey(bytes), sr};
    }
    // Descending swaps the arguments instead of reversing an ascending result, which would also
    // turn round the equal cells.
    if (order == Qt::AscendingOrder)
        std::stable_sort(items.begin(), items.end(),
                         [](const Item &a, const Item &b) { return compareCells(a.key, b.key) < 0; });
    else
        std::stable_sort(items.begin(), items.end(),
                         [](const Item &a, const Item &b) { return compareCells(b.key, a.key) < 0; });
    beginResetModel();
    spellOutRowOrder();
    // The items carry stored rows, not shown ones, so they can overwrite the order directly.
    for (std::size_t i = 0; i < items.size(); ++i)
        m_rowOrder[i] = items[i].row;
    endResetModel();
}

int GridModel::storedRowOf(int row) const
{
    return row >= 0 && row < dataRowCount() ? storedRow(row) : -1;
}

int GridModel::storedColumnOf(int column) const
{
    return column >= 0 && column < columnCount() ? storedColumn(column) : -1;
}

int GridModel::rowOfStored(int storedRow) const
{
    if (m_rowOrder.empty())
        return storedRow >= 0 && storedRow < m_rows ? storedRow : -1;
    const auto it = std::find(m_rowOrder.begin(), m_rowOrder.end(), storedRow);
    return it == m_rowOrder.end() ? -1 : int(it - m_rowOrder.begin());
}

int GridModel::columnOfStored(int storedColumn) const
{
    const auto it = std::find(m_colOrder.begin(), m_colOrder.end(), storedColumn);
    return it == m_colOrder.end() ? -1 : int(it - m_colOrder.begin());
}

}  // namespace tw
