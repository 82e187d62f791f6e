// The directory objects: sites, classes of service, schedules, call handlers,
// subscribers, lists and the policies they refer to.
#include "sample/names.h"
#include "sample/zorvaparts.h"

#include <QSet>

namespace tw::sample {

namespace {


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
        const bool isLocal = i < 3;
        const QString site = sites[i];
        const QString alias = u"loc-"_qs + QString::number(101 + i);
        // The third local site has no extension of its own.
        const QVariant dtmf = orNull(i == 2, QString::number(801 + i));
        const QString server = u"ZV-"_qs + site.left(3).toUpper() + u"-0"_qs + QString::number(1 + i % 3);
        const QString prefix = QString::number(80 + i);
        const QString domain = u"vm"_qs + QString::number(101 + i) + u".halvex.example"_qs;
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

void addRestrictionsAndCos(Database &db, ZorvaIds &ids, Random &random)
{
    Table restriction{u"RestrictionTable"_qs,
                      {guidCol(u"RestrictionObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"TextName"_qs, 64),
                       bitCol(u"DefaultBlocked"_qs), tinyCol(u"MinDigits"_qs), tinyCol(u"MaxDigits"_qs)},
                      {u"RestrictionObjectID"_qs}};
    Table pattern{u"RestrictionPattern"_qs,
                  {guidCol(u"RestrictionPatternObjectID"_qs), guidCol(u"RestrictionObjectID"_qs),
                   smallCol(u"SequenceNumber"_qs), textCol(u"NumberPattern"_qs, 40), bitCol(u"Blocked"_qs)},
                  {u"RestrictionPatternObjectID"_qs}};
    const QStringList restrictionNames = {u"Default Fax"_qs, u"Default Outdial"_qs, u"Default Transfer"_qs,
                                          u"Nur intern"_qs, u"International gesperrt"_qs, u"Sin restricción"_qs};
    const QStringList patterns = {u"00*"_qs, u"0900*"_qs, u"9011*"_qs, u"91900*"_qs, u"9???????"_qs,
                                  u"1???"_qs, u"*"_qs, u"0118*"_qs};
    for (int i = 0; i < restrictionNames.size(); ++i) {
        const QString id = random.guid();
        ids.restrictions << id;
        restriction.add({{"RestrictionObjectID", id}, {"Alias", u"restrict-"_qs + QString::number(i + 1)},
                         {"TextName", restrictionNames[i]}, {"DefaultBlocked", i == 3 ? 1 : 0},
                         {"MinDigits", 1}, {"MaxDigits", random.between(10, 30)}});
        const int count = random.between(3, 6);
        for (int p = 0; p < count; ++p)
            pattern.add({{"RestrictionPatternObjectID", random.guid()}, {"RestrictionObjectID", id},
                         {"SequenceNumber", p}, {"NumberPattern", patterns[(i + p) % patterns.size()]},
                         {"Blocked", p + 1 < count ? 1 : 0}});
    }

    Table cos{u"COS"_qs,
              {guidCol(u"COSObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"TextName"_qs, 64),
               smallCol(u"MaxMsgLength"_qs), intCol(u"MaxMailboxSizeMB"_qs), guidCol(u"FaxRestrictionObjectID"_qs),
               guidCol(u"OutcallRestrictionObjectID"_qs), guidCol(u"XferRestrictionObjectID"_qs),
               bitCol(u"CanRecordName"_qs), bitCol(u"AccessLiveReply"_qs)},
              {u"COSObjectID"_qs}};
    const QStringList cosNames = {u"Voice Mail User COS"_qs, u"Administrator COS"_qs, u"Empfang"_qs,
                                  u"Gäste ohne Amt"_qs, u"Führungskräfte"_qs, u"Außendienst"_qs,
                                  u"Technicien réseau"_qs, u"Ehemalige (gesperrt)"_qs};
    for (int i = 0; i < cosNames.size(); ++i) {
        const QString id = random.guid();
        ids.cos << id;
        // The last class still points at a transfer table that was deleted.
        const QVariant xfer = i == cosNames.size() - 1 ? QVariant(random.guid()) : QVariant(ids.restrictions[2]);
        cos.add({{"COSObjectID", id}, {"Alias", u"cos-"_qs + QString::number(i + 1)}, {"TextName", cosNames[i]},
                 {"MaxMsgLength", 60 * random.between(1, 10)}, {"MaxMailboxSizeMB", 25 * random.between(1, 40)},
                 {"FaxRestrictionObjectID", ids.restrictions[0]},
                 {"OutcallRestrictionObjectID", ids.restrictions[i % 2 ? 1 : 4]},
                 {"XferRestrictionObjectID", xfer}, {"CanRecordName", 1}, {"AccessLiveReply", i % 3 == 0 ? 1 : 0}});
    }
    db.tables << restriction << pattern << cos;
}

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
    const QStringList names = {u"Weekdays"_qs, u"All Hours"_qs, u"Öffnungszeiten Graz"_qs, u"Horario de verano"_qs,
                               u"Spätschicht"_qs, u"Wochenende"_qs, u"Holidays"_qs, u"Feiertage AT"_qs,
                               u"Support 24x7"_qs, u"Jours fériés FR"_qs, u"Inventur"_qs, QString()};
    const QStringList days = {u"MTWTF--"_qs, u"MTWTFSS"_qs, u"MTWTF--"_qs, u"MTWTFS-"_qs, u"MTWTF--"_qs,
                              u"-----SS"_qs};
    for (int i = 0; i < names.size(); ++i) {
        const QString id = random.guid();
        ids.schedules << id;
        const bool isHoliday = names[i].contains(u"olida") || names[i].contains(u"eiertag")
                               || names[i].contains(u"fériés");
        // The last schedule was imported without a display name.
        schedule.add({{"ScheduleObjectID", id}, {"Alias", u"sched-"_qs + QString::number(i + 1)},
                      {"DisplayName", orNull(names[i].isEmpty(), names[i])}, {"IsHoliday", isHoliday ? 1 : 0},
                      {"StartOfDay", 60 * random.between(6, 9)}, {"EndOfDay", 60 * random.between(16, 22)},
                      {"Days", days[i % days.size()]}});
        if (!isHoliday)
            continue;
        const QStringList holidayNames = {u"Neujahr"_qs, u"Heilige Drei Könige"_qs, u"Ostermontag"_qs,
                                          u"Staatsfeiertag"_qs, u"Fronleichnam"_qs, u"Mariä Himmelfahrt"_qs,
                                          u"Nationalfeiertag"_qs, u"Allerheiligen"_qs, u"Weihnachten"_qs,
                                          u"Stefanitag"_qs};
        for (int h = 0; h < holidayNames.size(); ++h)
            holiday.add({{"HolidayObjectID", random.guid()}, {"ScheduleObjectID", id},
                         {"DisplayName", holidayNames[h]},
                         {"HolidayDate", u"2024-%1-%2 00:00:00"_qs.arg(1 + h, 2, 10, QChar(u'0'))
                                             .arg(1 + random.between(0, 27), 2, 10, QChar(u'0'))},
                         {"Recurring", h % 3 ? 1 : 0}});
    }
    db.tables << schedule << holiday;
}

void addPolicies(Database &db, ZorvaIds &ids, Random &random)
{
    Table lockoutPolicy{u"AccountLockoutPolicy"_qs,
                        {guidCol(u"AccountLockoutPolicyOBjectID"_qs), textCol(u"Alias"_qs, 64),
                         textCol(u"DisplayName"_qs, 64), tinyCol(u"MaxAttempts"_qs), smallCol(u"LockoutMinutes"_qs),
                         smallCol(u"ResetMinutes"_qs)},
                        {u"AccountLockoutPolicyOBjectID"_qs}};
    Table logonPolicy{u"AccountLogonPolicy"_qs,
                      {guidCol(u"AccountLogonPolicyObjectID"_qs), textCol(u"Alias"_qs, 64),
                       textCol(u"DisplayName"_qs, 64), tinyCol(u"MinPinLength"_qs), smallCol(u"MaxPinAgeDays"_qs),
                       bitCol(u"AllowTrivialPin"_qs)},
                      {u"AccountLogonPolicyObjectID"_qs}};
    Table pwPolicy{u"PwPolicy"_qs,
                   {guidCol(u"PasswordPolicyObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 64),
                    tinyCol(u"MinLength"_qs), smallCol(u"ExpiryDays"_qs), tinyCol(u"HistoryDepth"_qs),
                    bitCol(u"RequireComplex"_qs)},
                   {u"PasswordPolicyObjectID"_qs}};
    const QStringList levels = {u"Standard"_qs, u"Streng"_qs, u"Service accounts"_qs};
    for (int i = 0; i < levels.size(); ++i) {
        ids.lockoutPolicies << random.guid();
        lockoutPolicy.add({{"AccountLockoutPolicyOBjectID", ids.lockoutPolicies.last()},
                           {"Alias", u"lockout-"_qs + QString::number(i + 1)}, {"DisplayName", levels[i]},
                           {"MaxAttempts", 3 + 2 * i}, {"LockoutMinutes", 15 * (i + 1)}, {"ResetMinutes", 30}});
        ids.logonPolicies << random.guid();
        logonPolicy.add({{"AccountLogonPolicyObjectID", ids.logonPolicies.last()},
                         {"Alias", u"logon-"_qs + QString::number(i + 1)}, {"DisplayName", levels[i]},
                         {"MinPinLength", 4 + 2 * i}, {"MaxPinAgeDays", i == 2 ? 0 : 90}, {"AllowTrivialPin", i == 2}});
        ids.passwordPolicies << random.guid();
        pwPolicy.add({{"PasswordPolicyObjectID", ids.passwordPolicies.last()},
                      {"Alias", u"pw-"_qs + QString::number(i + 1)}, {"DisplayName", levels[i]},
                      {"MinLength", 8 + 2 * i}, {"ExpiryDays", 90 * (i + 1)}, {"HistoryDepth", 5},
                      {"RequireComplex", i > 0 ? 1 : 0}});
    }

    Table application{u"Application"_qs,
                      {guidCol(u"ApplicationObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 64),
                       textCol(u"Version"_qs, 20), bitCol(u"Enabled"_qs)},
                      {u"ApplicationObjectID"_qs}};
    const QStringList apps = {u"Voice Messaging"_qs, u"Auto-Attendant"_qs, u"Fax Gateway"_qs, u"Text to Speech"_qs};
    for (int i = 0; i < apps.size(); ++i) {
        ids.applications << random.guid();
        application.add({{"ApplicationObjectID", ids.applications.last()}, {"Alias", u"app-"_qs + QString::number(i + 1)},
                         {"DisplayName", apps[i]}, {"Version", u"4.0."_qs + QString::number(3 + i)},
                         {"Enabled", i == 2 ? 0 : 1}});
    }

    Table store{u"MailboxStore"_qs,
                {guidCol(u"MailboxStoreObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 64),
                 textCol(u"ServerName"_qs, 64), textCol(u"DatabaseName"_qs, 64), intCol(u"MaxSizeMB"_qs),
                 textCol(u"Description"_qs, 255)},
                {u"MailboxStoreObjectID"_qs}};
    for (int i = 0; i < 3; ++i) {
        ids.mailboxStores << random.guid();
        store.add({{"MailboxStoreObjectID", ids.mailboxStores.last()}, {"Alias", u"store-"_qs + QString::number(i + 1)},
                   {"DisplayName", u"Mailbox Store "_qs + QString::number(i + 1)},
                   {"ServerName", u"ZV-MSG-0"_qs + QString::number(i + 1)},
                   {"DatabaseName", u"UnityMbx"_qs + QString::number(i + 1)}, {"MaxSizeMB", 200000},
                   {"Description", orNull(i == 1, u"Postfächer A–K, tägliche Sicherung 02:00"_qs)}});
    }
    db.tables << lockoutPolicy << logonPolicy << pwPolicy << application << store;
}

Table callHandlerTable()
{
    return {u"CallHandler"_qs,
            {guidCol(u"CallHandlerObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"TextName"_qs, 64),
             textCol(u"DTMFAccessID"_qs, 40), bitCol(u"isPrimary"_qs), guidCol(u"SubscriberObjectID"_qs),
             guidCol(u"LocationObjectID"_qs), guidCol(u"ScheduleObjectID"_qs),
             guidCol(u"AfterGreetingActionObjectID"_qs), intCol(u"AfterGreetingActionObjectIDType"_qs),
             guidCol(u"RecipientObjectID"_qs), intCol(u"RecipientObjectIDType"_qs), smallCol(u"Language"_qs),
             smallCol(u"MaxMsgLen"_qs), bitCol(u"Undeletable"_qs), dateCol(u"CreationTime"_qs)},
            {u"CallHandlerObjectID"_qs}};
}

const QList<int> Languages = {1031, 1033, 1034, 1036, 1040, 1053, 2057, 3082};

void addSubscribersAndHandlers(Database &db, ZorvaIds &ids, Random &random)
{
    constexpr int SubscriberCount = 320;
    constexpr int SystemHandlerCount = 60;
    constexpr int RemoteSubscriberCount = 480;

    Table handlers = callHandlerTable();
    Table subscriber{u"Subscriber"_qs,
                     {guidCol(u"SubscriberObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 128),
                      textCol(u"FirstName"_qs, 64), textCol(u"LastName"_qs, 64), guidCol(u"CallHandlerObjectID"_qs),
                      guidCol(u"COSObjectID"_qs), guidCol(u"LocationObjectID"_qs), guidCol(u"MailboxStoreObjectID"_qs),
                      guidCol(u"ApplicationObjectID"_qs), guidCol(u"AccountLockoutObjectID"_qs),
                      textCol(u"SmtpAddress"_qs, 128), textCol(u"Department"_qs, 64), smallCol(u"Language"_qs),
                      bitCol(u"ListInDirectory"_qs), intCol(u"MailboxSizeKB"_qs), dateCol(u"LastLogonTime"_qs),
                      dateCol(u"CreationTime"_qs)},
                     {u"SubscriberObjectID"_qs}};
    Table global{u"GlobalSubscriber"_qs,
                 {guidCol(u"SubscriberObjectID"_qs), textCol(u"alias"_qs, 64), textCol(u"displayname"_qs, 128),
                  textCol(u"DTMFAccessID"_qs, 40), guidCol(u"LocationObjectID"_qs), textCol(u"SmtpAddress"_qs, 128),
                  bitCol(u"IsLocal"_qs)},
                 {u"SubscriberObjectID"_qs}};

    QSet<QString> aliases;
    auto uniqueAlias = [&](const PersonName &n) {
        QString alias = n.firstAscii.left(1) + n.lastAscii;
        for (int k = 2; aliases.contains(alias); ++k)
            alias = n.firstAscii.left(1) + n.lastAscii + QString::number(k);
        aliases.insert(alias);
        return alias;
    };

    for (int i = 0; i < SubscriberCount; ++i) {
        ids.subscribers << random.guid();
        ids.primaryHandlers << random.guid();
    }
    for (int i = 0; i < SystemHandlerCount; ++i)
        ids.systemHandlers << random.guid();

    for (int i = 0; i < SubscriberCount; ++i) {
        const PersonName n = personName(random);
        const QString alias = uniqueAlias(n);
        const QString display = n.first + u' ' + n.last;
        const QString id = ids.subscribers[i];
        const QString handler = ids.primaryHandlers[i];
        // A few subscribers have no extension (fax-only or leavers).
        const bool noExtension = i % 61 == 7;
        const QString ext = QString::number(2000 + i);
        // Every fifth location reference of a subscriber goes to the second
        // local site; two point at a site that was removed.
        QVariant location = ids.locations[i % 5 == 4 ? 1 : 0];
        if (i == 33 || i == 250)
            location = random.guid();
        subscriber.add({{"SubscriberObjectID", id}, {"Alias", alias}, {"DisplayName", orNull(i == 301, display)},
                        {"FirstName", n.first}, {"LastName", n.last}, {"CallHandlerObjectID", handler},
                        {"COSObjectID", ids.cos[i < 4 ? 1 : random.between(0, int(ids.cos.size()) - 1)]},
                        {"LocationObjectID", location}, {"MailboxStoreObjectID", ids.mailboxStores[i % 3]},
                        {"ApplicationObjectID", orNull(i % 9 == 0, ids.applications[0])},
                        {"AccountLockoutObjectID", orNull(i % 4 != 0, random.guid())},
                        {"SmtpAddress", alias + u"@halvex.example"_qs},
                        {"Department", random.pick(departmentNames())}, {"Language", random.pick(Languages)},
                        {"ListInDirectory", i % 17 == 3 ? 0 : 1}, {"MailboxSizeKB", random.between(0, 250000)},
                        {"LastLogonTime", orNull(random.chance(0.15), pastTime(random, 400))},
                        {"CreationTime", pastTime(random, 2500)}});
        // Primary call handlers usually carry no name of their own; some
        // have lost their extension too.
        const bool nullName = i % 7 == 0;
        handlers.add({{"CallHandlerObjectID", handler}, {"Alias", alias + u"_ch"_qs},
                      {"TextName", orNull(nullName, display)}, {"DTMFAccessID", orNull(noExtension || i == 0, ext)},
                      {"isPrimary", 1}, {"SubscriberObjectID", id}, {"LocationObjectID", location},
                      {"ScheduleObjectID", ids.schedules[i % 3]},
                      {"Language", subscriber.value(i, u"Language"_qs)}, {"MaxMsgLen", 300}, {"Undeletable", 1},
                      {"CreationTime", subscriber.value(i, u"CreationTime"_qs)}});
        global.add({{"SubscriberObjectID", id}, {"alias", alias}, {"displayname", display},
                    {"DTMFAccessID", orNull(noExtension, ext)}, {"LocationObjectID", location},
                    {"SmtpAddress", alias + u"@halvex.example"_qs}, {"IsLocal", 1}});
    }

    for (int i = 0; i < RemoteSubscriberCount; ++i) {
        const PersonName n = personName(random);
        const QString alias = uniqueAlias(n);
        const int site = random.between(0, int(ids.remoteLocations.size()) - 1);
        const QString id = random.guid();
        ids.remoteSubscribers << id;
        // Some remote entries outlived their site.
        const QVariant location = i % 97 == 5 ? QVariant(random.guid()) : QVariant(ids.remoteLocations[site]);
        global.add({{"SubscriberObjectID", id}, {"alias", alias}, {"displayname", n.first + u' ' + n.last},
                    {"DTMFAccessID", orNull(i % 53 == 11, QString::number(83 + site) + QString::number(4000 + i))},
                    {"LocationObjectID", location},
                    {"SmtpAddress", alias + u"@vm"_qs + QString::number(104 + site) + u".halvex.example"_qs},
                    {"IsLocal", 0}});
    }

    // Auto-attendant and department handlers.
    const QStringList &departments = departmentNames();
    for (int i = 0; i < SystemHandlerCount; ++i) {
        const QString id = ids.systemHandlers[i];
        QString name;
        QString alias;
        if (i == 0) {
            name = u"Opening Greeting"_qs;
            alias = u"openinggreeting"_qs;
        } else if (i == 1) {
            name = u"Operator"_qs;
            alias = u"operator"_qs;
        } else if (i == 2) {
            name = u"Goodbye"_qs;
            alias = u"goodbye"_qs;
        } else {
            name = departments[i % departments.size()] + u' ' + siteNames()[i % 3];
            alias = u"ch-"_qs + QString::number(5000 + i);
        }
        const QString ext = QString::number(5000 + i);
        const bool toList = i % 4 == 1;
        // One handler lost its alias in a failed migration.
        handlers.add({{"CallHandlerObjectID", id}, {"Alias", orNull(i == 41, alias)},
                      {"TextName", orNull(i == 23, name)}, {"DTMFAccessID", orNull(i % 19 == 9, ext)},
                      {"isPrimary", orNull(i % 10 == 5, 0)}, {"SubscriberObjectID", QVariant()},
                      {"LocationObjectID", ids.locations[i % 3]}, {"ScheduleObjectID", ids.schedules[i % 6]},
                      {"RecipientObjectID", toList ? QVariant() : QVariant(ids.subscribers[i])},
                      {"RecipientObjectIDType", toList ? QVariant() : QVariant(code::Subscriber)},
                      {"Language", random.pick(Languages)}, {"MaxMsgLen", 120}, {"Undeletable", i < 3 ? 1 : 0},
                      {"CreationTime", pastTime(random, 2500)}});
    }
    db.tables << handlers << subscriber << global;
}

void addTemplatesAndHandlers(Database &db, ZorvaIds &ids, Random &random)
{
    Table templ{u"SubscriberTemplate"_qs,
                {guidCol(u"SubscriberTemplateObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"TextName"_qs, 64),
                 guidCol(u"COSObjectID"_qs), guidCol(u"ScheduleObjectID"_qs), guidCol(u"LocationObjectID"_qs),
                 smallCol(u"Language"_qs)},
                {u"SubscriberTemplateObjectID"_qs}};
    const QStringList templates = {u"Default Subscriber Template"_qs, u"Default Administrator Template"_qs,
                                   u"Vorlage Außendienst"_qs, u"Plantilla Recepción"_qs, u"Modèle Direction"_qs,
                                   u"Praktikanten"_qs};
    for (int i = 0; i < templates.size(); ++i) {
        ids.templates << random.guid();
        templ.add({{"SubscriberTemplateObjectID", ids.templates.last()},
                   {"Alias", u"template-"_qs + QString::number(i + 1)}, {"TextName", templates[i]},
                   {"COSObjectID", ids.cos[i % ids.cos.size()]}, {"ScheduleObjectID", ids.schedules[0]},
                   {"LocationObjectID", ids.locations[0]}, {"Language", Languages[i]}});
    }

    Table interview{u"InterviewHandler"_qs,
                    {guidCol(u"InterviewHandlerObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"TextName"_qs, 64),
                     textCol(u"DTMFAccessID"_qs, 40), guidCol(u"LocationObjectID"_qs), guidCol(u"RecipientObjectID"_qs),
                     intCol(u"RecipientObjectIDType"_qs), dateCol(u"CreationTime"_qs)},
                    {u"InterviewHandlerObjectID"_qs}};
    Table question{u"InterviewQuestion"_qs,
                   {guidCol(u"InterviewQuestionObjectID"_qs), guidCol(u"InterviewHandlerObjectID"_qs),
                    tinyCol(u"QuestionNumber"_qs), textCol(u"QuestionText"_qs, 255), smallCol(u"MaxResponseSeconds"_qs)},
                   {u"InterviewQuestionObjectID"_qs}};
    const QStringList interviews = {u"Bewerbungs-Hotline"_qs, u"Schadensmeldung"_qs, u"Rückrufwunsch"_qs,
                                    u"Encuesta de satisfacción"_qs, u"Fundbüro"_qs, u"Lieferadresse ändern"_qs,
                                    u"Demande de devis"_qs, u"Störungsannahme Nacht"_qs, u"Reklamation"_qs,
                                    u"Catering orders"_qs};
    const QStringList questions = {u"Bitte nennen Sie Ihren Namen."_qs, u"Unter welcher Nummer erreichen wir Sie?"_qs,
                                   u"Describe the problem after the tone."_qs, u"¿Cuál es su número de cliente?"_qs,
                                   u"Merci d'indiquer votre adresse."_qs, u"Wann dürfen wir zurückrufen?"_qs};
    for (int i = 0; i < interviews.size(); ++i) {
        const QString id = random.guid();
        ids.interviewHandlers << id;
        const QString ext = QString::number(6100 + i);
        const bool toList = i % 3 == 2;
        interview.add({{"InterviewHandlerObjectID", id}, {"Alias", orNull(i == 8, u"ih-"_qs + QString::number(i + 1))},
                       {"TextName", interviews[i]}, {"DTMFAccessID", orNull(i == 4, ext)},
                       {"LocationObjectID", ids.locations[0]},
                       {"RecipientObjectID", toList ? QString() : ids.subscribers[10 + i]},
                       {"RecipientObjectIDType", toList ? code::DistributionList : code::Subscriber},
                       {"CreationTime", pastTime(random, 1500)}});
        const int count = random.between(2, 6);
        for (int q = 0; q < count; ++q)
            question.add({{"InterviewQuestionObjectID", random.guid()}, {"InterviewHandlerObjectID", id},
                          {"QuestionNumber", q + 1}, {"QuestionText", questions[(i + q) % questions.size()]},
                          {"MaxResponseSeconds", 15 * random.between(1, 8)}});
    }

    Table lookup{u"NameLookupHandler"_qs,
                 {guidCol(u"NameLookupHandlerObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"TextName"_qs, 64),
                  textCol(u"DTMFAccessID"_qs, 40), guidCol(u"LocationObjectID"_qs), guidCol(u"ScopeDlistObjectID"_qs),
                  bitCol(u"SearchByFirstName"_qs), bitCol(u"SpellByLastName"_qs), guidCol(u"ExitObjectID"_qs),
                  intCol(u"ExitObjectIDType"_qs)},
                 {u"NameLookupHandlerObjectID"_qs}};
    const QStringList lookups = {u"Company Directory"_qs, u"Verzeichnis Graz"_qs, u"Annuaire Lyon"_qs,
                                 u"Directorio Sevilla"_qs, u"Führungskreis"_qs, u"Alle Standorte"_qs};
    for (int i = 0; i < lookups.size(); ++i) {
        const QString id = random.guid();
        ids.nameLookupHandlers << id;
        const QString ext = QString::number(6200 + i);
        lookup.add({{"NameLookupHandlerObjectID", id}, {"Alias", u"dh-"_qs + QString::number(i + 1)},
                    {"TextName", lookups[i]}, {"DTMFAccessID", orNull(i == 5, ext)},
                    {"LocationObjectID", ids.locations[i % 3]}, {"SearchByFirstName", i % 2},
                    {"SpellByLastName", 1}, {"ExitObjectID", ids.systemHandlers[i == 3 ? 2 : 1]},
                    {"ExitObjectIDType", code::CallHandler}});
    }
    db.tables << templ << interview << question << lookup;
}

void addDistributionLists(Database &db, ZorvaIds &ids, Random &random)
{
    Table list{u"DistributionList"_qs,
               {guidCol(u"SystemDListObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 128),
                textCol(u"DTMFAccessID"_qs, 40), guidCol(u"LocationObjectID"_qs), guidCol(u"OwnerObjectID"_qs),
                intCol(u"OwnerObjectIDType"_qs), bitCol(u"IsPublic"_qs), dateCol(u"CreationTime"_qs)},
               {u"SystemDListObjectID"_qs}};
    constexpr int ListCount = 40;
    for (int i = 0; i < ListCount; ++i)
        ids.distributionLists << random.guid();
    const QStringList &departments = departmentNames();
    for (int i = 0; i < ListCount; ++i) {
        QString name = i == 0   ? u"All Subscribers"_qs
                       : i == 1 ? u"Undeliverable Messages"_qs
                       : i == 2 ? u"System Event Messages"_qs
                                : u"Team "_qs + departments[i % departments.size()] + u' ' + siteNames()[i % 4];
        const QString ext = QString::number(7000 + i);
        const bool hasExtension = i % 3 == 0;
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
        if (i == 0) {
            for (const QString &s : std::as_const(ids.subscribers))
                member.add({{"SystemDListObjectID", listId}, {"MemberObjectID", s},
                            {"MemberObjectIDType", code::Subscriber}, {"AddedTime", pastTime(random, 2000)}});
            continue;
        }
        QSet<QString> seen;
        const int count = i == 1 ? 1 : random.between(8, 60);
        for (int m = 0; m < count; ++m) {
            Reference ref;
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
    Table scopeMember{u"ScopeDListMember"_qs,
                      {guidCol(u"ScopeDListMemberObjectID"_qs), guidCol(u"ScopeDlistObjectID"_qs),
                       guidCol(u"MemberObjectID"_qs), intCol(u"MemberObjectIDType"_qs)},
                      {u"ScopeDListMemberObjectID"_qs}};
    const QStringList scopes = {u"Scope Graz"_qs, u"Scope Malmö"_qs, u"Scope Kraków"_qs, u"Scope Vorstand"_qs,
                                u"Scope Global"_qs};
    for (int i = 0; i < scopes.size(); ++i) {
        ids.scopeDLists << random.guid();
        scope.add({{"ScopeDlistObjectID", ids.scopeDLists.last()}, {"Alias", u"scope-"_qs + QString::number(i + 1)},
                   {"DisplayName", scopes[i]}, {"LocationObjectID", ids.locations[i % 3]}});
        const int count = random.between(10, 30);
        for (int m = 0; m < count; ++m) {
            const Reference ref = mixedReference(ids, random, {code::Subscriber, code::DistributionList,
                                                               code::Location, code::SubscriberTemplate});
            scopeMember.add({{"ScopeDListMemberObjectID", random.guid()}, {"ScopeDlistObjectID", ids.scopeDLists.last()},
                             {"MemberObjectID", ref.id}, {"MemberObjectIDType", ref.type}});
        }
    }
    // The name lookup handlers search within these scopes.
    Table &lookup = db.table(u"NameLookupHandler"_qs);
    for (int i = 0; i < lookup.rows.size(); ++i)
        lookup.rows[i][lookup.columnIndex(u"ScopeDlistObjectID"_qs)] = ids.scopeDLists[i % ids.scopeDLists.size()];
    // Interview handlers that deliver to a list.
    Table &interview = db.table(u"InterviewHandler"_qs);
    for (QVariantList &row : interview.rows)
        if (row[interview.columnIndex(u"RecipientObjectID"_qs)].toString().isEmpty())
            row[interview.columnIndex(u"RecipientObjectID"_qs)] = ids.distributionLists[4];
    // Department handlers deliver to a list and go on to another handler
    // after their greeting; the first three are the system's own chain.
    Table &handlers = db.table(u"CallHandler"_qs);
    const int after = handlers.columnIndex(u"AfterGreetingActionObjectID"_qs);
    const int afterType = handlers.columnIndex(u"AfterGreetingActionObjectIDType"_qs);
    const int ownId = handlers.columnIndex(u"CallHandlerObjectID"_qs);
    for (QVariantList &row : handlers.rows) {
        const int system = int(ids.systemHandlers.indexOf(row[ownId].toString()));
        if (system < 0)
            continue;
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
            handlers.rows[r][recipient] = ids.distributionLists[3 + r % 30];
            handlers.rows[r][recipientType] = code::DistributionList;
        }
    db.tables << list << member << defaults << scope << scopeMember;
}

// A generic index of the handlers that are not a subscriber's own: the key
// is the handler's identifier and ObjectType says which kind it is, so the
// same identifier is found in this table and in the handler's own.
void addHandlerIndex(Database &db)
{
    Table handler{u"Handler"_qs,
                  {guidCol(u"ObjectID"_qs), intCol(u"ObjectType"_qs), textCol(u"Alias"_qs, 64),
                   textCol(u"DisplayName"_qs, 128)},
                  {u"ObjectID"_qs}};
    auto copy = [&](const Table &from, const QString &idColumn, const QString &nameColumn, int type) {
        for (int r = 0; r < from.rows.size(); ++r) {
            const QVariantList &row = from.rows[r];
            if (from.name == u"CallHandler" && row[from.columnIndex(u"isPrimary"_qs)].toInt() == 1)
                continue;
            handler.add({{"ObjectID", row[from.columnIndex(idColumn)]}, {"ObjectType", type},
                         {"Alias", row[from.columnIndex(u"Alias"_qs)]}, {"DisplayName", row[from.columnIndex(nameColumn)]}});
        }
    };
    copy(db.table(u"CallHandler"_qs), u"CallHandlerObjectID"_qs, u"TextName"_qs, code::CallHandler);
    copy(db.table(u"InterviewHandler"_qs), u"InterviewHandlerObjectID"_qs, u"TextName"_qs, code::InterviewHandler);
    copy(db.table(u"NameLookupHandler"_qs), u"NameLookupHandlerObjectID"_qs, u"TextName"_qs, code::NameLookupHandler);
    db.tables << handler;
}

// Every extension with the object that owns it.
void addAccessIds(Database &db, ZorvaIds &ids, Random &random)
{
    Table access{u"DTMFAccessID"_qs,
                 {guidCol(u"DTMFAccessIDObjectID"_qs), textCol(u"DTMFAccessID"_qs, 40, true),
                  guidCol(u"LocationObjectID"_qs), guidCol(u"ParentObjectID"_qs), intCol(u"ParentObjectIDType"_qs)},
                 {u"DTMFAccessIDObjectID"_qs}};
    auto collect = [&](const QString &tableName, const QString &idColumn, int type) {
        const Table &t = db.table(tableName);
        const int dtmf = t.columnIndex(u"DTMFAccessID"_qs);
        const int idIndex = t.columnIndex(idColumn);
        const int loc = t.columnIndex(u"LocationObjectID"_qs);
        for (const QVariantList &row : t.rows)
            if (!row[dtmf].isNull())
                access.add({{"DTMFAccessIDObjectID", random.guid()}, {"DTMFAccessID", row[dtmf]},
                            {"LocationObjectID", row[loc]}, {"ParentObjectID", row[idIndex]},
                            {"ParentObjectIDType", type}});
    };
    collect(u"CallHandler"_qs, u"CallHandlerObjectID"_qs, code::CallHandler);
    collect(u"InterviewHandler"_qs, u"InterviewHandlerObjectID"_qs, code::InterviewHandler);
    collect(u"NameLookupHandler"_qs, u"NameLookupHandlerObjectID"_qs, code::NameLookupHandler);
    collect(u"DistributionList"_qs, u"SystemDListObjectID"_qs, code::DistributionList);
    collect(u"Location"_qs, u"LocationObjectID"_qs, code::Location);
    // Secondary extensions that dial straight into a subscriber, one of them
    // left behind when its subscriber was deleted.
    for (int i = 0; i < 24; ++i)
        access.add({{"DTMFAccessIDObjectID", random.guid()}, {"DTMFAccessID", QString::number(3000 + i)},
                    {"LocationObjectID", ids.locations[0]},
                    {"ParentObjectID", i == 13 ? random.guid() : ids.subscribers[i * 11]},
                    {"ParentObjectIDType", code::Subscriber}});
    db.tables << access;
}

}  // namespace

void addDirectoryTables(Database &db, ZorvaIds &ids, Random &random)
{
    addLocations(db, ids, random);
    addRestrictionsAndCos(db, ids, random);
    addSchedules(db, ids, random);
    addPolicies(db, ids, random);
    addSubscribersAndHandlers(db, ids, random);
    addTemplatesAndHandlers(db, ids, random);
    addDistributionLists(db, ids, random);
    addHandlerIndex(db);
    addAccessIds(db, ids, random);
}

}  // namespace tw::sample
