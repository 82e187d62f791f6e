// Descriptions of referenced objects on the product's data, compiled into
// one program for the generated sample and one for the MariaDB server.
#include "browser/servercontext.h"
#include "lookupdatabase.h"
#include "objects/objectdescription.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "fixtures/recordingclient.h"
#include "descriptioncases.h"
#include "samplerows.h"
#include "fixtures/printers.h"
#include "fixtures/scripteddialogs.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

using namespace tw;
using test::text;
using Row = test::SampleRows::Row;

using namespace test::descriptions;

// Runs every lookup through a recording client wrapped around the shared one, so tests can check
// which statements were sent. The shared client is dereferenced while the fixture is constructed,
// before SetUp looks at the connection string, so it must be non-null even when the database is
// missing.
class TW_LOOKUP_SUITE : public ::testing::Test {
protected:
    void SetUp() override
    {
        const test::LookupDatabase &database = test::lookupDatabase();
        // A fatal failure in SetUp keeps the test body from running, so a missing database shows
        // up as this one message and not as a series of failed lookups.
        ASSERT_FALSE(database.connectionString.isEmpty()) << database.missing.toStdString();
        context.connectionString = database.connectionString;
        // The starting point for each test is version 4, which reads the views, with jump targets
        // named by table. Tests that need something else change the context themselves.
        context.productVersion.major = 4;
        context.useTables = true;
        // The "not found" cases depend on this identifier having no subscriber row; if the data
        // ever gained one, they would fail for a misleading reason.
        ASSERT_FALSE(rows().contains("Subscriber", "SubscriberObjectID", Dangling));
    }

    // The two databases may quote names differently, so the connection is asked for its dialect.
    // It goes to the shared client directly, which leaves the recorded queries alone.
    QString quoted(const QString &name)
    {
        return db::quoteIdentifier(test::lookupDatabase().client->connect(context.connectionString)->kind(), name);
    }

    // The target starts with recognisable leftovers. Table and column must be replaced, even by
    // empty strings when nothing is found, while the value must come through untouched because it
    // belongs to the caller.
    void expectCase(const Case &c)
    {
        JumpTarget target{u"Before"_qs, u"BeforeObjectID"_qs, u"kept"_qs};
        EXPECT_EQ(lookup.objectIdData(c.kindName, c.identifier, c.code, target), c.description) << c.what;
        EXPECT_EQ(target.table, c.jump.table) << c.what;
        EXPECT_EQ(target.column, c.jump.column) << c.what;
        EXPECT_EQ(target.value, u"kept"_qs) << c.what;
    }

    ServerContext context;
    test::ScriptedDialogs dialogs;
    // The recorded queries pile up over the calls of a test, so a test that counts them clears the
    // list before the lookup it is interested in.
    test::RecordingClient client{*test::lookupDatabase().client};
    ObjectLookup lookup{context, client, dialogs};
};

TEST_F(TW_LOOKUP_SUITE, DescribesEveryKindByNameAndByCode)
{
    for (const Case &c : allCases())
        expectCase(c);
    // Not finding an object is an ordinary answer given in the text; a dialog here would mean that
    // a query failed.
    EXPECT_EQ(dialogs.shown, QStringList());
}

TEST_F(TW_LOOKUP_SUITE, TheIdentifierIsMatchedWithoutRegardToCase)
{
    // The expected description and jump stay those of the original case; just the letters of the
    // identifier change. A comparison that respects case would turn these into "not found".
    for (const Case &c : callHandlerCases() + locationCases()) {
        expectCase({c.what + " (upper case)", c.kindName, c.identifier.toUpper(), c.code, c.description, c.jump});
        expectCase({c.what + " (lower case)", c.kindName, c.identifier.toLower(), c.code, c.description, c.jump});
    }
}

