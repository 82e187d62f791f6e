/*
 * Presents a contiguous slice of a grid model's rows as a small flat model, and keeps a pane's
 * selection in step with the grid's. A pane row is the grid row minus m_first, and columns are the
 * same on both sides. The window asked for is stored apart from the one shown, so it can be fitted
 * again whenever the grid's row count changes. Selection calls made on the pane are mapped to grid
 * indexes and handed to the grid's selection model, whose signals bring the result back through
 * follow().
 */
#include "gui/widgets/grid/panerows.h"

#include "gui/widgets/grid/gridmodel.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <tuple>

namespace tw {

PaneRows::PaneRows(GridModel *grid, QObject *parent) : QAbstractProxyModel(parent)
{
    setSourceModel(grid);
    // Any change of the grid's shape is a reset here: the window holds a
    // screenful of rows, cheap to lay out again.
    const auto hold = [this] { beginResetModel(); };
    // Runs after the grid has changed, so fitted() sees the new row count. The window must be set
    // before endResetModel(), because views ask for the rows again as soon as that signals.
    const auto release = [this] {
        std::tie(m_first, m_count) = fitted();
        endResetModel();
    };
    using M = QAbstractItemModel;
    connect(grid, &M::modelAboutToBeReset, this, hold);
    connect(grid, &M::modelReset, this, release);
    connect(grid, &M::layoutAboutToBeChanged, this, hold);
    connect(grid, &M::layoutChanged, this, release);
    connect(grid, &M::rowsAboutToBeRemoved, this, hold);
    connect(grid, &M::rowsRemoved, this, release);
    connect(grid, &M::rowsAboutToBeMoved, this, hold);
    connect(grid, &M::rowsMoved, this, release);
    connect(grid, &M::columnsAboutToBeInserted, this, hold);
    connect(grid, &M::columnsInserted, this, release);
    connect(grid, &M::columnsAboutToBeRemoved, this, hold);
    connect(grid, &M::columnsRemoved, this, release);
    connect(grid, &M::columnsAboutToBeMoved, this, hold);
    connect(grid, &M::columnsMoved, this, release);
    // Rows the grid learns of past the window leave it alone, unless it
    // wants more than it has.
    connect(grid, &M::rowsInserted, this, [this, hold, release](const QModelIndex &, int start) {
        // With rows 10 to 29 shown, an insertion at row 29 or above shifts or splits them and
        // needs a reset. One at row 30 matters only if more than 20 rows were asked for, which
        // refit() finds out.
        if (start < m_first + m_count) {
            hold();
            release();
        } else {
            refit();
        }
    });
    // Column sections pass unchanged, since the window cuts rows only. Row sections are shifted to
    // pane rows and dropped when none of them is shown.
    connect(grid, &M::headerDataChanged, this, [this](Qt::Orientation orientation, int first, int last) {
        if (orientation == Qt::Horizontal)
            Q_EMIT headerDataChanged(orientation, first, last);
        else if (const auto rows = shownRows(first, last))
            Q_EMIT headerDataChanged(orientation, rows->first, rows->second);
    });
    connect(grid, &M::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                if (const auto rows = shownRows(topLeft.row(), bottomRight.row()))
                    Q_EMIT dataChanged(index(rows->first, topLeft.column()), index(rows->second, bottomRight.column()),
                                       roles);
            });
}

std::optional<std::pair<int, int>> PaneRows::shownRows(int first, int last) const
{
    // With m_first 100 and m_count 20, grid rows 90 to 105 are cut to 100 to 105 and returned as 0
    // to 5. An empty window puts bottom below top, so nothing is returned.
    const int top = std::max(first, m_first);
    const int bottom = std::min(last, m_first + m_count - 1);
    if (top > bottom)
        return std::nullopt;
    return std::pair(top - m_first, bottom - m_first);
}

void PaneRows::setWindow(int first, int count)
{
    // Stored as asked, without clamping: a window set before the grid has enough rows fills up as
    // they arrive.
    m_wantFirst = first;
    m_wantCount = count;
    refit();
}

std::pair<int, int> PaneRows::fitted() const
{
    const int n = sourceModel()->rowCount();
    // With 50 rows, a wish for 10 from row 45 gives {45, 5}, and one from row 60 gives {50, 0}. As
    // first never exceeds n, the upper bound for the count is never negative.
    const int first = std::clamp(m_wantFirst, 0, n);
    return {first, std::clamp(m_wantCount, 0, n - first)};
}

void PaneRows::refit()
{
    const auto window = fitted();
    // A reset makes attached views drop their state, so an unchanged window must not cause one.
    if (window == std::pair(m_first, m_count))
        return;
    beginResetModel();
    std::tie(m_first, m_count) = window;
    endResetModel();
}

