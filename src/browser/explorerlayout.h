#pragma once

#include "session/twips.h"
#include "session/windowplace.h"

#include <QStringView>

namespace tw {

class SettingsStore;

// The explorer window's arrangement: the tree at the left, the grid above the
// description at the right, a vertical bar between them and a horizontal bar
// between grid and description, "E&xit" at the bottom right. All in twips.
namespace explorerlayout {
inline constexpr int LeastSide = 1000;
inline constexpr int LeastLeftOfVertical = 2610;   // and right of it
inline constexpr int LeastAboveHorizontal = 2000;  // and below it
inline constexpr int TreeTop = 60;
inline constexpr int GridTop = 60;
inline constexpr int ExitWidth = 975;
inline constexpr int ExitHeight = 375;
inline constexpr int VerticalBarWidth = 50;
inline constexpr int HorizontalBarHeight = 80;
}  // namespace explorerlayout

struct ExplorerLayout {
    int windowWidth = 0;   // grown when the splitters or the least size ask for more
    int windowHeight = 0;
    TwipsRect tree;
    TwipsRect grid;
    TwipsRect description;
    TwipsRect cmdExit;
    TwipsRect splitterVertical;
    TwipsRect splitterHor;
};

// ResizeForm. The rules were written against the outer size of a window
// with a menu bar; with any other frame the parts keep the same margins to
// the client area's right and bottom edges.
ExplorerLayout layoutExplorer(int windowWidth, int windowHeight, int splitVer, int splitHor, int treeLeft,
                              WindowChrome chrome);

// Where a dragged splitter may stand for the window's size.
int boundSplitVer(int left, int windowWidth);
int boundSplitHor(int top, int windowHeight);

// The window's place and its two splitters as the settings keep them under a
// prefix ("reg" gives "regLeft" ... "regSplitVer", "regSplitHor").
struct ExplorerPlace {
    WindowPlace window{1000, 1000, 12000, 7000};
    float splitVer = 4000;
    float splitHor = 3000;
};

// A value that cannot be read or is no number is skipped: the default stays.
ExplorerPlace loadExplorerPlace(const SettingsStore &settings, QStringView prefix);
void saveExplorerPlace(SettingsStore &settings, QStringView prefix, const ExplorerPlace &place);

}  // namespace tw
