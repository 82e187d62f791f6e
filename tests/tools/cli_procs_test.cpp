// tramwick-cli procs, proc-params, proc-source and exec-proc: on MariaDB,
// which has the sample's procedures, and on the embedded sample, which has
// none.
#include "clitarget.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"

#ifdef TW_MARIADB_SOCKET
#include "fixtures/socketrelay.h"
#include "fixtures/mariadb.h"
#endif

#include <gtest/gtest.h>

using namespace tw;
using test::cliTarget;

namespace {

// Runs the tool's stored-procedure commands against the configured target and checks exit code,
// standard output and standard error. The build selects one of two suites. With TW_MARIADB_SOCKET
// defined, the tests use the sample's procedures and two more that the fixture creates before each
// test and drops afterwards; otherwise one test checks the answers for a database without
// procedures. The test's own access through connection() prepares the server and looks at its
// state around the tool's runs.
class CliProcs : public test::CliTargetTest {
protected:
    static std::shared_ptr<db::Connection> connection()
    {
        return cliTarget().client->connect(cliTarget().connectionString);
    }
};

#ifdef TW_MARIADB_SOCKET

// Procedures of the test's own beside the sample's: one whose name holds
// quotes, brackets, a semicolon and "--" and hands back what it was given,
// and one that raises an error.
const QString EchoProcedure = u"csp_Echo [it's]; -- odd"_qs;
const QString RaisingProcedure = u"csp_CliRaises"_qs;

class TW_CLI_PROCS_SUITE : public CliProcs {
protected:
    void SetUp() override
    {
        CliProcs::SetUp();
        // A skip in the base's SetUp returns only from that function, so it has to be checked here
        // before the server is touched.
        if (IsSkipped())
            return;
        // Procedures left by an interrupted run would make the CREATE statements below fail.
        dropOwn();
        const auto c = connection();
        // The name goes through quoteIdentifier because its quotes, brackets and "--" would
        // otherwise break the statement. The procedure answers in two ways, through an output
        // parameter and a result set, so one call covers both kinds of output.
        c->execute(u"CREATE PROCEDURE "_qs + db::quoteIdentifier(db::DbKind::MariaDb, EchoProcedure)
                   + u"(IN p_Text VARCHAR(60), OUT p_Length INT)\n"
                     "BEGIN\n"
                     "    SET p_Length = CHAR_LENGTH(p_Text);\n"
                     "    SELECT p_Text AS [Text];\n"
                     "END"_qs);
        // SQLSTATE 45000 is the general state for errors raised by SQL code, so a call reaches the
        // server and fails inside the procedure.
        c->execute(u"CREATE PROCEDURE "_qs + db::quoteIdentifier(db::DbKind::MariaDb, RaisingProcedure)
                   + u"(IN p_Alias VARCHAR(64))\n"
                     "BEGIN\n"
                     "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The mailbox store is offline';\n"
                     "END"_qs);
    }

    void TearDown() override
    {
        if (!IsSkipped())
            dropOwn();
    }

    // IF EXISTS lets this run before the procedures are created as well as after.
    static void dropOwn()
    {
        for (const QString &name : {EchoProcedure, RaisingProcedure})
            connection()->execute(u"DROP PROCEDURE IF EXISTS "_qs + db::quoteIdentifier(db::DbKind::MariaDb, name));
    }

