/*
 * Paints a cell in two layers: the share of its width that FillRole gives, then the styled item
 * over it.
 */
#include "gui/widgets/grid/griddelegate.h"

#include "gui/widgets/grid/gridmodel.h"

#include <QPainter>

namespace tw {

GridDelegate::GridDelegate(QColor fill, QObject *parent) : QStyledItemDelegate(parent), m_fill(fill) {}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int percent = index.data(GridModel::FillRole).toInt();
    if (percent > 0) {
        QRect part = option.rect;
        // Multiplied before dividing: 45 percent of 80 pixels gives 36, while 45 / 100 alone would
        // be 0.
        part.setWidth(part.width() * qMin(percent, 100) / 100);
        painter->fillRect(part, m_fill);
    }
    QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace tw
