#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace tw::test {

// A unix socket that passes connections on to a server's socket, until a
// client sends a given text: then every connection drops at once and every
// later one is dropped as soon as it comes, as when the server stops mid-run.
// Other tests keep the real server.
class SocketRelay {
public:
    SocketRelay(const QString &serverSocket, QByteArray cutAt);
    ~SocketRelay();
    SocketRelay(const SocketRelay &) = delete;
    SocketRelay &operator=(const SocketRelay &) = delete;

    QString path() const { return m_path; }
    bool isCut() const { return m_cut; }

private:
    void run();

    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_server;
    QByteArray m_cutAt;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_cut{false};
    std::thread m_thread;
};

}  // namespace tw::test
