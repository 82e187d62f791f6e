/*
 * Defines the object kinds as data: which table and key to query, which lines to print, what a
 * NULL does to them and where a jump leads. Small builder functions fill in the record shapes that
 * recur, and Kinds holds the finished records in one static object. kindForName and kindForCode
 * hand out pointers into that object, and secondStep links one record to another inside it. No
 * query runs here; ObjectLookup reads the records, so changing a field changes both the query and
 * the text shown.
 */
#include "objects/objectkinds.h"

#include <QHash>

namespace tw {

namespace {

using Line = ObjectKind::Line;
using WhenNull = ObjectKind::WhenNull;
using Source = ObjectKind::Source;

// A text of the descriptions; the source is written where it is given, inside
// QT_TRANSLATE_NOOP with this same context.
constexpr UserText said(const char *source)
{
    return {"tw::ObjectDescription", source};
}

// These three texts are shared by several kinds, so an edit to one shows up in each kind that uses
// it.
constexpr UserText LocationNotFound =
    said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find location for this ObjectID"));
constexpr UserText SubscriberNotFound =
    said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find subscriber for this ObjectID"));
constexpr UserText RestrictionTableNotFound =
    said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find Restriction Table for this ObjectID"));

// The column name is a parameter because the global subscriber record spells it "alias"; the other
// kinds take the default.
Line alias(const QString &column = QStringLiteral("Alias"))
{
    return {said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Alias=%1")), column};
}

Line displayName(const QString &column, bool fromJoined = false)
{
    // whenNull keeps its default, Empty, so a NULL display name empties the chain it belongs to.
    // Call handlers need another rule and therefore build their own line.
    return {said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Display Name=%1")), column, fromJoined};
}

// The caller must choose the NULL rule, since a missing extension means different things:
// subscribers lose the line's chain, handlers show "(empty)" and call handlers depend on
// isPrimary.
Line extension(WhenNull whenNull, bool fromJoined = false)
{
    return {said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Extension=%1")), QStringLiteral("DTMFAccessID"),
            fromJoined, whenNull};
}

ObjectKind callHandler(Source source)
{
    // The one shape whose NULL texts depend on isPrimary. For a primary handler a NULL name is
    // normal and a NULL extension is an error; for the others it is the reverse. A NULL alias
    // still empties the whole text.
    return {said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Call Handler")), source, QStringLiteral("CallHandler"),
            QStringLiteral("CallHandlerObjectID"), std::nullopt,
            {alias(),
             Line{said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Display Name=%1")), QStringLiteral("TextName"),
                  false, WhenNull::PrimaryDisplayName},
             extension(WhenNull::PrimaryExtension)},
            ObjectKind::Layout::OneChain, QStringLiteral("CallHandler"), QStringLiteral("CallHandlerObjectID"),
            said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find call handler for this ObjectID"))};
}

// Alias, display name and an extension shown as "(empty)" when there is none.
ObjectKind handlerLike(UserText firstLine, Source source, const char *table, const char *key,
                       const char *jumpTable, UserText notFound, const char *nameColumn = "TextName")
{
    // key serves both as the column the query searches and as the column the jump looks for. table
    // and jumpTable are separate because the global location is queried as "Location_Global" but
    // listed as "GlobalLocation". A NULL alias or name empties the text, while a NULL extension
    // does not.
    return {firstLine, source, QString::fromUtf8(table), QString::fromUtf8(key), std::nullopt,
            {alias(), displayName(QString::fromUtf8(nameColumn)), extension(WhenNull::EmptyText)},
            ObjectKind::Layout::OneChain, QString::fromUtf8(jumpTable), QString::fromUtf8(key), notFound};
}

ObjectKind aliasAndName(UserText firstLine, Source source, const char *table, const char *key,
                        const char *nameColumn, UserText notFound)
{
    // The same table and key serve the query and the jump, so this shape suits only kinds whose
    // table is listed under its base name. Either line being NULL empties the description.
    return {firstLine, source, QString::fromUtf8(table), QString::fromUtf8(key), std::nullopt,
            {alias(), displayName(QString::fromUtf8(nameColumn))}, ObjectKind::Layout::OneChain,
            QString::fromUtf8(table), QString::fromUtf8(key), notFound};
}

ObjectKind nameOnly(UserText firstLine, const char *table, const char *key, UserText notFound)
{
    // For tables described without an alias: a NULL DisplayName leaves the whole description
    // empty, first line included.
    return {firstLine, Source::ByVersion, QString::fromUtf8(table), QString::fromUtf8(key),
            std::nullopt, {displayName(QStringLiteral("DisplayName"))}, ObjectKind::Layout::OneChain,
            QString::fromUtf8(table), QString::fromUtf8(key), notFound};
}

ObjectKind subscriber(Source source, ObjectKind::Layout layout, const ObjectKind *secondStep)
{
    // The extension comes from the subscriber's call handler, joined on CallHandlerObjectID, which
    // is why its line is marked fromJoined. Alias and display name come from the subscriber
    // itself.
    ObjectKind kind{said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Subscriber")), source,
                    QStringLiteral("Subscriber"), QStringLiteral("SubscriberObjectID"),
                    ObjectKind::Join{QStringLiteral("CallHandler"), QStringLiteral("CallHandlerObjectID"),
                                     QStringLiteral("CallHandlerObjectID")},
                    {alias(), displayName(QStringLiteral("DisplayName")), extension(WhenNull::Empty, true)},
                    layout, QStringLiteral("Subscriber"), QStringLiteral("SubscriberObjectID"),
                    SubscriberNotFound};
    // Only the pointer is kept, so the record it points to must live as long as this one.
    kind.secondStep = secondStep;
    // objectIdData shows notFound only where the chain ends. With a second step this text would
    // not be reached, so it is emptied and the second step carries the message.
    if (secondStep)
        kind.notFound = {};
    return kind;
}

// code1 and code9 hold pointers to other members of this same object. A copy of Kinds would keep
// pointing into the original, so use it by reference. Members named after a code serve
// kindForCode, and most of the others serve kindForName.
struct Kinds {
    ObjectKind callHandlerByName = callHandler(Source::ByVersion);
    ObjectKind subscriberByName = subscriber(Source::ByVersion, ObjectKind::Layout::OneChain, nullptr);
    ObjectKind location = handlerLike(said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Location")),
                                      Source::ByVersion, "Location", "LocationObjectID", "Location",
                                      LocationNotFound);
    ObjectKind cos = aliasAndName(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Class of Service")), Source::ByVersion, "COS",
        "COSObjectID", "TextName",
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find COS for this ObjectID")));
    ObjectKind restriction = aliasAndName(said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Restriction Table")),
                                          Source::ByVersion, "RestrictionTable", "RestrictionObjectID", "TextName",
                                          RestrictionTableNotFound);
    // Differs from restriction in its source alone: this one reads the view whatever the server
    // version.
    ObjectKind xferRestriction = aliasAndName(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Restriction Table")), Source::View, "RestrictionTable",
        "RestrictionObjectID", "TextName", RestrictionTableNotFound);
    // Queries the same table and key as code2 but prints no extension and has its own first line.
    ObjectKind systemDList = aliasAndName(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Distribution List")), Source::ByVersion,
        "DistributionList", "SystemDListObjectID", "DisplayName",
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find Distribution List for this ObjectID")));
    ObjectKind schedule = nameOnly(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Schedule")), "Schedule", "ScheduleObjectID",
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find schedule for this ObjectID")));
    ObjectKind routingRule = nameOnly(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Rule")), "Rule", "RoutingRuleObjectID",
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find rule for this ObjectID")));

    // Second step of code1. Its extension is a column of its own table, so there is no join. The
    // jump table is "GlobalSubscriber", which jumpTableName turns into "vw_Subscriber_Global" in
    // view mode.
    ObjectKind globalSubscriber{said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Global Subscriber")),
                                Source::ByVersion, QStringLiteral("Subscriber_Global"),
                                QStringLiteral("SubscriberObjectID"), std::nullopt,
                                {alias(QStringLiteral("alias")), displayName(QStringLiteral("displayname")),
                                 extension(WhenNull::Empty)},
                                ObjectKind::Layout::OneChain, QStringLiteral("GlobalSubscriber"),
                                QStringLiteral("SubscriberObjectID"), SubscriberNotFound};
    // An identifier without a single match in vw_Subscriber is tried again as a global subscriber.
    // The extension stands apart here, so a NULL extension still leaves alias and display name
    // visible, unlike subscriberByName.
    ObjectKind code1 = subscriber(Source::View, ObjectKind::Layout::ExtensionApart, &globalSubscriber);
    // nameColumn is given because this table keeps the name in DisplayName, not in the default
    // TextName.
    ObjectKind code2 = handlerLike(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Public Distribution List")), Source::ByVersion,
        "DistributionList", "SystemDListObjectID", "DistributionList",
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find distribution list for this ObjectID")),
        "DisplayName");
    ObjectKind code3 = callHandler(Source::View);
    ObjectKind code5 = handlerLike(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Interview Handler")), Source::ByVersion, "InterviewHandler",
        "InterviewHandlerObjectID", "InterviewHandler",
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find interview handler for this ObjectID")));
    ObjectKind code6 = handlerLike(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Directory Handler")), Source::ByVersion,
        "NameLookupHandler", "NameLookupHandlerObjectID", "NameLookupHandler",
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find directory handler for this ObjectID")));
    // Second step of code9, and the record that supplies the not-found message for both steps.
    ObjectKind globalLocation = handlerLike(said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Global Location")),
                                            Source::ByVersion, "Location_Global", "LocationObjectID",
                                            "GlobalLocation", LocationNotFound);
    // handlerLike has no parameter for a second step, so the record is adjusted after it is built.
    // LocationNotFound is dropped here because globalLocation reports it once both steps have
    // failed.
    ObjectKind code9 = [this] {
        ObjectKind k = handlerLike(said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Location")), Source::View,
                                   "Location", "LocationObjectID", "Location", LocationNotFound);
        k.notFound = {};
        k.secondStep = &globalLocation;
        return k;
    }();
    ObjectKind code10 = aliasAndName(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Subscriber Template")), Source::View, "SubscriberTemplate",
        "SubscriberTemplateObjectID", "TextName",
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription",
                               "(error) could not find subscriber template for this ObjectID")));
    // Reads the same view as xferRestriction, but the first line and the not-found text are worded
    // differently, so the two records cannot be merged without changing what users see.
    ObjectKind code12 = aliasAndName(
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Restriction table")), Source::View, "RestrictionTable",
        "RestrictionObjectID", "TextName",
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "(error) could not find restriction table for this ObjectID")));
    // PersonalDList.ParentOBjectID is matched with Subscriber.SubscriberObjectID, and DisplayName
    // is read from the joined subscriber. The second line therefore names the owner, not the list.
    ObjectKind code64{
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Personal Distribution List")), Source::View,
        QStringLiteral("PersonalDList"), QStringLiteral("PersonalDListObjectID"),
        ObjectKind::Join{QStringLiteral("Subscriber"), QStringLiteral("ParentOBjectID"),
                         QStringLiteral("SubscriberObjectID")},
        {alias(), Line{said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Owned by Subscriber: %1")),
                       QStringLiteral("DisplayName"), true}},
        ObjectKind::Layout::OneChain, QStringLiteral("PersonalDList"), QStringLiteral("PersonalDListObjectID"),
        said(QT_TRANSLATE_NOOP("tw::ObjectDescription",
                               "(error) could not find personal distribution list for this ObjectID"))};
};

const Kinds &kinds()
{
    // Built on the first call and kept until the program ends, so the pointers handed out stay
    // valid and can be stored.
    static const Kinds k;
    return k;
}

}  // namespace

std::optional<NamedKind> kindForName(const QString &kindName)
{
    const Kinds &k = kinds();
    // Keys must be upper case to be found. An entry with a null kind runs no query and gives its
    // fixed text instead; MAILBOXSTORE has neither. The fax and outcall names share one record, so
    // a change to restriction affects both.
    static const QHash<QString, NamedKind> byName = {
        {QStringLiteral("CALLHANDLER"), {&k.callHandlerByName, {}}},
        {QStringLiteral("SUBSCRIBER"), {&k.subscriberByName, {}}},
        {QStringLiteral("LOCATION"), {&k.location, {}}},
        {QStringLiteral("COS"), {&k.cos, {}}},
        {QStringLiteral("MAILBOXSTORE"), {nullptr, {}}},
        {QStringLiteral("APPLICATION"),
         {nullptr, said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Application: Not currently used."))}},
        {QStringLiteral("FAXRESTRICTION"), {&k.restriction, {}}},
        {QStringLiteral("OUTCALLRESTRICTION"), {&k.restriction, {}}},
        {QStringLiteral("XFERRESTRICTION"), {&k.xferRestriction, {}}},
        {QStringLiteral("SYSTEMDLIST"), {&k.systemDList, {}}},
        {QStringLiteral("SCHEDULE"), {&k.schedule, {}}},
        {QStringLiteral("ROUTINGRULE"), {&k.routingRule, {}}},
        {QStringLiteral("ACCOUNTLOCKOUT"),
         {nullptr, said(QT_TRANSLATE_NOOP("tw::ObjectDescription", "Account lockout policy"))}},
    };
    // The upper-casing makes the match ignore case: "Cos" finds the entry "COS".
    const auto it = byName.constFind(kindName.toUpper());
    if (it == byName.cend())
        return std::nullopt;
    // Returns a copy of the entry, but its kind pointer still leads into the static records.
    return *it;
}

const ObjectKind *kindForCode(int typeCode)
{
    const Kinds &k = kinds();
    // Codes without a case, such as 4, 7 or 8, give nullptr, which objectIdData turns into the
    // invalid ObjectIDType text. The -1 that selects by name is handled there and does not arrive
    // here.
    switch (typeCode) {
    case 1: return &k.code1;
    case 2: return &k.code2;
    case 3: return &k.code3;
    case 5: return &k.code5;
    case 6: return &k.code6;
    case 9: return &k.code9;
    case 10: return &k.code10;
    case 12: return &k.code12;
    case 64: return &k.code64;
    default: return nullptr;
    }
}

}  // namespace tw
