#pragma once

#include "platform/registry/registrystore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace tw::registry {

// "Windows Registry Editor Version 5.00" files are UTF-16LE with a byte
// order mark; REGEDIT4 files are 8-bit text, read and written as Latin-1.
enum class RegFormat { Version5, Regedit4 };

// A .reg file that cannot be read, or is malformed. line() is the 1-based
// line the fault was found on, 0 when the fault concerns no one line; the
// message names the line.
class RegFileError : public std::runtime_error {
public:
    RegFileError(int line, const QString &message);

    int line() const noexcept { return m_line; }
    const QString &message() const noexcept { return m_message; }

private:
    int m_line;
    QString m_message;
};

struct ParsedRegFile {
    RegFormat format = RegFormat::Version5;
    QList<StoreEdit> edits;
};

// The whole file is checked before anything is returned.
ParsedRegFile parseRegFile(const QByteArray &bytes);

// The key `path` below `root` (given as `key`, read with RegistryStore::tree)
// and everything below it: subkeys in alphabetical order, values in store
// order, long hex data wrapped the way the standard exporter wraps it.
QByteArray writeRegFile(const StoreKeyNode &key, Root root, const QStringList &path, RegFormat format);

// Applies a whole file in one transaction, or nothing of it. Throws
// RegFileError or StoreError.
void importRegFile(RegistryStore &store, const QString &fileName);

// Throws RegFileError (also for a missing key) or StoreError.
void exportRegFile(const RegistryStore &store, const QString &fileName, Root root, const QStringList &path,
                   RegFormat format);

}  // namespace tw::registry
