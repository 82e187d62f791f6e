// Descriptions on small databases made for one situation each: rows the
// product's data does not have, missing views and failing queries.
#include "browser/servercontext.h"
#include "objects/objectdescription.h"
#include "platform/connectionresolver.h"
#include "fixtures/printers.h"
#include "fixtures/scripteddialogs.h"
#include "fixtures/sqlitefixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Id1 is one row each in CallHandler, Subscriber_Global and "Rule", Id2 is two CallHandler rows,
// and Id3 is a CallHandler row whose other columns, apart from the alias, are NULL.
const QString Id1 = u"0f3a6a10-1111-4c2d-8e5f-000000000001"_qs;
const QString Id2 = u"0f3a6a10-1111-4c2d-8e5f-000000000002"_qs;
const QString Id3 = u"0f3a6a10-1111-4c2d-8e5f-000000000003"_qs;

// Base tables only: no product views at all.
const char *BaseTablesOnly = R"(
CREATE TABLE CallHandler (CallHandlerObjectID char(36), Alias varchar(64), TextName varchar(64),
                          DTMFAccessID varchar(40), isPrimary bit);
INSERT INTO CallHandler VALUES ('0f3a6a10-1111-4c2d-8e5f-000000000001', 'ch1', 'Front desk', '5100', 0);
-- the same identifier twice: an index that was never unique
INSERT INTO CallHandler VALUES ('0f3a6a10-1111-4c2d-8e5f-000000000002', 'ch2', 'Twin A', '5101', 0);
INSERT INTO CallHandler VALUES ('0f3a6a10-1111-4c2d-8e5f-000000000002', 'ch2b', 'Twin B', '5102', 0);
-- isPrimary left NULL counts as not primary
INSERT INTO CallHandler VALUES ('0f3a6a10-1111-4c2d-8e5f-000000000003', 'ch3', NULL, NULL, NULL);
CREATE TABLE Subscriber (SubscriberObjectID char(36), Alias varchar(64), DisplayName varchar(64),
                         CallHandlerObjectID char(36));
CREATE TABLE Subscriber_Global (SubscriberObjectID char(36), alias varchar(64), displayname varchar(64),
                                DTMFAccessID varchar(40));
INSERT INTO Subscriber_Global VALUES ('0f3a6a10-1111-4c2d-8e5f-000000000001', 'remote1', 'Remote One', '84001');
CREATE TABLE "Rule" (RoutingRuleObjectID char(36), DisplayName varchar(64));
INSERT INTO "Rule" VALUES ('0f3a6a10-1111-4c2d-8e5f-000000000001', 'Night service');
)";

// Each test gets its own small database. The order of the members matters: the resolver takes the
// folder's path, and the lookup is built on the context, resolver and dialogs, so these have to
// exist first. The tests change the context after that and expect the next lookup to follow.
class EdgeLookup : public ::testing::Test {
protected:
    EdgeLookup() : folder(QString::fromUtf8(BaseTablesOnly)), resolver({folder.path(), u"HOST1"_qs})
    {
        context.connectionString = u"Driver={SQL Server};server=;database=ZorvaDb"_qs;
        context.productVersion.major = 3;
    }

    // Resets the target before the lookup, so a test that describes several objects sees only what
    // the latest call wrote. A kind name goes with code -1; an empty name leaves the choice to the
    // code.
    QString describe(const QString &kind, const QString &id, int code)
    {
        target = {};
        return lookup.objectIdData(kind, id, code, target);
    }

    test::SampleFolder folder;
    db::ConnectionResolver resolver;
    ServerContext context;
    test::ScriptedDialogs dialogs;
    ObjectLookup lookup{context, resolver, dialogs};
    JumpTarget target;
};

// "(error):" + number + " (" + description + ") in procedure strGetObjectIDData of Form frmMain"
const QRegularExpression LookupFailure(
    uR"(^warning: \(error\):-?\d+ \(.+\) in procedure strGetObjectIDData of Form frmMain$)"_qs);

}  // namespace

