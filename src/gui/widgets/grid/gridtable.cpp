#include "gui/widgets/grid/gridtable.h"

#include "gui/widgets/grid/gridheader.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

namespace tw {

GridTable::GridTable(QWidget *parent) : QTableView(parent)
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
}

GridHeader *GridTable::columnHeader() const
{
    return static_cast<GridHeader *>(horizontalHeader());
}

GridHeader *GridTable::rowHeader() const
{
    return static_cast<GridHeader *>(verticalHeader());
}

void GridTable::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (scrollHook)
        scrollHook(index);
    else
        QTableView::scrollTo(index, hint);
}

// The model lets the views know a big result a step at a time; keys that go
// to the end or a page on, and Select All, mean all of it.
void GridTable::selectAll()
{
    fetchAll();
    QTableView::selectAll();
}

QModelIndex GridTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (!model()) {
        // A frozen pane with nothing frozen holds no model.
    } else if (action == MoveEnd) {
        fetchAll();
    } else if (action == MovePageDown || action == MoveDown) {
        const int page = rowsPerPage() + 1;
        while (model()->canFetchMore({}) && currentIndex().row() + page >= model()->rowCount())
            model()->fetchMore({});
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !isColumnHidden(current.column()))
        return QTableView::moveCursor(action, modifiers);
    // The current cell is in a frozen column, which the body hides. Qt
    // measures a move from the cell's place on screen, and a hidden cell
    // has none: a page down would stop at the last row shown. Up and down
    // go from row to row in the column here.
    const int page = std::max(1, rowsPerPage());
    int step = 0;
    switch (action) {
    case MoveUp:
        step = -1;
        break;
    case MoveDown:
        step = 1;
        break;
    case MovePageUp:
        step = -page;
        break;
    case MovePageDown:
        step = page;
        break;
    default:
        return QTableView::moveCursor(action, modifiers);
    }
    // The step ends at the first or last row; hidden rows (the frozen ones,
    // which are the top pane's) are passed over, back towards the current
    // row where none lies beyond them.
    const int target = std::clamp(current.row() + step, 0, model()->rowCount() - 1);
    const int towards = step < 0 ? -1 : 1;
    int row = target;
    while (row >= 0 && row < model()->rowCount() && isRowHidden(row))
        row += towards;
    if (row < 0 || row >= model()->rowCount())
        for (row = target; row != current.row() && isRowHidden(row);)
            row -= towards;
    return row == current.row() ? QModelIndex() : model()->index(row, current.column());
}

int GridTable::rowsPerPage() const
{
    return viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize());
}

void GridTable::fetchAll()
{
    while (model() && model()->canFetchMore({}))
        model()->fetchMore({});
}

bool GridTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Only ask when an editor would really open, not on every click.
    const bool opens = index.isValid() && state() != EditingState &&
                       (model()->flags(index) & Qt::ItemIsEditable) &&
                       (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (opens && allowEdit && !allowEdit(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void GridTable::updateGeometries()
{
    QTableView::updateGeometries();
    if (geometriesHook)
        geometriesHook();
}

void GridTable::keyPressEvent(QKeyEvent *event)
{
    if (copyHook && event->matches(QKeySequence::Copy)) {
        copyHook();
        event->accept();
        return;
    }
    if (extendFrozenSelection(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Qt extends a selection with Shift by the rectangle its cells take on
// screen, and a frozen cell takes none in the body that hides its column:
// the selection then runs down the column from where it began.
bool GridTable::extendFrozenSelection(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (!(event->modifiers() & Qt::ShiftModifier) || !current.isValid() || !isColumnHidden(current.column()))
        return false;
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_PageUp:
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        action = MovePageDown;
        break;
    default:
        return false;
    }
    const QModelIndex next = moveCursor(action, event->modifiers());
    if (!next.isValid() || next == current)
        return true;
    // Where the selection began: the far end of a run down this column that
    // ends at the current cell, or else the current cell.
    QModelIndex anchor = current;
    const QItemSelection selected = selectionModel()->selection();
    if (selected.size() == 1 && selected[0].left() == current.column() && selected[0].right() == current.column()) {
        if (selected[0].top() == current.row())
            anchor = selected[0].bottomRight();
        else if (selected[0].bottom() == current.row())
            anchor = selected[0].topLeft();
    }
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(anchor, next), QItemSelectionModel::ClearAndSelect);
    scrollTo(next);
    return true;
}

void GridTable::wheelEvent(QWheelEvent *event)
{
    if (wheelTarget)
        QCoreApplication::sendEvent(wheelTarget, event);
    else
        QTableView::wheelEvent(event);
}

}  // namespace tw
