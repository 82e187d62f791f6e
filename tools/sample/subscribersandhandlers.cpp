// Subscribers (local and at other sites), their call handlers and the
// system's own, subscriber templates, interview and name lookup handlers.
#include "sample/directoryparts.h"
#include "sample/names.h"

#include <QSet>

namespace tw::sample {

namespace {

// Primary and system handlers share this one table; isPrimary and SubscriberObjectID tell them
// apart. No row added below gives the AfterGreetingAction columns a value.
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

// Handlers and subscribers draw from this at random, but the subscriber templates index it by
// position, so it must stay at least as long as the list of templates.
const QList<int> Languages = {1031, 1033, 1034, 1036, 1040, 1053, 2057, 3082};

}  // namespace

// Fills three tables and records the new ids in four lists of ids, two of which
// addTemplatesAndHandlers reads. The lists it takes ids from must be filled beforehand: schedules
// with at least six entries, locations and mailboxStores with three, cos with two, applications
// and remoteLocations with one. All draws come from the one generator passed in, so adding,
// removing or reordering a draw shifts the values drawn after it.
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

    // Shared by the local and the remote loop, so an alias is unique across both groups and not
    // just within one.
    QSet<QString> aliases;
    // First initial plus last name, numbered from 2 when taken: a second Anna Berg after ABerg
    // becomes ABerg2, a third ABerg3. The result is recorded at once, so each call uses up the
    // alias it returns. The mail addresses are built from it and inherit its uniqueness.
    auto uniqueAlias = [&](const PersonName &n) {
        QString alias = n.firstAscii.left(1) + n.lastAscii;
        for (int k = 2; aliases.contains(alias); ++k)
            alias = n.firstAscii.left(1) + n.lastAscii + QString::number(k);
        aliases.insert(alias);
        return alias;
    };

