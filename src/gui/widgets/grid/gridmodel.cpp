/*
 * Serves a grid from two row stores laid end to end: the bound result, which is not written to,
 * and m_own, which takes the rows added later. Callers use shown rows and columns; m_rowOrder and
 * m_colOrder turn these into stored positions, and an empty m_rowOrder means both row numbers
 * agree. Changed texts lie over the stores in m_edits and marks in m_marks, both keyed by stored
 * position. A big result reaches the views in steps, through a timer or their own fetchMore(), so
 * m_shownRows may trail the data; inserting rows brings it level first.
 */
#include "gui/widgets/grid/gridmodel.h"

#include "platform/db/rowstore.h"
#include "platform/system/freedmemory.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <numeric>
#include <utility>

namespace tw {

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent)
{
    // With no delay and a single shot, one step of rows is added per turn of the event loop, so
    // painting and input get their turn between steps. The handler starts the timer again while
    // rows remain.
    m_showMore.setSingleShot(true);
    m_showMore.setInterval(0);
    connect(&m_showMore, &QTimer::timeout, this, [this] {
        fetchMore({});
        if (canFetchMore({}))
            m_showMore.start();
    });
}

GridModel::~GridModel() = default;

void GridModel::letGo(std::shared_ptr<const db::RowStore> rows)
{
    // A big result takes a while to free; a small one is gone at once.
    if (rows && rows->rowCount() > RowStep)
        releaseInBackground(std::move(rows));
}

void GridModel::bind(std::shared_ptr<const db::RowStore> rows)
{
    beginResetModel();
    // The old result is held until the reset has ended, so nothing is freed while the views are
    // being told.
    std::shared_ptr<const db::RowStore> old = std::exchange(m_bound, std::move(rows));
    m_own.reset();
    m_headers = m_bound ? m_bound->columnNames() : QStringList();
    // Swapping with an empty vector gives the memory back, which clear() would not promise.
    std::vector<int>().swap(m_rowOrder);
    m_rows = m_bound ? int(m_bound->rowCount()) : 0;
    m_colOrder.resize(std::size_t(m_headers.size()));
    std::iota(m_colOrder.begin(), m_colOrder.end(), 0);
    m_edits.clear();
    m_marks.clear();
    // The views start with at most RowStep rows; the timer below brings the rest.
    m_shownRows = std::min(dataRowCount(), RowStep);
    endResetModel();
    letGo(std::move(old));
    // A timer still running from the previous result must be stopped when the new one is already
    // shown in full.
    if (canFetchMore({}))
        m_showMore.start();
    else
        m_showMore.stop();
}

void GridModel::clear()
{
    bind(nullptr);
}

bool GridModel::valid(int row, int column) const
{
    // Checked against all data rows, not m_shownRows, so callers can read and change rows that the
    // views have not received yet.
    return row >= 0 && row < dataRowCount() && column >= 0 && column < columnCount();
}

std::optional<QByteArrayView> GridModel::stored(int storedRow, int storedColumn) const
{
    // Stored rows count through the bound result first and then through m_own: with 1000 bound
    // rows, stored row 1002 is row 2 of m_own.
    const int boundRows = m_bound ? int(m_bound->rowCount()) : 0;
    const db::RowStore *store = m_bound.get();
    int r = storedRow;
    if (r >= boundRows) {
        store = m_own.get();
        r -= boundRows;
    }
    // Columns added after the rows were stored read as empty text, not NULL.
    if (!store || storedColumn >= store->columnCount())
        return QByteArrayView();
    return store->cell(r, storedColumn);
}

const QString *GridModel::edited(int storedRow, int storedColumn) const
{
    if (m_edits.isEmpty())
        return nullptr;
    // The result points into m_edits, so it must not be kept across a change there.
    const auto it = m_edits.constFind(key(storedRow, storedColumn));
    return it == m_edits.constEnd() ? nullptr : &*it;
}

QString GridModel::cellText(int row, int column) const
{
    if (!valid(row, column))
        return {};
    const int sr = storedRow(row);
    const int sc = storedColumn(column);
    // A changed text hides the stored value. Without one, NULL comes back as a null string, the
    // same as a cell outside the grid.
    if (const QString *text = edited(sr, sc))
        return *text;
    const auto cell = stored(sr, sc);
    return cell ? QString::fromUtf8(*cell) : QString();
}