TEST_F(TW_LOOKUP_SUITE, TheIdentifierTravelsAsABoundParameter)
{
    for (const Case &c : allCases()) {
        client.queries.clear();
        JumpTarget target;
        lookup.objectIdData(c.kindName, c.identifier, c.code, target);
        // A lookup may take two steps, so each recorded statement is checked, not just the first.
        for (const auto &q : client.queries) {
            // Comparing the whole list also rules out extra parameters and an identifier that was
            // reformatted on its way to the database.
            EXPECT_EQ(q.params, QVariantList{c.identifier}) << c.what;
            // The search ignores case so that an identifier pasted into the statement is noticed
            // even if its letters were changed first.
            EXPECT_FALSE(q.sql.contains(c.identifier, Qt::CaseInsensitive)) << c.what;
        }
    }
}

TEST_F(TW_LOOKUP_SUITE, AnEmptyIdentifierRunsNoQueryAndClearsTheTarget)
{
    // Covers a lookup by name (-1), three known codes and 0, which no kind has. The empty
    // identifier is dealt with before the code is judged, so even 0 gives an empty text and not
    // the invalid type error.
    for (int code : {-1, 1, 3, 9, 0}) {
        JumpTarget target{u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"v"_qs};
        EXPECT_EQ(lookup.objectIdData(u"CallHandler"_qs, QString(), code, target), QString());
        EXPECT_EQ(target, (JumpTarget{{}, {}, u"v"_qs}));
    }
    // Nothing clears the list inside the loop, so this one check covers all five calls.
    EXPECT_TRUE(client.queries.isEmpty());
}

