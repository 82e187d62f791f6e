#pragma once

#include "platform/grid/gridcells.h"

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace tw {

namespace db {
class RowStore;
}
class GridModel;

// The one grid of the program: a table of text cells over compact storage.
// Coordinates are the grid's own: row 0 is the header row, column 0 the
// fixed row-header column, data from (1, 1). Reading a cell never moves the
// current cell; writing the current row raises rowColChange() before it
// returns. Moving or sorting changes the data's order, so cell coordinates
// always mean what the user sees.
class GridView : public QWidget, public GridCells {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    GridModel *model() const;

    // Binds a result: the header row gets the field names, then one row per
    // record. Replaces rows, columns, frozen counts, bold and fill marks.
    void bind(std::shared_ptr<const db::RowStore> rows);
    // Binds a fresh read of the same result and keeps what the user made of
    // the grid: column order, widths and hidden columns (matched by header),
    // frozen columns, the sort, the current cell and the scroll position. The
    // current row is found again by its value in keyColumn when that column
    // is given, otherwise by its position; a row that no longer exists leaves
    // none current.
    void rebindKeepingView(std::shared_ptr<const db::RowStore> rows, const QString &keyColumn = {});
    // Setting 1 leaves only the header row (no data rows).
    void setRows(int rows);
    // Appends a row with the given texts (grids filled by hand): cells[i]
    // goes to column i + 1; more texts than columns add columns. Missing
    // texts are empty, not NULL.
    void addRow(const QStringList &cells);
    // For grids filled by hand: the header texts of columns 1..n.
    void setHeaders(const QStringList &headers);

    // GridCells
    int rows() const override;
    int cols() const override;
    QString textMatrix(int row, int col) const override;
    // Frozen rows always count; a scrolling row counts when any part of it
    // lies inside the viewport, as the user can see it.
    bool rowIsVisible(int row) const override;
    void appendUtf8(int row, int col, QByteArray &out) const override;
    void setTextMatrix(int row, int col, const QString &text);
    bool isNull(int row, int col) const;
    bool isBinaryColumn(int col) const;

    void setCellBold(int row, int col, bool bold);
    bool cellBold(int row, int col) const;
    // Fills the cell over a percentage of its width with the fill colour.
    void setCellFill(int row, int col, int percent);
    int cellFill(int row, int col) const;
    QColor fillColor() const;

    int row() const;  // current row (0 when there is none)
    int col() const;
    // Scrolls the row into view and makes it current, keeping the column;
    // raises rowColChange() before returning when the cell changed. 0 clears.
    void setRow(int row);
    void setCol(int col);

    int topRow() const;  // first visible scrolling row
    void setTopRow(int row);
    int leftCol() const;  // first visible scrolling column
    void setLeftCol(int col);
    void showCell(int row, int col);

    // The cell under the mouse pointer; 0 over the header row or the
    // row-header column, -1 over no row or column at all.
    int mouseRow() const;
    int mouseCol() const;

    // Rows and columns after the fixed ones that do not scroll.
    void setFrozenRows(int count);
    int frozenRows() const;
    void setFrozenCols(int count);
    int frozenCols() const;

    int colIndex(const QString &key) const;  // -1 when no column has that key
    void setColKey(int col, const QString &key);
    void setColHidden(int col, bool hidden);
    // A list without a header row: row 0 keeps its texts but takes no room.
    void setHeaderRowHidden(bool hidden);
    void setColWidth(int col, int pixels);
    int colWidth(int col) const;
    void autoSize();  // fit widths to contents (sampled, so big grids stay fast)
    // The last column grows to fill the grid's width (never below its own width).
    void setStretchLastColumn(bool on);

    // The selected cells as the clipboard carries them (see clipboardtext.h);
    // the current cell when nothing is selected.
    QString selectedText() const;
    // Puts selectedText() on the clipboard: Ctrl+C does the same.
    void copySelection() const;

    void setRedraw(bool on);  // on again repaints once
    void setEditable(bool editable);
    bool editable() const;
    void setToolTipText(const QString &text);  // the grid's own simple tooltip
    QString toolTipText() const;
    // Header clicks sort (with a direction mark); columns and rows can be dragged.
    void setUserSortingAndMoving(bool on);
    // What the user's drags and header clicks do, for callers too: the
    // column or row at `from` ends up at `position`; sorting is stable and
    // puts empty cells first, then numbers by value, then text without
    // regard to case. None of them raises the user-move or sort signals.
    void moveColumn(int from, int position);
    void moveRow(int from, int position);
    void sort(int col, Qt::SortOrder order);

Q_SIGNALS:
    void rowColChange();
    void mouseMove(int button, int shift, int x, int y);
    void mouseDown(int button, int shift, int x, int y);  // button 1 left, 2 right
    void mouseUp(int button, int shift, int x, int y);
    void beforeEdit(int row, int col, bool *cancel);
    void afterEdit(int row, int col);
    void afterMoveColumn(int col, int position);
    void afterMoveRow(int row, int position);
    void afterSort();
    void cellDoubleClicked(int row, int col);

private:
    class Private;
    std::unique_ptr<Private> d;
};

}  // namespace tw
