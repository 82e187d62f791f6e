// The next-generation database: fewer tables, each tbl_<Name> with its view
// vw_<Name>.
#include "sample/names.h"
#include "sample/sample.h"
#include "sample/zorvaparts.h"

namespace tw::sample {

namespace {
constexpr std::uint64_t PellmarSeed = 0x50656C6C6D617221ull;
}

// Fills local tables first and puts them into a Database at the end. The string lists locations
// and subscribers carry the generated IDs from one table to the next. The generator starts from
// the same seed on each call, and an added draw shifts the ones after it.
Database pellmarDatabase()
{
    Random random(PellmarSeed);
    Table location{u"tbl_Location"_qs,
                   {guidCol(u"LocationObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 64),
                    textCol(u"DTMFAccessID"_qs, 40), bitCol(u"IsLocal"_qs)},
                   {u"LocationObjectID"_qs}};
    Table handler{u"tbl_CallHandler"_qs,
                  {guidCol(u"CallHandlerObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 64),
                   textCol(u"DTMFAccessID"_qs, 40), bitCol(u"IsPrimary"_qs), guidCol(u"LocationObjectID"_qs)},
                  {u"CallHandlerObjectID"_qs}};
    Table subscriber{u"tbl_Subscriber"_qs,
                     {guidCol(u"SubscriberObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 128),
                      guidCol(u"CallHandlerObjectID"_qs), guidCol(u"LocationObjectID"_qs), textCol(u"SmtpAddress"_qs, 128),
                      dateCol(u"CreationTime"_qs)},
                     {u"SubscriberObjectID"_qs}};
    Table list{u"tbl_DistributionList"_qs,
               {guidCol(u"DistributionListObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 128),
                intCol(u"MemberCount"_qs)},
               {u"DistributionListObjectID"_qs}};
    Table member{u"tbl_DistributionListMember"_qs,
                 {guidCol(u"DistributionListObjectID"_qs), guidCol(u"MemberObjectID"_qs),
                  intCol(u"MemberObjectIDType"_qs)},
                 {u"DistributionListObjectID"_qs, u"MemberObjectID"_qs}};
    Table schedule{u"tbl_Schedule"_qs,
                   {guidCol(u"ScheduleObjectID"_qs), textCol(u"DisplayName"_qs, 64), textCol(u"Days"_qs, 7)},
                   {u"ScheduleObjectID"_qs}};

    QStringList locations;
    for (int i = 0; i < 3; ++i) {
        locations << random.guid();
        // Takes site names 0, 4 and 8, so siteNames() must hold at least nine. Only the first
        // location is local.
        location.add({{"LocationObjectID", locations.last()}, {"Alias", u"loc-"_qs + QString::number(201 + i)},
                      {"DisplayName", u"Standort "_qs + siteNames()[i * 4]}, {"DTMFAccessID", QString::number(901 + i)},
                      {"IsLocal", i == 0 ? 1 : 0}});
    }
    QStringList subscribers;
    for (int i = 0; i < 60; ++i) {
        const PersonName n = personName(random);
        // The running number keeps two people with the same name apart: first name Eva, last name
        // Muster and i = 7 give "EMuster7".
        const QString alias = n.firstAscii.left(1) + n.lastAscii + QString::number(i);
        const QString chId = random.guid();
        subscribers << random.guid();
        // The handler and its subscriber share chId, which links the two rows. Every fifth handler
        // has no display name, though its subscriber does. All handlers belong to the first
        // location, while nine subscribers (i = 3, 10 and so on up to 59) belong to the second.
        handler.add({{"CallHandlerObjectID", chId}, {"Alias", alias + u"_ch"_qs},
                     {"DisplayName", i % 5 == 0 ? QVariant() : QVariant(n.first + u' ' + n.last)},
                     {"DTMFAccessID", QString::number(3000 + i)}, {"IsPrimary", 1}, {"LocationObjectID", locations[0]}});
        subscriber.add({{"SubscriberObjectID", subscribers.last()}, {"Alias", alias},
                        {"DisplayName", n.first + u' ' + n.last}, {"CallHandlerObjectID", chId},
                        {"LocationObjectID", locations[i % 7 == 3 ? 1 : 0]}, {"SmtpAddress", alias + u"@halvex.example"_qs},
                        {"CreationTime", pastTime(random, 300)}});
    }
    const QStringList listNames = {u"Alle"_qs, u"Technik"_qs, u"Vertrieb Süd"_qs, u"Équipe Lyon"_qs};
    for (int l = 0; l < listNames.size(); ++l) {
        const QString id = random.guid();
        // The first list holds all 60 subscribers. The count is stored in MemberCount and also
        // drives the member loop, so the two agree.
        const int count = l == 0 ? int(subscribers.size()) : random.between(3, 12);
        list.add({{"DistributionListObjectID", id}, {"Alias", u"pdl-"_qs + QString::number(l + 1)},
                  {"DisplayName", listNames[l]}, {"MemberCount", count}});
        // Steps of 5 through 60 subscribers come round again after 12 members, so the limit of 12
        // above keeps the pair of list and member unique, as the key requires. For l = 1 the
        // indexes run 1, 6, 11 and at most to 56. A larger count or fewer subscribers needs
        // another step.
        for (int m = 0; m < count; ++m)
            member.add({{"DistributionListObjectID", id},
                        {"MemberObjectID", subscribers[l == 0 ? m : (m * 5 + l) % subscribers.size()]},
                        {"MemberObjectIDType", code::Subscriber}});
    }
    const QStringList schedules = {u"Weekdays"_qs, u"All Hours"_qs, u"Wochenende"_qs};
    // Days has one character for each weekday from Monday, with a dash for a day left out. It is
    // chosen by position, so keep it in step with the names.
    for (int s = 0; s < schedules.size(); ++s)
        schedule.add({{"ScheduleObjectID", random.guid()}, {"DisplayName", schedules[s]},
                      {"Days", s == 2 ? u"-----SS"_qs : s == 1 ? u"MTWTFSS"_qs : u"MTWTF--"_qs}});

    Database db{u"PellmarDb"_qs, {location, handler, subscriber, list, member, schedule}, {}, pellmarProcedures()};
    // Dropping four characters turns "tbl_Location" into "vw_Location". The prefix is not checked,
    // so every table here must start with "tbl_". The loop adds to views and not to the list it
    // walks, and as_const keeps that list from detaching.
    for (const Table &t : std::as_const(db.tables))
        db.views << viewOf(u"vw_"_qs + t.name.mid(4), t.name);
    return db;
}

}  // namespace tw::sample
