/*
 * Tests the registry explorer's data source: the tree of keys below SOFTWARE\Nimbrel, the rows of
 * values for a clicked key, and the descriptions read from an XML file. The fixture writes
 * straight to a temporary store, the source reads it through RegistryAPI, and ScriptedDialogs
 * records the messages shown. Node keys are relative to the base key, end in a backslash and are
 * what rowsOf() takes; the paths in rows start at SOFTWARE and are what describe() takes.
 */
#include "registry/registryexplorer.h"

#include "platform/registry/regtestsupport.h"
#include "fixtures/scripteddialogs.h"

#include <QDir>

namespace tw::registry::test {
namespace {

const Root LM = Root::LocalMachine;

// Flattens nodes to "key|text|parentKey" in their given order, so one list comparison covers
// order, names and nesting: Backup below Zorva gives "Zorva\Backup\|Backup|Zorva\". A key directly
// below the base has nothing after the last bar.
QStringList keysOf(const std::vector<ExplorerNode> &nodes)
{
    QStringList out;
    for (const ExplorerNode &n : nodes)
        out << n.key + u'|' + n.text + u'|' + n.parentKey;
    return out;
}

class RegistryExplorerTest : public ::testing::Test {
protected:
    // Takes a path without a closing backslash, which would add an empty last part: "Zorva\Backup"
    // becomes SOFTWARE, Nimbrel, Zorva, Backup.
    QStringList key(const QString &below) { return QString(u"SOFTWARE\\Nimbrel\\"_qs + below).split(u'\\'); }

    // Creates the key if need be and writes the value, replacing one of the same name. A failed
    // ASSERT leaves only this helper, so the calling test still runs on.
    void value(const QString &below, const QString &name, quint32 type, const QByteArray &data)
    {
        t.store.createKey(LM, key(below));
        ASSERT_TRUE(t.store.setValue(LM, key(below), name, type, data));
    }

    // loadDescriptions() is given the directory, not the file, so the file name here must be the
    // one it looks for.
    void describeWith(const QByteArray &xml)
    {
        const QString file = t.dir.filePath(u"ZorvaRegistrySettings.xml"_qs);
        writeFile(file, xml);
        ASSERT_TRUE(source.loadDescriptions(t.dir.path()));
    }

    QString describe(const QString &path, const QString &name) { return source.describe({path, name, u""_qs}); }

