/*
 * Tests RegistryStore directly: lookup, naming, order, deletion, batches of edits, and its
 * behaviour when the file is missing, locked, foreign or written by two processes. Most tests fill
 * a TempStore through the public calls and read it back through the same calls. Where a change
 * must fail, the tree taken before it is compared with the tree afterwards. The last test forks
 * two writers and then inspects the file through SQLite itself.
 */
#include "platform/registry/regtestsupport.h"

#include <QFileInfo>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw::registry::test {
namespace {

const Root LM = Root::LocalMachine;

TEST(RegistryStore, MissingFileReadsEmptyAndIsCreatedByTheFirstWrite)
{
    QTemporaryDir dir;
    // None of these folders exist yet, so the first write has to create them along with the file.
    const QString path = dir.filePath(u"var/lib/tramwick/registry.db"_qs);
    RegistryStore store(path);

    EXPECT_FALSE(store.keyExists(LM, {u"SOFTWARE"_qs}));
    EXPECT_TRUE(store.keyExists(LM, {}));
    // A root exists even without a file, so it lists no subkeys, while a missing key gives
    // nullopt. Callers can tell "empty" from "not there".
    EXPECT_EQ(store.subKeyNames(LM, {}), QStringList());
    EXPECT_EQ(store.subKeyNames(LM, {u"SOFTWARE"_qs}), std::nullopt);
    EXPECT_EQ(store.values(LM, {u"SOFTWARE"_qs}), std::nullopt);
    EXPECT_FALSE(store.setValue(LM, {u"SOFTWARE"_qs}, u"v"_qs, REG_SZ, text("x")));
    EXPECT_FALSE(store.deleteTree(LM, {u"SOFTWARE"_qs}));
    EXPECT_FALSE(QFileInfo::exists(path)) << "reads and no-op writes must not create the store";

    // createKey returns whether the key existed before, so false here means that it was newly
    // made.
    EXPECT_FALSE(store.createKey(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs}));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(store.keyExists(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs}));
}

TEST(RegistryStore, DefaultPathFollowsTheEnvironment)
{
    // The environment belongs to the whole test process, so the old value is kept and put back at
    // the end. The checks between are EXPECTs, which let the test go on to that step after a
    // failure.
    const QByteArray saved = qgetenv("TRAMWICK_REGISTRY");
    qputenv("TRAMWICK_REGISTRY", "/tmp/elsewhere/registry.db");
    EXPECT_EQ(RegistryStore::defaultPath(), u"/tmp/elsewhere/registry.db"_qs);
    EXPECT_EQ(RegistryStore().path(), u"/tmp/elsewhere/registry.db"_qs);
    qunsetenv("TRAMWICK_REGISTRY");
    EXPECT_EQ(RegistryStore::defaultPath(), u"/var/lib/tramwick/registry.db"_qs);
    if (!saved.isNull())
        qputenv("TRAMWICK_REGISTRY", saved);
}

