// The configuration explorer's source: descriptions from the configuration
// description file, and the tree and rows through read().
#include "configfixture.h"

#include "config/configexplorer.h"
#include "platform/db/dberror.h"
#include "platform/sqlite/sqliteconnection.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// The tests check ConfigExplorerSource from two sides: describe(), which answers from a
// description XML, and read(), buildTree() and rowsOf(), which answer from a database. The
// ConfigDescriptions fixture writes the XML below to a temporary folder and loads it before each
// test; the later tests build their own source over a deeply nested file, the shipped file and a
// small database. In the XML the first product repeats Alpha and Level with WRONG values, so a
// lookup that does not keep to the 4.0 product shows up at once.
const char *const Descriptions = R"(<?xml version="1.0"?>
<Root>
  <ZorvaConfigurationData>
    <Product name="Zorva3.0">
      <Node name="Alpha"><Node name="Level" type="WRONG" default="WRONG" min="WRONG" max="WRONG">Older product.</Node></Node>
    </Product>
    <Product name="Zorva4.0">
      <Node name="Alpha">
        <Node name="Level" type="String" default="Warning" min="" max="">
          Least severe event written to the log.
        </Node>
        <Node name="Folder" type="String" default="C:\Logs">Folder of the log files.</Node>
      </Node>
      <Node name="Alpha"><Node name="Other" type="Int" default="1" min="0" max="9">Under the second Alpha.</Node></Node>
      <Node name="Operator's Desk">
        <Node name="Operator's Ext" type="String" default="0" min="1" max="16">Extension of the console.</Node>
        <Node name="x' or '1'='1" type="Hostile" default="h" min="h" max="h">Named like an injection.</Node>
        <Node name="]/*|//Node[@name" type="Brackets" default="b" min="b" max="b">Named like a path.</Node>
      </Node>
    </Product>
  </ZorvaConfigurationData>
</Root>
)";

class ConfigDescriptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile f(dir.filePath(u"ZorvaConfigurationData.xml"_qs));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Descriptions);
        f.close();
        ASSERT_TRUE(source.loadDescriptions(dir.path()));
    }

    // Builds the whole text describe() has to return: seven labelled lines in a fixed order,
    // joined by \r\n with none after the last. An empty argument leaves its label with the
    // trailing space, as in "Type: ", so a missing attribute and an empty one look the same here.
    static QString lines(const char *name, const char *path, const char *type, const char *def, const char *min,
                         const char *max, const char *description)
    {
        return QStringList{u"Name: "_qs + QString::fromUtf8(name),          u"Full Path: "_qs + QString::fromUtf8(path),
                           u"Type: "_qs + QString::fromUtf8(type),          u"Default: "_qs + QString::fromUtf8(def),
                           u"Min: "_qs + QString::fromUtf8(min),            u"Max: "_qs + QString::fromUtf8(max),
                           u"Description: "_qs + QString::fromUtf8(description)}
            .join(u"\r\n"_qs);
    }

    QTemporaryDir dir;
    // Declared before source, which is constructed from it; members are built in declaration
    // order.
    test::ScriptedDialogs dialogs;
    ConfigExplorerSource source{dialogs};
};

