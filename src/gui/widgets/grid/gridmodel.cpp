#include "gui/widgets/grid/gridmodel.h"

#include "platform/db/rowstore.h"
#include "platform/grid/cellorder.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <deque>
#include <numeric>

namespace tw {

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

void GridModel::bind(std::shared_ptr<const db::RowStore> rows)
{
    beginResetModel();
    m_bound = std::move(rows);
    m_own.reset();
    m_headers = m_bound ? m_bound->columnNames() : QStringList();
    m_rowOrder.resize(m_bound ? std::size_t(m_bound->rowCount()) : 0);
    std::iota(m_rowOrder.begin(), m_rowOrder.end(), 0);
    m_colOrder.resize(std::size_t(m_headers.size()));
    std::iota(m_colOrder.begin(), m_colOrder.end(), 0);
    m_edits.clear();
    m_marks.clear();
    endResetModel();
}

void GridModel::clear()
{
    bind(nullptr);
}

bool GridModel::valid(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

std::optional<QByteArrayView> GridModel::stored(int storedRow, int storedColumn) const
{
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
    const auto it = m_edits.constFind(key(storedRow, storedColumn));
    return it == m_edits.constEnd() ? nullptr : &*it;
}

QString GridModel::cellText(int row, int column) const
{
    if (!valid(row, column))
        return {};
    const int sr = storedRow(row);
    const int sc = storedColumn(column);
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
    return !edited(sr, sc) && !stored(sr, sc);
}

QString GridModel::nullText()
{
    //: Drawn faintly in a grid cell that holds no value (SQL NULL).
    return tr("NULL");
}

bool GridModel::isBinaryColumn(int column) const
{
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
    if (const auto cell = stored(sr, sc))
        out.append(*cell);
}

void GridModel::setCellText(int row, int column, const QString &text)
{
    if (!valid(row, column))
        return;
    m_edits.insert(key(storedRow(row), storedColumn(column)), text);
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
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
            m_colOrder.push_back(int(m_headers.size()));
            m_headers << QString();
        }
        for (int c = 0; c < headers.size(); ++c)
            m_headers[storedColumn(c)] = headers.at(c);
    } else {
        m_headers = headers;
        m_colOrder.resize(std::size_t(headers.size()));
        std::iota(m_colOrder.begin(), m_colOrder.end(), 0);
    }
    endResetModel();
}

QString GridModel::rowHeaderText(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const QString *text = edited(storedRow(row), -1);
    return text ? *text : QString();
}

