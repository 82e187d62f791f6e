#pragma once

#include "gui/widgets/grid/gridview.h"

#include <QSignalBlocker>

namespace tw {

// Makes a cell current without raising rowColChange: a window that has just
// filled the grid runs its own selection handler once, afterwards.
inline void setCurrentCellQuietly(GridView &grid, int row, int col)
{
    const QSignalBlocker quiet(&grid);
    grid.setRow(row);
    grid.setCol(col);
}

}  // namespace tw
