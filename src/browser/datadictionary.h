#pragma once

#include <QString>
#include <memory>

namespace pugi {
class xml_document;
}

namespace tw {

// The loaded data dictionary: descriptions of the product's tables, columns,
// stored procedures and parameters. One document for the whole process.
class DataDictionary {
public:
    DataDictionary();
    ~DataDictionary();

    // Loads a file; false when it is missing or not well-formed XML, and the
    // document is then empty, so every lookup finds nothing.
    bool load(const QString &file);
    void clear();

    const pugi::xml_document &document() const { return *m_document; }

private:
    std::unique_ptr<pugi::xml_document> m_document;
};

// The dictionary file for the database shown, beside the program.
QString dataDictionaryFileName(bool showZorvaDb);

}  // namespace tw
