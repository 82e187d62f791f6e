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
        const int page = viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 1;
        while (model()->canFetchMore({}) && currentIndex().row() + page >= model()->rowCount())
            model()->fetchMore({});
    }
    return QTableView::moveCursor(action, modifiers);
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
    QTableView::keyPressEvent(event);
}

void GridTable::wheelEvent(QWheelEvent *event)
{
    if (wheelTarget)
        QCoreApplication::sendEvent(wheelTarget, event);
    else
        QTableView::wheelEvent(event);
}

}  // namespace tw
