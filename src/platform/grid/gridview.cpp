/*
 * Shows one model in four table views that act as a single grid, whose coordinates are one higher
 * than the model's because row 0 and column 0 are headers. Private holds the record of widths,
 * hidden flags, frozen counts and sort mark; setters change the record and then call
 * applyLayout(), which pushes it to the headers, while layoutPanes() places the frozen panes over
 * the body. A section dragged by the user is put back and the move is made in the data instead,
 * through reorder(). An event filter on the viewports turns mouse events into the grid's signals.
 */
#include "platform/grid/gridview.h"

#include "platform/grid/griddelegate.h"
#include "platform/grid/gridheader.h"
#include "platform/grid/gridmodel.h"
#include "platform/grid/gridtable.h"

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

namespace {

constexpr int DefaultColumnWidth = 100;
constexpr int RowHeaderWidth = 18;
constexpr int AutoSizeSample = 300;   // rows measured by autoSize()
constexpr int AutoSizeMaxWidth = 500;  // so one long text does not take the window

// One column's settings, kept by shown position, so moveColumn() has to move the record along with
// the data.
struct ColumnMeta {
    QString key;
    int width = -1;  // -1: the default width
    bool hidden = false;
};

// Adds up 1 for left, 2 for right and 4 for middle: left and right held together give 3.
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

// Adds up 1 for Shift, 2 for Control and 4 for Alt: Control with Alt gives 6.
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

// The body is one table view; frozen columns and rows are further views of
// the same model and selection laid over it (left strip, top strip and their
// corner). The body hides the frozen sections and its headers are made
// thicker by the frozen size, so its viewport starts where the panes end.
class GridView::Private : public QObject {
public:
    enum class Part { Cells, ColumnHeader, RowHeader };
    // What a watched viewport shows and which view it belongs to, so that one event filter can
    // serve them all.
    struct Watched {
        GridTable *view;
        Part part;
    };

    explicit Private(GridView *grid) : q(grid) {}

    GridView *q;
    GridModel *model = nullptr;
    QColor fill{0xcc, 0xe4, 0xff};  // a light highlight under marked cells
    GridTable *body = nullptr;
    GridTable *left = nullptr;    // frozen columns
    GridTable *top = nullptr;     // frozen rows
    GridTable *corner = nullptr;  // frozen rows of the frozen columns
    std::vector<ColumnMeta> columns;  // by shown data column
    QHash<QObject *, Watched> watched;
    int frozenRows = 0;
    int frozenCols = 0;
    // How many leading rows the last applyLayout() hid, so that the next one can show again those
    // no longer frozen.
    int hiddenRowsApplied = 0;
    int rowHeaderWidth = RowHeaderWidth;
    bool rowHeaderHidden = false;
    int mouseRow = -1;
    int mouseCol = -1;
    QString tipText;
    QString cornerText;
    bool sortMove = false;
    int sortStoredColumn = -1;  // follows its column through moves
    int sortColumn = -1;        // the shown column the indicator is on
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // Set while applyLayout() changes the headers, so that userMoved() and userResized() don't
    // take the resulting signals for the user's doing.
    bool applying = false;
    // Keeps layoutPanes() from running inside itself, since it lays out the body again and the
    // body's hook calls it.
    bool layingOut = false;
    // Holds back rowColChange while reorder() puts the current cell back.
    bool quiet = false;

    std::array<GridTable *, 4> views() const { return {body, left, top, corner}; }
    int dataRows() const { return model->rowCount(); }
    int dataCols() const { return model->columnCount(); }
    // The count asked for may be more than there is: 5 frozen rows over 3 data rows freeze 3, and
    // the rest follow as rows are added.
    int frozenRowsShown() const { return std::min(frozenRows, dataRows()); }
    int frozenColsShown() const { return std::min(frozenCols, dataCols()); }
    int columnWidth(int c) const
    {
        const int w = columns[std::size_t(c)].width;
        return w >= 0 ? w : DefaultColumnWidth;
    }

