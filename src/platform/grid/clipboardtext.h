#pragma once

#include <QString>
#include <functional>

namespace tw {

class GridCells;

// Cells as spreadsheets take them from the clipboard: one line per row, cells
// separated by tabs, each line ended by a line feed. A cell holding a tab, a
// line break or a double quote is quoted with its quotes doubled. NULL copies
// as empty text. A single cell copies as its bare text.
struct CellBlock {
    int top = 0;     // grid coordinates, inclusive
    int left = 0;
    int bottom = -1;
    int right = -1;
    // Which cells of the block are part of the selection; all when empty.
    std::function<bool(int row, int col)> selected;
    // Columns the user cannot see are left out.
    std::function<bool(int col)> hidden;
};

QString clipboardText(const GridCells &cells, const CellBlock &block);

}  // namespace tw
