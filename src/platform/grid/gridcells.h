#pragma once

#include <QByteArray>
#include <QString>

namespace tw {

// A grid as the logic sees it: text cells in grid coordinates, where row 0
// is the header row and column 0 the row-header column. Exports and searches
// read grids through this, so they need no widgets.
class GridCells {
public:
    virtual ~GridCells() = default;

    virtual int rows() const = 0;  // the header row included
    virtual int cols() const = 0;  // the row-header column included
    // A cell's text as copy, search and export read it: NULL is empty text.
    virtual QString textMatrix(int row, int col) const = 0;
    // Whether a row lies inside the grid's window (row 0 always does).
    virtual bool rowIsVisible(int row) const = 0;

    // Appends the cell's text as UTF-8. Grids over compact storage copy the
    // stored bytes, so exporting a million rows decodes nothing.
    virtual void appendUtf8(int row, int col, QByteArray &out) const { out += textMatrix(row, col).toUtf8(); }
};

}  // namespace tw
