/*
 * Runs a grid built from one scrolling table view, the body, with up to three more views laid over
 * it for frozen columns, frozen rows and their corner. The grid's own column record and frozen
 * counts decide the layout: applyLayout pushes them into the headers of every view, and
 * layoutPanes, hooked to the body's geometry, makes room for the panes and places them. A header
 * drag, resize or click is turned into a change of that record or of the data's order, never left
 * in one header. The flags applying, layingOut and quiet tell changes made by this code from the
 * user's. Indexes are 0-based inside, while rows and columns in signals are 1-based.
 */
#include "gui/widgets/grid/gridviewprivate.h"

#include "gui/widgets/grid/griddelegate.h"
#include "gui/widgets/grid/gridheader.h"
#include "gui/widgets/grid/gridmodel.h"
#include "gui/widgets/grid/gridtable.h"
#include "gui/widgets/grid/panerows.h"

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

namespace {

// Each button has its own bit, so left and middle held together give 1 + 4 = 5. Other buttons add
// nothing.
int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Bits add up as for the buttons: Shift with Alt gives 1 + 4 = 5, no modifier gives 0.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

}  // namespace

// Must run before any other method here, as they use the model and all four views without checking
// for null.
void GridView::Private::setUp()
{
    model = new GridModel(q);
    body = new GridTable(q);
    body->setObjectName(QStringLiteral("gridBody"));
    left = new GridTable(body);
    left->setObjectName(QStringLiteral("gridFrozenCols"));
    top = new GridTable(body);
    top->setObjectName(QStringLiteral("gridFrozenRows"));
    corner = new GridTable(body);
    corner->setObjectName(QStringLiteral("gridFrozenCorner"));

    // Keyboard focus given to the grid lands on the body. The panes pass theirs on in the same
    // way, so keys are handled in one view only.
    q->setFocusProxy(body);
    auto *layout = new QVBoxLayout(q);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);

    body->setModel(model);
    // Keeps a high-water mark: it rises with the model's row count but does not fall when rows go.
    // Only dropOversizedRowHeaders lowers it, once the headers themselves are new.
    const auto countRecords = [this] { rowHeaderRecords = std::max(rowHeaderRecords, model->rowCount()); };
    connect(model, &QAbstractItemModel::rowsInserted, this, countRecords);
    connect(model, &QAbstractItemModel::modelReset, this, countRecords);
    for (GridTable *view : views())
        setUpView(view);
    // The panes are slaves of the body: no frame, scroll bars or focus of their own, and the wheel
    // over them is aimed at the body. They stay hidden until layoutPanes finds something frozen to
    // show.
    for (GridTable *pane : {left, top, corner}) {
        pane->setFrameShape(QFrame::NoFrame);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setAutoScroll(false);
        pane->scrollHook = [](const QModelIndex &) {};  // panes scroll only with the body
        pane->wheelTarget = body->viewport();
        pane->setFocusProxy(body);
        pane->hide();
    }
    left->verticalHeader()->hide();
    top->horizontalHeader()->hide();
    corner->verticalHeader()->hide();
    corner->horizontalHeader()->hide();

    // Scrolling to a cell goes through scrollInto, which knows about frozen sections and rows the
    // views have not learnt of yet. It takes 1-based numbers, hence the added ones.
    body->scrollHook = [this](const QModelIndex &index) {
        if (index.isValid())
            scrollInto(index.row() + 1, index.column() + 1);
    };
    body->geometriesHook = [this] { layoutPanes(); };

    QScrollBar *bodyH = body->horizontalScrollBar();
    QScrollBar *topH = top->horizontalScrollBar();
    // Scrolling down has to move the left strip's window of rows, so it needs more than a copied
    // value. Sideways, the top strip holds the same columns and the two bars simply mirror each
    // other; the loop ends because a scroll bar signals only when its value changes.
    connect(body->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followBody(); });
    connect(bodyH, &QScrollBar::valueChanged, topH, &QScrollBar::setValue);
    connect(topH, &QScrollBar::valueChanged, bodyH, &QScrollBar::setValue);
    // A pane may learn its range after the body has scrolled.
    connect(topH, &QScrollBar::rangeChanged, this, [=] { topH->setValue(bodyH->value()); });

    // This has to follow body->setModel, which gives the view a new selection model; a connection
    // made earlier would miss it.
    connect(body->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!quiet)
            Q_EMIT q->rowColChange();
    });
    connect(model, &GridModel::cellEdited, this,
            [this](int row, int column) { Q_EMIT q->afterEdit(row + 1, column + 1); });
}

