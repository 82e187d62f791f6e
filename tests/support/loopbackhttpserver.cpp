/*
 * Serves HTTP clients one after another on a background thread, passing each request head to the
 * handler, which writes the raw answer through an Exchange. The constructor opens the port before
 * starting the thread, so clients can connect as soon as it returns. Waits are cut into short
 * polls that recheck a shared atomic stop flag, which the destructor sets before joining. The last
 * request head is the other state shared between threads, and a mutex guards it.
 */
#include "loopbackhttpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tw::test {

namespace {

// The longest single wait before the stop flag is looked at again, and so roughly the delay a
// waiting server adds to destruction.
constexpr int PollMs = 20;

// Reads up to the end of the request head; false when the client goes or the
// server stops first.
bool readRequestHead(int socket, const std::atomic<bool> &stopping, QByteArray &head)
{
    while (!head.contains("\r\n\r\n")) {
        if (stopping)
            return false;
        pollfd p{socket, POLLIN, 0};
        if (poll(&p, 1, PollMs) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        head.append(buffer, n);
    }
    // recv may have delivered bytes beyond the head, such as the start of a body; they are dropped
    // along with the empty line.
    head.truncate(head.indexOf("\r\n\r\n"));
    return true;
}

}  // namespace

bool LoopbackHttpServer::Exchange::send(const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (m_stopping)
            return false;
        pollfd p{m_socket, POLLOUT, 0};
        if (poll(&p, 1, PollMs) <= 0)
            continue;
        if (p.revents & (POLLERR | POLLHUP))
            return false;
        // A send may take only part of the bytes, hence the offset. MSG_NOSIGNAL turns a vanished
        // client into an error return; otherwise SIGPIPE could end the test program.
        const ssize_t n = ::send(m_socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

bool LoopbackHttpServer::Exchange::pause(std::chrono::milliseconds duration)
{
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
        if (m_stopping)
            return false;
        // Sleeping in whole steps can overshoot: a pause of 50 ms takes three steps, about 60 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
    return !m_stopping;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : m_handler(std::move(handler))
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || listen(m_listener, 8) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        if (m_listener >= 0)
            close(m_listener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_stopping = true;
    // Joining before the close keeps the thread from polling a closed descriptor. It also waits
    // for a running handler to return.
    m_thread.join();
    close(m_listener);
}

QString LoopbackHttpServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QByteArray LoopbackHttpServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

QByteArray LoopbackHttpServer::okAnswer(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void LoopbackHttpServer::serve()
{
    while (!m_stopping) {
        pollfd p{m_listener, POLLIN, 0};
        if (poll(&p, 1, PollMs) <= 0)
            continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        Exchange exchange(connection, m_stopping);
        if (readRequestHead(connection, m_stopping, exchange.request)) {
            {
                // Stored before the handler answers, so a client that has its answer finds its
                // request in lastRequest(). The lock ends before the handler, which may be slow.
                std::lock_guard lock(m_mutex);
                m_lastRequest = exchange.request;
            }
            m_handler(exchange);
        }
        close(connection);
    }
}

}  // namespace tw::test
