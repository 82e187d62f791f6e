// Descriptions of referenced objects on the product's data, compiled into
// one program for the generated sample and one for the MariaDB server.
#include "browser/servercontext.h"
#include "lookupdatabase.h"
#include "objects/objectdescription.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "support/recordingclient.h"
#include "samplerows.h"
#include "support/printers.h"
#include "support/scripteddialogs.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

using namespace tw;
using test::text;
using Row = test::SampleRows::Row;

namespace {

const test::SampleRows &rows()
{
    return test::SampleRows::instance();
}

QString lines(const QStringList &parts)
{
    return parts.join(u"\r\n");
}

bool isNull(const Row &row, const char *column)
{
    return row(column).isNull();
}

bool all(const Row &row, std::initializer_list<const char *> columns)
{
    return std::all_of(columns.begin(), columns.end(), [&](const char *c) { return !row(c).isNull(); });
}

// An identifier that names nothing in the sample.
const QString Dangling = u"6c0b7e1d-2f4a-4c55-9e3d-000000000001"_qs;

Row handlerOf(const Row &subscriber)
{
    const QString id = text(subscriber, "CallHandlerObjectID");
    return rows().first("CallHandler", [&](const Row &r) { return text(r, "CallHandlerObjectID") == id; });
}

Row subscriberWithId(const QString &id)
{
    return rows().first("Subscriber", [&](const Row &r) { return text(r, "SubscriberObjectID") == id; });
}

struct Case {
    std::string what;
    QString kindName;
    QString identifier;
    int code;
    QString description;
    JumpTarget jump;  // table and column only
};

JumpTarget jump(const char *table, const char *column)
{
    return {QString::fromUtf8(table), QString::fromUtf8(column), {}};
}

QString callHandlerText(const Row &h, const QString &name, const QString &extension)
{
    return lines({u"Call Handler"_qs, u"Alias="_qs + text(h, "Alias"), u"Display Name="_qs + name,
                  u"Extension="_qs + extension});
}

QList<Case> callHandlerCases()
{
    QList<Case> cases;
    const JumpTarget target = jump("CallHandler", "CallHandlerObjectID");
    auto add = [&](const std::string &what, const Row &h, const QString &description) {
        const QString id = text(h, "CallHandlerObjectID");
        cases << Case{what + " by name", u"CallHandler"_qs, id, -1, description, target}
              << Case{what + " by code 3", u"Whatever"_qs, id, 3, description, target};
    };
    const Row plain = rows().first("CallHandler", [](const Row &r) {
        return !r("isPrimary").isNull() && r("isPrimary").toInt() == 0 && all(r, {"Alias", "TextName", "DTMFAccessID"});
    });
    add("call handler", plain, callHandlerText(plain, text(plain, "TextName"), text(plain, "DTMFAccessID")));
    const Row primary = rows().first("CallHandler", [](const Row &r) {
        return r("isPrimary").toInt() == 1 && all(r, {"Alias", "TextName", "DTMFAccessID"});
    });
    add("primary call handler", primary,
        callHandlerText(primary, text(primary, "TextName"), text(primary, "DTMFAccessID")));
    const Row primaryNulls = rows().first("CallHandler", [](const Row &r) {
        return r("isPrimary").toInt() == 1 && isNull(r, "TextName") && isNull(r, "DTMFAccessID");
    });
    add("primary call handler without name and extension", primaryNulls,
        callHandlerText(primaryNulls, u"(empty) - primary call handler"_qs, u"(error) - empty"_qs));
    const Row primaryNoName = rows().first("CallHandler", [](const Row &r) {
        return r("isPrimary").toInt() == 1 && isNull(r, "TextName") && !isNull(r, "DTMFAccessID");
    });
    add("primary call handler without name", primaryNoName,
        callHandlerText(primaryNoName, u"(empty) - primary call handler"_qs, text(primaryNoName, "DTMFAccessID")));
    const Row primaryNoExtension = rows().first("CallHandler", [](const Row &r) {
        return r("isPrimary").toInt() == 1 && !isNull(r, "TextName") && isNull(r, "DTMFAccessID");
    });
    add("primary call handler without extension", primaryNoExtension,
        callHandlerText(primaryNoExtension, text(primaryNoExtension, "TextName"), u"(error) - empty"_qs));
    const Row noName = rows().first("CallHandler", [](const Row &r) {
        return r("isPrimary").toInt() != 1 && isNull(r, "TextName") && all(r, {"Alias", "DTMFAccessID"});
    });
    add("call handler without name", noName,
        callHandlerText(noName, u"(error) empty"_qs, text(noName, "DTMFAccessID")));
    const Row noExtension = rows().first("CallHandler", [](const Row &r) {
        return r("isPrimary").toInt() != 1 && isNull(r, "DTMFAccessID") && all(r, {"Alias", "TextName"});
    });
    add("call handler without extension", noExtension,
        callHandlerText(noExtension, text(noExtension, "TextName"), u"(empty)"_qs));
    const Row undecided = rows().first("CallHandler", [](const Row &r) {
        return isNull(r, "isPrimary") && all(r, {"Alias", "TextName", "DTMFAccessID"});
    });
    add("call handler with NULL isPrimary", undecided,
        callHandlerText(undecided, text(undecided, "TextName"), text(undecided, "DTMFAccessID")));
    add("call handler without alias", rows().first("CallHandler", [](const Row &r) { return isNull(r, "Alias"); }),
        QString());
    return cases;
}

QList<Case> subscriberCases()
{
    QList<Case> cases;
    const JumpTarget local = jump("Subscriber", "SubscriberObjectID");
    const JumpTarget global = jump("GlobalSubscriber", "SubscriberObjectID");
    auto first = [](const Row &s) -> QString {
        return u"Subscriber\r\nAlias="_qs + text(s, "Alias") + u"\r\nDisplay Name="_qs + text(s, "DisplayName");
    };

    const Row full = rows().first("Subscriber", [](const Row &r) {
        return all(r, {"Alias", "DisplayName"}) && !isNull(handlerOf(r), "DTMFAccessID");
    });
    const QString fullText = first(full) + u"\r\nExtension="_qs + text(handlerOf(full), "DTMFAccessID");
    cases << Case{"subscriber by name", u"subscriber"_qs, text(full, "SubscriberObjectID"), -1, fullText, local}
          << Case{"subscriber by code 1", {}, text(full, "SubscriberObjectID"), 1, fullText, local};

    // The handler's extension is NULL: the name kind loses everything, code 1 keeps its first part.
    const Row noExtension = rows().first("Subscriber", [](const Row &r) {
        return all(r, {"Alias", "DisplayName"}) && isNull(handlerOf(r), "DTMFAccessID");
    });
    cases << Case{"subscriber without extension by name", u"SUBSCRIBER"_qs, text(noExtension, "SubscriberObjectID"),
                  -1, QString(), local}
          << Case{"subscriber without extension by code 1", {}, text(noExtension, "SubscriberObjectID"), 1,
                  first(noExtension) + u"\r\n"_qs, local};

    // A NULL display name: the name kind is empty, code 1 keeps only the extension line.
    const Row noName = rows().first("Subscriber", [](const Row &r) {
        return isNull(r, "DisplayName") && !isNull(handlerOf(r), "DTMFAccessID");
    });
    cases << Case{"subscriber without display name by name", u"Subscriber"_qs, text(noName, "SubscriberObjectID"),
                  -1, QString(), local}
          << Case{"subscriber without display name by code 1", {}, text(noName, "SubscriberObjectID"), 1,
                  u"Extension="_qs + text(handlerOf(noName), "DTMFAccessID"), local};

    // Subscribers of other sites are only in the global table.
    const Row remote = rows().first("GlobalSubscriber", [](const Row &r) {
        return r("IsLocal").toInt() == 0 && all(r, {"alias", "displayname", "DTMFAccessID"});
    });
    cases << Case{"remote subscriber by code 1", {}, text(remote, "SubscriberObjectID"), 1,
                  lines({u"Global Subscriber"_qs, u"Alias="_qs + text(remote, "alias"),
                         u"Display Name="_qs + text(remote, "displayname"),
                         u"Extension="_qs + text(remote, "DTMFAccessID")}),
                  global}
          << Case{"remote subscriber by name", u"Subscriber"_qs, text(remote, "SubscriberObjectID"), -1,
                  u"(error) could not find subscriber for this ObjectID"_qs, {}};
    const Row remoteNoExtension = rows().first("GlobalSubscriber", [](const Row &r) {
        return r("IsLocal").toInt() == 0 && isNull(r, "DTMFAccessID");
    });
    cases << Case{"remote subscriber without extension by code 1", {},
                  text(remoteNoExtension, "SubscriberObjectID"), 1, QString(), global};
    return cases;
}

QList<Case> locationCases()
{
    QList<Case> cases;
    auto textOf = [](const char *first, const Row &l, const QString &extension) {
        return lines({QString::fromUtf8(first), u"Alias="_qs + text(l, "Alias"),
                      u"Display Name="_qs + text(l, "TextName"), u"Extension="_qs + extension});
    };
    const Row local = rows().first("Location", [](const Row &r) { return !isNull(r, "DTMFAccessID"); });
    const Row localNoExtension = rows().first("Location", [](const Row &r) { return isNull(r, "DTMFAccessID"); });
    const Row remote = rows().first("GlobalLocation", [](const Row &r) { return r("IsLocal").toInt() == 0; });
    const JumpTarget here = jump("Location", "LocationObjectID");
    cases << Case{"location by name", u"Location"_qs, text(local, "LocationObjectID"), -1,
                  textOf("Location", local, text(local, "DTMFAccessID")), here}
          << Case{"location without extension by name", u"Location"_qs, text(localNoExtension, "LocationObjectID"), -1,
                  textOf("Location", localNoExtension, u"(empty)"_qs), here}
          << Case{"location by code 9", {}, text(local, "LocationObjectID"), 9,
                  textOf("Location", local, text(local, "DTMFAccessID")), here}
          << Case{"location without extension by code 9", {}, text(localNoExtension, "LocationObjectID"), 9,
                  textOf("Location", localNoExtension, u"(empty)"_qs), here}
          << Case{"remote location by code 9", {}, text(remote, "LocationObjectID"), 9,
                  textOf("Global Location", remote, text(remote, "DTMFAccessID")),
                  jump("GlobalLocation", "LocationObjectID")}
          << Case{"remote location by name", u"Location"_qs, text(remote, "LocationObjectID"), -1,
                  u"(error) could not find location for this ObjectID"_qs, {}};
    return cases;
}

QList<Case> otherKindCases()
{
    QList<Case> cases;
    const Row cos = rows().first("COS", [](const Row &) { return true; });
    cases << Case{"class of service", u"COS"_qs, text(cos, "COSObjectID"), -1,
                  lines({u"Class of Service"_qs, u"Alias="_qs + text(cos, "Alias"),
                         u"Display Name="_qs + text(cos, "TextName")}),
                  jump("COS", "COSObjectID")};

    const Row restriction = rows().first("RestrictionTable", [](const Row &) { return true; });
    const QString restrictionText = lines({u"Restriction Table"_qs, u"Alias="_qs + text(restriction, "Alias"),
                                           u"Display Name="_qs + text(restriction, "TextName")});
    const JumpTarget restrictionJump = jump("RestrictionTable", "RestrictionObjectID");
    for (const char *name : {"FaxRestriction", "OutcallRestriction", "XferRestriction"})
        cases << Case{std::string(name), QString::fromUtf8(name), text(restriction, "RestrictionObjectID"), -1,
                      restrictionText, restrictionJump};
    const Row deletedXfer = rows().first("COS", [](const Row &r) {
        return !rows().contains("RestrictionTable", "RestrictionObjectID", text(r, "XferRestrictionObjectID"));
    });
    cases << Case{"transfer table deleted", u"XferRestriction"_qs, text(deletedXfer, "XferRestrictionObjectID"), -1,
                  u"(error) could not find Restriction Table for this ObjectID"_qs, {}};
    cases << Case{"restriction table by code 12", {}, text(restriction, "RestrictionObjectID"), 12,
                  lines({u"Restriction table"_qs, u"Alias="_qs + text(restriction, "Alias"),
                         u"Display Name="_qs + text(restriction, "TextName")}),
                  restrictionJump};

    const Row list = rows().first("DistributionList", [](const Row &r) { return !isNull(r, "DTMFAccessID"); });
    const Row listNoExtension = rows().first("DistributionList", [](const Row &r) { return isNull(r, "DTMFAccessID"); });
    const JumpTarget listJump = jump("DistributionList", "SystemDListObjectID");
    cases << Case{"system distribution list", u"SystemDList"_qs, text(list, "SystemDListObjectID"), -1,
                  lines({u"Distribution List"_qs, u"Alias="_qs + text(list, "Alias"),
                         u"Display Name="_qs + text(list, "DisplayName")}),
                  listJump}
          << Case{"public distribution list by code 2", {}, text(list, "SystemDListObjectID"), 2,
                  lines({u"Public Distribution List"_qs, u"Alias="_qs + text(list, "Alias"),
                         u"Display Name="_qs + text(list, "DisplayName"), u"Extension="_qs + text(list, "DTMFAccessID")}),
                  listJump}
          << Case{"public distribution list without extension", {}, text(listNoExtension, "SystemDListObjectID"), 2,
                  lines({u"Public Distribution List"_qs, u"Alias="_qs + text(listNoExtension, "Alias"),
                         u"Display Name="_qs + text(listNoExtension, "DisplayName"), u"Extension=(empty)"_qs}),
                  listJump};

    const Row schedule = rows().first("Schedule", [](const Row &r) { return !isNull(r, "DisplayName"); });
    const Row unnamedSchedule = rows().first("Schedule", [](const Row &r) { return isNull(r, "DisplayName"); });
    cases << Case{"schedule", u"Schedule"_qs, text(schedule, "ScheduleObjectID"), -1,
                  lines({u"Schedule"_qs, u"Display Name="_qs + text(schedule, "DisplayName")}),
                  jump("Schedule", "ScheduleObjectID")}
          << Case{"schedule without name", u"Schedule"_qs, text(unnamedSchedule, "ScheduleObjectID"), -1, QString(),
                  jump("Schedule", "ScheduleObjectID")};

    const Row rule = rows().first("Rule", [](const Row &r) { return !isNull(r, "DisplayName"); });
    const Row unnamedRule = rows().first("Rule", [](const Row &r) { return isNull(r, "DisplayName"); });
    cases << Case{"routing rule", u"RoutingRule"_qs, text(rule, "RoutingRuleObjectID"), -1,
                  lines({u"Rule"_qs, u"Display Name="_qs + text(rule, "DisplayName")}),
                  jump("Rule", "RoutingRuleObjectID")}
          << Case{"routing rule without name", u"RoutingRule"_qs, text(unnamedRule, "RoutingRuleObjectID"), -1,
                  QString(), jump("Rule", "RoutingRuleObjectID")};

    // Kinds that are never looked up, and names the lookup does not know.
    const QString anyId = text(cos, "COSObjectID");
    cases << Case{"mailbox store", u"MailboxStore"_qs, anyId, -1, QString(), {}}
          << Case{"application", u"Application"_qs, anyId, -1, u"Application: Not currently used."_qs, {}}
          << Case{"account lockout", u"AccountLockout"_qs, anyId, -1, u"Account lockout policy"_qs, {}}
          << Case{"unknown kind", u"AfterGreetingAction"_qs, anyId, -1, QString(), {}}
          << Case{"empty kind", QString(), anyId, -1, QString(), {}};
    for (int code : {0, 4, 7, 8, 11, 13, 63, 65, 99, -2, 32767, -32768})
        cases << Case{"code " + std::to_string(code), u"COS"_qs, anyId, code,
                      u"(error) invalid ObjectIDType value"_qs, {}};

    auto handlerText = [](const char *first, const Row &h, const QString &extension) {
        return lines({QString::fromUtf8(first), u"Alias="_qs + text(h, "Alias"),
                      u"Display Name="_qs + text(h, "TextName"), u"Extension="_qs + extension});
    };
    const Row interview = rows().first("InterviewHandler", [](const Row &r) {
        return all(r, {"Alias", "TextName", "DTMFAccessID"});
    });
    const Row interviewNoExtension = rows().first("InterviewHandler", [](const Row &r) {
        return all(r, {"Alias", "TextName"}) && isNull(r, "DTMFAccessID");
    });
    const Row interviewNoAlias = rows().first("InterviewHandler", [](const Row &r) { return isNull(r, "Alias"); });
    const JumpTarget interviewJump = jump("InterviewHandler", "InterviewHandlerObjectID");
    cases << Case{"interview handler", {}, text(interview, "InterviewHandlerObjectID"), 5,
                  handlerText("Interview Handler", interview, text(interview, "DTMFAccessID")), interviewJump}
          << Case{"interview handler without extension", {}, text(interviewNoExtension, "InterviewHandlerObjectID"), 5,
                  handlerText("Interview Handler", interviewNoExtension, u"(empty)"_qs), interviewJump}
          << Case{"interview handler without alias", {}, text(interviewNoAlias, "InterviewHandlerObjectID"), 5,
                  QString(), interviewJump};

    const Row directory = rows().first("NameLookupHandler", [](const Row &r) { return !isNull(r, "DTMFAccessID"); });
    const Row directoryNoExtension = rows().first("NameLookupHandler", [](const Row &r) {
        return isNull(r, "DTMFAccessID");
    });
    const JumpTarget directoryJump = jump("NameLookupHandler", "NameLookupHandlerObjectID");
    cases << Case{"directory handler", {}, text(directory, "NameLookupHandlerObjectID"), 6,
                  handlerText("Directory Handler", directory, text(directory, "DTMFAccessID")), directoryJump}
          << Case{"directory handler without extension", {}, text(directoryNoExtension, "NameLookupHandlerObjectID"),
                  6, handlerText("Directory Handler", directoryNoExtension, u"(empty)"_qs), directoryJump};

    const Row templ = rows().first("SubscriberTemplate", [](const Row &) { return true; });
    cases << Case{"subscriber template", {}, text(templ, "SubscriberTemplateObjectID"), 10,
                  lines({u"Subscriber Template"_qs, u"Alias="_qs + text(templ, "Alias"),
                         u"Display Name="_qs + text(templ, "TextName")}),
                  jump("SubscriberTemplate", "SubscriberTemplateObjectID")};

    const Row personal = rows().first("PersonalDlist", [](const Row &r) {
        return rows().contains("Subscriber", "SubscriberObjectID", text(r, "ParentOBjectID"));
    });
    const Row orphan = rows().first("PersonalDlist", [](const Row &r) {
        return !rows().contains("Subscriber", "SubscriberObjectID", text(r, "ParentOBjectID"));
    });
    cases << Case{"personal distribution list", {}, text(personal, "PersonalDListObjectID"), 64,
                  lines({u"Personal Distribution List"_qs, u"Alias="_qs + text(personal, "Alias"),
                         u"Owned by Subscriber: "_qs
                             + text(subscriberWithId(text(personal, "ParentOBjectID")), "DisplayName")}),
                  jump("PersonalDList", "PersonalDListObjectID")}
          << Case{"personal distribution list of a deleted subscriber", {}, text(orphan, "PersonalDListObjectID"),
                  64, u"(error) could not find personal distribution list for this ObjectID"_qs, {}};
    return cases;
}

// Every kind looked up with an identifier that names nothing.
QList<Case> notFoundCases()
{
    const struct {
        const char *name;
        int code;
        const char *text;
    } kinds[] = {
        {"CallHandler", -1, "(error) could not find call handler for this ObjectID"},
        {"Subscriber", -1, "(error) could not find subscriber for this ObjectID"},
        {"Location", -1, "(error) could not find location for this ObjectID"},
        {"COS", -1, "(error) could not find COS for this ObjectID"},
        {"FaxRestriction", -1, "(error) could not find Restriction Table for this ObjectID"},
        {"OutCallRestriction", -1, "(error) could not find Restriction Table for this ObjectID"},
        {"XferRestriction", -1, "(error) could not find Restriction Table for this ObjectID"},
        {"SystemDList", -1, "(error) could not find Distribution List for this ObjectID"},
        {"Schedule", -1, "(error) could not find schedule for this ObjectID"},
        {"RoutingRule", -1, "(error) could not find rule for this ObjectID"},
        {"", 1, "(error) could not find subscriber for this ObjectID"},
        {"", 2, "(error) could not find distribution list for this ObjectID"},
        {"", 3, "(error) could not find call handler for this ObjectID"},
        {"", 5, "(error) could not find interview handler for this ObjectID"},
        {"", 6, "(error) could not find directory handler for this ObjectID"},
        {"", 9, "(error) could not find location for this ObjectID"},
        {"", 10, "(error) could not find subscriber template for this ObjectID"},
        {"", 12, "(error) could not find restriction table for this ObjectID"},
        {"", 64, "(error) could not find personal distribution list for this ObjectID"},
    };
    QList<Case> cases;
    for (const auto &k : kinds)
        cases << Case{std::string("nothing found: ") + k.name + " " + std::to_string(k.code),
                      QString::fromUtf8(k.name), Dangling, k.code, QString::fromUtf8(k.text), {}};
    return cases;
}

QList<Case> allCases()
{
    return callHandlerCases() + subscriberCases() + locationCases() + otherKindCases() + notFoundCases();
}

}  // namespace