QModelIndex PaneRows::mapToSource(const QModelIndex &paneIndex) const
{
    if (!paneIndex.isValid() || paneIndex.model() != this)
        return {};
    return sourceModel()->index(m_first + paneIndex.row(), paneIndex.column());
}

QModelIndex PaneRows::mapFromSource(const QModelIndex &gridIndex) const
{
    if (!gridIndex.isValid() || gridIndex.model() != sourceModel())
        return {};
    // Grid rows outside the window give a negative row or one past m_count, which index() turns
    // into an invalid index.
    return index(gridIndex.row() - m_first, gridIndex.column());
}

// By ranges: a selection of every row is one range, not millions of cells.
QItemSelection PaneRows::mapSelectionToSource(const QItemSelection &selection) const
{
    QItemSelection mapped;
    for (const QItemSelectionRange &range : selection)
        if (range.isValid() && range.model() == this)
            mapped.append(QItemSelectionRange(mapToSource(range.topLeft()), mapToSource(range.bottomRight())));
    return mapped;
}

QItemSelection PaneRows::mapSelectionFromSource(const QItemSelection &selection) const
{
    QItemSelection mapped;
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.model() != sourceModel())
            continue;
        // Clipped by row numbers instead of mapping the corners: a corner outside the window would
        // map to an invalid index and lose the whole range. Rows 0 to 999999 seen through a window
        // of 100 to 119 become pane rows 0 to 19.
        const int top = std::max(range.top(), m_first);
        const int bottom = std::min(range.bottom(), m_first + m_count - 1);
        if (top <= bottom)
            mapped.append(QItemSelectionRange(index(top - m_first, range.left()),
                                              index(bottom - m_first, range.right())));
    }
    return mapped;
}

QModelIndex PaneRows::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_count || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

int PaneRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int PaneRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sourceModel()->columnCount();
}

bool PaneRows::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && m_count > 0;
}

// Column headers whether or not the window holds a row to map them by.
QVariant PaneRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sourceModel()->headerData(orientation == Qt::Vertical ? m_first + section : section, orientation, role);
}

PaneSelection::PaneSelection(PaneRows *rows, QItemSelectionModel *grid)
    : QItemSelectionModel(rows, rows), m_rows(rows), m_grid(grid)
{
    connect(grid, &QItemSelectionModel::selectionChanged, this, &PaneSelection::follow);
    connect(grid, &QItemSelectionModel::currentChanged, this, &PaneSelection::follow);
    // After the view's own reset, which clears this one.
    connect(rows, &QAbstractItemModel::modelReset, this, &PaneSelection::follow);
    // The grid may already have a selection, which no signal would announce.
    follow();
}

void PaneSelection::follow()
{
    // While the flag is set, the overrides below act on this model. The base class calls some of
    // these virtual methods itself, and without the flag those calls would be sent back to the
    // grid.
    const QScopedValueRollback guard(m_following, true);
    // ClearAndSelect also drops whatever has left the window since the last call.
    QItemSelectionModel::select(m_rows->mapSelectionFromSource(m_grid->selection()), ClearAndSelect);
    // NoUpdate moves the current cell without touching the selection just set. A current cell
    // outside the window maps to an invalid index, leaving the pane with none.
    QItemSelectionModel::setCurrentIndex(m_rows->mapFromSource(m_grid->currentIndex()), NoUpdate);
}

void PaneSelection::setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    if (m_following)
        QItemSelectionModel::setCurrentIndex(index, command);
    else
        m_grid->setCurrentIndex(m_rows->mapToSource(index), command);
}

void PaneSelection::select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    if (m_following)
        QItemSelectionModel::select(index, command);
    else
        m_grid->select(m_rows->mapToSource(index), command);
}

void PaneSelection::select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    // The command acts on the grid's whole selection, so a ClearAndSelect from the pane also
    // deselects rows outside its window.
    if (m_following)
        QItemSelectionModel::select(selection, command);
    else
        m_grid->select(m_rows->mapSelectionToSource(selection), command);
}

void PaneSelection::clear()
{
    if (m_following)
        QItemSelectionModel::clear();
    else
        m_grid->clear();
}

// The view resets its selection when the window moves: that is the pane's
// own business, never the body's.
void PaneSelection::reset()
{
    // The base reset() works through the virtual clear(), which would empty the grid's selection
    // if the flag were not set.
    const QScopedValueRollback guard(m_following, true);
    QItemSelectionModel::reset();
}

void PaneSelection::clearCurrentIndex()
{
    if (m_following)
        QItemSelectionModel::clearCurrentIndex();
    else
        m_grid->clearCurrentIndex();
}

}  // namespace tw
