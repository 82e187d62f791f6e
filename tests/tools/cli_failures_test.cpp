// tramwick-cli on databases that fail it: a sample copy with damaged pages,
// a database file of no bytes, a server that cannot be reached.
#include "clitarget.h"
#include "platform/sqlite/sqliteconnection.h"
#include "fixtures/damagedsample.h"
#include "fixtures/printers.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

class CliOnBrokenSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::generatedSampleFolder().isEmpty())
            GTEST_SKIP() << "the sample is built with the program (target 'sample')";
        test::copyGeneratedSample(dir.path());
    }

    test::CliRun run(const QString &folder, const QStringList &arguments)
    {
        return test::runCli(QStringList{u"--sample=" + folder} + arguments, QDir(folder).filePath(u"registry.db"_qs));
    }

    QString file() const { return dir.filePath(u"ZorvaDb.sqlite"_qs); }

    QTemporaryDir dir;
};

TEST_F(CliOnBrokenSample, SearchNamesTheCauseOnceAndSearchesEveryOtherTable)
{
    const QStringList search{u"search"_qs, u"operator"_qs};
    const test::CliRun whole = run(test::generatedSampleFolder(), search);
    ASSERT_EQ(whole.exitCode, 0) << whole.err.constData();
    const QStringList damaged{u"MenuEntry"_qs, u"MessageHeader"_qs};
    for (const QString &table : damaged)
        test::damageTablePage(file(), table);

    const test::CliRun r = run(dir.path(), search);
    EXPECT_EQ(r.exitCode, 2);
    // One line per damaged table, naming the rows searched before the damage.
    const QStringList errors = test::outputLines(r.err);
    ASSERT_EQ(errors.size(), damaged.size()) << r.err.constData();
    const QRegularExpression told(u"the rows of (\\w+)(?: after row (\\d+))? could not be read"_qs);
    QHash<QString, int> rowsSearched;
    for (int i = 0; i < damaged.size(); ++i) {
        const QRegularExpressionMatch m = told.match(errors[i]);
        ASSERT_TRUE(m.hasMatch()) << errors[i].toStdString();
        EXPECT_EQ(m.captured(1), damaged[i]);
        rowsSearched[damaged[i]] = m.captured(2).toInt();
    }
    // Every match of the whole sample, the damaged tables' only up to the damage.
    QStringList expected;
    for (const QString &line : test::outputLines(whole.out)) {
        const QString table = line.section(u'\t', 0, 0);
        if (!damaged.contains(table) || line.section(u'\t', 1, 1).toInt() <= rowsSearched.value(table))
            expected << line;
    }
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(test::outputLines(r.out), expected);
    // SQLite's own words for the cause, once.
    EXPECT_EQ(QString::fromUtf8(r.err).count(u"database disk image is malformed"_qs), 1) << r.err.constData();
    EXPECT_TRUE(errors[1].contains(u"the same cause"_qs)) << errors[1].toStdString();
}

TEST_F(CliOnBrokenSample, ExportOfADamagedTableSaysWhyAndWritesNothing)
{
    test::damageTablePage(file(), u"MenuEntry"_qs);
    const QString target = dir.filePath(u"MenuEntry.csv"_qs);
    const test::CliRun r = run(dir.path(), {u"export"_qs, u"MenuEntry"_qs, target});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("database disk image is malformed")) << r.err.constData();
    EXPECT_FALSE(QFile::exists(target));

    const test::CliRun other = run(dir.path(), {u"export"_qs, u"CallHandler"_qs, dir.filePath(u"ch.csv"_qs)});
    EXPECT_EQ(other.exitCode, 0) << other.err.constData();
}

// The rows are written as they are read; a file that stops taking bytes
// part-way (a size limit here, as a full disk would) keeps the file that was
// there and leaves no part-written one beside it.
TEST_F(CliOnBrokenSample, AnExportTheDiskRefusesKeepsTheOldFile)
{
    const QString target = dir.filePath(u"MenuEntry.csv"_qs);
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the export before\r\n");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TRAMWICK_REGISTRY"_qs, dir.filePath(u"registry.db"_qs));
    // 64 KiB of file at most; the signal ignored so that the write fails instead.
    const test::CliRun r = test::runProgram(
        u"/bin/bash"_qs,
        {u"-c"_qs, u"trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\""_qs, QStringLiteral(TW_CLI_PATH),
         u"--sample=" + dir.path(), u"export"_qs, u"MenuEntry"_qs, target},
        environment);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(u"writing " + target)) << r.err.constData();
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the export before\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList({u"MenuEntry*"_qs}, QDir::Files), QStringList{u"MenuEntry.csv"_qs});
}

TEST_F(CliOnBrokenSample, ATableListThatCannotBeOpenedIsAFailure)
{
    QFile empty(file());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.close();
    const QString unreachable =
        u"--connection-string=Driver={MariaDB Unicode};Socket=/nonexistent/tramwick.sock;Database=ZorvaDb;User=root"_qs;
    const struct {
        const char *what;
        QStringList arguments;
        const char *inMessage;
    } cases[] = {
        {"tables in an empty database file", {u"--sample=" + dir.path(), u"tables"_qs}, "is empty, not a database"},
        {"search in an empty database file", {u"--sample=" + dir.path(), u"search"_qs, u"x"_qs}, "is empty, not a database"},
        {"tables on a server that cannot be reached", {unreachable, u"tables"_qs}, "/nonexistent/tramwick.sock"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const test::CliRun r = test::runCli(c.arguments, dir.filePath(u"registry.db"_qs));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_TRUE(r.err.contains(c.inMessage)) << r.err.constData();
        EXPECT_FALSE(r.err.contains("3021")) << r.err.constData();  // no "no current record" after it
    }
    EXPECT_EQ(QFile(file()).size(), 0);
}

// A view a site added, whose name leads to no table: its rows are read and
// exported as they are, and the key that could not be found is named.
TEST_F(CliOnBrokenSample, AViewWithoutItsTableIsReadAndTheMissingKeyNamed)
{
    {
        db::SqliteConnection connection(file(), u"add a view"_qs);
        connection.execute(u"create view vw_SiteCallSummary as select 'Main office' as Site, 12 as Calls"_qs);
    }
    const QString target = dir.filePath(u"summary.csv"_qs);
    const test::CliRun r = run(dir.path(), {u"--views"_qs, u"export"_qs, u"vw_SiteCallSummary"_qs, target});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(QString::fromUtf8(r.err).trimmed(),
              u"tramwick-cli: the unique ID column of vw_SiteCallSummary could not be read: "
              u"(error):-2147217900 (There is no table named SiteCallSummary.)"_qs);
    QFile csv(target);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("Main office")) << target.toStdString();
}

}  // namespace
