#pragma once

#include <QSize>
#include <QWidget>

namespace tw {

// A window's stored size is its outer one, frame included. The frame is
// known only once the window manager has framed the window, so the size is
// applied again when it becomes known: call apply() from the window's resize
// and move events. Once a real frame has been allowed for, later size
// changes are the user's.
class OuterSize {
public:
    void want(QWidget *window, QSize outer)
    {
        m_wanted = outer;
        m_appliedFrame = QSize(-1, -1);
        apply(window);
    }

    void apply(QWidget *window)
    {
        const QSize frame = window->frameGeometry().size() - window->size();
        if (!m_wanted.isValid() || frame == m_appliedFrame)
            return;
        m_appliedFrame = frame;
        const QSize wanted = m_wanted;
        if (!m_appliedFrame.isEmpty())
            m_wanted = QSize();
        window->resize(wanted - m_appliedFrame);
    }

private:
    QSize m_wanted;  // pixels; until the frame has been allowed for
    QSize m_appliedFrame{-1, -1};
};

}  // namespace tw
