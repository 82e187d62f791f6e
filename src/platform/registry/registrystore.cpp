/*
 * Keeps the registry tree in two SQLite tables, one row per key linked to its parent by id, and
 * one row per value linked to its key. Each public method wraps its work in readStore or
 * writeStore, which open a connection, run the work in one transaction and start again from the
 * beginning while the store is busy. The helpers taking a StoreConnection expect that transaction
 * to be open already. They find keys by walking down from the root, one query per name, and
 * compare names in their folded form.
 */
#include "platform/registry/registrystore.h"

#include "platform/registry/storeconnection.h"
#include "platform/usertext.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace tw::registry {

namespace {

using Mode = StoreConnection::Mode;

// Serves as the parent id of the top keys under every root, so a lookup by parent needs the root
// column too.
constexpr qint64 kRootId = 0;

// Runs one whole transaction again while another process holds the store.
// SQLite's own busy wait does not cover every moment (a connection opening
// while the last one closes, a store leaving write-ahead logging), and a
// transaction that failed was rolled back, so trying it again is safe.
template <typename Attempt>
auto retryWhileBusy(int busyTimeoutMs, Attempt attempt)
{
    // The deadline is looked at only after a failure, so the work runs at least once even with a
    // timeout of 0. An attempt may run several times and must not pile up results outside itself.
    QDeadlineTimer deadline(busyTimeoutMs);
    for (int pause = 2;; pause = std::min(pause * 2, 50)) {
        try {
            return attempt();
        } catch (const StoreError &e) {
            if (!e.busy() || deadline.hasExpired())
                throw;
        }
        // Sleeps a random 1 to pause ms, with pause growing 2, 4, 8, 16, 32, 50, so that processes
        // waiting for the same store do not retry in step.
        QThread::msleep(ulong(QRandomGenerator::global()->bounded(1, pause + 1)));
    }
}

// Runs fn in one read transaction, so its queries all see the same state of the store. `missing`
// is the caller's answer for a store that has no file or no tables yet.
template <typename T, typename Fn>
T readStore(const QString &path, int busyTimeoutMs, T missing, Fn fn)
{
    return retryWhileBusy(busyTimeoutMs, [&]() -> T {
        const auto connection = StoreConnection::open(path, Mode::Read, busyTimeoutMs);
        if (!connection)
            return missing;
        StoreTransaction transaction(*connection, Mode::Read);
        if (!connection->hasSchema())
            return missing;
        T result = fn(*connection);
        transaction.commit();
        return result;
    });
}

template <typename Fn>
auto writeStore(const QString &path, int busyTimeoutMs, Fn fn)
{
    return retryWhileBusy(busyTimeoutMs, [&] {
        // Must be asked before the open, which creates the file.
        const bool created = !QFileInfo::exists(path);
        const auto connection = StoreConnection::open(path, Mode::Write, busyTimeoutMs);
        // SQLite creates the file 0644 whatever the umask, and its journal
        // takes the file's mode: the machine's store is written by a group.
        if (created)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ReadOther);
        StoreTransaction transaction(*connection, Mode::Write);
        // Comes before fn, which may then count on the tables even in a new file. If fn throws,
        // commit() is not reached and the tables are not kept either.
        connection->createSchema();
        auto result = fn(*connection);
        transaction.commit();
        return result;
    });
}

// Follows the path one level at a time, each id found being the parent for the next name. The
// empty path gives kRootId without a query, so callers that touch values or delete must rule out
// the root themselves.
std::optional<qint64> findKey(StoreConnection &c, Root root, const QStringList &path)
{
    qint64 id = kRootId;
    for (const QString &name : path) {
        auto s = c.statement("SELECT id FROM reg_keys WHERE root = ?1 AND parent = ?2 AND folded = ?3");
        s.bind(1, qint64(root)).bind(2, id).bind(3, foldKeyName(name));
        if (!s.next())
            return std::nullopt;
        id = s.integer(0);
        // Steps past the row already read, so that the query is finished before the next one
        // starts.
        while (s.next()) {
        }
    }
    return id;
}