    void setUp();
    void setUpView(GridTable *view);
    void applyLayout();
    void layoutPanes();
    void reorder(const std::function<void()> &change);
    void userMoved(GridHeader *header, int fromVisual, int toVisual);
    void userResized(int section, int size);
    void headerClicked(int section);
    void showIndicator();
    void scrollInto(int row, int col);

    bool eventFilter(QObject *object, QEvent *event) override;
    void track(const Watched &w, QPoint pos);
};

void GridView::Private::setUp()
{
    model = new GridModel(q);
    body = new GridTable(q);
    body->setObjectName(QStringLiteral("gridBody"));
    // The panes are children of the body, so their geometry is in its coordinates and they are
    // deleted with it.
    left = new GridTable(body);
    left->setObjectName(QStringLiteral("gridFrozenCols"));
    top = new GridTable(body);
    top->setObjectName(QStringLiteral("gridFrozenRows"));
    corner = new GridTable(body);
    corner->setObjectName(QStringLiteral("gridFrozenCorner"));

    auto *layout = new QVBoxLayout(q);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);

    // All views get the model before the panes take over the body's selection model, because
    // setModel() gives a view a new selection model of its own.
    for (GridTable *view : views())
        view->setModel(model);
    for (GridTable *view : views())
        setUpView(view);
    for (GridTable *pane : {left, top, corner}) {
        QItemSelectionModel *own = pane->selectionModel();
        pane->setSelectionModel(body->selectionModel());
        // Qt does not delete a selection model that is replaced.
        delete own;
        pane->setFrameShape(QFrame::NoFrame);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setAutoScroll(false);
        pane->scrollHook = [](const QModelIndex &) {};  // panes scroll only with the body
        pane->wheelTarget = body->viewport();
        pane->setFocusProxy(body);
        pane->hide();
    }
    // A pane keeps just the header the body can't show: left its column header, as the body hides
    // those columns, and top its row header, as the body hides those rows.
    left->verticalHeader()->hide();
    top->horizontalHeader()->hide();
    corner->verticalHeader()->hide();
    corner->horizontalHeader()->hide();

    body->scrollHook = [this](const QModelIndex &index) {
        if (index.isValid())
            scrollInto(index.row() + 1, index.column() + 1);
    };
    body->geometriesHook = [this] { layoutPanes(); };

    QScrollBar *bodyV = body->verticalScrollBar();
    QScrollBar *bodyH = body->horizontalScrollBar();
    QScrollBar *leftV = left->verticalScrollBar();
    QScrollBar *topH = top->horizontalScrollBar();
    // The bars are tied both ways without looping, because setValue() emits nothing when the value
    // stays the same.
    connect(bodyV, &QScrollBar::valueChanged, leftV, &QScrollBar::setValue);
    connect(leftV, &QScrollBar::valueChanged, bodyV, &QScrollBar::setValue);
    connect(bodyH, &QScrollBar::valueChanged, topH, &QScrollBar::setValue);
    connect(topH, &QScrollBar::valueChanged, bodyH, &QScrollBar::setValue);
    // A pane may learn its range after the body has scrolled.
    connect(leftV, &QScrollBar::rangeChanged, this, [=] { leftV->setValue(bodyV->value()); });
    connect(topH, &QScrollBar::rangeChanged, this, [=] { topH->setValue(bodyH->value()); });

    // The four views share this selection model, so one connection covers a cell picked in any of
    // them.
    connect(body->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!quiet)
            Q_EMIT q->rowColChange();
    });
    connect(model, &GridModel::cellEdited, this,
            [this](int row, int column) { Q_EMIT q->afterEdit(row + 1, column + 1); });
}

