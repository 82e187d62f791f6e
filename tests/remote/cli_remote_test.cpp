/*
 * Runs the command line program as a child process and checks what its servers command prints and
 * returns. Environment variables give it the port and the destinations, so its queries go to a
 * local responder instead of the network. It exits with 0 when servers are listed, 1 when nobody
 * answers and 2 when a setting is unusable.
 */
#include "clitarget.h"
#include "udpresponder.h"

#include <gtest/gtest.h>

namespace tw::remote {
namespace {

// Builds a reply: the byte 05, the data length in two bytes, low byte first, then the data. A
// length of 300 becomes 2C 01.
QByteArray svrResp(const QByteArray &data)
{
    return QByteArray(1, char(0x05)) + char(data.size() & 0xff) + char(data.size() >> 8) + data;
}

test::CliRun runCli(const QStringList &arguments, const QString &port, const QString &destinations)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TRAMWICK_SSRP_PORT"_qs, port);
    environment.insert(u"TRAMWICK_SSRP_DESTINATIONS"_qs, destinations);
    return test::runProgram(QStringLiteral(TW_CLI_PATH), arguments, environment);
}

struct ServersCase {
    const char *name;
    QList<QByteArray> replies;
    const char *destinations;  // TRAMWICK_SSRP_DESTINATIONS; the responder is on 127.0.0.1
    int exitCode;
    QByteArray out;
    const char *errorMentions;
};

class CliServers : public ::testing::TestWithParam<ServersCase> {};

TEST_P(CliServers, ListsOnStdoutAndTellsByExitCode)
{
    const ServersCase &c = GetParam();
    test::UdpResponder responder(c.replies);
    const test::CliRun run = runCli({u"servers"_qs, u"zorva.test"_qs}, QString::number(responder.port()),
                           QString::fromLatin1(c.destinations));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_EQ(run.out, c.out);
    EXPECT_TRUE(run.err.contains(c.errorMentions)) << run.err.toStdString();
}

// OUTSIDE is left out as it is not in zorva.test, and an MSSQLSERVER instance is listed by host
// name alone. Blanks and an empty entry among the destinations are accepted, but one incomplete
// address refuses the whole list.
const ServersCase serversCases[] = {
    {"InDomainOnly",
     {svrResp("ServerName;hosta.zorva.test;InstanceName;INST;tcp;1500;;ServerName;OUTSIDE;InstanceName;"
              "MSSQLSERVER;;"),
      svrResp("ServerName;hostb.zorva.test;InstanceName;MSSQLSERVER;;")},
     " 127.0.0.1 ,",
     0,
     "hosta.zorva.test\\INST\nhostb.zorva.test\n",
     ""},
    {"NobodyAnswers", {}, "127.0.0.1", 1, "", ""},
    {"BadDestination", {}, "127.0.0.1,10.0.0", 2, "", "TRAMWICK_SSRP_DESTINATIONS"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliServers, ::testing::ValuesIn(serversCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CliServers, BadPortIsRefused)
{
    // One above the highest port, 65535; cut to 16 bits it would become 0.
    const test::CliRun run = runCli({u"servers"_qs, u"zorva.test"_qs}, u"65536"_qs, u"127.0.0.1"_qs);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("TRAMWICK_SSRP_PORT")) << run.err.toStdString();
}

}  // namespace
}  // namespace tw::remote