// Serves both the first set-up and the fresh headers of dropOversizedRowHeaders, so whatever a row
// header needs, including its mouse tracking entry, belongs here and not in setUpView.
void GridView::Private::setUpRowHeader(GridTable *view)
{
    // All rows share this one height, 22 for a font 16 pixels high. rowAtOffset, followBody and
    // layoutPanes turn rows into pixels by it, so a row of another height would put them out.
    const int rowHeight = view->fontMetrics().height() + 6;
    GridHeader *rows = view->rowHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);  // never sized to contents: a million rows
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);
    // A hidden row header gets thickness 0 instead of being hidden, because the body's row header
    // also carries the extra space in which the frozen columns lie.
    rows->setThickness(rowHeaderHidden ? 0 : rowHeaderWidth);
    rows->setSectionsClickable(true);
    rows->setHighlightSections(false);
    rows->setSectionsMovable(sortMove);
    rows->viewport()->setMouseTracking(true);
    rows->viewport()->installEventFilter(this);
    watched.insert(rows->viewport(), {view, Part::RowHeader});
    // The header is the sender, so this connection ends with it when a fresh header takes its
    // place.
    connect(rows, &QHeaderView::sectionMoved, this,
            [this, rows](int, int from, int to) { userMoved(rows, from, to); });
}

// A row header keeps a record for every row it has known, and a smaller
// result does not give that memory back; a fresh header does.
void GridView::Private::dropOversizedRowHeaders()
{
    const int rows = model->rowCount();
    // Renewal needs both a large past and a drop to half or less: after 1,000,000 rows a result of
    // 500,000 renews the headers and one of 600,000 does not. Smaller grids keep theirs, as the
    // gain would be slight.
    if (rowHeaderRecords <= gridview::RenewRowHeadersAbove || rows > rowHeaderRecords / 2)
        return;
    rowHeaderRecords = rows;
    for (GridTable *view : views()) {
        // The old viewport dies with its header, so its entry goes first; otherwise the hash would
        // keep a dangling key that a later widget at the same address could match.
        watched.remove(view->rowHeader()->viewport());
        // Being hidden belongs to the header, not the view, and the left strip and corner need
        // theirs hidden again. isHidden is asked because isVisible is also false while the window
        // is not shown.
        const bool shown = !view->rowHeader()->isHidden();
        view->setVerticalHeader(new GridHeader(Qt::Vertical, view));  // deletes the old one
        setUpRowHeader(view);
        view->rowHeader()->setVisible(shown);
    }
}

void GridView::Private::setUpView(GridTable *view)
{
    setUpRowHeader(view);
    GridHeader *cols = view->columnHeader();
    cols->setThickness(view->fontMetrics().height() + 8);
    cols->setDefaultSectionSize(DefaultColumnWidth);
    cols->setSectionResizeMode(QHeaderView::Interactive);
    cols->setStretchLastSection(false);
    cols->setHighlightSections(false);
    // One delegate per view: a shared one would hand every view the others' editors.
    view->setItemDelegate(new GridDelegate(fill, view));
    view->setWordWrap(false);
    // Scroll bar values are pixels in both directions, which followBody, scrollInto and reorder
    // rely on when they mix them with section positions.
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->copyHook = [this] { q->copySelection(); };
    // The index may come from a pane, whose rows count from the start of its window, so it is
    // mapped to the grid's before the numbers go out.
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &at) {
        if (const QModelIndex index = gridIndex(at); index.isValid())
            Q_EMIT q->cellDoubleClicked(index.row() + 1, index.column() + 1);
    });
    // Listeners can veto an edit by setting cancel through the pointer. With nobody connected it
    // stays false and the edit goes ahead.
    view->allowEdit = [this](const QModelIndex &at) {
        const QModelIndex index = gridIndex(at);
        bool cancel = false;
        Q_EMIT q->beforeEdit(index.row() + 1, index.column() + 1, &cancel);
        return !cancel;
    };

    // Tracking makes move events arrive with no button held, and the filter sees them before the
    // view does.
    for (QWidget *w : {view->viewport(), cols->viewport()}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // eventFilter looks the viewport up here to learn which view and part the mouse is over; an
    // object without an entry is ignored.
    watched.insert(view->viewport(), {view, Part::Cells});
    watched.insert(cols->viewport(), {view, Part::ColumnHeader});

    connect(cols, &QHeaderView::sectionMoved, this,
            [this, cols](int, int from, int to) { userMoved(cols, from, to); });
    connect(cols, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { userResized(section, size); });
    connect(cols, &QHeaderView::sectionClicked, this, [this](int section) { headerClicked(section); });
}

