#include "platform/odbc/ssrp.h"

#include "udpresponder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace tw::db {
namespace {

QByteArray svrResp(const QByteArray &data)
{
    QByteArray out;
    out += char(0x05);
    out += char(data.size() & 0xff);
    out += char((data.size() >> 8) & 0xff);
    return out + data;
}

const QByteArray inst2Record = "ServerName;HOST1;InstanceName;INST2;IsClustered;No;Version;15.0.2000.5;tcp;49172;;";

TEST(SsrpRequest, Layout)
{
    EXPECT_EQ(ssrpInstanceRequest(u"INST2"_qs), QByteArray("\x04INST2\x00", 7));
    EXPECT_EQ(ssrpInstanceRequest(QString(32, u'A')).size(), 34);
    EXPECT_TRUE(ssrpInstanceRequest(QString(33, u'A')).isEmpty());
    EXPECT_TRUE(ssrpInstanceRequest(QString()).isEmpty());
}

struct ParseCase {
    const char *name;
    QByteArray reply;
    const char *instance;
    std::optional<quint16> expected;
};

class SsrpParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SsrpParse, Port)
{
    const ParseCase &c = GetParam();
    EXPECT_EQ(parseSsrpInstancePort(c.reply, QString::fromLatin1(c.instance)), c.expected);
}

const ParseCase parseCases[] = {
    {"Good", svrResp(inst2Record), "INST2", 49172},
    {"InstanceNameIgnoresCase", svrResp(inst2Record), "inst2", 49172},
    {"OtherInstanceOnly", svrResp(inst2Record), "INST3", std::nullopt},
    {"SecondRecordMatches",
     svrResp("ServerName;H;InstanceName;MAIN;IsClustered;No;Version;16.0.1000.6;tcp;1433;;" + inst2Record), "INST2",
     49172},
    {"PipeBeforeTcp",
     svrResp("ServerName;H;InstanceName;INST2;IsClustered;No;Version;15.0.2000.5;np;\\\\H\\pipe\\MSSQL$INST2\\sql\\query;"
             "tcp;1500;;"),
     "INST2", 1500},
    {"NoTcp", svrResp("ServerName;H;InstanceName;INST2;IsClustered;No;Version;15.0.2000.5;np;\\\\H\\pipe\\x;;"),
     "INST2", std::nullopt},
    {"PortOutOfRange", svrResp("ServerName;H;InstanceName;INST2;IsClustered;No;Version;1;tcp;70000;;"), "INST2",
     std::nullopt},
    {"PortNotANumber", svrResp("ServerName;H;InstanceName;INST2;IsClustered;No;Version;1;tcp;14x3;;"), "INST2",
     std::nullopt},
    {"PortZero", svrResp("ServerName;H;InstanceName;INST2;IsClustered;No;Version;1;tcp;0;;"), "INST2", std::nullopt},
    {"WrongType", QByteArray(1, char(0x06)) + svrResp(inst2Record).mid(1), "INST2", std::nullopt},
    {"SizeBeyondDatagram", svrResp(inst2Record).chopped(5), "INST2", std::nullopt},
    {"HeaderOnly", QByteArray("\x05\x00", 2), "INST2", std::nullopt},
    {"EmptyData", QByteArray("\x05\x00\x00", 3), "INST2", std::nullopt},
    {"Garbage", QByteArray("tcp;1433;;"), "INST2", std::nullopt},
    {"DanglingKey", svrResp("ServerName;H;InstanceName;INST2;tcp"), "INST2", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, SsrpParse, ::testing::ValuesIn(parseCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SsrpResolve, AnswersFromLocalResponder)
{
    test::UdpResponder responder({svrResp(inst2Record)});
    EXPECT_EQ(resolveInstancePort(u"127.0.0.1"_qs, u"INST2"_qs, responder.port(), 2000), 49172);
    EXPECT_EQ(responder.lastRequest(), QByteArray("\x04INST2\x00", 7));
}

TEST(SsrpResolve, MalformedReplyDoesNotHideTheGoodOne)
{
    test::UdpResponder responder({QByteArray("\x05\xff\xff junk"), svrResp(inst2Record)});
    EXPECT_EQ(resolveInstancePort(u"127.0.0.1"_qs, u"INST2"_qs, responder.port(), 2000), 49172);
}

TEST(SsrpResolve, GivesUpAtTheTimeOut)
{
    struct Case {
        const char *name;
        QList<QByteArray> replies;
    };
    const Case cases[] = {
        {"silent", {}},
        {"malformed", {QByteArray("\x05\x10")}},
        {"other instance", {svrResp(inst2Record)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::UdpResponder responder(c.replies);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(resolveInstancePort(u"127.0.0.1"_qs, u"OTHER"_qs, responder.port(), 300), std::nullopt);
        EXPECT_LT(clock.elapsed(), 1500);
        EXPECT_EQ(responder.requests(), 1);
    }
}

TEST(SsrpResolve, UnknownHost)
{
    EXPECT_EQ(resolveInstancePort(u"no-such-host.invalid"_qs, u"INST2"_qs, 1434, 300), std::nullopt);
}

}  // namespace
}  // namespace tw::db
