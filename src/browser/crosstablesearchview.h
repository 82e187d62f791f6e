#pragma once

namespace tw {

class GridCells;

// What the cross-table search needs of the main window.
class CrossTableSearchView {
public:
    virtual ~CrossTableSearchView() = default;

    // Rows of the table list, its header row included.
    virtual int tableRowCount() const = 0;
    // Makes a row of the table list current and scrolls it into view, which
    // loads that table into the data grid; then lets pending window events run.
    virtual void showTable(int row) = 0;
    // The data grid as loaded now.
    virtual const GridCells &dataGrid() const = 0;
    // Makes a data row current.
    virtual void selectDataRow(int row) = 0;
    // Makes a data row current and scrolls the grid so the cell is in view.
    virtual void showDataCell(int row, int col) = 0;
    // The hourglass pointer on the main window.
    virtual void setBusy(bool busy) = 0;
    // "Find next match?": shown topmost over the main window, or closed.
    virtual void showFindNext() = 0;
    virtual void closeFindNext() = 0;
};

}  // namespace tw
