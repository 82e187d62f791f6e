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

// The columns the explorer reads, in ConfigRow's order.
constexpr std::array<const char16_t *, 7> Columns = {u"NodeID",       u"ParentNodeID", u"NodeType", u"HasChildNodes",
                                                     u"FullNodeName", u"NodeName",     u"NodeValue"};

// A bit or tinyint as the drivers hand it over: "1", "true", or the raw
// byte of MariaDB's bit(1).
std::optional<int> numberOf(QByteArrayView bytes)
{
    bool ok = false;
    const int value = bytes.toByteArray().trimmed().toInt(&ok);
    if (ok)
        return value;
    if (bytes.size() == 1 && (bytes[0] == '\0' || bytes[0] == '\1'))
        return int(bytes[0]);
    const QByteArray lower = bytes.toByteArray().trimmed().toLower();
    if (lower == "true")
        return 1;
    if (lower == "false")
        return 0;
    return std::nullopt;
}

std::vector<ConfigRow> readRows(db::Cursor &cursor)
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
    auto text = [&](std::size_t i) -> std::optional<QString> {
        if (cursor.isNull(at[i]))
            return std::nullopt;
        const QByteArrayView bytes = cursor.text(at[i]);
        return QString::fromUtf8(bytes.data(), bytes.size());
    };
    auto number = [&](std::size_t i) -> std::optional<int> {
        if (cursor.isNull(at[i]))
            return std::nullopt;
        return numberOf(cursor.text(at[i]));
    };
    std::vector<ConfigRow> rows;
    while (cursor.next())
        rows.push_back({text(0), text(1), number(2), number(3), text(4), text(5), text(6)});
    return rows;
}

// What a build asks of the view; each answer is in result order.
class RowSource {
public:
    virtual ~RowSource() = default;
    // All may throw DbError.
    virtual std::vector<ConfigRow> topNodes() = 0;
    virtual std::vector<ConfigRow> containersBelow(const std::optional<QString> &nodeId) = 0;
    virtual std::vector<ConfigRow> nodeById(const QString &nodeId) = 0;
    virtual std::vector<ConfigRow> byFullName(const QString &fullName) = 0;
    virtual std::vector<ConfigRow> leavesBelow(const std::optional<QString> &nodeId) = 0;
};

// The tree's nodes and their keys; a node along a full name is added once.
class TreeAssembler {
public:
    void addPath(const QString &fullNodeName)
    {
        const QStringList parts = fullNodeName.split(u'.');
        QString key;
        QString parentKey;
        for (qsizetype level = 1; level < parts.size(); ++level) {
            key += parts[level] + u'.';
            if (!m_keys.contains(key)) {
                m_keys.insert(key);
                m_nodes.push_back({key, parts[level], parentKey});
            }
            parentKey = key;
        }
    }

    std::vector<ExplorerNode> take() { return std::move(m_nodes); }

private:
    std::vector<ExplorerNode> m_nodes;
    QSet<QString> m_keys;
};

void tellFailure(Dialogs &dialogs, const db::DbError &error, QStringView procedure)
{
    dialogs.warning(formErrorText(error, procedure, FormName), QString());
}

// The text two values compare by, as the server compares them.
QString comparisonKey(const std::optional<QString> &text, TextMatch match)
{
    QString key = text.value_or(QString());
    if (match == TextMatch::ServerCollation) {
        while (key.endsWith(u' '))
            key.chop(1);
        key = key.toCaseFolded();
    }
    return key;
}

// AddTreeNode: failures pass without a message.
void addTreeNode(RowSource &source, TreeAssembler &tree, const std::optional<QString> &nodeId)
{
    if (!nodeId || nodeId->isEmpty())
        return;
    try {
        const std::vector<ConfigRow> rows = source.nodeById(*nodeId);
        if (rows.empty() || rows.front().hasChildNodes == 0 || !rows.front().fullNodeName)
            return;
        tree.addPath(*rows.front().fullNodeName);
    } catch (const db::DbError &) {
    }
}

