// Finding the table a bare object identifier belongs to, on the generated
// sample database.
#include "browser/catalogue.h"
#include "browser/rowstorecells.h"
#include "browser/servercontext.h"
#include "objects/findobjectid.h"
#include "objects/objecttypecatalogue.h"
#include "platform/connectionresolver.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "fixtures/recordingclient.h"
#include "fixtures/scripteddialogs.h"
#include "fixtures/sqlitefixture.h"
#include "fixtures/tablegrid.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// Runs the identifier search against the generated sample and pins down its order, its queries and
// its messages. SetUp builds a resolver over the sample folder and wraps it in a recording client;
// the helpers read lists and identifiers through the resolver, while the finder goes through the
// recorder, so the recorded queries are the search's own. A test usually takes a table list, picks
// an identifier with firstValue and calls find, which scripts the dialog's answer first. The plain
// tests beside the fixture check the accepted form of an identifier, the messages shown and the
// removal of braces for each kind of database.
class FindObjectIdOnSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::generatedSampleFolder();
        ASSERT_FALSE(folder.isEmpty()) << "the sample is built with the program (target 'sample')";
        resolver = std::make_unique<db::ConnectionResolver>(db::ConnectionResolver::Options{folder, u"HOST1"_qs});
        client = std::make_unique<test::RecordingClient>(*resolver);
        context.connectionString = u"Driver={SQL Server};server=;database=ZorvaDb"_qs;
    }

    // The table list as the main window shows it: names in column 1 from row 1.
    RowStoreCells tableList(bool useTables)
    {
        // The catalogue statement depends on the kind of database, so the connection has to be
        // resolved before the statement can be chosen.
        const db::DbKind kind = resolver->connect(context.connectionString)->kind();
        const tw::Statement s = catalogueStatement(kind, useTables, true);
        db::RecordSet rs;
        rs.open(*resolver, s.sql, context.connectionString, s.params);
        return RowStoreCells(rs.rows());
    }

    // Gives the first column of the first row, so the caller's ORDER BY decides which identifier
    // is picked. No rows and a null value both come back as an empty string, which callers can
    // test for before searching.
    QString firstValue(const QString &sql)
    {
        db::RecordSet rs;
        rs.open(*resolver, sql, context.connectionString);
        if (rs.recordCount() == 0)
            return {};
        rs.moveFirst();
        return rs.value(rs.fieldNames().first()).value_or(QString());
    }

    // Row 0 holds the headings, so the scan starts at 1. The name must match exactly, and -1 means
    // the list lacks it.
    static int rowOf(const GridCells &list, const QString &name)
    {
        for (int r = 1; r < list.rows(); ++r)
            if (list.textMatrix(r, 1) == name)
                return r;
        return -1;
    }

    // The answer has to be queued before findObjectId asks for it; nullopt plays a cancelled
    // prompt. Without a lookup the finder falls back on the catalogue's columns. Each call makes a
    // new finder, but the client and the dialogs keep their records from one call to the next.
    std::optional<ObjectIdMatch> find(const GridCells &list, const std::optional<QString> &answer,
                                      ObjectIdFinder::ColumnLookup lookup = {})
    {
        dialogs.inputAnswers.push_back(answer);
        ObjectIdFinder finder(context, *client, dialogs, std::move(lookup));
        return finder.findObjectId(list);
    }

    QString folder;
    std::unique_ptr<db::ConnectionResolver> resolver;
    std::unique_ptr<test::RecordingClient> client;
    ServerContext context;
    test::ScriptedDialogs dialogs;
};

}  // namespace

