/*
 * Gathers the DNS domains the machine knows and merges them with browsed names into one list.
 * readDnsDomains fills DnsDomains from the host's full name and the resolver's settings;
 * domainList then puts them behind the browsed names. A source that fails leaves its part empty
 * and reports nothing.
 */
#include "remote/domainlist.h"

#include <QByteArray>
#include <QSet>
#include <array>
#include <netdb.h>
#include <resolv.h>
#include <unistd.h>

namespace tw::remote {

namespace {

QString hostFullName()
{
    std::array<char, 256> host{};
    // One byte is held back, so the zeroed last byte still ends a name that fills the rest.
    if (gethostname(host.data(), host.size() - 1) != 0)
        return {};
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.data(), nullptr, &hints, &found) != 0 || !found)
        return QString::fromLocal8Bit(host.data());
    const QString name = QString::fromLocal8Bit(found->ai_canonname ? found->ai_canonname : host.data());
    freeaddrinfo(found);
    return name;
}

}  // namespace

DnsDomains readDnsDomains()
{
    DnsDomains dns;
    const QString full = hostFullName();
    // "pc1.corp.example" gives "corp.example"; a name without a dot leaves hostDomain empty.
    if (const qsizetype dot = full.indexOf(u'.'); dot >= 0)
        dns.hostDomain = full.mid(dot + 1);

    // A local state leaves the process-wide resolver state alone; res_nclose must follow a
    // successful res_ninit.
    struct __res_state state {};
    if (res_ninit(&state) == 0) {
        dns.resolverDomain = QString::fromLocal8Bit(state.defdname);
        for (int i = 0; i < MAXDNSRCH && state.dnsrch[i]; ++i)
            dns.searchDomains << QString::fromLocal8Bit(state.dnsrch[i]);
        res_nclose(&state);
    }
    return dns;
}

QStringList domainList(const QStringList &browsed, const DnsDomains &dns)
{
    QStringList list;
    QSet<QString> seen;
    auto add = [&](const QString &name) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed.toCaseFolded()))
            return;
        seen.insert(trimmed.toCaseFolded());
        list << trimmed;
    };
    for (const QString &name : browsed)
        add(name);
    add(dns.hostDomain);
    add(dns.resolverDomain);
    for (const QString &name : dns.searchDomains)
        add(name);
    return list;
}

}  // namespace tw::remote
