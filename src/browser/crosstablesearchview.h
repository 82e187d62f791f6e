#pragma once

#include <QString>
#include <QtGlobal>

namespace tw {

class GridCells;
struct TableLoad;

// Where a search across tables stopped, as "Find next match?" names it.
struct CrossTableMatch {
    QString table;
    int row = 0;        // data row, from 1
    QString column;     // the column's header text
    qint64 number = 0;  // the matches shown so far, this one included
};

// What the search across tables shows in the main window.
class CrossTableSearchView {
public:
    virtual ~CrossTableSearchView() = default;

    // The row of the table list whose table the data grid shows; 0 when none.
    virtual int shownTableRow() const = 0;
    // The data grid as the user arranged it: sorted, rows and columns moved.
    virtual const GridCells &shownCells() const = 0;
    // Shows a table while it is searched: its row of the table list current
    // and in view (which loads nothing again) and the load in the data grid;
    // then lets pending window events run.
    virtual void showTableLoad(int tableRow, const TableLoad &load) = 0;
    // Makes a data row current.
    virtual void selectDataRow(int row) = 0;
    // Makes a data row current and scrolls the grid so the cell is in view.
    virtual void showDataCell(int row, int col) = 0;
    // The hourglass pointer on the main window.
    virtual void setBusy(bool busy) = 0;
    // "Find next match?": shown topmost over the main window, or closed.
    virtual void showFindNext(const CrossTableMatch &match) = 0;
    virtual void closeFindNext() = 0;
};

}  // namespace tw
