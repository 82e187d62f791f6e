#include "config/configexplorer.h"

#include "browser/descriptiontext.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <pugixml.hpp>
#include <cstring>

namespace tw {

namespace {

constexpr UserText Labels{"tw::ConfigExplorerSource", QT_TRANSLATE_NOOP("tw::ConfigExplorerSource",
                                            " Min: Max: Name: Type: Default: Description: Full Path: ")};

// The next child Node named `name` after `from` (from its first child when
// `from` is empty); names compare exactly, as texts, never inside a query.
pugi::xml_node nextNamed(const pugi::xml_node &parent, pugi::xml_node from, const QByteArray &name)
{
    for (pugi::xml_node n = from ? from.next_sibling() : parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), "Node") == 0
            && name == QByteArrayView(n.attribute("name").value()))
            return n;
    }
    return {};
}

// The element that describes a leaf: the first in document order reached
// from the product's entry by one Node per component of the full name after
// the first. Walked without recursion, so deep files and long names cannot
// exhaust the stack; a node is tried once, so duplicates cost no more.
pugi::xml_node describingElement(const pugi::xml_document &document, const QString &fullName)
{
    QList<QByteArray> names;
    const QStringList parts = fullName.split(u'.');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // XML cannot hold a NUL, so such a name is described nowhere.
        if (parts[i].contains(QChar(u'\0')))
            return {};
        names << parts[i].toUtf8();
    }
    const pugi::xpath_node_set products =
        document.select_nodes("//ZorvaConfigurationData/Product[@name='Zorva4.0']");
    for (const pugi::xpath_node &product : products) {
        // path[i] is the element matched for names[i]; each level resumes
        // after the sibling it tried last.
        std::vector<pugi::xml_node> path;
        pugi::xml_node parent = product.node();
        pugi::xml_node tried;
        while (true) {
            if (path.size() == std::size_t(names.size()))
                return path.empty() ? product.node() : path.back();
            const pugi::xml_node next = nextNamed(parent, tried, names[qsizetype(path.size())]);
            if (next) {
                path.push_back(next);
                parent = next;
                tried = {};
                continue;
            }
            if (path.empty())
                break;
            tried = path.back();
            path.pop_back();
            parent = path.empty() ? product.node() : path.back();
        }
    }
    return {};
}

QString attributeOf(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

}  // namespace

QString configurationDescriptionFileName()
{
    return QStringLiteral("ZorvaConfigurationData.xml");
}

ConfigExplorerSource::ConfigExplorerSource(Dialogs &dialogs)
    : m_dialogs(dialogs), m_descriptions(std::make_unique<pugi::xml_document>())
{
}

ConfigExplorerSource::~ConfigExplorerSource() = default;

QString ConfigExplorerSource::caption() const
{
    return QCoreApplication::translate("tw::ConfigExplorerSource", "Zorva Configuration Data Explorer");
}

UserText ConfigExplorerSource::descriptionLabels() const
{
    return Labels;
}

bool ConfigExplorerSource::loadDescriptions(const QString &programFolder)
{
    return loadDescriptionFile(QDir(programFolder).filePath(configurationDescriptionFileName()));
}

bool ConfigExplorerSource::loadDescriptionFile(const QString &file)
{
    m_descriptions->reset();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (!m_descriptions->load_buffer(bytes.constData(), std::size_t(bytes.size()))) {
        m_descriptions->reset();
        return false;
    }
    return true;
}

void ConfigExplorerSource::read(db::Connection *connection)
{
    if (!connection) {
        m_tree = {};
        return;
    }
    m_tree = config::ConfigTree::read(*connection);
}

std::vector<ExplorerNode> ConfigExplorerSource::buildTree()
{
    return m_tree.buildTree(m_dialogs);
}

std::optional<std::vector<ExplorerRow>> ConfigExplorerSource::rowsOf(const QString &nodeKey)
{
    return m_tree.leavesOf(nodeKey, m_dialogs);
}

ConfigValueDescription ConfigExplorerSource::description(const QString &fullName) const
{
    const pugi::xml_node element = describingElement(*m_descriptions, fullName);
    return {attributeOf(element, "type"), attributeOf(element, "default"), attributeOf(element, "min"),
            attributeOf(element, "max"), elementText(element).trimmed()};
}

QString ConfigExplorerSource::describe(const ExplorerRow &row) const
{
    const ConfigValueDescription d = description(row.path);
    const QString lines[] = {
        u"Name: "_qs + row.key,
        u"Full Path: "_qs + row.path,
        u"Type: "_qs + d.type,
        u"Default: "_qs + d.defaultValue,
        u"Min: "_qs + d.min,
        u"Max: "_qs + d.max,
        u"Description: "_qs + d.description,
    };
    return QStringList(std::begin(lines), std::end(lines)).join(u"\r\n"_qs);
}

QString ConfigExplorerSource::fullKeyPath(const ExplorerRow &row) const
{
    Q_UNUSED(row);
    return {};
}

}  // namespace tw
