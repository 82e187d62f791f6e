// tramwick-cli query: the query builder's Execute from a terminal, on the
// sample and on MariaDB.
#include "clitarget.h"
#include "platform/registry/registrystore.h"
#include "query/queryhistory.h"
#include "registry/registryapi.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using test::cliTarget;

namespace {

// Runs the tool's query command and checks what it prints, its exit code and which texts it leaves
// in the query history. Each test works on its own copy of the registry, because a run can add to
// the history. run() hands that copy to the tool, and history() opens the same file once the tool
// has ended.
class TW_CLI_QUERY_SUITE : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!cliTarget().missing.isEmpty())
            GTEST_SKIP() << qPrintable(cliTarget().missing);
        // A registry of its own: the runs below write to the history.
        ASSERT_TRUE(QFile::copy(cliTarget().registryFile, registryFile()));
    }

    QString registryFile() const { return dir.filePath(u"registry.db"_qs); }

    test::CliRun run(const QStringList &arguments, const QByteArray &input = {})
    {
        return test::runCli(cliTarget().connectionArguments + arguments, registryFile(), input);
    }

    QStringList history()
    {
        registry::RegistryStore store(registryFile());
        registry::RegistryAPI api(store);
        QStringList texts;
        const QueryHistory history(api);
        // Entries without a value name have no stored text to look up and are left out. A text
        // that cannot be read becomes an empty string, which the tests' comparisons then show.
        for (const HistoryMenuEntry &entry : history.menuEntries())
            if (!entry.valueName.isEmpty())
                texts << history.entryText(entry.valueName).value_or(QString());
        return texts;
    }

    QTemporaryDir dir;
};

TEST_F(TW_CLI_QUERY_SUITE, PrintsWhatExecuteShowsAndKeepsWhatRan)
{
    const QString rows =
        u"select distinct DisplayName, Recurring from Holiday where DisplayName in ('Neujahr', 'Ostermontag') order by DisplayName"_qs;
    // No row has this ID, so the statement counts as an action but leaves the sample's data as it
    // was.
    const QString action = u"delete from Holiday where HolidayObjectID = 'none'"_qs;
    // The order matters: the action has to be the last text kept, since the history check below
    // expects it first.
    const struct {
        const char *what;
        QStringList arguments;
        QByteArray input;
        int exitCode;
        QString out;
        QString err;
    } cases[] = {
        {"rows with their header", {u"query"_qs, rows}, {}, 0, u"DisplayName\tRecurring\nNeujahr\t0\nOstermontag\t1\n"_qs, {}},
        {"an action", {u"query"_qs, action}, {}, 0, u"Records affected=0\n"_qs, {}},
        {"the text from standard input", {u"query"_qs, u"-"_qs}, action.toUtf8(), 0, u"Records affected=0\n"_qs, {}},
        {"too short", {u"query"_qs, u"sel"_qs}, {}, 2, {}, u"tramwick-cli: Invalid SQL query\n"_qs},
        {"not kept", {u"query"_qs, u"--no-history"_qs, u"select 42 as Answer"_qs}, {}, 0, u"Answer\n42\n"_qs, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const test::CliRun r = run(c.arguments, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.constData();
        EXPECT_EQ(QString::fromUtf8(r.out), c.out);
        EXPECT_EQ(QString::fromUtf8(r.err), c.err);
    }
    // Newest first; a refused or unkept text never gets there. Runs within
    // one second share a name, so only the last of those may be left.
    const QStringList kept = history();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept.first(), action);
    for (const QString &text : kept)
        EXPECT_TRUE(text == rows || text == action) << text.toStdString();
}

TEST_F(TW_CLI_QUERY_SUITE, AFailureSaysWhyOnTheNextLine)
{
    const test::CliRun r = run({u"query"_qs, u"select Alias from NoSuchTable"_qs});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    const QStringList lines = test::outputLines(r.err);
    // Guards the access to lines[1] below.
    ASSERT_GE(lines.size(), 2) << r.err.constData();
    EXPECT_EQ(lines[0], u"tramwick-cli: Invalid SQL entry:"_qs);
    // The second line carries the database's own wording, so only the table's name is looked for.
    EXPECT_TRUE(lines[1].contains(u"NoSuchTable"_qs, Qt::CaseInsensitive)) << r.err.constData();
    EXPECT_TRUE(history().isEmpty());
}

}  // namespace
