#include "platform/odbc/ssrp.h"

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::db {

namespace {

constexpr char ClntUcastInst = 0x04;
constexpr unsigned char SvrResp = 0x05;
constexpr qsizetype MaxInstanceBytes = 32;
constexpr qsizetype MaxReply = 65535 + 3;

class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Reads replies on every socket until one names the instance's port or the
// time is up. A malformed or foreign datagram does not end the wait: the
// real answer may still come.
std::optional<quint16> awaitReply(const std::vector<std::unique_ptr<Socket>> &sockets, const QString &instance,
                                  const QElapsedTimer &clock, int timeoutMs)
{
    std::vector<pollfd> polls;
    for (const auto &s : sockets)
        polls.push_back({s->fd(), POLLIN, 0});
    QByteArray buffer(MaxReply, Qt::Uninitialized);
    for (;;) {
        if (std::all_of(polls.begin(), polls.end(), [](const pollfd &p) { return p.fd < 0; }))
            return std::nullopt;
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return std::nullopt;
        const int ready = ::poll(polls.data(), nfds_t(polls.size()), int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        for (pollfd &p : polls) {
            if (!(p.revents & (POLLIN | POLLERR)))
                continue;
            const ssize_t n = ::recv(p.fd, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT);
            if (n < 0) {
                // An ICMP error ("port unreachable") ends this address only.
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    p.fd = -1;
                continue;
            }
            if (auto port = parseSsrpInstancePort(QByteArrayView(buffer.constData(), n), instance))
                return port;
        }
    }
}

}  // namespace

QByteArray ssrpInstanceRequest(const QString &instance)
{
    const QByteArray name = instance.toLocal8Bit();
    if (name.isEmpty() || name.size() > MaxInstanceBytes || name.contains('\0'))
        return {};
    return ClntUcastInst + name + '\0';
}

std::optional<quint16> parseSsrpInstancePort(QByteArrayView reply, const QString &instance)
{
    if (reply.size() < 3 || static_cast<unsigned char>(reply[0]) != SvrResp)
        return std::nullopt;
    const qsizetype declared = qsizetype(static_cast<unsigned char>(reply[1]))
                               | (qsizetype(static_cast<unsigned char>(reply[2])) << 8);
    if (declared == 0 || declared > reply.size() - 3)
        return std::nullopt;
    const QString data = QString::fromLocal8Bit(reply.sliced(3, declared));

    // Records end with ";;"; each is a run of "key;value" pairs.
    for (const QString &record : data.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QStringList tokens = record.split(u';');
        QString name;
        QString tcp;
        for (qsizetype i = 0; i + 1 < tokens.size(); i += 2) {
            if (tokens[i].compare(u"InstanceName", Qt::CaseInsensitive) == 0)
                name = tokens[i + 1];
            else if (tokens[i].compare(u"tcp", Qt::CaseInsensitive) == 0)
                tcp = tokens[i + 1];
        }
        if (name.compare(instance, Qt::CaseInsensitive) != 0 || tcp.isEmpty())
            continue;
        bool ok = false;
        const uint port = tcp.trimmed().toUInt(&ok);
        if (ok && port >= 1 && port <= 65535)
            return quint16(port);
    }
    return std::nullopt;
}

std::optional<quint16> resolveInstancePort(const QString &host, const QString &instance, quint16 udpPort,
                                           int timeoutMs)
{
    const QByteArray request = ssrpInstanceRequest(instance);
    if (request.isEmpty() || host.isEmpty() || timeoutMs <= 0)
        return std::nullopt;

    QElapsedTimer clock;
    clock.start();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo *found = nullptr;
    const QByteArray service = QByteArray::number(udpPort);
    if (::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found) != 0 || !found)
        return std::nullopt;

    // Ask every address of the host at once (localhost has two, and the
    // browser may listen on only one of them).
    std::vector<std::unique_ptr<Socket>> sockets;
    for (const addrinfo *a = found; a; a = a->ai_next) {
        auto socket = std::make_unique<Socket>(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
        if (socket->fd() < 0)
            continue;
        if (::sendto(socket->fd(), request.constData(), size_t(request.size()), 0, a->ai_addr, a->ai_addrlen)
            == request.size())
            sockets.push_back(std::move(socket));
    }
    ::freeaddrinfo(found);
    if (sockets.empty())
        return std::nullopt;
    return awaitReply(sockets, instance, clock, timeoutMs);
}

}  // namespace tw::db
