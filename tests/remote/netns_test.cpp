// The SSRP broadcast across a real subnet: two network namespaces joined by
// a veth pair, a responder in one, tramwick-cli in the other. Needs root
// and iproute2; skipped where namespaces cannot be made.
#include "clitarget.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tw::remote {
namespace {

test::CliRun run(const QStringList &command)
{
    return test::runProgram(command.first(), command.mid(1), QProcessEnvironment::systemEnvironment());
}

// Two namespaces and what "ip netns exec" lays over their /etc, removed
// again however the test ends.
class Namespaces {
public:
    Namespaces()
        : a(u"twssrp-a-%1"_qs.arg(::getpid())), b(u"twssrp-b-%1"_qs.arg(::getpid())),
          m_etcWasThere(QDir(u"/etc/netns"_qs).exists())
    {
    }
    ~Namespaces()
    {
        for (const QString &name : {a, b}) {
            if (m_made.contains(name))
                run({u"ip"_qs, u"netns"_qs, u"del"_qs, name});
            QDir(u"/etc/netns/"_qs + name).removeRecursively();
        }
        if (!m_etcWasThere)
            QDir().rmdir(u"/etc/netns"_qs);
    }
    Namespaces(const Namespaces &) = delete;
    Namespaces &operator=(const Namespaces &) = delete;

    test::CliRun add(const QString &name)
    {
        test::CliRun r = run({u"ip"_qs, u"netns"_qs, u"add"_qs, name});
        if (r.exitCode == 0)
            m_made << name;
        return r;
    }
    bool writeEtc(const QString &name, const QString &file, const QByteArray &text)
    {
        const QString dir = u"/etc/netns/"_qs + name;
        QFile out(dir + u'/' + file);
        return QDir().mkpath(dir) && out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    }

    const QString a;
    const QString b;

private:
    QStringList m_made;
    bool m_etcWasThere;
};

class ResponderProcess {
public:
    ~ResponderProcess()
    {
        // "ip netns exec" execs the responder: this is its process.
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
};

TEST(SsrpAcrossNamespaces, ServersAndDomainsOfTheSubnet)
{
    Namespaces ns;
    if (const test::CliRun made = ns.add(ns.a); made.exitCode != 0)
        GTEST_SKIP() << "cannot create network namespaces here (needs root and iproute2): "
                     << made.err.trimmed().toStdString();
    ASSERT_EQ(ns.add(ns.b).exitCode, 0);

    // A subnet of its own per run, so parallel runs do not meet.
    const int pid = ::getpid();
    const QString net = u"10.%1.%2."_qs.arg(200 + pid % 50).arg((pid / 50) % 250);
    const QString vethA = u"twa%1"_qs.arg(pid), vethB = u"twb%1"_qs.arg(pid);
    const QList<QStringList> setup = {
        {u"link"_qs, u"add"_qs, vethA, u"type"_qs, u"veth"_qs, u"peer"_qs, u"name"_qs, vethB},
        {u"link"_qs, u"set"_qs, vethA, u"netns"_qs, ns.a},
        {u"link"_qs, u"set"_qs, vethB, u"netns"_qs, ns.b},
        // "brd +": the address's broadcast is the subnet's, as DHCP sets it.
        {u"-n"_qs, ns.a, u"addr"_qs, u"add"_qs, net + u"1/24"_qs, u"brd"_qs, u"+"_qs, u"dev"_qs, vethA},
        {u"-n"_qs, ns.b, u"addr"_qs, u"add"_qs, net + u"2/24"_qs, u"brd"_qs, u"+"_qs, u"dev"_qs, vethB},
        // A second host on the subnet, in no domain.
        {u"-n"_qs, ns.b, u"addr"_qs, u"add"_qs, net + u"3/24"_qs, u"brd"_qs, u"+"_qs, u"dev"_qs, vethB},
        {u"-n"_qs, ns.a, u"link"_qs, u"set"_qs, u"lo"_qs, u"up"_qs},
        {u"-n"_qs, ns.b, u"link"_qs, u"set"_qs, u"lo"_qs, u"up"_qs},
        {u"-n"_qs, ns.a, u"link"_qs, u"set"_qs, vethA, u"up"_qs},
        {u"-n"_qs, ns.b, u"link"_qs, u"set"_qs, vethB, u"up"_qs},
    };
    for (const QStringList &step : setup) {
        const test::CliRun r = run(QStringList{u"ip"_qs} + step);
        ASSERT_EQ(r.exitCode, 0) << step.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
    ASSERT_TRUE(ns.writeEtc(ns.a, u"resolv.conf"_qs, "search zorva.test\n"));
    ASSERT_TRUE(ns.writeEtc(ns.a, u"hosts"_qs,
                            "127.0.0.1 localhost\n"
                                + (net + u"2 hostb.zorva.test hostb\n"_qs + net + u"3 far.elsewhere.test\n"_qs)
                                      .toLatin1()));

    ResponderProcess responder;
    responder.process.start(u"ip"_qs, {u"netns"_qs, u"exec"_qs, ns.b, QStringLiteral(TW_SSRP_RESPONDER_PATH),
                                       u"1434"_qs,
                                       u"ServerName;HOSTB;InstanceName;ZORVA;IsClustered;No;Version;15.0.2000.5;"
                                       "tcp;50123;;ServerName;HOSTB;InstanceName;MSSQLSERVER;IsClustered;No;"
                                       "Version;16.0.1000.6;tcp;1433;;"_qs,
                                       net + u"3=ServerName;OUTSIDER;InstanceName;MSSQLSERVER;tcp;1433;;"_qs});
    ASSERT_TRUE(responder.process.waitForReadyRead(10000)) << responder.process.readAllStandardError().toStdString();
    ASSERT_EQ(responder.process.readAllStandardOutput().trimmed(), "ready");

    const QString cli = QStringLiteral(TW_CLI_PATH);
    const test::CliRun servers = run({u"ip"_qs, u"netns"_qs, u"exec"_qs, ns.a, cli, u"servers"_qs, u"zorva.test"_qs});
    EXPECT_EQ(servers.exitCode, 0) << servers.err.toStdString();
    EXPECT_EQ(servers.out, "HOSTB\\ZORVA\nHOSTB\n") << servers.err.toStdString();

    // OUTSIDER did answer: its address's reverse name puts it in another domain.
    const test::CliRun elsewhere =
        run({u"ip"_qs, u"netns"_qs, u"exec"_qs, ns.a, cli, u"servers"_qs, u"elsewhere.test"_qs});
    EXPECT_EQ(elsewhere.out, "OUTSIDER\n") << elsewhere.err.toStdString();

    // Without a domain: the machine's own, from the search list.
    const test::CliRun own = run({u"ip"_qs, u"netns"_qs, u"exec"_qs, ns.a, cli, u"servers"_qs, u""_qs});
    EXPECT_EQ(own.out, "HOSTB\\ZORVA\nHOSTB\n") << own.err.toStdString();

    const test::CliRun domains = run({u"ip"_qs, u"netns"_qs, u"exec"_qs, ns.a, cli, u"domains"_qs});
    EXPECT_EQ(domains.exitCode, 0) << domains.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(domains.out).split(u'\n').contains(u"zorva.test"_qs)) << domains.out.toStdString();
}

}  // namespace
}  // namespace tw::remote