    // The two lists run in parallel: primaryHandlers[i] belongs to subscribers[i]. Ids are drawn
    // before the rows because a subscriber and its handler refer to each other. Both lists must be
    // empty on entry, since new ids are appended while the row loop reads from index 0.
    for (int i = 0; i < SubscriberCount; ++i) {
        ids.subscribers << random.guid();
        ids.primaryHandlers << random.guid();
    }
    // Drawn here, used by position further down. Indexes 1 and 2 become the operator and goodbye
    // handlers, which the name lookup handlers use as exits.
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
        // Local extensions run from 2000 to 2319, clear of the system handlers (5000 up),
        // interviews (6100 up) and name lookups (6200 up).
        const QString ext = QString::number(2000 + i);
        // Every fifth location reference of a subscriber goes to the second
        // local site; two point at a site that was removed.
        QVariant location = ids.locations[i % 5 == 4 ? 1 : 0];
        // A fresh id matches no location row. The subscriber, handler and directory rows all take
        // this same variable, so the dangling reference is identical in the three tables.
        if (i == 33 || i == 250)
            location = random.guid();
        // This row has to be added before the handler's, which reads values back from it. The
        // first four subscribers get the second class of service; the rest get a random one. Row
        // 301 has a NULL DisplayName here, while its directory row below keeps the name.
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
        // Language and CreationTime are read back from subscriber row i, because drawing them
        // again would make handler and owner disagree. That works only while the loop adds exactly
        // one subscriber row per pass. Handler 0 has no extension although its directory row still
        // shows 2000, a deliberate-looking mismatch that joins on the extension will meet.
        handlers.add({{"CallHandlerObjectID", handler}, {"Alias", alias + u"_ch"_qs},
                      {"TextName", orNull(nullName, display)}, {"DTMFAccessID", orNull(noExtension || i == 0, ext)},
                      {"isPrimary", 1}, {"SubscriberObjectID", id}, {"LocationObjectID", location},
                      {"ScheduleObjectID", ids.schedules[i % 3]},
                      {"Language", subscriber.value(i, u"Language"_qs)}, {"MaxMsgLen", 300}, {"Undeletable", 1},
                      {"CreationTime", subscriber.value(i, u"CreationTime"_qs)}});
        // The directory row reuses the subscriber's own id as its key, so local people can be
        // matched between the two tables by SubscriberObjectID.
        global.add({{"SubscriberObjectID", id}, {"alias", alias}, {"displayname", display},
                    {"DTMFAccessID", orNull(noExtension, ext)}, {"LocationObjectID", location},
                    {"SmtpAddress", alias + u"@halvex.example"_qs}, {"IsLocal", 1}});
    }

    // Remote people get a directory row only, with no Subscriber or CallHandler row, so a join
    // from GlobalSubscriber to either table loses them.
    for (int i = 0; i < RemoteSubscriberCount; ++i) {
        const PersonName n = personName(random);
        const QString alias = uniqueAlias(n);
        // One site index sets the location, the extension prefix and the mail host, which keeps
        // the three consistent with each other.
        const int site = random.between(0, int(ids.remoteLocations.size()) - 1);
        const QString id = random.guid();
        ids.remoteSubscribers << id;
        // Some remote entries outlived their site.
        const QVariant location = i % 97 == 5 ? QVariant(random.guid()) : QVariant(ids.remoteLocations[site]);
        // Site 2 with i = 7 gives extension 854007 and host vm106. Where the location was replaced
        // by an unknown id (i = 5, 102, 199, 296 and 393), prefix and host still follow the site
        // drawn.
        global.add({{"SubscriberObjectID", id}, {"alias", alias}, {"displayname", n.first + u' ' + n.last},
                    {"DTMFAccessID", orNull(i % 53 == 11, QString::number(83 + site) + QString::number(4000 + i))},
                    {"LocationObjectID", location},
                    {"SmtpAddress", alias + u"@vm"_qs + QString::number(104 + site) + u".halvex.example"_qs},
                    {"IsLocal", 0}});
    }

    // Auto-attendant and department handlers.
    const QStringList &departments = departmentNames();
    // Row i uses systemHandlers[i], and the first three positions have fixed roles. From index 3
    // on, name and alias are derived from the index.
    for (int i = 0; i < SystemHandlerCount; ++i) {
        const QString id = ids.systemHandlers[i];
        QString name;
        QString alias;
        // The order of these three cases matters elsewhere: they are also the only undeletable
        // system handlers, by the i < 3 test below, and the lookup exits address positions 1 and
        // 2.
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
            // The two indexes advance together, so i = 3 combines department 3 (wrapped to the
            // list's length) with site 0 and gets the alias ch-5003.
            name = departments[i % departments.size()] + u' ' + siteNames()[i % 3];
            alias = u"ch-"_qs + QString::number(5000 + i);
        }
        const QString ext = QString::number(5000 + i);
        // Every fourth handler, from i = 1, leaves recipient id and recipient type NULL together.
        // The others deliver to the subscriber at the same index, which needs at least as many
        // subscribers as system handlers.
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
    // The tables go in once their rows are complete: 380 handlers (320 primary, 60 system), 320
    // subscribers and 800 directory entries.
    db.tables << handlers << subscriber << global;
}

// Must run after addSubscribersAndHandlers, because interviews deliver to subscribers 10 and up,
// and name lookups exit to system handlers 1 and 2. Its own new ids go to ids.templates,
// ids.interviewHandlers and ids.nameLookupHandlers.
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
    // Class of service wraps around when there are fewer classes than templates; the language
    // index does not wrap.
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
        // True for i = 2, 5 and 8, which carry the distribution list type code. The other seven
        // name subscriber 10 + i, so interview 0 delivers to subscriber 10.
        const bool toList = i % 3 == 2;
        interview.add({{"InterviewHandlerObjectID", id}, {"Alias", orNull(i == 8, u"ih-"_qs + QString::number(i + 1))},
                       {"TextName", interviews[i]}, {"DTMFAccessID", orNull(i == 4, ext)},
                       {"LocationObjectID", ids.locations[0]},
                       {"RecipientObjectID", toList ? QString() : ids.subscribers[10 + i]},
                       {"RecipientObjectIDType", toList ? code::DistributionList : code::Subscriber},
                       {"CreationTime", pastTime(random, 1500)}});
        // The question texts start at a different place for each interview and wrap: i = 4 with
        // four questions uses texts 4, 5, 0 and 1. With at most six questions and six texts, no
        // interview repeats one; raising the limit would end that. Question numbers start at 1,
        // and response times are multiples of 15 from 15 to 120 seconds.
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
    // Each lookup exits to the operator handler except i = 3, which exits to goodbye. Locations
    // cycle through the first three, and the sixth lookup has no extension.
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

}  // namespace tw::sample
