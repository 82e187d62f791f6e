/*
 * Maps a table or view name to the column holding its object identifier, through a fixed table
 * searched from the top. objectIdColumn() reduces the name to the form of the keys before
 * comparing, so the lookup depends on the entries keeping to that form.
 */
#include "objects/objecttypecatalogue.h"

#include <QStringView>
#include <iterator>

namespace tw {

namespace {

// Both members view string literals, which live as long as the program, so an entry owns nothing.
struct Entry {
    QStringView key;  // upper case, no view prefix
    QStringView column;
};

// Column names are used letter for letter in statements, odd capitals included.
constexpr Entry Catalogue[] = {
    {u"CALLHANDLER", u"CallHandlerObjectID"},
    {u"SUBSCRIBER", u"SubscriberObjectID"},
    {u"COS", u"COSObjectID"},
    {u"INTERVIEWHANDLER", u"InterviewHandlerObjectID"},
    {u"NAMELOOKUPHANDLER", u"NameLookupHandlerObjectID"},
    {u"LOCATION", u"LocationObjectID"},
    {u"DISTRIBUTIONLIST", u"SystemDListObjectID"},
    {u"ACCOUNTLOCKOUT", u"AccountLockoutObjectID"},
    {u"ACCOUNTLOCKOUTPOLICY", u"AccountLockoutPolicyOBjectID"},
    {u"ACCOUNTLOGONPOLICY", u"AccountLogonPolicyObjectID"},
    {u"APPLICATION", u"ApplicationObjectID"},
    {u"CONTACTRULE", u"ContactRuleObjectID"},
    {u"DEFAULTDLISTMEMBERSHIP", u"DefaultDlistMembershipObjectID"},
    {u"DTMFACCESSID", u"DTMFAccessIDObjectID"},
    {u"GLOBALLOCATION", u"LocationObjectID"},
    {u"LOCATION_GLOBAL", u"LocationObjectID"},
    {u"GLOBALSUBSCRIBER", u"SubscriberObjectID"},
    {u"SUBSCRIBER_GLOBAL", u"SubscriberObjectID"},
    {u"HANDLER", u"ObjectID"},
    {u"HOLIDAY", u"HolidayObjectID"},
    {u"INTERVIEWQUESTION", u"InterviewQuestionObjectID"},
    {u"MAILBOXSTORE", u"MailboxStoreObjectID"},
    {u"MENUENTRY", u"MenuEntryObjectID"},
    {u"MESSAGINGRULE", u"MessagingRuleObjectID"},
    {u"NOTIFICATIONDEVICE", u"NotificationDeviceObjectID"},
    {u"NOTIFICATIONMWI", u"NotificationMWIObjectID"},
    {u"NOTIFICATIONRULE", u"NotificationRuleObjectID"},
    {u"PERSONALDLIST", u"PersonalDListObjectID"},
    {u"PERSONALDLISTMEMBER", u"PersonalDListMemberObjectID"},
    {u"PWPOLICY", u"PasswordPolicyObjectID"},
    {u"RESTRICTIONTABLE", u"RestrictionObjectID"},
    {u"RESTRICTIONPATTERN", u"RestrictionPatternObjectID"},
    {u"RULE", u"RoutingRuleObjectID"},
    {u"SCHEDULE", u"ScheduleObjectID"},
    {u"SCOPEDLIST", u"ScopeDlistObjectID"},
    {u"SCOPEDLISTMEMBER", u"ScopeDListMemberObjectID"},
    {u"SUBSCRIBERTEMPLATE", u"SubscriberTemplateObjectID"},
    {u"SYSTEMDLISTMEMBER", u"SystemDListObjectID"},
};

}  // namespace

QString objectIdColumn(const QString &tableName)
{
    QStringView name(tableName);
    // One prefix at most is removed, in whatever case; mid() only moves the view, which stays tied
    // to tableName.
    if (name.startsWith(u"vw_", Qt::CaseInsensitive))
        name = name.mid(3);
    // The comparison below minds case, so a catalogue key with a lower-case letter would never
    // match. For example "vw_CallHandler" becomes "CALLHANDLER" and yields "CallHandlerObjectID".
    const QString key = name.toString().toUpper();
    // Whole names are compared, so the order of entries such as SUBSCRIBER and SUBSCRIBERTEMPLATE
    // does not matter.
    for (const Entry &e : Catalogue)
        if (e.key == key)
            return e.column.toString();
    return {};
}

}  // namespace tw