bool GridModel::isNull(int row, int column) const
{
    if (!valid(row, column))
        return true;
    const int sr = storedRow(row);
    const int sc = storedColumn(column);
    // A cell with a changed text is not NULL, even when that text is empty.
    return !edited(sr, sc) && !stored(sr, sc);
}

QString GridModel::nullText()
{
    //: Drawn faintly in a grid cell that holds no value (SQL NULL).
    return tr("NULL");
}

bool GridModel::isBinaryColumn(int column) const
{
    // Only a bound result can have binary columns; without one the answer is false.
    return m_bound && column >= 0 && column < columnCount() && m_bound->isBinaryColumn(storedColumn(column));
}

void GridModel::appendUtf8(int row, int column, QByteArray &out) const
{
    if (!valid(row, column))
        return;
    const int sr = storedRow(row);
    const int sc = storedColumn(column);
    if (const QString *text = edited(sr, sc)) {
        out += text->toUtf8();
        return;
    }
    // The stored bytes go out without passing through QString, so bytes that are not valid UTF-8
    // stay as they are. NULL adds nothing.
    if (const auto cell = stored(sr, sc))
        out.append(*cell);
}

void GridModel::setCellText(int row, int column, const QString &text)
{
    if (!valid(row, column))
        return;
    // The key is the stored position, so the text stays with its cell when columns are moved.
    m_edits.insert(key(storedRow(row), storedColumn(column)), text);
    cellChanged(row, column, {Qt::DisplayRole, Qt::EditRole});
}

QString GridModel::headerText(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    return m_headers.value(storedColumn(column));
}

