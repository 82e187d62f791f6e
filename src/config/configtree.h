#pragma once

#include "browser/explorersource.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace tw {

class Dialogs;

namespace db {
class Connection;
}

namespace config {

// One row of vw_Configuration, as the server returned it. A NULL number
// stays unset, so it equals neither 0 nor 1, as in the server's comparisons.
struct ConfigRow {
    std::optional<QString> nodeId;
    std::optional<QString> parentNodeId;
    std::optional<int> nodeType;
    std::optional<int> hasChildNodes;
    std::optional<QString> fullNodeName;
    std::optional<QString> nodeName;
    std::optional<QString> nodeValue;
};

// How the server compares text: SQLite exactly; SQL Server and MariaDB
// without regard to case and ignoring trailing spaces (their collations).
enum class TextMatch { Exact, ServerCollation };
TextMatch textMatchOf(const db::Connection &connection);

// Reads the whole view, in the order the server returns it. Throws DbError.
std::vector<ConfigRow> readConfiguration(db::Connection &connection);

// "System." + the node key without its final ".".
QString fullNameOfKey(const QString &nodeKey);

// The tree and the grid rows built in memory from one read of the view.
// They are what the per-query build below gives on the same rows: the same
// nodes, sibling order, grid rows and messages.
class ConfigTree {
public:
    ConfigTree() = default;
    ConfigTree(std::vector<ConfigRow> rows, TextMatch match);

    std::vector<ExplorerNode> buildTree(Dialogs &dialogs) const;
    // The leaves below a clicked container; nullopt after a message.
    std::optional<std::vector<ExplorerRow>> leavesOf(const QString &nodeKey, Dialogs &dialogs) const;

    const std::vector<ConfigRow> &rows() const { return m_rows; }

private:
    QString keyOf(const std::optional<QString> &text) const;

    std::vector<ConfigRow> m_rows;
    TextMatch m_match = TextMatch::Exact;
    // Row indexes in result order, by comparison key.
    QHash<QString, std::vector<int>> m_containersByParent;
    QHash<QString, std::vector<int>> m_leavesByParent;
    QHash<QString, std::vector<int>> m_byNodeId;
    QHash<QString, std::vector<int>> m_byFullName;
};

// The reference build: one bound query per step on the connection, as the
// window of old did it. Used to show that ConfigTree gives the same result.
// A failing query is told (formErrorText) and the build goes on.
class PerQueryConfigTree {
public:
    explicit PerQueryConfigTree(db::Connection &connection) : m_connection(connection) {}

    std::vector<ExplorerNode> buildTree(Dialogs &dialogs);
    std::optional<std::vector<ExplorerRow>> leavesOf(const QString &nodeKey, Dialogs &dialogs);

private:
    db::Connection &m_connection;
};

// The texts both builds show.
QString noConfigurationText();
QString nodeNotFoundText(const QString &fullName);

}  // namespace config
}  // namespace tw
