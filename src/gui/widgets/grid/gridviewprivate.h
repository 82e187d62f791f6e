#pragma once

// The inner workings of GridView, shared by its source files only.
#include "gui/widgets/grid/gridmodel.h"
#include "gui/widgets/grid/gridview.h"

#include <QHash>
#include <QObject>
#include <array>
#include <functional>
#include <vector>

namespace tw {

class GridHeader;
class GridTable;

namespace gridview {

inline constexpr int DefaultColumnWidth = 100;
inline constexpr int RowHeaderWidth = 18;
inline constexpr int AutoSizeSample = 300;   // rows measured by autoSize()
inline constexpr int AutoSizeMaxWidth = 500;  // so one long text does not take the window
// Rows the row headers must have known before a far smaller result renews them.
inline constexpr int RenewRowHeadersAbove = 100000;

struct ColumnMeta {
    QString key;
    int width = -1;  // -1: the default width
    bool hidden = false;
};

}  // namespace gridview

// The body is one table view; frozen columns and rows are further views laid
// over it (left strip, top strip and their corner), each of a window of the
// model's rows and sharing the body's selection. The body hides the frozen
// sections and its headers are made thicker by the frozen size, so its
// viewport starts where the panes end.
class GridView::Private : public QObject {
public:
    enum class Part { Cells, ColumnHeader, RowHeader };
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
    std::vector<gridview::ColumnMeta> columns;  // by shown data column
    QHash<QObject *, Watched> watched;
    int frozenRows = 0;
    int frozenCols = 0;
    int hiddenRowsApplied = 0;
    int rowHeaderRecords = 0;  // the most rows the row headers have known
    int rowHeaderWidth = gridview::RowHeaderWidth;
    bool rowHeaderHidden = false;
    int mouseRow = -1;
    int mouseCol = -1;
    QString tipText;
    QString cornerText;
    bool sortMove = false;
    int sortStoredColumn = -1;  // follows its column through moves
    int sortColumn = -1;        // the shown column the indicator is on
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    bool stretchLast = false;
    bool applying = false;
    bool layingOut = false;
    bool quiet = false;

    std::array<GridTable *, 4> views() const { return {body, left, top, corner}; }
    int dataRows() const { return model->dataRowCount(); }
    int dataCols() const { return model->columnCount(); }
    int frozenRowsShown() const { return std::min(frozenRows, dataRows()); }
    int frozenColsShown() const { return std::min(frozenCols, dataCols()); }
    // The grid row at a scroll offset in pixels, counting every row as the
    // default height (rows are never sized one by one).
    int rowAtOffset(int pixels) const;
    int columnWidth(int c) const
    {
        const int w = columns[std::size_t(c)].width;
        return w >= 0 ? w : gridview::DefaultColumnWidth;
    }

    void setUp();
    void setUpView(GridTable *view);
    void setUpRowHeader(GridTable *view);
    // After a big result has gone: fresh row headers, as a header keeps a
    // record for every row it has ever had.
    void dropOversizedRowHeaders();
    void applyLayout();
    void attachPane(GridTable *pane, bool attached);
    // The left strip's window follows the rows the body shows.
    void followBody();
    // A view's row or cell as the grid's: a pane holds a window of the rows.
    int gridRow(const GridTable *view, int viewRow) const;
    QModelIndex gridIndex(const QModelIndex &index) const;
    void layoutPanes();
    void stretchLastColumn();
    void reorder(const std::function<void()> &change);
    void userMoved(GridHeader *header, int fromVisual, int toVisual);
    void userResized(int section, int size);
    void headerClicked(int section);
    void showIndicator();
    void scrollInto(int row, int col);

    bool eventFilter(QObject *object, QEvent *event) override;
    void track(const Watched &w, QPoint pos);
};

}  // namespace tw