    // The order matters: api is built from the store, and source from api and dialogs.
    TempStore t;
    RegistryAPI api{t.store};
    tw::test::ScriptedDialogs dialogs;
    RegistryExplorerSource source{api, dialogs};
};

// Five keys are created below the base, yet ten nodes come back, because the keys in between, such
// as Zorva\Logging, count as well. Parents come before their children, and siblings are sorted
// without regard to case: by character code, pellmar would come after Zorva.
TEST_F(RegistryExplorerTest, TreeIsDepthFirstInRegistryOrderWithEveryKey)
{
    t.store.createKey(LM, key(u"Zorva\\Logging\\Diagnostic Traces"_qs));
    t.store.createKey(LM, key(u"pellmar"_qs));
    t.store.createKey(LM, key(u"Zorva\\Backup"_qs));
    t.store.createKey(LM, key(u"Alpha"_qs));
    t.store.createKey(LM, key(u"Zorva\\Logging\\A\\B\\C\\D"_qs));
    // Lies beside the base key, not below it, so it must not appear in the tree.
    t.store.createKey(LM, u"SOFTWARE\\Other\\Ignored"_qs.split(u'\\'));

    EXPECT_EQ(keysOf(source.buildTree()),
              (QStringList{u"Alpha\\|Alpha|"_qs, u"pellmar\\|pellmar|"_qs, u"Zorva\\|Zorva|"_qs,
                           u"Zorva\\Backup\\|Backup|Zorva\\"_qs, u"Zorva\\Logging\\|Logging|Zorva\\"_qs,
                           u"Zorva\\Logging\\A\\|A|Zorva\\Logging\\"_qs,
                           u"Zorva\\Logging\\A\\B\\|B|Zorva\\Logging\\A\\"_qs,
                           u"Zorva\\Logging\\A\\B\\C\\|C|Zorva\\Logging\\A\\B\\"_qs,
                           u"Zorva\\Logging\\A\\B\\C\\D\\|D|Zorva\\Logging\\A\\B\\C\\"_qs,
                           u"Zorva\\Logging\\Diagnostic Traces\\|Diagnostic Traces|Zorva\\Logging\\"_qs}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Values come in the order they were written, not by name: Size stays ahead of Name.
TEST_F(RegistryExplorerTest, RowsInRegistryOrderAndRootHasNone)
{
    // A DWORD is shown as a signed number, so this one reads -1.
    value(u"Alpha\\Beta"_qs, u"Size"_qs, REG_DWORD, dwordBytes(0xFFFFFFFFu));
    value(u"Alpha\\Beta"_qs, u"Name"_qs, REG_SZ, text("Zentrale"));
    value(u"Alpha\\Beta"_qs, u"Raw"_qs, REG_BINARY, QByteArray("\x01\x02\x0a\xab\xff", 5));
    // Only REG_SZ is shown as text here; an expandable string appears as its stored bytes, two hex
    // digits and a space each. The length is passed because the data contains zeros.
    value(u"Alpha\\Beta"_qs, u"Path"_qs, REG_EXPAND_SZ, QByteArray("%\0\0\0", 4));
    t.store.createKey(LM, key(u"Empty"_qs));
    source.buildTree();

    const auto rows = source.rowsOf(u"Alpha\\Beta\\"_qs);
    ASSERT_TRUE(rows);
    const QString path = u"SOFTWARE\\Nimbrel\\Alpha\\Beta\\"_qs;
    const std::vector<ExplorerRow> expected{{path, u"Size"_qs, u"-1"_qs},
                                            {path, u"Name"_qs, u"Zentrale"_qs},
                                            {path, u"Raw"_qs, u"01 02 0A AB FF "_qs},
                                            {path, u"Path"_qs, u"25 00 00 00 "_qs}};
    ASSERT_EQ(rows->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*rows)[i].path, expected[i].path);
        EXPECT_EQ((*rows)[i].key, expected[i].key);
        EXPECT_EQ((*rows)[i].value, expected[i].value);
    }
    EXPECT_EQ(source.fullKeyPath((*rows)[0]), u"HKLM\\SOFTWARE\\Nimbrel\\Alpha\\Beta\\Size"_qs);

    // The root node has no values to show. Its name is accepted in either case and gives an empty
    // list, which differs from the missing result that stands for a failed read.
    for (const QString &root : {u"Root"_qs, u"ROOT"_qs}) {
        const auto none = source.rowsOf(root);
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->empty());
    }
    const auto empty = source.rowsOf(u"Empty\\"_qs);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(RegistryExplorerTest, KeyDeletedAfterTheTreeWasBuiltIsTold)
{
    value(u"Alpha"_qs, u"Size"_qs, REG_DWORD, dwordBytes(3));
    ASSERT_EQ(source.buildTree().size(), 1u);
    t.store.deleteTree(LM, key(u"Alpha"_qs));

    // The node is still in the tree but its key is gone: there is no list at all, and one warning
    // is shown.
    EXPECT_FALSE(source.rowsOf(u"Alpha\\"_qs));
    ASSERT_EQ(dialogs.shown.size(), 1);
    // Only the start and the end are compared; the wording inside the brackets is left open.
    EXPECT_TRUE(dialogs.shown[0].startsWith(u"warning: (error):1001 ("_qs)) << dialogs.shown[0].toStdString();
    EXPECT_TRUE(dialogs.shown[0].endsWith(u") in procedure regTree_NodeClick of Form frmRegistry"_qs));
}

TEST_F(RegistryExplorerTest, ValuesWrittenAfterTheTreeWasBuiltShowOnTheNextClick)
{
    value(u"Alpha"_qs, u"Size"_qs, REG_DWORD, dwordBytes(3));
    source.buildTree();
    ASSERT_EQ(source.rowsOf(u"Alpha\\"_qs)->front().value, u"3"_qs);
    // Another process writes: the same size of file, the same second.
    value(u"Alpha"_qs, u"Size"_qs, REG_DWORD, dwordBytes(4));
    // The click must read the store again without a new buildTree(). A cached copy checked by file
    // size and time would still show 3.
    EXPECT_EQ(source.rowsOf(u"Alpha\\"_qs)->front().value, u"4"_qs);
    value(u"Alpha"_qs, u"Added"_qs, REG_SZ, text("x"));
    EXPECT_EQ(source.rowsOf(u"Alpha\\"_qs)->size(), 2u);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(RegistryExplorerTest, UnreadableStoreIsToldOnceAndLeavesTheRootAlone)
{
    // Replaces the store file with 4096 bytes that are no registry data.
    writeFile(t.store.path(), QByteArray(4096, 'x'));
    EXPECT_TRUE(source.buildTree().empty());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(u"warning: (error):1001 ("_qs));
    // The procedure named tells which step failed: building the tree here, regTree_NodeClick when
    // a row list cannot be read.
    EXPECT_TRUE(dialogs.shown[0].endsWith(u") in procedure ConstructTreeFromRegistry of Form frmRegistry"_qs));
}

TEST_F(RegistryExplorerTest, MissingProductKeyGivesTheRootAlone)
{
    // The base key itself is missing: it cannot be listed, which is told once.
    t.store.createKey(LM, u"SOFTWARE\\Other"_qs.split(u'\\'));
    EXPECT_TRUE(source.buildTree().empty());
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(RegistryExplorerTest, ReadingNeverWritesTheStore)
{
    value(u"Alpha"_qs, u"Size"_qs, REG_DWORD, dwordBytes(3));
    const QByteArray before = readFile(t.store.path());
    source.buildTree();
    source.rowsOf(u"Alpha\\"_qs);
    // The failing path is included, since looking up a missing key must not create it.
    source.rowsOf(u"Missing\\"_qs);
    EXPECT_EQ(readFile(t.store.path()), before);
}

// The first Alpha lies outside RegKeys and carries a wrong type, so a search that ignores the
// enclosing element would find it first. The markup inside the Size text must be flattened to
// plain words. The name with quotes and XPath signs must be matched as plain text, and Delta
// checks deeper nesting.
const QByteArray Descriptions = R"(<?xml version="1.0" encoding="UTF-8"?>
<Settings>
  <Intro><RegKey name="SOFTWARE"><RegKey name="Nimbrel"><RegKey name="Alpha">
    <RegVal name="Size" type="WRONG" default="0">Outside RegKeys.</RegVal>
  </RegKey></RegKey></RegKey></Intro>
  <Groups>
    <RegKeys>
      <RegKey name="SOFTWARE"><RegKey name="Nimbrel">
        <RegKey name="Alpha">
          <RegVal name="Size" type="REG_DWORD" default="14">Days kept, <b>at most</b> 90.</RegVal>
          <RegVal name="NoAttributes">Bare.</RegVal>
          <RegVal name="q'] | //*[@x='">Hostile but real.</RegVal>
          <RegKey name="Beta"><RegKey name="Gamma"><RegKey name="Delta">
            <RegVal name="Deep" type="REG_SZ" default="">Four levels down.</RegVal>
          </RegKey></RegKey></RegKey>
        </RegKey>
      </RegKey></RegKey>
    </RegKeys>
  </Groups>
</Settings>
)";

TEST_F(RegistryExplorerTest, DescribesByNestedKeysAndValueName)
{
    describeWith(Descriptions);
    const QString alpha = u"SOFTWARE\\Nimbrel\\Alpha\\"_qs;
    // Names match by exact case, so "size" and "alpha" find nothing. A value must lie directly in
    // the key asked for: Deep is not found from Beta. The name with a zero character must be
    // compared at full length; cut at the zero it would match Size.
    const struct {
        QString path;
        QString name;
        QString text;
    } cases[] = {
        {alpha, u"Size"_qs, u"Name: Size\r\nType: REG_DWORD\r\nDefault: 14\r\nDescription: Days kept, at most 90."_qs},
        {alpha, u"NoAttributes"_qs, u"Name: NoAttributes\r\nType: \r\nDefault: \r\nDescription: Bare."_qs},
        {alpha, u"q'] | //*[@x='"_qs, u"Name: q'] | //*[@x='\r\nType: \r\nDefault: \r\nDescription: Hostile but real."_qs},
        {alpha + u"Beta\\Gamma\\Delta\\"_qs, u"Deep"_qs,
         u"Name: Deep\r\nType: REG_SZ\r\nDefault: \r\nDescription: Four levels down."_qs},
        // Not found: the labels stay.
        {alpha, u"size"_qs, u"Name: size\r\nType: \r\nDefault: \r\nDescription: "_qs},
        {u"SOFTWARE\\Nimbrel\\alpha\\"_qs, u"Size"_qs, u"Name: Size\r\nType: \r\nDefault: \r\nDescription: "_qs},
        {alpha, u"Missing"_qs, u"Name: Missing\r\nType: \r\nDefault: \r\nDescription: "_qs},
        {alpha + u"Beta\\"_qs, u"Deep"_qs, u"Name: Deep\r\nType: \r\nDefault: \r\nDescription: "_qs},
        {alpha, u"'] | //*[@x='"_qs, u"Name: '] | //*[@x='\r\nType: \r\nDefault: \r\nDescription: "_qs},
        {u"SOFTWARE\\Nimbrel\\'] | //RegVal[@name='Size\\"_qs, u"Size"_qs,
         u"Name: Size\r\nType: \r\nDefault: \r\nDescription: "_qs},
        {alpha, u"Size\0x"_qs, u"Name: Size\0x\r\nType: \r\nDefault: \r\nDescription: "_qs},
        {u""_qs, u""_qs, u"Name: \r\nType: \r\nDefault: \r\nDescription: "_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(c.path, c.name), c.text) << c.path.toStdString() << " " << c.name.toStdString();

    // A path far deeper than any description: nothing found, no crash.
    EXPECT_EQ(describe(alpha + u"x\\"_qs.repeated(100000), u"Size"_qs),
              u"Name: Size\r\nType: \r\nDefault: \r\nDescription: "_qs);
}

TEST_F(RegistryExplorerTest, MissingOrBrokenDescriptionFileGivesBareLabels)
{
    EXPECT_FALSE(source.loadDescriptions(t.dir.path()));
    EXPECT_EQ(describe(u"SOFTWARE\\Nimbrel\\Alpha\\"_qs, u"Size"_qs),
              u"Name: Size\r\nType: \r\nDefault: \r\nDescription: "_qs);

    // A good file is loaded first, so the failed load after it must also drop the descriptions
    // already held.
    describeWith(Descriptions);
    writeFile(t.dir.filePath(u"ZorvaRegistrySettings.xml"_qs), "<RegKeys><RegKey name=\"SOFTWARE\">");
    EXPECT_FALSE(source.loadDescriptions(t.dir.path()));
    EXPECT_EQ(describe(u"SOFTWARE\\Nimbrel\\Alpha\\"_qs, u"Size"_qs),
              u"Name: Size\r\nType: \r\nDefault: \r\nDescription: "_qs);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Reads the file in the source tree through loadDescriptionFile(), which takes the file itself and
// not its directory. Finding the type shows that the entry exists, and the last check that its
// description is not blank.
TEST(RegistryDescriptionFile, ShippedFileIsWellFormedAndDescribesTheSample)
{
    TempStore t;
    RegistryAPI api{t.store};
    tw::test::ScriptedDialogs dialogs;
    RegistryExplorerSource source{api, dialogs};
    ASSERT_TRUE(source.loadDescriptionFile(QStringLiteral(TW_SOURCE_DIR "/data/ZorvaRegistrySettings.xml")));
    const QString text = source.describe({u"SOFTWARE\\Nimbrel\\Zorva\\Backup\\"_qs, u"Retain Days"_qs, u""_qs});
    EXPECT_TRUE(text.contains(u"Type: REG_DWORD\r\n"_qs)) << text.toStdString();
    EXPECT_FALSE(text.endsWith(u"Description: "_qs));
}

}  // namespace
}  // namespace tw::registry::test
