// The data dictionary's lookups: a name finds the entry spelt exactly so (the
// first in the file) or nothing, whatever quotes or brackets it holds and
// whatever the file holds; the description texts never fail on odd XML and
// mark labels only inside their text.
//
// Input: the name to look up (UTF-8) up to the first line break, then the
// dictionary file.

#include "fuzzcheck.h"

#include "browser/datadictionary.h"
#include "browser/descriptiontext.h"

#include <QDir>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <QFile>
#include <QTemporaryDir>

using namespace tw;
using tw::fuzz::shown;

namespace {

// How many entries of each kind are looked up by their own names, so that a
// file of thousands of entries still runs quickly.
constexpr int MaxOwnLookups = 16;

QString dictionaryFile()
{
    static QTemporaryDir dir(QDir::tempPath() + u"/tramwick-fuzz-XXXXXX"_qs);
    return dir.filePath(u"dictionary.xml"_qs);
}

// Whether the node is the element `path` names, from the document down.
bool isAt(const pugi::xml_node &node, std::initializer_list<const char *> path)
{
    pugi::xml_node at = node;
    for (auto it = std::rbegin(path); it != std::rend(path); ++it, at = at.parent())
        if (at.type() != pugi::node_element || std::strcmp(at.name(), *it) != 0)
            return false;
    return at.type() == pugi::node_document;
}

bool isChildEntry(const pugi::xml_node &node, const char *element, const pugi::xml_node &parent)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), element) == 0 && node.parent() == parent;
}

// A name as the file spells it, when it can travel as text at all.
std::optional<QString> nameOf(const pugi::xml_node &node)
{
    const QByteArray bytes = node.attribute("name").value();
    const QString name = QString::fromUtf8(bytes);
    if (name.toUtf8() != bytes || !node.attribute("name"))
        return std::nullopt;
    return name;
}

// What a lookup found: nothing, or an entry where the lookup looks, spelt
// exactly like the name asked for.
void checkFound(const pugi::xml_node &found, const QString &name, bool rightPlace, const char *lookup)
{
    if (!found)
        return;
    FUZZ_CHECK(rightPlace, QString::fromLatin1(lookup) + u" found a "_qs + QString::fromUtf8(found.name())
                               + u" elsewhere for "_qs + shown(name));
    FUZZ_CHECK(!name.contains(QChar(u'\0')) && QByteArray(found.attribute("name").value()) == name.toUtf8(),
               QString::fromLatin1(lookup) + u" for "_qs + shown(name) + u" found "_qs
                   + shown(QByteArray(found.attribute("name").value())));
}

// Every entry of that kind below `parent` is found by its own name: it, or
// an earlier one of the same name.
template<typename Lookup, typename Place>
void checkOwnNames(const pugi::xml_node &parent, const char *element, const char *lookupName, Lookup lookup,
                   Place rightPlace)
{
    int looked = 0;
    for (pugi::xml_node entry = parent.child(element); entry && looked < MaxOwnLookups;
         entry = entry.next_sibling(element)) {
        const auto name = nameOf(entry);
        if (!name || name->contains(QChar(u'\0')))
            continue;
        ++looked;
        const pugi::xml_node found = lookup(*name);
        FUZZ_CHECK(found, QString::fromLatin1(lookupName) + u" does not find "_qs + shown(*name));
        checkFound(found, *name, rightPlace(found), lookupName);
        FUZZ_CHECK(found == entry || found.offset_debug() < entry.offset_debug(),
                   QString::fromLatin1(lookupName) + u" found a later entry for "_qs + shown(*name));
    }
}

void checkLabels(const QString &text, const UserText &labels)
{
    int end = 0;
    for (const auto &[position, length] : descriptionLabelRanges(text, labels)) {
        FUZZ_CHECK(position >= end && length > 0 && position + length <= text.size(),
                   u"a label range outside the text or overlapping: "_qs + QString::number(position) + u"+"_qs
                       + QString::number(length) + u" in "_qs + shown(text));
        end = position + length;
    }
}

void checkTexts(const QString &tableName, const pugi::xml_node &table, const pugi::xml_node &column)
{
    checkLabels(tableInfoText(tableName, table), TableInfoLabels);
    checkLabels(columnInfoText(column), ColumnInfoLabels);
    for (const pugi::xml_node &node : {table, column}) {
        const QString notes = notesOf(node);
        FUZZ_CHECK(elementText(node).contains(notes), u"the notes "_qs + shown(notes)
                                                          + u" are not in the element's text"_qs);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QString name = lineEnd < 0 ? QString() : QString::fromUtf8(input.left(lineEnd));
    {
        QFile file(dictionaryFile());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the temporary file cannot be written");
        file.write(input.mid(lineEnd + 1));
    }
    DataDictionary dictionary;
    dictionary.load(dictionaryFile());
    const pugi::xml_node root = dictionary.document().child("ZorvaDataDictionary");
    const pugi::xml_node procs = root.child("StoredProcs");

    // The name from the input, as it is.
    const auto isTable = [](const pugi::xml_node &n) { return isAt(n, {"ZorvaDataDictionary", "Table"}); };
    const auto isProc = [](const pugi::xml_node &n) {
        return isAt(n, {"ZorvaDataDictionary", "StoredProcs", "StoredProc"});
    };
    const pugi::xml_node table = dictionary.table(name);
    checkFound(table, name, isTable(table), "table");
    const pugi::xml_node proc = dictionary.storedProc(name);
    checkFound(proc, name, isProc(proc), "storedProc");
    const pugi::xml_node column = dictionaryColumn(table, name);
    checkFound(column, name, isChildEntry(column, "Column", table), "dictionaryColumn");

    // Every entry's own name.
    checkOwnNames(root, "Table", "table", [&](const QString &n) { return dictionary.table(n); }, isTable);
    checkOwnNames(procs, "StoredProc", "storedProc", [&](const QString &n) { return dictionary.storedProc(n); },
                  isProc);
    int tables = 0;
    for (pugi::xml_node t = root.child("Table"); t && tables < MaxOwnLookups; t = t.next_sibling("Table"), ++tables) {
        checkOwnNames(t, "Column", "dictionaryColumn", [&](const QString &n) { return dictionaryColumn(t, n); },
                      [&](const pugi::xml_node &n) { return isChildEntry(n, "Column", t); });
        const pugi::xml_node column = dictionaryColumn(t, name);
        checkTexts(attributeText(t, "name"), t, column ? column : t.child("Column"));
    }
    int procedures = 0;
    for (pugi::xml_node p = procs.child("StoredProc"); p && procedures < MaxOwnLookups;
         p = p.next_sibling("StoredProc"), ++procedures) {
        const auto procName = nameOf(p);
        if (!procName || dictionary.storedProc(*procName) != p)
            continue;  // an earlier procedure of that name answers for it
        // A procedure listed twice answers with the first one's parameters,
        // then the later one's.
        const auto isParam = [&](const pugi::xml_node &n) {
            return n.type() == pugi::node_element && std::strcmp(n.name(), "Param") == 0 && isProc(n.parent())
                   && nameOf(n.parent()) == procName;
        };
        checkOwnNames(p, "Param", "param", [&](const QString &n) { return dictionary.param(*procName, n); },
                      isParam);
        const pugi::xml_node param = dictionary.param(*procName, name);
        checkFound(param, name, isParam(param), "param");
    }
    checkTexts(name, table, column);
    return 0;
}
