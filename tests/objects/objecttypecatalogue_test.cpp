// Which column identifies the rows of a table or view.
#include "objects/objecttypecatalogue.h"
#include "fixtures/printers.h"

#include <gtest/gtest.h>

using namespace tw;

// Names match in any letter case and with or without one leading "vw_", but otherwise only as a
// whole: "VW_CALLHANDLER" is found like "CallHandler", while "vw_vw_Rule", a trailing space or an
// extra letter finds nothing.
TEST(ObjectTypeCatalogue, IdentifierColumnOfEachListedName)
{
    const struct {
        // The column cannot be worked out from the name. Rule is identified by
        // RoutingRuleObjectID, PwPolicy by PasswordPolicyObjectID, and SystemDListMember by the
        // SystemDListObjectID of the list it belongs to.
        const char *name;
        // An empty column stands for a name without an entry. The comparison respects case, so
        // irregular spellings such as AccountLockoutPolicyOBjectID must be returned exactly as
        // written here.
        const char *column;
    } cases[] = {
        {"CallHandler", "CallHandlerObjectID"},
        {"callhandler", "CallHandlerObjectID"},
        {"vw_CallHandler", "CallHandlerObjectID"},
        {"VW_CALLHANDLER", "CallHandlerObjectID"},
        {"Vw_Callhandler", "CallHandlerObjectID"},
        {"vw_Location_Global", "LocationObjectID"},
        {"GlobalLocation", "LocationObjectID"},
        {"Location", "LocationObjectID"},
        {"vw_Subscriber_Global", "SubscriberObjectID"},
        {"GlobalSubscriber", "SubscriberObjectID"},
        {"SystemDListMember", "SystemDListObjectID"},
        {"DistributionList", "SystemDListObjectID"},
        {"AccountLockoutPolicy", "AccountLockoutPolicyOBjectID"},
        {"ScopeDList", "ScopeDlistObjectID"},
        {"ScopeDListMember", "ScopeDListMemberObjectID"},
        {"DefaultDListMembership", "DefaultDlistMembershipObjectID"},
        {"RestrictionTable", "RestrictionObjectID"},
        {"Rule", "RoutingRuleObjectID"},
        {"vw_Rule", "RoutingRuleObjectID"},
        {"PwPolicy", "PasswordPolicyObjectID"},
        {"Handler", "ObjectID"},
        {"DTMFAccessID", "DTMFAccessIDObjectID"},
        {"NotificationMWI", "NotificationMWIObjectID"},
        {"vw_PersonalDList", "PersonalDListObjectID"},
        {"PersonalDlistMember", "PersonalDListMemberObjectID"},
        // no entry
        {"vw_", ""},
        {"", ""},
        {"vw", ""},
        {"Ru", ""},
        {"vw_vw_Rule", ""},
        {"CallHandlerX", ""},
        {"XCallHandler", ""},
        {"CallHandler ", ""},
        {"vwCallHandler", ""},
        {"MessageHeader", ""},
        {"tbl_CallHandler", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(objectIdColumn(QString::fromUtf8(c.name)), QString::fromUtf8(c.column)) << c.name;
}

// The ending matters because a grid column counts as an identifier only if its header ends in
// ObjectID; a listed column without it would not be recognised there.
TEST(ObjectTypeCatalogue, EveryColumnEndsInObjectIdOfAnyCase)
{
    // Jump and back search the grid's headers for these names without regard to case.
    for (const char *table : {"CallHandler", "Subscriber", "COS", "InterviewHandler", "NameLookupHandler",
                              "Location", "DistributionList", "AccountLockout", "AccountLockoutPolicy",
                              "AccountLogonPolicy", "Application", "ContactRule", "DefaultDListMembership",
                              "DTMFAccessID", "GlobalLocation", "Location_Global", "GlobalSubscriber",
                              "Subscriber_Global", "Handler", "Holiday", "InterviewQuestion", "MailboxStore",
                              "MenuEntry", "MessagingRule", "NotificationDevice", "NotificationMWI",
                              "NotificationRule", "PersonalDList", "PersonalDListMember", "PwPolicy",
                              "RestrictionTable", "RestrictionPattern", "Rule", "Schedule", "ScopeDList",
                              "ScopeDListMember", "SubscriberTemplate", "SystemDListMember"}) {
        const QString column = objectIdColumn(QString::fromUtf8(table));
        // This also catches a name that has no entry, since the empty string it returns does not
        // have the ending. Case is ignored for the sake of spellings like "OBjectID".
        EXPECT_TRUE(column.endsWith(u"ObjectID", Qt::CaseInsensitive)) << table << " -> " << column.toStdString();
    }
}
