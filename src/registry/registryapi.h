#pragma once

#include "platform/registry/registrystore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace tw::registry {

// Value data as the program sees it: text, a signed 32-bit integer or bytes.
using RegData = std::variant<QString, qint32, QByteArray>;

struct RegValue {
    QString name;
    RegData data;

    bool operator==(const RegValue &) const = default;
};

// The one way the program touches the registry. Every call opens what it
// needs and closes it again; the object keeps no state beyond its store and
// the failure the latest call met.
//
// Paths are relative to the root, names separated by "\"; a trailing "\"
// changes nothing and the empty path is the root itself. The roots hold no
// values. Type codes are the registry's (REG_SZ, REG_BINARY, REG_DWORD).
// Store failures never reach the caller except where noted: they read as a
// missing key or value, and writes that fail change nothing. The failure a
// call passed over stays readable through lastStoreError until the next call.
class RegistryAPI {
public:
    // A key as readKeyTree gives it: its values as enumValues converts them,
    // its subkeys in enumSubKeys's order.
    struct KeyTree {
        QString name;
        QList<RegValue> values;
        std::vector<KeyTree> children;
    };

    explicit RegistryAPI(RegistryStore &store) : m_store(store) {}

    bool keyExists(Root root, const QString &path) const;
    // True when the key existed, false when it was created now (with any
    // missing keys above it). Throws tw::Error 1001 "Unable to create the
    // registry key" when it cannot be created.
    bool createKey(Root root, const QString &path);
    // Deletes the key with its values; a key with subkeys stays. Failures
    // are ignored.
    void deleteKey(Root root, const QString &path);
    // The stored bytes read as `type` (REG_SZ, REG_BINARY or REG_DWORD),
    // whatever type they were stored as; the default when the key or value
    // cannot be read or a REG_DWORD holds more than 4 bytes. Any other type
    // on a key that exists throws tw::Error 1001 "Unsupported value type".
    RegData readValue(Root root, const QString &path, const QString &name, int type,
                      const RegData &defaultValue) const;
    // Stores the data converted to `type` (REG_SZ, REG_BINARY or REG_DWORD)
    // in an existing key. A missing key, another type, data that does not
    // convert or a store that cannot be written: nothing happens.
    void writeValue(Root root, const QString &path, const QString &name, int type, const RegData &data);
    void deleteValue(Root root, const QString &path, const QString &name);
    // Stores the value as writeValue does, creating the key when missing,
    // then deletes the key's oldest values until at most `keep` remain: one
    // step, so processes doing this at once never leave more. A failure
    // changes nothing and is passed over as writeValue's are.
    void writeValueKeepingLatest(Root root, const QString &path, const QString &name, int type,
                                 const RegData &data, qsizetype keep);
    // Alphabetical without regard to case; empty when the key has no
    // subkeys, nullopt when it cannot be opened.
    std::optional<QStringList> enumSubKeys(Root root, const QString &path) const;
    // In the order first written, each converted by its stored type: REG_SZ
    // as text, REG_DWORD as an integer, any other type as bytes. nullopt
    // when the key cannot be opened.
    std::optional<QList<RegValue>> enumValues(Root root, const QString &path) const;
    // The key with everything below it, read in one go; nullopt when it
    // cannot be opened.
    std::optional<KeyTree> readKeyTree(Root root, const QString &path) const;
    // The store file, for a reader that keeps what it read to tell when it
    // may have changed.
    const QString &storePath() const { return m_store.path(); }
    // Deletes the key with everything below it, all at once or, when the
    // store cannot be written, not at all. The root itself is never deleted.
    void deleteKeyTree(Root root, const QString &path);
    // Gives the key a new name under the same parent; its values and subkeys
    // go with it whole, in one step. False when the key is missing. Throws
    // tw::Error 1001 "Unable to create the registry key" when another key
    // holds the new name, the name holds "\" or is empty, or the store cannot
    // be written.
    bool renameKey(Root root, const QString &path, const QString &newName);

    // Why the latest call could not use the store (SQLite's or the system's
    // reason, with the file's path); empty when it could. A missing store is
    // no failure: it reads as an empty registry.
    const QString &lastStoreError() const { return m_lastStoreError; }

private:
    RegistryStore &m_store;
    mutable QString m_lastStoreError;
};

}  // namespace tw::registry