// Gives a view the same row height, column width and header thickness as the others. The panes
// line up with the body only because these agree.
void GridView::Private::setUpView(GridTable *view)
{
    const int rowHeight = view->fontMetrics().height() + 6;
    GridHeader *rows = view->rowHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);  // never sized to contents: a million rows
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);
    rows->setThickness(rowHeaderWidth);
    rows->setSectionsClickable(true);
    GridHeader *cols = view->columnHeader();
    cols->setThickness(view->fontMetrics().height() + 8);
    cols->setDefaultSectionSize(DefaultColumnWidth);
    cols->setSectionResizeMode(QHeaderView::Interactive);
    cols->setStretchLastSection(false);
    cols->setHighlightSections(false);
    rows->setHighlightSections(false);
    // One delegate per view: a shared one would hand every view the others' editors.
    view->setItemDelegate(new GridDelegate(fill, view));
    view->setWordWrap(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The slot answers through a pointer to this local variable, so beforeEdit must be connected
    // directly and not queued.
    view->allowEdit = [this](const QModelIndex &index) {
        bool cancel = false;
        Q_EMIT q->beforeEdit(index.row() + 1, index.column() + 1, &cancel);
        return !cancel;
    };

    for (QWidget *w : {view->viewport(), cols->viewport(), rows->viewport()}) {
        // Without tracking, moves would arrive only while a button is held, and mouseRow() and
        // mouseCol() would go stale.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    watched.insert(view->viewport(), {view, Part::Cells});
    watched.insert(cols->viewport(), {view, Part::ColumnHeader});
    watched.insert(rows->viewport(), {view, Part::RowHeader});

    connect(cols, &QHeaderView::sectionMoved, this,
            [this, cols](int, int from, int to) { userMoved(cols, from, to); });
    connect(rows, &QHeaderView::sectionMoved, this,
            [this, rows](int, int from, int to) { userMoved(rows, from, to); });
    connect(cols, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { userResized(section, size); });
    connect(cols, &QHeaderView::sectionClicked, this, [this](int section) { headerClicked(section); });
}

// Widths, hidden flags and frozen sections of every view, from the grid's
// own record; the headers never keep a visual order of their own.
void GridView::Private::applyLayout()
{
    applying = true;
    const int cols = dataCols();
    const int kc = frozenColsShown();
    const int kr = frozenRowsShown();
    // New columns start with default settings, and records past the last column are dropped.
    columns.resize(std::size_t(cols));
    for (GridTable *view : views()) {
        GridHeader *header = view->columnHeader();
        const bool frozenPart = view == left || view == corner;
        for (int c = 0; c < cols; ++c) {
            // Puts column c back at place c. The columns before it are already in place, so going
            // upwards does not disturb them.
            if (header->visualIndex(c) != c)
                header->moveSection(header->visualIndex(c), c);
            const ColumnMeta &meta = columns[std::size_t(c)];
            // With 2 frozen columns, the body and top hide columns 0 and 1. Left and corner also
            // keep the later columns, which lie beyond the pane's width.
            const bool hide = meta.hidden || (!frozenPart && c < kc);
            if (!hide && header->sectionSize(c) != columnWidth(c))
                header->resizeSection(c, columnWidth(c));
            if (header->isSectionHidden(c) != hide)
                header->setSectionHidden(c, hide);
        }
        // Top and corner are the views that show the frozen rows, so they hide none.
        if (view == body || view == left) {
            GridHeader *rows = view->rowHeader();
            // Covers both the old and the new frozen rows: going from 5 to 2 leaves rows 0 and 1
            // hidden and shows 2 to 4. Rows past these are not touched, so the cost does not grow
            // with the table.
            for (int r = 0; r < std::max(kr, hiddenRowsApplied); ++r) {
                const bool hide = r < kr;
                if (r < dataRows() && rows->isSectionHidden(r) != hide)
                    rows->setSectionHidden(r, hide);
            }
        }
    }
    hiddenRowsApplied = kr;
    applying = false;
    // Columns may have moved, so the shown column that carries the sort mark is looked up again.
    showIndicator();
    body->relayout();
}

void GridView::Private::layoutPanes()
{
    if (layingOut)
        return;
    layingOut = true;
    const int kc = frozenColsShown();
    const int kr = frozenRowsShown();
    // Size of the frozen area: columns of 100 and 60 pixels make fw 160, and hidden ones add
    // nothing. Rows all have the default height, so fh is a plain product.
    int fw = 0;
    for (int c = 0; c < kc; ++c)
        if (!columns[std::size_t(c)].hidden)
            fw += columnWidth(c);
    const int fh = kr * body->rowHeader()->defaultSectionSize();
    bool changed = false;
    auto setExtra = [&](GridHeader *header, int extra) {
        if (header->extra() != extra) {
            header->setExtra(extra);
            changed = true;
        }
    };
    setExtra(body->rowHeader(), fw);
    setExtra(body->columnHeader(), fh);
    // Left needs room for the frozen rows above its cells, and top needs room for the frozen
    // columns beside its cells, just as the body does; the corner covers both gaps.
    setExtra(left->columnHeader(), fh);
    setExtra(top->rowHeader(), fw);
    // Laid out again only when an extra changed, and before the viewport's geometry is read below,
    // as the extras move it.
    if (changed) {
        body->relayout();
        left->relayout();
        top->relayout();
    }

    const int f = body->frameWidth();
    const int vhw = body->rowHeader()->thickness();  // 0 while the row-header column is hidden
    const int hh = body->columnHeader()->thickness();
    const QRect vg = body->viewport()->geometry();
    left->setVisible(fw > 0);
    top->setVisible(fh > 0);
    corner->setVisible(fw > 0 && fh > 0);
    if (fw > 0) {
        // Left starts after the row headers and covers the column header, the frozen rows and the
        // body's viewport. With a header of 22, frozen rows of 40 and a viewport of 300 pixels it
        // is 362 high.
        left->setGeometry(f + vhw, f, fw, hh + fh + vg.height());
        left->raise();
    }
    if (fh > 0) {
        // Top starts at the left edge because it draws the row headers of the frozen rows itself.
        top->setGeometry(f, f + hh, vhw + fw + vg.width(), fh);
        top->raise();
    }
    if (fw > 0 && fh > 0) {
        corner->setGeometry(f + vhw, f + hh, fw, fh);
        // Raised last, since it covers the place where left and top overlap.
        corner->raise();
    }
    left->verticalScrollBar()->setValue(body->verticalScrollBar()->value());
    top->horizontalScrollBar()->setValue(body->horizontalScrollBar()->value());
    layingOut = false;
}

// Runs a change of the data's order, keeping the current cell on its data
// and the scroll position where it was. The change resets the model, which
// is what keeps every view's headers free of an order of their own.
void GridView::Private::reorder(const std::function<void()> &change)
{
    QItemSelectionModel *selection = body->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // The stored position names the same data before and after the change, while a shown index
    // does not survive the reset.
    const int storedRow = current.isValid() ? model->storedRowOf(current.row()) : -1;
    const int storedCol = current.isValid() ? model->storedColumnOf(current.column()) : -1;
    const int v = body->verticalScrollBar()->value();
    const int h = body->horizontalScrollBar()->value();
    change();
    // Comes before the cell and scroll position are restored, since both depend on the new widths
    // and hidden sections.
    applyLayout();
    if (storedRow >= 0) {
        // The user did not pick another cell, so no row change is raised.
        quiet = true;
        selection->setCurrentIndex(model->index(model->rowOfStored(storedRow), model->columnOfStored(storedCol)),
                                   QItemSelectionModel::ClearAndSelect);
        quiet = false;
    }
    // Done last, because setting the current cell may scroll the body to it.
    body->verticalScrollBar()->setValue(v);
    body->horizontalScrollBar()->setValue(h);
}

// Called after a header has already moved its section. The header is put back and the move is made
// in the model, so that visual and model positions stay equal in all views. Dragging the first
// column to third place gives 0 and 2 here, and so moveColumn(1, 3).
void GridView::Private::userMoved(GridHeader *header, int fromVisual, int toVisual)
{
    if (applying)
        return;
    {
        // Blocked so that putting the section back does not arrive here as another user move. The
        // block ends with these braces, before the data is moved.
        const QSignalBlocker block(header);
        header->moveSection(toVisual, fromVisual);
    }
    if (header->orientation() == Qt::Horizontal)
        q->moveColumn(fromVisual + 1, toVisual + 1);
    else
        q->moveRow(fromVisual + 1, toVisual + 1);
    if (header->orientation() == Qt::Horizontal)
        Q_EMIT q->afterMoveColumn(fromVisual + 1, toVisual + 1);
    else
        Q_EMIT q->afterMoveRow(fromVisual + 1, toVisual + 1);
}

// Records a width dragged in one view and has applyLayout() give it to the others. A section being
// hidden reports size 0, which must not replace the width it should have when shown again.
void GridView::Private::userResized(int section, int size)
{
    if (applying || section < 0 || section >= int(columns.size()) || size <= 0)
        return;
    columns[std::size_t(section)].width = size;
    applyLayout();
}

// The first click on a column sorts ascending, the next descending, then ascending again; a click
// on another column starts over with ascending. The sections stay clickable when user sorting is
// off, hence the check of sortMove.
void GridView::Private::headerClicked(int section)
{
    if (!sortMove || section < 0 || section >= dataCols())
        return;
    const Qt::SortOrder order = section == sortColumn && sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                          : Qt::AscendingOrder;
    q->sort(section + 1, order);
    // Raised for the user's clicks; a call to sort() from the program does not raise it.
    Q_EMIT q->afterSort();
}

// Finds where the sorted column is shown now. If stored column 2 was sorted and then moved to the
// front, sortColumn becomes 0; with no sorted column it stays -1 and the mark is hidden.
void GridView::Private::showIndicator()
{
    sortColumn = -1;
    if (sortStoredColumn >= 0)
        for (int c = 0; c < dataCols(); ++c)
            if (model->storedColumnOf(c) == sortStoredColumn)
                sortColumn = c;
    for (GridTable *view : views()) {
        QHeaderView *header = view->horizontalHeader();
        // Setting the indicator would otherwise emit the header's sort signal.
        const QSignalBlocker block(header);
        header->setSortIndicatorShown(sortMove && sortColumn >= 0);
        header->setSortIndicator(sortColumn, sortOrder);
    }
}

// Scrolls as little as needed to bring a cell into view, each axis on its own. Header and frozen
// sections are skipped, as they don't scroll. The bars count pixels, like the section positions: a
// row at 500, 20 high, in a viewport of 300 scrolled to 100 ends at 520, past 400, so the bar goes
// to 220.
void GridView::Private::scrollInto(int row, int col)
{
    body->relayout();
    if (row > frozenRowsShown() && row <= dataRows()) {
        QHeaderView *rows = body->verticalHeader();
        QScrollBar *bar = body->verticalScrollBar();
        const int pos = rows->sectionPosition(row - 1);
        const int size = rows->sectionSize(row - 1);
        const int height = body->viewport()->height();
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
        // A column wider than the viewport can't fit, so it is shown from its left edge, where its
        // text begins.
        if (pos < bar->value() || size > width)
            bar->setValue(pos);
        else if (pos + size > bar->value() + width)
            bar->setValue(pos + size - width);
    }
}

// Turns a viewport position into grid coordinates: 0 stands for the header on that axis and -1 for
// a place with no section. The view's row and column numbers can be used directly because the
// headers keep the model's order.
void GridView::Private::track(const Watched &w, QPoint pos)
{
    switch (w.part) {
    case Part::Cells: {
        const int r = w.view->rowAt(pos.y());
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
        const int r = w.view->verticalHeader()->logicalIndexAt(pos.y());
        mouseRow = r < 0 ? -1 : r + 1;
        mouseCol = 0;
        break;
    }
    }
}

// Watches without taking over: mouse events are passed on by returning false, so selecting,
// dragging and resizing still work. Tooltip events end here, as the grid shows its own text.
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
        // Updated before the signal goes out, so that a slot reading mouseRow() or mouseCol() gets
        // the cell of this very event.
        track(*it, pos);
        // Signals carry positions in the grid's own coordinates, whichever viewport the event came
        // from.
        const QPoint at = widget->mapTo(q, pos);
        const int shift = shiftCode(mouse->modifiers());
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
        return true;
    }
    default:
        break;
    }
    return false;
}

