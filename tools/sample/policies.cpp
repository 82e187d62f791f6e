// What a subscriber is assigned: classes of service and the restriction
// tables they dial through, account policies, applications and mailbox stores.
#include "sample/directoryparts.h"

namespace tw::sample {

// The restriction tables come first because the classes of service refer to them through
// ids.restrictions. Those references use fixed positions, so the list must be empty on entry, and
// the order of restrictionNames matters.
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
        // The ID is kept in a variable because three places need it: the list in ids, this row and
        // each of its patterns.
        const QString id = random.guid();
        ids.restrictions << id;
        restriction.add({{"RestrictionObjectID", id}, {"Alias", u"restrict-"_qs + QString::number(i + 1)},
                         {"TextName", restrictionNames[i]}, {"DefaultBlocked", i == 3 ? 1 : 0},
                         {"MinDigits", 1}, {"MaxDigits", random.between(10, 30)}});
        const int count = random.between(3, 6);
        // Every pattern but the last one blocks. For i = 4 and a count of 5 the pattern indexes
        // are 4, 5, 6, 7 and 0, and only the last is allowed. With at most six patterns from a
        // list of eight, none occurs twice within a table.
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
    // The position of a class in ids.cos is its position in cosNames, so code that picks a class
    // by index depends on this order.
    for (int i = 0; i < cosNames.size(); ++i) {
        const QString id = random.guid();
        ids.cos << id;
        // The last class still points at a transfer table that was deleted.
        const QVariant xfer = i == cosNames.size() - 1 ? QVariant(random.guid()) : QVariant(ids.restrictions[2]);
        // The restriction indexes stand for entries of restrictionNames: 0 is the fax table, 1 the
        // default for outdialling, 2 the one for transfers and 4 the one that bars international
        // calls. Even classes dial out through 4, odd ones through 1. Message lengths run from 60
        // to 600 in steps of 60 and mailbox sizes from 25 to 1000 in steps of 25, so the lengths
        // fit their small integer column.
        cos.add({{"COSObjectID", id}, {"Alias", u"cos-"_qs + QString::number(i + 1)}, {"TextName", cosNames[i]},
                 {"MaxMsgLength", 60 * random.between(1, 10)}, {"MaxMailboxSizeMB", 25 * random.between(1, 40)},
                 {"FaxRestrictionObjectID", ids.restrictions[0]},
                 {"OutcallRestrictionObjectID", ids.restrictions[i % 2 ? 1 : 4]},
                 {"XferRestrictionObjectID", xfer}, {"CanRecordName", 1}, {"AccessLiveReply", i % 3 == 0 ? 1 : 0}});
    }
    db.tables << restriction << pattern << cos;
}

// Reads none of the IDs made by addRestrictionsAndCos, but it draws from the generator it is
// given, so the order of the calls affects the values when both share one. Each new ID is also
// appended to its list in ids, for tables that refer to it.
void addPolicies(Database &db, ZorvaIds &ids, Random &random)
{
    // The key column is spelled with "OBjectID" in the column list, the key list and the row
    // below. The three must agree, so change them together.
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
    // One pass adds a row to each of the three policy tables, so the same index in the three ID
    // lists means the same level.
    for (int i = 0; i < levels.size(); ++i) {
        ids.lockoutPolicies << random.guid();
        // The attempts allowed are 3, 5 and 7 and the lockout lasts 15, 30 and 45 minutes, while
        // the reset time stays at 30 for every level.
        lockoutPolicy.add({{"AccountLockoutPolicyOBjectID", ids.lockoutPolicies.last()},
                           {"Alias", u"lockout-"_qs + QString::number(i + 1)}, {"DisplayName", levels[i]},
                           {"MaxAttempts", 3 + 2 * i}, {"LockoutMinutes", 15 * (i + 1)}, {"ResetMinutes", 30}});
        ids.logonPolicies << random.guid();
        // The shortest PIN grows from 4 to 6 to 8 digits. The level for service accounts, i = 2,
        // differs in the other two columns: its PIN age is 0 instead of 90, and it alone allows
        // trivial PINs. That flag is passed as a bool, where other bit columns here get 0 or 1.
        logonPolicy.add({{"AccountLogonPolicyObjectID", ids.logonPolicies.last()},
                         {"Alias", u"logon-"_qs + QString::number(i + 1)}, {"DisplayName", levels[i]},
                         {"MinPinLength", 4 + 2 * i}, {"MaxPinAgeDays", i == 2 ? 0 : 90}, {"AllowTrivialPin", i == 2}});
        ids.passwordPolicies << random.guid();
        // Gives minimum lengths of 8, 10 and 12 and expiry after 90, 180 and 270 days. Only the
        // first level does without the complexity rule.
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
    // The versions run from 4.0.3 to 4.0.6. The fax gateway, i = 2, is the only application
    // switched off, so moving an entry in apps moves that state to another one.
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
    // The same number, 1 to 3, ends the alias, the display name, the server name and the database
    // name of a store. The server name has its leading zero in the literal, which suits one digit
    // only: a tenth store would end in "010".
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

}  // namespace tw::sample
