#pragma once

#include "remote/discovery.h"
#include "remote/domainlist.h"
#include "remote/smbbrowse.h"
#include "remote/ssrpbroadcast.h"

#include <functional>
#include <optional>

namespace tw::remote {

struct NetworkDiscoveryOptions {
    quint16 ssrpPort = 1434;
    int answerTimeoutMs = 1500;
    // Where the SSRP request goes instead of every subnet's broadcast
    // address (a test's 127.0.0.1, a network the broadcast cannot reach).
    std::optional<QList<Ipv4Address>> destinations;
    std::function<BrowseResult()> browseWorkgroups = remote::browseWorkgroups;
    std::function<BrowseResult(const QString &)> browseServers = remote::browseServers;
    std::function<DnsDomains()> readDnsDomains = remote::readDnsDomains;
    // The DNS names that stand for an answering host: the canonical name of
    // `host` and the reverse name of `sender`, those that exist.
    std::function<QStringList(const QString &host, Ipv4Address sender)> dnsNames = hostDnsNames;

    static QStringList hostDnsNames(const QString &host, Ipv4Address sender);

    // The defaults, with what two environment variables ask for, for tests
    // and for networks a broadcast does not cover:
    //   TRAMWICK_SSRP_PORT          the UDP port the SQL Server Browser
    //                               request goes to instead of 1434;
    //   TRAMWICK_SSRP_DESTINATIONS  comma-separated IPv4 addresses the
    //                               request goes to instead of every subnet's
    //                               broadcast address (a host or another
    //                               subnet's broadcast address).
    // A value that cannot be used is left out, and *problem says why.
    static NetworkDiscoveryOptions fromEnvironment(QString *problem);
};

// Discovery over the real network: SMB browsing and the machine's resolver
// for the domains, an SSRP broadcast for the servers.
class NetworkDiscovery : public Discovery {
public:
    explicit NetworkDiscovery(NetworkDiscoveryOptions options = {});

    DiscoveryResult listDomains() override;
    DiscoveryResult getServers(const QString &domain) override;

private:
    NetworkDiscoveryOptions m_options;
};

}  // namespace tw::remote
