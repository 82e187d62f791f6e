/*
 * Tests an API in the manner of the Windows registry that keeps its keys and values in a store
 * file. The fixture pairs a temporary store with an API on top of it. Tests either work through
 * the API alone or go to the store directly, to plant raw bytes or to see exactly what was
 * written. Two kinds of failure are kept apart throughout: many calls on something missing return
 * a default, nullopt or nothing at all, while some, such as creating a key, raise an error. The
 * last two tests put the API on stores that are locked, cannot be opened or hold no database.
 */
#include "registry/registryapi.h"

#include "platform/error.h"
#include "platform/registry/regtestsupport.h"

#include <QElapsedTimer>

namespace tw::registry::test {
namespace {

const Root LM = Root::LocalMachine;
const QString kKey = u"SOFTWARE\\Nimbrel\\Zorva"_qs;

// Passes only if the call raises a tw::Error with the number 1001 and exactly this text. A call
// that returns normally reaches the failure line.
void expectError(const std::function<void()> &call, const char *description)
{
    try {
        call();
        ADD_FAILURE() << "no error raised";
    } catch (const tw::Error &e) {
        EXPECT_EQ(e.number(), 1001);
        EXPECT_EQ(e.description(), QString::fromUtf8(description));
    }
}

// The constructor body runs after the members are built, so the store and the API are ready when
// it creates the key that most tests start from.
class RegistryApiTest : public ::testing::Test {
protected:
    RegistryApiTest() { api.createKey(LM, kKey); }

