// Find by object ID on the product's data, compiled into one program for the
// generated sample and one for the MariaDB server: both keep identifiers as
// bare text, where the product's server reads braces away.
#include "browser/servercontext.h"
#include "lookupdatabase.h"
#include "objects/findobjectid.h"
#include "platform/db/recordset.h"
#include "fixtures/recordingclient.h"
#include "fixtures/scripteddialogs.h"
#include "fixtures/tablegrid.h"

#include <gtest/gtest.h>

using namespace tw;

// Checks which spellings of an identifier find their row and what text reaches the database as the
// query parameter. SetUp reads one InterviewHandler identifier from the shared database and lays
// out a list of three tables; each test then runs an ObjectIdFinder whose queries pass through the
// recording client. One test hands the text straight to searchTables, the other feeds it through
// the scripted input dialog to findObjectId. A fatal assertion in SetUp keeps the test body from
// running, so the tests can count on a 36-character id.
class TW_FIND_SUITE : public ::testing::Test {
protected:
    void SetUp() override
    {
        const test::LookupDatabase &database = test::lookupDatabase();
        ASSERT_FALSE(database.connectionString.isEmpty()) << database.missing.toStdString();
        context.connectionString = database.connectionString;
        db::RecordSet rs;
        rs.open(*database.client, u"SELECT InterviewHandlerObjectID FROM InterviewHandler ORDER BY 1"_qs,
                context.connectionString);
        ASSERT_GT(rs.recordCount(), 0);
        rs.moveFirst();
        id = rs.value(rs.fieldNames().first()).value_or(QString());
        ASSERT_EQ(id.size(), 36);
        list.cells = {{QString(), u"Table Name"_qs},
                      {QString(), u"CallHandler"_qs},
                      {QString(), u"InterviewHandler"_qs},
                      {QString(), u"Subscriber"_qs}};
    }

    ServerContext context;
    test::ScriptedDialogs dialogs;
    // SetUp sends its own query to the wrapped client directly, so the recorded list holds just
    // what the finder asks.
    test::RecordingClient client{*test::lookupDatabase().client};
    test::TableGrid list;
    QString id;
};

TEST_F(TW_FIND_SUITE, OnePairOfSurroundingBracesIsDroppedBeforeTheLookup)
{
    // With a 36-character id, two pairs make 40 characters and lose one pair, leaving 38 that are
    // still braced and equal no stored text. A lone brace stays, giving 37.
    const struct {
        const char *what;
        QString typed;
        QString searched;  // what reaches the database
        bool found;
    } cases[] = {
        {"bare", id, id, true},
        {"braced", u'{' + id + u'}', id, true},
        {"braced, upper case", u'{' + id.toUpper() + u'}', id.toUpper(), true},
        {"two pairs", u"{{"_qs + id + u"}}"_qs, u'{' + id + u'}', false},
        {"opening brace only", u'{' + id, u'{' + id, false},
        {"closing brace only", id + u'}', id + u'}', false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        client.queries.clear();
        ObjectIdFinder finder(context, client, dialogs);
        const std::optional<ObjectIdMatch> match = finder.searchTables(list, c.typed);
        EXPECT_EQ(match.has_value(), c.found);
        if (match) {
            // The match carries the text that was searched, so upper-case input comes back in
            // upper case, whatever case the row holds.
            EXPECT_EQ(*match, (ObjectIdMatch{2, u"InterviewHandler"_qs, u"InterviewHandlerObjectID"_qs, c.searched}));
        }
        // The misses must have been searched too, and an empty list would let the loop below pass
        // without checking anything.
        ASSERT_FALSE(client.queries.isEmpty());
        for (const auto &q : client.queries) {
            EXPECT_EQ(q.params, QVariantList{c.searched});
            EXPECT_FALSE(q.sql.contains(id, Qt::CaseInsensitive));
        }
    }
}

TEST_F(TW_FIND_SUITE, TheMenuFindsABracedIdentifier)
{
    dialogs.inputAnswers.push_back(u'{' + id + u'}');
    ObjectIdFinder finder(context, client, dialogs);
    const std::optional<ObjectIdMatch> match = finder.findObjectId(list);
    ASSERT_TRUE(match);
    // The jump selects the row by the identifier as the grid shows it.
    EXPECT_EQ(match->jumpTarget(), (JumpTarget{u"InterviewHandler"_qs, u"InterviewHandlerObjectID"_qs, id}));
    EXPECT_EQ(dialogs.messages(), QStringList());
}