class TW_LOOKUP_SUITE : public ::testing::Test {
protected:
    void SetUp() override
    {
        const test::LookupDatabase &database = test::lookupDatabase();
        ASSERT_FALSE(database.connectionString.isEmpty()) << database.missing.toStdString();
        context.connectionString = database.connectionString;
        context.productVersion.major = 4;
        context.useTables = true;
        ASSERT_FALSE(rows().contains("Subscriber", "SubscriberObjectID", Dangling));
    }

    QString quoted(const QString &name)
    {
        return db::quoteIdentifier(test::lookupDatabase().client->connect(context.connectionString)->kind(), name);
    }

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
    test::RecordingClient client{*test::lookupDatabase().client};
    ObjectLookup lookup{context, client, dialogs};
};

TEST_F(TW_LOOKUP_SUITE, DescribesEveryKindByNameAndByCode)
{
    for (const Case &c : allCases())
        expectCase(c);
    EXPECT_EQ(dialogs.shown, QStringList());
}

TEST_F(TW_LOOKUP_SUITE, TheIdentifierIsMatchedWithoutRegardToCase)
{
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
        for (const auto &q : client.queries) {
            EXPECT_EQ(q.params, QVariantList{c.identifier}) << c.what;
            EXPECT_FALSE(q.sql.contains(c.identifier, Qt::CaseInsensitive)) << c.what;
        }
    }
}

