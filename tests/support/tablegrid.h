#pragma once

#include "platform/grid/gridcells.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace tw::test {

// A grid given as a table of cells: row 0 the headings, column 0 the
// row-header column; std::nullopt stands for a NULL cell. Rows outside
// `visible` are scrolled out of the window (an empty set: all are in view).
// Reads only through textMatrix, so it also stands for grids without a
// byte-level fast path.
class TableGrid : public GridCells {
public:
    QList<QList<std::optional<QString>>> cells;
    QSet<int> visible;

    int rows() const override { return int(cells.size()); }
    int cols() const override { return cells.isEmpty() ? 0 : int(cells.first().size()); }
    QString textMatrix(int row, int col) const override { return cells.at(row).at(col).value_or(QString()); }
    bool rowIsVisible(int row) const override { return row == 0 || visible.isEmpty() || visible.contains(row); }
};

}  // namespace tw::test
