#pragma once

#include "session/twips.h"

namespace tw::procs {

// Where the stored procedure windows put their parts for a window size, in
// twips. The rules were written against the window's outer size and the
// frame of the desktop they were drawn on; with any other frame the parts
// keep the same margins to the client area's right and bottom edges, so no
// button slips under a thicker title bar or menu bar.

namespace procslayout {
// frmStoredProcs: a window with a menu bar.
inline constexpr int BrowserLeastWidth = 12615;
inline constexpr int BrowserLeastHeight = 2400;
// frmStoredProcExecute.
inline constexpr int ExecuteLeastWidth = 5760;
inline constexpr int ExecuteLeastHeight = 2730;
// frmSplashScreen.
inline constexpr int NoticeWidth = 5325;
inline constexpr int NoticeHeight = 900;
inline constexpr int NoticeBelowMainTop = 1700;
}  // namespace procslayout

// The browser. The labels keep their design places; the two info panes
// fill their tab pages.
struct StoredProcsLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    TwipsRect lblStoredProcs;
    TwipsRect lblParameters;
    TwipsRect gridSPs;
    TwipsRect gridParams;
    TwipsRect tabInfo;
    TwipsRect cmdExecute;
    TwipsRect cmdViewSource;
    TwipsRect cmdClose;
};

StoredProcsLayout layoutStoredProcs(int windowWidth, int windowHeight, WindowChrome chrome);

// The source viewer: the editor takes the whole client area.
struct ProcSourceLayout {
    TwipsRect editor;
};

ProcSourceLayout layoutProcSource(int windowWidth, int windowHeight, WindowChrome chrome);

// The execution window: the grid above, "Execute" at the left and "E&xit"
// at the right under it.
struct ProcExecuteLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    TwipsRect gridParams;
    TwipsRect cmdExecute;
    TwipsRect cmdExit;
};

ProcExecuteLayout layoutProcExecute(int windowWidth, int windowHeight, WindowChrome chrome);

// The loading notice: 1700 twips below the main window's top edge, centred
// on it; given the main window's outer place.
TwipsRect loadingNoticePlace(const TwipsRect &mainWindow);

}  // namespace tw::procs
