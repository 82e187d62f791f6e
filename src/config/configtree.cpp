#include "config/configtree.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QSet>
#include <array>

namespace tw::config {

namespace {

constexpr char16_t FormName[] = u"frmZorvaConfiguration";
constexpr char16_t BuildProcedure[] = u"ConstructTreeFromConfigurationTable";
constexpr char16_t ClickProcedure[] = u"regTree_NodeClick";
constexpr char16_t ViewName[] = u"vw_Configuration";

// The columns the explorer reads, in column::Index's order.
constexpr std::array<const char16_t *, 7> Columns = {u"NodeID",       u"ParentNodeID", u"NodeType", u"HasChildNodes",
                                                     u"FullNodeName", u"NodeName",     u"NodeValue"};
namespace column {
enum Index : std::size_t { NodeId, ParentNodeId, NodeType, HasChildNodes, FullNodeName, NodeName, NodeValue };
}

// A bit or tinyint as the drivers hand it over: "1", "true", or the raw
// byte of MariaDB's bit(1).
std::optional<int> numberOf(QByteArrayView bytes)
{
    bool ok = false;
    const int value = bytes.trimmed().toInt(&ok);
    if (ok)
        return value;
    if (bytes.size() == 1 && (bytes[0] == '\0' || bytes[0] == '\1'))
        return int(bytes[0]);
    const QByteArrayView word = bytes.trimmed();
    if (word.compare("true", Qt::CaseInsensitive) == 0)
        return 1;
    if (word.compare("false", Qt::CaseInsensitive) == 0)
        return 0;
    return std::nullopt;
}

// The cursor's column for each of Columns. Throws DbError for a missing one.
std::array<int, Columns.size()> columnsOf(db::Cursor &cursor)
{
    std::array<int, Columns.size()> at{};
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        at[i] = -1;
        for (int c = 0; c < cursor.columnCount(); ++c) {
            if (cursor.columnName(c).compare(QStringView(Columns[i]), Qt::CaseInsensitive) == 0) {
                at[i] = c;
                break;
            }
        }
        if (at[i] < 0)
            throw db::DbError(db::errc::ItemNotFound,
                              QCoreApplication::translate("tw::config::ConfigTree",
                                                          "Item cannot be found in the collection corresponding to "
                                                          "the requested name or ordinal."));
    }
    return at;
}

// One row of vw_Configuration as the per-query build reads it.
struct ConfigRow {
    std::optional<QString> nodeId;
    std::optional<QString> fullNodeName;
    std::optional<QString> nodeName;
    std::optional<QString> nodeValue;
    std::optional<int> hasChildNodes;
};

std::vector<ConfigRow> readRows(db::Cursor &cursor)
{
    const auto at = columnsOf(cursor);
    auto text = [&](std::size_t i) -> std::optional<QString> {
        if (cursor.isNull(at[i]))
            return std::nullopt;
        const QByteArrayView bytes = cursor.text(at[i]);
        return QString::fromUtf8(bytes.data(), bytes.size());
    };
    std::vector<ConfigRow> rows;
    while (cursor.next()) {
        const std::optional<int> children =
            cursor.isNull(at[column::HasChildNodes]) ? std::nullopt : numberOf(cursor.text(at[column::HasChildNodes]));
        rows.push_back({text(column::NodeId), text(column::FullNodeName), text(column::NodeName),
                        text(column::NodeValue), children});
    }
    return rows;
}

// The tree's nodes and their keys; a node along a full name is added once.
// A key is the full name after its first component up to a ".", with the
// ".", so every key of a name is a slice of the name with "." appended.
class TreeAssembler {
public:
    void addPath(const QString &fullNodeName)
    {
        const QString path = fullNodeName + u'.';
        const qsizetype start = path.indexOf(u'.') + 1;
        qsizetype previous = start - 1;
        qsizetype parent = -1;
        for (qsizetype dot = path.indexOf(u'.', start); dot >= 0; previous = dot, dot = path.indexOf(u'.', dot + 1)) {
            const QStringView key = QStringView(path).sliced(start, dot + 1 - start);
            auto known = m_index.constFind(key);
            if (known == m_index.constEnd()) {
                m_nodes.push_back({key.toString(), QStringView(path).sliced(previous + 1, dot - previous - 1).toString(),
                                   parent < 0 ? QString() : m_nodes[std::size_t(parent)].key});
                // The view lives in the node's own key, whose text stays put
                // when the vector moves the node.
                known = m_index.insert(QStringView(m_nodes.back().key), qsizetype(m_nodes.size()) - 1);
            }
            parent = *known;
        }
    }