// The first spelling of a key or value name stays, whatever case later calls use. Ä and ä must
// match too, so folding cannot stop at ASCII.
TEST(RegistryStore, NamesCompareWithoutCaseAndKeepTheirSpelling)
{
    TempStore t;
    EXPECT_FALSE(t.store.createKey(LM, {u"Software"_qs, u"Nimbrel"_qs, u"Ärger"_qs}));
    EXPECT_TRUE(t.store.createKey(LM, {u"SOFTWARE"_qs, u"nimbrel"_qs, u"äRGER"_qs}));
    EXPECT_FALSE(t.store.createKey(LM, {u"SOFTWARE"_qs, u"NIMBREL"_qs, u"Zorva"_qs}));
    EXPECT_EQ(t.store.subKeyNames(LM, {}), QStringList{u"Software"_qs});
    EXPECT_EQ(t.store.subKeyNames(LM, {u"software"_qs}), QStringList{u"Nimbrel"_qs});
    // The folded ä (U+00E4) comes after z (U+007A), so Zorva is listed first.
    EXPECT_EQ(t.store.subKeyNames(LM, {u"software"_qs, u"nimbrel"_qs}),
              (QStringList{u"Zorva"_qs, u"Ärger"_qs}));
    // Each root is a tree of its own.
    EXPECT_FALSE(t.store.keyExists(Root::CurrentUser, {u"Software"_qs}));

    ASSERT_TRUE(t.store.setValue(LM, {u"Software"_qs}, u"Build Number"_qs, REG_DWORD, dwordBytes(1)));
    ASSERT_TRUE(t.store.setValue(LM, {u"software"_qs}, u"BUILD NUMBER"_qs, REG_DWORD, dwordBytes(2)));
    const auto v = t.store.value(LM, {u"SOFTWARE"_qs}, u"build number"_qs);
    ASSERT_TRUE(v);
    // The second write replaced the data but not the name's spelling.
    EXPECT_EQ(v->name, u"Build Number"_qs);
    EXPECT_EQ(v->data, dwordBytes(2));
}

// Code point order of the case-folded names, as the registry orders them.
TEST(RegistryStore, SubKeysListAlphabeticallyIgnoringCase)
{
    // Sorting by raw code points would put Zeta ahead of alpha2, because capitals come before
    // small letters there.
    TempStore t;
    for (const char *name : {"beta", "Alpha", "gamma", "Zeta", "delta", "alpha2"})
        t.store.createKey(LM, {u"K"_qs, QString::fromUtf8(name)});
    EXPECT_EQ(t.store.subKeyNames(LM, {u"K"_qs}),
              (QStringList{u"Alpha"_qs, u"alpha2"_qs, u"beta"_qs, u"delta"_qs, u"gamma"_qs, u"Zeta"_qs}));
}

// The writes run b, a, default, c. Writing "A" replaces the type and data of "a" in place, and b,
// deleted and written again, moves to the end: a, default, c, b.
TEST(RegistryStore, ValuesKeepWriteOrderAndAnOverwrittenValueKeepsItsPlace)
{
    TempStore t;
    const QStringList key{u"K"_qs};
    t.store.createKey(LM, key);
    t.store.setValue(LM, key, u"b"_qs, REG_SZ, text("1"));
    t.store.setValue(LM, key, u"a"_qs, REG_SZ, text("2"));
    t.store.setValue(LM, key, u""_qs, REG_SZ, text("default"));
    t.store.setValue(LM, key, u"c"_qs, REG_SZ, text("3"));
    t.store.setValue(LM, key, u"A"_qs, REG_BINARY, QByteArray("\x01\x02", 2));
    t.store.deleteValue(LM, key, u"b"_qs);
    t.store.setValue(LM, key, u"b"_qs, REG_SZ, text("4"));

    const QList<StoredValue> expected{{u"a"_qs, REG_BINARY, QByteArray("\x01\x02", 2)},
                                      {u""_qs, REG_SZ, text("default")},
                                      {u"c"_qs, REG_SZ, text("3")},
                                      {u"b"_qs, REG_SZ, text("4")}};
    EXPECT_EQ(t.store.values(LM, key), expected);
}

