/*
 * Runs a small UDP server on the loopback address that answers each datagram with a prepared list
 * of replies. The constructor binds the socket and starts a thread, and the destructor stops it.
 * The thread notes each request under a mutex before it replies to the sender.
 */
#include "udpresponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::test {

UdpResponder::UdpResponder(QList<QByteArray> replies, Mode mode) : m_replies(std::move(replies)), m_mode(mode)
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (m_fd < 0)
        throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("bind");
    m_port = ntohs(address.sin_port);
    // Started last, since run() uses the bound socket at once.
    m_thread = std::thread([this] { run(); });
}

UdpResponder::~UdpResponder()
{
    m_stop = true;
    // The thread uses the socket until it ends, so the join must come before the close.
    m_thread.join();
    ::close(m_fd);
}

QByteArray UdpResponder::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

void UdpResponder::run()
{
    char buffer[2048];
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        // The 20 ms limit makes the loop check m_stop again even when no datagram arrives.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (n < 0)
            continue;
        {
            std::lock_guard lock(m_mutex);
            m_lastRequest = QByteArray(buffer, n);
        }
        // Counted before the replies go out, so the count already includes a request when its
        // reply arrives.
        ++m_requests;
        // Sends the list once, or in Flood mode over and over until m_stop is set.
        do {
            for (const QByteArray &reply : m_replies)
                ::sendto(m_fd, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<sockaddr *>(&from),
                         fromLength);
        } while (m_mode == Mode::Flood && !m_replies.isEmpty() && !m_stop);
    }
}

}  // namespace tw::test