    std::vector<ExplorerNode> take() { return std::move(m_nodes); }

private:
    std::vector<ExplorerNode> m_nodes;
    QHash<QStringView, qsizetype> m_index;
};

void tellFailure(Dialogs &dialogs, const db::DbError &error, QStringView procedure)
{
    dialogs.warning(formErrorText(error, procedure, FormName), QString());
}

// The text two values compare by, as the server compares them.
QString comparisonKey(const QString &text, TextMatch match)
{
    QString key = text;
    if (match == TextMatch::ServerCollation) {
        while (key.endsWith(u' '))
            key.chop(1);
        key = key.toCaseFolded();
    }
    return key;
}

// comparisonKey's ServerCollation key of UTF-8 text, as UTF-8. IDs and most
// names are ASCII, which folds without a round trip through UTF-16.
QByteArray collationKey(QByteArrayView text)
{
    while (text.endsWith(' '))
        text.chop(1);
    QByteArray key(text.data(), text.size());
    for (char &c : key) {
        if (uchar(c) >= 0x80)
            return comparisonKey(QString::fromUtf8(text), TextMatch::ServerCollation).toUtf8();
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return key;
}

// The two builds differ only in where rows come from. A source has a Row
// handle and a Key its NodeIDs compare by, and answers:
//   std::optional<Row> firstTopNode()          the first row with NodeType 0
//   std::vector<Row> containersBelow(Row)      HasChildNodes = 1, in result order
//   std::optional<Key> idKey(Row)              nullopt for a NULL NodeID
//   std::optional<QString> treePathOf(Row)     AddTreeNode's look-up, below
//   std::vector<Row> byFullName(QString)       enough to tell one from several
//   std::vector<ExplorerRow> leavesBelow(Row)  HasChildNodes = 0, in result order
// The per-query source throws DbError from any of them.

// AddTreeNode: failures pass without a message.
template <class Source>
void addTreeNode(Source &source, TreeAssembler &tree, const typename Source::Row &row)
{
    try {
        if (const std::optional<QString> path = source.treePathOf(row))
            tree.addPath(*path);
    } catch (const db::DbError &) {
    }
}

// ConstructTreeFromConfigurationTable, depth first without recursion, so a
// deep configuration cannot exhaust the stack. A node that is its own
// ancestor (a loop in ParentNodeID) is passed over instead of followed for ever.
template <class Source>
std::vector<ExplorerNode> build(Source &source, Dialogs &dialogs)
{
    using Row = typename Source::Row;
    using Key = typename Source::Key;
    TreeAssembler tree;
    std::vector<Row> containers;
    try {
        const std::optional<Row> top = source.firstTopNode();
        if (!top) {
            dialogs.message(noConfigurationText(), QString());
            return {};
        }
        containers = source.containersBelow(*top);
    } catch (const db::DbError &error) {
        tellFailure(dialogs, error, BuildProcedure);
        return {};
    }
    if (containers.empty()) {
        dialogs.message(noConfigurationText(), QString());
        return {};
    }

    struct Frame {
        std::vector<Row> children;
        std::size_t next = 0;
        std::optional<Key> key;
    };
    std::vector<Frame> stack;
    QSet<Key> onPath;
    stack.push_back({std::move(containers), 0, std::nullopt});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next == frame.children.size()) {
            if (frame.key)
                onPath.remove(*frame.key);
            stack.pop_back();
            continue;
        }
        const Row row = frame.children[frame.next++];
        const std::optional<Key> key = source.idKey(row);
        if (key && onPath.contains(*key))
            continue;
        std::vector<Row> below;
        try {
            below = source.containersBelow(row);
        } catch (const db::DbError &error) {
            tellFailure(dialogs, error, BuildProcedure);
            continue;
        }
        if (below.empty()) {
            addTreeNode(source, tree, row);
            continue;
        }
        if (key)
            onPath.insert(*key);
        stack.push_back({std::move(below), 0, key});
    }
    return tree.take();
}

