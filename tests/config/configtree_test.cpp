// The configuration tree on SQLite: the container and leaf rules, the
// messages, and the in-memory build against the per-query one, on small
// databases and on the generated sample.
#include "configfixture.h"

#include "config/configtree.h"
#include "platform/db/dberror.h"
#include "platform/sqlite/sqliteconnection.h"
#include "sample/targets.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Checks config::ConfigTree, which reads the configuration once and then answers from memory,
// against small SQLite databases, the generated sample and a generated configuration of 700 rows.
// The fixture's connectionWith() writes the rows of a case, ConfigTree::read() takes them in,
// buildTree() lists the containers and leavesOf() the leaves directly below one key, with problems
// told through ScriptedDialogs. expectSameAsPerQuery() makes the same calls on PerQueryConfigTree,
// which works on the open connection, and compares nodes, rows and messages.
class ConfigTreeOnSqlite : public ::testing::Test {
protected:
    // Each call opens the same file again and rewrites the table, so a case sees only its own
    // rows. The next call replaces m_connection and destroys the old connection, so a reference
    // returned earlier must not be used after it.
    db::SqliteConnection &connectionWith(const std::vector<test::NodeRow> &rows)
    {
        m_connection = std::make_unique<db::SqliteConnection>(m_dir.filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs,
                                                              db::SqliteConnection::Open::CreateIfMissing);
        test::writeConfiguration(*m_connection, rows);
        return *m_connection;
    }

private:
    // Declared before m_connection and therefore destroyed after it: the connection is closed
    // before the folder with its file is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<db::SqliteConnection> m_connection;
};

const QString NoConfiguration = u"message: No configuration data in the local SQL database"_qs;

TEST_F(ConfigTreeOnSqlite, ContainersBecomeNodesDepthFirstInResultOrder)
{
    auto &connection = connectionWith(test::standardConfiguration());
    const std::vector<ExplorerNode> nodes = test::expectSameAsPerQuery(connection);
    // Beta and Empty follow Zulu before Alpha is reached, and siblings keep the order of the rows,
    // so Zulu comes before Alpha. The top node System and the leaves are not in the list.
    EXPECT_EQ(test::dumped(nodes), (QStringList{
                                       u"Zulu. | Zulu | "_qs,
                                       u"Zulu.Beta. | Beta | Zulu."_qs,
                                       u"Zulu.Empty. | Empty | Zulu."_qs,
                                       u"Alpha. | Alpha | "_qs,
                                       u"Operator's Desk. | Operator's Desk | "_qs,
                                       u"Deep. | Deep | "_qs,
                                       u"Deep.One. | One | Deep."_qs,
                                       u"Deep.One.Two. | Two | Deep.One."_qs,
                                   }));
}