// Like findKey, but inserts each level that is missing. With SOFTWARE present, the path
// software\Foo adds only Foo and leaves the spelling SOFTWARE as it is. `existed` ends up false as
// soon as one level had to be added.
qint64 ensureKey(StoreConnection &c, Root root, const QStringList &path, bool *existed)
{
    qint64 id = kRootId;
    *existed = true;
    for (qsizetype i = 0; i < path.size(); ++i) {
        auto s = c.statement("SELECT id FROM reg_keys WHERE root = ?1 AND parent = ?2 AND folded = ?3");
        s.bind(1, qint64(root)).bind(2, id).bind(3, foldKeyName(path[i]));
        if (s.next()) {
            id = s.integer(0);
            while (s.next()) {
            }
            continue;
        }
        auto insert = c.statement("INSERT INTO reg_keys(root, parent, name, folded) VALUES(?1, ?2, ?3, ?4)");
        insert.bind(1, qint64(root)).bind(2, id).bind(3, path[i]).bind(4, foldKeyName(path[i]));
        insert.run();
        // SQLite keeps this number per connection, so inserts by other processes cannot disturb
        // it; another insert on this connection in between would.
        auto last = c.statement("SELECT last_insert_rowid()");
        last.next();
        id = last.integer(0);
        while (last.next()) {
        }
        *existed = false;
    }
    return id;
}

struct SubKey {
    qint64 id;
    QString name;
};

// Collects the rows before returning, so a caller can recurse or delete without this query still
// being open.
std::vector<SubKey> subKeys(StoreConnection &c, Root root, qint64 id)
{
    std::vector<SubKey> out;
    auto s = c.statement("SELECT id, name FROM reg_keys WHERE root = ?1 AND parent = ?2 ORDER BY folded, name");
    s.bind(1, qint64(root)).bind(2, id);
    while (s.next())
        out.push_back({s.integer(0), s.text(1)});
    return out;
}

QList<StoredValue> valuesOf(StoreConnection &c, qint64 id)
{
    QList<StoredValue> out;
    if (id == kRootId)
        return out;
    auto s = c.statement("SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY seq");
    s.bind(1, id);
    while (s.next())
        out.append({s.text(0), quint32(s.integer(1)), s.blob(2)});
    return out;
}

// Overwriting keeps the value's seq and first spelling, and so its place in the order. A new value
// gets the highest seq of its key plus one: after 1, 2 and 5 comes 6, and the first value of a key
// gets 1.
void putValue(StoreConnection &c, qint64 id, const QString &name, quint32 type, const QByteArray &data)
{
    auto update = c.statement("UPDATE reg_values SET type = ?3, data = ?4 WHERE key = ?1 AND folded = ?2 "
                              "RETURNING seq");
    update.bind(1, id).bind(2, foldKeyName(name)).bind(3, qint64(type)).bind(4, data);
    bool updated = false;
    // An UPDATE that matches nothing returns no row, which is how a new value is told from an
    // existing one.
    while (update.next())
        updated = true;
    if (updated)
        return;
    auto insert = c.statement("INSERT INTO reg_values(key, seq, name, folded, type, data) "
                              "VALUES(?1, (SELECT coalesce(max(seq), 0) + 1 FROM reg_values WHERE key = ?1), "
                              "?2, ?3, ?4, ?5)");
    insert.bind(1, id).bind(2, name).bind(3, foldKeyName(name)).bind(4, qint64(type)).bind(5, data);
    insert.run();
}

bool removeValue(StoreConnection &c, qint64 id, const QString &name)
{
    auto s = c.statement("DELETE FROM reg_values WHERE key = ?1 AND folded = ?2 RETURNING key");
    s.bind(1, id).bind(2, foldKeyName(name));
    bool removed = false;
    while (s.next())
        removed = true;
    return removed;
}

// Age goes by seq: of 1, 2, 5 and 6 with keep 2, the values 5 and 6 stay. Overwriting a value does
// not make it newer, since putValue leaves its seq alone.
void keepLatestValues(StoreConnection &c, qint64 id, qsizetype keep)
{
    auto s = c.statement("DELETE FROM reg_values WHERE key = ?1 AND seq NOT IN "
                         "(SELECT seq FROM reg_values WHERE key = ?1 ORDER BY seq DESC LIMIT ?2)");
    // SQLite takes a negative LIMIT as no limit, which would keep every value; clamped to 0, it
    // deletes them all.
    s.bind(1, id).bind(2, qint64(std::max<qsizetype>(keep, 0)));
    s.run();
}

// Must not be called with kRootId: the recursion follows parent ids without looking at the root
// column, so it would take in the keys of every root.
void removeTree(StoreConnection &c, qint64 id)
{
    // Values go first, because the branch is worked out from reg_keys; with the keys gone, the
    // values below could no longer be found.
    auto values = c.statement("WITH RECURSIVE branch(id) AS (SELECT ?1 UNION ALL "
                              "SELECT k.id FROM reg_keys k JOIN branch b ON k.parent = b.id) "
                              "DELETE FROM reg_values WHERE key IN branch");
    values.bind(1, id);
    values.run();
    auto keys = c.statement("WITH RECURSIVE branch(id) AS (SELECT ?1 UNION ALL "
                            "SELECT k.id FROM reg_keys k JOIN branch b ON k.parent = b.id) "
                            "DELETE FROM reg_keys WHERE id IN branch");
    keys.bind(1, id);
    keys.run();
}

