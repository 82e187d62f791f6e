#pragma once

#include <QString>
#include <QStringList>

namespace tw::remote {

// What the machine knows of its DNS domain; any of it may be empty.
struct DnsDomains {
    QString hostDomain;         // the part of the host's full name after its first dot
    QString resolverDomain;     // the resolver's default domain ("domain", else the first "search" entry)
    QStringList searchDomains;  // the resolver's search list, in its order
};

// Reads them from the host name and the resolver configuration (LOCALDOMAIN
// overrides the search list, as it does for every resolver client). Finding
// the host's full name may wait on DNS: call it off the window's thread.
DnsDomains readDnsDomains();

// The domain list the attach dialog offers: the workgroups and domains that
// network browsing found, in its order, then the DNS domains in the order of
// DnsDomains; each once, compared without regard to case (as NetBIOS and DNS
// names are), empty ones left out.
QStringList domainList(const QStringList &browsed, const DnsDomains &dns);

}  // namespace tw::remote
