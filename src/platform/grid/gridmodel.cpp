/*
 * Presents a shared, read-only RowStore to Qt's views. bind() swaps the store within a model
 * reset, and the other methods read from whichever store is bound, or answer as an empty table
 * when there is none. The shared pointer keeps the store alive for as long as it is bound here.
 */
#include "platform/grid/gridmodel.h"

#include "platform/db/rowstore.h"

#include <QColor>
#include <QFont>

namespace tw {

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridModel::bind(std::shared_ptr<const db::RowStore> rows)
{
    // The swap must lie between these two calls, so that views drop indexes and sizes taken from
    // the old store.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void GridModel::clear()
{
    bind(nullptr);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means the children of a cell, and a table's cells have none.
    if (parent.isValid() || !m_rows)
        return 0;
    return int(m_rows->rowCount());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_rows)
        return 0;
    return m_rows->columnCount();
}

QString GridModel::cellText(int row, int column) const
{
    return m_rows ? m_rows->text(row, column) : QString();
}

bool GridModel::isNull(int row, int column) const
{
    // With no store bound, each cell counts as NULL.
    return !m_rows || m_rows->isNull(row, column);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_rows)
        return {};
    // An empty optional here is NULL, which the roles below show as a gray, italic word.
    const auto cell = m_rows->cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // NULL is drawn as a faint word so it cannot be taken for empty text.
        return cell ? QString::fromUtf8(*cell) : QStringLiteral("NULL");
    case Qt::ForegroundRole:
        if (!cell)
            return QColor(Qt::gray);
        return {};
    case Qt::FontRole:
        if (!cell) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString();  // the row-header column stays blank, as a grid's fixed column is
    if (!m_rows || section < 0 || section >= m_rows->columnCount())
        return {};
    return m_rows->columnNames().at(section);
}

}  // namespace tw
