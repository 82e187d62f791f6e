#pragma once

#include "platform/registry/registrypath.h"
#include "platform/registry/storeerror.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tw::registry {

struct StoredValue {
    QString name;  // "" is the key's default value
    quint32 type = REG_NONE;
    QByteArray data;  // text as UTF-8 with its terminating NUL

    bool operator==(const StoredValue &) const = default;
};

// A key with everything below it, subkeys in alphabetical order.
struct StoreKeyNode {
    QString name;
    QList<StoredValue> values;
    std::vector<StoreKeyNode> children;

    bool operator==(const StoreKeyNode &) const = default;
};

// One change of a batch applied by RegistryStore::apply.
struct StoreEdit {
    // KeepLatestValues deletes the key's oldest values until at most `keep`
    // remain.
    enum class Kind { createKey, DeleteTree, SetValue, deleteValue, KeepLatestValues };

    Kind kind = Kind::createKey;
    Root root = Root::LocalMachine;
    QStringList path;
    QString name;
    quint32 type = REG_NONE;
    QByteArray data;
    qsizetype keep = 0;
};

// The machine's registry: one SQLite file shared by every process. Keys form
// a tree below the predefined roots; names compare without regard to case
// and keep the spelling they were created with. Values keep the order they
// were first written in. The roots themselves always exist and hold no
// values.
//
// Every call is one transaction on a connection of its own, so two processes
// may write at once and a failed call changes nothing. Failures to open,
// read or write the file throw StoreError; a missing file reads as an empty
// registry and is created by the first write.
class RegistryStore {
public:
    // $TRAMWICK_REGISTRY, or /var/lib/tramwick/registry.db.
    static QString defaultPath();

    RegistryStore();
    explicit RegistryStore(QString path);

    const QString &path() const { return m_path; }
    // How long a call waits for another process's write to finish.
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }

    bool keyExists(Root root, const QStringList &path) const;
    // Alphabetical without regard to case; nullopt when the key is missing.
    std::optional<QStringList> subKeyNames(Root root, const QStringList &path) const;
    // In write order; nullopt when the key is missing.
    std::optional<QList<StoredValue>> values(Root root, const QStringList &path) const;
    // nullopt when the key or the value is missing.
    std::optional<StoredValue> value(Root root, const QStringList &path, const QString &name) const;
    // The key and its whole subtree read in one go; nullopt when missing.
    std::optional<StoreKeyNode> tree(Root root, const QStringList &path) const;

    // Creates the key and any missing keys above it; true when it existed.
    bool createKey(Root root, const QStringList &path);
    // Adds or overwrites a value of an existing key; false (nothing written)
    // when the key is missing or is a root.
    bool setValue(Root root, const QStringList &path, const QString &name, quint32 type,
                  const QByteArray &data);
    // False when there was nothing to delete.
    bool deleteValue(Root root, const QStringList &path, const QString &name);

    enum class KeyDeletion { Deleted, NotFound, HasSubKeys, IsRoot };
    // Deletes a key with its values; a key with subkeys is refused.
    KeyDeletion deleteKey(Root root, const QStringList &path);
    // Deletes a key with everything below it; false when it was missing or a root.
    bool deleteTree(Root root, const QStringList &path);

    enum class KeyRename { Renamed, NotFound, NameTaken };
    // Gives a key a new name under the same parent, its values and subkeys
    // going with it. Another spelling of the key's own name is no clash.
    KeyRename renameKey(Root root, const QStringList &path, const QString &newName);

    // Applies all edits in one transaction: all of them or none. SetValue
    // creates its key when missing.
    void apply(const QList<StoreEdit> &edits);

private:
    QString m_path;
    int m_busyTimeoutMs = 10000;
};

}  // namespace tw::registry
