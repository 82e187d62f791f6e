#pragma once

#include "browser/explorersource.h"

#include "platform/db/rowstore.h"

#include <QHash>
#include <QString>
#include <limits>
#include <optional>
#include <vector>

namespace tw {

class Dialogs;

namespace db {
class Connection;
}

namespace config {

// How the server compares text: SQLite exactly; SQL Server and MariaDB
// without regard to case and ignoring trailing spaces (their collations).
enum class TextMatch { Exact, ServerCollation };
TextMatch textMatchOf(const db::Connection &connection);

// "System." + the node key without its final ".".
QString fullNameOfKey(const QString &nodeKey);

// The tree and the grid rows built in memory from one read of the view.
// They are what the per-query build below gives on the same rows: the same
// nodes, sibling order, grid rows and messages.
class ConfigTree {
public:
    ConfigTree() = default;
    ConfigTree(ConfigTree &&) noexcept = default;
    ConfigTree &operator=(ConfigTree &&) noexcept = default;

    // Reads the whole view once, in the order the server returns it, and
    // compares texts as that server does. Throws DbError.
    static ConfigTree read(db::Connection &connection);

    qsizetype rowCount() const { return m_rows.rowCount(); }

    std::vector<ExplorerNode> buildTree(Dialogs &dialogs) const;
    // The leaves below a clicked container; nullopt after a message.
    std::optional<std::vector<ExplorerRow>> leavesOf(const QString &nodeKey, Dialogs &dialogs) const;

private:
    class Source;
    // The columns kept: the three keys first, in KeyOf's order.
    enum Kept { NodeId, ParentNodeId, FullNodeName, NodeName, NodeValue };
    enum class KeyOf { NodeId, ParentNodeId, FullNodeName };
    // cells: one per Kept column.
    void add(const std::vector<std::optional<QByteArrayView>> &cells, int nodeType, int hasChildNodes);
    // The bytes a text compares by; the key of a row's column, nullopt for NULL.
    QByteArray keyBytes(const QString &text) const;
    std::optional<QByteArrayView> keyOf(int row, KeyOf which) const;

    // A bit or number column; NullNumber for NULL, which equals neither 0
    // nor 1, as in the server's comparisons.
    static constexpr int NullNumber = std::numeric_limits<int>::min();
    struct Numbers {
        int nodeType = NullNumber;
        int hasChildNodes = NullNumber;
    };
    // Rows in result order, linked through m_next.
    struct Chain {
        int first = -1;
        int last = -1;
    };
    // What is known of one NodeID: the first row with it, and the rows
    // whose ParentNodeID it is.
    struct Node {
        int firstWithId = -1;
        Chain containers;
        Chain leaves;
    };

    TextMatch m_match = TextMatch::Exact;
    db::RowStore m_rows;
    // Under ServerCollation the folded keys the index points into; exact keys
    // point into m_rows.
    db::RowStore m_keys;
    std::vector<Numbers> m_numbers;
    std::vector<int> m_next;
    int m_firstTop = -1;
    QHash<QByteArrayView, Node> m_nodes;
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
