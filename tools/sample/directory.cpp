// The directory objects: sites, classes of service, schedules, call handlers,
// subscribers, lists and the policies they refer to.
#include "sample/directoryparts.h"

namespace tw::sample {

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
