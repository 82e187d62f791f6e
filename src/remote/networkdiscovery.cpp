/*
 * Answers both discovery questions by combining SMB browsing, DNS and SSRP. Domain listing merges
 * the browsed names with the resolver's domains. Server search first collects the SSRP answers,
 * then uses the browse list and DNS names to decide which of them belong to the domain asked for.
 * A failed browse or SSRP step adds a message, and what the other steps found is still returned.
 */
#include "remote/networkdiscovery.h"

#include "platform/errormessage.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <algorithm>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tw::remote {

namespace {

// Host names go into the browsed set and are looked up there in this same form.
QString folded(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// Whether a DNS name lies in `domain`: ends in "." + domain, a trailing
// root dot allowed on either.
bool inDnsDomain(QString name, QString domain)
{
    name = folded(name);
    domain = folded(domain);
    if (name.endsWith(u'.'))
        name.chop(1);
    if (domain.endsWith(u'.'))
        domain.chop(1);
    if (domain.startsWith(u'.'))
        domain.remove(0, 1);
    // The added dot keeps the match on a label boundary: "db1.corp.example" lies in
    // "corp.example", "db1.mycorp.example" does not. The bare domain does not match itself.
    return !domain.isEmpty() && name.endsWith(u'.' + domain);
}

QString serverText(const db::SsrpInstance &instance)
{
    // The default instance is reached by the host's name alone.
    if (instance.instanceName.compare(u"MSSQLSERVER", Qt::CaseInsensitive) == 0)
        return instance.serverName;
    return instance.serverName + u'\\' + instance.instanceName;
}

QString serversFailure(const Error &error)
{
    return moduleErrorText(error, u"getServers", u"modServers");
}

}  // namespace

// Waits on the system resolver for up to two look-ups. They are independent: when the forward one
// fails, the reverse one is still tried, and an empty list means neither gave a name.
QStringList NetworkDiscoveryOptions::hostDnsNames(const QString &host, Ipv4Address sender)
{
    QStringList names;
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (!host.isEmpty() && ::getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &found) == 0 && found) {
        if (found->ai_canonname)
            names << QString::fromLocal8Bit(found->ai_canonname);
        ::freeaddrinfo(found);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(sender);
    char reverse[NI_MAXHOST] = {};
    // NI_NAMEREQD makes an address without a name fail instead of coming back as digits.
    if (::getnameinfo(reinterpret_cast<const sockaddr *>(&address), sizeof address, reverse, sizeof reverse, nullptr,
                      0, NI_NAMEREQD)
        == 0)
        names << QString::fromLocal8Bit(reverse);
    return names;
}

NetworkDiscovery::NetworkDiscovery(NetworkDiscoveryOptions options) : m_options(std::move(options)) {}

DiscoveryResult NetworkDiscovery::listDomains()
{
    DiscoveryResult result;
    const BrowseResult browsed = m_options.browseWorkgroups();
    // Only the fact of a failure counts here: the browse's own text gives way to a fixed message,
    // and the DNS domains are still listed.
    if (!browsed.failure.isEmpty())
        result.failures << QCoreApplication::translate("tw::remote::NetworkDiscovery",
                                                       "Error in procedure ListDomains of Module modDomains");
    result.names = domainList(browsed.names, m_options.readDnsDomains());
    return result;
}

DiscoveryResult NetworkDiscovery::getServers(const QString &domain)
{
    DiscoveryResult result;
    SsrpCollectOptions collect;
    collect.port = m_options.ssrpPort;
    collect.timeoutMs = m_options.answerTimeoutMs;
    const SsrpCollection collected =
        collectSsrpAnswers(m_options.destinations.value_or(ipv4BroadcastAddresses()), collect);
    // Answers that came in before a receive error are still used.
    for (const Error &error : collected.failures)
        result.failures << serversFailure(error);
    if (collected.answers.isEmpty())
        return result;

    // The domains an answer may belong to. Asked only now: nothing to filter
    // when nobody answered.
    QStringList dnsDomains;
    QSet<QString> browsed;
    if (domain.trimmed().isEmpty()) {
        const DnsDomains own = m_options.readDnsDomains();
        dnsDomains = domainList({}, own);
    } else {
        dnsDomains << domain.trimmed();
        const BrowseResult servers = m_options.browseServers(domain.trimmed());
        // Browsing tells its failure as a whole sentence without a number;
        // it is shown as it is, and the DNS test still runs.
        if (!servers.failure.isEmpty())
            result.failures << servers.failure;
        for (const QString &name : servers.names)
            browsed.insert(folded(name));
    }
    // True only for a blank request on a machine that knows no DNS domain: with nothing to compare
    // against, each answer is taken. A named domain puts itself in the list, so it is always
    // filtered.
    const bool everyAnswer = dnsDomains.isEmpty();

    // Look-ups may wait on DNS: each host and address once.
    QHash<QString, bool> member;
    auto belongs = [&](const SsrpAnswer &answer) {
        const QString host = answer.instance.serverName;
        // The sender is part of the key because the reverse name depends on it; several instances
        // of one host at one address share a single look-up.
        const QString key = folded(host) + u'@' + QString::number(answer.sender);
        if (auto known = member.constFind(key); known != member.cend())
            return *known;
        auto inAnyDomain = [&](const QString &name) {
            return std::any_of(dnsDomains.cbegin(), dnsDomains.cend(),
                               [&](const QString &d) { return inDnsDomain(name, d); });
        };
        // Names already at hand decide first, sparing the DNS wait. A short "DB1" missing from the
        // browse list can still belong through a looked-up "db1.corp.example".
        bool in = browsed.contains(folded(host)) || inAnyDomain(host);
        if (!in) {
            const QStringList names = m_options.dnsNames(host, answer.sender);
            in = std::any_of(names.cbegin(), names.cend(), inAnyDomain);
        }
        member.insert(key, in);
        return in;
    };

    QSet<QString> seen;
    for (const SsrpAnswer &answer : collected.answers) {
        const QString text = serverText(answer.instance);
        if (seen.contains(text.toCaseFolded()))
            continue;
        if (!everyAnswer && !belongs(answer))
            continue;
        // Marked only once accepted, so a name rejected from one address is tested again when it
        // also answers from another.
        seen.insert(text.toCaseFolded());
        result.names << text;
    }
    return result;
}

NetworkDiscoveryOptions NetworkDiscoveryOptions::fromEnvironment(QString *problem)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("tw::remote::NetworkDiscovery", text); };
    NetworkDiscoveryOptions options;
    if (const QString port = qEnvironmentVariable("TRAMWICK_SSRP_PORT"); !port.isEmpty()) {
        bool ok = false;
        const uint value = port.trimmed().toUInt(&ok);
        // 0, 65536 or text that is no number leaves the default port in place.
        if (ok && value >= 1 && value <= 65535)
            options.ssrpPort = quint16(value);
        else if (problem)
            //: %1 is the variable's value.
            *problem = tr("TRAMWICK_SSRP_PORT must be a UDP port from 1 to 65535, not “%1”.").arg(port);
    }
    if (const QString list = qEnvironmentVariable("TRAMWICK_SSRP_DESTINATIONS"); !list.trimmed().isEmpty()) {
        QList<Ipv4Address> destinations;
        for (const QString &entry : list.split(u',', Qt::SkipEmptyParts)) {
            const auto address = parseIpv4(entry);
            if (!address) {
                if (problem)
                    //: %1 is one entry of the variable.
                    *problem = tr("TRAMWICK_SSRP_DESTINATIONS holds “%1”, which is no IPv4 address.")
                                   .arg(entry.trimmed());
                // One bad entry drops the whole list: destinations stays unset, so the subnet
                // broadcasts are used, while a port read above is kept.
                return options;
            }
            destinations << *address;
        }
        options.destinations = destinations;
    }
    return options;
}

}  // namespace tw::remote
