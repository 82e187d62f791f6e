// Start-up on a sample or a registry store that cannot be used: the message
// names the real problem and the file it lies in, instead of the version
// refusal or a cascade of boxes about later steps.
#include "fixtures/sessionfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

const QString Refusal = QStringLiteral("This tool only runs on Zorva 3.1(1) servers or higher");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The data dictionary beside the program, so that its absence adds no message.
void placeDictionary(const QString &programFolder)
{
    const QString name = dataDictionaryFileName(true);
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(TW_SOURCE_DIR "/data")).filePath(name),
                            QDir(programFolder).filePath(name)));
}

}  // namespace

TEST(StartupProblems, ASampleFolderThatIsNotThereIsTheOnlyMessageAndEndsTheProgram)
{
    QTemporaryDir parent;
    const QString plainFile = parent.filePath(u"plain-file"_qs);
    writeFile(plainFile, "x");
    for (const QString &folder : {parent.filePath(u"nonexistent"_qs), plainFile}) {
        SCOPED_TRACE(folder.toStdString());
        // Its registry.db is missing as well, which alone reads as version 0.
        test::SessionFixture f(folder, 0, 0);
        EXPECT_FALSE(f.start());
        EXPECT_EQ(f.dialogs.shown, QStringList{u"warning: The sample folder "_qs + folder + u" does not exist."_qs});
        EXPECT_GT(f.view.endedWith, 0);
        EXPECT_FALSE(f.view.tableList);
        EXPECT_EQ(f.settings.writes, 0);
    }
}

TEST(StartupProblems, ADamagedSampleFileIsReportedOnceByItsPath)
{
    QTemporaryDir sample;
    const QString file = sample.filePath(u"ZorvaDb.sqlite"_qs);
    writeFile(file, QByteArray("these bytes were never a database\n").repeated(200));
    test::SessionFixture f(sample.path());
    placeDictionary(f.dir.path());

    ASSERT_TRUE(f.start());
    EXPECT_EQ(f.dialogs.shown,
              QStringList{u"warning: (error):26 (file is not a database) in procedure InitalizeDB of Form frmMain."
                          u"  Using database file="_qs
                          + file});
    EXPECT_FALSE(f.view.tableList);
    EXPECT_TRUE(f.session->dictionary().table(u"CallHandler"_qs));  // the dictionary still loads
}

TEST(StartupProblems, AStoreThatCannotBeReadIsNamedBeforeTheRefusal)
{
    const struct {
        const char *what;
        void (*spoil)(const QString &store);
        const char *reason;  // empty: no store problem, the refusal alone
    } cases[] = {
        {"a text file", [](const QString &store) { writeFile(store, QByteArray("[HKEY_LOCAL_MACHINE]\n").repeated(300)); },
         "file is not a database"},
        {"a folder in its place",
         [](const QString &store) {
             ASSERT_TRUE(QFile::remove(store));
             ASSERT_TRUE(QDir().mkdir(store));
         },
         "unable to open database file (Is a directory)"},
        {"damaged past its first page",
         [](const QString &store) {
             QFile f(store);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const qint64 size = f.size();
             ASSERT_GT(size, 4096);
             f.seek(4096);
             f.write(QByteArray(size - 4096, '\xA5'));
         },
         "database disk image is malformed"},
        {"missing", [](const QString &store) { ASSERT_TRUE(QFile::remove(store)); }, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::SessionFixture f;  // a product that passes the gate, until its store is spoilt
        const QString store = f.store.path();
        c.spoil(store);
        EXPECT_FALSE(f.start());
        const QStringList shown = f.dialogs.shown;
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), u"warning: "_qs + Refusal);
        EXPECT_EQ(f.view.endedWith, 0);
        if (*c.reason == '\0') {
            EXPECT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown[0].startsWith(u"warning: Registry store"_qs)) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(store + u": "_qs)) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].endsWith(QString::fromUtf8(c.reason))) << shown[0].toStdString();
    }
}