GridView::GridView(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>(this))
{
    d->setUp();
    d->applyLayout();
}

GridView::~GridView()
{
    // The views go first, while what their hooks reach still exists.
    for (GridTable *view : d->views()) {
        view->scrollHook = nullptr;
        view->geometriesHook = nullptr;
        view->allowEdit = nullptr;
    }
    // With nothing watched, events that reach the filter while the views are being deleted are
    // ignored.
    d->watched.clear();
    // Takes the panes with it. Left to QWidget's destructor, the body would go after d, which it
    // still refers to.
    delete d->body;
}

GridModel *GridView::model() const
{
    return d->model;
}

// Starts over for a new result: keys, widths, hidden flags, frozen counts, sort mark and corner
// text are dropped, and the view returns to the top left. The row-header width and the user's
// sorting and moving stay as set.
void GridView::bind(std::shared_ptr<const db::RowStore> rows)
{
    d->model->bind(std::move(rows));
    // Must follow the model's bind(), which decides the number of columns, and precede
    // applyLayout(), which reads the records.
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
    // The count includes the header row, so setRows(1) asks the model for 0 rows.
    d->model->setRowCount(rows - 1);
    d->applyLayout();
}

void GridView::addRow(const QStringList &cells)
{
    d->model->appendRow(cells);
    // A frozen count larger than the rows so far now takes in the new row.
    d->applyLayout();
}