// ConstructTreeFromConfigurationTable, depth first without recursion, so a
// deep configuration cannot exhaust the stack. A node that is its own
// ancestor (a loop in ParentNodeID) is passed over instead of followed for ever.
std::vector<ExplorerNode> build(RowSource &source, Dialogs &dialogs, TextMatch match)
{
    TreeAssembler tree;
    std::vector<ConfigRow> containers;
    try {
        const std::vector<ConfigRow> tops = source.topNodes();
        if (tops.empty()) {
            dialogs.message(noConfigurationText(), QString());
            return {};
        }
        containers = source.containersBelow(tops.front().nodeId);
    } catch (const db::DbError &error) {
        tellFailure(dialogs, error, BuildProcedure);
        return {};
    }
    if (containers.empty()) {
        dialogs.message(noConfigurationText(), QString());
        return {};
    }

    struct Frame {
        std::vector<ConfigRow> children;
        std::size_t next = 0;
        QString key;
    };
    std::vector<Frame> stack;
    QSet<QString> onPath;
    stack.push_back({std::move(containers), 0, QString()});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next == frame.children.size()) {
            onPath.remove(frame.key);
            stack.pop_back();
            continue;
        }
        const std::optional<QString> id = frame.children[frame.next++].nodeId;
        const QString key = comparisonKey(id, match);
        if (id && onPath.contains(key))
            continue;
        std::vector<ConfigRow> below;
        try {
            below = source.containersBelow(id);
        } catch (const db::DbError &error) {
            tellFailure(dialogs, error, BuildProcedure);
            continue;
        }
        if (below.empty()) {
            addTreeNode(source, tree, id);
            continue;
        }
        if (id)
            onPath.insert(key);
        stack.push_back({std::move(below), 0, id ? key : QString()});
    }
    return tree.take();
}

std::optional<std::vector<ExplorerRow>> leaves(RowSource &source, const QString &nodeKey, Dialogs &dialogs)
{
    if (nodeKey.compare(u"Root", Qt::CaseInsensitive) == 0)
        return std::vector<ExplorerRow>{};
    const QString fullName = fullNameOfKey(nodeKey);
    try {
        const std::vector<ConfigRow> found = source.byFullName(fullName);
        if (found.size() != 1) {
            dialogs.warning(nodeNotFoundText(fullName), QString());
            return std::nullopt;
        }
        std::vector<ExplorerRow> rows;
        for (const ConfigRow &leaf : source.leavesBelow(found.front().nodeId))
            rows.push_back({leaf.fullNodeName.value_or(QString()), leaf.nodeName.value_or(QString()), leaf.nodeValue});
        return rows;
    } catch (const db::DbError &error) {
        tellFailure(dialogs, error, ClickProcedure);
        return std::nullopt;
    }
}

class MemorySource : public RowSource {
public:
    using Index = QHash<QString, std::vector<int>>;
    MemorySource(const std::vector<ConfigRow> &rows, const Index &containers, const Index &leaves,
                 const Index &byId, const Index &byName, TextMatch match)
        : m_rows(rows), m_containers(containers), m_leaves(leaves), m_byId(byId), m_byName(byName), m_match(match)
    {
    }

    std::vector<ConfigRow> topNodes() override
    {
        std::vector<ConfigRow> out;
        for (const ConfigRow &row : m_rows) {
            if (row.nodeType == 0) {
                out.push_back(row);
                break;  // only the first is used
            }
        }
        return out;
    }
    std::vector<ConfigRow> containersBelow(const std::optional<QString> &nodeId) override
    {
        return nodeId ? pick(m_containers, comparisonKey(nodeId, m_match)) : std::vector<ConfigRow>{};
    }
    std::vector<ConfigRow> nodeById(const QString &nodeId) override { return pick(m_byId, comparisonKey(nodeId, m_match)); }
    std::vector<ConfigRow> byFullName(const QString &fullName) override { return pick(m_byName, comparisonKey(fullName, m_match)); }
    std::vector<ConfigRow> leavesBelow(const std::optional<QString> &nodeId) override
    {
        return nodeId ? pick(m_leaves, comparisonKey(nodeId, m_match)) : std::vector<ConfigRow>{};
    }

private:
    std::vector<ConfigRow> pick(const Index &index, const QString &key) const
    {
        std::vector<ConfigRow> out;
        const auto it = index.constFind(key);
        if (it != index.constEnd()) {
            out.reserve(it->size());
            for (int i : *it)
                out.push_back(m_rows[std::size_t(i)]);
        }
        return out;
    }

