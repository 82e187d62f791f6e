#pragma once

#include <QWidget>

namespace tw {

// The horizontal bar between the upper half of the main window and the data
// grid. Dragging it reports where the pointer is within the bar; the window
// decides where the bar goes.
class SplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget *parent = nullptr);

Q_SIGNALS:
    void dragged(int pointerY);  // pixels, relative to the bar's top

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_dragging = false;
};

}  // namespace tw
