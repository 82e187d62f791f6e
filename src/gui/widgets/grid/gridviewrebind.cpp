// Binding a fresh read of the rows shown while keeping what the user made of
// the grid.
#include "gui/widgets/grid/gridviewprivate.h"

#include "gui/widgets/grid/gridtable.h"
#include "platform/db/rowstore.h"

#include <QScrollBar>
#include <algorithm>

namespace tw {

using namespace gridview;

// Notes down order, widths, sorting, current cell and scroll position, binds the new rows, then
// puts each back in turn. Everything is read before bind, after which the old rows and positions
// can no longer be asked for.
void GridView::rebindKeepingView(std::shared_ptr<const db::RowStore> store, const QString &keyColumn)
{
    // What the user made of the grid, by header text: stored positions mean
    // nothing in a fresh read.
    QStringList order;
    // With repeated headers the last column's settings win and go to every column of that name.
    QHash<QString, ColumnMeta> metas;
    for (int c = 0; c < d->dataCols(); ++c) {
        order << d->model->headerText(c);
        metas.insert(order.last(), d->columns[std::size_t(c)]);
    }
    const QString sortHeader = d->sortStoredColumn >= 0
                                   ? d->model->headerText(d->model->columnOfStored(d->sortStoredColumn))
                                   : QString();
    const Qt::SortOrder sortOrder = d->sortOrder;
    const int frozenCols = d->frozenCols;
    const int keyCol = keyColumn.isEmpty() ? -1 : int(order.indexOf(keyColumn));
    const int oldRow = row();
    const QString currentHeader = col() >= 1 ? order.value(col() - 1) : QString();
    // The key's text finds the row again even if the fresh read has it elsewhere.
    const QString currentKey = keyCol >= 0 && oldRow >= 1 ? textMatrix(oldRow, keyCol + 1) : QString();
    const int v = d->body->verticalScrollBar()->value();
    const int h = d->body->horizontalScrollBar()->value();

    d->model->bind(std::move(store));
    const QStringList fresh = d->model->rows() ? d->model->rows()->columnNames() : QStringList();
    // Headers may repeat: each shown column takes the next unused one.
    std::vector<int> storedOrder;
    std::vector<bool> used(std::size_t(fresh.size()), false);
    // Shown headers B, A, A over fresh columns A, B, A, C give the order 1, 0, 2, 3. Columns that
    // are gone drop out, and new ones follow at the end.
    auto take = [&](int stored) {
        used[std::size_t(stored)] = true;
        storedOrder.push_back(stored);
    };
    for (const QString &header : order)
        for (int stored = 0; stored < fresh.size(); ++stored)
            if (!used[std::size_t(stored)] && fresh[stored] == header) {
                take(stored);
                break;
            }
    for (int stored = 0; stored < fresh.size(); ++stored)
        if (!used[std::size_t(stored)])
            take(stored);
    d->model->setColumnOrder(storedOrder);
    d->columns.assign(std::size_t(d->model->columnCount()), ColumnMeta{});
    // A header not seen before gets the default width and is shown.
    for (int c = 0; c < d->dataCols(); ++c)
        d->columns[std::size_t(c)] = metas.value(d->model->headerText(c));
    d->frozenRows = 0;
    d->frozenCols = frozenCols;
    d->sortStoredColumn = -1;
    // Sorting comes before the current row is looked up, as it decides the row numbers. If the
    // column is gone, the rows stay as read.
    if (const int sortStored = int(fresh.indexOf(sortHeader)); !sortHeader.isEmpty() && sortStored >= 0) {
        d->sortStoredColumn = sortStored;
        d->sortOrder = sortOrder;
        d->model->sortByColumn(d->model->columnOfStored(sortStored), sortOrder);
    }
    int newRow = 0;
    // Takes the first row whose key text matches; with none, newRow stays 0 and no cell is made
    // current. Without a key column the old row number is kept while it still exists.
    if (keyCol >= 0 && oldRow >= 1) {
        const int key = d->model->columnOfStored(int(fresh.indexOf(keyColumn)));
        for (int r = 0; key >= 0 && r < d->dataRows() && newRow == 0; ++r)
            if (d->model->cellText(r, key) == currentKey)
                newRow = r + 1;
    } else if (oldRow >= 1 && oldRow < rows()) {
        newRow = oldRow;
    }
    int newCol = 1;
    if (const int stored = int(fresh.indexOf(currentHeader)); !currentHeader.isEmpty() && stored >= 0)
        newCol = d->model->columnOfStored(stored) + 1;
    // The views learn of the rows down to where the user had scrolled, so
    // the position holds.
    d->model->showRows(std::max(newRow, d->rowAtOffset(v + d->body->viewport()->height())));
    d->applyLayout();
    // Going back to the user's own cell is not a new choice, so rowColChange is held back.
    d->quiet = true;
    if (newRow >= 1 && newCol < cols())
        d->body->selectionModel()->setCurrentIndex(d->model->index(newRow - 1, newCol - 1),
                                                   QItemSelectionModel::ClearAndSelect);
    d->quiet = false;
    // Comes after the cell is made current, which may scroll the body.
    d->body->verticalScrollBar()->setValue(v);
    d->body->horizontalScrollBar()->setValue(h);
}

}  // namespace tw