// Pins down which tables or views each kind reads on versions 3 and 4. The rows are picked to
// steer the lookup: a local row is found by the first statement, a remote one makes the second
// statement run.
TEST_F(TW_LOOKUP_SUITE, SourcesByProductVersion)
{
    const Row handler = rows().first("CallHandler", [](const Row &r) { return r("isPrimary").toInt() == 0; });
    // The extension comes from the subscriber's call handler and not from the subscriber row,
    // which is why the handler is consulted here and the statements below join the two.
    const Row subscriber = rows().first("Subscriber", [](const Row &r) {
        return all(r, {"Alias", "DisplayName"}) && !isNull(handlerOf(r), "DTMFAccessID");
    });
    // A row with IsLocal 0 is not among the local subscribers, so code 1 finds nothing in the
    // first statement and goes on to the global source.
    const Row remote = rows().first("GlobalSubscriber", [](const Row &r) {
        return r("IsLocal").toInt() == 0 && !isNull(r, "DTMFAccessID");
    });
    const Row remoteLocation = rows().first("GlobalLocation", [](const Row &r) { return r("IsLocal").toInt() == 0; });
    const Row restriction = rows().first("RestrictionTable", [](const Row &) { return true; });
    const Row rule = rows().first("Rule", [](const Row &) { return true; });
    const Row list = rows().first("DistributionList", [](const Row &) { return true; });
    const Row interview = rows().first("InterviewHandler", [](const Row &) { return true; });
    const Row directory = rows().first("NameLookupHandler", [](const Row &) { return true; });
    const Row templ = rows().first("SubscriberTemplate", [](const Row &) { return true; });
    const Row personal = rows().first("PersonalDlist", [](const Row &) { return true; });
    const Row cos = rows().first("COS", [](const Row &) { return true; });
    const Row schedule = rows().first("Schedule", [](const Row &) { return true; });
    const Row location = rows().first("Location", [](const Row &) { return true; });

    // The tables each statement reads, in order, statement by statement ("+" joins).
    const struct {
        // Either the kind or the code selects the object type: a name comes with code -1, an empty
        // name with a real code.
        const char *kind;
        int code;
        QString id;
        // The same type can have different sources depending on how it is asked for. On version 3
        // the name CallHandler reads the table, but code 3 reads vw_CallHandler; likewise
        // FaxRestriction reads the table and XferRestriction the view. On version 4 all cases read
        // views.
        QStringList version3;
        QStringList version4;
    } cases[] = {
        {"CallHandler", -1, text(handler, "CallHandlerObjectID"), {"CallHandler"}, {"vw_CallHandler"}},
        {"Subscriber", -1, text(subscriber, "SubscriberObjectID"), {"Subscriber+CallHandler"},
         {"vw_Subscriber+vw_CallHandler"}},
        {"Location", -1, text(location, "LocationObjectID"), {"Location"}, {"vw_Location"}},
        {"COS", -1, text(cos, "COSObjectID"), {"COS"}, {"vw_COS"}},
        {"FaxRestriction", -1, text(restriction, "RestrictionObjectID"), {"RestrictionTable"},
         {"vw_RestrictionTable"}},
        {"XferRestriction", -1, text(restriction, "RestrictionObjectID"), {"vw_RestrictionTable"},
         {"vw_RestrictionTable"}},
        {"SystemDList", -1, text(list, "SystemDListObjectID"), {"DistributionList"}, {"vw_DistributionList"}},
        {"Schedule", -1, text(schedule, "ScheduleObjectID"), {"Schedule"}, {"vw_Schedule"}},
        {"RoutingRule", -1, text(rule, "RoutingRuleObjectID"), {"Rule"}, {"vw_Rule"}},
        {"", 1, text(subscriber, "SubscriberObjectID"), {"vw_Subscriber+vw_CallHandler"},
         {"vw_Subscriber+vw_CallHandler"}},
        {"", 1, text(remote, "SubscriberObjectID"), {"vw_Subscriber+vw_CallHandler", "Subscriber_Global"},
         {"vw_Subscriber+vw_CallHandler", "vw_Subscriber_Global"}},
        {"", 2, text(list, "SystemDListObjectID"), {"DistributionList"}, {"vw_DistributionList"}},
        {"", 3, text(handler, "CallHandlerObjectID"), {"vw_CallHandler"}, {"vw_CallHandler"}},
        {"", 5, text(interview, "InterviewHandlerObjectID"), {"InterviewHandler"}, {"vw_InterviewHandler"}},
        {"", 6, text(directory, "NameLookupHandlerObjectID"), {"NameLookupHandler"}, {"vw_NameLookupHandler"}},
        {"", 9, text(location, "LocationObjectID"), {"vw_Location"}, {"vw_Location"}},
        {"", 9, text(remoteLocation, "LocationObjectID"), {"vw_Location", "Location_Global"},
         {"vw_Location", "vw_Location_Global"}},
        {"", 10, text(templ, "SubscriberTemplateObjectID"), {"vw_SubscriberTemplate"}, {"vw_SubscriberTemplate"}},
        {"", 12, text(restriction, "RestrictionObjectID"), {"vw_RestrictionTable"}, {"vw_RestrictionTable"}},
        {"", 64, text(personal, "PersonalDListObjectID"), {"vw_PersonalDList+vw_Subscriber"},
         {"vw_PersonalDList+vw_Subscriber"}},
    };
    for (const auto &c : cases) {
        QString descriptions[2];
        for (int major : {3, 4}) {
            context.productVersion.major = qint16(major);
            // Drops the statements of the previous version or case, so that position i below is
            // the i-th statement of this lookup alone.
            client.queries.clear();
            JumpTarget target;
            // Version 3 goes to index 0 and version 4 to index 1, for the comparison after the
            // loop.
            descriptions[major - 3] = lookup.objectIdData(QString::fromUtf8(c.kind), c.id, c.code, target);
            const QStringList &expected = major == 3 ? c.version3 : c.version4;
            const std::string where = std::string(c.kind) + " " + std::to_string(c.code) + " version " +
                                      std::to_string(major);
            // Has to be fatal, because the loop below indexes the recorded queries by the expected
            // count.
            ASSERT_EQ(client.queries.size(), expected.size()) << where;
            for (qsizetype i = 0; i < expected.size(); ++i) {
                // For example "vw_Subscriber+vw_CallHandler" splits into the table expected after
                // FROM and the one expected after JOIN; a name without "+" means the statement
                // must not join at all.
                const QStringList tables = expected[i].split(u'+');
                const QString &sql = client.queries[i].sql;
                // Looking for the quoted name directly between FROM and a space ties it to its
                // role in the statement; the name alone could also turn up as a column prefix.
                EXPECT_TRUE(sql.contains(u" FROM "_qs + quoted(tables[0]) + u' ', Qt::CaseInsensitive))
                    << where << ": " << sql.toStdString();
                if (tables.size() > 1)
                    EXPECT_TRUE(sql.contains(u" JOIN "_qs + quoted(tables[1]) + u' ', Qt::CaseInsensitive))
                        << where << ": " << sql.toStdString();
                else
                    EXPECT_FALSE(sql.contains(u" JOIN "_qs)) << where;
            }
        }
        // The sample's views show their tables' rows, so both read the same.
        EXPECT_FALSE(descriptions[0].isEmpty()) << c.kind << c.code;
        EXPECT_EQ(descriptions[0], descriptions[1]) << c.kind << c.code;
    }
    EXPECT_EQ(dialogs.shown, QStringList());
}

