#pragma once

// Small configurations written into a database with a vw_Configuration
// view, and the comparison of the in-memory build with the per-query one.
#include "browser/explorersource.h"
#include "config/configtree.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "fixtures/printers.h"
#include "fixtures/scripteddialogs.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

namespace tw::test {

struct NodeRow {
    const char *id;
    const char *parent;  // nullptr: NULL
    int type;
    int hasChildNodes;
    const char *fullName;
    const char *value;  // nullptr: NULL
};

// The ids sort in the order the rows are written, so a server that scans by
// primary key returns them in that order too. Names are not in alphabetical
// order, so result order shows.
inline const std::vector<NodeRow> &standardConfiguration()
{
    static const std::vector<NodeRow> rows = {
        {"n01", nullptr, 0, 1, "System", nullptr},
        {"n02", "n01", 1, 1, "System.Zulu", nullptr},                    // containers and a leaf
        {"n03", "n02", 1, 1, "System.Zulu.Beta", nullptr},               // leaves only
        {"n04", "n02", 1, 1, "System.Zulu.Empty", nullptr},              // nothing below
        {"n05", "n01", 1, 1, "System.Alpha", nullptr},
        {"n06", "n01", 1, 1, "System.Operator's Desk", nullptr},
        {"n07", "n01", 1, 1, "System.Deep", nullptr},
        {"n08", "n07", 1, 1, "System.Deep.One", nullptr},
        {"n09", "n08", 1, 1, "System.Deep.One.Two", nullptr},
        {"n10", "n02", 2, 0, "System.Zulu.Size", "5"},
        {"n11", "n03", 2, 0, "System.Zulu.Beta.Name", "x"},
        {"n12", "n03", 2, 0, "System.Zulu.Beta.Missing", nullptr},
        {"n13", "n05", 2, 0, "System.Alpha.Level", "Information"},
        {"n14", "n06", 2, 0, "System.Operator's Desk.Operator's Ext", "5001"},
        {"n15", "n09", 2, 0, "System.Deep.One.Two.Leaf", "deep"},
        {"n16", "n05", 2, 0, "System.Alpha.Folder", "D:\\Logs"},
    };
    return rows;
}

// Creates the table and the view and writes the rows, all values bound.
inline void writeConfiguration(db::Connection &connection, const std::vector<NodeRow> &rows)
{
    const auto q = [&](const QString &name) { return db::quoteIdentifier(connection.kind(), name); };
    connection.execute(u"DROP VIEW IF EXISTS "_qs + q(u"vw_Configuration"_qs));
    connection.execute(u"DROP TABLE IF EXISTS "_qs + q(u"Configuration"_qs));
    connection.execute(u"CREATE TABLE "_qs + q(u"Configuration"_qs) + u" (NodeID VARCHAR(40) PRIMARY KEY, "
                       "ParentNodeID VARCHAR(40), NodeType INT, HasChildNodes INT, FullNodeName VARCHAR(255), "
                       "NodeName VARCHAR(64), NodeValue VARCHAR(255))"_qs);
    connection.execute(u"CREATE VIEW "_qs + q(u"vw_Configuration"_qs) + u" AS SELECT * FROM "_qs
                       + q(u"Configuration"_qs));
    for (const NodeRow &row : rows) {
        const QString full = QString::fromUtf8(row.fullName);
        const auto text = [](const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        connection.execute(u"INSERT INTO "_qs + q(u"Configuration"_qs) + u" VALUES (?, ?, ?, ?, ?, ?, ?)"_qs,
                           {text(row.id), text(row.parent), row.type, row.hasChildNodes, full,
                            full.mid(full.lastIndexOf(u'.') + 1), text(row.value)});
    }
}

inline QStringList dumped(const std::vector<ExplorerNode> &nodes)
{
    QStringList out;
    for (const ExplorerNode &n : nodes)
        out << n.key + u" | "_qs + n.text + u" | "_qs + n.parentKey;
    return out;
}

inline QStringList dumped(const std::optional<std::vector<ExplorerRow>> &rows)
{
    if (!rows)
        return {u"(none)"_qs};
    QStringList out;
    for (const ExplorerRow &r : *rows)
        out << r.path + u" | "_qs + r.key + u" | "_qs + (r.value ? *r.value : u"(NULL)"_qs);
    return out;
}

// Both builds over the same connection: the same nodes in the same order,
// the same rows for every node, the root and a key that is not there, and
// the same messages. Returns the in-memory tree.
inline std::vector<ExplorerNode> expectSameAsPerQuery(db::Connection &connection)
{
    ScriptedDialogs memoryDialogs, queryDialogs;
    const config::ConfigTree memory = config::ConfigTree::read(connection);
    config::PerQueryConfigTree perQuery(connection);
    const std::vector<ExplorerNode> nodes = memory.buildTree(memoryDialogs);
    EXPECT_EQ(dumped(nodes), dumped(perQuery.buildTree(queryDialogs)));
    QStringList keys{u"Root"_qs, u"No.Such.Node."_qs};
    for (const ExplorerNode &n : nodes)
        keys << n.key;
    for (const QString &key : keys)
        EXPECT_EQ(dumped(memory.leavesOf(key, memoryDialogs)), dumped(perQuery.leavesOf(key, queryDialogs)))
            << key.toStdString();
    EXPECT_EQ(memoryDialogs.shown, queryDialogs.shown);
    return nodes;
}

}  // namespace tw::test
