#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace tw {

// Draws a cell's fill mark, the left part of the cell in the fill colour,
// under the usual text.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(QColor fill, QObject *parent = nullptr);
    QColor fillColor() const { return m_fill; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QColor m_fill;
};

}  // namespace tw
