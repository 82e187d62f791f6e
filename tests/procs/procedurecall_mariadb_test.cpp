/*
 * Calls stored procedures on a real MariaDB server through callProcedure and checks what comes
 * back in the CallOutcome: named outputs, the first row set if asked for, or a thrown Error. The
 * suite creates its procedures once in the database ProcCallTest, and each test then calls them
 * over its own connection. Arguments are matched to parameters by name, and parameters left out
 * are sent as NULL. One test reads the sample database instead and needs it loaded.
 */
#include "procs/procedurecall.h"

#include "platform/db/connectionstring.h"
#include "platform/db/dberror.h"
#include "platform/db/rowstore.h"
#include "platform/odbc/odbcconnection.h"
#include "procs/parametervalues.h"
#include "fixtures/mariadb.h"
#include "fixtures/printers.h"
#include "fixtures/scripteddialogs.h"

#include <gtest/gtest.h>

namespace tw::procs {
namespace {

// Procedures of the test's own, in a database of its own, so that the
// sample other tests read stays as loaded.
class ProcedureCallMariaDb : public ::testing::Test {
protected:
    // Runs once, before the first test. The first connection goes to the default database because
    // ProcCallTest may not exist yet; only the second can name it.
    static void SetUpTestSuite()
    {
        db::openOdbc(test::mariadbConnectionString(), db::DbKind::MariaDb)
            ->execute(u"CREATE DATABASE IF NOT EXISTS ProcCallTest"_qs);
        auto setup = db::openOdbc(test::mariadbConnectionString(u"ProcCallTest"_qs), db::DbKind::MariaDb);
        // Dropping first lets a rerun replace the definitions left by an earlier one. The
        // backquotes admit spaces, semicolons and quotes in a name, but the name itself must hold
        // no backquote.
        const auto create = [&](const QString &name, const QString &definition) {
            const QString quoted = u'`' + name + u'`';
            setup->execute(u"DROP PROCEDURE IF EXISTS "_qs + quoted);
            setup->execute(u"CREATE PROCEDURE "_qs + quoted + definition);
        };
        // Hands its inputs back in ways that show how they arrived: the text as it is, the number
        // of NULLs, and the date as the server formats it. It also returns two row sets, the first
        // with two rows, to show which one the caller keeps.
        create(u"p_echo"_qs,
               uR"((IN p_Text VARCHAR(100), IN p_Number INT, IN p_When DATETIME(3),
    OUT p_Seen VARCHAR(200), OUT p_Nulls INT, OUT p_WhenText VARCHAR(40))
BEGIN
    SET p_Seen = p_Text;
    SET p_Nulls = (p_Text IS NULL) + (p_Number IS NULL) + (p_When IS NULL);
    SET p_WhenText = DATE_FORMAT(p_When, '%Y-%m-%d %H:%i:%s.%f');
    SELECT p_Number * 2 AS doubled, p_Text AS txt
    UNION ALL SELECT p_Number * 3, 'second';
    SELECT 'another set' AS other;
END)"_qs);
        create(u"p_only_out"_qs, u"(OUT p_Value INT) BEGIN SET p_Value = 7; END"_qs);
        create(u"p_next"_qs, u"(INOUT p_Counter BIGINT) BEGIN SET p_Counter = p_Counter + 1; END"_qs);
        create(u"p_raise"_qs, uR"((IN p_Alias VARCHAR(20))
BEGIN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Mailbox is locked';
END)"_qs);
        create(u"p odd; --'x"_qs, u"(IN `p_in` INT, OUT `p_out` INT) BEGIN SET p_out = p_in + 1; END"_qs);
        // Five characters are the limit here, which "short" just meets and "too long" exceeds.
        create(u"p_strict"_qs, u"(IN p_Code VARCHAR(5), OUT p_Len INT) BEGIN SET p_Len = LENGTH(p_Code); END"_qs);
    }

    void SetUp() override
    {
        // A new connection per test, so that session settings or a failed call do not carry over
        // to the next.
        connection = db::openOdbc(test::mariadbConnectionString(u"ProcCallTest"_qs), db::DbKind::MariaDb);
    }

    // A NULL output is an invalid QVariant, and so is the value returned for an unknown name. The
    // added failure keeps the two apart; without it, a test expecting NULL would pass on a
    // misspelt name.
    static QVariant output(const CallOutcome &outcome, const QString &name)
    {
        for (const auto &[n, value] : outcome.outputs)
            if (n == name)
                return value;
        ADD_FAILURE() << "no output " << name.toStdString();
        return {};
    }

