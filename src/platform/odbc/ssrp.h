#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace tw::db {

// The SQL Server Resolution Protocol (the SQL Server Browser on UDP 1434):
// finds the TCP port of a named instance.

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
