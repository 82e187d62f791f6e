// tramwick-cli's own words: help, usage errors, the version gate and the
// database words, on the generated sample.
#include "browser/catalogue.h"
#include "clitarget.h"
#include "platform/connectionresolver.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/registry/registrystore.h"
#include "registry/registryapi.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

class CliUsage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp() also keeps the test body from running, so the bodies can take the
        // sample folder as present.
        if (test::generatedSampleFolder().isEmpty())
            GTEST_SKIP() << "the sample is built with the program (target 'sample')";
    }

    QString sample() const { return test::generatedSampleFolder(); }
    QString sampleRegistry() const { return QDir(sample()).filePath(u"registry.db"_qs); }
};

TEST_F(CliUsage, HelpListsEveryCommandAndOption)
{
    for (const QString &word : {u"--help"_qs, u"-h"_qs}) {
        // No database is named here, neither by --sample nor by a connection string, so help has
        // to come without one.
        const test::CliRun r = test::runCli({word}, sampleRegistry());
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.err.isEmpty());
        // Looked up as pieces of the text, so their order and the spacing around them are free;
        // the columns are the next test's matter.
        for (const char *part : {"tables", "export TABLE FILE", "describe COLUMN VALUE [--type CODE] [--table NAME]",
                                 "find-id GUID", "search TEXT [--exact]", "--sample=DIR", "--connection-string=",
                                 "--views", "pellmar", "/named:INSTANCE", "TRAMWICK_REGISTRY", "Exit status",
                                 "export -- -Archive out.csv", "domains", "servers DOMAIN",
                                 "--attach DOMAIN\\SERVER", "TRAMWICK_SSRP_DESTINATIONS", "--timeout SECONDS"})
            EXPECT_TRUE(r.out.contains(part)) << part;
    }
}

// The options shared with the window are listed by code, the rest of the text
// is written out: every entry must still start its description in one column.
TEST_F(CliUsage, HelpStartsEveryDescriptionInOneColumn)
{
    const test::CliRun r = test::runCli({u"--help"_qs}, sampleRegistry());
    ASSERT_EQ(r.exitCode, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n');
    // Two spaces, a label of words with single spaces between them, a gap, then the description.
    // In "  tables    Lists" the label is tables and the description starts at position 12. A
    // third leading space rules a line out as an entry.
    const QRegularExpression entry(u"^  (\\S+(?: \\S+)*)( *)(.*)$"_qs);
    const QRegularExpression continuation(u"^( +)\\S"_qs);
    // The first line under the heading sets the column that the others are held to. If it does not
    // fit the pattern, capturedStart() gives -1 and the check below stops the test.
    const qsizetype column = entry.match(lines.value(lines.indexOf(u"Commands:"_qs) + 1)).capturedStart(3);
    ASSERT_GT(column, 2);
    int entries = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch()) {
            ++entries;
            // A label too wide for the column has its description below.
            const bool alone = m.captured(3).isEmpty();
            // Both sides are positions counted from 0: the number of leading spaces on a
            // continuation line is the position of its first word. Behind the last line value()
            // gives an empty string, whose length 0 fails the comparison.
            EXPECT_EQ(alone ? continuation.match(lines.value(i + 1)).capturedLength(1) : m.capturedStart(3), column)
                << line.toStdString();
        } else if (line.startsWith(u"   ")) {
            // Three or more leading spaces mark a wrapped description; headings and empty lines
            // have fewer and are passed over.
            EXPECT_EQ(continuation.match(line).capturedLength(1), column) << line.toStdString();
        }
    }
    // A pattern that matched nothing would leave the loop without a comparison, so a least number
    // of entries is asked for.
    EXPECT_GE(entries, 12);
}

