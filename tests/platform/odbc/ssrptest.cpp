/*
 * Checks the lookup of SQL Server instances over UDP in three layers: the bytes of a request, the
 * reading of a reply, and the whole exchange. Parsing runs on datagrams built in memory, first for
 * the port of one named instance, then for the full record list, including randomly damaged input.
 * The exchange tests mostly talk to a UdpResponder on the loopback address, which must stay alive
 * during the call.
 */
#include "platform/odbc/ssrp.h"

#include "udpresponder.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace tw::db {
namespace {

using test::svrResp;

// One complete record of 82 bytes: keys and values alternate between semicolons, and an empty key
// ends it. It must stand above the tables that use it, because objects in one file are initialised
// from top to bottom.
const QByteArray inst2Record = "ServerName;HOST1;InstanceName;INST2;IsClustered;No;Version;15.0.2000.5;tcp;49172;;";

TEST(SsrpRequest, Layout)
{
    // The explicit length 7 counts the type byte, five letters and the closing zero byte, which
    // would be lost if the length were taken from the string.
    EXPECT_EQ(ssrpInstanceRequest(u"INST2"_qs), QByteArray("\x04INST2\x00", 7));
    // 32 characters is the longest name accepted and gives 1 + 32 + 1 = 34 bytes. A longer or
    // empty name yields an empty array, not a shortened request.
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

// A port needs type byte 0x05, a declared size no larger than the data that arrived, and a tcp
// value from 1 to 65535 in the record of the named instance. 70000 must give no port instead of
// wrapping to 4464 in 16 bits. Pairs for other protocols ahead of tcp are passed over.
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

// Builds an expected record. The defaults match what the parser leaves when a version or port is
// absent or rejected.
SsrpInstance instance(const char *server, const char *name, const char *version = "",
                      std::optional<quint16> port = std::nullopt)
{
    return {QString::fromLatin1(server), QString::fromLatin1(name), QString::fromLatin1(version), port};
}

// A reply whose RESP_SIZE is `declared` whatever the data's length.
QByteArray svrResp(quint16 declared, const QByteArray &data)
{
    // Only bytes 1 and 2 are overwritten, low byte first, so the data stays as it was. A declared
    // size of 83 becomes 0x53 0x00.
    QByteArray out = svrResp(data);
    out[1] = char(declared & 0xff);
    out[2] = char(declared >> 8);
    return out;
}

struct ReplyCase {
    const char *name;
    QByteArray datagram;
    QList<SsrpInstance> expected;
};

class SsrpReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(SsrpReply, Records)
{
    EXPECT_EQ(parseSsrpReply(GetParam().datagram), GetParam().expected);
}

const QByteArray defaultRecord = "ServerName;HOST2;InstanceName;MSSQLSERVER;IsClustered;No;Version;16.0.1000.6;tcp;1433;;";
const QByteArray name255(255, 'N');

// A bad or missing server or instance name drops the whole record, and reading goes on with the
// next. A bad version or port drops just that field. 4294967297 is 2^32 + 1, which would pass as
// port 1 if it wrapped at 32 bits. The declared size bounds the reading: one byte less cuts off
// the final semicolon and loses the record, while data beyond the size is ignored.
const ReplyCase replyCases[] = {
    {"OneRecord", svrResp(inst2Record), {instance("HOST1", "INST2", "15.0.2000.5", 49172)}},
    {"SeveralRecords", svrResp(inst2Record + defaultRecord),
     {instance("HOST1", "INST2", "15.0.2000.5", 49172), instance("HOST2", "MSSQLSERVER", "16.0.1000.6", 1433)}},
    {"KeysIgnoreCaseFirstWins", svrResp("servername;H;INSTANCENAME;I;instancename;J;TCP;7;tcp;8;;"),
     {instance("H", "I", "", 7)}},
    {"NoTcp", svrResp("ServerName;H;InstanceName;I;np;\\\\H\\pipe\\sql\\query;;"), {instance("H", "I")}},
    {"EmptyValueIsAPair", svrResp("ServerName;H;InstanceName;I;Version;;tcp;1500;;"), {instance("H", "I", "", 1500)}},
    {"EmptyServerNameSkipped", svrResp("ServerName;;InstanceName;I;;" + inst2Record),
     {instance("HOST1", "INST2", "15.0.2000.5", 49172)}},
    {"MissingInstanceNameSkipped", svrResp("ServerName;H;tcp;1433;;" + inst2Record),
     {instance("HOST1", "INST2", "15.0.2000.5", 49172)}},
    {"MissingServerNameSkipped", svrResp("InstanceName;I;tcp;1433;;"), {}},
    {"NamesAt255Bytes", svrResp("ServerName;" + name255 + ";InstanceName;" + name255 + ";;"),
     {instance(name255.constData(), name255.constData())}},
    {"ServerNameOver255", svrResp("ServerName;" + name255 + "N;InstanceName;I;;"), {}},
    {"InstanceNameOver255", svrResp("ServerName;H;InstanceName;" + name255 + "N;;"), {}},
    {"ControlCharacterInName", svrResp("ServerName;H\nX;InstanceName;I;;"), {}},
    {"VersionAt16Bytes", svrResp("ServerName;H;InstanceName;I;Version;1234567890.12345;;"),
     {instance("H", "I", "1234567890.12345")}},
    {"VersionOver16Bytes", svrResp("ServerName;H;InstanceName;I;Version;1234567890.123456;;"), {instance("H", "I")}},
    {"VersionNotDigits", svrResp("ServerName;H;InstanceName;I;Version;15.0-beta;tcp;9;;"),
     {instance("H", "I", "", 9)}},
    {"PortLimits", svrResp("ServerName;A;InstanceName;I;tcp;65535;;ServerName;B;InstanceName;I;tcp;1;;"),
     {instance("A", "I", "", 65535), instance("B", "I", "", 1)}},
    {"PortBad",
     svrResp("ServerName;A;InstanceName;I;tcp;0;;ServerName;B;InstanceName;I;tcp;65536;;ServerName;C;InstanceName;"
             "I;tcp;4294967297;;ServerName;D;InstanceName;I;tcp;+80;;ServerName;E;InstanceName;I;tcp; 80;;"),
     {instance("A", "I"), instance("B", "I"), instance("C", "I"), instance("D", "I"), instance("E", "I")}},
    {"LastRecordWithoutEnd", svrResp(inst2Record + "ServerName;H;InstanceName;I;tcp;1"),
     {instance("HOST1", "INST2", "15.0.2000.5", 49172)}},
    {"SingleSemicolonEnd", svrResp("ServerName;H;InstanceName;I;"), {}},
    {"DeclaredLargerThanData", svrResp(quint16(inst2Record.size() + 1), inst2Record), {}},
    {"DeclaredSmallerCutsRecord", svrResp(quint16(inst2Record.size() - 1), inst2Record), {}},
    {"DeclaredSmallerIgnoresTail", svrResp(quint16(inst2Record.size()), inst2Record + defaultRecord),
     {instance("HOST1", "INST2", "15.0.2000.5", 49172)}},
    {"Empty", QByteArray(), {}},
    {"HeaderOnly", QByteArray("\x05\x00\x00", 3), {}},
    {"Truncated", QByteArray("\x05\x10", 2), {}},
    {"NotAResponse", QByteArray(1, char(0x04)) + svrResp(inst2Record).mid(1), {}},
    {"NoPairsOnlySeparators", svrResp(";;;;;;"), {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SsrpReply, ::testing::ValuesIn(replyCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SsrpReply, LargestReplyIsReadToItsLastRecord)
{
    // RESP_SIZE cannot say more than 65,535: a reply that large is read
    // whole, its last record ending on the last byte.
    QByteArray data;
    QList<SsrpInstance> expected;
    const QByteArray last = "ServerName;LAST;InstanceName;END;pad;";
    // Keeps room for the last record's 37 bytes and its two closing semicolons. 798 copies fit,
    // 65,436 bytes in all.
    while (data.size() + inst2Record.size() + last.size() + 2 <= 65535) {
        data += inst2Record;
        expected << instance("HOST1", "INST2", "15.0.2000.5", 49172);
    }
    // The pad value fills the gap: 65535 - 65436 - 37 - 2 = 60 letters. The size is read before
    // the append, so it still counts only the copies.
    data += last + QByteArray(65535 - data.size() - last.size() - 2, 'x') + ";;";
    expected << instance("LAST", "END");
    ASSERT_EQ(data.size(), 65535);
    EXPECT_EQ(parseSsrpReply(svrResp(data)), expected);
}

// Valid replies mutated at random (fixed seed): whatever comes out must be
// within the protocol's limits, and nothing may crash.
TEST(SsrpReply, MutatedRepliesStayWithinLimits)
{
    std::mt19937 random(20261215);
    const QByteArray seeds[] = {svrResp(inst2Record), svrResp(inst2Record + defaultRecord),
                                svrResp("ServerName;H;InstanceName;I;Version;;np;\\\\H\\pipe\\q;;")};
    for (int round = 0; round < 20000; ++round) {
        QByteArray datagram = seeds[random() % std::size(seeds)];
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The added 1 lets an edit land at the very end and keeps the divisor above zero once
            // a datagram has been emptied.
            const qsizetype at = qsizetype(random() % quint32(datagram.size() + 1));
            switch (random() % 5) {
            case 0: if (at < datagram.size()) datagram[at] = char(random()); break;
            case 1: datagram.insert(at, char(random() % 2 ? ';' : random())); break;
            case 2: datagram.remove(at, qsizetype(random() % 6)); break;
            // A run of up to 299 equal digits can push a name past 255 bytes, a version past 16 or
            // a port out of range.
            case 3: datagram.insert(at, QByteArray(qsizetype(random() % 300), char('0' + random() % 10))); break;
            case 4: datagram.truncate(at); break;
            }
        }
        for (const SsrpInstance &found : parseSsrpReply(datagram)) {
            SCOPED_TRACE(datagram.toHex().toStdString());
            ASSERT_FALSE(found.serverName.isEmpty());
            ASSERT_FALSE(found.instanceName.isEmpty());
            // The limit is in bytes, not characters, so the name is converted back before it is
            // measured.
            ASSERT_LE(found.serverName.toLocal8Bit().size(), SsrpMaxNameBytes);
            ASSERT_LE(found.instanceName.toLocal8Bit().size(), SsrpMaxNameBytes);
            ASSERT_LE(found.version.size(), SsrpMaxVersionBytes);
            ASSERT_TRUE(std::all_of(found.version.cbegin(), found.version.cend(),
                                    [](QChar c) { return c.isDigit() || c == u'.'; }));
            // A missing port is valid, but a port of 0 must have been rejected.
            if (found.tcpPort) {
                ASSERT_GE(*found.tcpPort, 1);
            }
            for (const QChar c : QString(found.serverName + found.instanceName)) {
                ASSERT_GE(c.unicode(), 0x20);
            }
        }
    }
}

TEST(SsrpRequest, Broadcast)
{
    // This request is the type byte alone, with no name and no closing zero.
    EXPECT_EQ(ssrpBroadcastRequest(), QByteArray(1, char(0x02)));
}

TEST(SsrpResolve, AnswersFromLocalResponder)
{
    test::UdpResponder responder({svrResp(inst2Record)});
    EXPECT_EQ(resolveInstancePort(u"127.0.0.1"_qs, u"INST2"_qs, responder.port(), 2000), 49172);
    EXPECT_EQ(responder.lastRequest(), QByteArray("\x04INST2\x00", 7));
}

TEST(SsrpResolve, MalformedReplyDoesNotHideTheGoodOne)
{
    // The first reply declares 65535 bytes but carries 5, so it must be skipped and the wait
    // continued until the second arrives.
    test::UdpResponder responder({QByteArray("\x05\xff\xff junk"), svrResp(inst2Record)});
    EXPECT_EQ(resolveInstancePort(u"127.0.0.1"_qs, u"INST2"_qs, responder.port(), 2000), 49172);
}

TEST(SsrpResolve, GivesUpAtTheTimeOut)
{
    struct Case {
        const char *name;
        QList<QByteArray> replies;
    };
    // None of these answers the question: no reply at all, two bytes where the header takes three,
    // and a good record for INST2 while OTHER is asked for.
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
        // Five times the time-out leaves slack for a busy machine and still catches a wait that
        // runs on.
        EXPECT_LT(clock.elapsed(), 1500);
        // The request goes out once and is not repeated while waiting.
        EXPECT_EQ(responder.requests(), 1);
    }
}

TEST(SsrpResolve, UnknownHost)
{
    // The .invalid top-level domain is reserved and does not resolve, so the call has no address
    // to ask.
    EXPECT_EQ(resolveInstancePort(u"no-such-host.invalid"_qs, u"INST2"_qs, 1434, 300), std::nullopt);
}

}  // namespace
}  // namespace tw::db
