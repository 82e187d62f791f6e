// The sites the server knows and the schedules its handlers keep.
#include "sample/directoryparts.h"
#include "sample/names.h"

namespace tw::sample {

// Each site goes into GlobalLocation, and the local ones also into Location under the same
// identifier, so the two tables can be joined on it. Fills ids.locations and ids.remoteLocations,
// which later steps index by position.
void addLocations(Database &db, ZorvaIds &ids, Random &random)
{
    Table local{u"Location"_qs,
                {guidCol(u"LocationObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"TextName"_qs, 64),
                 textCol(u"DTMFAccessID"_qs, 40), textCol(u"HomeServer"_qs, 64), textCol(u"DialPrefix"_qs, 10),
                 textCol(u"SmtpDomain"_qs, 128), dateCol(u"CreationTime"_qs)},
                {u"LocationObjectID"_qs}};
    Table global{u"GlobalLocation"_qs,
                 {guidCol(u"LocationObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"TextName"_qs, 64),
                  textCol(u"DTMFAccessID"_qs, 40), textCol(u"HomeServer"_qs, 64), textCol(u"DialPrefix"_qs, 10),
                  textCol(u"SmtpDomain"_qs, 128), bitCol(u"IsLocal"_qs)},
                 {u"LocationObjectID"_qs}};
    const QStringList &sites = siteNames();
    for (int i = 0; i < sites.size(); ++i) {
        const QString id = random.guid();
        // The first three sites are local. Other code counts on that number: the scopes of the
        // distribution lists pick from ids.locations with i % 3.
        const bool isLocal = i < 3;
        const QString site = sites[i];
        const QString alias = u"loc-"_qs + QString::number(101 + i);
        // The third local site has no extension of its own.
        const QVariant dtmf = orNull(i == 2, QString::number(801 + i));
        // Built from the first three letters of the site and a number running 1, 2, 3 and round
        // again. The other values simply count up: index 4 gives alias loc-105, extension 805,
        // prefix 84, domain vm105 and a server ending in -02.
        const QString server = u"ZV-"_qs + site.left(3).toUpper() + u"-0"_qs + QString::number(1 + i % 3);
        const QString prefix = QString::number(80 + i);
        const QString domain = u"vm"_qs + QString::number(101 + i) + u".halvex.example"_qs;
        // CreationTime exists only in the local table, so only local sites draw one. Changing the
        // number of local sites therefore shifts the random stream for all that follows.
        if (isLocal) {
            local.add({{"LocationObjectID", id}, {"Alias", alias}, {"TextName", u"Standort "_qs + site},
                       {"DTMFAccessID", dtmf}, {"HomeServer", server}, {"DialPrefix", prefix},
                       {"SmtpDomain", domain}, {"CreationTime", pastTime(random, 2000)}});
            ids.locations << id;
        } else {
            ids.remoteLocations << id;
        }
        global.add({{"LocationObjectID", id}, {"Alias", alias}, {"TextName", u"Standort "_qs + site},
                    {"DTMFAccessID", dtmf}, {"HomeServer", server}, {"DialPrefix", prefix},
                    {"SmtpDomain", domain}, {"IsLocal", isLocal ? 1 : 0}});
    }
    db.tables << local << global;
}

// Makes twelve schedules and, for those that are holiday schedules, ten Holiday rows each, tied by
// ScheduleObjectID. The identifiers go to ids.schedules in the same order as the names.
void addSchedules(Database &db, ZorvaIds &ids, Random &random)
{
    Table schedule{u"Schedule"_qs,
                   {guidCol(u"ScheduleObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 64),
                    bitCol(u"IsHoliday"_qs), smallCol(u"StartOfDay"_qs), smallCol(u"EndOfDay"_qs),
                    textCol(u"Days"_qs, 7)},
                   {u"ScheduleObjectID"_qs}};
    Table holiday{u"Holiday"_qs,
                  {guidCol(u"HolidayObjectID"_qs), guidCol(u"ScheduleObjectID"_qs), textCol(u"DisplayName"_qs, 64),
                   dateCol(u"HolidayDate"_qs), bitCol(u"Recurring"_qs)},
                  {u"HolidayObjectID"_qs}};
    // The names do more than label: the holiday flag is derived from their text below, so renaming
    // one can add or remove its Holiday rows. The empty last entry ends up as a NULL DisplayName.
    const QStringList names = {u"Weekdays"_qs, u"All Hours"_qs, u"Öffnungszeiten Graz"_qs, u"Horario de verano"_qs,
                               u"Spätschicht"_qs, u"Wochenende"_qs, u"Holidays"_qs, u"Feiertage AT"_qs,
                               u"Support 24x7"_qs, u"Jours fériés FR"_qs, u"Inventur"_qs, QString()};
    // One character per day, starting on Monday, with a dash for a day off, so each pattern fills
    // the column's 7 characters exactly. There are six patterns for twelve schedules; the seventh
    // schedule starts over with the first.
    const QStringList days = {u"MTWTF--"_qs, u"MTWTFSS"_qs, u"MTWTF--"_qs, u"MTWTFS-"_qs, u"MTWTF--"_qs,
                              u"-----SS"_qs};
    for (int i = 0; i < names.size(); ++i) {
        const QString id = random.guid();
        ids.schedules << id;
        // Matches parts of words to get round the capital letter: "olida" finds Holidays,
        // "eiertag" finds Feiertage AT, and the third test finds Jours fériés FR. The other nine
        // names match none of them.
        const bool isHoliday = names[i].contains(u"olida") || names[i].contains(u"eiertag")
                               || names[i].contains(u"fériés");
        // The last schedule was imported without a display name.
        schedule.add({{"ScheduleObjectID", id}, {"Alias", u"sched-"_qs + QString::number(i + 1)},
                      {"DisplayName", orNull(names[i].isEmpty(), names[i])}, {"IsHoliday", isHoliday ? 1 : 0},
                      {"StartOfDay", 60 * random.between(6, 9)}, {"EndOfDay", 60 * random.between(16, 22)},
                      {"Days", days[i % days.size()]}});
        // StartOfDay and EndOfDay above are minutes since midnight on full hours: 7 becomes 420
        // and 22 becomes 1320, well within a smallint. The latest start, 540, lies before the
        // earliest end, 960.
        if (!isHoliday)
            continue;
        const QStringList holidayNames = {u"Neujahr"_qs, u"Heilige Drei Könige"_qs, u"Ostermontag"_qs,
                                          u"Staatsfeiertag"_qs, u"Fronleichnam"_qs, u"Mariä Himmelfahrt"_qs,
                                          u"Nationalfeiertag"_qs, u"Allerheiligen"_qs, u"Weihnachten"_qs,
                                          u"Stefanitag"_qs};
        // The month is 1 + h, so the ten names fall in January to October whatever their real
        // dates. The day runs from 1 to 28 and is thus valid in February too. Recurring is 0 for h
        // = 0, 3, 6 and 9 and 1 for the rest.
        for (int h = 0; h < holidayNames.size(); ++h)
            holiday.add({{"HolidayObjectID", random.guid()}, {"ScheduleObjectID", id},
                         {"DisplayName", holidayNames[h]},
                         {"HolidayDate", u"2024-%1-%2 00:00:00"_qs.arg(1 + h, 2, 10, QChar(u'0'))
                                             .arg(1 + random.between(0, 27), 2, 10, QChar(u'0'))},
                         {"Recurring", h % 3 ? 1 : 0}});
    }
    db.tables << schedule << holiday;
}

}  // namespace tw::sample