// Calls itself for each subkey, so the call depth is that of the tree. All of it runs in the one
// transaction opened by tree(), and no change by another process can show up halfway.
StoreKeyNode readTree(StoreConnection &c, Root root, qint64 id, const QString &name)
{
    StoreKeyNode node;
    node.name = name;
    node.values = valuesOf(c, id);
    for (const SubKey &sub : subKeys(c, root, id))
        node.children.push_back(readTree(c, root, sub.id, sub.name));
    return node;
}

}  // namespace

QString RegistryStore::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable("TRAMWICK_REGISTRY");
    // A variable that is set but empty counts as unset.
    return fromEnvironment.isEmpty() ? u"/var/lib/tramwick/registry.db"_qs : fromEnvironment;
}

RegistryStore::RegistryStore() : m_path(defaultPath()) {}

RegistryStore::RegistryStore(QString path) : m_path(std::move(path)) {}

bool RegistryStore::keyExists(Root root, const QStringList &path) const
{
    // A root exists even without a store file, so the file is not opened.
    if (path.isEmpty())
        return true;
    return readStore(m_path, m_busyTimeoutMs, false,
                     [&](StoreConnection &c) { return findKey(c, root, path).has_value(); });
}

std::optional<QStringList> RegistryStore::subKeyNames(Root root, const QStringList &path) const
{
    using Result = std::optional<QStringList>;
    // With no store yet, a root still exists and has an empty list of subkeys, while any other key
    // is missing.
    const Result missing = path.isEmpty() ? Result(QStringList()) : Result();
    return readStore(m_path, m_busyTimeoutMs, missing, [&](StoreConnection &c) -> Result {
        const auto id = findKey(c, root, path);
        if (!id)
            return std::nullopt;
        QStringList names;
        for (const SubKey &sub : subKeys(c, root, *id))
            names << sub.name;
        return names;
    });
}

std::optional<QList<StoredValue>> RegistryStore::values(Root root, const QStringList &path) const
{
    using Result = std::optional<QList<StoredValue>>;
    const Result missing = path.isEmpty() ? Result(QList<StoredValue>()) : Result();
    return readStore(m_path, m_busyTimeoutMs, missing, [&](StoreConnection &c) -> Result {
        const auto id = findKey(c, root, path);
        if (!id)
            return std::nullopt;
        return valuesOf(c, *id);
    });
}

std::optional<StoredValue> RegistryStore::value(Root root, const QStringList &path, const QString &name) const
{
    using Result = std::optional<StoredValue>;
    return readStore(m_path, m_busyTimeoutMs, Result(), [&](StoreConnection &c) -> Result {
        const auto id = findKey(c, root, path);
        // A root is found but holds no values, so it gives the same answer as a missing key.
        if (!id || *id == kRootId)
            return std::nullopt;
        auto s = c.statement("SELECT name, type, data FROM reg_values WHERE key = ?1 AND folded = ?2");
        s.bind(1, *id).bind(2, foldKeyName(name));
        if (!s.next())
            return std::nullopt;
        // Copied out before stepping on, since the columns belong to the current row.
        StoredValue v{s.text(0), quint32(s.integer(1)), s.blob(2)};
        while (s.next()) {
        }
        return v;
    });
}

std::optional<StoreKeyNode> RegistryStore::tree(Root root, const QStringList &path) const
{
    using Result = std::optional<StoreKeyNode>;
    // The top node takes the last name as the caller spelled it; the nodes below carry their
    // stored spelling.
    const QString name = path.isEmpty() ? rootName(root) : path.last();
    const Result missing = path.isEmpty() ? Result(StoreKeyNode{name, {}, {}}) : Result();
    return readStore(m_path, m_busyTimeoutMs, missing, [&](StoreConnection &c) -> Result {
        const auto id = findKey(c, root, path);
        if (!id)
            return std::nullopt;
        return readTree(c, root, *id, name);
    });
}

bool RegistryStore::createKey(Root root, const QStringList &path)
{
    // An existing key needs no write, and so no write lock.
    if (keyExists(root, path))
        return true;
    // Another process may have created the key since the check above. ensureKey looks again inside
    // the write transaction, so the key is not added twice and the result is still right.
    return writeStore(m_path, m_busyTimeoutMs, [&](StoreConnection &c) {
        bool existed = false;
        ensureKey(c, root, path, &existed);
        return existed;
    });
}

