#pragma once

#include "platform/sqlite/sqliteconnection.h"
#include "support/sqlitefixture.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace tw::test {

// Copies the generated sample's files into a folder.
inline void copyGeneratedSample(const QString &to)
{
    const QString from = generatedSampleFolder();
    ASSERT_FALSE(from.isEmpty()) << "the sample is built with the program (target 'sample')";
    for (const QString &name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) << name.toStdString();
}

// Overwrites a leaf page from the middle of a table's rows with bytes no page
// holds, as a failing disk leaves one: reading the table fails part-way, and
// the schema and every other table read as before.
inline void damageTablePage(const QString &file, const QString &table)
{
    qint64 pageSize = 0;
    std::vector<qint64> leaves;
    {
        db::SqliteConnection connection(file, u"damage"_qs);
        auto size = connection.query(u"pragma page_size"_qs);
        ASSERT_TRUE(size->next());
        pageSize = size->text(0).toLongLong();
        auto pages = connection.query(
            u"select pageno from dbstat where name = ? and pagetype = 'leaf' order by pageno"_qs, {table});
        while (pages->next())
            leaves.push_back(pages->text(0).toLongLong());
    }
    ASSERT_GE(leaves.size(), 3u) << table.toStdString() << " fills too few pages to be damaged in the middle";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((leaves[leaves.size() / 2] - 1) * pageSize));
    ASSERT_EQ(f.write(QByteArray(int(pageSize), '\xff')), pageSize);
}

}  // namespace tw::test
