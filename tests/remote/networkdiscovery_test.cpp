/*
 * Checks what NetworkDiscovery returns when its outside sources are replaced. A UDP responder on
 * loopback plays the answering SQL Servers, and callbacks in the options supply workgroups, browse
 * lists and DNS names. getServers is followed from the datagrams through duplicate removal and
 * domain filtering to the names and failures it reports, and its waiting is held to a time limit.
 * listDomains is checked for how it merges workgroups with DNS domains, and hostDnsNames runs
 * against the system's resolver.
 */
#include "remote/networkdiscovery.h"

#include "udpresponder.h"

#include <QElapsedTimer>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace tw::remote {
namespace {

using test::svrResp;

// Each record ends with its own empty field (";;"), so several can be joined with + into a single
// reply.
QByteArray record(const char *server, const char *instance)
{
    return QByteArray("ServerName;") + server + ";InstanceName;" + instance + ";IsClustered;No;Version;15.0.2000.5;tcp;1433;;";
}

constexpr Ipv4Address loopback = 0x7f000001;
// The elapsed-time checks allow 500 ms on top of this, so they fail from 900 ms.
constexpr int answerTimeoutMs = 400;

// Asks only the responder, and knows no workgroup, DNS domain or DNS name
// unless a test says so.
NetworkDiscoveryOptions fixed(const test::UdpResponder &responder)
{
    NetworkDiscoveryOptions options;
    options.ssrpPort = responder.port();
    options.answerTimeoutMs = answerTimeoutMs;
    options.destinations = QList<Ipv4Address>{loopback};
    options.browseWorkgroups = [] { return BrowseResult{}; };
    options.browseServers = [](const QString &) { return BrowseResult{}; };
    options.readDnsDomains = [] { return DnsDomains{}; };
    options.dnsNames = [](const QString &, Ipv4Address) { return QStringList(); };
    return options;
}

TEST(GetServers, WritesEachInstanceOnceInOrderOfArrival)
{
    // The second reply repeats HOSTA\INST1 in lower case. The third announces 0xffff bytes but
    // carries only a few, and must add neither a name nor a failure.
    test::UdpResponder responder({svrResp(record("HOSTA", "INST1") + record("HOSTA", "MSSQLSERVER")),
                                  svrResp(record("hosta", "inst1") + record("HOSTB", "mssqlserver")),
                                  QByteArray("\x05\xff\xff garbage")});
    const DiscoveryResult found = NetworkDiscovery(fixed(responder)).getServers({});
    // The first spelling to arrive is kept, so hosta\inst1 adds nothing. MSSQLSERVER, in either
    // case, is the default instance and is written as the host alone.
    EXPECT_EQ(found.names, QStringList({u"HOSTA\\INST1"_qs, u"HOSTA"_qs, u"HOSTB"_qs}));
    EXPECT_TRUE(found.failures.isEmpty()) << found.failures.join(u'\n').toStdString();
    EXPECT_EQ(responder.lastRequest(), QByteArray(1, char(0x02)));
}

struct DomainCase {
    const char *name;
    QString domain;
    DnsDomains own;
    QStringList browseList;
    QStringList expected;
};

class GetServersInDomain : public ::testing::TestWithParam<DomainCase> {};

// HOSTA is only in a browse list; hostb.zorva.test names its domain itself;
// HOSTC's canonical name is in zorva.test; HOSTD's sender address reverses
// into rev.test.
TEST_P(GetServersInDomain, KeepsTheDomainsAnswers)
{
    const DomainCase &c = GetParam();
    test::UdpResponder responder({svrResp(record("HOSTA", "I") + record("hostb.zorva.test", "MSSQLSERVER")
                                          + record("HOSTC", "MSSQLSERVER") + record("HOSTD", "J"))});
    NetworkDiscoveryOptions options = fixed(responder);
    QStringList browsedDomains;
    options.browseServers = [&](const QString &workgroup) {
        browsedDomains << workgroup;
        return BrowseResult{c.browseList, {}};
    };
    options.readDnsDomains = [&] { return c.own; };
    // HOSTC's name has mixed case and a trailing dot and must still count as in zorva.test. HOSTD
    // gets a name only if the sender's address is passed on with 127 in the high byte.
    options.dnsNames = [](const QString &host, Ipv4Address sender) {
        if (host == u"HOSTC")
            return QStringList{u"hostc.Zorva.Test."_qs};
        if (host == u"HOSTD" && sender == loopback)
            return QStringList{u"hostd.rev.test"_qs};
        return QStringList();
    };
    const DiscoveryResult found = NetworkDiscovery(options).getServers(c.domain);
    EXPECT_EQ(found.names, c.expected);
    EXPECT_TRUE(found.failures.isEmpty());
    // An empty domain must not be browsed for; a given one is asked for once, spelled as the
    // caller wrote it.
    EXPECT_EQ(browsedDomains, c.domain.isEmpty() ? QStringList() : QStringList{c.domain});
}

// Expected names keep the order of the records. HOSTX is in a browse list but does not answer, so
// it is not written. hostb.zorva.test ends in orva.test, but the character before that is z and
// not a dot, so it does not match. With an empty domain, several own domains count together:
// rev.test and zorva.test keep three of the four hosts.
const DomainCase domainCases[] = {
    {"BrowseListIgnoresCase", u"ZORVA"_qs, {}, {u"hosta"_qs, u"HOSTX"_qs}, {u"HOSTA\\I"_qs}},
    {"DnsDomainByNameOrCanonicalName", u"ZORVA.test"_qs, {}, {}, {u"hostb.zorva.test"_qs, u"HOSTC"_qs}},
    {"DnsDomainByReverseName", u"rev.test"_qs, {}, {}, {u"HOSTD\\J"_qs}},
    {"NoSuffixMatchWithoutTheDot", u"orva.test"_qs, {}, {}, {}},
    {"OwnDomainFromTheResolver", {}, {{}, {}, {u"rev.test"_qs, u"zorva.test"_qs}}, {},
     {u"hostb.zorva.test"_qs, u"HOSTC"_qs, u"HOSTD\\J"_qs}},
    {"OwnDomainFromTheHostName", {}, {u"zorva.test"_qs, {}, {}}, {}, {u"hostb.zorva.test"_qs, u"HOSTC"_qs}},
    {"NoOwnDomainKeepsEveryAnswer", {}, {}, {}, {u"HOSTA\\I"_qs, u"hostb.zorva.test"_qs, u"HOSTC"_qs, u"HOSTD\\J"_qs}},
};

INSTANTIATE_TEST_SUITE_P(Cases, GetServersInDomain, ::testing::ValuesIn(domainCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(GetServers, BrowseFailureIsToldAndDnsStillDecides)
{
    test::UdpResponder responder({svrResp(record("HOSTA", "I") + record("hostb.zorva.test", "J"))});
    NetworkDiscoveryOptions options = fixed(responder);
    options.browseServers = [](const QString &) { return BrowseResult{{}, u"no browse master"_qs}; };
    // The failed browse yields no names, so only DNS can place a host: HOSTA has no DNS name here
    // and goes, hostb.zorva.test stays. The browse's text is passed on unchanged.
    const DiscoveryResult found = NetworkDiscovery(options).getServers(u"zorva.test"_qs);
    EXPECT_EQ(found.names, QStringList{u"hostb.zorva.test\\J"_qs});
    EXPECT_EQ(found.failures, QStringList{u"no browse master"_qs});
}

TEST(GetServers, SilenceIsAnEmptyListWithinTheTimeOut)
{
    test::UdpResponder responder({});
    QElapsedTimer clock;
    clock.start();
    const DiscoveryResult found = NetworkDiscovery(fixed(responder)).getServers(u"zorva.test"_qs);
    EXPECT_LT(clock.elapsed(), answerTimeoutMs + 500);
    EXPECT_TRUE(found.names.isEmpty());
    EXPECT_TRUE(found.failures.isEmpty());
    EXPECT_EQ(responder.requests(), 1);
}

TEST(GetServers, NoRouteIsSilenceNotFailure)
{
    // The limited broadcast with no default route: ENETUNREACH, or sent
    // where a default route exists; neither is a failure.
    test::UdpResponder responder({});
    NetworkDiscoveryOptions options = fixed(responder);
    options.destinations = QList<Ipv4Address>{0xffffffff};
    const DiscoveryResult found = NetworkDiscovery(options).getServers({});
    EXPECT_TRUE(found.failures.isEmpty()) << found.failures.join(u'\n').toStdString();
}

TEST(GetServers, FloodEndsByTheDeadline)
{
    // The second reply holds only separators and no server name. Under steady traffic a time-out
    // restarted at each datagram would not run out, so the limit must cover the whole wait.
    test::UdpResponder responder({svrResp(record("FLOOD", "MSSQLSERVER")),
                                  svrResp(QByteArray(60000, ';'))},
                                 test::UdpResponder::Mode::Flood);
    QElapsedTimer clock;
    clock.start();
    const DiscoveryResult found = NetworkDiscovery(fixed(responder)).getServers({});
    EXPECT_LT(clock.elapsed(), answerTimeoutMs + 500);
    EXPECT_EQ(found.names, QStringList{u"FLOOD"_qs});
}

TEST(GetServers, SendFailureIsToldInTheModulesWords)
{
    // Port 0 cannot be sent to: a real failure, told with errno's text.
    test::UdpResponder responder({});
    NetworkDiscoveryOptions options = fixed(responder);
    options.ssrpPort = 0;
    const DiscoveryResult found = NetworkDiscovery(options).getServers({});
    EXPECT_TRUE(found.names.isEmpty());
    // On Linux this starts "(error):22 (Invalid argument)". Both values go into one arg call, so a
    // % in the system's text is not taken for a placeholder.
    EXPECT_EQ(found.failures, QStringList{u"(error):%1 (%2) in procedure getServers of Module modServers"_qs.arg(
                                  QString::number(EINVAL), QString::fromLocal8Bit(std::strerror(EINVAL)))});
}

TEST(HostDnsNames, ReverseNameOfTheSender)
{
    // /etc/hosts names 127.0.0.1 on every system this runs on.
    EXPECT_TRUE(NetworkDiscoveryOptions::hostDnsNames({}, loopback).contains(u"localhost"_qs, Qt::CaseInsensitive));
    EXPECT_TRUE(NetworkDiscoveryOptions::hostDnsNames(u"no-such-host.invalid"_qs, 0x0a0000fe).isEmpty());
}

struct ListCase {
    const char *name;
    BrowseResult browsed;
    DnsDomains dns;
    QStringList expectedNames;
    QStringList expectedFailures;
};

class ListDomains : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListDomains, BrowsedThenDns)
{
    const ListCase &c = GetParam();
    NetworkDiscoveryOptions options;
    options.browseWorkgroups = [&] { return c.browsed; };
    options.readDnsDomains = [&] { return c.dns; };
    const DiscoveryResult found = NetworkDiscovery(options).listDomains();
    EXPECT_EQ(found.names, c.expectedNames);
    EXPECT_EQ(found.failures, c.expectedFailures);
}

const ListCase listCases[] = {
    {"Both", {{u"WORKGROUP"_qs, u"ZORVA"_qs}, {}}, {u"zorva.test"_qs, {}, {u"Zorva"_qs}},
     {u"WORKGROUP"_qs, u"ZORVA"_qs, u"zorva.test"_qs}, {}},
    {"BrowseFailureKeepsDns", {{}, u"SMB1 refused"_qs}, {{}, u"zorva.test"_qs, {}}, {u"zorva.test"_qs},
     {u"Error in procedure ListDomains of Module modDomains"_qs}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ListDomains, ::testing::ValuesIn(listCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::remote
