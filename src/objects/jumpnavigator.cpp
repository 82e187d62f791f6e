#include "objects/jumpnavigator.h"

#include "browser/rowstorecells.h"
#include "browser/tablebrowser.h"
#include "browser/tableloader.h"
#include "objects/objecttypecatalogue.h"
#include "platform/grid/gridcells.h"

namespace tw {

namespace {

// The first column, from column 0, whose header is the name (any case); -1 when none.
int columnNamed(const GridCells &grid, const QString &name)
{
    if (name.isEmpty())
        return -1;
    for (int c = 0; c < grid.cols(); ++c)
        if (grid.textMatrix(0, c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The row of the table list that names the table (any case); 0 when none.
int listRow(const GridCells &tables, const QString &table)
{
    for (int r = 1; r < tables.rows(); ++r)
        if (tables.textMatrix(r, 1).compare(table, Qt::CaseInsensitive) == 0)
            return r;
    return 0;
}

}  // namespace

JumpTarget JumpNavigator::currentPosition() const
{
    JumpTarget position;
    const int tableRow = m_view.shownTableRow();
    position.table = tableRow >= 1 ? m_loader.tableList().textMatrix(tableRow, 1) : QString();
    position.column = objectIdColumn(position.table);
    const GridCells &data = m_view.shownCells();
    const int column = columnNamed(data, position.column);
    const int row = m_view.currentDataRow();
    if (column >= 0 && row >= 1)
        position.value = data.textMatrix(row, column);
    return position;
}

void JumpNavigator::jumpTo(const JumpTarget &target)
{
    if (target.column.isEmpty() || target.table.isEmpty())
        return;
    m_history.record(currentPosition());
    m_view.setBackEnabled(true);
    show(target);
}

void JumpNavigator::back()
{
    if (m_history.index() < 0)
        return;
    m_view.forgetColumnRow();
    const JumpTarget target = m_history.newest();
    // A position without table or column (one without a catalogue entry)
    // is used up without going anywhere.
    if (!target.column.isEmpty() && !target.table.isEmpty())
        show(target);
    m_history.stepBack();
    m_view.setBackEnabled(m_history.backEnabled());
}

void JumpNavigator::show(const JumpTarget &target)
{
    const int tableRow = listRow(m_loader.tableList(), target.table);
    if (tableRow == 0)
        return;  // a table the list does not show leaves the window as it is
    const quint64 generation = ++m_generation;
    if (tableRow == m_view.shownTableRow()) {
        selectRow(m_view.shownCells(), target);
        return;
    }
    m_loader.load(tableRow, [this, generation, tableRow, target](const TableLoad &load) {
        if (generation != m_generation)
            return;
        m_view.showTableLoad(tableRow, load);
        selectRow(RowStoreCells(load.data), target);
    });
}

// Makes the first row whose identifier column holds the value (any case)
// current; without one the row the table came up with stays.
void JumpNavigator::selectRow(const GridCells &cells, const JumpTarget &target)
{
    if (target.value.isEmpty())
        return;
    const int column = columnNamed(cells, target.column);
    if (column < 0)
        return;
    for (int r = 1; r < cells.rows(); ++r) {
        if (cells.textMatrix(r, column).compare(target.value, Qt::CaseInsensitive) == 0) {
            m_view.selectDataRow(r);
            return;
        }
    }
}

}  // namespace tw