TEST_F(TW_LOOKUP_SUITE, ViewsModeNamesTheJumpTableByItsView)
{
    const Row handler = rows().first("CallHandler", [](const Row &r) { return !isNull(r, "Alias"); });
    const Row subscriber = rows().first("Subscriber", [](const Row &) { return true; });
    const Row remote = rows().first("GlobalSubscriber", [](const Row &r) { return r("IsLocal").toInt() == 0; });
    const Row remoteLocation = rows().first("GlobalLocation", [](const Row &r) { return r("IsLocal").toInt() == 0; });
    const Row rule = rows().first("Rule", [](const Row &) { return true; });
    const Row personal = rows().first("PersonalDlist", [](const Row &) { return true; });
    const struct {
        const char *kind;
        int code;
        QString id;
        // The two names are not always a prefix apart: a remote subscriber is GlobalSubscriber in
        // one mode and vw_Subscriber_Global in the other. Where nothing is described, the name is
        // empty in both.
        const char *tablesMode;
        const char *viewsMode;
    } cases[] = {
        {"CallHandler", -1, text(handler, "CallHandlerObjectID"), "CallHandler", "vw_CallHandler"},
        {"", 3, text(handler, "CallHandlerObjectID"), "CallHandler", "vw_CallHandler"},
        {"", 1, text(subscriber, "SubscriberObjectID"), "Subscriber", "vw_Subscriber"},
        {"", 1, text(remote, "SubscriberObjectID"), "GlobalSubscriber", "vw_Subscriber_Global"},
        {"", 9, text(remoteLocation, "LocationObjectID"), "GlobalLocation", "vw_Location_Global"},
        {"RoutingRule", -1, text(rule, "RoutingRuleObjectID"), "Rule", "vw_Rule"},
        {"", 64, text(personal, "PersonalDListObjectID"), "PersonalDList", "vw_PersonalDList"},
        {"", 1, Dangling, "", ""},
        {"Application", -1, Dangling, "", ""},
    };
    for (const auto &c : cases) {
        for (bool useTables : {true, false}) {
            // Changes the name given for the jump and nothing about the source: the version stays
            // 4, so the rows come from the views in both modes.
            context.useTables = useTables;
            JumpTarget target;
            lookup.objectIdData(QString::fromUtf8(c.kind), c.id, c.code, target);
            EXPECT_EQ(target.table, QString::fromUtf8(useTables ? c.tablesMode : c.viewsMode))
                << c.kind << c.code << (useTables ? " tables" : " views");
        }
    }
}

