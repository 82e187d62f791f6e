#include "objects/objectkinds.h"

#include <QHash>

namespace tw {

namespace {

using Line = ObjectKind::Line;
using WhenNull = ObjectKind::WhenNull;
using Source = ObjectKind::Source;

Line alias(const QString &column = QStringLiteral("Alias"))
{
    return {QStringLiteral("Alias="), column};
}

Line displayName(const QString &column, bool fromJoined = false)
{
    return {QStringLiteral("Display Name="), column, fromJoined};
}

Line extension(WhenNull whenNull, bool fromJoined = false)
{
    return {QStringLiteral("Extension="), QStringLiteral("DTMFAccessID"), fromJoined, whenNull};
}

QString notFound(const char *what)
{
    return u"(error) could not find " + QString::fromUtf8(what) + u" for this ObjectID";
}

ObjectKind callHandler(Source source)
{
    return {QStringLiteral("Call Handler"), source, QStringLiteral("CallHandler"),
            QStringLiteral("CallHandlerObjectID"), std::nullopt,
            {alias(), Line{QStringLiteral("Display Name="), QStringLiteral("TextName"), false, WhenNull::PrimaryDisplayName},
             extension(WhenNull::PrimaryExtension)},
            ObjectKind::Layout::OneChain, QStringLiteral("CallHandler"), QStringLiteral("CallHandlerObjectID"),
            notFound("call handler")};
}

// Alias, display name and an extension shown as "(empty)" when there is none.
ObjectKind handlerLike(const char *firstLine, Source source, const char *table, const char *key,
                       const char *jumpTable, const char *what, const char *nameColumn = "TextName")
{
    return {QString::fromUtf8(firstLine), source, QString::fromUtf8(table), QString::fromUtf8(key), std::nullopt,
            {alias(), displayName(QString::fromUtf8(nameColumn)), extension(WhenNull::EmptyText)},
            ObjectKind::Layout::OneChain, QString::fromUtf8(jumpTable), QString::fromUtf8(key), notFound(what)};
}

ObjectKind aliasAndName(const char *firstLine, Source source, const char *table, const char *key,
                        const char *nameColumn, const char *what)
{
    return {QString::fromUtf8(firstLine), source, QString::fromUtf8(table), QString::fromUtf8(key), std::nullopt,
            {alias(), displayName(QString::fromUtf8(nameColumn))}, ObjectKind::Layout::OneChain,
            QString::fromUtf8(table), QString::fromUtf8(key), notFound(what)};
}

ObjectKind nameOnly(const char *firstLine, const char *table, const char *key, const char *what)
{
    return {QString::fromUtf8(firstLine), Source::ByVersion, QString::fromUtf8(table), QString::fromUtf8(key),
            std::nullopt, {displayName(QStringLiteral("DisplayName"))}, ObjectKind::Layout::OneChain,
            QString::fromUtf8(table), QString::fromUtf8(key), notFound(what)};
}

ObjectKind subscriber(Source source, ObjectKind::Layout layout, const ObjectKind *secondStep)
{
    ObjectKind kind{QStringLiteral("Subscriber"), source, QStringLiteral("Subscriber"),
                    QStringLiteral("SubscriberObjectID"),
                    ObjectKind::Join{QStringLiteral("CallHandler"), QStringLiteral("CallHandlerObjectID"),
                                     QStringLiteral("CallHandlerObjectID")},
                    {alias(), displayName(QStringLiteral("DisplayName")), extension(WhenNull::Empty, true)},
                    layout, QStringLiteral("Subscriber"), QStringLiteral("SubscriberObjectID"),
                    notFound("subscriber")};
    kind.secondStep = secondStep;
    if (secondStep)
        kind.notFound.clear();
    return kind;
}

struct Kinds {
    ObjectKind callHandlerByName = callHandler(Source::ByVersion);
    ObjectKind subscriberByName = subscriber(Source::ByVersion, ObjectKind::Layout::OneChain, nullptr);
    ObjectKind location = handlerLike("Location", Source::ByVersion, "Location", "LocationObjectID", "Location",
                                      "location");
    ObjectKind cos = aliasAndName("Class of Service", Source::ByVersion, "COS", "COSObjectID", "TextName", "COS");
    ObjectKind restriction = aliasAndName("Restriction Table", Source::ByVersion, "RestrictionTable",
                                          "RestrictionObjectID", "TextName", "Restriction Table");
    ObjectKind xferRestriction = aliasAndName("Restriction Table", Source::View, "RestrictionTable",
                                              "RestrictionObjectID", "TextName", "Restriction Table");
    ObjectKind systemDList = aliasAndName("Distribution List", Source::ByVersion, "DistributionList",
                                          "SystemDListObjectID", "DisplayName", "Distribution List");
    ObjectKind schedule = nameOnly("Schedule", "Schedule", "ScheduleObjectID", "schedule");
    ObjectKind routingRule = nameOnly("Rule", "Rule", "RoutingRuleObjectID", "rule");

