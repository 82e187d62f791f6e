#pragma once

#include <QHeaderView>

namespace tw {

// A header of fixed thickness that can be made thicker than it looks: the
// extra strip makes room for the frozen panes that lie over it, while the
// sections are drawn in the visible part only.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setThickness(int pixels);  // the visible thickness
    int thickness() const { return m_thickness; }
    void setExtra(int pixels);  // returns through sizeHint(); the view relayouts
    int extra() const { return m_extra; }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int m_thickness = 20;
    int m_extra = 0;
};

}  // namespace tw