TEST_F(TW_LOOKUP_SUITE, HoveredCellsOfTheHandlerIndex)
{
    // The generic index holds the same identifiers as the handlers' own
    // tables; ObjectType says where to look.
    const QStringList headers{QString(), u"ObjectID"_qs, u"ObjectType"_qs, u"Alias"_qs, u"DisplayName"_qs};
    // One row for each of the types 3, 5 and 6, so that the same ObjectID column has to lead to
    // three different kinds.
    const Row handler = rows().first("Handler", [](const Row &r) { return r("ObjectType").toInt() == 3; });
    const Row interview = rows().first("Handler", [](const Row &r) { return r("ObjectType").toInt() == 5; });
    const Row directory = rows().first("Handler", [](const Row &r) { return r("ObjectType").toInt() == 6; });
    for (const Row &row : {handler, interview, directory}) {
        const QString id = text(row, "ObjectID");
        const int code = row("ObjectType").toInt();
        const QStringList cells{QString(), id, QString::number(code), text(row, "Alias"), text(row, "DisplayName")};
        JumpTarget expected;
        // The direct lookup by code provides the expected result, so the cells are tested against
        // it and not against fixed texts.
        const QString description = lookup.objectIdData({}, id, code, expected);
        ASSERT_FALSE(description.isEmpty()) << code;
        EXPECT_TRUE(description.contains(u"Alias="_qs + text(row, "Alias"))) << code;
        // describeCell also stores the cell's identifier as the value, which objectIdData leaves
        // alone, so it is added by hand.
        expected.value = id;

        // A plain ObjectID header carries no kind name, so it is looked up for the table as well
        // as for the view.
        for (const char *table : {"Handler", "vw_Handler"}) {
            JumpTarget target;
            const ReferenceCell cell = readReferenceCell(headers, cells, 1, QString::fromUtf8(table));
            EXPECT_EQ(lookup.describeCell(cell, target), description) << table << code;
            EXPECT_EQ(target, expected) << table << code;
        }
    }
    // An ordinary column neither looks up nor touches the target.
    client.queries.clear();
    JumpTarget target{u"T"_qs, u"C"_qs, u"V"_qs};
    const QStringList cells{QString(), text(handler, "ObjectID"), u"3"_qs, text(handler, "Alias"), QString()};
    // Column 3 is Alias, whose header does not end in ObjectID, so the cell is no reference and
    // the call returns before the target is changed.
    EXPECT_EQ(lookup.describeCell(readReferenceCell(headers, cells, 3, u"Handler"_qs), target), QString());
    EXPECT_EQ(target, (JumpTarget{u"T"_qs, u"C"_qs, u"V"_qs}));
    EXPECT_TRUE(client.queries.isEmpty());
    // An empty type cell is code 0, which no kind has.
    const QStringList untyped{QString(), text(handler, "ObjectID"), QString(), QString(), QString()};
    EXPECT_EQ(lookup.describeCell(readReferenceCell(headers, untyped, 1, u"Handler"_qs), target),
              u"(error) invalid ObjectIDType value"_qs);
    // Even with an invalid type the identifier replaces the old value "V", while table and column
    // are cleared.
    EXPECT_EQ(target, (JumpTarget{{}, {}, text(handler, "ObjectID")}));
    EXPECT_TRUE(client.queries.isEmpty());
    EXPECT_EQ(dialogs.shown, QStringList());
}

