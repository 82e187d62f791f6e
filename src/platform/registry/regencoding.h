#pragma once

#include "platform/registry/regfile.h"

namespace tw::registry {

// Text-typed values (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) are UTF-8 in the
// store; written as hex(...) bytes they are UTF-16LE in version 5 files and
// Latin-1 in REGEDIT4 files.
bool isTextType(quint32 type);
// The store's UTF-8 as text, a leading U+FEFF kept as a character of the
// value (QString::fromUtf8 would drop it as a byte order mark).
QString storeBytesToText(QByteArrayView storeBytes);
QByteArray storeTextToFileBytes(const QByteArray &storeBytes, RegFormat format);
// nullopt when the bytes are no text of that format (odd length in UTF-16).
std::optional<QByteArray> fileBytesToStoreText(const QByteArray &fileBytes, RegFormat format);

inline constexpr QLatin1StringView kVersion5Header("Windows Registry Editor Version 5.00");
inline constexpr QLatin1StringView kRegedit4Header("REGEDIT4");

}  // namespace tw::registry