TEST_F(TW_LOOKUP_SUITE, AnEmptyIdentifierRunsNoQueryAndClearsTheTarget)
{
    for (int code : {-1, 1, 3, 9, 0}) {
        JumpTarget target{u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"v"_qs};
        EXPECT_EQ(lookup.objectIdData(u"CallHandler"_qs, QString(), code, target), QString());
        EXPECT_EQ(target, (JumpTarget{{}, {}, u"v"_qs}));
    }
    EXPECT_TRUE(client.queries.isEmpty());
}

TEST_F(TW_LOOKUP_SUITE, SourcesByProductVersion)
{
    const Row handler = rows().first("CallHandler", [](const Row &r) { return r("isPrimary").toInt() == 0; });
    const Row subscriber = rows().first("Subscriber", [](const Row &r) {
        return all(r, {"Alias", "DisplayName"}) && !isNull(handlerOf(r), "DTMFAccessID");
    });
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
        const char *kind;
        int code;
        QString id;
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
            client.queries.clear();
            JumpTarget target;
            descriptions[major - 3] = lookup.objectIdData(QString::fromUtf8(c.kind), c.id, c.code, target);
            const QStringList &expected = major == 3 ? c.version3 : c.version4;
            const std::string where = std::string(c.kind) + " " + std::to_string(c.code) + " version " +
                                      std::to_string(major);
            ASSERT_EQ(client.queries.size(), expected.size()) << where;
            for (qsizetype i = 0; i < expected.size(); ++i) {
                const QStringList tables = expected[i].split(u'+');
                const QString &sql = client.queries[i].sql;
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
    const Row handler = rows().first("Handler", [](const Row &r) { return r("ObjectType").toInt() == 3; });
    const Row interview = rows().first("Handler", [](const Row &r) { return r("ObjectType").toInt() == 5; });
    const Row directory = rows().first("Handler", [](const Row &r) { return r("ObjectType").toInt() == 6; });
    for (const Row &row : {handler, interview, directory}) {
        const QString id = text(row, "ObjectID");
        const int code = row("ObjectType").toInt();
        const QStringList cells{QString(), id, QString::number(code), text(row, "Alias"), text(row, "DisplayName")};
        JumpTarget expected;
        const QString description = lookup.objectIdData({}, id, code, expected);
        ASSERT_FALSE(description.isEmpty()) << code;
        EXPECT_TRUE(description.contains(u"Alias="_qs + text(row, "Alias"))) << code;
        expected.value = id;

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
    EXPECT_EQ(lookup.describeCell(readReferenceCell(headers, cells, 3, u"Handler"_qs), target), QString());
    EXPECT_EQ(target, (JumpTarget{u"T"_qs, u"C"_qs, u"V"_qs}));
    EXPECT_TRUE(client.queries.isEmpty());
    // An empty type cell is code 0, which no kind has.
    const QStringList untyped{QString(), text(handler, "ObjectID"), QString(), QString(), QString()};
    EXPECT_EQ(lookup.describeCell(readReferenceCell(headers, untyped, 1, u"Handler"_qs), target),
              u"(error) invalid ObjectIDType value"_qs);
    EXPECT_EQ(target, (JumpTarget{{}, {}, text(handler, "ObjectID")}));
    EXPECT_TRUE(client.queries.isEmpty());
    EXPECT_EQ(dialogs.shown, QStringList());
}

TEST_F(TW_LOOKUP_SUITE, HoveredCellsOfTheCallHandlerTable)
{
    const QStringList headers{QString(), u"CallHandlerObjectID"_qs, u"Alias"_qs, u"LocationObjectID"_qs,
                              u"AfterGreetingActionObjectID"_qs, u"AfterGreetingActionObjectIDType"_qs};
    const Row handler = rows().first("CallHandler", [](const Row &r) {
        return r("AfterGreetingActionObjectIDType").toInt() == 3 && !isNull(r, "Alias");
    });
    const QString own = text(handler, "CallHandlerObjectID");
    const QString after = text(handler, "AfterGreetingActionObjectID");
    const QString location = text(handler, "LocationObjectID");
    auto cellsWithType = [&](const QString &type) {
        return QStringList{QString(), own, text(handler, "Alias"), location, after, type};
    };

    // The row's own identifier: no lookup in table mode, a description in view mode.
    JumpTarget target{u"T"_qs, u"C"_qs, {}};
    EXPECT_EQ(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"3"_qs), 1, u"CallHandler"_qs), target),
              QString());
    EXPECT_EQ(target, (JumpTarget{u"T"_qs, u"C"_qs, own}));
    EXPECT_TRUE(client.queries.isEmpty());
    EXPECT_TRUE(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"3"_qs), 1, u"vw_Callhandler"_qs),
                                    target)
                    .startsWith(u"Call Handler\r\nAlias="_qs + text(handler, "Alias")));
    EXPECT_EQ(target, (JumpTarget{u"CallHandler"_qs, u"CallHandlerObjectID"_qs, own}));

    // A column without a type column is described by its name.
    EXPECT_TRUE(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"3"_qs), 3, u"CallHandler"_qs), target)
                    .startsWith(u"Location\r\n"_qs));
    EXPECT_EQ(target, (JumpTarget{u"Location"_qs, u"LocationObjectID"_qs, location}));

    // With a type column, by its code.
    EXPECT_TRUE(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"3"_qs), 4, u"CallHandler"_qs), target)
                    .startsWith(u"Call Handler\r\n"_qs));
    EXPECT_EQ(target, (JumpTarget{u"CallHandler"_qs, u"CallHandlerObjectID"_qs, after}));
    EXPECT_EQ(dialogs.shown, QStringList());

    // A type that does not fit: the message, then the kind by name, which
    // the lookup does not know.
    client.queries.clear();
    EXPECT_EQ(lookup.describeCell(readReferenceCell(headers, cellsWithType(u"40000"_qs), 4, u"CallHandler"_qs),
                                  target),
              QString());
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
    ObjectLookup timed(context, *test::lookupDatabase().client, dialogs);
    std::vector<qint64> nanos;
    constexpr int Lookups = 400;
    for (int i = 0; i < Lookups; ++i) {
        const Case &c = cases[i % cases.size()];
        JumpTarget target;
        QElapsedTimer timer;
        timer.start();
        const QString description = timed.objectIdData(c.kindName, c.identifier, c.code, target);
        nanos.push_back(timer.nsecsElapsed());
        ASSERT_EQ(description, c.description) << c.what;
    }
    std::sort(nanos.begin(), nanos.end());
    const double median = nanos[nanos.size() / 2] / 1000.0;
    const double p99 = nanos[std::min(nanos.size() - 1, size_t(nanos.size() * 99 / 100))] / 1000.0;
    std::cout << "[ latency  ] " << Lookups << " lookups on " << ::testing::UnitTest::GetInstance()->current_test_suite()->name()
              << ": median " << median << " us, p99 " << p99 << " us" << std::endl;
    RecordProperty("median_us", std::to_string(median));
    RecordProperty("p99_us", std::to_string(p99));
    EXPECT_LT(p99, 1e6);  // a tooltip must never take a second
}
