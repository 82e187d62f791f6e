// The store's journal: a rollback journal, which users without write access
// can read past, and stores that an earlier version left in WAL mode.
#include "platform/registry/regtestsupport.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace tw::registry::test {
namespace {

const Root LM = Root::LocalMachine;

// Whether the file's header marks it for write-ahead logging (the other
// journal modes leave no mark in the file).
bool inWalMode(const QString &path)
{
    const QByteArray header = readFile(path).left(20);
    EXPECT_EQ(header.size(), 20);
    return header.size() == 20 && header[18] == 2 && header[19] == 2;
}

// As an earlier version left a store: write-ahead logging, its last change
// still in the log, which closing did not fold back into the file.
void leaveInWalMode(const QString &path, const char *lastChange)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, lastChange, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(inWalMode(path));
    EXPECT_TRUE(QFileInfo::exists(path + u"-wal"_qs));
}

// The first process that may write the store turns it back, whether it
// writes or only reads, and nothing in the log is lost.
TEST(StoreJournal, AStoreLeftInWalModeIsTurnedBackWithAllItsData)
{
    const QStringList key{u"SOFTWARE"_qs, u"Nimbrel"_qs};
    const struct {
        const char *what;
        void (*use)(RegistryStore &store, const QStringList &key);
    } cases[] = {
        {"a write", [](RegistryStore &store, const QStringList &key) {
             EXPECT_TRUE(store.setValue(LM, key, u"Build Number"_qs, REG_DWORD, dwordBytes(0x00030078)));
         }},
        {"a read", [](RegistryStore &store, const QStringList &key) { EXPECT_TRUE(store.keyExists(LM, key)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempStore t;
        t.store.createKey(LM, key);
        ASSERT_TRUE(t.store.setValue(LM, key, u"Version Number"_qs, REG_DWORD, dwordBytes(0x00030001)));
        ASSERT_TRUE(t.store.setValue(LM, key, u"Build Number"_qs, REG_DWORD, dwordBytes(0x00030078)));
        EXPECT_FALSE(inWalMode(t.store.path()));
        leaveInWalMode(t.store.path(), "UPDATE reg_values SET data = x'00000400' WHERE name = 'Version Number'");

        c.use(t.store, key);
        EXPECT_FALSE(inWalMode(t.store.path()));
        EXPECT_FALSE(QFileInfo::exists(t.store.path() + u"-wal"_qs));
        EXPECT_FALSE(QFileInfo::exists(t.store.path() + u"-shm"_qs));
        EXPECT_EQ(t.store.values(LM, key),
                  (QList<StoredValue>{{u"Version Number"_qs, REG_DWORD, dwordBytes(0x00040000)},
                                      {u"Build Number"_qs, REG_DWORD, dwordBytes(0x00030078)}}));
    }
}

}  // namespace
}  // namespace tw::registry::test
