#include "browser/datadictionary.h"

#include <QFile>
#include <pugixml.hpp>

namespace tw {

DataDictionary::DataDictionary() : m_document(std::make_unique<pugi::xml_document>()) {}

DataDictionary::~DataDictionary() = default;

bool DataDictionary::load(const QString &file)
{
    m_document->reset();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    const pugi::xml_parse_result result = m_document->load_buffer(bytes.constData(), std::size_t(bytes.size()));
    if (!result) {
        m_document->reset();
        return false;
    }
    return true;
}

void DataDictionary::clear()
{
    m_document->reset();
}

QString dataDictionaryFileName(bool showZorvaDb)
{
    return showZorvaDb ? QStringLiteral("ZorvaDataDictionary.xml") : QStringLiteral("PellmarDataDictionary.xml");
}

}  // namespace tw
