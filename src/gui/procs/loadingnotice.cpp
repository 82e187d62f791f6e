/*
 * Builds a small framed label of fixed size and places it over a given window. The constructor
 * converts its size from twips at its own resolution; showOver() measures the main window's frame
 * in twips, lets procs::loadingNoticePlace() pick the spot and converts that back to pixels.
 */
#include "gui/procs/loadingnotice.h"

#include "gui/widgets/twipswindow.h"
#include "procs/procslayout.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tw {

// On top of every window: the browser shows while the list is read, and
// must not hide the notice.
LoadingNotice::LoadingNotice(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    auto *label = new QLabel(tr("Loading database information, please wait..."), frame);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(label);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(frame);

    const double dpi = twipswindow::dpiOf(this);
    setFixedSize(twipsToPixels(procs::procslayout::NoticeWidth, dpi),
                 twipsToPixels(procs::procslayout::NoticeHeight, dpi));
}

void LoadingNotice::showOver(const QWidget *mainWindow)
{
    if (mainWindow) {
        // Both conversions use the main window's resolution, so the place comes back on the pixel
        // scale it was measured on.
        const double dpi = twipswindow::dpiOf(mainWindow);
        const QRect main = mainWindow->frameGeometry();
        const TwipsRect place = procs::loadingNoticePlace(
            {int(pixelsToTwips(main.x(), dpi)), int(pixelsToTwips(main.y(), dpi)),
             int(pixelsToTwips(main.width(), dpi)), int(pixelsToTwips(main.height(), dpi))});
        move(twipsToPixels(place.left, dpi), twipsToPixels(place.top, dpi));
    }
    show();
    raise();
    // Paints at once instead of waiting for a paint event, so the text shows even if the caller
    // keeps the event loop busy.
    repaint();
}

}  // namespace tw