TEST(RegistryStore, DeletingKeys)
{
    TempStore t;
    const QStringList parent{u"SOFTWARE"_qs, u"Nimbrel"_qs};
    const QStringList child = parent + QStringList{u"Zorva"_qs};
    // The name begins with that of the deleted key, so a tree deletion that matched paths by bare
    // prefix would take this key along.
    const QStringList lookalike{u"SOFTWARE"_qs, u"Nimbrel2"_qs};
    t.store.createKey(LM, child);
    t.store.createKey(LM, lookalike);
    t.store.setValue(LM, child, u"v"_qs, REG_SZ, text("x"));

    // deleteKey refuses a key that has subkeys; deleteTree below removes the same key with all
    // that is under it.
    EXPECT_EQ(t.store.deleteKey(LM, parent), RegistryStore::KeyDeletion::HasSubKeys);
    EXPECT_EQ(t.store.deleteKey(LM, {}), RegistryStore::KeyDeletion::IsRoot);
    EXPECT_EQ(t.store.deleteKey(LM, {u"nothing"_qs}), RegistryStore::KeyDeletion::NotFound);
    EXPECT_EQ(t.store.deleteKey(LM, child), RegistryStore::KeyDeletion::Deleted);
    // A key made again under the same name starts without the old values.
    t.store.createKey(LM, child);
    EXPECT_EQ(t.store.values(LM, child), QList<StoredValue>());

    t.store.setValue(LM, child, u"v"_qs, REG_SZ, text("x"));
    t.store.createKey(LM, child + QStringList{u"Deeper"_qs});
    EXPECT_TRUE(t.store.deleteTree(LM, parent));
    EXPECT_FALSE(t.store.keyExists(LM, parent));
    EXPECT_EQ(t.store.subKeyNames(LM, {u"SOFTWARE"_qs}), QStringList{u"Nimbrel2"_qs});
    t.store.createKey(LM, child);
    // Neither the old value nor Deeper may reappear when the path is created again.
    EXPECT_EQ(t.store.values(LM, child), QList<StoredValue>());
    EXPECT_EQ(t.store.subKeyNames(LM, child), QStringList());
}

TEST(RegistryStore, ApplyIsAllOrNothing)
{
    TempStore t;
    t.store.createKey(LM, {u"Keep"_qs});
    const auto before = t.store.tree(LM, {});

    StoreEdit create{StoreEdit::Kind::createKey, LM, {u"New"_qs}, {}, REG_NONE, {}};
    StoreEdit remove{StoreEdit::Kind::DeleteTree, LM, {u"Keep"_qs}, {}, REG_NONE, {}};
    // An empty path means the root, which cannot hold values. This edit fails after two that would
    // succeed, so they have to be undone.
    StoreEdit onRoot{StoreEdit::Kind::SetValue, LM, {}, u"v"_qs, REG_SZ, text("x")};
    EXPECT_THROW(t.store.apply({create, remove, onRoot}), StoreError);
    EXPECT_EQ(t.store.tree(LM, {}), before);

    // The same two edits go through without the third, which shows that they were not the cause of
    // the failure.
    t.store.apply({create, remove});
    EXPECT_EQ(t.store.subKeyNames(LM, {}), QStringList{u"New"_qs});
}

TEST(RegistryStore, LockedStoreFailsWritesAndKeepsItsData)
{
    TempStore t;
    t.store.createKey(LM, {u"K"_qs, u"Sub"_qs});
    t.store.setValue(LM, {u"K"_qs}, u"v"_qs, REG_SZ, text("before"));
    const auto before = t.store.tree(LM, {});
    // Kept short so that each blocked write soon gives up with a StoreError.
    t.store.setBusyTimeout(100);
    {
        // The inner block ends the lock, so the last comparison runs on a store that is free
        // again.
        WriteLock lock(t.store.path());
        EXPECT_THROW(t.store.createKey(LM, {u"Other"_qs}), StoreError);
        EXPECT_THROW(t.store.setValue(LM, {u"K"_qs}, u"v"_qs, REG_SZ, text("after")), StoreError);
        EXPECT_THROW(t.store.deleteTree(LM, {u"K"_qs}), StoreError);
        // Reading goes on while another process writes.
        EXPECT_EQ(t.store.tree(LM, {}), before);
    }
    EXPECT_EQ(t.store.tree(LM, {}), before);
}

