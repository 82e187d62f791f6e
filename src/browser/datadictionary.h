#pragma once

#include <QString>
#include <memory>
#include <pugixml.hpp>

namespace tw {

// The loaded data dictionary: descriptions of the product's tables, columns,
// stored procedures and parameters. One document for the whole process.
// Names reach the lookups as bound XPath variables, so any name, quotes and
// brackets included, finds its own entry and nothing else.
class DataDictionary {
public:
    DataDictionary();
    ~DataDictionary();

    // Loads a file; false when it is missing or not well-formed XML, and the
    // document is then empty, so every lookup finds nothing.
    bool load(const QString &file);
    void clear();

    pugi::xml_node table(const QString &name) const;
    pugi::xml_node storedProc(const QString &name) const;
    pugi::xml_node param(const QString &procedure, const QString &parameter) const;

    const pugi::xml_document &document() const { return *m_document; }

private:
    std::unique_ptr<pugi::xml_document> m_document;
};

// A column's entry inside a table's entry (none when either is missing).
pugi::xml_node dictionaryColumn(const pugi::xml_node &table, const QString &column);
// An attribute's text; empty when missing.
QString attributeText(const pugi::xml_node &node, const char *attribute);
// The notes of an entry: its first text child with visible characters,
// without the surrounding indentation.
QString notesOf(const pugi::xml_node &node);

// The dictionary file for the database shown, beside the program.
QString dataDictionaryFileName(bool showZorvaDb);

// The name under which the table or view shown is looked up: views lose
// their "vw_", the alternate database's gain "tbl_", and five names are
// spelt as the dictionary spells them.
QString dictionaryTableName(const QString &listedName, bool useTables, bool showZorvaDb);

}  // namespace tw