template <class Source>
std::optional<std::vector<ExplorerRow>> leaves(Source &source, const QString &nodeKey, Dialogs &dialogs)
{
    if (nodeKey.compare(u"Root", Qt::CaseInsensitive) == 0)
        return std::vector<ExplorerRow>{};
    const QString fullName = fullNameOfKey(nodeKey);
    try {
        const auto found = source.byFullName(fullName);
        if (found.size() != 1) {
            dialogs.warning(nodeNotFoundText(fullName), QString());
            return std::nullopt;
        }
        return source.leavesBelow(found.front());
    } catch (const db::DbError &error) {
        tellFailure(dialogs, error, ClickProcedure);
        return std::nullopt;
    }
}

class QuerySource {
public:
    using Row = ConfigRow;
    using Key = QString;

    explicit QuerySource(db::Connection &connection) : m_connection(connection), m_match(textMatchOf(connection)) {}

    std::optional<Row> firstTopNode()
    {
        std::vector<ConfigRow> tops = select(u"NodeType", u"=0", {});
        return tops.empty() ? std::nullopt : std::optional(std::move(tops.front()));
    }
    std::vector<Row> containersBelow(const Row &parent)
    {
        return select(u"ParentNodeID", u" = ? AND %1 = 1", {bound(parent.nodeId)});
    }
    std::optional<Key> idKey(const Row &row) const
    {
        return row.nodeId ? std::optional(comparisonKey(*row.nodeId, m_match)) : std::nullopt;
    }
    std::optional<QString> treePathOf(const Row &row)
    {
        if (!row.nodeId || row.nodeId->isEmpty())
            return std::nullopt;
        const std::vector<ConfigRow> rows = select(u"NodeID", u" = ?", {*row.nodeId});
        if (rows.empty() || rows.front().hasChildNodes == 0)
            return std::nullopt;
        return rows.front().fullNodeName;
    }
    std::vector<Row> byFullName(const QString &fullName) { return select(u"FullNodeName", u" = ?", {fullName}); }
    std::vector<ExplorerRow> leavesBelow(const Row &parent)
    {
        std::vector<ExplorerRow> rows;
        for (const ConfigRow &leaf : select(u"ParentNodeID", u" = ? AND %1 = 0", {bound(parent.nodeId)}))
            rows.push_back({leaf.fullNodeName.value_or(QString()), leaf.nodeName.value_or(QString()), leaf.nodeValue});
        return rows;
    }

private:
    static QVariant bound(const std::optional<QString> &value) { return value ? QVariant(*value) : QVariant(); }

    // "SELECT * FROM vw_Configuration WHERE column" + condition, where %1 in
    // the condition stands for HasChildNodes.
    std::vector<ConfigRow> select(QStringView column, QStringView condition, const QVariantList &params)
    {
        const db::DbKind kind = m_connection.kind();
        QString where = condition.toString();
        if (where.contains(u"%1"))
            where = where.arg(db::quoteIdentifier(kind, u"HasChildNodes"));
        const QString sql = u"SELECT * FROM "_qs + db::quoteIdentifier(kind, ViewName) + u" WHERE "_qs
                            + db::quoteIdentifier(kind, column) + where;
        const auto cursor = m_connection.query(sql, params);
        return readRows(*cursor);
    }

    db::Connection &m_connection;
    TextMatch m_match;
};

}  // namespace

TextMatch textMatchOf(const db::Connection &connection)
{
    return connection.kind() == db::DbKind::Sqlite ? TextMatch::Exact : TextMatch::ServerCollation;
}