// Widths, hidden flags and frozen sections of every view, from the grid's
// own record; the headers never keep a visual order of their own.
void GridView::Private::applyLayout()
{
    // Moving and resizing sections raises the same signals as a user's drag. Without this flag
    // userMoved would reorder the data and userResized would call back into this method.
    applying = true;
    const int cols = dataCols();
    const int kc = frozenColsShown();
    const int kr = frozenRowsShown();
    // Comes before any width is asked for, since columnWidth indexes the record unchecked. Added
    // columns start with the default width and shown.
    columns.resize(std::size_t(cols));
    attachPane(left, kc > 0);
    attachPane(top, kr > 0);
    attachPane(corner, kc > 0 && kr > 0);
    // The frozen rows are always the first kr of the grid, so these windows stay put while the
    // body scrolls.
    for (GridTable *pane : {top, corner})
        if (auto *rows = qobject_cast<PaneRows *>(pane->model()))
            rows->setWindow(0, kr);
    for (GridTable *view : views()) {
        if (!view->model())
            continue;
        GridHeader *header = view->columnHeader();
        const bool frozenPart = view == left || view == corner;
        for (int c = 0; c < cols; ++c) {
            // Working from the left, each column moves only over unsettled ones. A visual order 2,
            // 0, 1 becomes 0, 2, 1 and then 0, 1, 2.
            if (header->visualIndex(c) != c)
                header->moveSection(header->visualIndex(c), c);
            const ColumnMeta &meta = columns[std::size_t(c)];
            // The body and top strip hide the frozen columns, which the left strip and corner
            // show. Those two do not hide the later columns, as these fall outside the pane's
            // width.
            const bool hide = meta.hidden || (!frozenPart && c < kc);
            // The stretched column's width is left to stretchLastColumn; setting the recorded one
            // here would undo it on each call.
            const bool stretched = stretchLast && view == body && c == cols - 1;
            if (!hide && !stretched && header->sectionSize(c) != columnWidth(c))
                header->resizeSection(c, columnWidth(c));
            if (header->isSectionHidden(c) != hide)
                header->setSectionHidden(c, hide);
        }
        if (view == body) {  // the left strip's window starts below the frozen rows
            GridHeader *rows = view->rowHeader();
            // Covers the rows hidden last time too, so they come back: going from 3 frozen rows to
            // 1 keeps row 0 hidden and shows rows 1 and 2. Rows the model does not yet report have
            // no section and are skipped.
            for (int r = 0; r < std::max(kr, hiddenRowsApplied); ++r) {
                const bool hide = r < kr;
                if (r < model->rowCount() && rows->isSectionHidden(r) != hide)
                    rows->setSectionHidden(r, hide);
            }
        }
    }
    hiddenRowsApplied = kr;
    applying = false;
    showIndicator();
    body->relayout();
}

// A pane with nothing frozen to show keeps no model; one that shows some has
// a window of the rows and the body's selection.
void GridView::Private::attachPane(GridTable *pane, bool attached)
{
    // Nothing happens when the pane is already in the wanted state, so applyLayout can ask every
    // time without rebuilding models.
    if ((pane->model() != nullptr) == attached)
        return;
    // A view deletes neither its old model nor its old selection model when given others, so both
    // are remembered here and deleted once the view has let go of them. They may be null.
    QAbstractItemModel *before = pane->model();
    QItemSelectionModel *selectionBefore = pane->selectionModel();
    if (attached) {
        auto *rows = new PaneRows(model, pane);
        pane->setModel(rows);
        // setModel has just made a plain selection model. It is replaced by one tied to the body's
        // selection and then deleted, or it would linger unused.
        QItemSelectionModel *own = pane->selectionModel();
        pane->setSelectionModel(new PaneSelection(rows, body->selectionModel()));
        delete own;
    } else {
        pane->setModel(nullptr);
    }
    delete selectionBefore;
    delete before;
    if (pane == left)
        followBody();
}

