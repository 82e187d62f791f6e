#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace tw::test {

// A small HTTP server on 127.0.0.1 (a free port) for tests: a thread accepts
// one connection at a time, reads the request head and lets the handler
// answer; the connection is closed when the handler returns.
class LoopbackHttpServer {
public:
    class Exchange {
    public:
        QByteArray request;  // the request head, up to the empty line
        // Sends bytes as they are; false once the client has gone.
        bool send(const QByteArray &bytes);
        // Waits, but returns false at once when the server stops.
        bool pause(std::chrono::milliseconds duration);

    private:
        friend class LoopbackHttpServer;
        Exchange(int socket, const std::atomic<bool> &stopping) : m_socket(socket), m_stopping(stopping) {}
        int m_socket;
        const std::atomic<bool> &m_stopping;
    };
    using Handler = std::function<void(Exchange &)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    // "http://127.0.0.1:PORT", without a trailing "/".
    QString address() const;
    QByteArray lastRequest() const;

    // A "200 OK" answer with body and its length, closing the connection.
    static QByteArray okAnswer(const QByteArray &body);

private:
    void serve();

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    QByteArray m_lastRequest;
    std::thread m_thread;
};

}  // namespace tw::test