void GridModel::setRowHeaderText(int row, const QString &text)
{
    if (row < 0 || row >= rowCount())
        return;
    m_edits.insert(key(storedRow(row), -1), text);
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void GridModel::ensureOwnColumns(int columns)
{
    if (m_own && m_own->columnCount() >= columns)
        return;
    // Rebuilt only when a grid filled by hand gains columns: such grids are small.
    auto grown = std::make_unique<db::RowStore>(QStringList(columns, QString()));
    if (m_own) {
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
    return boundRows + int(m_own->rowCount()) - 1;
}

void GridModel::dropDataOverlays()
{
    for (auto it = m_edits.begin(); it != m_edits.end();)
        it = it.key() >> 32 != 0xffffffffu ? m_edits.erase(it) : std::next(it);
    for (auto it = m_marks.begin(); it != m_marks.end();)
        it = it.key() >> 32 != 0xffffffffu ? m_marks.erase(it) : std::next(it);
}

void GridModel::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int current = rowCount();
    if (rows == current)
        return;
    if (rows == 0) {
        beginResetModel();
        m_bound.reset();
        m_own.reset();
        m_rowOrder.clear();
        dropDataOverlays();
        endResetModel();
        return;
    }
    if (rows < current) {
        beginRemoveRows({}, rows, current - 1);
        m_rowOrder.resize(std::size_t(rows));
        endRemoveRows();
        return;
    }
    beginInsertRows({}, current, rows - 1);
    // Rows added this way hold empty text, not NULL.
    const std::vector<std::optional<QByteArrayView>> empty(std::size_t(columnCount()), QByteArrayView(""));
    for (int r = current; r < rows; ++r)
        m_rowOrder.push_back(appendOwnRow(empty));
    endInsertRows();
}

void GridModel::appendRow(const QStringList &cells)
{
    if (cells.size() > columnCount()) {
        QStringList shown;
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
        byStored[std::size_t(storedColumn(c))] = QByteArrayView(utf8.back());
    }
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_rowOrder.push_back(appendOwnRow(byStored));
    endInsertRows();
}

void GridModel::setBold(int row, int column, bool bold)
{
    if (row < -1 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    const quint64 k = key(row < 0 ? -1 : storedRow(row), storedColumn(column));
    Mark mark = m_marks.value(k);
    mark.bold = bold;
    if (!mark.bold && mark.fill == 0)
        m_marks.remove(k);
    else
        m_marks.insert(k, mark);
    if (row < 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    } else {
        const QModelIndex i = index(row, column);
        Q_EMIT dataChanged(i, i, {Qt::FontRole});
    }
}

bool GridModel::bold(int row, int column) const
{
    if (row < -1 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    return m_marks.value(key(row < 0 ? -1 : storedRow(row), storedColumn(column))).bold;
}

void GridModel::setFill(int row, int column, int percent)
{
    if (!valid(row, column))
        return;
    const quint64 k = key(storedRow(row), storedColumn(column));
    Mark mark = m_marks.value(k);
    mark.fill = std::clamp(percent, 0, 100);
    if (!mark.bold && mark.fill == 0)
        m_marks.remove(k);
    else
        m_marks.insert(k, mark);
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i, {FillRole});
}

int GridModel::fill(int row, int column) const
{
    if (!valid(row, column))
        return 0;
    return m_marks.value(key(storedRow(row), storedColumn(column))).fill;
}

namespace {

void moveItem(std::vector<int> &order, int from, int to)
{
    const int item = order[std::size_t(from)];
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, item);
}

}  // namespace

void GridModel::setColumnOrder(std::vector<int> storedColumns)
{
    if (storedColumns.size() != m_colOrder.size())
        return;
    beginResetModel();
    m_colOrder = std::move(storedColumns);
    endResetModel();
}

void GridModel::moveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= columnCount() || to >= columnCount())
        return;
    // A reset, not a move: the views' headers would otherwise carry their own
    // idea of the new order; the grid puts widths and the current cell back.
    beginResetModel();
    moveItem(m_colOrder, from, to);
    endResetModel();
}

void GridModel::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    beginResetModel();
    moveItem(m_rowOrder, from, to);
    endResetModel();
}

void GridModel::sortByColumn(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    const int sc = storedColumn(column);
    struct Item {
        CellOrderKey key;
        int row;
    };
    std::vector<Item> items(m_rowOrder.size());
    std::deque<QByteArray> editedBytes;  // keeps hand-written cells alive for their keys
    for (std::size_t i = 0; i < m_rowOrder.size(); ++i) {
        const int sr = m_rowOrder[i];
        QByteArrayView bytes;
        if (const QString *text = edited(sr, sc)) {
            editedBytes.push_back(text->toUtf8());
            bytes = editedBytes.back();
        } else if (const auto cell = stored(sr, sc)) {
            bytes = *cell;
        }
        items[i] = {cellOrderKey(bytes), sr};
    }
    if (order == Qt::AscendingOrder)
        std::stable_sort(items.begin(), items.end(),
                         [](const Item &a, const Item &b) { return compareCells(a.key, b.key) < 0; });
    else
        std::stable_sort(items.begin(), items.end(),
                         [](const Item &a, const Item &b) { return compareCells(b.key, a.key) < 0; });
    beginResetModel();
    for (std::size_t i = 0; i < items.size(); ++i)
        m_rowOrder[i] = items[i].row;
    endResetModel();
}

int GridModel::storedRowOf(int row) const
{
    return row >= 0 && row < rowCount() ? storedRow(row) : -1;
}

int GridModel::storedColumnOf(int column) const
{
    return column >= 0 && column < columnCount() ? storedColumn(column) : -1;
}

int GridModel::rowOfStored(int storedRow) const
{
    const auto it = std::find(m_rowOrder.begin(), m_rowOrder.end(), storedRow);
    return it == m_rowOrder.end() ? -1 : int(it - m_rowOrder.begin());
}

int GridModel::columnOfStored(int storedColumn) const
{
    const auto it = std::find(m_colOrder.begin(), m_colOrder.end(), storedColumn);
    return it == m_colOrder.end() ? -1 : int(it - m_colOrder.begin());
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rowOrder.size());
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
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !valid(index.row(), index.column()))
        return false;
    setCellText(index.row(), index.column(), value.toString());
    Q_EMIT cellEdited(index.row(), index.column());
    return true;
}

}  // namespace tw
