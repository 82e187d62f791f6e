#pragma once

#include <QtGlobal>

namespace tw {

// The server product's version, e.g. 4.0(3) build 120.
struct ProductVersion {
    qint16 Major = 0;
    qint16 Minor = 0;
    qint16 Maintenance = 0;  // the number in parentheses
    qint16 Build = 0;
};

}  // namespace tw