TEST(RegistryStore, FileThatIsNoStoreIsNeitherReadNorOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"registry.db"_qs);
    // 8200 bytes of plain text. The contents matter, as SQLite takes an empty file for a new
    // database.
    const QByteArray junk = QByteArray("not a registry store, but someone's data\n").repeated(200);
    writeFile(path, junk);
    RegistryStore store(path);
    // Unlike a missing file, which reads as empty, a foreign file makes even a read throw.
    EXPECT_THROW(store.keyExists(LM, {u"K"_qs}), StoreError);
    EXPECT_THROW(store.createKey(LM, {u"K"_qs}), StoreError);
    EXPECT_THROW(store.apply({{StoreEdit::Kind::createKey, LM, {u"K"_qs}, {}, REG_NONE, {}}}), StoreError);
    EXPECT_EQ(readFile(path), junk);
}

// Two processes write the same store at once: every write must land, and the
// file must stay whole.
TEST(RegistryStore, TwoProcessesWritingAtOnce)
{
    TempStore t;
    const QStringList shared{u"SOFTWARE"_qs, u"Race"_qs};
    constexpr int kWrites = 300;
    constexpr int kSubKeys = 20;

    // The pipe is a starting gate: each child blocks until it has read one byte, and the parent
    // writes two once both are running. The store file does not exist yet, so the children also
    // compete to create it.
    int startPipe[2];
    ASSERT_EQ(pipe(startPipe), 0);
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // With its own copy of the write end open, a child would wait forever if the parent
            // ended before writing.
            close(startPipe[1]);
            char go;
            if (read(startPipe[0], &go, 1) != 1)
                _exit(3);
            int status = 0;
            try {
                // Each child opens its own store, because an SQLite connection must not be carried
                // across a fork.
                RegistryStore store(t.store.path());
                for (int n = 0; n < kWrites; ++n) {
                    // Both writers make the same 20 subkeys, Sub0 to Sub19, again and again. This
                    // also creates the shared parent that setValue needs.
                    store.createKey(LM, shared + QStringList{u"Sub"_qs + QString::number(n % kSubKeys)});
                    const QString name = u"p"_qs + QString::number(p) + u'-' + QString::number(n);
                    if (!store.setValue(LM, shared, name, REG_DWORD, dwordBytes(quint32(n))))
                        status = 1;
                    store.setValue(LM, shared, u"Last Writer"_qs, REG_DWORD, dwordBytes(quint32(p)));
                }
            } catch (const StoreError &e) {
                std::fprintf(stderr, "writer %d: %s\n", p, e.what());
                status = 2;
            }
            // Leaves without running destructors. Returning from the test would let the child's
            // copy of t delete the folder while the other process still writes.
            _exit(status);
        }
    }
    close(startPipe[0]);
    ASSERT_EQ(write(startPipe[1], "gg", 2), 2);
    close(startPipe[1]);
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    EXPECT_EQ(t.store.subKeyNames(LM, shared)->size(), kSubKeys);
    const auto values = t.store.values(LM, shared);
    ASSERT_TRUE(values);
    // 300 values from each writer plus the one "Last Writer" that both overwrite: 601.
    ASSERT_EQ(values->size(), 2 * kWrites + 1);
    int next[2] = {0, 0};
    for (const StoredValue &v : *values) {
        if (v.name == u"Last Writer")
            continue;
        // In "p1-17" the character at index 1 is the writer and the text from index 3 the number.
        // The two sequences may interleave, but each must count up from 0 without a gap.
        const int p = v.name.mid(1, 1).toInt();
        const int n = v.name.mid(3).toInt();
        EXPECT_EQ(n, next[p]) << "each writer's values in its own write order";
        EXPECT_EQ(v.data, dwordBytes(quint32(n)));
        next[p] = n + 1;
    }

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(t.store.path()).constData(), &db), SQLITE_OK);
    sqlite3_stmt *check = nullptr;
    // SQLite walks the whole file for this check and returns the single row "ok" if it finds no
    // damage.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

}  // namespace
}  // namespace tw::registry::test
