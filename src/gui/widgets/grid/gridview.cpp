/*
 * Presents the grid's coordinates, which count the header row and the row-header column as 0, over
 * a model that counts data cells from 0; a data cell therefore loses one from each coordinate on
 * the way in and gains it on the way out. Cell contents and marks live in the model, the current
 * cell and selection in the body's selection model, and widths, keys and hidden flags in
 * d->columns. Changes to structure or size end in applyLayout(), which has to come after the state
 * it lays out. d->columns is indexed by shown column, so it must be reordered together with the
 * model.
 */
#include "gui/widgets/grid/gridviewprivate.h"

#include "gui/widgets/grid/griddelegate.h"
#include "gui/widgets/grid/gridheader.h"
#include "gui/widgets/grid/gridmodel.h"
#include "gui/widgets/grid/gridtable.h"

#include "platform/grid/clipboardtext.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace tw {

using namespace gridview;

GridView::GridView(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>(this))
{
    d->setUp();
    d->applyLayout();
}

GridView::~GridView()
{
    // The views go first, while what their hooks reach still exists.
    for (GridTable *view : d->views()) {
        view->copyHook = nullptr;
        view->scrollHook = nullptr;
        view->geometriesHook = nullptr;
        view->allowEdit = nullptr;
    }
    // Both steps need d, which is a member and so is gone by the time the QWidget base class
    // deletes the children that remain.
    d->watched.clear();
    delete d->body;
}

GridModel *GridView::model() const
{
    return d->model;
}

void GridView::bind(std::shared_ptr<const db::RowStore> rows)
{
    d->model->bind(std::move(rows));
    d->dropOversizedRowHeaders();
    // The model is bound first because its new column count sizes this list. Every column starts
    // with a fresh record, so earlier widths, keys and hidden flags do not carry over to the new
    // result.
    d->columns.assign(std::size_t(d->model->columnCount()), ColumnMeta{});
    d->frozenRows = 0;
    d->frozenCols = 0;
    d->sortStoredColumn = -1;
    d->cornerText.clear();
    d->applyLayout();
    d->body->verticalScrollBar()->setValue(0);
    d->body->horizontalScrollBar()->setValue(0);
}

void GridView::setRows(int rows)
{
    // The count includes the header row, so 1 passes 0 on and drops all the data rows.
    d->model->setRowCount(rows - 1);
    d->dropOversizedRowHeaders();
    d->applyLayout();
}

void GridView::addRow(const QStringList &cells)
{
    d->model->appendRow(cells);
    d->applyLayout();
}

void GridView::setHeaders(const QStringList &headers)
{
    d->model->setHeaders(headers);
    d->applyLayout();
}

int GridView::rows() const
{
    return d->dataRows() + 1;
}

int GridView::cols() const
{
    return d->model->columnCount() + 1;
}

QString GridView::textMatrix(int row, int col) const
{
    // The corner belongs to neither of the model's headers, so its text is kept here. This test
    // must come before the two below, which would otherwise ask for column or row -1.
    if (row == 0 && col == 0)
        return d->cornerText;
    if (row == 0)
        return d->model->headerText(col - 1);
    if (col == 0)
        return d->model->rowHeaderText(row - 1);
    return d->model->cellText(row - 1, col - 1);
}

void GridView::setTextMatrix(int row, int col, const QString &text)
{
    if (row == 0 && col == 0)
        d->cornerText = text;
    else if (row == 0)
        d->model->setHeaderText(col - 1, text);
    else if (col == 0)
        d->model->setRowHeaderText(row - 1, text);
    else
        d->model->setCellText(row - 1, col - 1, text);
}

bool GridView::isNull(int row, int col) const
{
    // The range is checked before the model is asked. Header cells and cells outside the grid
    // count as not NULL.
    return row > 0 && col > 0 && row < rows() && col < cols() && d->model->isNull(row - 1, col - 1);
}

bool GridView::isBinaryColumn(int col) const
{
    return col > 0 && d->model->isBinaryColumn(col - 1);
}

void GridView::appendUtf8(int row, int col, QByteArray &out) const
{
    if (row > 0 && col > 0)
        d->model->appendUtf8(row - 1, col - 1, out);
    else
        out += textMatrix(row, col).toUtf8();
}

