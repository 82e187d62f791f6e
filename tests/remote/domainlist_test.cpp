// The attach dialog's domain list: browsing first, then the DNS domains,
// each once; and the resolver's domains as the resolver reads them.
#include "remote/domainlist.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace tw::remote;

namespace {

TEST(DomainList, BrowsedFirstThenDnsEachOnceWithoutEmpties)
{
    const struct {
        const char *name;
        QStringList browsed;
        DnsDomains dns;
        QStringList expected;
    } cases[] = {
        {"nothing found", {}, {}, {}},
        {"browsing only", {u"WORKGROUP"_qs, u"SALES"_qs}, {}, {u"WORKGROUP"_qs, u"SALES"_qs}},
        {"dns only, fixed order",
         {},
         {u"corp.example"_qs, u"lab.example"_qs, {u"sub.corp.example"_qs, u"other.example"_qs}},
         {u"corp.example"_qs, u"lab.example"_qs, u"sub.corp.example"_qs, u"other.example"_qs}},
        {"each once, case aside, first spelling kept",
         {u"CORP"_qs, u"corp"_qs},
         {u"Corp.Example"_qs, u"corp.example"_qs, {u"CORP.EXAMPLE"_qs, u"corp"_qs}},
         {u"CORP"_qs, u"Corp.Example"_qs}},
        {"empty and blank names left out",
         {u""_qs, u"  "_qs, u"WORKGROUP"_qs},
         {u""_qs, u"corp.example"_qs, {u""_qs}},
         {u"WORKGROUP"_qs, u"corp.example"_qs}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(domainList(c.browsed, c.dns), c.expected) << c.name;
}

// LOCALDOMAIN stands in for the search line of the resolver configuration:
// the resolver takes its default domain and search list from it.
TEST(DnsDomainsRead, TheResolverSearchListIsRead)
{
    const QByteArray before = qgetenv("LOCALDOMAIN");
    const bool had = qEnvironmentVariableIsSet("LOCALDOMAIN");
    qputenv("LOCALDOMAIN", "corp.example sub.corp.example");
    const DnsDomains dns = readDnsDomains();
    if (had)
        qputenv("LOCALDOMAIN", before);
    else
        qunsetenv("LOCALDOMAIN");
    EXPECT_EQ(dns.resolverDomain, u"corp.example"_qs);
    EXPECT_EQ(dns.searchDomains, (QStringList{u"corp.example"_qs, u"sub.corp.example"_qs}));
    EXPECT_FALSE(dns.hostDomain.startsWith(u'.'));
}

}  // namespace
