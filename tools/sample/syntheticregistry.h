#pragma once

#include <QString>

namespace tw::sample {

// Fills the registry store `file` (replaced) with `keys` generated keys below
// HKEY_LOCAL_MACHINE\SOFTWARE\Nimbrel, nested up to four levels, five values
// each (text, number and bytes), the same every time: the size the
// registry explorer is timed on.
void writeSyntheticRegistry(const QString &file, int keys);

}  // namespace tw::sample
