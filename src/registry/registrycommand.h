#pragma once

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace tw::registry {

class RegistryStore;

// Handles "--import-reg FILE" and "--export-reg FILE KEY [--regedit4]" on the
// program's command line. std::nullopt when the arguments carry neither, so
// the program starts as usual; otherwise the process exit code (0 done,
// 1 failed, 2 wrong arguments).
std::optional<int> runRegistryCommand(const QStringList &args, QTextStream &out, QTextStream &err);
std::optional<int> runRegistryCommand(const QStringList &args, RegistryStore &store, QTextStream &out,
                                      QTextStream &err);

}  // namespace tw::registry