TEST(ObjectIdForm, OnlyLengthAndADashAreChecked)
{
    const QString guid = u"0D5E8FDC-248C-468D-B789-24538393A7F2"_qs;
    struct Case {
        QString text;
        bool valid;
    };
    // Lengths 36 to 38 pass, which covers a bare GUID and one with a brace at either or both ends.
    // The braces need not pair up: 36 characters plus one closing brace make 37 and are accepted.
    const Case cases[] = {
        {guid, true},
        {u'{' + guid + u'}', true},
        {guid + u'}', true},                       // 37
        {guid.left(35), false},
        {guid + u"AB"_qs + u'C', false},           // 39
        {QString(36, u'0'), false},                // no dash
        {QString(35, u'x') + u'-', true},          // dash anywhere, no hex needed
        {u'-' + QString(37, u'x'), true},
        {QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isObjectIdForm(c.text), c.valid) << c.text.toStdString();
}

TEST(ObjectIdForm, TheAnswerDecidesBetweenNothingAMessageAndASearch)
{
    const QString guid = u"0D5E8FDC-248C-468D-B789-24538393A7F2"_qs;
    struct Case {
        std::optional<QString> answer;
        QStringList messages;
    };
    // Cancelling and an empty answer both end silently; 35 characters, or 36 without a dash, bring
    // the invalid message. The braced GUID has 38 characters and gets as far as the search.
    const Case cases[] = {
        {std::nullopt, {}},  // cancelled
        {QString(), {}},
        {guid.left(35), {u"Invalid ObjectID GUID value"_qs}},
        {QString(36, u'0'), {u"Invalid ObjectID GUID value"_qs}},
        {u'{' + guid + u'}', {u"No match found"_qs}},  // searched, in an empty list
    };
    for (const Case &c : cases) {
        test::ScriptedDialogs dialogs;
        dialogs.inputAnswers.push_back(c.answer);
        test::TableGrid emptyList;
        ServerContext context;
        db::ConnectionResolver resolver({});
        // The list has no tables to walk, so the default resolver and the blank context are
        // enough, and the fixed column name merely fills the lookup's place.
        ObjectIdFinder finder(context, resolver, dialogs, [](const QString &) { return u"ObjectID"_qs; });
        EXPECT_FALSE(finder.findObjectId(emptyList));
        EXPECT_EQ(dialogs.messages(), c.messages) << c.answer.value_or(u"(cancelled)"_qs).toStdString();
        EXPECT_EQ(dialogs.shown.first(), u"input: Object ID to search for"_qs);
        EXPECT_EQ(dialogs.titles.first(), u"Enter ObjectID"_qs);
    }
}

TEST_F(FindObjectIdOnSample, TheTableLaterInNameOrderWinsAndADuplicateIsNoMatch)
{
    const RowStoreCells list = tableList(true);
    // A system call handler is also listed in Handler; an interview handler
    // too, but InterviewHandler comes after Handler. A distribution list's
    // identifier names many rows of SystemDListMember, so DistributionList wins.
    const QString systemHandler = firstValue(
        u"select CallHandlerObjectID from CallHandler where isPrimary = 0 order by CallHandlerObjectID"_qs);
    const QString primaryHandler = firstValue(
        u"select CallHandlerObjectID from CallHandler where isPrimary = 1 order by CallHandlerObjectID"_qs);
    const QString interview =
        firstValue(u"select InterviewHandlerObjectID from InterviewHandler order by InterviewHandlerObjectID"_qs);
    // More than one member row is required here, so that SystemDListMember, reached before
    // DistributionList on the way up, gives a duplicate and the walk has to carry on.
    const QString dlist = firstValue(u"select SystemDListObjectID from SystemDListMember group by SystemDListObjectID "
                                     "having count(*) > 1 order by SystemDListObjectID"_qs);
    ASSERT_FALSE(systemHandler.isEmpty() || primaryHandler.isEmpty() || interview.isEmpty() || dlist.isEmpty());

    struct Case {
        QString id;
        QString table;
        QString column;
    };
    // In name order CallHandler comes before Handler, and Handler before InterviewHandler. Walking
    // upwards, the system handler is met in Handler first, while the primary handler is not found
    // until CallHandler.
    const Case cases[] = {
        {systemHandler, u"Handler"_qs, u"ObjectID"_qs},
        {primaryHandler, u"CallHandler"_qs, u"CallHandlerObjectID"_qs},
        {interview, u"InterviewHandler"_qs, u"InterviewHandlerObjectID"_qs},
        {dlist, u"DistributionList"_qs, u"SystemDListObjectID"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // The dialogs are shared by the whole loop, so an earlier round's entries must not count
        // towards this one.
        dialogs.shown.clear();
        const std::optional<ObjectIdMatch> match = find(list, c.id);
        ASSERT_TRUE(match);
        EXPECT_EQ(*match, (ObjectIdMatch{rowOf(list, c.table), c.table, c.column, c.id}));
        EXPECT_EQ(match->jumpTarget(), (JumpTarget{c.table, c.column, c.id}));
        EXPECT_TRUE(dialogs.messages().isEmpty());
    }
}

TEST_F(FindObjectIdOnSample, WalksFromTheLastTableUpWithTheIdentifierAsAParameter)
{
    const RowStoreCells list = tableList(true);
    const QString id = u"00000000-0000-0000-0000-000000000000"_qs;
    // A miss is what makes the query list complete: the search may give up only after trying each
    // table that has an identifier column.
    EXPECT_FALSE(find(list, id));
    EXPECT_EQ(dialogs.messages(), QStringList{u"No match found"_qs});

    // One query per listed table with a catalogue entry, from the end of the
    // list; names quoted, the identifier bound.
    QStringList expected;
    // Rebuilds the expected statements in walking order. For InterviewHandler the column is
    // InterviewHandlerObjectID, both names stand in double quotes and the value is a placeholder;
    // a table with an empty column name adds no statement.
    for (int r = list.rows() - 1; r >= 1; --r) {
        const QString table = list.textMatrix(r, 1);
        const QString column = objectIdColumn(table);
        // Identifiers compare without regard to case, as on the servers.
        if (!column.isEmpty())
            expected << u"SELECT * FROM \""_qs + table + u"\" WHERE \""_qs + column + u"\" = ? COLLATE NOCASE"_qs;
    }
    QStringList sent;
    for (const auto &s : client->queries) {
        sent << s.sql;
        EXPECT_EQ(s.params, QVariantList{id});
        EXPECT_FALSE(s.sql.contains(id));
    }
    // Two empty lists would compare equal, so the comparison below needs at least one expected
    // query.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(sent, expected);
}

TEST_F(FindObjectIdOnSample, AFailingQueryPassesOverItsTable)
{
    const RowStoreCells list = tableList(true);
    const QString id = firstValue(u"select InterviewHandlerObjectID from InterviewHandler order by 1"_qs);
    // The table searched first names a column it lacks; the search goes on.
    const QString last = list.textMatrix(list.rows() - 1, 1);
    // Only the bottom row's table gets the wrong column; the others keep their catalogue column,
    // so InterviewHandler can still be found further up.
    auto lookup = [last](const QString &table) {
        return table == last ? u"NoSuchColumnObjectID"_qs : objectIdColumn(table);
    };
    const std::optional<ObjectIdMatch> match = find(list, id, lookup);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->table, u"InterviewHandler"_qs);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_FALSE(client->queries.isEmpty());
    // Shows that the faulty query really was sent first, so the match came after a failure and not
    // after a skipped table.
    EXPECT_TRUE(client->queries.first().sql.contains(u"NoSuchColumnObjectID"_qs));
}

TEST_F(FindObjectIdOnSample, ViewsAreSearchedWithTheirTablesColumns)
{
    const RowStoreCells list = tableList(false);
    const QString systemHandler = firstValue(u"select CallHandlerObjectID from CallHandler where isPrimary = 0 "
                                             "order by CallHandlerObjectID"_qs);
    // The same system handler that the table list finds in Handler is found here in vw_Handler,
    // under the column name ObjectID that Handler uses.
    const std::optional<ObjectIdMatch> match = find(list, systemHandler);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->table, u"vw_Handler"_qs);
    EXPECT_EQ(match->column, u"ObjectID"_qs);
    // The row counts within the list that was searched, here the list of views, so it must be
    // looked up in that same list.
    EXPECT_EQ(match->tableRow, rowOf(list, u"vw_Handler"_qs));
}

