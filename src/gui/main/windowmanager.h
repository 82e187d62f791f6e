#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <type_traits>

namespace tw {

class ServerSession;

// Opens the secondary windows: one of each kind, made on first use and
// raised when asked for again, so a menu never stacks a second copy behind
// the first. A window that takes the session receives it here; none reaches
// into the main window for it.
class WindowManager : public QObject {
    Q_OBJECT
public:
    WindowManager(ServerSession &session, QWidget *owner);

    // The window of that kind, made if none is open, shown, raised and
    // activated.
    template <class Window>
    Window *show()
    {
        Window *window = obtain<Window>();
        present(window);
        return window;
    }

    // The window of that kind, made if none is open, not yet shown: for a
    // caller that fills it before it shows it.
    template <class Window>
    Window *obtain()
    {
        Window *window = find<Window>();
        if (!window) {
            window = make<Window>();
            m_windows.insert(&Window::staticMetaObject, window);
        }
        return window;
    }

    // The window of that kind while one exists, else null.
    template <class Window>
    Window *find() const
    {
        return qobject_cast<Window *>(m_windows.value(&Window::staticMetaObject).data());
    }

    // Shows a window (restored when minimised), raises and activates it.
    static void present(QWidget *window);

private:
    // A window that opens others of its own (the stored procedure browser its
    // source viewer and execution window) takes the manager too, so that
    // those stay one of a kind and outlive it.
    template <class Window>
    Window *make()
    {
        if constexpr (std::is_constructible_v<Window, ServerSession &, WindowManager &, QWidget *>)
            return new Window(m_session, *this, m_owner);
        else if constexpr (std::is_constructible_v<Window, ServerSession &, QWidget *>)
            return new Window(m_session, m_owner);
        else
            return new Window(m_owner);
    }

    ServerSession &m_session;
    QWidget *m_owner;
    // Guarded: a window that deletes itself on close is made afresh next time.
    QHash<const QMetaObject *, QPointer<QWidget>> m_windows;
};

}  // namespace tw
