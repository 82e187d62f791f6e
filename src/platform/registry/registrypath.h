#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace tw::registry {

// The predefined roots, numbered like the Windows handles so that values
// taken from older settings or logs keep their meaning.
enum class Root : quint32 {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
    CurrentConfig = 0x80000005,
};

inline constexpr Root HKEY_CLASSES_ROOT = Root::ClassesRoot;
inline constexpr Root HKEY_CURRENT_USER = Root::CurrentUser;
inline constexpr Root HKEY_LOCAL_MACHINE = Root::LocalMachine;
inline constexpr Root HKEY_USERS = Root::Users;
inline constexpr Root HKEY_CURRENT_CONFIG = Root::CurrentConfig;

// Value type codes with the registry's own numbering; any other number may
// be stored as well.
inline constexpr quint32 REG_NONE = 0;
inline constexpr quint32 REG_SZ = 1;
inline constexpr quint32 REG_EXPAND_SZ = 2;
inline constexpr quint32 REG_BINARY = 3;
inline constexpr quint32 REG_DWORD = 4;
inline constexpr quint32 REG_MULTI_SZ = 7;
inline constexpr quint32 REG_QWORD = 11;

// "HKEY_LOCAL_MACHINE" and so on.
QString rootName(Root root);

// Full root names and the usual abbreviations (HKLM, HKCU, HKCR, HKU, HKCC),
// without regard to case.
std::optional<Root> rootFromName(const QString &name);

// Splits a key path relative to its root into its names. One trailing "\"
// is allowed; the empty path is the root itself. A path with an empty name
// inside it (a leading or doubled "\") names no key.
std::optional<QStringList> splitKeyPath(const QString &path);

// "HKEY_LOCAL_MACHINE\SOFTWARE\Nimbrel" into root and names.
std::optional<std::pair<Root, QStringList>> splitFullKeyPath(const QString &fullPath);

QString fullKeyPath(Root root, const QStringList &names);

// Names compare without regard to case; this is the form they are compared in.
QString foldKeyName(const QString &name);

}  // namespace tw::registry