bool GridView::rowIsVisible(int row) const
{
    if (row == 0)
        return true;
    if (row < 0 || row >= rows())
        return false;
    if (row <= d->frozenRowsShown())
        return true;
    // A row counts when any part of it shows in the viewport.
    const QHeaderView *header = d->body->verticalHeader();
    // rows() counts all the data, while the header has sections only for the rows the views know
    // of so far. A row past those has no position to ask for.
    if (row > d->model->rowCount() || header->isSectionHidden(row - 1))
        return false;
    // The position is that of the row's top edge and is negative above the viewport. A row 20
    // pixels high at -15 still shows 5 pixels and counts; at -20 it ends at 0 and does not.
    const int pos = header->sectionViewportPosition(row - 1);
    return pos < d->body->viewport()->height() && pos + header->sectionSize(row - 1) > 0;
}

void GridView::setCellBold(int row, int col, bool bold)
{
    // Row 0 is let through on purpose: it becomes -1, the model's number for the header row. Fills
    // have no such case and need a data row.
    if (col > 0)
        d->model->setBold(row - 1, col - 1, bold);
}

bool GridView::cellBold(int row, int col) const
{
    return col > 0 && d->model->bold(row - 1, col - 1);
}

void GridView::setCellFill(int row, int col, int percent)
{
    if (row > 0 && col > 0)
        d->model->setFill(row - 1, col - 1, percent);
}

int GridView::cellFill(int row, int col) const
{
    return row > 0 && col > 0 ? d->model->fill(row - 1, col - 1) : 0;
}

QColor GridView::fillColor() const
{
    return d->fill;
}

