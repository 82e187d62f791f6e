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

}  // namespace tw
