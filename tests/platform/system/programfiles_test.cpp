#include "platform/system/programfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ProgramFiles, FoundBesideTheProgramOrInItsShareFolder)
{
    const struct {
        const char *what;
        QStringList files;  // relative to a prefix whose bin/ holds the program
        QString expected;
    } cases[] = {
        {"build tree or copied folder", {u"bin/ZorvaDataDictionary.xml"_qs}, u"bin"_qs},
        {"installed", {u"share/tramwick/ZorvaDataDictionary.xml"_qs}, u"share/tramwick"_qs},
        // A folder that holds its own copy wins over an installed one.
        {"both",
         {u"bin/ZorvaDataDictionary.xml"_qs, u"share/tramwick/ZorvaDataDictionary.xml"_qs},
         u"bin"_qs},
        // Other files beside the program do not make it the files' folder.
        {"only the share folder holds the dictionary",
         {u"bin/SQL.lng"_qs, u"share/tramwick/ZorvaDataDictionary.xml"_qs},
         u"share/tramwick"_qs},
        {"neither", {u"bin/tramwick"_qs}, u"bin"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        for (const QString &file : c.files)
            touch(prefix.filePath(file));
        QDir().mkpath(prefix.filePath(u"bin"_qs));
        EXPECT_EQ(tw::programFilesFolder(prefix.filePath(u"bin"_qs)), prefix.filePath(c.expected));
    }
}

}  // namespace
