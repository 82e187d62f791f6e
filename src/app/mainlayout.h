#pragma once

namespace tw {

// Places and sizes of the main window's parts, in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect &) const = default;
};

// The main window's arrangement for a window size and splitter position.
// The window never gets smaller than its least size, and the splitter stays
// between its highest position and a least distance from the bottom edge.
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

MainLayout layoutMainWindow(int windowWidth, int windowHeight, int splitterTop);

// Where a drag moves the splitter: its top now, the pointer's position
// within the bar, and the window's height (all in twips).
int dragSplitter(int splitterTop, int pointerY, int windowHeight);

}  // namespace tw
