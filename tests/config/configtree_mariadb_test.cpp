// The configuration tree on the test server: the same rules as on SQLite,
// and the in-memory build equal to the per-query one, on small databases
// and on the sample the server was loaded with.
#include "configfixture.h"

#include "config/configtree.h"
#include "platform/connectionresolver.h"
#include "fixtures/mariadb.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// Runs the configuration tree against a MariaDB server, where names and ids compare differently
// than on SQLite. connectionWith() writes a small configuration into the ConfigTreeCases database,
// expectSameAsPerQuery() compares the in-memory build with the per-query one over that connection,
// and the test then reads a ConfigTree itself to look at leaves and messages. The small tests
// share that one database and rewrite its table, so runs at the same time against one server would
// disturb each other. The last test reads the loaded sample instead.
class ConfigTreeOnMariaDb : public ::testing::Test {
protected:
    std::shared_ptr<db::Connection> connectionWith(const std::vector<test::NodeRow> &rows)
    {
        // ConfigTreeCases has to exist before a connection can name it, so a connection without
        // that name creates it first. The database stays afterwards; writeConfiguration() drops
        // and recreates the view and the table, so rows of an earlier test do not remain.
        resolver.connect(test::mariadbConnectionString())
            ->execute(u"CREATE DATABASE IF NOT EXISTS ConfigTreeCases"_qs);
        auto connection = resolver.connect(test::mariadbConnectionString(u"ConfigTreeCases"_qs));
        test::writeConfiguration(*connection, rows);
        return connection;
    }

    db::ConnectionResolver resolver{{QString(), QStringLiteral("HOST1")}};
};

TEST_F(ConfigTreeOnMariaDb, SameRulesAsOnSqlite)
{
    const auto connection = connectionWith(test::standardConfiguration());
    EXPECT_EQ(test::dumped(test::expectSameAsPerQuery(*connection)),
              (QStringList{u"Zulu. | Zulu | "_qs, u"Zulu.Beta. | Beta | Zulu."_qs, u"Zulu.Empty. | Empty | Zulu."_qs,
                           u"Alpha. | Alpha | "_qs, u"Operator's Desk. | Operator's Desk | "_qs, u"Deep. | Deep | "_qs,
                           u"Deep.One. | One | Deep."_qs, u"Deep.One.Two. | Two | Deep.One."_qs}));
    const config::ConfigTree tree = config::ConfigTree::read(*connection);
    test::ScriptedDialogs dialogs;
    EXPECT_EQ(test::dumped(tree.leavesOf(u"Zulu.Beta."_qs, dialogs)),
              (QStringList{u"System.Zulu.Beta.Name | Name | x"_qs, u"System.Zulu.Beta.Missing | Missing | (NULL)"_qs}));
    EXPECT_EQ(test::dumped(tree.leavesOf(u"Operator's Desk."_qs, dialogs)),
              QStringList{u"System.Operator's Desk.Operator's Ext | Operator's Ext | 5001"_qs});
    EXPECT_EQ(test::dumped(tree.leavesOf(u"Zulu.Empty."_qs, dialogs)), QStringList{});
    // The server compares names without regard to case, and so does the
    // in-memory build on it.
    EXPECT_EQ(test::dumped(tree.leavesOf(u"alpha."_qs, dialogs)).size(), 2);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

TEST_F(ConfigTreeOnMariaDb, NoTopNodeAndDuplicateFullNames)
{
    {
        // The top node is recognised by type 0. Here System has type 1, so System.A below it is
        // not shown either.
        const auto connection = connectionWith({{"n01", nullptr, 1, 1, "System", nullptr},
                                                {"n02", "n01", 1, 1, "System.A", nullptr}});
        test::expectSameAsPerQuery(*connection);
        const config::ConfigTree tree = config::ConfigTree::read(*connection);
        test::ScriptedDialogs dialogs;
        EXPECT_TRUE(tree.buildTree(dialogs).empty());
        EXPECT_EQ(dialogs.shown, QStringList{u"message: No configuration data in the local SQL database"_qs});
    }
    const auto connection = connectionWith({{"n01", nullptr, 0, 1, "System", nullptr},
                                            {"n02", "n01", 1, 1, "System.Dup", nullptr},
                                            {"n03", "n01", 1, 1, "System.DUP", nullptr},
                                            {"n04", "n02", 2, 0, "System.Dup.Leaf", "1"}});
    // Keys that differ only in case are two nodes in the tree, though the lookup below takes them
    // for one name.
    EXPECT_EQ(test::dumped(test::expectSameAsPerQuery(*connection)),
              (QStringList{u"Dup. | Dup | "_qs, u"DUP. | DUP | "_qs}));
    const config::ConfigTree tree = config::ConfigTree::read(*connection);
    test::ScriptedDialogs dialogs;
    // System.Dup matches both n02 and n03, as the collation ignores case. A name found twice gives
    // the warning and no list, although n02 has a leaf.
    EXPECT_FALSE(tree.leavesOf(u"Dup."_qs, dialogs));
    EXPECT_EQ(dialogs.shown,
              QStringList{u"warning: Error, could not find node in configuration table by FullNodeName=System.Dup"_qs});
}

// IDs and names meet as the server's collation has them: case and trailing
// spaces aside, for ASCII and for other letters alike.
TEST_F(ConfigTreeOnMariaDb, KeysMatchWithoutCaseOrTrailingSpaces)
{
    // Each parent id is spelled differently from the id it refers to: "SYS-01  " for sys-01,
    // "aB-01 " for AB-01 and "Ab-02" for ab-02. An exact comparison would lose the chain at its
    // first link.
    const auto connection = connectionWith({{"sys-01", nullptr, 0, 1, "System", nullptr},
                                            {"AB-01", "SYS-01  ", 1, 1, "System.Über", nullptr},
                                            {"ab-02", "aB-01 ", 1, 1, "System.Über.Größe", nullptr},
                                            {"ab-03", "Ab-02", 2, 0, "System.Über.Größe.Wert", "3"}});
    EXPECT_EQ(test::dumped(test::expectSameAsPerQuery(*connection)),
              (QStringList{u"Über. | Über | "_qs, u"Über.Größe. | Größe | Über."_qs}));
    const config::ConfigTree tree = config::ConfigTree::read(*connection);
    test::ScriptedDialogs dialogs;
    // The key differs from the stored name in ü and Ö as well as in plain letters.
    EXPECT_EQ(test::dumped(tree.leavesOf(u"über.GRÖßE."_qs, dialogs)),
              QStringList{u"System.Über.Größe.Wert | Wert | 3"_qs});
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

TEST_F(ConfigTreeOnMariaDb, SampleInMemoryBuildEqualsPerQueryBuild)
{
    // writeConfiguration() must not run on this connection, as it would drop the Configuration
    // table and its view there.
    const auto connection = resolver.connect(test::mariadbConnectionString());
    const QStringList nodes = test::dumped(test::expectSameAsPerQuery(*connection));
    EXPECT_GT(nodes.size(), 20);
    EXPECT_TRUE(nodes.contains(u"Directory.Operator's Console. | Operator's Console | Directory."_qs));
}

}  // namespace