TEST_F(EdgeLookup, BaseTablesServeVersion3)
{
    EXPECT_EQ(describe(u"CallHandler"_qs, Id1, -1),
              u"Call Handler\r\nAlias=ch1\r\nDisplay Name=Front desk\r\nExtension=5100"_qs);
    // The lookup names the table and column to jump to but does not fill in the value, which stays
    // empty from the reset.
    EXPECT_EQ(target, (JumpTarget{u"CallHandler"_qs, u"CallHandlerObjectID"_qs, {}}));
    EXPECT_EQ(describe(u"RoutingRule"_qs, Id1, -1), u"Rule\r\nDisplay Name=Night service"_qs);
    EXPECT_EQ(dialogs.shown, QStringList());
}

// The query itself succeeds here, so no dialog appears. Neither Twin A nor Twin B is chosen,
// because an ambiguous identifier must not lead the user to an arbitrary row.
TEST_F(EdgeLookup, TwoRowsWithOneIdentifierAreNotFound)
{
    EXPECT_EQ(describe(u"CallHandler"_qs, Id2, -1), u"(error) could not find call handler for this ObjectID"_qs);
    EXPECT_EQ(target, JumpTarget{});
    EXPECT_EQ(dialogs.shown, QStringList());
}

TEST_F(EdgeLookup, NullIsPrimaryCountsAsNotPrimary)
{
    // The two NULL texts are shown differently: a missing name reads "(error) empty", a missing
    // extension just "(empty)".
    EXPECT_EQ(describe(u"CallHandler"_qs, Id3, -1),
              u"Call Handler\r\nAlias=ch3\r\nDisplay Name=(error) empty\r\nExtension=(empty)"_qs);
}

TEST_F(EdgeLookup, AMissingViewIsReportedOnceAndNotFound)
{
    // Version 4 reads vw_CallHandler, which the script does not create. The row in the base table
    // is no fallback, although version 3 finds it there.
    context.productVersion.major = 4;
    EXPECT_EQ(describe(u"CallHandler"_qs, Id1, -1), u"(error) could not find call handler for this ObjectID"_qs);
    EXPECT_EQ(target, JumpTarget{});
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(LookupFailure.match(dialogs.shown[0]).hasMatch()) << dialogs.shown[0].toStdString();

    // Kinds that always read views fail on version 3 as well.
    context.productVersion.major = 3;
    // Emptied so that the count of two below covers just the next two lookups, one message for
    // each.
    dialogs.shown.clear();
    EXPECT_EQ(describe(u"XferRestriction"_qs, Id1, -1),
              u"(error) could not find Restriction Table for this ObjectID"_qs);
    EXPECT_EQ(describe({}, Id1, 3), u"(error) could not find call handler for this ObjectID"_qs);
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(EdgeLookup, TheSecondStepRunsAfterAFailedFirst)
{
    // The subscriber views are missing; the global table of version 3 has the row.
    EXPECT_EQ(describe({}, Id1, 1), u"Global Subscriber\r\nAlias=remote1\r\nDisplay Name=Remote One\r\nExtension=84001"_qs);
    // The jump target says GlobalSubscriber although the row was read from Subscriber_Global: the
    // name for the jump is not the name in the query.
    EXPECT_EQ(target, (JumpTarget{u"GlobalSubscriber"_qs, u"SubscriberObjectID"_qs, {}}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(LookupFailure.match(dialogs.shown[0]).hasMatch()) << dialogs.shown[0].toStdString();
}

// Code 9 tries the local locations and then the global ones. With no database behind the name both
// queries fail, yet the caller still gets a single "not found" text and an empty target.
TEST_F(EdgeLookup, AMissingDatabaseEndsInNotFound)
{
    context.connectionString = u"Driver={SQL Server};server=;database=NoSuchDb"_qs;
    EXPECT_EQ(describe({}, Id1, 9), u"(error) could not find location for this ObjectID"_qs);
    EXPECT_EQ(target, JumpTarget{});
    // Both steps fail, each with its message.
    ASSERT_EQ(dialogs.shown.size(), 2);
    for (const QString &shown : dialogs.shown)
        EXPECT_TRUE(LookupFailure.match(shown).hasMatch()) << shown.toStdString();
}