TEST_F(ConfigDescriptions, LookupsByExactNames)
{
    // Name and Full Path echo the row's key and path, while the other five lines come from the XML
    // element the path leads to. Level's text sits between line breaks and spaces in the XML, and
    // the expected description shows that they are trimmed.
    const struct {
        const char *path;
        const char *name;
        QString expected;
    } cases[] = {
        {"System.Alpha.Level", "Level",
         lines("Level", "System.Alpha.Level", "String", "Warning", "", "", "Least severe event written to the log.")},
        // Missing attributes leave their lines bare.
        {"System.Alpha.Folder", "Folder",
         lines("Folder", "System.Alpha.Folder", "String", "C:\\Logs", "", "", "Folder of the log files.")},
        {"System.Operator's Desk.Operator's Ext", "Operator's Ext",
         lines("Operator's Ext", "System.Operator's Desk.Operator's Ext", "String", "0", "1", "16",
               "Extension of the console.")},
        {"System.Operator's Desk.x' or '1'='1", "x' or '1'='1",
         lines("x' or '1'='1", "System.Operator's Desk.x' or '1'='1", "Hostile", "h", "h", "h",
               "Named like an injection.")},
        {"System.Operator's Desk.]/*|//Node[@name", "]/*|//Node[@name",
         lines("]/*|//Node[@name", "System.Operator's Desk.]/*|//Node[@name", "Brackets", "b", "b", "b",
               "Named like a path.")},
        // A second element of the same name is searched too.
        {"System.Alpha.Other", "Other", lines("Other", "System.Alpha.Other", "Int", "1", "0", "9", "Under the second Alpha.")},
        // No element: every line bare.
        {"System.Alpha.Missing", "Missing", lines("Missing", "System.Alpha.Missing", "", "", "", "", "")},
        // Names compare with case.
        {"System.alpha.Level", "Level", lines("Level", "System.alpha.Level", "", "", "", "", "")},
        // Names built to escape a quoted or spliced query find nothing.
        {"System.Alpha.' or @name!='", "' or @name!='", lines("' or @name!='", "System.Alpha.' or @name!='", "", "", "", "", "")},
        {"System.Alpha.Level\"]|//*[\"", "x", lines("x", "System.Alpha.Level\"]|//*[\"", "", "", "", "", "")},
    };
    for (const auto &c : cases) {
        const ExplorerRow row{QString::fromUtf8(c.path), QString::fromUtf8(c.name), std::nullopt};
        EXPECT_EQ(source.describe(row), c.expected) << c.path;
    }
    // A name with a NUL in it would find its prefix if it were cut short.
    const ExplorerRow cut{u"System.Alpha.Level"_qs + QChar(u'\0') + u"x"_qs, u"Level"_qs, std::nullopt};
    // Level alone would give "Type: String", so the bare Type line shows that the full name, NUL
    // and x included, was compared.
    EXPECT_TRUE(source.describe(cut).contains(u"Type: \r\n"_qs));
}

TEST_F(ConfigDescriptions, MissingOrMalformedFileGivesBareLabels)
{
    // SetUp() already loaded a good file that describes Level. The bare lines below show that a
    // failed load drops the earlier descriptions instead of keeping them.
    EXPECT_FALSE(source.loadDescriptions(dir.filePath(u"nowhere"_qs)));
    const ExplorerRow row{u"System.Alpha.Level"_qs, u"Level"_qs, std::nullopt};
    EXPECT_EQ(source.describe(row), lines("Level", "System.Alpha.Level", "", "", "", "", ""));

    QFile f(dir.filePath(u"bad/ZorvaConfigurationData.xml"_qs));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"bad"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Neither element is closed, so this is not well-formed XML, and the load has to fail just as
    // it does for a missing file.
    f.write("<ZorvaConfigurationData><Product name='Zorva4.0'>");
    f.close();
    EXPECT_FALSE(source.loadDescriptions(dir.filePath(u"bad"_qs)));
    EXPECT_EQ(source.describe(row), lines("Level", "System.Alpha.Level", "", "", "", "", ""));
}

