#pragma once

#include "session/twips.h"

namespace tw {

// The main window's arrangement for a window size and splitter position.
// Sizes and limits are reckoned on the window's outer size: it never gets
// smaller than its least size, and the splitter stays between its highest
// position and a least distance from the bottom edge. The widgets are placed
// inside the client area, so the data grid ends where the status bar begins.
struct MainLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    int splitterTop = 0;
    TwipsRect gridTables;
    TwipsRect gridColumns;
    TwipsRect tabInfo;
    TwipsRect infoPane;  // txtTableInfo and txtColumnInfo, inside tabInfo
    TwipsRect cmdBack;
    TwipsRect lblRows;
    TwipsRect txtRows;
    TwipsRect splitter;
    TwipsRect gridData;
};

namespace mainlayout {
inline constexpr int InitialWidth = 12165;
inline constexpr int InitialHeight = 6285;
inline constexpr int LeastWidth = 11285;
inline constexpr int LeastHeight = 4000;
inline constexpr int HighestSplitter = 1215;
inline constexpr int LeastBelowSplitter = 1560;
inline constexpr int SplitterHeight = 105;
}  // namespace mainlayout

MainLayout layoutMainWindow(int windowWidth, int windowHeight, int splitterTop, WindowChrome chrome);

// Where a drag moves the splitter: its top now, the pointer's position
// within the bar, and the window's height (all in twips).
int dragSplitter(int splitterTop, int pointerY, int windowHeight);

}  // namespace tw