void GridModel::setHeaderText(int column, const QString &text)
{
    if (column < 0 || column >= columnCount())
        return;
    m_headers[storedColumn(column)] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::setHeaders(const QStringList &headers)
{
    const int current = columnCount();
    // With the same number of columns no reset is needed, and the views keep their selection and
    // scroll position.
    if (headers.size() == current) {
        for (int c = 0; c < current; ++c)
            m_headers[storedColumn(c)] = headers.at(c);
        if (current > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, current - 1);
        return;
    }
    beginResetModel();
    if (headers.size() > current) {
        // New columns come after the shown ones; moved columns stay moved.
        for (int c = current; c < headers.size(); ++c) {
            // The size before the next line adds the header is the new column's stored number, so
            // these two steps must keep their order. Columns shown as 2, 0, 1 that grow to five
            // become 2, 0, 1, 3, 4.
            m_colOrder.push_back(int(m_headers.size()));
            m_headers << QString();
        }
        for (int c = 0; c < headers.size(); ++c)
            m_headers[storedColumn(c)] = headers.at(c);
    } else {
        // With fewer columns a moved order is given up: the remaining ones are shown in stored
        // order again.
        m_headers = headers;
        m_colOrder.resize(std::size_t(headers.size()));
        std::iota(m_colOrder.begin(), m_colOrder.end(), 0);
    }
    endResetModel();
}

QString GridModel::rowHeaderText(int row) const
{
    if (row < 0 || row >= dataRowCount())
        return {};
    // Row header texts share m_edits with the cells, under column -1, which no cell has.
    const QString *text = edited(storedRow(row), -1);
    return text ? *text : QString();
}

void GridModel::setRowHeaderText(int row, const QString &text)
{
    if (row < 0 || row >= dataRowCount())
        return;
    m_edits.insert(key(storedRow(row), -1), text);
    if (row < m_shownRows)
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void GridModel::ensureOwnColumns(int columns)
{
    if (m_own && m_own->columnCount() >= columns)
        return;
    // Rebuilt only when a grid filled by hand gains columns: such grids are small.
    auto grown = std::make_unique<db::RowStore>(QStringList(columns, QString()));
    if (m_own) {
        // These views point into the old m_own, so it is replaced only after its last row has been
        // appended to the new store.
        std::vector<std::optional<QByteArrayView>> cells(std::size_t(m_own->columnCount()));
        for (qsizetype r = 0; r < m_own->rowCount(); ++r) {
            for (int c = 0; c < m_own->columnCount(); ++c)
                cells[std::size_t(c)] = m_own->cell(r, c);
            grown->appendRow(cells);
        }
    }
    m_own = std::move(grown);
}

int GridModel::appendOwnRow(const std::vector<std::optional<QByteArrayView>> &cells)
{
    ensureOwnColumns(std::max(int(cells.size()), columnCount()));
    m_own->appendRow(cells);
    const int boundRows = m_bound ? int(m_bound->rowCount()) : 0;
    // The number returned is a stored row: after 1000 bound rows, the third own row is 1002.
    return boundRows + int(m_own->rowCount()) - 1;
}

void GridModel::placeRow(int storedRow)
{
    // While the order is empty, a new row fits only if its stored number equals its shown one. If
    // 10 bound rows were cut to 8, the next own row is stored as 10 but shown as 8, so the order
    // is written out as 0 to 7, followed by 10.
    if (!m_rowOrder.empty() || storedRow != m_rows) {
        spellOutRowOrder();
        m_rowOrder.push_back(storedRow);
    }
    ++m_rows;
}

void GridModel::spellOutRowOrder()
{
    if (m_rowOrder.empty() && m_rows > 0) {
        m_rowOrder.resize(std::size_t(m_rows));
        std::iota(m_rowOrder.begin(), m_rowOrder.end(), 0);
    }
}

void GridModel::dropDataOverlays()
{
    // The upper half of a key is the stored row, and 0xffffffff there is row -1, the column
    // headers. Those entries stay, because the columns outlive their rows.
    for (auto it = m_edits.begin(); it != m_edits.end();)
        it = it.key() >> 32 != 0xffffffffu ? m_edits.erase(it) : std::next(it);
    for (auto it = m_marks.begin(); it != m_marks.end();)
        it = it.key() >> 32 != 0xffffffffu ? m_marks.erase(it) : std::next(it);
}

void GridModel::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int current = dataRowCount();
    if (rows == current)
        return;
    if (rows == 0) {
        // Emptying drops the stores but keeps the headers and the column order, unlike clear().
        beginResetModel();
        std::shared_ptr<const db::RowStore> old = std::exchange(m_bound, nullptr);
        m_own.reset();
        std::vector<int>().swap(m_rowOrder);
        m_rows = 0;
        m_shownRows = 0;
        m_showMore.stop();
        dropDataOverlays();
        endResetModel();
        letGo(std::move(old));
        return;
    }
    // Row signals must use positions the views know: with 300 of 1000 rows shown, an insert at
    // 1000 would begin beyond their end.
    showRows(current);
    if (rows < current) {
        // The last row is inclusive: going from 10 rows to 7 removes 7 to 9. The stores keep these
        // rows; only the count and the order are cut.
        beginRemoveRows({}, rows, current - 1);
        if (!m_rowOrder.empty())
            m_rowOrder.resize(std::size_t(rows));
        m_rows = rows;
        m_shownRows = rows;
        endRemoveRows();
        return;
    }
    beginInsertRows({}, current, rows - 1);
    // Rows added this way hold empty text, not NULL.
    const std::vector<std::optional<QByteArrayView>> empty(std::size_t(columnCount()), QByteArrayView(""));
    for (int r = current; r < rows; ++r)
        placeRow(appendOwnRow(empty));
    m_shownRows = rows;
    endInsertRows();
}

void GridModel::appendRow(const QStringList &cells)
{
    if (cells.size() > columnCount()) {
        QStringList shown;
        // setHeaders() writes all the names, so the present ones are collected in shown order and
        // passed back with empty ones added.
        for (int c = 0; c < columnCount(); ++c)
            shown << headerText(c);
        while (shown.size() < cells.size())
            shown << QString();
        setHeaders(shown);
    }
    std::vector<QByteArray> utf8;
    utf8.reserve(std::size_t(columnCount()));
    std::vector<std::optional<QByteArrayView>> byStored(std::size_t(columnCount()), QByteArrayView(""));
    for (int c = 0; c < cells.size(); ++c) {
        utf8.push_back(cells.at(c).toUtf8());
        // The store takes cells in stored order: with columns shown as 2, 0, 1, the first text
        // goes to stored column 2. The view borrows its bytes from utf8, which must live until the
        // row is appended.
        byStored[std::size_t(storedColumn(c))] = QByteArrayView(utf8.back());
    }
    const int row = dataRowCount();
    showRows(row);
    beginInsertRows({}, row, row);
    placeRow(appendOwnRow(byStored));
    // Raised before endInsertRows(), as the views ask for rowCount() once they hear of the new
    // row.
    m_shownRows = row + 1;
    endInsertRows();
}

void GridModel::setBold(int row, int column, bool bold)
{
    // Row -1 stands for the column header, which can be bold but has no fill.
    if (row < -1 || row >= dataRowCount() || column < 0 || column >= columnCount())
        return;
    const quint64 k = key(row < 0 ? -1 : storedRow(row), storedColumn(column));
    Mark mark = m_marks.value(k);
    mark.bold = bold;
    // A mark with nothing set is removed, so m_marks stays small and data() can skip the lookup
    // when it is empty.
    if (!mark.bold && mark.fill == 0)
        m_marks.remove(k);
    else
        m_marks.insert(k, mark);
    if (row < 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    } else {
        cellChanged(row, column, {Qt::FontRole});
    }
}

bool GridModel::bold(int row, int column) const
{
    if (row < -1 || row >= dataRowCount() || column < 0 || column >= columnCount())
        return false;
    return m_marks.value(key(row < 0 ? -1 : storedRow(row), storedColumn(column))).bold;
}

void GridModel::setFill(int row, int column, int percent)
{
    if (!valid(row, column))
        return;
    const quint64 k = key(storedRow(row), storedColumn(column));
    Mark mark = m_marks.value(k);
    // Values outside the range are cut, so 130 is kept as 100; 0 removes the fill but leaves a
    // bold mark.
    mark.fill = std::clamp(percent, 0, 100);
    if (!mark.bold && mark.fill == 0)
        m_marks.remove(k);
    else
        m_marks.insert(k, mark);
    cellChanged(row, column, {FillRole});
}

int GridModel::fill(int row, int column) const
{
    if (!valid(row, column))
        return 0;
    return m_marks.value(key(storedRow(row), storedColumn(column))).fill;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // Only the rows handed out so far are counted, and a cell has no child rows.
    return parent.isValid() ? 0 : m_shownRows;
}

void GridModel::showRows(int rows)
{
    rows = std::min(rows, dataRowCount());
    if (rows <= m_shownRows)
        return;
    beginInsertRows({}, m_shownRows, rows - 1);
    m_shownRows = rows;
    endInsertRows();
    // Whoever asked for the last rows, the timer has nothing left to do.
    if (!canFetchMore({}))
        m_showMore.stop();
}

bool GridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_shownRows < dataRowCount();
}

void GridModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        showRows(m_shownRows + RowStep);
}

void GridModel::cellChanged(int row, int column, const QList<int> &roles)
{
    // Rows the views do not know yet are drawn from the data when they arrive.
    if (row < m_shownRows) {
        const QModelIndex i = index(row, column);
        Q_EMIT dataChanged(i, i, roles);
    }
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colOrder.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !valid(index.row(), index.column()))
        return {};
    const int sr = storedRow(index.row());
    const int sc = storedColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (const QString *text = edited(sr, sc))
            return *text;
        const auto cell = stored(sr, sc);
        // NULL is drawn as a faint word so it cannot be taken for empty text.
        if (!cell)
            return role == Qt::DisplayRole ? nullText() : QString();
        return QString::fromUtf8(*cell);
    }
    case Qt::ForegroundRole:
        if (!edited(sr, sc) && !stored(sr, sc))
            return QColor(Qt::gray);
        return {};
    case Qt::FontRole: {
        const bool isBold = !m_marks.isEmpty() && m_marks.value(key(sr, sc)).bold;
        // NULL cells are set in italics as well as grey, and may be bold at the same time.
        const bool null = !edited(sr, sc) && !stored(sr, sc);
        if (!isBold && !null)
            return {};
        QFont font;
        font.setBold(isBold);
        font.setItalic(null);
        return font;
    }
    case FillRole:
        return m_marks.isEmpty() ? 0 : m_marks.value(key(sr, sc)).fill;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole)
            return {};
        // The row-header column stays blank unless a text was written there.
        return rowHeaderText(section);
    }
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return headerText(section);
    if (role == Qt::FontRole && bold(-1, section)) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editing is switched for the whole grid; single cells have no setting of their own.
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !valid(index.row(), index.column()))
        return false;
    // The new text is in place before cellEdited goes out, so a handler reads the new value.
    // Calling setCellText() directly does not raise that signal.
    setCellText(index.row(), index.column(), value.toString());
    Q_EMIT cellEdited(index.row(), index.column());
    return true;
}

}  // namespace tw
