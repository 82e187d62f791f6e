#pragma once

#include "sample/model.h"
#include "sample/random.h"

#include <QString>
#include <QStringList>

namespace tw::sample {

// Object type codes that rows use to say what a reference points at.
namespace code {
inline constexpr int Subscriber = 1;
inline constexpr int DistributionList = 2;
inline constexpr int CallHandler = 3;
inline constexpr int InterviewHandler = 5;
inline constexpr int NameLookupHandler = 6;
inline constexpr int Location = 9;
inline constexpr int SubscriberTemplate = 10;
inline constexpr int RestrictionTable = 12;
inline constexpr int PersonalDList = 64;
}  // namespace code

// The identifiers handed out while the primary database is built, so later
// tables can point at real rows.
struct ZorvaIds {
    QStringList locations;          // local, in Location and GlobalLocation
    QStringList remoteLocations;    // only in GlobalLocation
    QStringList cos;
    QStringList restrictions;
    QStringList schedules;
    QStringList subscribers;        // local, in Subscriber and GlobalSubscriber
    QStringList remoteSubscribers;  // only in GlobalSubscriber
    QStringList primaryHandlers;    // call handler of subscribers[i]
    QStringList systemHandlers;     // call handlers that belong to no subscriber
    QStringList interviewHandlers;
    QStringList nameLookupHandlers;
    QStringList distributionLists;
    QStringList personalDLists;
    QStringList templates;
    QStringList mailboxStores;
    QStringList applications;
    QStringList lockoutPolicies;
    QStringList logonPolicies;
    QStringList passwordPolicies;
    QStringList scopeDLists;

    QStringList allCallHandlers() const { return primaryHandlers + systemHandlers; }
};

// A reference cell pair: the identifier and its type code (either may be NULL).
struct Reference {
    QVariant id;
    QVariant type;
};

// An identifier of a real object of the given kind; for subscribers and
// locations sometimes one known only to the global tables.
QString targetOf(const ZorvaIds &ids, Random &random, int typeCode);

// A reference to a real row of one of the given kinds, with now and then a
// dangling identifier, a NULL, a type 0 or a code the product does not know.
Reference mixedReference(const ZorvaIds &ids, Random &random, const QList<int> &codes);

void addDirectoryTables(Database &db, ZorvaIds &ids, Random &random);
void addMessagingTables(Database &db, ZorvaIds &ids, Random &random);
void addOddTables(Database &db, const ZorvaIds &ids, Random &random);
Table configurationTable(Random &random);
QList<Procedure> zorvaProcedures();
QList<Procedure> pellmarProcedures();

}  // namespace tw::sample