// Called on vertical scrolling, after a layout and when the strip is attached; with no frozen
// columns the strip has no model and there is nothing to do.
void GridView::Private::followBody()
{
    auto *rows = qobject_cast<PaneRows *>(left->model());
    if (!rows)
        return;
    // From the first row the body shows, partly or whole, a screenful and one.
    GridHeader *bodyRows = body->rowHeader();
    const int first = body->rowAt(0);
    // A viewport of 220 pixels with rows of 22 gives 10 + 2 = 12 rows, enough for a partly shown
    // row at either end. The max guards against dividing by zero.
    const int count = body->viewport()->height() / std::max(1, bodyRows->defaultSectionSize()) + 2;
    // With no row at the top of the body, the window starts past the last row and so is empty.
    rows->setWindow(first < 0 ? model->rowCount() : first, count);
    left->relayout();
    // The strip's first row lies where the body's does, its top maybe hidden.
    left->verticalScrollBar()->setValue(first < 0 ? 0 : -bodyRows->sectionViewportPosition(first));
}

// In a pane whose window starts at row 40, view row 2 is grid row 42. The body's rows pass
// unchanged, and so does -1 for no row.
int GridView::Private::gridRow(const GridTable *view, int viewRow) const
{
    const auto *rows = qobject_cast<const PaneRows *>(view->model());
    return rows && viewRow >= 0 ? rows->first() + viewRow : viewRow;
}

// Goes by the index's own model, so callers need not know its view. An invalid index has no model
// and comes back as it is.
QModelIndex GridView::Private::gridIndex(const QModelIndex &index) const
{
    const auto *rows = qobject_cast<const PaneRows *>(index.model());
    return rows ? rows->mapToSource(index) : index;
}

void GridView::Private::layoutPanes()
{
    // The relayouts below can run the body's geometry hook, which is this very method; the flag
    // stops the recursion.
    if (layingOut)
        return;
    layingOut = true;
    const int kc = frozenColsShown();
    const int kr = frozenRowsShown();
    int fw = 0;
    for (int c = 0; c < kc; ++c)
        if (!columns[std::size_t(c)].hidden)
            fw += columnWidth(c);
    const int fh = kr * body->rowHeader()->defaultSectionSize();
    bool changed = false;
    // Notes whether a size really changed, so that the views are laid out again only then.
    auto setExtra = [&](GridHeader *header, int extra) {
        if (header->extra() != extra) {
            header->setExtra(extra);
            changed = true;
        }
    };
    // The extra thickness pushes each viewport clear of the panes. The left strip's column header
    // grows as well, so that its rows start below the frozen ones, level with the body's.
    setExtra(body->rowHeader(), fw);
    setExtra(body->columnHeader(), fh);
    setExtra(left->columnHeader(), fh);
    setExtra(top->rowHeader(), fw);
    if (changed) {
        body->relayout();
        left->relayout();
        top->relayout();
    }

    const int f = body->frameWidth();
    const int vhw = body->rowHeader()->thickness();  // 0 while the row-header column is hidden
    const int hh = body->columnHeader()->thickness();
    const QRect vg = body->viewport()->geometry();
    // Say the frame is 1, the row header 18, the column header 24, the frozen part 160 by 44 and
    // the viewport 400 by 300. Then the left strip is at (19, 1) sized 160 by 368, the top strip
    // at (1, 25) sized 578 by 44, and the corner at (19, 25) sized 160 by 44.
    left->setVisible(fw > 0);
    top->setVisible(fh > 0);
    corner->setVisible(fw > 0 && fh > 0);
    if (fw > 0) {
        left->setGeometry(f + vhw, f, fw, hh + fh + vg.height());
        left->raise();
    }
    if (fh > 0) {
        top->setGeometry(f, f + hh, vhw + fw + vg.width(), fh);
        top->raise();
    }
    // Raised last, because both strips cover this area too.
    if (fw > 0 && fh > 0) {
        corner->setGeometry(f + vhw, f + hh, fw, fh);
        corner->raise();
    }
    // The panes' scroll positions are set again once their sizes are final.
    followBody();
    top->horizontalScrollBar()->setValue(body->horizontalScrollBar()->value());
    stretchLastColumn();
    layingOut = false;
}

