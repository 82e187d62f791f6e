#pragma once

#include "browser/productversion.h"

#include <QtGlobal>

namespace tw {

class Dialogs;
namespace registry {
class RegistryAPI;
}

// Decodes the two registry words: each half of "Version Number" and the high
// half of "Build Number" are written so that their hexadecimal digits read
// as the decimal number; the build is an ordinary 16-bit number.
ProductVersion decodeProductVersion(quint32 versionNumber, quint32 buildNumber);

// Reads the product version of the local machine from
// HKEY_LOCAL_MACHINE\Software\Nimbrel\ (missing values read as 0). A store
// that exists but cannot be read reads as 0 too, after a warning that names
// the file and the reason.
ProductVersion getVersion(registry::RegistryAPI &registry, Dialogs &dialogs);

// Whether version is at or above major.minor(maintenance) build.
bool isAtLeast(const ProductVersion &version, int major, int minor, int maintenance,
                                    int build);

}  // namespace tw