TEST_F(ConfigTreeOnSqlite, ClickedContainerListsItsOwnLeaves)
{
    auto &connection = connectionWith(test::standardConfiguration());
    const config::ConfigTree tree = config::ConfigTree::read(connection);
    test::ScriptedDialogs dialogs;
    // An empty list and no list differ: dumped() writes "(none)" for the latter, so the {} cases
    // demand a result that is present but has no rows.
    const struct {
        const char16_t *key;
        QStringList rows;
    } cases[] = {
        // Mixed: its leaf, not its containers' leaves.
        {u"Zulu.", {u"System.Zulu.Size | Size | 5"_qs}},
        // Leaves only; NULL stays NULL.
        {u"Zulu.Beta.", {u"System.Zulu.Beta.Name | Name | x"_qs, u"System.Zulu.Beta.Missing | Missing | (NULL)"_qs}},
        {u"Zulu.Empty.", {}},
        {u"Alpha.", {u"System.Alpha.Level | Level | Information"_qs, u"System.Alpha.Folder | Folder | D:\\Logs"_qs}},
        {u"Operator's Desk.", {u"System.Operator's Desk.Operator's Ext | Operator's Ext | 5001"_qs}},
        {u"Deep.", {}},
        {u"Deep.One.Two.", {u"System.Deep.One.Two.Leaf | Leaf | deep"_qs}},
        {u"Root", {}},
        {u"rOOT", {}},
    };
    // rOOT shows that the root key is matched without regard to case, while names on SQLite are
    // matched exactly. One ScriptedDialogs serves the whole loop, so a message from any case fails
    // the check after it.
    for (const auto &c : cases)
        EXPECT_EQ(test::dumped(tree.leavesOf(QString::fromUtf16(c.key), dialogs)), c.rows)
            << QString::fromUtf16(c.key).toStdString();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

TEST_F(ConfigTreeOnSqlite, NoConfigurationIsToldOnceAndLeavesTheRootAlone)
{
    const std::vector<std::vector<test::NodeRow>> cases = {
        {},
        // No node of type 0.
        {{"n01", nullptr, 1, 1, "System", nullptr}, {"n02", "n01", 1, 1, "System.A", nullptr}},
        // A top node with leaves but no container.
        {{"n01", nullptr, 0, 1, "System", nullptr}, {"n02", "n01", 2, 0, "System.Leaf", "1"}},
        // Only the first top node counts; the second one's containers are not shown.
        {{"n01", nullptr, 0, 1, "System", nullptr},
         {"n02", nullptr, 0, 1, "System", nullptr},
         {"n03", "n02", 1, 1, "System.A", nullptr}},
    };
    for (const auto &rows : cases) {
        auto &connection = connectionWith(rows);
        const config::ConfigTree tree = config::ConfigTree::read(connection);
        test::ScriptedDialogs dialogs;
        EXPECT_TRUE(tree.buildTree(dialogs).empty());
        EXPECT_EQ(dialogs.shown, QStringList{NoConfiguration});
        test::expectSameAsPerQuery(connection);
    }
}

TEST_F(ConfigTreeOnSqlite, FullNameFoundTwiceOrNotAtAllIsAnError)
{
    auto &connection = connectionWith({
        {"n01", nullptr, 0, 1, "System", nullptr},
        {"n02", "n01", 1, 1, "System.Dup", nullptr},
        {"n03", "n01", 1, 1, "System.Dup", nullptr},
        {"n04", "n02", 2, 0, "System.Dup.Leaf", "1"},
        {"n05", "n01", 1, 1, "System.Other", nullptr},
    });
    // The two rows named System.Dup make one node, because both lead to the key "Dup.".
    const std::vector<ExplorerNode> nodes = test::expectSameAsPerQuery(connection);
    EXPECT_EQ(test::dumped(nodes), (QStringList{u"Dup. | Dup | "_qs, u"Other. | Other | "_qs}));

    const config::ConfigTree tree = config::ConfigTree::read(connection);
    test::ScriptedDialogs dialogs;
    // The lookup goes by full name and finds n02 and n03, so it gives a warning and no list,
    // although n04 is a leaf of n02.
    EXPECT_FALSE(tree.leavesOf(u"Dup."_qs, dialogs));
    // A key whose node went away since the tree was built.
    EXPECT_FALSE(tree.leavesOf(u"Gone.Away."_qs, dialogs));
    // SQLite compares exactly, so another case finds nothing.
    EXPECT_FALSE(tree.leavesOf(u"other."_qs, dialogs));
    EXPECT_EQ(dialogs.shown,
              (QStringList{u"warning: Error, could not find node in configuration table by FullNodeName=System.Dup"_qs,
                           u"warning: Error, could not find node in configuration table by FullNodeName=System.Gone.Away"_qs,
                           u"warning: Error, could not find node in configuration table by FullNodeName=System.other"_qs}));
}

TEST_F(ConfigTreeOnSqlite, OddNamesMatchThePerQueryBuild)
{
    // SQLite lets a VARCHAR primary key be NULL, so the row without an id can be written here.
    auto &connection = connectionWith({
        {"n01", nullptr, 0, 1, "System", nullptr},
        // Empty components, a NULL full name, a NULL id, a leaf flagged NULL.
        {"n02", "n01", 1, 1, "System..Gap", nullptr},
        {"n03", "n01", 1, 1, nullptr, nullptr},
        {nullptr, "n01", 1, 1, "System.NoId", nullptr},
        {"n05", "n01", 1, 1, "System.Bare", nullptr},
        {"n06", "n05", 1, 1, "System.Bare.Kid", nullptr},
        {"n07", "n06", 2, 0, "System.Bare.Kid.It's", "it's"},
    });
    // System..Gap has an empty name after System, which gives a node with the key "." and no text,
    // and Gap below it as ".Gap.". The rows with a NULL full name and with a NULL id add no node.
    const QStringList nodes = test::dumped(test::expectSameAsPerQuery(connection));
    EXPECT_EQ(nodes, (QStringList{u". |  | "_qs, u".Gap. | Gap | ."_qs, u"Bare. | Bare | "_qs,
                                  u"Bare.Kid. | Kid | Bare."_qs}));
}

TEST_F(ConfigTreeOnSqlite, ReadingWithoutTheViewThrows)
{
    auto &connection = connectionWith({});
    // The table stays; dropping the view is enough, since the configuration is read through it.
    connection.execute(u"DROP VIEW vw_Configuration"_qs);
    EXPECT_THROW(config::ConfigTree::read(connection), db::DbError);
}

TEST_F(ConfigTreeOnSqlite, PerQueryFailuresNameTheirProcedure)
{
    auto &connection = connectionWith({});
    connection.execute(u"DROP VIEW vw_Configuration"_qs);
    config::PerQueryConfigTree perQuery(connection);
    test::ScriptedDialogs dialogs;
    // Where ConfigTree::read() throws, the per-query tree tells the error in a dialog and returns:
    // an empty list from buildTree(), no list from leavesOf().
    EXPECT_TRUE(perQuery.buildTree(dialogs).empty());
    EXPECT_FALSE(perQuery.leavesOf(u"Alpha."_qs, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown[0].startsWith(u"warning: (error):"_qs));
    EXPECT_TRUE(dialogs.shown[0].endsWith(
        u") in procedure ConstructTreeFromConfigurationTable of Form frmZorvaConfiguration"_qs));
    EXPECT_TRUE(dialogs.shown[1].endsWith(u") in procedure regTree_NodeClick of Form frmZorvaConfiguration"_qs));
}

TEST(ConfigTreeOnSample, InMemoryBuildEqualsPerQueryBuild)
{
    const QString folder = test::generatedSampleFolder();
    ASSERT_FALSE(folder.isEmpty());
    db::SqliteConnection connection(QDir(folder).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    const QStringList nodes = test::dumped(test::expectSameAsPerQuery(connection));
    EXPECT_GT(nodes.size(), 20);
    EXPECT_TRUE(nodes.contains(u"Directory.Operator's Console. | Operator's Console | Directory."_qs));
    EXPECT_TRUE(nodes.contains(u"Integrations.Legacy. | Legacy | Integrations."_qs));
}

// The benchmark's generated configuration: exactly the nodes asked for, and
// every container a tree node.
TEST(ConfigTreeOnGeneratedConfiguration, HasTheNodesAskedForAndBuildsAlike)
{
    QTemporaryDir dir;
    constexpr int Nodes = 700;
    sample::writeSqliteFiles(dir.path(), 0, {}, Nodes);
    db::SqliteConnection connection(dir.filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    // rowCount() takes in the top node and the leaves too, so it equals the 700 asked for, while
    // the tree compared below has containers only.
    EXPECT_EQ(config::ConfigTree::read(connection).rowCount(), Nodes);
    // The top node is not among the nodes of buildTree(), so NodeType <> 0 leaves it out of the
    // count.
    const auto count = connection.query(u"SELECT COUNT(*) FROM vw_Configuration WHERE HasChildNodes = 1 AND NodeType <> 0"_qs);
    ASSERT_TRUE(count->next());
    const int containers = count->text(0).toByteArray().toInt();
    EXPECT_EQ(test::expectSameAsPerQuery(connection).size(), std::size_t(containers));
}

TEST(ConfigTreeKeys, FullNameOfKey)
{
    // The trailing dot goes and "System." is put in front, so "Alpha.Beta." becomes
    // "System.Alpha.Beta". The warnings of leavesOf() name nodes in this form.
    EXPECT_EQ(config::fullNameOfKey(u"Alpha.Beta."_qs), u"System.Alpha.Beta"_qs);
    EXPECT_EQ(config::fullNameOfKey(u"Operator's."_qs), u"System.Operator's"_qs);
}

}  // namespace
