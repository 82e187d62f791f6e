#include "objects/jumpnavigator.h"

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

}  // namespace

JumpTarget JumpNavigator::currentPosition() const
{
    JumpTarget position;
    const int tableRow = m_view.currentTableRow();
    position.table = tableRow >= 1 ? m_view.tableList().textMatrix(tableRow, 1) : QString();
    position.column = strGetObjectIDColumn(position.table);
    const GridCells &data = m_view.dataGrid();
    const int column = columnNamed(data, position.column);
    const int row = m_view.currentDataRow();
    if (column >= 0 && row >= 1)
        position.value = data.textMatrix(row, column);
    return position;
}

void JumpNavigator::mnuJump_Click(const JumpTarget &target)
{
    if (target.column.isEmpty() || target.table.isEmpty())
        return;
    if (m_returning) {
        m_returning = false;
    } else {
        m_history.record(currentPosition());
        m_view.setBackEnabled(true);
    }

    const GridCells &tables = m_view.tableList();
    for (int r = 0; r < tables.rows(); ++r) {
        if (tables.textMatrix(r, 1).compare(target.table, Qt::CaseInsensitive) == 0) {
            m_view.selectTable(r);
            break;
        }
    }
    if (target.value.isEmpty())
        return;
    const GridCells &data = m_view.dataGrid();
    const int column = columnNamed(data, target.column);
    if (column < 0)
        return;
    for (int r = 0; r < data.rows(); ++r) {
        if (data.textMatrix(r, column).compare(target.value, Qt::CaseInsensitive) == 0) {
            m_view.selectDataRow(r);
            return;
        }
    }
}

void JumpNavigator::cmdBack_Click()
{
    if (m_history.index() < 0)
        return;
    m_view.forgetColumnRow();
    m_returning = true;
    const JumpTarget target = m_history.newest();
    mnuJump_Click(target);
    m_history.stepBack();
    m_view.setBackEnabled(m_history.backEnabled());
    m_returning = false;
}

}  // namespace tw