int GridView::row() const
{
    const QModelIndex current = d->body->selectionModel()->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int GridView::col() const
{
    const QModelIndex current = d->body->selectionModel()->currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

void GridView::setRow(int row)
{
    if (row < 0 || row >= rows())
        return;
    QItemSelectionModel *selection = d->body->selectionModel();
    if (row == 0) {
        selection->setCurrentIndex({}, QItemSelectionModel::Clear);
        return;
    }
    // With no current cell col() is 0, so the first data column is taken. A grid without data
    // columns then fails the next test and keeps its state.
    const int c = std::max(col(), 1);
    if (c >= cols())
        return;
    // The scroll comes before index(), which returns an invalid index for a row past the model's
    // rowCount().
    d->scrollInto(row, c);
    selection->setCurrentIndex(d->model->index(row - 1, c - 1), QItemSelectionModel::ClearAndSelect);
}

void GridView::setCol(int col)
{
    // A current cell needs a data row as well as a data column, so a grid with only its header row
    // is left alone. With no current row, the first data row is used below.
    if (col < 1 || col >= cols() || rows() < 2)
        return;
    const int r = std::max(row(), 1);
    d->scrollInto(r, col);
    d->body->selectionModel()->setCurrentIndex(d->model->index(r - 1, col - 1),
                                                QItemSelectionModel::ClearAndSelect);
}

int GridView::topRow() const
{
    const int r = d->body->verticalHeader()->logicalIndexAt(0);
    // The header gives -1 when no section lies at the top edge; the answer is then the first row
    // after the frozen ones.
    return r < 0 ? d->frozenRowsShown() + 1 : r + 1;
}

void GridView::setTopRow(int row)
{
    if (row <= d->frozenRowsShown() || row >= rows())
        return;
    // The rows of a page below it, so it can be the top one.
    d->model->showRows(d->rowAtOffset(d->body->verticalHeader()->defaultSectionSize() * (row - 1) +
                                      d->body->viewport()->height()));
    // The scroll bar's range has to take in the rows just made known, or setValue() would cut the
    // position off at the old maximum.
    d->body->relayout();
    d->body->verticalScrollBar()->setValue(d->body->verticalHeader()->sectionPosition(row - 1));
}

int GridView::leftCol() const
{
    const int c = d->body->horizontalHeader()->logicalIndexAt(0);
    return c < 0 ? d->frozenColsShown() + 1 : c + 1;
}

void GridView::setLeftCol(int col)
{
    // Frozen columns do not scroll, and a hidden one has no place to scroll to. The range tests
    // stand first because they guard the lookup in d->columns.
    if (col <= d->frozenColsShown() || col >= cols() || d->columns[std::size_t(col - 1)].hidden)
        return;
    d->body->relayout();
    d->body->horizontalScrollBar()->setValue(d->body->horizontalHeader()->sectionPosition(col - 1));
}

void GridView::showCell(int row, int col)
{
    d->scrollInto(row, col);
}

int GridView::mouseRow() const
{
    return d->mouseRow;
}

int GridView::mouseCol() const
{
    return d->mouseCol;
}

void GridView::setFrozenRows(int count)
{
    d->frozenRows = std::max(count, 0);
    // The views must know these rows before the layout can place them. The count itself is stored
    // as given, even when the grid holds fewer rows.
    d->model->showRows(d->frozenRows);
    d->applyLayout();
}

int GridView::frozenRows() const
{
    return d->frozenRows;
}

void GridView::setFrozenCols(int count)
{
    d->frozenCols = std::max(count, 0);
    d->applyLayout();
}

int GridView::frozenCols() const
{
    return d->frozenCols;
}

int GridView::colIndex(const QString &key) const
{
    // The comparison is exact, including case, and the first match in shown order wins, so a key
    // shared by two columns finds the left one.
    for (std::size_t c = 0; c < d->columns.size(); ++c)
        if (d->columns[c].key == key)
            return int(c) + 1;
    return -1;
}

void GridView::setColKey(int col, const QString &key)
{
    if (col >= 1 && col < cols())
        d->columns[std::size_t(col - 1)].key = key;
}

void GridView::setColHidden(int col, bool hidden)
{
    if (col == 0) {
        // Thickness 0 rather than a hidden header: the body's row header also
        // makes the room for the frozen columns.
        d->rowHeaderHidden = hidden;
        for (GridTable *view : d->views())
            view->rowHeader()->setThickness(hidden ? 0 : d->rowHeaderWidth);
        d->applyLayout();
        return;
    }
    if (col < 1 || col >= cols())
        return;
    // Only the flag changes; the stored width stays, ready for when the column is shown again.
    d->columns[std::size_t(col - 1)].hidden = hidden;
    d->applyLayout();
}

void GridView::setHeaderRowHidden(bool hidden)
{
    // Thickness 0, as for the row-header column: the header also makes the
    // room for the frozen rows.
    for (GridTable *view : d->views())
        view->columnHeader()->setThickness(hidden ? 0 : view->fontMetrics().height() + 8);
    d->applyLayout();
}

void GridView::setColWidth(int col, int pixels)
{
    if (col == 0) {
        d->rowHeaderWidth = std::max(pixels, 0);
        // While the row-header column is hidden the new width is only remembered; setColHidden()
        // applies it when the column returns.
        for (GridTable *view : d->views())
            view->rowHeader()->setThickness(d->rowHeaderHidden ? 0 : d->rowHeaderWidth);
        d->applyLayout();
        return;
    }
    if (col < 1 || col >= cols())
        return;
    d->columns[std::size_t(col - 1)].width = std::max(pixels, 0);
    d->applyLayout();
}

int GridView::colWidth(int col) const
{
    if (col == 0)
        return d->rowHeaderWidth;
    if (col < 1 || col >= cols())
        return 0;
    return d->columnWidth(col - 1);
}

// Measures a limited set of rows so that the cost does not grow with the result. Were
// AutoSizeSample 300, edge would be 100, and 1000 rows would give rows 0 to 99, 900 to 999 and
// every eighth of the 800 between.
void GridView::autoSize()
{
    const int dataRows = d->dataRows();
    // The first rows, the last rows and an even spread between them.
    std::vector<int> sample;
    const int edge = AutoSizeSample / 3;
    for (int r = 0; r < std::min(dataRows, edge); ++r)
        sample.push_back(r);
    // Starting no earlier than edge keeps a short grid from measuring rows twice: with an edge of
    // 100 and 150 rows, this adds 100 to 149, and middle is negative, so nothing more follows.
    for (int r = std::max(edge, dataRows - edge); r < dataRows; ++r)
        sample.push_back(r);
    const int middle = dataRows - 2 * edge;
    if (middle > 0) {
        const int step = std::max(1, middle / edge);
        for (int r = edge; r < dataRows - edge; r += step)
            sample.push_back(r);
    }
    QFont boldFont = d->body->font();
    boldFont.setBold(true);
    const QFontMetrics plain(d->body->font());
    const QFontMetrics bold(boldFont);
    const int margin = 2 * d->body->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, d->body) + 12;
    for (int c = 0; c < d->dataCols(); ++c) {
        int width = bold.horizontalAdvance(d->model->headerText(c)) + margin + 12;  // room for the sort mark
        for (int r : sample) {
            // A NULL cell is measured by the word the grid draws for it. Long texts are cut before
            // measuring, as the width is capped below anyway.
            const QString text = d->model->isNull(r, c) ? GridModel::nullText() : d->model->cellText(r, c).left(200);
            const QFontMetrics &fm = d->model->bold(r, c) ? bold : plain;
            width = std::max(width, fm.horizontalAdvance(text) + margin);
        }
        d->columns[std::size_t(c)].width = std::min(width, AutoSizeMaxWidth);
    }
    d->applyLayout();
}

QString GridView::selectedText() const
{
    const QItemSelection selection = d->body->selectionModel()->selection();
    CellBlock block;
    if (selection.isEmpty()) {
        block = {row(), col(), row(), col(), {}, {}};
        if (block.top < 1 || block.left < 1)
            return {};
    } else {
        // The block starts inside out, with top and left past the last cell and bottom and right
        // at 0, so the first range sets all four edges. Model rows 2 to 4 and 7 give top 3 and
        // bottom 8.
        block = {rows(), cols(), 0, 0, {}, {}};
        for (const QItemSelectionRange &range : selection) {
            block.top = std::min(block.top, range.top() + 1);
            block.left = std::min(block.left, range.left() + 1);
            block.bottom = std::max(block.bottom, range.bottom() + 1);
            block.right = std::max(block.right, range.right() + 1);
        }
        // Several ranges may leave gaps in the rectangle around them, so each cell is tested; a
        // single range fills its rectangle. The lambda refers to the local selection, so the block
        // must not outlive this function.
        if (selection.size() > 1)
            block.selected = [&selection, this](int r, int c) {
                return selection.contains(d->model->index(r - 1, c - 1));
            };
        block.hidden = [this](int c) { return d->columns[std::size_t(c - 1)].hidden; };
    }
    return clipboardText(*this, block);
}

void GridView::copySelection() const
{
    QApplication::clipboard()->setText(selectedText());
}

void GridView::setStretchLastColumn(bool on)
{
    d->stretchLast = on;
    d->applyLayout();
}

void GridView::setRedraw(bool on)
{
    setUpdatesEnabled(on);
    if (on) {
        for (GridTable *view : d->views())
            view->viewport()->update();
        update();
    }
}

void GridView::setEditable(bool editable)
{
    d->model->setEditable(editable);
    const auto triggers = editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers;
    // GridTable::edit() asks for both an editable item and a matching trigger, so the views are
    // set along with the model.
    for (GridTable *view : d->views())
        view->setEditTriggers(triggers);
}

bool GridView::editable() const
{
    return d->model->editable();
}

void GridView::setToolTipText(const QString &text)
{
    d->tipText = text;
    // A tip already showing follows the text at once.
    if (QToolTip::isVisible()) {
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), text, d->body->viewport());
    }
}

