/*
 * Supplies an explorer view with the keys below BasePath, their values, and descriptions from an
 * XML file. buildTree reads the whole subtree once, flattens it into nodes and keeps the values by
 * node key; rowsOf answers from those while the store's stamp is unchanged and otherwise reads the
 * key again. The rows carry the key path and value name, from which describe and fullKeyPath work.
 * Descriptions are found only after a successful load; until then describe gives its labels with
 * empty contents.
 */
#include "registry/registryexplorer.h"

#include "browser/descriptiontext.h"
#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "registry/registryvaluetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>

namespace tw::registry {

namespace {

// Ends in "\" so that a node key can be appended as it is.
const QString BasePath = QStringLiteral("SOFTWARE\\Nimbrel\\");
const QString RootKey = QStringLiteral("Root");

// Joins the first `levels` names, each followed by "\": for {"A", "B"}, 2 gives "A\B\", 1 gives
// "A\" and 0 gives the empty key. `levels` must not exceed the size of the branch.
QString branchKey(const QStringList &branch, qsizetype levels)
{
    QString key;
    for (qsizetype i = 0; i < levels; ++i)
        key += branch[i] + u'\\';
    return key;
}

// Children named `element` whose "name" attribute is `name`, exactly; names
// are compared as bytes so nothing in them is ever read as a query.
void matchingChildren(const pugi::xml_node &parent, const char *element, const QByteArray &name,
                      std::vector<pugi::xml_node> &out)
{
    // Matches are appended and `out` is not cleared, so a caller can gather the children of
    // several parents into one list.
    for (pugi::xml_node child = parent.child(element); child; child = child.next_sibling(element)) {
        const pugi::xml_attribute attribute = child.attribute("name");
        // A missing attribute reads as "", so without the first test an element with no name would
        // match a value whose name is empty.
        if (attribute && QByteArray(attribute.value()) == name)
            out.push_back(child);
    }
}

}  // namespace

RegistryExplorerSource::RegistryExplorerSource(RegistryAPI &registry, Dialogs &dialogs)
    : m_registry(registry), m_dialogs(dialogs), m_descriptions(std::make_unique<pugi::xml_document>())
{
}

// Defined here because the header only forward-declares xml_document, and unique_ptr needs the
// complete type to delete it.
RegistryExplorerSource::~RegistryExplorerSource() = default;

QString RegistryExplorerSource::caption() const
{
    return QCoreApplication::translate("tw::RegistryExplorerSource", "Zorva Registry Explorer");
}

UserText RegistryExplorerSource::descriptionLabels() const
{
    return {"tw::RegistryExplorerSource", QT_TRANSLATE_NOOP("tw::RegistryExplorerSource", " Name: Type: Default: Description: ")};
}

bool RegistryExplorerSource::loadDescriptions(const QString &programFolder)
{
    return loadDescriptionFile(QDir(programFolder).filePath(QString::fromLatin1(DescriptionFile)));
}

bool RegistryExplorerSource::loadDescriptionFile(const QString &file)
{
    // Dropped before the file is opened, so a failed load leaves no descriptions from an earlier
    // file.
    m_descriptions->reset();
    m_loaded = false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // load_buffer parses its own copy, so the document does not depend on `bytes` after the
    // return.
    m_loaded = bool(m_descriptions->load_buffer(bytes.constData(), size_t(bytes.size())));
    // A failed parse can leave the part read so far in the document.
    if (!m_loaded)
        m_descriptions->reset();
    return m_loaded;
}

// Shows the failure and returns normally; the callers choose the result that stands for it.
void RegistryExplorerSource::tell(const QString &description, const char *procedure)
{
    m_dialogs.warning(formErrorText(Error(1001, description), QString::fromLatin1(procedure), formName()), QString());
}

QByteArray RegistryExplorerSource::storeStamp(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Bytes 24 to 27 of an SQLite file count its write transactions (the
    // store keeps a rollback journal, so every write moves them).
    const QByteArray header = f.read(28);
    if (header.size() < 28)
        return {};
    const QFileInfo info(f);
    // Stamps are only compared for equality. The counter has a fixed width and the spaces keep the
    // numbers apart, so 12 and 3 cannot read like 1 and 23.
    return header.mid(24, 4) + QByteArray::number(info.size()) + ' ' +
           QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
           QByteArray::number(info.metadataChangeTime().toMSecsSinceEpoch());
}

std::vector<ExplorerNode> RegistryExplorerSource::buildTree()
{
    // Cleared first, so a failed read leaves no values of an earlier tree behind.
    m_values.clear();
    // Taken before the read: a write during it changes the stamp, so what
    // was read is never served as newer than it is.
    m_stamp = storeStamp(m_registry.storePath());
    std::vector<ExplorerNode> nodes;
    QHash<QString, bool> known;
    // The whole tree in one read, walked as a key-by-key listing would be.
    const std::optional<RegistryAPI::KeyTree> base = m_registry.readKeyTree(Root::LocalMachine, BasePath);
    if (!base) {
        QString reason = QCoreApplication::translate("tw::RegistryExplorerSource",
                                                     "The subkeys of the registry key %1 cannot be listed")
                             .arg(BasePath);
        if (!m_registry.lastStoreError().isEmpty())
            reason += QStringLiteral(": ") + m_registry.lastStoreError();
        tell(reason, "ConstructTreeFromRegistry");
        // With an empty stamp rowsOf goes to the registry itself.
        m_stamp.clear();
        return nodes;
    }
    // The base key gets no node of its own. `known` is shared by all branches so that a common
    // ancestor is added once.
    for (const RegistryAPI::KeyTree &child : base->children)
        constructTree(child, {child.name}, nodes, known);
    return nodes;
}

// Walks depth first and stores the values of every key, but adds nodes only on reaching a key
// without subkeys; addTreeNode then fills in the ancestors. For A with subkeys B and C, reaching B
// adds "A\" and "A\B\", and reaching C adds just "A\C\".
void RegistryExplorerSource::constructTree(const RegistryAPI::KeyTree &key, const QStringList &branch,
                                           std::vector<ExplorerNode> &nodes, QHash<QString, bool> &known)
{
    m_values.insert(branchKey(branch, branch.size()), key.values);
    if (key.children.empty()) {
        addTreeNode(branch, nodes, known);
        return;
    }
    for (const RegistryAPI::KeyTree &child : key.children)
        constructTree(child, branch + QStringList{child.name}, nodes, known);
}

void RegistryExplorerSource::addTreeNode(const QStringList &branch, std::vector<ExplorerNode> &nodes,
                                         QHash<QString, bool> &known)
{
    // Goes from the top level down, so a parent always precedes its children in the list.
    for (qsizetype level = 1; level <= branch.size(); ++level) {
        const QString key = branchKey(branch, level);
        if (known.contains(key))
            continue;
        known.insert(key, true);
        // The third field is the parent's key, which is empty for a top-level node.
        nodes.push_back({key, branch[level - 1], branchKey(branch, level - 1)});
    }
}

std::optional<std::vector<ExplorerRow>> RegistryExplorerSource::rowsOf(const QString &nodeKey)
{
    // Node keys from buildTree end in "\", so a subkey that happens to be called Root is not taken
    // for the root node.
    if (nodeKey.compare(RootKey, Qt::CaseInsensitive) == 0)
        return std::vector<ExplorerRow>{};
    const QString path = BasePath + nodeKey;
    std::optional<QList<RegValue>> values;
    const auto read = m_values.constFind(nodeKey);
    // The emptiness test matters: two failed stamps are equal, and an unreadable store would
    // otherwise pass for an unchanged one. The stamp is taken last, so the file is opened only
    // when there are kept values to serve.
    if (read != m_values.cend() && !m_stamp.isEmpty() && storeStamp(m_registry.storePath()) == m_stamp)
        values = *read;
    else
        values = m_registry.enumValues(Root::LocalMachine, path);
    if (!values) {
        QString reason = QCoreApplication::translate("tw::RegistryExplorerSource",
                                                     "The values of the registry key %1 cannot be read")
                             .arg(path);
        if (!m_registry.lastStoreError().isEmpty())
            reason += QStringLiteral(": ") + m_registry.lastStoreError();
        tell(reason, "regTree_NodeClick");
        // Distinct from an empty list, which means that the key was read and holds no values.
        return std::nullopt;
    }
    std::vector<ExplorerRow> rows;
    rows.reserve(size_t(values->size()));
    for (const RegValue &v : *values)
        rows.push_back({path, v.name, registryValueText(v.data)});
    return rows;
}

std::optional<RegistryValueDescription> RegistryExplorerSource::description(const QString &path,
                                                                          const QString &name) const
{
    if (!m_loaded)
        return std::nullopt;
    // A row's path ends in "\", so "A\B\" splits into "A", "B" and an empty part. That part must
    // go, or the search would look for a key with an empty name.
    QStringList components = path.split(u'\\');
    if (!components.isEmpty() && components.last().isEmpty())
        components.removeLast();
    // Level by level from every RegKeys element, in document order, so the
    // first match is the one a document-order search would find.
    std::vector<pugi::xml_node> level;
    for (const pugi::xpath_node &n : m_descriptions->select_nodes("//RegKeys"))
        level.push_back(n.node());
    for (const QString &component : components) {
        const QByteArray componentName = component.toUtf8();
        std::vector<pugi::xml_node> next;
        for (const pugi::xml_node &n : level)
            matchingChildren(n, "RegKey", componentName, next);
        // `level` now holds the elements matching the path so far, possibly several when the file
        // describes a key in more than one place.
        level = std::move(next);
        if (level.empty())
            return std::nullopt;
    }
    const QByteArray valueName = name.toUtf8();
    for (const pugi::xml_node &n : level) {
        std::vector<pugi::xml_node> values;
        matchingChildren(n, "RegVal", valueName, values);
        // A matching key without this value does not end the search, since a later element for the
        // same key may hold it.
        if (values.empty())
            continue;
        const pugi::xml_node &found = values.front();
        return RegistryValueDescription{QString::fromUtf8(found.attribute("type").value()),
                                        QString::fromUtf8(found.attribute("default").value()), elementText(found)};
    }
    return std::nullopt;
}

QString RegistryExplorerSource::describe(const ExplorerRow &row) const
{
    // A value without a description still gets all four labels, with the name filled in.
    const RegistryValueDescription found = description(row.path, row.key).value_or(RegistryValueDescription{});
    const QString crlf = QStringLiteral("\r\n");
    return QCoreApplication::translate("tw::RegistryExplorerSource", "Name: ") + row.key + crlf +
           QCoreApplication::translate("tw::RegistryExplorerSource", "Type: ") + found.type + crlf +
           QCoreApplication::translate("tw::RegistryExplorerSource", "Default: ") + found.defaultValue + crlf +
           QCoreApplication::translate("tw::RegistryExplorerSource", "Description: ") + found.description;
}

QString RegistryExplorerSource::fullKeyPath(const ExplorerRow &row) const
{
    // The path already ends in "\", so the value name follows directly: "A\B\" and "Size" give
    // "HKLM\A\B\Size".
    return QStringLiteral("HKLM\\") + row.path + row.key;
}

}  // namespace tw::registry
