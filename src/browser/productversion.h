#pragma once

#include <QtGlobal>

namespace tw {

// The server product's version, e.g. 4.0(3) build 120.
struct ProductVersion {
    qint16 major = 0;
    qint16 minor = 0;
    qint16 maintenance = 0;  // the number in parentheses
    qint16 build = 0;
};

}  // namespace tw