TEST_F(TW_LOOKUP_SUITE, HoveredCellsOfTheCallHandlerTable)
{
    const QStringList headers{QString(), u"CallHandlerObjectID"_qs, u"Alias"_qs, u"LocationObjectID"_qs,
                              u"AfterGreetingActionObjectID"_qs, u"AfterGreetingActionObjectIDType"_qs};
    // Type 3 makes the action refer to another call handler, so the typed column has a known kind
    // to be described as; the alias is needed for the text compared below.
    const Row handler = rows().first("CallHandler", [](const Row &r) {
        return r("AfterGreetingActionObjectIDType").toInt() == 3 && !isNull(r, "Alias");
    });
    const QString own = text(handler, "CallHandlerObjectID");
    const QString after = text(handler, "AfterGreetingActionObjectID");
    const QString location = text(handler, "LocationObjectID");
    // Builds the same row with a chosen type cell, so the steps below differ only in the type, the
    // column and the table name.
    auto cellsWithType = [&](const QString &type) {
        return QStringList{QString(), own, text(handler, "Alias"), location, after, type};
    };

    // The row's own identifier: no lookup in table mode, a description in view mode.
    JumpTarget target{u"T"_qs, u"C"_qs, {}};
    EXPECT_EQ(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"3"_qs), 1, u"CallHandler"_qs), target),
              QString());
    // With the lookup suppressed, table and column keep what they had, but the value still becomes
    // the row's own identifier.
    EXPECT_EQ(target, (JumpTarget{u"T"_qs, u"C"_qs, own}));
    EXPECT_TRUE(client.queries.isEmpty());
    EXPECT_TRUE(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"3"_qs), 1, u"vw_Callhandler"_qs),
                                    target)
                    .startsWith(u"Call Handler\r\nAlias="_qs + text(handler, "Alias")));
    // The same target is passed on from step to step, so each check also shows that the results of
    // the step before were replaced.
    EXPECT_EQ(target, (JumpTarget{u"CallHandler"_qs, u"CallHandlerObjectID"_qs, own}));

    // A column without a type column is described by its name.
    EXPECT_TRUE(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"3"_qs), 3, u"CallHandler"_qs), target)
                    .startsWith(u"Location\r\n"_qs));
    // The headers have no LocationObjectIDType, so the code stays -1 and the name Location, the
    // header without its ObjectID ending, decides.
    EXPECT_EQ(target, (JumpTarget{u"Location"_qs, u"LocationObjectID"_qs, location}));

    // With a type column, by its code.
    EXPECT_TRUE(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"3"_qs), 4, u"CallHandler"_qs), target)
                    .startsWith(u"Call Handler\r\n"_qs));
    EXPECT_EQ(target, (JumpTarget{u"CallHandler"_qs, u"CallHandlerObjectID"_qs, after}));
    EXPECT_EQ(dialogs.shown, QStringList());

    // A type that does not fit: the message, then the kind by name, which
    // the lookup does not know.
    client.queries.clear();
    // 40000 is above 32767, the largest type code, so reading it fails with error 6 and the code
    // stays -1. What is left is the name AfterGreetingAction, which yields an empty text without a
    // query.
    EXPECT_EQ(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"40000"_qs), 4, u"CallHandler"_qs),
                                  target),
              QString());
    // Comparing the whole list shows that the overflow is reported exactly once, since no dialog
    // had appeared up to the check above.
    EXPECT_EQ(dialogs.shown,
              QStringList{u"warning: (error):6 (Overflow) in procedure fg_MouseMove of Form frmMain"_qs});
    EXPECT_EQ(target, (JumpTarget{{}, {}, after}));
    EXPECT_TRUE(client.queries.isEmpty());
}

TEST_F(TW_LOOKUP_SUITE, LookupLatency)
{
    // Identifiers of every kind, found and not found, one after another as a
    // pointer moving over a grid would bring them.
    QList<Case> cases = allCases();
    // Uses the shared client directly, so that the cost of recording queries does not count
    // towards the measured times.
    ObjectLookup timed(context, *test::lookupDatabase().client, dialogs);
    std::vector<qint64> nanos;
    constexpr int Lookups = 400;
    for (int i = 0; i < Lookups; ++i) {
        // The index wraps around, so the cases repeat in the same order until 400 lookups are
        // done.
        const Case &c = cases[i % cases.size()];
        JumpTarget target;
        QElapsedTimer timer;
        timer.start();
        const QString description = timed.objectIdData(c.kindName, c.identifier, c.code, target);
        // Read before the comparison, so the time covers the lookup alone.
        nanos.push_back(timer.nsecsElapsed());
        ASSERT_EQ(description, c.description) << c.what;
    }
    std::sort(nanos.begin(), nanos.end());
    // Nanoseconds divided by 1000 give microseconds. With 400 sorted times this is the one at
    // index 200.
    const double median = nanos[nanos.size() / 2] / 1000.0;
    // 400 * 99 / 100 is index 396, so the three slowest lookups are left out and a rare hiccup
    // does not fail the test. The min keeps the index inside the list.
    const double p99 = nanos[std::min(nanos.size() - 1, size_t(nanos.size() * 99 / 100))] / 1000.0;
    std::cout << "[ latency  ] " << Lookups << " lookups on " << ::testing::UnitTest::GetInstance()->current_test_suite()->name()
              << ": median " << median << " us, p99 " << p99 << " us" << std::endl;
    // Recorded properties end up in the test report, where the figures can be compared between
    // runs without reading the console output.
    RecordProperty("median_us", std::to_string(median));
    RecordProperty("p99_us", std::to_string(p99));
    // The unit is microseconds, so 1e6 is one second.
    EXPECT_LT(p99, 1e6);  // a tooltip must never take a second
}
