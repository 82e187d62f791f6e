#pragma once

#include "platform/error.h"
#include "platform/odbc/ssrp.h"

#include <QList>
#include <QString>

namespace tw::remote {

// IPv4 addresses in host byte order, the form they are compared in.
using Ipv4Address = quint32;

// A dotted quad ("10.0.0.255"); std::nullopt for anything else.
std::optional<Ipv4Address> parseIpv4(const QString &text);

// The subnet broadcast address (address | ~netmask) of every IPv4 interface
// that is up, not the loopback and able to broadcast, each once.
QList<Ipv4Address> ipv4BroadcastAddresses();

// One record of an answer, with the address it came from.
struct SsrpAnswer {
    Ipv4Address sender = 0;
    db::SsrpInstance instance;
};

struct SsrpCollection {
    QList<SsrpAnswer> answers;  // in the order they arrived
    QList<Error> failures;      // errno and its text; silence is no failure
};

struct SsrpCollectOptions {
    quint16 port = 1434;
    int timeoutMs = 1500;
    // A responder that floods must neither keep the wait going nor fill
    // memory: reading stops at either bound.
    int maxDatagrams = 1024;
    qint64 maxBytes = 4 * 1024 * 1024;
};

// Sends CLNT_BCAST_EX from one socket to each destination, then reads the
// answers until the time-out. Destinations with no route count as silent.
SsrpCollection collectSsrpAnswers(const QList<Ipv4Address> &destinations, const SsrpCollectOptions &options = {});

}  // namespace tw::remote
