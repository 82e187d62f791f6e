#pragma once

#include "registry/registryapi.h"

#include <QString>

namespace tw::registry {

// A value's data as the registry explorer shows it: text as it is, a
// 32-bit integer in signed decimal, bytes as two upper-case hex digits and a
// space each (the last one too). Expandable and multi-strings come from
// RegistryAPI::enumValues as bytes and show that way.
QString registryValueText(const RegData &data);

}  // namespace tw::registry