QString fullNameOfKey(const QString &nodeKey)
{
    QString key = nodeKey;
    if (key.endsWith(u'.'))
        key.chop(1);
    return u"System."_qs + key;
}

QString noConfigurationText()
{
    return QCoreApplication::translate("tw::config::ConfigTree", "No configuration data in the local SQL database");
}

QString nodeNotFoundText(const QString &fullName)
{
    //: %1 is the node's full name, e.g. System.Messaging.Retention.
    return QCoreApplication::translate("tw::config::ConfigTree",
                                       "Error, could not find node in configuration table by FullNodeName=%1")
        .arg(fullName);
}

// The in-memory source: rows are indexes into the tree's store, keys views
// of its key bytes.
// The in-memory source: rows are indexes into the tree's store, keys views
// of its key bytes.
class ConfigTree::Source {
public:
    using Row = int;
    using Key = QByteArrayView;

    explicit Source(const ConfigTree &tree) : m_tree(tree) {}

    std::optional<Row> firstTopNode() const
    {
        return m_tree.m_firstTop < 0 ? std::nullopt : std::optional(m_tree.m_firstTop);
    }
    std::vector<Row> containersBelow(Row parent) const { return chained(parent, &Node::containers); }
    std::optional<Key> idKey(Row row) const { return m_tree.keyOf(row, KeyOf::NodeId); }
    std::optional<QString> treePathOf(Row row) const
    {
        const std::optional<QByteArrayView> id = m_tree.m_rows.cell(row, Kept::NodeId);
        if (!id || id->isEmpty())
            return std::nullopt;
        const int first = m_tree.m_nodes.value(*m_tree.keyOf(row, KeyOf::NodeId)).firstWithId;
        if (m_tree.m_numbers[std::size_t(first)].hasChildNodes == 0 || m_tree.m_rows.isNull(first, Kept::FullNodeName))
            return std::nullopt;
        return m_tree.m_rows.text(first, Kept::FullNodeName);
    }
    // A click is rare enough to look through the rows instead of keeping an
    // index of every full name.
    std::vector<Row> byFullName(const QString &fullName) const
    {
        const QByteArray key = m_tree.keyBytes(fullName);
        std::vector<Row> found;
        for (int r = 0; r < int(m_tree.rowCount()) && found.size() < 2; ++r) {
            if (m_tree.keyOf(r, KeyOf::FullNodeName) == QByteArrayView(key))
                found.push_back(r);
        }
        return found;
    }
    std::vector<ExplorerRow> leavesBelow(Row parent) const
    {
        std::vector<ExplorerRow> rows;
        for (int leaf : chained(parent, &Node::leaves)) {
            const std::optional<QByteArrayView> value = m_tree.m_rows.cell(leaf, Kept::NodeValue);
            rows.push_back({m_tree.m_rows.text(leaf, Kept::FullNodeName), m_tree.m_rows.text(leaf, Kept::NodeName),
                            value ? std::optional(QString::fromUtf8(*value)) : std::nullopt});
        }
        return rows;
    }

private:
    std::vector<Row> chained(Row parent, Chain Node::*which) const
    {
        std::vector<Row> rows;
        const std::optional<QByteArrayView> key = m_tree.keyOf(parent, KeyOf::NodeId);
        if (!key)
            return rows;
        const auto node = m_tree.m_nodes.constFind(*key);
        if (node == m_tree.m_nodes.constEnd())
            return rows;
        for (int r = ((*node).*which).first; r >= 0; r = m_tree.m_next[std::size_t(r)])
            rows.push_back(r);
        return rows;
    }

    const ConfigTree &m_tree;
};