    // Returns the lamp as text, or an empty string when the alias has no row, so a missing
    // subscriber cannot pass for a lamp that is "0".
    static QString lampOf(const QString &alias)
    {
        const auto rows = connection()->query(u"SELECT n.[LampOn] FROM [NotificationMWI] n JOIN [Subscriber] s "
                                              "ON s.[SubscriberObjectID] = n.[SubscriberObjectID] WHERE s.[Alias] = ?"_qs,
                                              {alias});
        return rows->next() ? QString::fromUtf8(rows->text(0)) : QString();
    }
};

TEST_F(TW_CLI_PROCS_SUITE, ListsTheProductsProceduresOnly)
{
    const test::CliRun r = run({u"procs"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    const QStringList names = test::outputLines(r.out);
    for (const QString &expected : {u"SP_CountDanglingReferences"_qs, u"csp_ServerSummary"_qs,
                                    u"sp_GetMailboxSize"_qs, EchoProcedure})
        EXPECT_TRUE(names.contains(expected)) << expected.toStdString();
    // The prefixes are compared without case, which lets SP_CountDanglingReferences through as an
    // sp_ name.
    for (const QString &name : names)
        EXPECT_TRUE(name.startsWith(u"csp_"_qs, Qt::CaseInsensitive) || name.startsWith(u"sp_"_qs, Qt::CaseInsensitive))
            << name.toStdString();
    // This name starts with neither prefix: the u before sp_ is enough to keep it off the list.
    EXPECT_FALSE(names.contains(u"usp_ArchiveHeardMessages"_qs));
}

TEST_F(TW_CLI_PROCS_SUITE, PrintsTheParameterGridAndTheSource)
{
    // Lengths of numbers are the catalogue's business; names, types and the
    // output flag are compared whole, and the text's length.
    const QString header = u"Name\tType\tLength\tOutput"_qs;
    // A case with empty lines expects the same grid as the case before it, so the order of the
    // cases matters.
    const struct {
        const char *what;
        QString name;
        QStringList lines;  // Name, Type, Length (or "*" for any), Output
    } cases[] = {
        {"outputs of several types",
         u"sp_GetMailboxSize"_qs,
         {header, u"@p_Alias\tnvarchar\t64\t0"_qs, u"@p_MessageCount\tint\t*\t1"_qs, u"@p_TotalSeconds\tint\t*\t1"_qs,
          u"@p_SizeMB\tdecimal\t*\t1"_qs, u"@p_OldestMessage\tdatetime\t*\t1"_qs}},
        {"the name in another case", u"SP_GETMAILBOXSIZE"_qs, {}},
        {"no parameters", u"csp_ServerSummary"_qs, {header}},
        {"an odd name", EchoProcedure, {header, u"@p_Text\tnvarchar\t60\t0"_qs, u"@p_Length\tint\t*\t1"_qs}},
    };
    QStringList previous;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // SP_GETMAILBOXSIZE has no lines of its own and is held against the six lines of
        // sp_GetMailboxSize.
        const QStringList expected = c.lines.isEmpty() ? previous : c.lines;
        previous = expected;
        const test::CliRun r = run({u"proc-params"_qs, c.name});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const QStringList lines = test::outputLines(r.out);
        // Has to stop the test on a mismatch, since the loop below uses the index of one list in
        // the other.
        ASSERT_EQ(lines.size(), expected.size()) << r.out.constData();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList got = lines[i].split(u'\t');
            const QStringList want = expected[i].split(u'\t');
            ASSERT_EQ(got.size(), 4) << lines[i].toStdString();
            for (int field = 0; field < 4; ++field) {
                if (want[field] != u"*") {
                    EXPECT_EQ(got[field], want[field]) << lines[i].toStdString();
                }
            }
        }
    }

    // The lower-case spelling checks that the source is also found without regard to case.
    const test::CliRun source = run({u"proc-source"_qs, u"csp_serversummary"_qs});
    ASSERT_EQ(source.exitCode, 0) << source.err.constData();
    const QString text = QString::fromUtf8(source.out);
    EXPECT_TRUE(text.startsWith(u"CREATE PROCEDURE"_qs)) << source.out.constData();
    EXPECT_TRUE(text.contains(u"UNION ALL SELECT 'Messages', COUNT(*) FROM [MessageHeader];"_qs)) << source.out.constData();
    EXPECT_TRUE(text.endsWith(u'\n'));
}

TEST_F(TW_CLI_PROCS_SUITE, ExecutesWithBoundValuesAndPrintsWhatComesBack)
{
    // Pasted into a statement, this text would close the string and drop Holiday. Bound as a value
    // it is just 26 characters, well within the parameter's 60.
    const QString risky = u"x'; DROP TABLE Holiday; --"_qs;
    // Where no value arrives, CHAR_LENGTH(NULL) is NULL too. The output line then keeps its name
    // and tab with nothing after them, and the result set has its header and one empty line.
    const struct {
        const char *what;
        QStringList arguments;
        QString out;
    } cases[] = {
        // Output parameter first, then the result set with its header.
        {"quotes, a semicolon and --, bound as they are",
         {EchoProcedure, u"@p_Text="_qs + risky},
         u"@p_Length\t%1\nText\n%2\n"_qs.arg(risky.size()).arg(risky)},
        {"no value: NULL reaches the procedure", {EchoProcedure}, u"@p_Length\t\nText\n\n"_qs},
        {"blank after trimming: left unset", {EchoProcedure, u"@p_Text=   "_qs}, u"@p_Length\t\nText\n\n"_qs},
        {"names in another case, the @ left out", {EchoProcedure.toUpper(), u"P_TEXT=abc"_qs}, u"@p_Length\t3\nText\nabc\n"_qs},
        // Several outputs, NULL as an empty field; MariaDB gives no return value.
        {"outputs only",
         {u"sp_GetMailboxSize"_qs, u"@p_Alias=nobody at all"_qs},
         u"@p_MessageCount\t0\n@p_TotalSeconds\t0\n@p_SizeMB\t0.00\n@p_OldestMessage\t\n"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const test::CliRun r = run(QStringList{u"exec-proc"_qs} + c.arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(QString::fromUtf8(r.out), c.out);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    }
    // The query throws if the table is gone, so this shows that the DROP inside the risky text was
    // not carried out.
    EXPECT_NO_THROW(connection()->query(u"SELECT COUNT(*) FROM [Holiday]"_qs));
}

TEST_F(TW_CLI_PROCS_SUITE, RefusesWhatCannotRunAndRunsNothing)
{
    // A subscriber whose lamp is off: a call with any value > 0 would turn it on.
    const auto rows = connection()->query(u"SELECT MIN(s.[Alias]) FROM [NotificationMWI] n JOIN [Subscriber] s "
                                          "ON s.[SubscriberObjectID] = n.[SubscriberObjectID] WHERE n.[LampOn] = 0"_qs);
    // MIN gives one row even when no lamp is off, so this does not yet prove that a subscriber was
    // found; the lampOf check below does.
    ASSERT_TRUE(rows->next());
    const QString alias = QString::fromUtf8(rows->text(0));
    ASSERT_EQ(lampOf(alias), u"0"_qs);

    // One character more than the VARCHAR(60) of the echo procedure's p_Text.
    const QString name61 = QString(61, u'n');
    // Only refused values end with the "was not run" line; a wrong procedure name, parameter name
    // or argument form gives a single message. In the case with two refused values,
    // @p_IncludeRemote is passed first but @p_Alias is reported first. 256 is the first number
    // above the allowed range.
    const struct {
        const char *what;
        QStringList arguments;
        QStringList err;  // every line, without "tramwick-cli: "
    } cases[] = {
        {"a value out of range",
         {u"sp_SetMessageLamp"_qs, u"@p_Alias="_qs + alias, u"@p_LampOn=256"_qs},
         {u"@p_LampOn: Value must be a number between 0 and 255"_qs, u"sp_SetMessageLamp was not run"_qs}},
        {"too long for its length",
         {EchoProcedure, u"@p_Text="_qs + name61},
         {u"@p_Text: String exceeds max length for this field"_qs, EchoProcedure + u" was not run"_qs}},
        {"every value refused is told, in the grid's order",
         {u"csp_SubscriberByAlias"_qs, u"@p_IncludeRemote= 1"_qs, u"@p_Alias="_qs + QString(65, u'a')},
         {u"@p_Alias: String exceeds max length for this field"_qs,
          u"@p_IncludeRemote: Value is a Bit - it can be only 0 or 1"_qs, u"csp_SubscriberByAlias was not run"_qs}},
        {"a site's procedure",
         {u"usp_DirectoryStatistics"_qs},
         {u"'usp_DirectoryStatistics' is not among the stored procedures (see 'tramwick-cli procs')"_qs}},
        {"an unknown parameter",
         {u"sp_SetMessageLamp"_qs, u"@p_Lamp=1"_qs},
         {u"sp_SetMessageLamp has no parameter @p_Lamp (see 'tramwick-cli proc-params sp_SetMessageLamp')"_qs}},
        {"an output parameter",
         {u"sp_SetMessageLamp"_qs, u"@p_Updated=1"_qs},
         {u"@p_Updated is an output parameter of sp_SetMessageLamp: it takes no value"_qs}},
        {"a word without a value", {u"sp_SetMessageLamp"_qs, u"@p_LampOn"_qs}, {u"'@p_LampOn' is no @param=value"_qs}},
        {"a parameter given twice",
         {u"sp_SetMessageLamp"_qs, u"@p_LampOn=1"_qs, u"@P_LAMPON=0"_qs},
         {u"@p_LampOn is given more than once"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const test::CliRun r = run(QStringList{u"exec-proc"_qs} + c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        QStringList err;
        // Takes the prefix off so that the cases hold bare messages. Hints such as 'tramwick-cli
        // procs' stay whole because no colon follows the name there.
        for (const QString &line : test::outputLines(r.err))
            err << QString(line).remove(u"tramwick-cli: "_qs);
        EXPECT_EQ(err, c.err) << r.err.constData();
    }
    // The call with 256 named this subscriber, so the lamp would show if it had been executed.
    EXPECT_EQ(lampOf(alias), u"0"_qs) << "a refused call reached the server";
}

TEST_F(TW_CLI_PROCS_SUITE, AnErrorTheProcedureRaisesIsAFailure)
{
    const test::CliRun r = run({u"exec-proc"_qs, RaisingProcedure, u"@p_Alias=someone"_qs});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
    const QString err = QString::fromUtf8(r.err);
    // Only the beginning is compared and the raised message is looked for separately, which leaves
    // room for what the database adds around it.
    EXPECT_TRUE(err.startsWith(u"tramwick-cli: calling csp_CliRaises failed: (error):"_qs)) << r.err.constData();
    EXPECT_TRUE(err.contains(u"The mailbox store is offline"_qs)) << r.err.constData();
}

TEST_F(TW_CLI_PROCS_SUITE, AServerLostWhileTheCatalogueIsReadIsAFailure)
{
    // There for the table list, gone once the procedures are asked for.
    test::SocketRelay relay(QStringLiteral(TW_MARIADB_SOCKET), "information_schema.ROUTINES");
    QString connection = test::mariadbConnectionString();
    // Sends the tool through the relay instead of straight to the server's socket. If the path did
    // not occur in the string, nothing would be replaced and the isCut check below would fail.
    connection.replace(QStringLiteral(TW_MARIADB_SOCKET), relay.path());
    const test::CliRun r =
        test::runCli({u"--connection-string="_qs + connection, u"procs"_qs}, cliTarget().registryFile);
    // Tells a connection cut at the procedures query from a run that failed before it got there.
    EXPECT_TRUE(relay.isCut()) << "the tool never read the catalogue";
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
    EXPECT_TRUE(r.err.startsWith("tramwick-cli: the stored procedures could not be read: (error):")) << r.err.constData();
}

#else

class TW_CLI_PROCS_SUITE : public CliProcs {};

TEST_F(TW_CLI_PROCS_SUITE, TheEmbeddedSampleHasNone)
{
    // Having no procedures is a valid answer: exit code 0 and no output, not even a message.
    const test::CliRun list = run({u"procs"_qs});
    EXPECT_EQ(list.exitCode, 0) << list.err.constData();
    EXPECT_TRUE(list.out.isEmpty()) << list.out.constData();
    EXPECT_TRUE(list.err.isEmpty()) << list.err.constData();

    // The procedure is looked up before its arguments are judged, so @p_x=1 draws no complaint of
    // its own. Leaving out the name is a usage error instead, and that message adds the line
    // pointing to --help.
    const struct {
        QStringList arguments;
        QString err;
    } cases[] = {
        {{u"proc-params"_qs, u"csp_ServerSummary"_qs},
         u"tramwick-cli: 'csp_ServerSummary' is not among the stored procedures (see 'tramwick-cli procs')\n"_qs},
        {{u"exec-proc"_qs, u"csp_ServerSummary"_qs, u"@p_x=1"_qs},
         u"tramwick-cli: 'csp_ServerSummary' is not among the stored procedures (see 'tramwick-cli procs')\n"_qs},
        {{u"exec-proc"_qs},
         u"tramwick-cli: 'exec-proc' takes at least 1 argument(s), not 0\nTry 'tramwick-cli --help'.\n"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const test::CliRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_EQ(QString::fromUtf8(r.err), c.err);
    }
}

#endif

}  // namespace