    ObjectKind globalSubscriber{QStringLiteral("Global Subscriber"), Source::ByVersion,
                                QStringLiteral("Subscriber_Global"), QStringLiteral("SubscriberObjectID"),
                                std::nullopt,
                                {alias(QStringLiteral("alias")), displayName(QStringLiteral("displayname")),
                                 extension(WhenNull::Empty)},
                                ObjectKind::Layout::OneChain, QStringLiteral("GlobalSubscriber"),
                                QStringLiteral("SubscriberObjectID"), notFound("subscriber")};
    ObjectKind code1 = subscriber(Source::View, ObjectKind::Layout::ExtensionApart, &globalSubscriber);
    ObjectKind code2 = handlerLike("Public Distribution List", Source::ByVersion, "DistributionList",
                                   "SystemDListObjectID", "DistributionList", "distribution list", "DisplayName");
    ObjectKind code3 = callHandler(Source::View);
    ObjectKind code5 = handlerLike("Interview Handler", Source::ByVersion, "InterviewHandler",
                                   "InterviewHandlerObjectID", "InterviewHandler", "interview handler");
    ObjectKind code6 = handlerLike("Directory Handler", Source::ByVersion, "NameLookupHandler",
                                   "NameLookupHandlerObjectID", "NameLookupHandler", "directory handler");
    ObjectKind globalLocation = handlerLike("Global Location", Source::ByVersion, "Location_Global",
                                            "LocationObjectID", "GlobalLocation", "location");
    ObjectKind code9 = [this] {
        ObjectKind k = handlerLike("Location", Source::View, "Location", "LocationObjectID", "Location", "location");
        k.notFound.clear();
        k.secondStep = &globalLocation;
        return k;
    }();
    ObjectKind code10 = aliasAndName("Subscriber Template", Source::View, "SubscriberTemplate",
                                     "SubscriberTemplateObjectID", "TextName", "subscriber template");
    ObjectKind code12 = aliasAndName("Restriction table", Source::View, "RestrictionTable", "RestrictionObjectID",
                                     "TextName", "restriction table");
    ObjectKind code64{QStringLiteral("Personal Distribution List"), Source::View, QStringLiteral("PersonalDList"),
                      QStringLiteral("PersonalDListObjectID"),
                      ObjectKind::Join{QStringLiteral("Subscriber"), QStringLiteral("ParentOBjectID"),
                                       QStringLiteral("SubscriberObjectID")},
                      {alias(), Line{QStringLiteral("Owned by Subscriber: "), QStringLiteral("DisplayName"), true}},
                      ObjectKind::Layout::OneChain, QStringLiteral("PersonalDList"),
                      QStringLiteral("PersonalDListObjectID"), notFound("personal distribution list")};
};

const Kinds &kinds()
{
    static const Kinds k;
    return k;
}

}  // namespace

std::optional<NamedKind> kindForName(const QString &kindName)
{
    const Kinds &k = kinds();
    static const QHash<QString, NamedKind> byName = {
        {QStringLiteral("CALLHANDLER"), {&k.callHandlerByName, {}}},
        {QStringLiteral("SUBSCRIBER"), {&k.subscriberByName, {}}},
        {QStringLiteral("LOCATION"), {&k.location, {}}},
        {QStringLiteral("COS"), {&k.cos, {}}},
        {QStringLiteral("MAILBOXSTORE"), {nullptr, {}}},
        {QStringLiteral("APPLICATION"), {nullptr, QStringLiteral("Application: Not currently used.")}},
        {QStringLiteral("FAXRESTRICTION"), {&k.restriction, {}}},
        {QStringLiteral("OUTCALLRESTRICTION"), {&k.restriction, {}}},
        {QStringLiteral("XFERRESTRICTION"), {&k.xferRestriction, {}}},
        {QStringLiteral("SYSTEMDLIST"), {&k.systemDList, {}}},
        {QStringLiteral("SCHEDULE"), {&k.schedule, {}}},
        {QStringLiteral("ROUTINGRULE"), {&k.routingRule, {}}},
        {QStringLiteral("ACCOUNTLOCKOUT"), {nullptr, QStringLiteral("Account lockout policy")}},
    };
    const auto it = byName.constFind(kindName.toUpper());
    if (it == byName.cend())
        return std::nullopt;
    return *it;
}

const ObjectKind *kindForCode(int typeCode)
{
    const Kinds &k = kinds();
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
