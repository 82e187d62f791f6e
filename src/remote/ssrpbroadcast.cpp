#include "remote/ssrpbroadcast.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::remote {

namespace {

Error systemError(int number)
{
    return Error(number, QString::fromLocal8Bit(std::strerror(number)));
}

// Errors that say a destination cannot be reached from here: that network
// is silent, not broken.
bool unreachable(int number)
{
    return number == ENETUNREACH || number == EHOSTUNREACH || number == ENETDOWN || number == EHOSTDOWN
           || number == EADDRNOTAVAIL;
}

}  // namespace

std::optional<Ipv4Address> parseIpv4(const QString &text)
{
    in_addr parsed{};
    // inet_pton takes exactly four decimal parts, unlike inet_aton.
    if (::inet_pton(AF_INET, text.trimmed().toLatin1().constData(), &parsed) != 1)
        return std::nullopt;
    return ntohl(parsed.s_addr);
}

QList<Ipv4Address> ipv4BroadcastAddresses()
{
    QList<Ipv4Address> out;
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return out;
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask)
            continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_BROADCAST))
            continue;
        // Not ifa_broadaddr: for an address added without "brd" it holds the
        // interface's own address, while the kernel still routes the subnet
        // broadcast.
        const Ipv4Address address = ntohl(reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr.s_addr);
        const Ipv4Address mask = ntohl(reinterpret_cast<const sockaddr_in *>(i->ifa_netmask)->sin_addr.s_addr);
        const Ipv4Address broadcast = address | ~mask;
        if (!out.contains(broadcast))
            out << broadcast;
    }
    ::freeifaddrs(list);
    return out;
}

SsrpCollection collectSsrpAnswers(const QList<Ipv4Address> &destinations, const SsrpCollectOptions &options)
{
    SsrpCollection result;
    if (destinations.isEmpty())
        return result;
    QElapsedTimer clock;
    clock.start();

    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        result.failures << systemError(errno);
        return result;
    }
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    // Without it the kernel refuses to send to a broadcast address (EACCES).
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        result.failures << systemError(errno);
        return result;
    }

    const QByteArray request = db::ssrpBroadcastRequest();
    bool sent = false;
    std::optional<int> sendError;
    for (const Ipv4Address destination : destinations) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(options.port);
        to.sin_addr.s_addr = htonl(destination);
        ssize_t n;
        do
            n = ::sendto(fd, request.constData(), size_t(request.size()), 0,
                         reinterpret_cast<const sockaddr *>(&to), sizeof to);
        while (n < 0 && errno == EINTR);
        if (n == request.size())
            sent = true;
        else if (n < 0 && !unreachable(errno) && !sendError)
            sendError = errno;
    }
    if (!sent) {
        if (sendError)
            result.failures << systemError(*sendError);
        return result;
    }

    // One buffer the size of the largest datagram the protocol allows.
    QByteArray buffer(65535 + 3, Qt::Uninitialized);
    int datagrams = 0;
    qint64 bytes = 0;
    while (datagrams < options.maxDatagrams && bytes < options.maxBytes) {
        const qint64 left = options.timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            result.failures << systemError(errno);
            break;
        }
        if (ready == 0)
            break;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr *>(&from), &fromLength);
        // An ICMP error ("port unreachable" from one destination) or a
        // signal ends nothing: other servers may still answer.
        if (n < 0)
            continue;
        ++datagrams;
        bytes += n;
        if (fromLength < sizeof from || from.sin_family != AF_INET)
            continue;
        for (const db::SsrpInstance &instance : db::parseSsrpReply(QByteArrayView(buffer.constData(), n)))
            result.answers << SsrpAnswer{ntohl(from.sin_addr.s_addr), instance};
    }
    return result;
}

}  // namespace tw::remote
