#pragma once

// The descriptions the tooltip must give for references into the product's
// data, worked out from the sample's rows: one case per kind, code and
// source table, and the "nothing found" text of every kind.
#include "objects/jumptarget.h"
#include "samplerows.h"
#include "fixtures/printers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>

namespace tw::test::descriptions {

using test::text;
using Row = test::SampleRows::Row;


inline const test::SampleRows &rows()
{
    return test::SampleRows::instance();
}

// Puts CRLF between the parts and none after the last: {"A", "B"} gives "A\r\nB". A case that
// expects a trailing break has to add it itself.
inline QString lines(const QStringList &parts)
{
    return parts.join(u"\r\n");
}

inline bool isNull(const Row &row, const char *column)
{
    return row(column).isNull();
}

// True when none of the listed columns is NULL, and also for an empty list. The row searches use
// it to make sure that a value quoted in an expected text is there.
inline bool all(const Row &row, std::initializer_list<const char *> columns)
{
    return std::all_of(columns.begin(), columns.end(), [&](const char *c) { return !row(c).isNull(); });
}

// An identifier that names nothing in the sample.
inline const QString Dangling = u"6c0b7e1d-2f4a-4c55-9e3d-000000000001"_qs;

// Follows the subscriber's CallHandlerObjectID to the CallHandler row with the same id. The
// expected extension of a local subscriber comes from that row, not from the subscriber's own.
// Each call searches again, also when it runs inside the condition of another search.
inline Row handlerOf(const Row &subscriber)
{
    const QString id = text(subscriber, "CallHandlerObjectID");
    return rows().first("CallHandler", [&](const Row &r) { return text(r, "CallHandlerObjectID") == id; });
}

// Used for the owner of a personal distribution list, after contains() has established that a
// subscriber with this id exists.
inline Row subscriberWithId(const QString &id)
{
    return rows().first("Subscriber", [&](const Row &r) { return text(r, "SubscriberObjectID") == id; });
}

// One lookup and its expected outcome. An empty description with a filled jump means that the row
// was found but its text was lost to a NULL. An error text with an empty jump means that nothing
// was found or the code is not valid. Both empty means that the kind gives nothing at all.
struct Case {
    std::string what;
    QString kindName;
    QString identifier;
    // With -1 the kind name decides what is looked up. Any other value decides by itself and the
    // name is ignored, so -2 is an invalid code and not a second way to ask by name.
    int code;
    QString description;
    JumpTarget jump;  // table and column only
};

// Leaves the last member empty, so a comparison with a real jump target has to leave that member
// out.
inline JumpTarget jump(const char *table, const char *column)
{
    return {QString::fromUtf8(table), QString::fromUtf8(column), {}};
}

inline QString callHandlerText(const Row &h, const QString &name, const QString &extension)
{
    return lines({u"Call Handler"_qs, u"Alias="_qs + text(h, "Alias"), u"Display Name="_qs + name,
                  u"Extension="_qs + extension});
}

inline QList<Case> callHandlerCases()
{
    QList<Case> cases;
    const JumpTarget target = jump("CallHandler", "CallHandlerObjectID");
    // Each row is asked for twice, by name and by code 3, with the same result expected. The kind
    // name "Whatever" in the second case shows that a code overrides the name.
    auto add = [&](const std::string &what, const Row &h, const QString &description) {
        const QString id = text(h, "CallHandlerObjectID");
        cases << Case{what + " by name", u"CallHandler"_qs, id, -1, description, target}
              << Case{what + " by code 3", u"Whatever"_qs, id, 3, description, target};
    };
    // isPrimary is tested for NULL before its number, so that this row really holds 0. A NULL
    // isPrimary has a case of its own further down.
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
    // A NULL alias empties the whole description, not just its line. The row itself was found, so
    // `add` still expects the jump to it.
    add("call handler without alias", rows().first("CallHandler", [](const Row &r) { return isNull(r, "Alias"); }),
        QString());
    return cases;
}

// A local subscriber's text joins two tables, and asking by name and by code 1 treats a NULL
// differently. The two also differ in reach: code 1 goes on to GlobalSubscriber when the id
// belongs to another site, while the name does not.
inline QList<Case> subscriberCases()
{
    QList<Case> cases;
    const JumpTarget local = jump("Subscriber", "SubscriberObjectID");
    const JumpTarget global = jump("GlobalSubscriber", "SubscriberObjectID");
    // The text up to the display name, without a line break at its end. The extension is left to
    // the caller, because the cases differ in how much of that last part survives.
    auto first = [](const Row &s) -> QString {
        return u"Subscriber\r\nAlias="_qs + text(s, "Alias") + u"\r\nDisplay Name="_qs + text(s, "DisplayName");
    };

    // The extension has to be filled in the handler's row, hence the second lookup in the
    // condition. With alias a, name b and extension 12 the text is
    // "Subscriber\r\nAlias=a\r\nDisplay Name=b\r\nExtension=12".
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
    // The break before the extension belongs to the first part, so it stays when the extension is
    // lost. With alias a and name b, code 1 gives "Subscriber\r\nAlias=a\r\nDisplay Name=b\r\n".
    cases << Case{"subscriber without extension by name", u"SUBSCRIBER"_qs, text(noExtension, "SubscriberObjectID"),
                  -1, QString(), local}
          << Case{"subscriber without extension by code 1", {}, text(noExtension, "SubscriberObjectID"), 1,
                  first(noExtension) + u"\r\n"_qs, local};

    // A NULL display name: the name kind is empty, code 1 keeps only the extension line.
    const Row noName = rows().first("Subscriber", [](const Row &r) {
        return isNull(r, "DisplayName") && !isNull(handlerOf(r), "DTMFAccessID");
    });
    // Here the break goes away together with the first part, so the text starts directly with
    // "Extension=" and has no empty line before it.
    cases << Case{"subscriber without display name by name", u"Subscriber"_qs, text(noName, "SubscriberObjectID"),
                  -1, QString(), local}
          << Case{"subscriber without display name by code 1", {}, text(noName, "SubscriberObjectID"), 1,
                  u"Extension="_qs + text(handlerOf(noName), "DTMFAccessID"), local};

    // Subscribers of other sites are only in the global table.
    const Row remote = rows().first("GlobalSubscriber", [](const Row &r) {
        return r("IsLocal").toInt() == 0 && all(r, {"alias", "displayname", "DTMFAccessID"});
    });
    // The global row carries its own extension, so no call handler is involved. Asked by name, the
    // same id counts as not found: the error text comes back and there is nothing to jump to.
    cases << Case{"remote subscriber by code 1", {}, text(remote, "SubscriberObjectID"), 1,
                  lines({u"Global Subscriber"_qs, u"Alias="_qs + text(remote, "alias"),
                         u"Display Name="_qs + text(remote, "displayname"),
                         u"Extension="_qs + text(remote, "DTMFAccessID")}),
                  global}
          << Case{"remote subscriber by name", u"Subscriber"_qs, text(remote, "SubscriberObjectID"), -1,
                  u"(error) could not find subscriber for this ObjectID"_qs, {}};
    // Unlike a local subscriber under code 1, which keeps its first part, a global one loses the
    // whole text when its extension is NULL. The jump to the global row stays.
    const Row remoteNoExtension = rows().first("GlobalSubscriber", [](const Row &r) {
        return r("IsLocal").toInt() == 0 && isNull(r, "DTMFAccessID");
    });
    cases << Case{"remote subscriber without extension by code 1", {},
                  text(remoteNoExtension, "SubscriberObjectID"), 1, QString(), global};
    return cases;
}

// For a local row the name and code 9 must agree, also on "(empty)" for a NULL extension. They
// part on rows of other sites: code 9 finds them in GlobalLocation under a heading of their own,
// and the name reports an error.
inline QList<Case> locationCases()
{
    QList<Case> cases;
    // The heading is a parameter because local and global locations share the layout and differ in
    // the first line and in the table behind it.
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

// Collects the remaining kinds and codes, each with its own heading and its own answer to a NULL.
// Where a kind can be asked for by name and by code, the two texts are not interchangeable.
inline QList<Case> otherKindCases()
{
    QList<Case> cases;
    const Row cos = rows().first("COS", [](const Row &) { return true; });
    cases << Case{"class of service", u"COS"_qs, text(cos, "COSObjectID"), -1,
                  lines({u"Class of Service"_qs, u"Alias="_qs + text(cos, "Alias"),
                         u"Display Name="_qs + text(cos, "TextName")}),
                  jump("COS", "COSObjectID")};

    // Three kind names lead to this one table, so a single row serves them all with the same text
    // and jump.
    const Row restriction = rows().first("RestrictionTable", [](const Row &) { return true; });
    const QString restrictionText = lines({u"Restriction Table"_qs, u"Alias="_qs + text(restriction, "Alias"),
                                           u"Display Name="_qs + text(restriction, "TextName")});
    const JumpTarget restrictionJump = jump("RestrictionTable", "RestrictionObjectID");
    for (const char *name : {"FaxRestriction", "OutcallRestriction", "XferRestriction"})
        cases << Case{std::string(name), QString::fromUtf8(name), text(restriction, "RestrictionObjectID"), -1,
                      restrictionText, restrictionJump};
    // Takes a reference from a real row of COS whose target is gone, where the not-found cases use
    // a made-up id. The answer is the same error, with no jump.
    const Row deletedXfer = rows().first("COS", [](const Row &r) {
        return !rows().contains("RestrictionTable", "RestrictionObjectID", text(r, "XferRestrictionObjectID"));
    });
    cases << Case{"transfer table deleted", u"XferRestriction"_qs, text(deletedXfer, "XferRestrictionObjectID"), -1,
                  u"(error) could not find Restriction Table for this ObjectID"_qs, {}};
    // restrictionText cannot be reused: by code the heading is "Restriction table" with a small t,
    // by name "Restriction Table".
    cases << Case{"restriction table by code 12", {}, text(restriction, "RestrictionObjectID"), 12,
                  lines({u"Restriction table"_qs, u"Alias="_qs + text(restriction, "Alias"),
                         u"Display Name="_qs + text(restriction, "TextName")}),
                  restrictionJump};

    const Row list = rows().first("DistributionList", [](const Row &r) { return !isNull(r, "DTMFAccessID"); });
    const Row listNoExtension = rows().first("DistributionList", [](const Row &r) { return isNull(r, "DTMFAccessID"); });
    const JumpTarget listJump = jump("DistributionList", "SystemDListObjectID");
    // The same row gives two texts. By name the heading is "Distribution List" and there is no
    // extension line; by code 2 it is "Public Distribution List" with the extension, or "(empty)"
    // when that is NULL.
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
    // The name is the one value shown, and a NULL there empties the text, heading included. The
    // row exists all the same, so the jump is expected in both cases.
    cases << Case{"schedule", u"Schedule"_qs, text(schedule, "ScheduleObjectID"), -1,
                  lines({u"Schedule"_qs, u"Display Name="_qs + text(schedule, "DisplayName")}),
                  jump("Schedule", "ScheduleObjectID")}
          << Case{"schedule without name", u"Schedule"_qs, text(unnamedSchedule, "ScheduleObjectID"), -1, QString(),
                  jump("Schedule", "ScheduleObjectID")};

    const Row rule = rows().first("Rule", [](const Row &r) { return !isNull(r, "DisplayName"); });
    const Row unnamedRule = rows().first("Rule", [](const Row &r) { return isNull(r, "DisplayName"); });
    // Behaves like a schedule. Note that the kind is called RoutingRule while the table is Rule.
    cases << Case{"routing rule", u"RoutingRule"_qs, text(rule, "RoutingRuleObjectID"), -1,
                  lines({u"Rule"_qs, u"Display Name="_qs + text(rule, "DisplayName")}),
                  jump("Rule", "RoutingRuleObjectID")}
          << Case{"routing rule without name", u"RoutingRule"_qs, text(unnamedRule, "RoutingRuleObjectID"), -1,
                  QString(), jump("Rule", "RoutingRuleObjectID")};

    // Kinds that are never looked up, and names the lookup does not know.
    const QString anyId = text(cos, "COSObjectID");
    // The id is that of an existing class of service, so what comes back is decided by the kind
    // name and not by a missing row.
    cases << Case{"mailbox store", u"MailboxStore"_qs, anyId, -1, QString(), {}}
          << Case{"application", u"Application"_qs, anyId, -1, u"Application: Not currently used."_qs, {}}
          << Case{"account lockout", u"AccountLockout"_qs, anyId, -1, u"Account lockout policy"_qs, {}}
          << Case{"unknown kind", u"AfterGreetingAction"_qs, anyId, -1, QString(), {}}
          << Case{"empty kind", QString(), anyId, -1, QString(), {}};
    // Kind and id would find a class of service if the name were asked, so the error shows that a
    // bad code does not fall back to the name. The values lie between and around the valid codes,
    // such as 63 and 65 beside 64, and include both ends of a signed 16-bit number.
    for (int code : {0, 4, 7, 8, 11, 13, 63, 65, 99, -2, 32767, -32768})
        cases << Case{"code " + std::to_string(code), u"COS"_qs, anyId, code,
                      u"(error) invalid ObjectIDType value"_qs, {}};

    // Interview and directory handlers share this layout and differ in the heading. A NULL
    // extension is replaced by the caller.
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
    // The two NULLs are treated differently: a missing extension becomes "(empty)" in an otherwise
    // full text, while a missing alias leaves no text at all. The jump is kept in both cases.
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
    // A template has no extension line, so its text ends with the display name and no line break.
    cases << Case{"subscriber template", {}, text(templ, "SubscriberTemplateObjectID"), 10,
                  lines({u"Subscriber Template"_qs, u"Alias="_qs + text(templ, "Alias"),
                         u"Display Name="_qs + text(templ, "TextName")}),
                  jump("SubscriberTemplate", "SubscriberTemplateObjectID")};

    // The owner must still exist, because the last line of the text shows the owner's display
    // name.
    const Row personal = rows().first("PersonalDlist", [](const Row &r) {
        return rows().contains("Subscriber", "SubscriberObjectID", text(r, "ParentOBjectID"));
    });
    // The list's own row is in the sample here, but without its owner the lookup must answer as if
    // the list were missing, and offer no jump.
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
inline QList<Case> notFoundCases()
{
    // The texts are spelled out because they differ by the way of asking: "Distribution List" by
    // name but "distribution list" by code 2, and likewise for restriction tables.
    // "OutCallRestriction" is written with a capital C here and without one above, so both
    // spellings must be understood.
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
    // The label holds name and code, since the rows asked for by code all have an empty name. The
    // Schedule row becomes "nothing found: Schedule -1".
    for (const auto &k : kinds)
        cases << Case{std::string("nothing found: ") + k.name + " " + std::to_string(k.code),
                      QString::fromUtf8(k.name), Dangling, k.code, QString::fromUtf8(k.text), {}};
    return cases;
}

// Every call searches the sample and builds all the lists again, so a caller that loops should
// keep the result.
inline QList<Case> allCases()
{
    return callHandlerCases() + subscriberCases() + locationCases() + otherKindCases() + notFoundCases();
}

}  // namespace tw::test::descriptions
