#pragma once

#include <QByteArray>
#include <QList>
#include <atomic>
#include <mutex>
#include <thread>

namespace tw::test {

// An SVR_RESP datagram: 0x05, the data's size (little-endian), the data.
inline QByteArray svrResp(const QByteArray &data)
{
    return QByteArray(1, char(0x05)) + char(data.size() & 0xff) + char((data.size() >> 8) & 0xff) + data;
}

// A UDP server on 127.0.0.1 (ephemeral port) that answers every datagram
// with a fixed list of replies, or stays silent when the list is empty.
// Flooding, it sends the replies over and over after the first request
// until it is destroyed.
class UdpResponder {
public:
    enum class Mode { Answer, Flood };
    explicit UdpResponder(QList<QByteArray> replies, Mode mode = Mode::Answer);
    ~UdpResponder();

    quint16 port() const { return m_port; }
    // The last request received.
    QByteArray lastRequest() const;
    int requests() const { return m_requests; }

private:
    void run();

    int m_fd = -1;
    quint16 m_port = 0;
    QList<QByteArray> m_replies;
    Mode m_mode;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    QByteArray m_lastRequest;
    mutable std::mutex m_mutex;
    std::thread m_thread;
};

}  // namespace tw::test