    std::shared_ptr<db::Connection> connection;
};

// Returns 0 when nothing was thrown, and then leaves the description as it was. Exceptions not
// derived from Error pass through to the test framework.
long errorNumberOf(const std::function<void()> &call, QString *description = nullptr)
{
    try {
        call();
    } catch (const Error &e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

// Procedure and arguments are given in a different case from their declaration and still match.
// The outputs come back in declared order and spelling with "@" put in front, not in the caller's
// spelling.
TEST_F(ProcedureCallMariaDb, InputsReachTheProcedureAndOutputsComeBackNamedAsShown)
{
    // Quotes, a semicolon, a comment mark and brackets would change the statement if the value
    // were pasted into its text, so getting it back unchanged shows that it travelled as data.
    const QString tricky = u"O'Brien\"; DROP TABLE x; -- [a]"_qs;
    const CallOutcome outcome =
        callProcedure(*connection, u"P_ECHO"_qs,
                      {{u"@p_text"_qs, tricky}, {u"@P_NUMBER"_qs, QVariant::fromValue(qint64(21))}}, true);

    QStringList names;
    for (const auto &output : outcome.outputs)
        names << output.first;
    EXPECT_EQ(names, (QStringList{u"@p_Seen"_qs, u"@p_Nulls"_qs, u"@p_WhenText"_qs}));
    EXPECT_EQ(output(outcome, u"@p_Seen"_qs).toString(), tricky);
    EXPECT_EQ(output(outcome, u"@p_Nulls"_qs).toLongLong(), 1);  // the unset DATETIME arrived as NULL
    // DATE_FORMAT of NULL is NULL, which reaches the caller as an invalid QVariant and not as an
    // empty string.
    EXPECT_FALSE(output(outcome, u"@p_WhenText"_qs).isValid());
    EXPECT_FALSE(outcome.returnValue.has_value());

    // The procedure's first row set, whole; not the later one, nor the row
    // the driver adds for the output values.
    ASSERT_NE(outcome.firstRows, nullptr);
    EXPECT_EQ(outcome.firstRows->columnNames(), (QStringList{u"doubled"_qs, u"txt"_qs}));
    ASSERT_EQ(outcome.firstRows->rowCount(), 2);
    // The argument 21 doubled gives 42 here, and tripled gives the 63 of the second row.
    EXPECT_EQ(outcome.firstRows->text(0, 0), u"42"_qs);
    EXPECT_EQ(outcome.firstRows->text(0, 1), tricky);
    EXPECT_EQ(outcome.firstRows->text(1, 0), u"63"_qs);

    // Without being asked, no rows are kept.
    EXPECT_EQ(callProcedure(*connection, u"p_echo"_qs, {}).firstRows, nullptr);
}

TEST_F(ProcedureCallMariaDb, NoArgumentsMeansNullForEveryParameter)
{
    const CallOutcome outcome = callProcedure(*connection, u"p_echo"_qs, {});
    // Each of the three inputs adds 1 when it is NULL, so 3 means that none was given some default
    // instead.
    EXPECT_EQ(output(outcome, u"@p_Nulls"_qs).toLongLong(), 3);
    EXPECT_FALSE(output(outcome, u"@p_Seen"_qs).isValid());
}

TEST_F(ProcedureCallMariaDb, OutputRowOfTheDriverIsNoResultOfTheProcedure)
{
    const CallOutcome outcome = callProcedure(*connection, u"p_only_out"_qs, {}, true);
    // The procedure selects nothing itself, so even a caller that asks for rows gets a null
    // pointer, not an empty record set.
    EXPECT_EQ(outcome.firstRows, nullptr);
    ASSERT_EQ(outcome.outputs.size(), 1);
    EXPECT_EQ(outcome.outputs[0].first, u"@p_Value"_qs);
    EXPECT_EQ(outcome.outputs[0].second.toLongLong(), 7);

    // An input/output parameter starts from the value given.
    const CallOutcome next =
        callProcedure(*connection, u"p_next"_qs, {{u"@p_Counter"_qs, QVariant::fromValue(qint64(41))}});
    ASSERT_EQ(next.outputs.size(), 1);
    EXPECT_EQ(next.outputs[0].second.toLongLong(), 42);
}

// Follows typed text through prepareArguments to the server, which prints what it received. A time
// zone conversion on the way would show as a shifted hour. DATETIME(3) keeps the 250 milliseconds,
// and %f prints them with six digits.
TEST_F(ProcedureCallMariaDb, TypedDatesArriveAsTheTimestampTyped)
{
    struct Case {
        QLocale locale;
        const char *typed;
        const char *expected;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/15/2024 10:30:15 PM", "2024-01-15 22:30:15.000000"},
        {QLocale(QLocale::German, QLocale::Germany), "15.01.2024 22:30:15", "2024-01-15 22:30:15.000000"},
        {QLocale(QLocale::German, QLocale::Germany), "2024-03-31T02:30:00.250", "2024-03-31 02:30:00.250000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        test::ScriptedDialogs dialogs;
        const QList<Argument> arguments =
            prepareArguments({{u"@p_When"_qs, u"DATETIME"_qs, QString::fromLatin1(c.typed)}}, c.locale, dialogs);
        const CallOutcome outcome = callProcedure(*connection, u"p_echo"_qs, arguments);
        EXPECT_EQ(output(outcome, u"@p_WhenText"_qs).toString(), QString::fromLatin1(c.expected));
    }
}

// The name reaches the server as one quoted identifier; left bare, its semicolon and comment mark
// would cut the statement short. The result 10 is the argument 9 plus one.
TEST_F(ProcedureCallMariaDb, OddProcedureNameIsCalledLikeAnyOther)
{
    const CallOutcome outcome =
        callProcedure(*connection, u"p odd; --'x"_qs, {{u"@p_in"_qs, QVariant::fromValue(qint64(9))}});
    ASSERT_EQ(outcome.outputs.size(), 1);
    EXPECT_EQ(outcome.outputs[0].first, u"@p_out"_qs);
    EXPECT_EQ(outcome.outputs[0].second.toLongLong(), 10);
}

TEST_F(ProcedureCallMariaDb, FailuresCarryTheirNumberAndText)
{
    QString description;
    // A name the server does not know stops the call before it runs.
    EXPECT_EQ(errorNumberOf([&] { callProcedure(*connection, u"p_echo"_qs, {{u"@p_NoSuch"_qs, 1}}); }),
              db::errc::ItemNotFound);
    // p_Text belongs to p_echo but not to p_only_out, so the names are looked up for the procedure
    // being called.
    EXPECT_EQ(errorNumberOf([&] { callProcedure(*connection, u"p_only_out"_qs, {{u"@p_Text"_qs, 1}}); }),
              db::errc::ItemNotFound);

    const long raised = errorNumberOf(
        [&] { callProcedure(*connection, u"p_raise"_qs, {{u"@p_Alias"_qs, u"a"_qs}}); }, &description);
    EXPECT_NE(raised, 0);
    EXPECT_TRUE(description.contains(u"Mailbox is locked"_qs)) << description.toStdString();

    // A session in strict mode refuses a value that does not fit its
    // parameter instead of cutting it down.
    db::ConnectionString strictString =
        db::ConnectionString::parse(test::mariadbConnectionString(u"ProcCallTest"_qs));
    // The driver runs InitStmt when it connects, so the mode holds for this whole session. Setting
    // sql_mode replaces the entire list, hence MSSQL has to be named beside the strict mode.
    strictString.set(u"InitStmt"_qs, u"SET sql_mode='MSSQL,STRICT_ALL_TABLES'"_qs);
    auto strict = db::openOdbc(strictString.toString(), db::DbKind::MariaDb);
    const long refused = errorNumberOf(
        [&] { callProcedure(*strict, u"p_strict"_qs, {{u"@p_Code"_qs, u"too long"_qs}}); }, &description);
    // The number has to be checked as well as the text, since the description would still hold the
    // previous failure if this call had not thrown.
    EXPECT_NE(refused, 0);
    EXPECT_TRUE(description.contains(u"p_Code"_qs)) << description.toStdString();
    const CallOutcome fits = callProcedure(*strict, u"p_strict"_qs, {{u"@p_Code"_qs, u"short"_qs}});
    EXPECT_EQ(output(fits, u"@p_Len"_qs).toLongLong(), 5);

    const long missing = errorNumberOf([&] { callProcedure(*connection, u"p_missing"_qs, {}); }, &description);
    EXPECT_NE(missing, 0);
    EXPECT_TRUE(description.contains(u"p_missing"_qs)) << description.toStdString();
}

// Uses the sample's own procedure over a separate connection, as the fixture's connection is bound
// to ProcCallTest.
TEST_F(ProcedureCallMariaDb, SampleProcedureGivesItsRows)
{
    auto zorva = db::openOdbc(test::mariadbConnectionString(), db::DbKind::MariaDb);
    const CallOutcome outcome = callProcedure(*zorva, u"csp_ServerSummary"_qs, {}, true);
    ASSERT_NE(outcome.firstRows, nullptr);
    EXPECT_EQ(outcome.firstRows->columnNames(), (QStringList{u"Item"_qs, u"Count"_qs}));
    ASSERT_EQ(outcome.firstRows->rowCount(), 4);
    EXPECT_EQ(outcome.firstRows->text(0, 0), u"Subscribers"_qs);
}

}  // namespace
}  // namespace tw::procs
