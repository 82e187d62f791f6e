/*
 * Walks a grid in reading order from a given cell until the matcher accepts one.
 */
#include "browser/cellscan.h"

#include "browser/cellmatcher.h"
#include "platform/grid/gridcells.h"

#include <algorithm>

namespace tw {

std::optional<CellPosition> findNextMatch(const GridCells &cells, CellMatcher &matcher, CellPosition from)
{
    const int rows = cells.rows();
    const int cols = cells.cols();
    // A start above row 1 loses its column too: {0, 5} begins at {1, 0}.
    int col = from.row < 1 ? 0 : std::max(from.col, 0);
    for (int row = std::max(from.row, 1); row < rows; ++row, col = 0) {
        for (; col < cols; ++col)
            if (matcher.matches(cells, row, col))
                return CellPosition{row, col};
    }
    return std::nullopt;
}

}  // namespace tw
