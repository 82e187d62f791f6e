#pragma once

#include "browser/datadictionary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tw::test {

// A data dictionary loaded from a text written to a temporary file.
class DictionaryFile : public ::testing::Test {
protected:
    explicit DictionaryFile(const char *xml) : m_xml(xml) {}

    void SetUp() override
    {
        QFile f(dir.filePath(u"d.xml"_qs));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(m_xml);
        f.close();
        ASSERT_TRUE(dictionary.load(f.fileName()));
    }

    QTemporaryDir dir;
    DataDictionary dictionary;

private:
    const char *m_xml;
};

}  // namespace tw::test