bool RegistryStore::setValue(Root root, const QStringList &path, const QString &name, quint32 type,
                             const QByteArray &data)
{
    // Without a file there is no key to hold the value, and going on would create an empty store
    // just to answer false.
    if (path.isEmpty() || !QFileInfo::exists(m_path))
        return false;
    return writeStore(m_path, m_busyTimeoutMs, [&](StoreConnection &c) {
        const auto id = findKey(c, root, path);
        if (!id)
            return false;
        putValue(c, *id, name, type, data);
        return true;
    });
}

bool RegistryStore::deleteValue(Root root, const QStringList &path, const QString &name)
{
    if (path.isEmpty() || !QFileInfo::exists(m_path))
        return false;
    return writeStore(m_path, m_busyTimeoutMs, [&](StoreConnection &c) {
        const auto id = findKey(c, root, path);
        return id && removeValue(c, *id, name);
    });
}

RegistryStore::KeyDeletion RegistryStore::deleteKey(Root root, const QStringList &path)
{
    if (path.isEmpty())
        return KeyDeletion::IsRoot;
    if (!QFileInfo::exists(m_path))
        return KeyDeletion::NotFound;
    return writeStore(m_path, m_busyTimeoutMs, [&](StoreConnection &c) {
        const auto id = findKey(c, root, path);
        if (!id)
            return KeyDeletion::NotFound;
        // Checked in the same transaction as the removal, so no other process can slip a subkey in
        // between.
        if (!subKeys(c, root, *id).empty())
            return KeyDeletion::HasSubKeys;
        removeTree(c, *id);
        return KeyDeletion::Deleted;
    });
}

bool RegistryStore::deleteTree(Root root, const QStringList &path)
{
    if (path.isEmpty() || !QFileInfo::exists(m_path))
        return false;
    return writeStore(m_path, m_busyTimeoutMs, [&](StoreConnection &c) {
        const auto id = findKey(c, root, path);
        if (!id)
            return false;
        removeTree(c, *id);
        return true;
    });
}

RegistryStore::KeyRename RegistryStore::renameKey(Root root, const QStringList &path, const QString &newName)
{
    if (path.isEmpty() || !QFileInfo::exists(m_path))
        return KeyRename::NotFound;
    return writeStore(m_path, m_busyTimeoutMs, [&](StoreConnection &c) {
        const auto id = findKey(c, root, path);
        if (!id)
            return KeyRename::NotFound;
        // Looks for the new name under the same parent. Renaming Foo to FOO finds the key itself,
        // as both fold alike, and only a different id counts as taken.
        QStringList target = path;
        target.last() = newName;
        const auto clash = findKey(c, root, target);
        if (clash && *clash != *id)
            return KeyRename::NameTaken;
        // Subkeys and values refer to the key by id, so this one row is all that changes.
        auto s = c.statement("UPDATE reg_keys SET name = ?2, folded = ?3 WHERE id = ?1");
        s.bind(1, *id).bind(2, newName).bind(3, foldKeyName(newName));
        s.run();
        return KeyRename::Renamed;
    });
}

void RegistryStore::apply(const QList<StoreEdit> &edits)
{
    writeStore(m_path, m_busyTimeoutMs, [&](StoreConnection &c) {
        // Edits run in list order and see the effect of those before them: a DeleteTree followed
        // by a SetValue on the same path leaves a fresh key with just that value. A throw at any
        // edit skips the commit and so undoes the earlier ones.
        for (const StoreEdit &e : edits) {
            bool existed = false;
            switch (e.kind) {
            case StoreEdit::Kind::createKey:
                ensureKey(c, e.root, e.path, &existed);
                break;
            case StoreEdit::Kind::DeleteTree:
                // A missing key or a root is passed over without an error, and the rest of the
                // batch goes on.
                if (const auto id = findKey(c, e.root, e.path); id && *id != kRootId)
                    removeTree(c, *id);
                break;
            case StoreEdit::Kind::SetValue:
                // Refused here because putValue would store the row under kRootId, where valuesOf
                // and value() do not look.
                if (e.path.isEmpty())
                    throw StoreError(QCoreApplication::translate(
                                         "tw::registry::RegistryStore",
                                         "Registry store: values cannot be stored in the root key %1")
                                         .arg(rootName(e.root)));
                putValue(c, ensureKey(c, e.root, e.path, &existed), e.name, e.type, e.data);
                break;
            case StoreEdit::Kind::deleteValue:
                if (const auto id = findKey(c, e.root, e.path); id && *id != kRootId)
                    removeValue(c, *id, e.name);
                break;
            case StoreEdit::Kind::KeepLatestValues:
                if (const auto id = findKey(c, e.root, e.path); id && *id != kRootId)
                    keepLatestValues(c, *id, e.keep);
                break;
            }
        }
        // writeStore keeps the result of fn in a variable, so the lambda has to return something;
        // the number is not used.
        return 0;
    });
}

}  // namespace tw::registry