ConfigTree ConfigTree::read(db::Connection &connection)
{
    const auto cursor = connection.query(u"SELECT * FROM "_qs + db::quoteIdentifier(connection.kind(), ViewName));
    const auto at = columnsOf(*cursor);
    ConfigTree tree;
    tree.m_match = textMatchOf(connection);
    tree.m_rows = db::RowStore({u"NodeID"_qs, u"ParentNodeID"_qs, u"FullNodeName"_qs, u"NodeName"_qs, u"NodeValue"_qs});
    if (tree.m_match == TextMatch::ServerCollation)
        tree.m_keys = db::RowStore({u"NodeID"_qs, u"ParentNodeID"_qs, u"FullNodeName"_qs});
    auto cell = [&](column::Index c) -> std::optional<QByteArrayView> {
        return cursor->isNull(at[c]) ? std::nullopt : std::optional(cursor->text(at[c]));
    };
    auto number = [&](column::Index c) {
        const std::optional<QByteArrayView> bytes = cell(c);
        return (bytes ? numberOf(*bytes) : std::nullopt).value_or(NullNumber);
    };
    std::vector<std::optional<QByteArrayView>> cells(5);  // in Kept's order
    while (cursor->next()) {
        cells[Kept::NodeId] = cell(column::NodeId);
        cells[Kept::ParentNodeId] = cell(column::ParentNodeId);
        cells[Kept::FullNodeName] = cell(column::FullNodeName);
        cells[Kept::NodeName] = cell(column::NodeName);
        cells[Kept::NodeValue] = cell(column::NodeValue);
        tree.add(cells, number(column::NodeType), number(column::HasChildNodes));
    }
    return tree;
}

// Keeps a row and indexes it at once, while its bytes are at hand.
void ConfigTree::add(const std::vector<std::optional<QByteArrayView>> &cells, int nodeType, int hasChildNodes)
{
    const int row = int(m_rows.rowCount());
    m_rows.appendRow(cells);
    if (m_match == TextMatch::ServerCollation) {
        std::array<QByteArray, 3> folded;
        std::vector<std::optional<QByteArrayView>> keys(folded.size());
        for (std::size_t k = 0; k < folded.size(); ++k) {
            if (cells[k]) {
                folded[k] = collationKey(*cells[k]);
                keys[k] = QByteArrayView(folded[k]);
            }
        }
        m_keys.appendRow(keys);
    }
    m_numbers.push_back({nodeType, hasChildNodes});
    m_next.push_back(-1);
    if (m_firstTop < 0 && nodeType == 0)
        m_firstTop = row;
    if (const auto id = keyOf(row, KeyOf::NodeId)) {
        Node &node = m_nodes[*id];
        if (node.firstWithId < 0)
            node.firstWithId = row;
    }
    const auto parent = keyOf(row, KeyOf::ParentNodeId);
    if (!parent || (hasChildNodes != 0 && hasChildNodes != 1))
        return;
    Node &node = m_nodes[*parent];
    Chain &chain = hasChildNodes == 1 ? node.containers : node.leaves;
    if (chain.last >= 0)
        m_next[std::size_t(chain.last)] = row;
    else
        chain.first = row;
    chain.last = row;
}

QByteArray ConfigTree::keyBytes(const QString &text) const
{
    return m_match == TextMatch::Exact ? text.toUtf8() : collationKey(text.toUtf8());
}

std::optional<QByteArrayView> ConfigTree::keyOf(int row, KeyOf which) const
{
    return (m_match == TextMatch::Exact ? m_rows : m_keys).cell(row, int(which));
}

std::vector<ExplorerNode> ConfigTree::buildTree(Dialogs &dialogs) const
{
    Source source(*this);
    return build(source, dialogs);
}

std::optional<std::vector<ExplorerRow>> ConfigTree::leavesOf(const QString &nodeKey, Dialogs &dialogs) const
{
    Source source(*this);
    return leaves(source, nodeKey, dialogs);
}

std::vector<ExplorerNode> PerQueryConfigTree::buildTree(Dialogs &dialogs)
{
    QuerySource source(m_connection);
    return build(source, dialogs);
}

std::optional<std::vector<ExplorerRow>> PerQueryConfigTree::leavesOf(const QString &nodeKey, Dialogs &dialogs)
{
    QuerySource source(m_connection);
    return leaves(source, nodeKey, dialogs);
}

}  // namespace tw::config
