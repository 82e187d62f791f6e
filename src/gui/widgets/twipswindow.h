#pragma once

// What the secondary windows laid out in twips share (the stored procedure
// windows and the explorers): twips to pixels on the window's screen, the
// frame around the client area, the stored place read and written through
// OuterSize, and the error trap that tells a failing step and lets the next
// one run.
#include "gui/widgets/outersize.h"
#include "platform/error.h"
#include "session/twips.h"
#include "session/windowplace.h"

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QStringView>
#include <QWidget>
#include <functional>

namespace tw::twipswindow {

inline double dpiOf(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

inline int px(const QWidget *widget, int twips)
{
    return twipsToPixels(twips, dpiOf(widget));
}

// The window's outer size in twips, and what its frame, title, menu and
// status bars take around `client`.
struct Measure {
    int width = 0;
    int height = 0;
    WindowChrome chrome;
};

inline Measure measure(const QWidget *window, const QWidget *client)
{
    const double dpi = dpiOf(window);
    const QRect frame = window->frameGeometry();
    return {int(pixelsToTwips(frame.width(), dpi)), int(pixelsToTwips(frame.height(), dpi)),
            {int(pixelsToTwips(frame.width() - client->width(), dpi)),
             int(pixelsToTwips(frame.height() - client->height(), dpi))}};
}

inline void place(QWidget *widget, const TwipsRect &r)
{
    widget->setGeometry(px(widget, r.left), px(widget, r.top), px(widget, r.width), px(widget, r.height));
}

// Least outer size in twips as the window's least (inner) size.
inline void setLeastSize(QWidget *window, int width, int height)
{
    const QSize frame = window->frameGeometry().size() - window->size();
    window->setMinimumSize(px(window, width) - frame.width(), px(window, height) - frame.height());
}

// Keeps a window laid out: the stored outer size is applied once the frame
// is known (see OuterSize), and the parts are placed whenever the client area
// changes size, never while the window is minimised. The layouts depend on
// the client area alone, so a frame that changes later moves nothing.
class LayoutKeeper : public QObject {
public:
    LayoutKeeper(QWidget *window, QWidget *client, std::function<void()> layout)
        : QObject(window), m_window(window), m_client(client), m_layout(std::move(layout))
    {
        window->installEventFilter(this);
        if (client != window)
            client->installEventFilter(this);
    }

    OuterSize &outerSize() { return m_outerSize; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && (type == QEvent::Resize || type == QEvent::Move))
            m_outerSize.apply(m_window);
        const bool resized = watched == m_client && type == QEvent::Resize;
        const bool restored = watched == m_window && type == QEvent::WindowStateChange;
        if ((resized || restored) && !m_window->isMinimized())
            m_layout();
        return false;
    }

private:
    QWidget *m_window;
    QWidget *m_client;
    std::function<void()> m_layout;
    OuterSize m_outerSize;
};

// Places the window where the settings keep it (the defaults without
// settings). Throws Error 13 "Type mismatch" for a stored value that is no number.
inline void restorePlace(QWidget *window, OuterSize &outerSize, const SettingsStore *settings, QStringView prefix)
{
    const WindowPlace place = settings ? loadWindowPlace(*settings, prefix) : WindowPlace{};
    window->move(px(window, int(place.left)), px(window, int(place.top)));
    outerSize.want(window, QSize(px(window, int(place.width)), px(window, int(place.height))));
}

// Keeps the window's place, unless it is minimised.
inline void storePlace(const QWidget *window, SettingsStore *settings, QStringView prefix)
{
    if (!settings || window->isMinimized())
        return;
    const double dpi = dpiOf(window);
    const QRect frame = window->frameGeometry();
    saveWindowPlace(*settings, prefix,
                    {pixelsToTwips(frame.x(), dpi), pixelsToTwips(frame.y(), dpi), pixelsToTwips(frame.width(), dpi),
                     pixelsToTwips(frame.height(), dpi)});
}

// Runs one step of a handler; a failure is reported and the handler goes on.
inline void trapStep(const std::function<void()> &step, const std::function<void(const Error &)> &report)
{
    try {
        step();
    } catch (const Error &error) {
        report(error);
    }
}

}  // namespace tw::twipswindow
