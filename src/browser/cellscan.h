#pragma once

#include <optional>

namespace tw {

class CellMatcher;
class GridCells;

// A cell of a grid: rows from 1 below the header row, columns from the
// row-header column 0.
struct CellPosition {
    int row = 1;
    int col = 0;

    // The cell after this one in reading order, where a search goes on after a match.
    CellPosition next() const { return {row, col + 1}; }
    bool operator==(const CellPosition &) const = default;
};

// The first cell at or after `from` that the matcher accepts, read as the
// main window reads a grid: rows down, each row across from the row-header
// column. A column past the last goes on at the start of the next row; the
// header row is never read. nullopt when no cell from there on matches.
std::optional<CellPosition> findNextMatch(const GridCells &cells, CellMatcher &matcher, CellPosition from);

}  // namespace tw