void GridView::Private::stretchLastColumn()
{
    // While a model reset is under way the column record may lag behind.
    const int last = dataCols() - 1;
    if (!stretchLast || last < 0 || int(columns.size()) != dataCols() || columns[std::size_t(last)].hidden)
        return;
    int others = 0;
    for (int c = 0; c < last; ++c)
        if (!columns[std::size_t(c)].hidden)
            others += columnWidth(c);
    const int width = std::max(columnWidth(last), body->viewport()->width() - others);
    GridHeader *header = body->columnHeader();
    if (header->sectionSize(last) != width) {
        // Keeps userResized from recording the stretched width as the user's choice; the recorded
        // width stays the lower bound, so the column can shrink back with the grid.
        applying = true;
        header->resizeSection(last, width);
        applying = false;
    }
}

// Runs a change of the data's order, keeping the current cell on its data
// and the scroll position where it was. The change resets the model, which
// is what keeps every view's headers free of an order of their own.
void GridView::Private::reorder(const std::function<void()> &change)
{
    QItemSelectionModel *selection = body->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // Stored positions outlive the change, while shown ones may name other data afterwards. They
    // and the scroll values must be read before the model is reset.
    const int storedRow = current.isValid() ? model->storedRowOf(current.row()) : -1;
    const int storedCol = current.isValid() ? model->storedColumnOf(current.column()) : -1;
    const int v = body->verticalScrollBar()->value();
    const int h = body->horizontalScrollBar()->value();
    change();
    const int newRow = storedRow >= 0 ? model->rowOfStored(storedRow) : -1;
    // The views must know enough rows for both the current cell and the old scroll position, or
    // the bar could not return there. At offset 2200 with 220 pixels in view and rows of 22, that
    // is 2420 / 22 + 1 = 111 rows.
    model->showRows(std::max(newRow + 1, rowAtOffset(v + body->viewport()->height())));
    applyLayout();
    if (newRow >= 0) {
        // The user did not pick another cell, so no row change is raised.
        quiet = true;
        selection->setCurrentIndex(model->index(newRow, model->columnOfStored(storedCol)),
                                   QItemSelectionModel::ClearAndSelect);
        quiet = false;
    }
    // Restored last, as making a cell current may itself scroll the body.
    body->verticalScrollBar()->setValue(v);
    body->horizontalScrollBar()->setValue(h);
}

// Qt has already moved the section when this runs. The move is taken back in the header and made
// in the data instead, so every view shows it and sections keep their plain order.
void GridView::Private::userMoved(GridHeader *header, int fromVisual, int toVisual)
{
    if (applying)
        return;
    {
        // Without the block, moving the section back would raise sectionMoved and enter this
        // method again.
        const QSignalBlocker block(header);
        header->moveSection(toVisual, fromVisual);
    }
    if (header->orientation() == Qt::Horizontal)
        q->moveColumn(fromVisual + 1, toVisual + 1);
    else
        q->moveRow(fromVisual + 1, toVisual + 1);
    // Raised after the move, so listeners find the new order in place.
    if (header->orientation() == Qt::Horizontal)
        Q_EMIT q->afterMoveColumn(fromVisual + 1, toVisual + 1);
    else
        Q_EMIT q->afterMoveRow(fromVisual + 1, toVisual + 1);
}

void GridView::Private::userResized(int section, int size)
{
    // Only a user's drag gets past this. Size 0 is what hiding a section reports, and storing it
    // would lose the width to come back to.
    if (applying || section < 0 || section >= int(columns.size()) || size <= 0)
        return;
    columns[std::size_t(section)].width = size;
    applyLayout();
}

void GridView::Private::headerClicked(int section)
{
    if (!sortMove || section < 0 || section >= dataCols())
        return;
    // A click on the column already sorted upwards turns it downwards; a further click, or one on
    // another column, sorts upwards.
    const Qt::SortOrder order = section == sortColumn && sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                          : Qt::AscendingOrder;
    q->sort(section + 1, order);
    Q_EMIT q->afterSort();
}

void GridView::Private::showIndicator()
{
    // The sort is remembered by stored column and looked up anew here, so the indicator stays with
    // its data after columns move. It is -1, and no indicator shows, when nothing is sorted or the
    // column is not found.
    sortColumn = -1;
    if (sortStoredColumn >= 0)
        for (int c = 0; c < dataCols(); ++c)
            if (model->storedColumnOf(c) == sortStoredColumn)
                sortColumn = c;
    for (GridTable *view : views()) {
        QHeaderView *header = view->horizontalHeader();
        const QSignalBlocker block(header);
        header->setSortIndicatorShown(sortMove && sortColumn >= 0);
        header->setSortIndicator(sortColumn, sortOrder);
    }
}

