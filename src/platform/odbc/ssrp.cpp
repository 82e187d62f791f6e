/*
 * Finds the TCP port of a named SQL Server instance by asking the browser service on its host over
 * UDP. resolveInstancePort() builds the request, sends it to the host's addresses and passes the
 * open sockets to awaitReply(), which parses each datagram until one gives a port for that
 * instance. The parser checks the declared length before reading and leaves out records without
 * valid names. Nothing here throws on a network failure or a bad reply: the result is then empty,
 * and the caller decides what to do without a port.
 */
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

constexpr char ClntBcastEx = 0x02;
constexpr char ClntUcastInst = 0x04;
constexpr unsigned char SvrResp = 0x05;
constexpr qsizetype MaxInstanceBytes = 32;
// The largest length a 16-bit field can declare, plus the three header bytes, so no valid reply is
// cut.
constexpr qsizetype MaxReply = 65535 + 3;

// The cast matters where char is signed: a byte such as 0xE9 would be negative, compare below 0x20
// and make an accented name invalid.
bool isName(QByteArrayView text)
{
    return !text.isEmpty() && text.size() <= SsrpMaxNameBytes
           && std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

bool isVersion(QByteArrayView text)
{
    return !text.isEmpty() && text.size() <= SsrpMaxVersionBytes
           && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

std::optional<quint16> tcpPort(QByteArrayView text)
{
    // Digits only, and at most five of them, so the sum cannot overflow.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    // "1433" builds up as 1, 14, 143, 1433. Five digits can still exceed a port, so "99999" passes
    // the loop and fails the range check below, as does "0".
    uint port = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        port = port * 10 + uint(c - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

// The pairs of one record as they come; the first of a repeated key counts.
struct RawRecord {
    // These are views into the datagram, valid only while its buffer is; instance() copies what it
    // keeps.
    std::optional<QByteArrayView> serverName, instanceName, version, tcp;

    void take(QByteArrayView key, QByteArrayView value)
    {
        // Keys match in any case and unknown ones are ignored. A field once set stays, even if its
        // value is empty or later proves invalid, so a repeated key cannot replace it.
        auto keep = [&](std::optional<QByteArrayView> &field, const char *name) {
            if (!field && key.compare(QByteArrayView(name), Qt::CaseInsensitive) == 0)
                field = value;
        };
        keep(serverName, "ServerName");
        keep(instanceName, "InstanceName");
        keep(version, "Version");
        keep(tcp, "tcp");
    }

    // Both names are required. A bad version or port only leaves that field unset, and the record
    // still counts.
    std::optional<SsrpInstance> instance() const
    {
        if (!serverName || !instanceName || !isName(*serverName) || !isName(*instanceName))
            return std::nullopt;
        SsrpInstance out;
        out.serverName = QString::fromLocal8Bit(*serverName);
        out.instanceName = QString::fromLocal8Bit(*instanceName);
        if (version && isVersion(*version))
            out.version = QString::fromLatin1(*version);
        if (tcp)
            out.tcpPort = tcpPort(*tcp);
        return out;
    }
};

// Owns a descriptor and closes it once; copying is barred because two owners would close the same
// number twice.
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
        // poll() skips negative descriptors, so with none left it would merely sleep until the
        // time is up.
        if (std::all_of(polls.begin(), polls.end(), [](const pollfd &p) { return p.fd < 0; }))
            return std::nullopt;
        // Worked out anew in each round, so stray datagrams cannot stretch the wait: with 400 of
        // 1000 ms gone, poll() gets 600.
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
            // Also called on POLLERR, since recv() returns a pending socket error and clears it.
            // MSG_DONTWAIT keeps a socket that turns out to have nothing to read from blocking the
            // others.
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

// The limit applies to the encoded bytes, not the characters. An empty result means the name
// cannot be asked for, as a zero byte inside it would end it early. "SQLEXPRESS" gives 12 bytes:
// the type, ten letters and the terminator.
QByteArray ssrpInstanceRequest(const QString &instance)
{
    const QByteArray name = instance.toLocal8Bit();
    if (name.isEmpty() || name.size() > MaxInstanceBytes || name.contains('\0'))
        return {};
    return ClntUcastInst + name + '\0';
}

// Returns the valid records in the order they came, or an empty list if the header is wrong.
QList<SsrpInstance> parseSsrpReply(QByteArrayView datagram)
{
    QList<SsrpInstance> instances;
    if (datagram.size() < 3 || static_cast<unsigned char>(datagram[0]) != SvrResp)
        return instances;
    // The low byte comes first: 0x2C 0x01 is 44 + 256 = 300. The unsigned casts keep bytes above
    // 127 from turning negative.
    const qsizetype declared = qsizetype(static_cast<unsigned char>(datagram[1]))
                               | (qsizetype(static_cast<unsigned char>(datagram[2])) << 8);
    // A reply shorter than it declares is dropped whole; bytes beyond the declared length are
    // ignored.
    if (declared > datagram.size() - 3)
        return instances;
    const QByteArrayView data = datagram.sliced(3, declared);

    // Walks "key;value;" pairs; an empty key is the second ';' of the ";;"
    // that ends a record. A value may be empty ("Version;;" is a pair).
    qsizetype at = 0;
    // Moves past the separator on success and returns false when none is left, so unterminated
    // text at the end is never taken as a token.
    auto nextToken = [&](QByteArrayView &token) {
        const qsizetype end = data.indexOf(';', at);
        if (end < 0)
            return false;
        token = data.sliced(at, end - at);
        at = end + 1;
        return true;
    };
    // "ServerName;H;InstanceName;A;tcp;1433;;" yields three pairs, then an empty key that ends the
    // record. Each finished record moves `at` forward, so the loop ends.
    while (at < data.size()) {
        RawRecord record;
        bool ended = false;
        QByteArrayView key;
        QByteArrayView value;
        while (nextToken(key)) {
            if (key.isEmpty()) {
                ended = true;
                break;
            }
            if (!nextToken(value))
                break;
            record.take(key, value);
        }
        if (!ended)
            break;  // cut off without ";;": no whole record follows
        // A record that fails its checks is left out, but those after it are still read.
        if (auto instance = record.instance())
            instances << *instance;
    }
    return instances;
}

QByteArray ssrpBroadcastRequest()
{
    return QByteArray(1, ClntBcastEx);
}

// A matching record without a valid port does not end the search; a later one may have it.
std::optional<quint16> parseSsrpInstancePort(QByteArrayView reply, const QString &instance)
{
    for (const SsrpInstance &found : parseSsrpReply(reply))
        if (found.tcpPort && found.instanceName.compare(instance, Qt::CaseInsensitive) == 0)
            return found.tcpPort;
    return std::nullopt;
}

std::optional<quint16> resolveInstancePort(const QString &host, const QString &instance, quint16 udpPort,
                                           int timeoutMs)
{
    const QByteArray request = ssrpInstanceRequest(instance);
    if (request.isEmpty() || host.isEmpty() || timeoutMs <= 0)
        return std::nullopt;

    // Started before the name lookup, so a slow lookup uses up part of the waiting time. The
    // lookup itself is not cut short by timeoutMs.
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
        // SOCK_CLOEXEC keeps the descriptor from being inherited by programs the process starts.
        auto socket = std::make_unique<Socket>(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
        if (socket->fd() < 0)
            continue;
        // A socket whose send fails is not kept and closes at the end of this pass; one address
        // that cannot be reached does not stop the others.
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
