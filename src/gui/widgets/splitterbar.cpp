/*
 * Turns a left-button drag into dragged() signals and leaves moving the bar to whoever receives
 * them.
 */
#include "gui/widgets/splitterbar.h"

#include <QMouseEvent>

namespace tw {

SplitterBar::SplitterBar(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SizeVerCursor);
    setObjectName(QStringLiteral("imgSplitter"));
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button during a drag ends it.
    m_dragging = event->button() == Qt::LeftButton;
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        Q_EMIT dragged(int(event->position().y()));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

}  // namespace tw