void GridView::setHeaders(const QStringList &headers)
{
    d->model->setHeaders(headers);
    d->applyLayout();
}

int GridView::rows() const
{
    return d->model->rowCount() + 1;
}

int GridView::cols() const
{
    return d->model->columnCount() + 1;
}

QString GridView::textMatrix(int row, int col) const
{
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
    // The corner cell belongs to neither of the model's headers, so its text is kept in the grid.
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
    // Header cells and places outside the grid answer false, so the range is checked before the
    // model is asked.
    return row > 0 && col > 0 && row < rows() && col < cols() && d->model->isNull(row - 1, col - 1);
}

void GridView::appendUtf8(int row, int col, QByteArray &out) const
{
    // Data cells go straight to the model and need no QString on the way.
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
    // Checked first, because the body hides the frozen rows and would report them as not visible.
    if (row <= d->frozenRowsShown())
        return true;
    // A row counts when any part of it shows in the viewport.
    const QHeaderView *header = d->body->verticalHeader();
    if (header->isSectionHidden(row - 1))
        return false;
    const int pos = header->sectionViewportPosition(row - 1);
    return pos < d->body->viewport()->height() && pos + header->sectionSize(row - 1) > 0;
}

void GridView::setCellBold(int row, int col, bool bold)
{
    // Row 0 is let through: the model gets row -1, which stands for the header row. A fill, in
    // contrast, needs a data cell.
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

// Makes a row current, keeping the column or taking column 1 when there is no current cell. Row 0
// leaves no current cell, after which row() and col() both give 0.
void GridView::setRow(int row)
{
    if (row < 0 || row >= rows())
        return;
    QItemSelectionModel *selection = d->body->selectionModel();
    if (row == 0) {
        selection->setCurrentIndex({}, QItemSelectionModel::Clear);
        return;
    }
    const int c = std::max(col(), 1);
    if (c >= cols())
        return;
    // Scrolled before the cell becomes current, so that slots of rowColChange find the row already
    // in view.
    d->scrollInto(row, c);
    selection->setCurrentIndex(d->model->index(row - 1, c - 1), QItemSelectionModel::ClearAndSelect);
}

void GridView::setCol(int col)
{
    // A grid of fewer than 2 rows has just the header, so there is no cell to make current.
    if (col < 1 || col >= cols() || rows() < 2)
        return;
    const int r = std::max(row(), 1);
    d->scrollInto(r, col);
    d->body->selectionModel()->setCurrentIndex(d->model->index(r - 1, col - 1),
                                                QItemSelectionModel::ClearAndSelect);
}

// The frozen rows are hidden in the body, so the section at its upper edge is the first scrolling
// row. When no row is there, the answer is the place just after the frozen ones.
int GridView::topRow() const
{
    const int r = d->body->verticalHeader()->logicalIndexAt(0);
    return r < 0 ? d->frozenRowsShown() + 1 : r + 1;
}

void GridView::setTopRow(int row)
{
    // Frozen rows can't be scrolled to. Near the end the bar stops at its maximum, so the row may
    // end up lower than the top.
    if (row <= d->frozenRowsShown() || row >= rows())
        return;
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
    // A hidden column has no place of its own to scroll to.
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

// Gives the first column with this key, or -1 when there is none; 0 would mean the row-header
// column.
int GridView::colIndex(const QString &key) const
{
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
    d->columns[std::size_t(col - 1)].hidden = hidden;
    d->applyLayout();
}

void GridView::setColWidth(int col, int pixels)
{
    if (col == 0) {
        d->rowHeaderWidth = std::max(pixels, 0);
        // While the row header is hidden the new width is only remembered, and setColHidden()
        // applies it when the header is shown.
        for (GridTable *view : d->views())
            view->rowHeader()->setThickness(d->rowHeaderHidden ? 0 : d->rowHeaderWidth);
        d->applyLayout();
        return;
    }
    if (col < 1 || col >= cols())
        return;
    // 0 is a width of its own here; the -1 that means the default can't be set through this call.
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

// Sets each column's width from its header and a sample of rows, so that the time taken does not
// grow with the table. Frozen and hidden columns are measured like the others.
void GridView::autoSize()
{
    const int dataRows = d->dataRows();
    // The first rows, the last rows and an even spread between them.
    std::vector<int> sample;
    // A third of the sample is 100 rows: 1000 rows give 0 to 99, 900 to 999 and every eighth row
    // from 100 to 892.
    const int edge = AutoSizeSample / 3;
    for (int r = 0; r < std::min(dataRows, edge); ++r)
        sample.push_back(r);
    // Starting no earlier than edge keeps small tables from being measured twice: of 150 rows,
    // this adds 100 to 149.
    for (int r = std::max(edge, dataRows - edge); r < dataRows; ++r)
        sample.push_back(r);
    const int middle = dataRows - 2 * edge;
    if (middle > 0) {
        // The step rounds down, so the middle may give up to 199 rows: 399 rows have 199 between
        // the edges and a step of 1.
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
            // NULL is measured as the word that is drawn for it. Long text is cut before
            // measuring, since the width is capped below anyway.
            const QString text = d->model->isNull(r, c) ? QStringLiteral("NULL") : d->model->cellText(r, c).left(200);
            const QFontMetrics &fm = d->model->bold(r, c) ? bold : plain;
            width = std::max(width, fm.horizontalAdvance(text) + margin);
        }
        d->columns[std::size_t(c)].width = std::min(width, AutoSizeMaxWidth);
    }
    d->applyLayout();
}

void GridView::setRedraw(bool on)
{
    setUpdatesEnabled(on);
    if (on) {
        // The views' viewports are asked to repaint as well, since changes made while updates were
        // off were not drawn.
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
    // The panes need the same triggers as the body, as a frozen cell is edited in the pane that
    // shows it.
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
        // Stays on in both cases; headerClicked() decides whether a click sorts.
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
    const ColumnMeta meta = d->columns[std::size_t(from - 1)];
    // The record moves before reorder(), whose applyLayout() reads it by shown position. The
    // target counts places after the removal: moving 2 to 4 in a, b, c, d leaves a, c, d, then
    // puts b at index 3, the fourth place.
    d->columns.erase(d->columns.begin() + (from - 1));
    d->columns.insert(d->columns.begin() + (position - 1), meta);
    d->reorder([&] { d->model->moveColumn(from - 1, position - 1); });
}

void GridView::moveRow(int from, int position)
{
    if (from < 1 || position < 1 || from >= rows() || position >= rows() || from == position)
        return;
    // Rows have no settings record here, so only the model's order changes.
    d->reorder([&] { d->model->moveRow(from - 1, position - 1); });
}

void GridView::sort(int col, Qt::SortOrder order)
{
    if (col < 1 || col >= cols())
        return;
    // Looked up before the reset and kept as a stored column, so the mark follows the data when
    // columns move. The order is set before reorder() too, because its applyLayout() draws the
    // mark.
    d->sortStoredColumn = d->model->storedColumnOf(col - 1);
    d->sortOrder = order;
    d->reorder([&] { d->model->sortByColumn(col - 1, order); });
}

}  // namespace tw
