// A configuration of any size for the benchmark: containers of up to four
// containers and six leaves each, filled level by level, with some names
// that hold an apostrophe and some NULL values, like the real one.
#include "sample/syntheticconfiguration.h"

#include "sample/names.h"
#include "sample/random.h"

#include <deque>

namespace tw::sample {

namespace {

// Fixed, so the ids of a small configuration are the first ids of a larger one.
constexpr std::uint64_t Seed = 0x5eed0c0f16;
constexpr int ContainersEach = 4;
constexpr int LeavesEach = 6;

}  // namespace

void replaceConfiguration(Database &database, int nodes)
{
    if (nodes <= 0)
        return;
    Table &table = database.table(u"Configuration"_qs);
    // Only the rows go; the table's definition stays. This follows the check on nodes, so a count
    // of 0 leaves the sample's rows alone.
    table.rows.clear();
    Random random(Seed);
    struct Container {
        QString id;
        QString fullName;
    };
    const QString top = random.guid();
    table.add({{"NodeID", top}, {"NodeType", 0}, {"HasChildNodes", 1}, {"FullNodeName", u"System"_qs},
               {"NodeName", u"System"_qs}, {"ModifiedTime", pastTime(random, 900)}});
    // Counts the top node too. With nodes = 12, System takes four groups and six settings, and the
    // last node becomes System.Group1.Group11.
    int made = 1;
    std::deque<Container> open{{top, u"System"_qs}};
    while (made < nodes && !open.empty()) {
        // Copied because pop_front destroys the queue's element while the loops still need it.
        const Container parent = open.front();
        open.pop_front();
        for (int i = 0; i < ContainersEach && made < nodes; ++i, ++made) {
            // The running count makes group names unique in the whole tree. Setting names repeat
            // under each container and differ only in their full name.
            const QString name = u"Group%1"_qs.arg(made);
            const Container child{random.guid(), parent.fullName + u'.' + name};
            table.add({{"NodeID", child.id}, {"ParentNodeID", parent.id}, {"NodeType", 1},
                       {"HasChildNodes", 1}, {"FullNodeName", child.fullName}, {"NodeName", name},
                       {"ModifiedTime", pastTime(random, 900)}});
            // Queued at the back, so a level is finished before the next begins.
            open.push_back(child);
        }
        for (int i = 0; i < LeavesEach && made < nodes; ++i, ++made) {
            const QString name = (i == 5 ? u"Operator's Setting%1"_qs : u"Setting%1"_qs).arg(i + 1);
            table.add({{"NodeID", random.guid()}, {"ParentNodeID", parent.id}, {"NodeType", 2},
                       {"HasChildNodes", 0}, {"FullNodeName", parent.fullName + u'.' + name},
                       {"NodeName", name}, {"NodeValue", i == 4 ? QVariant() : QVariant(QString::number(made))},
                       {"ModifiedTime", pastTime(random, 900)}});
        }
    }
}

}  // namespace tw::sample
