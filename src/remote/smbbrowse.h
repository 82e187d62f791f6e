#pragma once

#include <QString>
#include <QStringList>

namespace tw::remote {

// What SMB (NetBIOS) browsing found. `failure` is set only when a step
// really failed; a network where no master browser answers gives an empty
// list without one.
struct BrowseResult {
    QStringList names;
    QString failure;
};

// The workgroups and domains the network's browse list holds, in its order.
BrowseResult browseWorkgroups();

// The servers the browse list holds in one workgroup or domain.
BrowseResult browseServers(const QString &workgroup);

}  // namespace tw::remote
