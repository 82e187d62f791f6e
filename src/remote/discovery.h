#pragma once

#include <QString>
#include <QStringList>

namespace tw::remote {

// What a look at the network found, and the messages of the steps that
// really failed (nothing answering is no failure). The caller shows the
// messages, in order, on the window's thread.
struct DiscoveryResult {
    QStringList names;
    QStringList failures;
};

// The domains of the network and the SQL servers in one of them, as the
// attach dialog and tramwick-cli ask for them. Both calls may take a few
// seconds (broadcasts, name look-ups): call them off the window's thread.
// Implementations are safe to call from any one thread at a time.
class Discovery {
public:
    virtual ~Discovery() = default;

    // The workgroups and domains of the network, then the machine's DNS
    // domains, each once.
    virtual DiscoveryResult listDomains() = 0;

    // The SQL Server instances of `domain` (empty: the machine's own), each
    // once, written "HOST" or "HOST\INSTANCE" as SQL Server tools write them.
    virtual DiscoveryResult getServers(const QString &domain) = 0;
};

}  // namespace tw::remote
