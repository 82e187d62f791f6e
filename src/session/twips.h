#pragma once

#include <cmath>

namespace tw {

// Window measures are kept in twips (1/1440 inch), as the stored settings are.
inline int twipsToPixels(double twips, double dpi)
{
    return int(std::lround(twips * dpi / 1440.0));
}

inline float pixelsToTwips(int pixels, double dpi)
{
    return float(std::round(pixels * 1440.0 / dpi));
}

// A part's place and size in a window, in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect &) const = default;
};

// What the window's own parts take around the space its widgets may fill:
// borders, title bar, menu bar and status bar, in twips.
struct WindowChrome {
    int width = 0;
    int height = 0;
};

}  // namespace tw