// The result is 1-based: with rows of 22, offset 0 is row 1 and offset 45 is 45 / 22 + 1 = row 3.
int GridView::Private::rowAtOffset(int pixels) const
{
    return pixels / std::max(1, body->verticalHeader()->defaultSectionSize()) + 1;
}

void GridView::Private::scrollInto(int row, int col)
{
    // The row may lie beyond those the views know, and has no section to measure until the model
    // shows it.
    model->showRows(row);
    body->relayout();
    // Frozen rows are hidden in the body and always in sight in their pane, so they need no
    // scrolling. The same goes for frozen columns below.
    if (row > frozenRowsShown() && row <= dataRows()) {
        QHeaderView *rows = body->verticalHeader();
        QScrollBar *bar = body->verticalScrollBar();
        const int pos = rows->sectionPosition(row - 1);
        const int size = rows->sectionSize(row - 1);
        const int height = body->viewport()->height();
        // Scrolls no further than needed: a row above goes to the top edge, one below to the
        // bottom. With the row at 440, size 22 and height 220, the bar goes to 440 + 22 - 220 =
        // 242.
        if (pos < bar->value())
            bar->setValue(pos);
        else if (pos + size > bar->value() + height)
            bar->setValue(pos + size - height);
    }
    if (col > frozenColsShown() && col <= dataCols() && !columns[std::size_t(col - 1)].hidden) {
        QHeaderView *cols = body->horizontalHeader();
        QScrollBar *bar = body->horizontalScrollBar();
        const int pos = cols->sectionPosition(col - 1);
        const int size = cols->sectionSize(col - 1);
        const int width = body->viewport()->width();
        // A column wider than the viewport is aligned by its left edge, so that its beginning is
        // what shows.
        if (pos < bar->value() || size > width)
            bar->setValue(pos);
        else if (pos + size > bar->value() + width)
            bar->setValue(pos + size - width);
    }
}

// Stores the place under the mouse as 1-based numbers, with 0 for a header and -1 for no row or
// column there. Grid row 4 over the column header's first column would not count: that gives row
// 0, column 1.
void GridView::Private::track(const Watched &w, QPoint pos)
{
    switch (w.part) {
    case Part::Cells: {
        const int r = gridRow(w.view, w.view->rowAt(pos.y()));
        const int c = w.view->columnAt(pos.x());
        mouseRow = r < 0 ? -1 : r + 1;
        mouseCol = c < 0 ? -1 : c + 1;
        break;
    }
    case Part::ColumnHeader: {
        const int c = w.view->horizontalHeader()->logicalIndexAt(pos.x());
        mouseRow = 0;
        mouseCol = c < 0 ? -1 : c + 1;
        break;
    }
    case Part::RowHeader: {
        const int r = gridRow(w.view, w.view->verticalHeader()->logicalIndexAt(pos.y()));
        mouseRow = r < 0 ? -1 : r + 1;
        mouseCol = 0;
        break;
    }
    }
}

// Only watches the mouse: returning false lets the views go on to select, drag and resize as
// usual.
bool GridView::Private::eventFilter(QObject *object, QEvent *event)
{
    const auto it = watched.constFind(object);
    if (it == watched.constEnd())
        return false;
    auto *widget = static_cast<QWidget *>(object);
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        // Done before the signals, so a listener asking for the mouse's row and column gets those
        // of this event.
        track(*it, pos);
        // Positions go out in the grid's coordinates, whichever viewport the event came from.
        const QPoint at = widget->mapTo(q, pos);
        const int shift = shiftCode(mouse->modifiers());
        // A move reports all buttons held; a press or release reports the one that changed, which
        // on release is no longer among those held.
        if (event->type() == QEvent::MouseMove)
            Q_EMIT q->mouseMove(buttonCode(mouse->buttons()), shift, at.x(), at.y());
        else if (event->type() == QEvent::MouseButtonPress)
            Q_EMIT q->mouseDown(buttonCode(mouse->button()), shift, at.x(), at.y());
        else
            Q_EMIT q->mouseUp(buttonCode(mouse->button()), shift, at.x(), at.y());
        break;
    }
    case QEvent::Leave:
        mouseRow = -1;
        mouseCol = -1;
        break;
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        if (tipText.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tipText, widget);
        // Taken as handled even with no text, so the view adds no tip of its own.
        return true;
    }
    default:
        break;
    }
    return false;
}

}  // namespace tw