    const std::vector<ConfigRow> &m_rows;
    const Index &m_containers;
    const Index &m_leaves;
    const Index &m_byId;
    const Index &m_byName;
    TextMatch m_match;
};

class QuerySource : public RowSource {
public:
    explicit QuerySource(db::Connection &connection) : m_connection(connection) {}

    std::vector<ConfigRow> topNodes() override { return select(u"NodeType", u"=0", {}); }
    std::vector<ConfigRow> containersBelow(const std::optional<QString> &nodeId) override
    {
        return select(u"ParentNodeID", u" = ? AND %1 = 1", {bound(nodeId)});
    }
    std::vector<ConfigRow> nodeById(const QString &nodeId) override { return select(u"NodeID", u" = ?", {nodeId}); }
    std::vector<ConfigRow> byFullName(const QString &fullName) override
    {
        return select(u"FullNodeName", u" = ?", {fullName});
    }
    std::vector<ConfigRow> leavesBelow(const std::optional<QString> &nodeId) override
    {
        return select(u"ParentNodeID", u" = ? AND %1 = 0", {bound(nodeId)});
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
};

}  // namespace

TextMatch textMatchOf(const db::Connection &connection)
{
    return connection.kind() == db::DbKind::Sqlite ? TextMatch::Exact : TextMatch::ServerCollation;
}

std::vector<ConfigRow> readConfiguration(db::Connection &connection)
{
    const auto cursor = connection.query(u"SELECT * FROM "_qs + db::quoteIdentifier(connection.kind(), ViewName));
    return readRows(*cursor);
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

ConfigTree::ConfigTree(std::vector<ConfigRow> rows, TextMatch match) : m_rows(std::move(rows)), m_match(match)
{
    m_byNodeId.reserve(qsizetype(m_rows.size()));
    m_byFullName.reserve(qsizetype(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const ConfigRow &row = m_rows[std::size_t(i)];
        if (row.nodeId)
            m_byNodeId[keyOf(row.nodeId)].push_back(i);
        if (row.fullNodeName)
            m_byFullName[keyOf(row.fullNodeName)].push_back(i);
        if (row.parentNodeId) {
            if (row.hasChildNodes == 1)
                m_containersByParent[keyOf(row.parentNodeId)].push_back(i);
            else if (row.hasChildNodes == 0)
                m_leavesByParent[keyOf(row.parentNodeId)].push_back(i);
        }
    }
}

QString ConfigTree::keyOf(const std::optional<QString> &text) const
{
    return comparisonKey(text, m_match);
}

std::vector<ExplorerNode> ConfigTree::buildTree(Dialogs &dialogs) const
{
    MemorySource source(m_rows, m_containersByParent, m_leavesByParent, m_byNodeId, m_byFullName, m_match);
    return build(source, dialogs, m_match);
}

std::optional<std::vector<ExplorerRow>> ConfigTree::leavesOf(const QString &nodeKey, Dialogs &dialogs) const
{
    MemorySource source(m_rows, m_containersByParent, m_leavesByParent, m_byNodeId, m_byFullName, m_match);
    return leaves(source, nodeKey, dialogs);
}

std::vector<ExplorerNode> PerQueryConfigTree::buildTree(Dialogs &dialogs)
{
    QuerySource source(m_connection);
    return build(source, dialogs, textMatchOf(m_connection));
}

std::optional<std::vector<ExplorerRow>> PerQueryConfigTree::leavesOf(const QString &nodeKey, Dialogs &dialogs)
{
    QuerySource source(m_connection);
    return leaves(source, nodeKey, dialogs);
}

}  // namespace tw::config
