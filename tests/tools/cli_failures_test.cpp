// tramwick-cli on databases that fail it: a sample copy with damaged pages,
// a database file of no bytes, a server that cannot be reached.
#include "clitarget.h"
#include "platform/sqlite/sqliteconnection.h"
#include "fixtures/damagedsample.h"
#include "fixtures/printers.h"

#include <QDir>
#include <QFile>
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
    // Every match outside the damaged tables, as on the whole sample.
    QStringList expected;
    for (const QString &line : test::outputLines(whole.out))
        if (!damaged.contains(line.section(u'\t', 0, 0)))
            expected << line;
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(test::outputLines(r.out), expected);
    // One line per damaged table; SQLite's own words for the cause, once.
    const QStringList errors = test::outputLines(r.err);
    ASSERT_EQ(errors.size(), damaged.size()) << r.err.constData();
    for (int i = 0; i < damaged.size(); ++i)
        EXPECT_TRUE(errors[i].contains(u"the rows of " + damaged[i] + u" could not be read")) << errors[i].toStdString();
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
