#include "gui/widgets/grid/gridheader.h"

namespace tw {

GridHeader::GridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent) {}

void GridHeader::setThickness(int pixels)
{
    m_thickness = qMax(0, pixels);
    updateGeometry();
}

void GridHeader::setExtra(int pixels)
{
    m_extra = qMax(0, pixels);
    updateGeometry();
}

QSize GridHeader::sizeHint() const
{
    // Never the base hint: it measures sample sections, which is wasted work
    // on a million rows and would make the row-header column change width.
    const int t = m_thickness + m_extra;
    return orientation() == Qt::Horizontal ? QSize(length(), t) : QSize(t, length());
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QRect visible = rect;
    if (orientation() == Qt::Horizontal)
        visible.setHeight(qMax(0, rect.height() - m_extra));
    else
        visible.setWidth(qMax(0, rect.width() - m_extra));
    QHeaderView::paintSection(painter, visible, logicalIndex);
}

}  // namespace tw
