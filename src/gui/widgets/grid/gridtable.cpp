#include "gui/widgets/grid/gridtable.h"

#include "gui/widgets/grid/gridheader.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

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