TEST(ObjectIdAsStored, BracesGoOnlyWhereIdentifiersAreText)
{
    const QString guid = u"0D5E8FDC-248C-468D-B789-24538393A7F2"_qs;
    const QString braced = u'{' + guid + u'}';
    // For text storage one outer pair goes, and only when both ends have it: a doubly braced GUID
    // keeps its inner pair, a single brace stays as typed, and an empty pair leaves an empty
    // string.
    const struct {
        db::DbKind kind;
        QString typed;
        QString searched;
    } cases[] = {
        {db::DbKind::SqlServer, braced, braced},  // the server reads its braces away itself
        {db::DbKind::Sqlite, braced, guid},
        {db::DbKind::MariaDb, braced, guid},
        {db::DbKind::Sqlite, guid, guid},
        {db::DbKind::Sqlite, u'{' + braced + u'}', braced},
        {db::DbKind::Sqlite, u'{' + guid, u'{' + guid},
        {db::DbKind::Sqlite, guid + u'}', guid + u'}'},
        {db::DbKind::Sqlite, u"{"_qs, u"{"_qs},
        {db::DbKind::Sqlite, u"{}"_qs, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(objectIdAsStored(c.kind, c.typed), c.searched) << c.typed.toStdString() << " kind " << int(c.kind);
}