    // Writes past the API, so a test can combine a type with bytes that do not suit it, such as a
    // REG_DWORD without data. The assertion ends only this helper, not the test that called it.
    void store(const QString &name, quint32 type, const QByteArray &data)
    {
        ASSERT_TRUE(t.store.setValue(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Zorva"_qs}, name, type, data));
    }

    TempStore t;
    RegistryAPI api{t.store};
};

TEST_F(RegistryApiTest, RootHandlesHaveTheirWindowsValues)
{
    // The cast keeps the comparison unsigned, as the top bit is set in each value. The step from 3
    // to 5 is right: Windows gives 0x80000004 to HKEY_PERFORMANCE_DATA.
    EXPECT_EQ(quint32(Root::ClassesRoot), 0x80000000u);
    EXPECT_EQ(quint32(Root::CurrentUser), 0x80000001u);
    EXPECT_EQ(quint32(Root::LocalMachine), 0x80000002u);
    EXPECT_EQ(quint32(Root::Users), 0x80000003u);
    EXPECT_EQ(quint32(Root::CurrentConfig), 0x80000005u);
}

TEST_F(RegistryApiTest, KeyExistsAndCreateKey)
{
    // Paths match without regard to case and may end in a backslash, and the empty path means the
    // root itself. A doubled backslash inside a path matches no key.
    EXPECT_TRUE(api.keyExists(LM, kKey));
    EXPECT_TRUE(api.keyExists(LM, u"software\\NIMBREL\\zorva\\"_qs));
    EXPECT_TRUE(api.keyExists(LM, u""_qs));
    EXPECT_FALSE(api.keyExists(LM, u"SOFTWARE\\Nimbrel\\Pellmar"_qs));
    EXPECT_FALSE(api.keyExists(Root::CurrentUser, kKey));
    EXPECT_FALSE(api.keyExists(LM, u"SOFTWARE\\\\Nimbrel"_qs));

    // Creating a key that exists returns true and leaves its values alone.
    api.writeValue(LM, kKey, u"v"_qs, REG_SZ, u"kept"_qs);
    EXPECT_TRUE(api.createKey(LM, u"SOFTWARE\\Nimbrel\\Zorva\\"_qs));
    EXPECT_EQ(api.readValue(LM, kKey, u"v"_qs, REG_SZ, u""_qs), RegData(u"kept"_qs));

    // False is no failure here: it says that the key was not there before. The missing parents are
    // created along with it.
    EXPECT_FALSE(api.createKey(LM, u"SOFTWARE\\Halvex\\Tramwick\\History"_qs));
    EXPECT_TRUE(api.keyExists(LM, u"SOFTWARE\\Halvex"_qs));
    EXPECT_TRUE(api.keyExists(LM, u"SOFTWARE\\Halvex\\Tramwick\\History"_qs));

    expectError([&] { api.createKey(LM, u"SOFTWARE\\\\Bad"_qs); }, "Unable to create the registry key");
}

TEST_F(RegistryApiTest, ReadValueInterpretsTheStoredBytesAsTheRequestedType)
{
    // The requested type decides how the bytes are read, not the stored one. Text is stored with a
    // closing zero byte, so "ab" reads as three bytes and "ABCD" as five, one too many for a
    // dword, which gives the default. Fewer than four bytes are filled up with zeros, low byte
    // first: 01 02 becomes 0x0201, or 513. Dwords come back signed, so 4294967295 reads as -1. A
    // value without data is still a value and gives an empty result, not the default.
    const struct {
        const char *name;
        quint32 storedType;
        QByteArray stored;
        int requested;
        RegData expected;
    } cases[] = {
        {"text", REG_SZ, text("Zorva"), REG_SZ, u"Zorva"_qs},
        {"non-ASCII text", REG_SZ, text("Mühlheim"), REG_SZ, u"Mühlheim"_qs},
        {"no data as text", REG_SZ, QByteArray(), REG_SZ, u""_qs},
        {"no data as bytes", REG_BINARY, QByteArray(), REG_BINARY, QByteArray()},
        {"bytes", REG_BINARY, QByteArray("\x00\x01\xff", 3), REG_BINARY, QByteArray("\x00\x01\xff", 3)},
        {"all ones", REG_DWORD, dwordBytes(4294967295u), REG_DWORD, qint32(-1)},
        {"high bit", REG_DWORD, dwordBytes(0x80000000u), REG_DWORD, std::numeric_limits<qint32>::min()},
        {"version", REG_DWORD, dwordBytes(0x00040000), REG_DWORD, qint32(0x00040000)},
        {"text as bytes", REG_SZ, text("ab"), REG_BINARY, QByteArray("ab\0", 3)},
        {"dword as bytes", REG_DWORD, dwordBytes(42), REG_BINARY, dwordBytes(42)},
        {"bytes as dword", REG_BINARY, QByteArray("\x2a\x00\x00\x00", 4), REG_DWORD, qint32(42)},
        {"two bytes as dword", REG_BINARY, QByteArray("\x01\x02", 2), REG_DWORD, qint32(0x0201)},
        {"too long for a dword", REG_SZ, text("ABCD"), REG_DWORD, u"default"_qs},
        {"expandable text as text", REG_EXPAND_SZ, text("%TEMP%"), REG_SZ, u"%TEMP%"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store(u"v"_qs, c.storedType, c.stored);
        // Asked for as "V" though stored as "v", since value names ignore case too.
        EXPECT_EQ(api.readValue(LM, kKey, u"V"_qs, c.requested, u"default"_qs), c.expected);
    }
}

TEST_F(RegistryApiTest, ReadValueFailures)
{
    // The default is returned as it is, a number even where text was asked for.
    const RegData fallback = qint32(0);
    EXPECT_EQ(api.readValue(LM, kKey, u"missing"_qs, REG_DWORD, fallback), fallback);
    EXPECT_EQ(api.readValue(LM, u"SOFTWARE\\None"_qs, u"v"_qs, REG_SZ, fallback), fallback);
    // No value "v" exists here, yet the type is refused, so the type is checked before the value
    // is looked up. The last call shows that a missing key comes earlier still and gives the
    // default without an error.
    expectError([&] { api.readValue(LM, kKey, u"v"_qs, REG_EXPAND_SZ, fallback); }, "Unsupported value type");
    expectError([&] { api.readValue(LM, kKey, u"v"_qs, REG_MULTI_SZ, fallback); }, "Unsupported value type");
    EXPECT_EQ(api.readValue(LM, u"SOFTWARE\\None"_qs, u"v"_qs, REG_EXPAND_SZ, fallback), fallback);
}

TEST_F(RegistryApiTest, WriteValueConvertsToTheGivenType)
{
    // Numbers given as text may have blanks around them and may be signed or unsigned: " -2 " is
    // stored as 0xfffffffe and "4294967295" as 0xffffffff. 4294967296 is one more than 32 bits
    // hold. Data that does not convert and types that are not supported write nothing and raise no
    // error, unlike in readValue.
    const struct {
        const char *name;
        int type;
        RegData data;
        std::optional<StoredValue> expected;  // nullopt: nothing written
    } cases[] = {
        {"text", REG_SZ, u"Zentrale Mühlheim"_qs, StoredValue{u"v"_qs, REG_SZ, text("Zentrale Mühlheim")}},
        {"number as text", REG_SZ, qint32(-5), StoredValue{u"v"_qs, REG_SZ, text("-5")}},
        {"dword", REG_DWORD, qint32(-1), StoredValue{u"v"_qs, REG_DWORD, dwordBytes(0xffffffff)}},
        {"text as dword", REG_DWORD, u"4294967295"_qs, StoredValue{u"v"_qs, REG_DWORD, dwordBytes(0xffffffff)}},
        {"negative text as dword", REG_DWORD, u" -2 "_qs, StoredValue{u"v"_qs, REG_DWORD, dwordBytes(0xfffffffe)}},
        {"bytes", REG_BINARY, QByteArray("\0\1", 2), StoredValue{u"v"_qs, REG_BINARY, QByteArray("\0\1", 2)}},
        {"number as bytes", REG_BINARY, qint32(258), StoredValue{u"v"_qs, REG_BINARY, dwordBytes(258)}},
        {"no number", REG_DWORD, u"twelve"_qs, std::nullopt},
        {"number too big", REG_DWORD, u"4294967296"_qs, std::nullopt},
        {"expandable text", REG_EXPAND_SZ, u"%TEMP%"_qs, std::nullopt},
        {"qword", REG_QWORD, qint32(1), std::nullopt},
    };
    const QStringList key{u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Zorva"_qs};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before left behind, which would otherwise spoil the cases that
        // expect nothing.
        api.deleteValue(LM, kKey, u"v"_qs);
        api.writeValue(LM, kKey, u"v"_qs, c.type, c.data);
        // Read from the store and not through the API, to see the stored type and bytes without
        // any conversion.
        EXPECT_EQ(t.store.value(LM, key, u"v"_qs), c.expected);
    }

    // Writing a value does not create its key, and a root takes no values. Both attempts are
    // dropped silently.
    api.writeValue(LM, u"SOFTWARE\\Nimbrel\\Missing"_qs, u"v"_qs, REG_SZ, u"x"_qs);
    EXPECT_FALSE(api.keyExists(LM, u"SOFTWARE\\Nimbrel\\Missing"_qs));
    EXPECT_EQ(api.enumValues(LM, u""_qs), QList<RegValue>());
    api.writeValue(LM, u""_qs, u"v"_qs, REG_SZ, u"x"_qs);
    EXPECT_EQ(api.enumValues(LM, u""_qs), QList<RegValue>()) << "the root holds no values";
}

TEST_F(RegistryApiTest, EnumValuesConvertsByTheStoredType)
{
    QByteArray big(5000, 'x');
    store(u"First"_qs, REG_SZ, text("one"));
    store(u"Second"_qs, REG_DWORD, dwordBytes(0xfffffffe));
    store(u"Big"_qs, REG_BINARY, big);
    store(u"Path"_qs, REG_EXPAND_SZ, text("%TEMP%"));
    // Zero is written with three octal digits so that the "2" after it stays a character of its
    // own. The five bytes are "1", zero, "2", zero, zero.
    store(u"Ports"_qs, REG_MULTI_SZ, QByteArray("1\0002\0\0", 5));
    store(u"Empty"_qs, REG_SZ, QByteArray());
    // A dword without data comes back as empty bytes and not as 0, while text without data comes
    // back as empty text.
    store(u"No Data"_qs, REG_DWORD, QByteArray());
    store(u""_qs, REG_SZ, text("default"));
    // A large value hides none of the values after it.
    const QList<RegValue> expected{
        {u"First"_qs, u"one"_qs},
        {u"Second"_qs, qint32(-2)},
        {u"Big"_qs, big},
        {u"Path"_qs, text("%TEMP%")},
        {u"Ports"_qs, QByteArray("1\0002\0\0", 5)},
        {u"Empty"_qs, u""_qs},
        {u"No Data"_qs, QByteArray()},
        {u""_qs, u"default"_qs},
    };
    // Values come in the order they were first written. Text and dwords are converted, and the
    // other types here, expandable text included, stay raw bytes.
    EXPECT_EQ(api.enumValues(LM, kKey), expected);
    EXPECT_EQ(api.enumValues(LM, kKey + u"\\"_qs), expected);
    // A key without values gives an empty list, a missing key nullopt. Callers can tell the two
    // apart.
    EXPECT_EQ(api.enumValues(LM, u"SOFTWARE\\Nimbrel"_qs), QList<RegValue>());
    EXPECT_EQ(api.enumValues(LM, u"SOFTWARE\\None"_qs), std::nullopt);
}

TEST_F(RegistryApiTest, enumSubKeys)
{
    EXPECT_EQ(api.enumSubKeys(LM, kKey), QStringList());
    EXPECT_EQ(api.enumSubKeys(LM, u"SOFTWARE\\None"_qs), std::nullopt);
    // Created out of order on purpose: subkeys come back sorted by name, unlike values, which keep
    // the order of writing.
    api.createKey(LM, kKey + u"\\telephony"_qs);
    api.createKey(LM, kKey + u"\\Directory Connector"_qs);
    api.createKey(LM, kKey + u"\\Messaging"_qs);
    EXPECT_EQ(api.enumSubKeys(LM, kKey + u"\\"_qs),
              (QStringList{u"Directory Connector"_qs, u"Messaging"_qs, u"telephony"_qs}));
    EXPECT_EQ(api.enumSubKeys(LM, u""_qs), QStringList{u"SOFTWARE"_qs});
    // A root exists even when it has no keys, so the result is an empty list and not nullopt.
    EXPECT_EQ(api.enumSubKeys(Root::Users, u""_qs), QStringList());
}

TEST_F(RegistryApiTest, DeleteValueAndDeleteKey)
{
    store(u"a"_qs, REG_SZ, text("1"));
    // The first call removes "a" by its other spelling. The next two find nothing to delete and
    // must pass without an error.
    api.deleteValue(LM, kKey, u"A"_qs);
    api.deleteValue(LM, kKey, u"never there"_qs);
    api.deleteValue(LM, u"SOFTWARE\\None"_qs, u"a"_qs);
    EXPECT_EQ(api.enumValues(LM, kKey), QList<RegValue>());

    api.deleteKey(LM, u"SOFTWARE\\Nimbrel"_qs);
    EXPECT_TRUE(api.keyExists(LM, u"SOFTWARE\\Nimbrel"_qs)) << "a key with subkeys stays";
    // A missing key and a root are both left alone without an error.
    api.deleteKey(LM, u"SOFTWARE\\None"_qs);
    api.deleteKey(LM, u""_qs);
    // The key gets a value again to show that values do not protect it from deletion; only subkeys
    // do.
    store(u"a"_qs, REG_SZ, text("1"));
    api.deleteKey(LM, kKey + u"\\"_qs);
    EXPECT_FALSE(api.keyExists(LM, kKey));
    EXPECT_TRUE(api.keyExists(LM, u"SOFTWARE\\Nimbrel"_qs));
}

TEST_F(RegistryApiTest, DeleteKeyTreeRemovesTheWholeBranch)
{
    api.createKey(LM, kKey + u"\\Telephony\\Ports\\Port 01"_qs);
    api.createKey(LM, kKey + u"\\Telephony\\Ports\\Port 02"_qs);
    api.createKey(LM, kKey + u"\\Logging"_qs);
    // Its path begins with the same characters as the branch to be deleted. It must survive, so
    // the branch has to be matched by whole key names.
    api.createKey(LM, u"SOFTWARE\\Nimbrel\\Zorva2"_qs);
    api.writeValue(LM, kKey + u"\\Telephony\\Ports\\Port 01"_qs, u"Extension"_qs, REG_SZ, u"8001"_qs);
    api.writeValue(LM, kKey, u"Server Role"_qs, REG_SZ, u"Primary"_qs);

    api.deleteKeyTree(LM, kKey + u"\\"_qs);
    EXPECT_FALSE(api.keyExists(LM, kKey));
    EXPECT_EQ(api.enumSubKeys(LM, u"SOFTWARE\\Nimbrel"_qs), QStringList{u"Zorva2"_qs});

    api.deleteKeyTree(LM, u"SOFTWARE\\None"_qs);
    api.deleteKeyTree(LM, u""_qs);
    EXPECT_EQ(api.enumSubKeys(LM, u""_qs), QStringList{u"SOFTWARE"_qs}) << "a root is never emptied";
}

TEST_F(RegistryApiTest, WriteValueKeepingLatestTrimsTheOldestInTheSameStep)
{
    const QString history = u"SOFTWARE\\Halvex\\History"_qs;
    // The key does not exist yet, so the first call has to create it, which writeValue would not
    // do. With a limit of 2, writing "c" pushes out "a".
    for (const char *name : {"a", "b", "c"})
        api.writeValueKeepingLatest(LM, history, QString::fromLatin1(name), REG_SZ, QString::fromLatin1(name), 2);
    EXPECT_EQ(api.enumValues(LM, history), QList<RegValue>({{u"b"_qs, u"b"_qs}, {u"c"_qs, u"c"_qs}}));
    // An overwritten value keeps its place, so the oldest still goes first.
    api.writeValueKeepingLatest(LM, history, u"B"_qs, REG_SZ, u"b2"_qs, 2);
    // "x" is no number, so nothing is written. Nothing may be trimmed either, or a failed save
    // would cost an entry. The value "b" also keeps its first spelling although it was overwritten
    // as "B".
    api.writeValueKeepingLatest(LM, history, u"d"_qs, REG_DWORD, u"x"_qs, 2);
    EXPECT_EQ(api.enumValues(LM, history), QList<RegValue>({{u"b"_qs, u"b2"_qs}, {u"c"_qs, u"c"_qs}}));
    // Now the write succeeds and "b" goes, because its place in the order counts and not the time
    // of its last change.
    api.writeValueKeepingLatest(LM, history, u"d"_qs, REG_DWORD, qint32(4), 2);
    EXPECT_EQ(api.enumValues(LM, history), QList<RegValue>({{u"c"_qs, u"c"_qs}, {u"d"_qs, qint32(4)}}));
}

TEST_F(RegistryApiTest, RenameKeyTakesValuesAndSubkeysAlong)
{
    api.createKey(LM, kKey + u"\\Telephony\\Ports"_qs);
    api.createKey(LM, u"SOFTWARE\\Nimbrel\\Sibling"_qs);
    api.writeValue(LM, kKey, u"v"_qs, REG_SZ, QString(10000, u'v'));
    // Taken before the rename, as the model that the moved branch is compared with.
    const auto branch = t.store.tree(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Zorva"_qs});

    EXPECT_TRUE(api.renameKey(LM, kKey, u"Renamed"_qs));
    EXPECT_FALSE(api.keyExists(LM, kKey));
    auto renamed = t.store.tree(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Renamed"_qs});
    ASSERT_TRUE(renamed && branch);
    // The key's own name is the one thing allowed to differ. Once it is set back, the comparison
    // covers the whole rest of the branch.
    renamed->name = branch->name;
    EXPECT_EQ(renamed, branch);

    // Another spelling of its own name is no clash.
    EXPECT_TRUE(api.renameKey(LM, u"SOFTWARE\\Nimbrel\\Renamed"_qs, u"RENAMED"_qs));
    EXPECT_EQ(api.enumSubKeys(LM, u"SOFTWARE\\Nimbrel"_qs), QStringList({u"RENAMED"_qs, u"Sibling"_qs}));

    EXPECT_FALSE(api.renameKey(LM, kKey, u"Other"_qs)) << "missing";
    EXPECT_FALSE(api.renameKey(LM, u""_qs, u"Other"_qs)) << "a root";
    // A name is refused if a neighbour has it in any spelling, if it contains a backslash, or if
    // it is empty. These raise an error, whereas a missing key or a root returns false.
    for (const QString &bad : {u"sibling"_qs, u"a\\b"_qs, QString()})
        expectError([&] { api.renameKey(LM, u"SOFTWARE\\Nimbrel\\Renamed"_qs, bad); },
                    "Unable to create the registry key");
    EXPECT_EQ(api.enumSubKeys(LM, u"SOFTWARE\\Nimbrel"_qs), QStringList({u"RENAMED"_qs, u"Sibling"_qs}));
}

TEST_F(RegistryApiTest, StoreThatCannotBeWrittenChangesNothing)
{
    api.createKey(LM, kKey + u"\\Telephony\\Ports\\Port 01"_qs);
    api.writeValue(LM, kKey, u"v"_qs, REG_SZ, u"before"_qs);
    // The empty path takes everything under the root, so the comparison at the end notices a
    // change in any key.
    const auto before = t.store.tree(LM, {});
    // Set before the lock is taken, so that each write below gives up soon instead of waiting out
    // a longer limit.
    t.store.setBusyTimeout(50);
    // Held until the end of the test, so all the writes below meet it while the reads still get
    // through.
    WriteLock lock(t.store.path());

    QElapsedTimer timer;
    timer.start();
    api.deleteKeyTree(LM, kKey);
    EXPECT_LT(timer.elapsed(), 5000) << "gives up on a key that resists deletion";
    // These calls fail without an error, and only lastStoreError tells. Creating and renaming a
    // key raise one instead.
    api.writeValue(LM, kKey, u"v"_qs, REG_SZ, u"after"_qs);
    api.deleteValue(LM, kKey, u"v"_qs);
    api.deleteKey(LM, kKey + u"\\Telephony\\Ports\\Port 01"_qs);
    expectError([&] { api.createKey(LM, u"SOFTWARE\\New"_qs); }, "Unable to create the registry key");
    EXPECT_TRUE(api.createKey(LM, kKey)) << "an existing key needs no write";
    expectError([&] { api.renameKey(LM, kKey, u"Renamed"_qs); }, "Unable to create the registry key");
    api.writeValueKeepingLatest(LM, kKey, u"w"_qs, REG_SZ, u"after"_qs, 0);
    EXPECT_FALSE(api.lastStoreError().isEmpty());

    EXPECT_EQ(api.readValue(LM, kKey, u"v"_qs, REG_SZ, u""_qs), RegData(u"before"_qs));
    EXPECT_EQ(t.store.tree(LM, {}), before);
}

TEST(RegistryApi, StoreThatCannotBeOpened)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"file"_qs), "a file, not a folder");
    // The path leads through a plain file as if it were a folder, so no database can be created
    // there whatever rights the user has.
    RegistryStore store(dir.filePath(u"file/registry.db"_qs));
    RegistryAPI api(store);
    // Reads on a store that does not open answer as if the key were missing. Creating a key is the
    // call that raises an error.
    EXPECT_FALSE(api.keyExists(LM, kKey));
    EXPECT_EQ(api.enumSubKeys(LM, kKey), std::nullopt);
    EXPECT_EQ(api.enumValues(LM, kKey), std::nullopt);
    EXPECT_EQ(api.readValue(LM, kKey, u"v"_qs, REG_DWORD, qint32(7)), RegData(qint32(7)));
    expectError([&] { api.createKey(LM, kKey); }, "Unable to create the registry key");

    // A store file that is no database reads as nothing and stays as it was.
    writeFile(dir.filePath(u"junk.db"_qs), "junk junk junk");
    // The API must not replace a file it cannot use. Both write attempts below have to leave its
    // bytes as they are, which the last line checks.
    RegistryStore junk(dir.filePath(u"junk.db"_qs));
    RegistryAPI onJunk(junk);
    EXPECT_FALSE(onJunk.keyExists(LM, kKey));
    EXPECT_EQ(onJunk.enumSubKeys(LM, u""_qs), std::nullopt);
    onJunk.writeValue(LM, kKey, u"v"_qs, REG_SZ, u"x"_qs);
    expectError([&] { onJunk.createKey(LM, kKey); }, "Unable to create the registry key");
    EXPECT_EQ(readFile(dir.filePath(u"junk.db"_qs)), QByteArray("junk junk junk"));
}

}  // namespace
}  // namespace tw::registry::test