TEST(ConfigDescriptionFile, DeepNestingLoadsAndIsWalked)
{
    QTemporaryDir dir;
    QByteArray xml = "<ZorvaConfigurationData><Product name='Zorva4.0'>";
    QString path = u"System"_qs;
    // The path grows along with the XML, one ".n" for each opened element, so it ends as System
    // followed by 3000 names and leads to the innermost element.
    constexpr int Depth = 3000;
    for (int i = 0; i < Depth; ++i) {
        xml += "<Node name='n'>";
        path += u".n"_qs;
    }
    xml += "deep";
    for (int i = 0; i < Depth; ++i)
        xml += "</Node>";
    xml += "</Product></ZorvaConfigurationData>";
    QFile f(dir.filePath(u"ZorvaConfigurationData.xml"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    test::ScriptedDialogs dialogs;
    ConfigExplorerSource source(dialogs);
    ASSERT_TRUE(source.loadDescriptions(dir.path()));
    EXPECT_TRUE(source.describe({path, u"n"_qs, std::nullopt}).endsWith(u"Description: deep"_qs));
    // The outermost element has no text of its own. A description takes in the text of the
    // elements inside, so "deep" comes back here as well.
    EXPECT_TRUE(source.describe({u"System.n"_qs, u"n"_qs, std::nullopt}).endsWith(u"Description: deep"_qs));
}

// The shipped file describes the sample's leaves: each described leaf has
// all four attributes and a sentence; some are left bare on purpose.
TEST(ConfigDescriptionFile, ShippedFileDescribesTheSample)
{
    const QString folder = test::generatedSampleFolder();
    ASSERT_FALSE(folder.isEmpty());
    test::ScriptedDialogs dialogs;
    ConfigExplorerSource source(dialogs);
    ASSERT_TRUE(source.loadDescriptions(QStringLiteral(TW_SOURCE_DIR "/data")));
    db::SqliteConnection connection(QDir(folder).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    // Has to come before buildTree() and rowsOf(), which work from what this call kept.
    source.read(&connection);
    int described = 0, bare = 0;
    for (const ExplorerNode &node : source.buildTree()) {
        const auto rows = source.rowsOf(node.key);
        ASSERT_TRUE(rows);
        for (const ExplorerRow &row : *rows) {
            const QStringList lines = source.describe(row).split(u"\r\n"_qs);
            // The checks below index entries 2 and 6, Type and Description, so the size is
            // asserted first. A description with a \r\n inside would split into more than seven
            // and fail here.
            ASSERT_EQ(lines.size(), 7);
            // A leaf counts as bare by its empty Type alone; its description must then be empty
            // too, so one without a type is reported.
            if (lines[2] == u"Type: "_qs) {
                ++bare;
                EXPECT_EQ(lines[6], u"Description: "_qs);
                continue;
            }
            ++described;
            EXPECT_TRUE(lines[6].endsWith(u'.')) << lines[6].toStdString();
            // The label "Description: " takes 13 characters, so more than 30 means at least 18
            // characters of text.
            EXPECT_GT(lines[6].size(), 30) << row.path.toStdString();
        }
    }
    // Without these two checks an empty tree would pass, as the loop would have nothing to test.
    EXPECT_GT(described, 40);
    EXPECT_GT(bare, 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST(ConfigExplorerSourceRead, BuildsFromOneReadAndToldFailuresThrowFromRead)
{
    QTemporaryDir dir;
    db::SqliteConnection connection(dir.filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs,
                                    db::SqliteConnection::Open::CreateIfMissing);
    test::writeConfiguration(connection, test::standardConfiguration());
    test::ScriptedDialogs dialogs;
    ConfigExplorerSource source(dialogs);
    source.read(&connection);
    // What was read is kept: the view may go away after the read.
    connection.execute(u"DROP VIEW vw_Configuration"_qs);
    // The 16 rows are one top node, 8 containers and 7 leaves, and only the containers become
    // nodes.
    EXPECT_EQ(source.buildTree().size(), 8u);
    EXPECT_EQ(test::dumped(source.rowsOf(u"Operator's Desk."_qs)),
              QStringList{u"System.Operator's Desk.Operator's Ext | Operator's Ext | 5001"_qs});
    EXPECT_TRUE(source.fullKeyPath({u"System.Alpha.Level"_qs, u"Level"_qs, std::nullopt}).isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // With the view gone the same call fails, and the error reaches the caller as an exception.
    EXPECT_THROW(source.read(&connection), db::DbError);
}

}  // namespace