TEST_F(CliUsage, CommandLinesThatCannotRunFailOnStandardError)
{
    const struct {
        const char *what;
        QStringList arguments;
        // A piece of the expected message. The counts in it leave the command word out: export
        // CallHandler has 1 argument where 2 are needed.
        const char *reason;
    } cases[] = {
        {"an unknown command", {u"frobnicate"_qs}, "unknown command 'frobnicate'"},
        {"no command", {}, "no command given"},
        {"too few arguments", {u"export"_qs, u"CallHandler"_qs}, "'export' takes 2 argument(s), not 1"},
        {"too many arguments", {u"tables"_qs, u"extra"_qs}, "'tables' takes 0 argument(s), not 1"},
        {"an option of another command", {u"tables"_qs, u"--exact"_qs}, "unknown option '--exact'"},
        {"an option without its value", {u"describe"_qs, u"ObjectID"_qs, u"x"_qs, u"--type"_qs},
         "--type needs a value"},
        // The options the window shares take their value after "=" only, as there.
        {"a shared option without its '='", {u"tables"_qs, u"--connection-string"_qs, u"Driver=x"_qs},
         "unknown option '--connection-string'"},
        {"an empty search text", {u"search"_qs, QString()}, "You must select a string to search for"},
        // After "--" a name that starts like an option is a name.
        {"a table name after --", {u"export"_qs, u"--"_qs, u"-Archive"_qs, u"out.csv"_qs},
         "'-Archive' is not in the table list"},
        {"a shared switch after --", {u"export"_qs, u"--"_qs, u"-h"_qs, u"out.csv"_qs},
         "'-h' is not in the table list"},
        // What the user typed comes out as typed, placeholders and all.
        {"a table name holding placeholders", {u"export"_qs, u"T%1%2"_qs, u"out.csv"_qs},
         "'T%1%2' is not in the table list (see 'tramwick-cli tables')"},
        {"a time-out that is no number of seconds", {u"--timeout=0"_qs, u"tables"_qs},
         "--timeout takes a number of seconds from 1 to 86400, not '0'"},
        {"a time-out without its value", {u"tables"_qs, u"--timeout"_qs}, "--timeout needs a value"},
        {"an attach without a domain", {u"--attach"_qs, u"sqlhost"_qs, u"tables"_qs},
         "--attach needs DOMAIN\\SERVER, not 'sqlhost'"},
        {"an attach without a server", {u"--attach=ZORVALAB\\"_qs, u"tables"_qs},
         "--attach needs DOMAIN\\SERVER, not 'ZORVALAB\\'"},
        {"an attach and a connection string", {u"--attach"_qs, u"ZORVALAB\\sqlhost"_qs,
                                               u"--connection-string=Driver=x"_qs, u"tables"_qs},
         "--attach and a connection string exclude each other"},
        {"a type holding a placeholder", {u"describe"_qs, u"ObjectID"_qs, u"x"_qs, u"--type"_qs, u"%2x"_qs},
         "--type %2x: (error):13 (Type mismatch)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The sample comes first on each command line, so the failure is due to the words of the
        // case and not to a database that was never named.
        const test::CliRun r = test::runCli(QStringList{u"--sample=" + sample()} + c.arguments, sampleRegistry());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.constData();
    }
}

TEST_F(CliUsage, TheProductVersionGatesTheToolAndItsViews)
{
    // Version words as the installer writes them: 3.1(0), 3.1(1), 3.2(0) and 4.0(3).
    const struct {
        quint32 version;
        // Each word holds two numbers of 16 bits: version 0x00040000 is 4 and 0, build 0x00030078
        // is 3 and 120. The gate needs both words, as 3.1(0) and 3.1(1) share their version and
        // differ in the build alone.
        quint32 build;
        bool useViews;
        int exitCode;
        const char *reason;
    } cases[] = {
        {0x00030001, 0x00000000, false, 2, "This tool only runs on Zorva 3.1(1) servers or higher"},
        {0x00030001, 0x00010000, false, 0, nullptr},
        {0x00030002, 0x00000000, true, 2, "--views needs a Zorva 4 server or higher"},
        {0x00040000, 0x00030078, true, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::number(c.version, 16).toStdString() + " " + QString::number(c.build, 16).toStdString());
        QTemporaryDir dir;
        const QString file = dir.filePath(u"registry.db"_qs);
        {
            // The inner block destroys the API and the store before the tool is started, so the
            // test no longer holds the file the tool reads.
            registry::RegistryStore store(file);
            registry::RegistryAPI api(store);
            test::writeProductVersion(api, c.version, c.build);
        }
        QStringList arguments{u"--sample=" + sample()};
        if (c.useViews)
            arguments << u"--views"_qs;
        const test::CliRun r = test::runCli(arguments << u"tables"_qs, file);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.constData();
        // A refused run must not have printed part of the list before it stopped.
        EXPECT_EQ(r.out.isEmpty(), c.exitCode != 0);
        if (c.reason) {
            EXPECT_TRUE(r.err.contains(c.reason)) << r.err.constData();
        }
    }
}

TEST_F(CliUsage, PellmarChoosesTheAlternateDatabase)
{
    db::ConnectionResolver resolver({sample(), u"HOST1"_qs});
    const QString pellmar = u"Driver={SQL Server};server=;database=PellmarDb"_qs;
    // The connection string selects PellmarDb in the same sample folder, so the expectation is
    // read from that database and not written out here.
    const Statement statement = catalogueStatement(resolver.connect(pellmar)->kind(), true, false);
    db::RecordSet list;
    list.open(resolver, statement.sql, pellmar, statement.params);
    QByteArray expected;
    const auto rows = list.rows();
    for (qsizetype r = 0; r < rows->rowCount(); ++r)
        expected += rows->text(r, 0).toUtf8() + '\n';
    ASSERT_FALSE(expected.isEmpty());

    // In capitals to show that the word's case does not matter. It stands before the command;
    // behind it, as in the run below, it counts as an argument, and tables takes none.
    const test::CliRun r = test::runCli({u"--sample=" + sample(), u"PELLMAR"_qs, u"tables"_qs}, sampleRegistry());
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, expected);

    // After the command the word is the command's own.
    const test::CliRun z = test::runCli({u"--sample=" + sample(), u"tables"_qs, u"pellmar"_qs}, sampleRegistry());
    EXPECT_EQ(z.exitCode, 2);
}

TEST_F(CliUsage, AMissingSampleFolderIsAFailure)
{
    QTemporaryDir dir;
    // The temporary folder exists but nothing creates the folder none inside it, so the option is
    // well formed and its target is what is missing.
    const test::CliRun r =
        test::runCli({u"--sample=" + dir.filePath(u"none"_qs), u"tables"_qs}, dir.filePath(u"registry.db"_qs));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("does not exist")) << r.err.constData();
}

}  // namespace
