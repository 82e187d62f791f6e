#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace tw::db {

// The SQL Server Resolution Protocol (the SQL Server Browser on UDP 1434):
// finds the TCP port of a named instance, and the instances of the network.

// One record of an SVR_RESP reply. The names are never empty; a version or
// port that breaks the protocol's limits is left out, the record kept.
struct SsrpInstance {
    QString serverName;
    QString instanceName;
    QString version;
    std::optional<quint16> tcpPort;

    bool operator==(const SsrpInstance &) const = default;
};

// The protocol's limits, in bytes of the reply's text.
inline constexpr qsizetype SsrpMaxNameBytes = 255;
inline constexpr qsizetype SsrpMaxVersionBytes = 16;

// The records of one SVR_RESP datagram: 0x05, RESP_SIZE (2 bytes, little-
// endian), then RESP_DATA, records of "key;value" pairs each ended by ";;".
// A datagram declaring more data than it holds is ignored whole (it was cut
// short); bytes beyond the declared size are not read. A record lacking a
// server or instance name, or whose names break the limits or hold control
// characters, or not ended by ";;", is skipped. Never fails on any input.
QList<SsrpInstance> parseSsrpReply(QByteArrayView datagram);

// The CLNT_BCAST_EX request: every browser that hears it lists its instances.
QByteArray ssrpBroadcastRequest();

// The CLNT_UCAST_INST request for one instance: 0x04, the name, 0x00.
// Empty when the name is empty or longer than the protocol allows (32 bytes).
QByteArray ssrpInstanceRequest(const QString &instance);

// The TCP port that an SVR_RESP datagram gives for `instance`; std::nullopt
// when the reply is malformed, names other instances only, or offers no TCP.
std::optional<quint16> parseSsrpInstancePort(QByteArrayView reply, const QString &instance);

// Asks the browser on `host` for the port of `instance`. Waits at most
// timeoutMs; std::nullopt when nobody answers usefully in that time.
std::optional<quint16> resolveInstancePort(const QString &host, const QString &instance, quint16 udpPort = 1434,
                                           int timeoutMs = 1000);

}  // namespace tw::db
