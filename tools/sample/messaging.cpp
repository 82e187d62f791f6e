// What hangs off the directory: menus, greetings, notification, personal
// lists, messages and the change log.
#include "sample/names.h"
#include "sample/zorvaparts.h"

#include <QByteArray>
#include <QSet>

namespace tw::sample {

// Fills the sample database's tables that mostly point at other objects: menus, call rules,
// notification devices, personal lists, lockouts, messages and a change log. targetOf turns a type
// code into the identifier of an object of that type, or into a fresh GUID for a code it has no
// case for. mixedReference builds on it and spoils a small share of the references on purpose. The
// table functions fill local tables and append them to db.tables at the end. addMessagingTables
// runs them in a fixed order and expects the Subscriber and CallHandler tables and the other
// identifier lists to exist already.
QString targetOf(const ZorvaIds &ids, Random &random, int typeCode)
{
    switch (typeCode) {
    case code::Subscriber:
        return random.chance(0.15) ? random.pick(ids.remoteSubscribers) : random.pick(ids.subscribers);
    case code::DistributionList:
        return random.pick(ids.distributionLists);
    case code::CallHandler:
        return random.chance(0.5) ? random.pick(ids.systemHandlers) : random.pick(ids.primaryHandlers);
    case code::InterviewHandler:
        return random.pick(ids.interviewHandlers);
    case code::NameLookupHandler:
        return random.pick(ids.nameLookupHandlers);
    case code::Location:
        return random.chance(0.4) ? random.pick(ids.remoteLocations) : random.pick(ids.locations);
    case code::SubscriberTemplate:
        return random.pick(ids.templates);
    case code::RestrictionTable:
        return random.pick(ids.restrictions);
    case code::PersonalDList:
        return random.pick(ids.personalDLists);
    default:
        return random.guid();
    }
}

// A single roll from 0 to 99 picks the kind of reference, and the limits are cumulative: 0 to 3 is
// empty, 4 lacks its type, 5 to 7 names no object, 8 and 9 have type 0, 10 has an arbitrary type,
// and 11 to 99 is a proper pair. About 89 in 100 are therefore sound. Every code passed in needs
// its list in ids filled beforehand.
Reference mixedReference(const ZorvaIds &ids, Random &random, const QList<int> &codes)
{
    const int roll = random.between(0, 99);
    if (roll < 4)
        return {};                                             // no reference at all
    if (roll < 5)
        return {targetOf(ids, random, random.pick(codes)), {}};  // type left empty
    if (roll < 8)
        return {random.guid(), random.pick(codes)};           // the target was deleted
    if (roll < 10)
        return {targetOf(ids, random, random.pick(codes)), 0};  // written before the type was known
    // The code used to choose the target is dropped here and one of three fixed numbers is stored
    // in its place.
    if (roll < 11)
        return {targetOf(ids, random, random.pick(codes)), random.pick(QList<int>{4, 7, 99})};
    // The type is drawn once and used twice so that identifier and code agree. Two separate picks
    // could pair a location's identifier with the subscriber code.
    const int type = random.pick(codes);
    return {targetOf(ids, random, type), type};
}

namespace {

// The start of a recorded greeting: a WAVE header for 8 kHz mu-law mono and
// the first samples.
QByteArray greetingAudio(Random &random)
{
    // Between 512 and 4096 samples. At one byte per sample and 8000 samples per second that is
    // 0.064 to 0.512 seconds of sound.
    const int samples = 256 * random.between(2, 16);
    QByteArray wav;
    // RIFF numbers are little-endian. Shifting puts the low byte first whatever the host's byte
    // order: 8000 is 0x1F40 and is written as 40 1F 00 00.
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](quint16 v) { wav.append(char(v & 0xFF)); wav.append(char(v >> 8)); };
    wav.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes. The 36 is 4 for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header; 512 samples give 548 in an array of 556 bytes.
    u32(quint32(36 + samples));
    wav.append("WAVEfmt ");
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. It has to change if a
    // field is added.
    u32(16);
    u16(7);     // mu-law
    u16(1);     // mono
    u32(8000);  // samples per second
    u32(8000);  // bytes per second
    // Bytes per sample frame, then bits per sample. Both must fit the lines above: 8000 frames of
    // 1 byte make the 8000 bytes per second.
    u16(1);
    u16(8);
    wav.append("data");
    // A multiple of 256 is even, so the chunk needs no pad byte, which RIFF demands after an odd
    // length.
    u32(quint32(samples));
    // 0xFF is silence in mu-law. Flipping only the low five bits keeps the bytes between 0xE0 and
    // 0xFF, which are small amplitudes of one sign.
    for (int i = 0; i < samples; ++i)
        wav.append(char(0xFF ^ (random.next() & 0x1F)));  // quiet line noise
    return wav;
}

// Three of the four tables get rows for every call handler, the fourth a fixed set of routing
// rules. The identifier lists must hold at least two system handlers and one schedule.
void addMenusAndRules(Database &db, ZorvaIds &ids, Random &random)
{
    Table menu{u"MenuEntry"_qs,
               {guidCol(u"MenuEntryObjectID"_qs), guidCol(u"CallHandlerObjectID"_qs), textCol(u"TouchtoneKey"_qs, 1),
                tinyCol(u"Action"_qs), guidCol(u"TargetHandlerObjectID"_qs), intCol(u"TargetHandlerObjectIDType"_qs),
                bitCol(u"Locked"_qs)},
               {u"MenuEntryObjectID"_qs}};
    // Each handler gets a row for all twelve keys, including those that do nothing; such a row has
    // action 0 and no target.
    const QString keys = u"0123456789*#"_qs;
    const QList<int> targets = {code::CallHandler, code::InterviewHandler, code::NameLookupHandler,
                                code::Subscriber, code::DistributionList, code::Location};
    const QStringList handlers = ids.allCallHandlers();
    for (int h = 0; h < handlers.size(); ++h) {
        // Tells the two kinds of handler apart by position alone, so allCallHandlers() has to list
        // the primary handlers first.
        const bool isSystem = h >= ids.primaryHandlers.size();
        for (QChar key : keys) {
            Reference ref;
            int action = 0;
            if (key == u'0') {
                ref = {ids.systemHandlers[1], code::CallHandler};  // zero goes to the operator
                action = 2;
            } else if (isSystem || random.chance(0.08)) {
                // For a system handler this is the only draw, and 60 in 100 keys pass. A key of a
                // primary handler has already passed the 0.08 test, so the 1.0 lets it through.
                if (random.chance(isSystem ? 0.6 : 1.0)) {
                    ref = mixedReference(ids, random, targets);
                    // mixedReference may return an empty pair. The action then falls back to 0, so
                    // that action 2 is not stored without a target.
                    action = ref.id.isNull() ? 0 : 2;
                }
            }
            // Braced lists are evaluated from left to right, so the random draws follow the order
            // of the cells. Moving a cell that draws, or adding one, changes what later draws give
            // to the rows after it.
            menu.add({{"MenuEntryObjectID", random.guid()}, {"CallHandlerObjectID", handlers[h]},
                      {"TouchtoneKey", QString(key)}, {"Action", action}, {"TargetHandlerObjectID", ref.id},
                      {"TargetHandlerObjectIDType", ref.type}, {"Locked", key == u'#' ? 1 : 0}});
        }
    }

    Table messaging{u"MessagingRule"_qs,
                    {guidCol(u"MessagingRuleObjectID"_qs), guidCol(u"CallHandlerObjectID"_qs),
                     textCol(u"RuleName"_qs, 32), bitCol(u"Enabled"_qs), tinyCol(u"PlayWhat"_qs),
                     guidCol(u"ActionObjectID"_qs), intCol(u"ActionObjectIDType"_qs), blobCol(u"GreetingAudio"_qs),
                     dateCol(u"RecordedTime"_qs)},
                    {u"MessagingRuleObjectID"_qs}};
    const QStringList ruleNames = {u"Standard"_qs, u"Off Hours"_qs, u"Alternate"_qs, u"Busy"_qs, u"Internal"_qs,
                                   u"Holiday"_qs};
    for (int h = 0; h < handlers.size(); ++h) {
        // The rules take the names in order from the front, so a handler has no name twice, and r
        // stays at 3 or below, well inside the list of names.
        const int count = random.between(2, 4);
        for (int r = 0; r < count; ++r) {
            // Decided once because three cells depend on it: with PlayWhat 1 both audio and
            // recording time are filled, with 0 both are NULL.
            const bool recorded = random.chance(0.35);
            // A handler's first rule has no action target and is enabled without a draw, so each
            // handler has at least one enabled rule. Later rules are enabled in about 30 of 100
            // cases.
            const Reference ref = r == 0 ? Reference{} : mixedReference(ids, random, {code::CallHandler,
                                                                                      code::Subscriber});
            messaging.add({{"MessagingRuleObjectID", random.guid()}, {"CallHandlerObjectID", handlers[h]},
                           {"RuleName", ruleNames[r]}, {"Enabled", r == 0 || random.chance(0.3) ? 1 : 0},
                           {"PlayWhat", recorded ? 1 : 0}, {"ActionObjectID", ref.id}, {"ActionObjectIDType", ref.type},
                           {"GreetingAudio", recorded ? QVariant(greetingAudio(random)) : QVariant()},
                           {"RecordedTime", recorded ? QVariant(pastTime(random, 900)) : QVariant()}});
        }
    }

    Table contact{u"ContactRule"_qs,
                  {guidCol(u"ContactRuleObjectID"_qs), guidCol(u"CallHandlerObjectID"_qs),
                   textCol(u"DisplayName"_qs, 64), guidCol(u"TransferTargetObjectID"_qs),
                   intCol(u"TransferTargetObjectIDType"_qs), textCol(u"TransferNumber"_qs, 40),
                   guidCol(u"ScheduleObjectID"_qs), bitCol(u"Active"_qs), tinyCol(u"Priority"_qs)},
                  {u"ContactRuleObjectID"_qs}};
    for (int h = 0; h < handlers.size(); ++h) {
        const int count = random.between(1, 3);
        for (int r = 0; r < count; ++r) {
            // A contact goes to a number or to an object, not to both. An object reference can
            // still come back empty, and then the row has neither.
            const bool toNumber = random.chance(0.5);
            const Reference ref = toNumber ? Reference{}
                                           : mixedReference(ids, random, {code::Subscriber, code::CallHandler});
            // The position decides name, state and priority. With three contacts, Standard
            // Transfer is active with priority 1, while Alternate Contact 1 and 2 are inactive
            // with priorities 2 and 3.
            contact.add({{"ContactRuleObjectID", random.guid()}, {"CallHandlerObjectID", handlers[h]},
                         {"DisplayName", r == 0 ? u"Standard Transfer"_qs : u"Alternate Contact "_qs + QString::number(r)},
                         {"TransferTargetObjectID", ref.id}, {"TransferTargetObjectIDType", ref.type},
                         {"TransferNumber", toNumber ? QVariant(u"9"_qs + QString::number(random.between(10000000, 99999999)))
                                                     : QVariant()},
                         {"ScheduleObjectID", random.pick(ids.schedules)}, {"Active", r == 0 ? 1 : 0},
                         {"Priority", r + 1}});
        }
    }

    Table rule{u"Rule"_qs,
               {guidCol(u"RoutingRuleObjectID"_qs), textCol(u"DisplayName"_qs, 64), tinyCol(u"RuleType"_qs),
                smallCol(u"RuleIndex"_qs), tinyCol(u"State"_qs), textCol(u"DialedNumber"_qs, 40),
                textCol(u"CallingNumber"_qs, 40), guidCol(u"ScheduleObjectID"_qs), guidCol(u"RouteTargetObjectID"_qs),
                intCol(u"RouteTargetObjectIDType"_qs), smallCol(u"LanguageID"_qs)},
               {u"RoutingRuleObjectID"_qs}};
    // The position in this list matters: the loop below gives some indexes special values, so a
    // name inserted in the middle moves them to other rules. An empty name is stored as NULL.
    const QStringList routing = {u"Attempt Sign-In"_qs, u"Attempt Forward to Greeting"_qs, u"Opening Greeting"_qs,
                                 u"Nachtschaltung"_qs, u"Hotline Störung"_qs, u"Línea de ventas"_qs,
                                 u"Standort Malmö"_qs, u"VIP Rückruf"_qs, u"Fax-Erkennung"_qs, u"Default Call Handler"_qs,
                                 QString(), u"Anrufe aus Kraków"_qs};
    for (int i = 0; i < routing.size(); ++i) {
        const Reference ref = mixedReference(ids, random, {code::CallHandler, code::InterviewHandler,
                                                           code::NameLookupHandler});
        // Worked through by index: 1, 4, 7 and 10 get the dialed numbers 5001, 5004, 5007 and
        // 5010, index 8 is the one with State 0, and only index 11 has a calling number. RuleType
        // alternates between 1 and 2.
        rule.add({{"RoutingRuleObjectID", random.guid()}, {"DisplayName", orNull(routing[i].isEmpty(), routing[i])},
                  {"RuleType", 1 + i % 2}, {"RuleIndex", i}, {"State", i == 8 ? 0 : 1},
                  {"DialedNumber", orNull(i % 3 != 1, QString::number(5000 + i))},
                  {"CallingNumber", orNull(i != 11, u"004812*"_qs)}, {"ScheduleObjectID", random.pick(ids.schedules)},
                  {"RouteTargetObjectID", ref.id}, {"RouteTargetObjectIDType", ref.type}, {"LanguageID", 1031}});
    }
    db.tables << menu << messaging << contact << rule;
}

// Gives every subscriber three devices, one rule for each device and one message lamp. Data from
// other tables is matched by position, so row s of Subscriber must belong to ids.subscribers[s].
void addNotification(Database &db, ZorvaIds &ids, Random &random)
{
    Table device{u"NotificationDevice"_qs,
                 {guidCol(u"NotificationDeviceObjectID"_qs), guidCol(u"SubscriberObjectID"_qs),
                  textCol(u"DisplayName"_qs, 64), tinyCol(u"DeviceType"_qs), textCol(u"PhoneNumber"_qs, 40),
                  textCol(u"SmtpAddress"_qs, 128), bitCol(u"Active"_qs), guidCol(u"ScheduleObjectID"_qs)},
                 {u"NotificationDeviceObjectID"_qs}};
    Table rule{u"NotificationRule"_qs,
               {guidCol(u"NotificationRuleObjectID"_qs), guidCol(u"NotificationDeviceObjectID"_qs),
                guidCol(u"SubscriberObjectID"_qs), tinyCol(u"EventType"_qs), bitCol(u"Urgent"_qs), bitCol(u"Active"_qs),
                smallCol(u"RepeatMinutes"_qs)},
               {u"NotificationRuleObjectID"_qs}};
    Table mwi{u"NotificationMWI"_qs,
              {guidCol(u"NotificationMWIObjectID"_qs), guidCol(u"SubscriberObjectID"_qs), textCol(u"DisplayName"_qs, 64),
               textCol(u"Extension"_qs, 40), bitCol(u"LampOn"_qs), dateCol(u"LastChange"_qs)},
              {u"NotificationMWIObjectID"_qs}};
    const QStringList devices = {u"Home Phone"_qs, u"Mobile"_qs, u"Pager"_qs, u"SMTP"_qs};
    // Refers to an element inside db.tables. Appending to that list can move its elements, so the
    // new tables are added only after the last use of this reference.
    const Table &subscribers = db.table(u"Subscriber"_qs);
    for (int s = 0; s < ids.subscribers.size(); ++s) {
        const QString sub = ids.subscribers[s];
        for (int d = 0; d < 3; ++d) {
            // Rotates through the four device names so that a subscriber's three devices differ in
            // type. Subscriber 0 gets types 0, 1, 2 and subscriber 3 gets 3, 0, 1; every fourth
            // subscriber, starting with the first, has no SMTP device.
            const int type = (s + d) % devices.size();
            // Kept in a variable because the rule added below has to name the same device.
            const QString deviceId = random.guid();
            const bool smtp = devices[type] == u"SMTP";
            // An SMTP device has an address and no phone number, the other types the reverse. Only
            // the second device is tied to a schedule.
            device.add({{"NotificationDeviceObjectID", deviceId}, {"SubscriberObjectID", sub},
                        {"DisplayName", devices[type]}, {"DeviceType", type},
                        {"PhoneNumber", smtp ? QVariant() : QVariant(u"+43 316 "_qs + QString::number(random.between(100000, 999999)))},
                        {"SmtpAddress", smtp ? subscribers.value(s, u"SmtpAddress"_qs) : QVariant()},
                        {"Active", d == 0 ? 1 : 0}, {"ScheduleObjectID", orNull(d != 1, ids.schedules[0])}});
            // The rule is active exactly when its device is, which holds for the first of the
            // three. That one alone repeats, every 15 minutes, and the third is the urgent one.
            rule.add({{"NotificationRuleObjectID", random.guid()}, {"NotificationDeviceObjectID", deviceId},
                      {"SubscriberObjectID", sub}, {"EventType", random.between(1, 4)}, {"Urgent", d == 2 ? 1 : 0},
                      {"Active", d == 0 ? 1 : 0}, {"RepeatMinutes", orNull(d != 0, 15)}});
        }
        // Reads the extension from the CallHandler row at the subscriber's position, so that table
        // must begin with the subscribers' own handlers in the same order.
        const QVariant extension = db.table(u"CallHandler"_qs).value(s, u"DTMFAccessID"_qs);
        mwi.add({{"NotificationMWIObjectID", random.guid()}, {"SubscriberObjectID", sub},
                 {"DisplayName", u"Message lamp"_qs}, {"Extension", extension}, {"LampOn", random.chance(0.3) ? 1 : 0},
                 {"LastChange", pastTime(random, 60)}});
    }
    db.tables << device << rule << mwi;
}

// Creates all lists first and their members in a second pass. The new identifiers go into
// ids.personalDLists, where targetOf finds them, here and later in addChangeLog.
void addPersonalLists(Database &db, ZorvaIds &ids, Random &random)
{
    Table list{u"PersonalDlist"_qs,
               {guidCol(u"PersonalDListObjectID"_qs), textCol(u"Alias"_qs, 64), textCol(u"DisplayName"_qs, 128),
                guidCol(u"ParentOBjectID"_qs), intCol(u"ParentOBjectIDType"_qs), tinyCol(u"ListNumber"_qs),
                dateCol(u"CreationTime"_qs)},
               {u"PersonalDListObjectID"_qs}};
    Table member{u"PersonalDlistMember"_qs,
                 {guidCol(u"PersonalDListMemberObjectID"_qs), guidCol(u"PersonalDListObjectID"_qs),
                  guidCol(u"MemberObjectID"_qs), intCol(u"MemberObjectIDType"_qs)},
                 {u"PersonalDListMemberObjectID"_qs}};
    const QStringList names = {u"Familie"_qs, u"Projekt Nordlicht"_qs, u"Stammtisch"_qs, u"Équipe de nuit"_qs,
                               u"Lieferanten"_qs, u"Bereitschaft"_qs, u"Amigos"_qs};
    const Table &subscribers = db.table(u"Subscriber"_qs);
    // Every second subscriber is considered, and each of those gets no list, one or two.
    for (int s = 0; s < ids.subscribers.size(); s += 2) {
        const int count = random.between(0, 2);
        for (int l = 0; l < count; ++l) {
            const QString id = random.guid();
            // Stored before the owner is chosen, so the size tested below already counts this
            // list. If the lists start out empty, the 17th created is the orphan; with fewer than
            // 17 there is none.
            ids.personalDLists << id;
            // One list belongs to a subscriber deleted since.
            const QVariant owner = ids.personalDLists.size() == 17 ? QVariant(random.guid()) : QVariant(ids.subscribers[s]);
            // Alias and number count from 1 within the subscriber, so a second list ends in _pdl2
            // and has ListNumber 2. The orphaned list still takes its alias from the subscriber at
            // s.
            list.add({{"PersonalDListObjectID", id},
                      {"Alias", subscribers.value(s, u"Alias"_qs).toString() + u"_pdl"_qs + QString::number(l + 1)},
                      {"DisplayName", random.pick(names)}, {"ParentOBjectID", owner},
                      {"ParentOBjectIDType", code::Subscriber}, {"ListNumber", l + 1},
                      {"CreationTime", pastTime(random, 1000)}});
        }
    }
    // Runs once all lists exist, because a member can itself be a personal list. Nothing prevents
    // a list from containing itself or the same member twice.
    for (int l = 0; l < ids.personalDLists.size(); ++l) {
        const int count = random.between(2, 14);
        for (int m = 0; m < count; ++m) {
            // Subscriber stands three times among six codes, so about half of the picks ask for
            // one. An empty reference still becomes a member row, with NULL as its target.
            Reference ref = mixedReference(ids, random, {code::Subscriber, code::Subscriber, code::Subscriber,
                                                         code::DistributionList, code::PersonalDList, code::Location});
            member.add({{"PersonalDListMemberObjectID", random.guid()}, {"PersonalDListObjectID", ids.personalDLists[l]},
                        {"MemberObjectID", ref.id}, {"MemberObjectIDType", ref.type}});
        }
    }
    db.tables << list << member;
}

// Writes one record for each subscriber row that names one. Rows and ids.subscribers are walked
// with the same index and must be in the same order.
void addLockouts(Database &db, ZorvaIds &ids, Random &random)
{
    Table lockout{u"AccountLockout"_qs,
                  {guidCol(u"AccountLockoutObjectID"_qs), guidCol(u"SubscriberObjectID"_qs),
                   guidCol(u"AccountLockoutPolicyOBjectID"_qs), tinyCol(u"FailedAttempts"_qs), bitCol(u"LockedOut"_qs),
                   dateCol(u"LockedOutTime"_qs)},
                  {u"AccountLockoutObjectID"_qs}};
    // Subscriber rows name their lockout record; use the same identifiers.
    Table &subscribers = db.table(u"Subscriber"_qs);
    // Looked up once before the loop, since columnIndex compares names one by one. It throws if
    // the column is absent.
    const int lockoutColumn = subscribers.columnIndex(u"AccountLockoutObjectID"_qs);
    for (int s = 0; s < subscribers.rows.size(); ++s) {
        const QVariant id = subscribers.rows[s][lockoutColumn];
        // A subscriber without a lockout identifier gets no record, so the table can have fewer
        // rows than Subscriber.
        if (id.isNull())
            continue;
        // Four in five accounts have no failures. The rest have 1 to 9 and count as locked from 5
        // on, which is five of nine values, or about 11 in 100 accounts overall.
        const int failed = random.chance(0.8) ? 0 : random.between(1, 9);
        const bool locked = failed >= 5;
        // Subscribers 0, 7, 14 and so on get the second policy, the others the first, so
        // ids.lockoutPolicies needs two entries. The time is set only for locked accounts.
        lockout.add({{"AccountLockoutObjectID", id}, {"SubscriberObjectID", ids.subscribers[s]},
                     {"AccountLockoutPolicyOBjectID", ids.lockoutPolicies[s % 7 == 0 ? 1 : 0]},
                     {"FailedAttempts", failed}, {"LockedOut", locked ? 1 : 0},
                     {"LockedOutTime", locked ? QVariant(pastTime(random, 20)) : QVariant()}});
    }
    db.tables << lockout;
}

void addMessages(Database &db, ZorvaIds &ids, Random &random)
{
    Table message{u"MessageHeader"_qs,
                  {guidCol(u"MessageObjectID"_qs), guidCol(u"SubscriberObjectID"_qs), guidCol(u"SenderObjectID"_qs),
                   intCol(u"SenderObjectIDType"_qs), textCol(u"CallerNumber"_qs, 40), dateCol(u"ReceivedTime"_qs),
                   smallCol(u"DurationSeconds"_qs), intCol(u"SizeBytes"_qs), bitCol(u"Urgent"_qs), bitCol(u"Heard"_qs),
                   textCol(u"Subject"_qs, 128)},
                  {u"MessageObjectID"_qs}};
    const QStringList subjects = {u"Rückruf erbeten"_qs, u"Message from an outside caller"_qs,
                                  u"Lieferung verspätet"_qs, u"Réunion déplacée"_qs, u"Bitte um Freigabe"_qs,
                                  u"Llamada perdida"_qs};
    // The remainder test hits rows 7, 120, 233 and so on, which makes 29 orphans among the 3200
    // messages.
    for (int i = 0; i < 3200; ++i) {
        // Messages of deleted subscribers are left behind as orphans.
        const QVariant owner = i % 113 == 7 ? QVariant(random.guid()) : QVariant(random.pick(ids.subscribers));
        // An outside caller has a number but no sender or sender type; an inside sender has both
        // of those and no number. The sender is picked independently and may be the mailbox owner.
        const bool outside = random.chance(0.6);
        const int seconds = random.between(3, 280);
        // The size follows from the duration at 8000 bytes per second, the rate greetingAudio also
        // uses, plus a fixed 60: 3 seconds give 24060 bytes, 280 seconds 2240060.
        message.add({{"MessageObjectID", random.guid()}, {"SubscriberObjectID", owner},
                     {"SenderObjectID", outside ? QVariant() : QVariant(random.pick(ids.subscribers))},
                     {"SenderObjectIDType", outside ? QVariant() : QVariant(code::Subscriber)},
                     {"CallerNumber", outside ? QVariant(u"+43 "_qs + QString::number(random.between(100000000, 999999999)))
                                              : QVariant()},
                     {"ReceivedTime", pastTime(random, 120)}, {"DurationSeconds", seconds},
                     {"SizeBytes", seconds * 8000 + 60}, {"Urgent", random.chance(0.07) ? 1 : 0},
                     {"Heard", random.chance(0.55) ? 1 : 0}, {"Subject", random.pick(subjects)}});
    }
    db.tables << message;
}

// Needs ids.personalDLists filled, since the ninth row takes its target from there.
void addChangeLog(Database &db, ZorvaIds &ids, Random &random)
{
    Table log{u"ObjectChangeLog"_qs,
              {intCol(u"ChangeLogID"_qs), guidCol(u"ChangedObjectID"_qs), intCol(u"ChangedObjectIDType"_qs),
               dateCol(u"ChangeTime"_qs), textCol(u"ChangedBy"_qs, 64), textCol(u"ChangeKind"_qs, 16),
               textCol(u"Details"_qs, 255)},
              {u"ChangeLogID"_qs}};
    const QList<int> codes = {code::Subscriber, code::DistributionList, code::CallHandler, code::InterviewHandler,
                              code::NameLookupHandler, code::Location, code::SubscriberTemplate,
                              code::RestrictionTable, code::PersonalDList};
    // Modified stands three times among five entries so that about 60 in 100 changes are of that
    // kind.
    const QStringList kinds = {u"Created"_qs, u"Modified"_qs, u"Modified"_qs, u"Modified"_qs, u"Deleted"_qs};
    const QStringList admins = {u"admin"_qs, u"zv-install"_qs, u"hkrenn"_qs, u"mgarcía"_qs, u"bulk-import"_qs};
    // Every kind at least once with a real target, then a mix.
    for (int i = 0; i < 2400; ++i) {
        const Reference ref = i < codes.size() ? Reference{targetOf(ids, random, codes[i]), codes[i]}
                                               : mixedReference(ids, random, codes);
        const QString kind = random.pick(kinds);
        // The times are drawn without regard to the number, so a higher ChangeLogID does not mean
        // a later change. For a deletion Details is NULL, yet the field name is still drawn,
        // because orNull's arguments are evaluated first.
        log.add({{"ChangeLogID", i + 1}, {"ChangedObjectID", ref.id}, {"ChangedObjectIDType", ref.type},
                 {"ChangeTime", pastTime(random, 365)}, {"ChangedBy", random.pick(admins)}, {"ChangeKind", kind},
                 {"Details", orNull(kind == u"Deleted", u"Feld geändert: "_qs + random.pick(QStringList{
                                                           u"DisplayName"_qs, u"DTMFAccessID"_qs, u"COSObjectID"_qs,
                                                           u"ScheduleObjectID"_qs, u"Alias"_qs}))}});
    }
    db.tables << log;
}

}  // namespace

// addPersonalLists has to come before addChangeLog, which refers to the lists it creates. Any
// change of order also changes the sample data, as all steps draw from the same random source.
void addMessagingTables(Database &db, ZorvaIds &ids, Random &random)
{
    addMenusAndRules(db, ids, random);
    addNotification(db, ids, random);
    addPersonalLists(db, ids, random);
    addLockouts(db, ids, random);
    addMessages(db, ids, random);
    addChangeLog(db, ids, random);
}

}  // namespace tw::sample
