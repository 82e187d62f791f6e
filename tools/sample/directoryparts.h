#pragma once

#include "sample/zorvaparts.h"

namespace tw::sample {

// The directory tables, one group at a time. addDirectoryTables calls them in
// a fixed order: each draws from the same random stream and points at rows
// the earlier ones made, so the order decides every identifier.

// locationsandschedules.cpp
void addLocations(Database &db, ZorvaIds &ids, Random &random);
void addSchedules(Database &db, ZorvaIds &ids, Random &random);

// policies.cpp
void addRestrictionsAndCos(Database &db, ZorvaIds &ids, Random &random);
void addPolicies(Database &db, ZorvaIds &ids, Random &random);

// subscribersandhandlers.cpp
void addSubscribersAndHandlers(Database &db, ZorvaIds &ids, Random &random);
void addTemplatesAndHandlers(Database &db, ZorvaIds &ids, Random &random);

// distributionlists.cpp: also fills in the handlers' references to lists.
void addDistributionLists(Database &db, ZorvaIds &ids, Random &random);

// directoryindex.cpp: built from the tables above.
void addHandlerIndex(Database &db);
void addAccessIds(Database &db, ZorvaIds &ids, Random &random);

}  // namespace tw::sample
