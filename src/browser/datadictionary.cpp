/*
 * Looks up entries in an XML data dictionary held as one pugixml document. Each lookup binds its
 * names as XPath variables and runs a fixed query. A lookup that finds nothing gives a null node,
 * which the helpers accept, so table(), dictionaryColumn() and attributeText() can be chained
 * without checks in between. Nodes point into the document, so load() and clear() make those
 * handed out earlier invalid.
 */
#include "browser/datadictionary.h"

#include <QFile>

namespace tw {

namespace {

pugi::xml_node selectFirst(const pugi::xml_node &from, const char *query, pugi::xpath_variable_set &variables)
{
    if (!from)
        return {};
    try {
        // The variables must be bound before this point: pugixml resolves them while compiling and
        // throws on an unknown one.
        const pugi::xpath_query compiled(query, &variables);
        return from.select_node(compiled).node();
    } catch (const pugi::xpath_exception &) {
        return {};
    }
}

// Binds a name as an XPath variable. The variable travels as a C string, so
// a NUL would cut the name short and find its prefix; XML cannot hold a NUL,
// so such a name names no entry: false, and the caller finds nothing.
bool bindName(pugi::xpath_variable_set &variables, const char *variable, const QString &name)
{
    if (name.contains(QChar(u'\0')))
        return false;
    // pugixml stores its own copy of the value, so the temporary string may go.
    return variables.set(variable, name.toStdString().c_str());
}

}  // namespace

DataDictionary::DataDictionary() : m_document(std::make_unique<pugi::xml_document>()) {}

DataDictionary::~DataDictionary() = default;

bool DataDictionary::load(const QString &file)
{
    // Emptied before the file is opened, so a missing file does not leave the previous
    // dictionary's entries in place.
    m_document->reset();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    const pugi::xml_parse_result result = m_document->load_buffer(bytes.constData(), std::size_t(bytes.size()));
    if (!result) {
        // After a syntax error pugixml keeps the nodes parsed so far; this drops that partial
        // tree.
        m_document->reset();
        return false;
    }
    return true;
}

void DataDictionary::clear()
{
    m_document->reset();
}

pugi::xml_node DataDictionary::table(const QString &name) const
{
    pugi::xpath_variable_set variables;
    if (!bindName(variables, "name", name))
        return {};
    return selectFirst(*m_document, "ZorvaDataDictionary/Table[@name=$name]", variables);
}

pugi::xml_node DataDictionary::storedProc(const QString &name) const
{
    pugi::xpath_variable_set variables;
    if (!bindName(variables, "name", name))
        return {};
    return selectFirst(*m_document, "ZorvaDataDictionary/StoredProcs/StoredProc[@name=$name]", variables);
}

pugi::xml_node DataDictionary::param(const QString &procedure, const QString &parameter) const
{
    pugi::xpath_variable_set variables;
    if (!bindName(variables, "proc", procedure) || !bindName(variables, "param", parameter))
        return {};
    // The parameter is sought inside the named procedure, so procedures may use the same parameter
    // names.
    return selectFirst(*m_document, "ZorvaDataDictionary/StoredProcs/StoredProc[@name=$proc]/Param[@name=$param]",
                       variables);
}

pugi::xml_node dictionaryColumn(const pugi::xml_node &table, const QString &column)
{
    pugi::xpath_variable_set variables;
    if (!bindName(variables, "name", column))
        return {};
    return selectFirst(table, "Column[@name=$name]", variables);
}

QString attributeText(const pugi::xml_node &node, const char *attribute)
{
    // For a null node or a missing attribute pugixml returns an empty string, not a null pointer.
    return QString::fromUtf8(node.attribute(attribute).value());
}

// Looks at direct children only, so text inside nested elements is not taken for notes. A blank
// text or CDATA child is passed over and the next one tried.
QString notesOf(const pugi::xml_node &node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            continue;
        const QString text = QString::fromUtf8(child.value()).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString dataDictionaryFileName(bool showZorvaDb)
{
    return showZorvaDb ? QStringLiteral("ZorvaDataDictionary.xml") : QStringLiteral("PellmarDataDictionary.xml");
}

QString dictionaryTableName(const QString &listedName, bool useTables, bool showZorvaDb)
{
    if (useTables)
        return listedName;
    // Cuts three characters without looking at them, so a view's name must arrive with its prefix.
    QString name = listedName.mid(3);
    if (!showZorvaDb)
        name.prepend(u"tbl_");
    static const std::pair<const char16_t *, const char16_t *> spellings[] = {
        {u"Subscriber_Global", u"GlobalSubscriber"},   {u"Location_Global", u"GlobalLocation"},
        {u"Callhandler", u"CallHandler"},              {u"PersonalDList", u"PersonalDlist"},
        {u"PersonalDListMember", u"PersonalDlistMember"},
    };
    // Whole names are compared, case included. The listed spellings have no "tbl_", so they take
    // effect when showZorvaDb is true: vw_Callhandler becomes CallHandler then, and
    // tbl_Callhandler otherwise.
    for (const auto &[from, to] : spellings)
        if (name == QStringView(from))
            return QString::fromUtf16(to);
    return name;
}

}  // namespace tw
