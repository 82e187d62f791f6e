// Distribution lists, their members and scopes, and the references from
// handlers to lists that can only be filled in once the lists exist.
#include "sample/directoryparts.h"
#include "sample/names.h"

#include <QSet>

namespace tw::sample {

// Relies on earlier steps: ids must already hold the locations, subscribers, remote subscribers,
// templates and system handlers, and db the tables NameLookupHandler, InterviewHandler and
// CallHandler, whose rows are changed in place here. The new tables are built as locals and
// appended at the very end.
void addDistributionLists(Database &db, ZorvaIds &ids, Random &random)
{
    Table list{u"DistributionList"_qs,
               {guidCol(u"SystemDListObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 128),
                textCol(u"DTMFAccessID"_qs, 40), guidCol(u"LocationObjectID"_qs), guidCol(u"OwnerObjectID"_qs),
                intCol(u"OwnerObjectIDType"_qs), bitCol(u"IsPublic"_qs), dateCol(u"CreationTime"_qs)},
               {u"SystemDListObjectID"_qs}};
    constexpr int ListCount = 40;
    // The identifiers are drawn ahead of the rows, so that members, scopes and handlers further
    // down can refer to a list by its index.
    for (int i = 0; i < ListCount; ++i)
        ids.distributionLists << random.guid();
    const QStringList &departments = departmentNames();
    for (int i = 0; i < ListCount; ++i) {
        // Lists 0 to 2 have fixed roles, and later code leans on these positions: list 0 holds all
        // subscribers, and handlers are given lists from 3 upwards. The other names combine a
        // department with one of the first four sites.
        QString name = i == 0   ? u"All Subscribers"_qs
                       : i == 1 ? u"Undeliverable Messages"_qs
                       : i == 2 ? u"System Event Messages"_qs
                                : u"Team "_qs + departments[i % departments.size()] + u' ' + siteNames()[i % 4];
        const QString ext = QString::number(7000 + i);
        // True for 0, 3, 6 and so on: list 3 gets extension 7003, list 4 gets NULL. addAccessIds
        // later skips the NULL ones.
        const bool hasExtension = i % 3 == 0;
        // Lists 0 to 2 have no owner, so owner ID and type are both NULL. The others take
        // subscriber i * 7, up to 39 * 7 = 273, so at least 274 subscribers must exist.
        list.add({{"SystemDListObjectID", ids.distributionLists[i]}, {"Alias", u"dl-"_qs + QString::number(100 + i)},
                  {"DisplayName", name}, {"DTMFAccessID", orNull(!hasExtension, ext)},
                  {"LocationObjectID", ids.locations[0]},
                  {"OwnerObjectID", i < 3 ? QVariant() : QVariant(ids.subscribers[i * 7])},
                  {"OwnerObjectIDType", i < 3 ? QVariant() : QVariant(code::Subscriber)}, {"IsPublic", 1},
                  {"CreationTime", pastTime(random, 2000)}});
    }

    // Members of a list share the list's identifier: the key needs both columns.
    Table member{u"SystemDListMember"_qs,
                 {guidCol(u"SystemDListObjectID"_qs), guidCol(u"MemberObjectID"_qs), intCol(u"MemberObjectIDType"_qs),
                  dateCol(u"AddedTime"_qs)},
                 {u"SystemDListObjectID"_qs, u"MemberObjectID"_qs}};
    for (int i = 0; i < ListCount; ++i) {
        const QString listId = ids.distributionLists[i];
        // The first list takes each subscriber once, straight from ids, so it needs no check for
        // repeats.
        if (i == 0) {
            for (const QString &s : std::as_const(ids.subscribers))
                member.add({{"SystemDListObjectID", listId}, {"MemberObjectID", s},
                            {"MemberObjectIDType", code::Subscriber}, {"AddedTime", pastTime(random, 2000)}});
            continue;
        }
        // The key is list and member together, so drawing the same subscriber twice for one list
        // would break it. Repeats are remembered here and skipped, which makes count an upper
        // bound rather than the exact number of members.
        QSet<QString> seen;
        const int count = i == 1 ? 1 : random.between(8, 60);
        for (int m = 0; m < count; ++m) {
            Reference ref;
            // Lists 10, 15, 20, 25, 30 and 35 start with the list before them, for instance 10
            // with 9. The inner list is never one of these itself, so nesting stays one level deep
            // and cannot form a circle. The special cases sit at members 0, 1 and 2, which are
            // reached because these lists try at least 8. The remote case uses indexes up to 36,
            // so 37 remote subscribers are needed.
            if (m == 0 && i > 5 && i % 5 == 0)
                ref = {ids.distributionLists[i - 1], code::DistributionList};  // nested list
            else if (i == 7 && m == 1)
                ref = {random.guid(), code::Subscriber};  // a member deleted behind the list's back
            else if (i % 6 == 0 && m == 2)
                ref = {ids.remoteSubscribers[i], code::Subscriber};  // a member at another site
            else
                ref = {ids.subscribers[random.between(0, int(ids.subscribers.size()) - 1)], code::Subscriber};
            if (seen.contains(ref.id.toString()))
                continue;
            seen.insert(ref.id.toString());
            member.add({{"SystemDListObjectID", listId}, {"MemberObjectID", ref.id}, {"MemberObjectIDType", ref.type},
                        {"AddedTime", pastTime(random, 1500)}});
        }
    }

    Table defaults{u"DefaultDListMembership"_qs,
                   {guidCol(u"DefaultDlistMembershipObjectID"_qs), guidCol(u"SubscriberTemplateObjectID"_qs),
                    guidCol(u"SystemDListObjectID"_qs)},
                   {u"DefaultDlistMembershipObjectID"_qs}};
    // Each template joins the list of all subscribers and one more: template 0 gets list 3,
    // template 1 list 5, template 2 list 7. With 40 lists this works for up to 19 templates.
    for (int t = 0; t < ids.templates.size(); ++t) {
        defaults.add({{"DefaultDlistMembershipObjectID", random.guid()}, {"SubscriberTemplateObjectID", ids.templates[t]},
                      {"SystemDListObjectID", ids.distributionLists[0]}});
        defaults.add({{"DefaultDlistMembershipObjectID", random.guid()}, {"SubscriberTemplateObjectID", ids.templates[t]},
                      {"SystemDListObjectID", ids.distributionLists[3 + t * 2]}});
    }

    Table scope{u"ScopeDList"_qs,
                {guidCol(u"ScopeDlistObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 128),
                 guidCol(u"LocationObjectID"_qs)},
                {u"ScopeDlistObjectID"_qs}};
    // Members have a key of their own here, unlike SystemDListMember, so the same object may be
    // drawn twice for one scope without a clash.
    Table scopeMember{u"ScopeDListMember"_qs,
                      {guidCol(u"ScopeDListMemberObjectID"_qs), guidCol(u"ScopeDlistObjectID"_qs),
                       guidCol(u"MemberObjectID"_qs), intCol(u"MemberObjectIDType"_qs)},
                      {u"ScopeDListMemberObjectID"_qs}};
    const QStringList scopes = {u"Scope Graz"_qs, u"Scope Malmö"_qs, u"Scope Kraków"_qs, u"Scope Vorstand"_qs,
                                u"Scope Global"_qs};
    // The scopes are spread over the first three locations, which are the local sites.
    for (int i = 0; i < scopes.size(); ++i) {
        ids.scopeDLists << random.guid();
        scope.add({{"ScopeDlistObjectID", ids.scopeDLists.last()}, {"Alias", u"scope-"_qs + QString::number(i + 1)},
                   {"DisplayName", scopes[i]}, {"LocationObjectID", ids.locations[i % 3]}});
        const int count = random.between(10, 30);
        for (int m = 0; m < count; ++m) {
            // Lists are among the kinds asked for, so ids.distributionLists has to be filled by
            // now.
            const Reference ref = mixedReference(ids, random, {code::Subscriber, code::DistributionList,
                                                               code::Location, code::SubscriberTemplate});
            scopeMember.add({{"ScopeDListMemberObjectID", random.guid()}, {"ScopeDlistObjectID", ids.scopeDLists.last()},
                             {"MemberObjectID", ref.id}, {"MemberObjectIDType", ref.type}});
        }
    }
    // The name lookup handlers search within these scopes.
    Table &lookup = db.table(u"NameLookupHandler"_qs);
    // Handlers take the five scopes in turn, so the sixth handler is back at the first scope.
    for (int i = 0; i < lookup.rows.size(); ++i)
        lookup.rows[i][lookup.columnIndex(u"ScopeDlistObjectID"_qs)] = ids.scopeDLists[i % ids.scopeDLists.size()];
    // Interview handlers that deliver to a list.
    Table &interview = db.table(u"InterviewHandler"_qs);
    // Only rows without a recipient are filled in. Testing the text catches both NULL and an empty
    // string.
    for (QVariantList &row : interview.rows)
        if (row[interview.columnIndex(u"RecipientObjectID"_qs)].toString().isEmpty())
            row[interview.columnIndex(u"RecipientObjectID"_qs)] = ids.distributionLists[4];
    // Department handlers deliver to a list and go on to another handler
    // after their greeting; the first three are the system's own chain.
    Table &handlers = db.table(u"CallHandler"_qs);
    // Column positions are looked up once, ahead of the loops, since they are the same for each
    // row.
    const int after = handlers.columnIndex(u"AfterGreetingActionObjectID"_qs);
    const int afterType = handlers.columnIndex(u"AfterGreetingActionObjectIDType"_qs);
    const int ownId = handlers.columnIndex(u"CallHandlerObjectID"_qs);
    for (QVariantList &row : handlers.rows) {
        // The position within ids.systemHandlers, not the row number; -1 means the row is no
        // system handler and keeps its action.
        const int system = int(ids.systemHandlers.indexOf(row[ownId].toString()));
        if (system < 0)
            continue;
        // Positions 0 to 2 all lead to system handler 2, which thus names itself, so anything
        // following the chain must expect to arrive at the same handler again. ID and type come
        // from one Reference so that they agree.
        const Reference ref = system < 3 ? Reference{ids.systemHandlers[2], code::CallHandler}
                                         : mixedReference(ids, random, {code::CallHandler, code::InterviewHandler,
                                                                        code::NameLookupHandler, code::Subscriber});
        row[after] = ref.id;
        row[afterType] = ref.type;
    }
    const int recipient = handlers.columnIndex(u"RecipientObjectID"_qs);
    const int recipientType = handlers.columnIndex(u"RecipientObjectIDType"_qs);
    const int primary = handlers.columnIndex(u"isPrimary"_qs);
    for (int r = 0; r < handlers.rows.size(); ++r)
        if (handlers.rows[r][primary].toInt() != 1 && handlers.rows[r][recipient].isNull()) {
            // 3 + r % 30 stays within 3 to 32, which passes over the three special lists and
            // remains inside the 40: row 31 gets list 4. Primary handlers, the subscribers' own,
            // are left as they are.
            handlers.rows[r][recipient] = ids.distributionLists[3 + r % 30];
            handlers.rows[r][recipientType] = code::DistributionList;
        }
    // Appending waits until the references into db obtained above are no longer used, because
    // growing the list could move the tables they point to.
    db.tables << list << member << defaults << scope << scopeMember;
}

}  // namespace tw::sample
