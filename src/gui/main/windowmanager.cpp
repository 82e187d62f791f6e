/*
 * Brings a window to the front; a minimised one is restored first, since show() alone would leave
 * it minimised.
 */
#include "gui/main/windowmanager.h"

namespace tw {

WindowManager::WindowManager(ServerSession &session, QWidget *owner)
    : QObject(owner), m_session(session), m_owner(owner)
{
}

void WindowManager::present(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace tw