QString GridView::toolTipText() const
{
    return d->tipText;
}

void GridView::setUserSortingAndMoving(bool on)
{
    d->sortMove = on;
    for (GridTable *view : d->views()) {
        // Column headers stay clickable whatever `on` says; only dragging is switched with it.
        view->horizontalHeader()->setSectionsClickable(true);
        view->horizontalHeader()->setSectionsMovable(on);
        view->verticalHeader()->setSectionsMovable(on);
    }
    d->showIndicator();
}

void GridView::moveColumn(int from, int position)
{
    if (from < 1 || position < 1 || from >= cols() || position >= cols() || from == position)
        return;
    // The record travels with its column, by the same remove-then-insert the model uses: moving 1
    // to 3 turns A B C D into B C A D in both. Doing one without the other would give columns
    // their neighbours' widths and keys.
    const ColumnMeta meta = d->columns[std::size_t(from - 1)];
    d->columns.erase(d->columns.begin() + (from - 1));
    d->columns.insert(d->columns.begin() + (position - 1), meta);
    d->reorder([&] { d->model->moveColumn(from - 1, position - 1); });
}

void GridView::moveRow(int from, int position)
{
    if (from < 1 || position < 1 || from >= rows() || position >= rows() || from == position)
        return;
    // Rows have no records here to match d->columns, so only the model's order changes.
    d->reorder([&] { d->model->moveRow(from - 1, position - 1); });
}

void GridView::sort(int col, Qt::SortOrder order)
{
    if (col < 1 || col >= cols())
        return;
    // The stored number is kept, not the shown one, so it still names the same column after
    // columns are moved.
    d->sortStoredColumn = d->model->storedColumnOf(col - 1);
    d->sortOrder = order;
    d->reorder([&] { d->model->sortByColumn(col - 1, order); });
}

}  // namespace tw

