/*
 * Relays unix-socket traffic on one background thread and cuts it on a given text. The constructor
 * opens the listening socket and a pipe and starts the thread; that thread alone handles the
 * connection pairs, so they need no lock. Client bytes are searched before they are passed on,
 * while server bytes go through unsearched. The destructor writes to the pipe to end the loop and
 * joins the thread before it closes the listening socket and the pipe.
 */
#include "socketrelay.h"

#include <QFile>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace tw::test {

namespace {

sockaddr_un addressOf(const QByteArray &path)
{
    // Zero-filled, so the path ends in a null byte even when it takes up all the bytes copied
    // below.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
    return address;
}

// Writes everything, never raising SIGPIPE on a closed peer.
bool sendAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        // send may take only a part: of 10000 bytes with 4000 taken, the loop goes on with the
        // last 6000.
        const ssize_t n = ::send(fd, data, std::size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

struct Pair {
    int client;
    int server;
    QByteArray seen;  // the tail of what the client sent, for a cut text split across reads
};

}  // namespace

SocketRelay::SocketRelay(const QString &serverSocket, QByteArray cutAt)
    : m_path(m_dir.filePath(QStringLiteral("relay.sock"))), m_server(QFile::encodeName(serverSocket)),
      m_cutAt(std::move(cutAt))
{
    m_listen = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(QFile::encodeName(m_path));
    // On a failure no thread starts, and the destructor closes only what was opened, since the
    // others stay at -1.
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listen, 8) != 0 || ::pipe(m_wake) != 0)
        return;
    m_thread = std::thread([this] { run(); });
}

SocketRelay::~SocketRelay()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

void SocketRelay::run()
{
    std::vector<Pair> pairs;
    auto cut = [&] {
        for (const Pair &p : pairs) {
            ::close(p.client);
            ::close(p.server);
        }
        pairs.clear();
        // The listening socket stays and drops whatever connects later.
        // Closing it instead races with a client already reconnecting: a
        // connection queued in the closing socket could be left waiting for
        // a greeting that never comes.
        m_cut = true;
    };
    for (;;) {
        // Rebuilt each round: index 0 is the pipe, 1 the listening socket, and pair i has its
        // client at 2 + 2i and its server at 3 + 2i.
        std::vector<pollfd> polls{{m_wake[0], POLLIN, 0}};
        if (m_listen >= 0)
            polls.push_back({m_listen, POLLIN, 0});
        for (const Pair &p : pairs) {
            polls.push_back({p.client, POLLIN, 0});
            polls.push_back({p.server, POLLIN, 0});
        }
        if (::poll(polls.data(), nfds_t(polls.size()), -1) < 0)
            continue;
        if (polls[0].revents)
            break;
        std::size_t at = 1;
        if (m_listen >= 0 && polls[at++].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (m_cut) {
                ::close(client);
                continue;
            }
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = addressOf(m_server);
            if (client >= 0 && server >= 0
                && ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
                pairs.push_back({client, server, {}});
            } else {
                ::close(client);
                ::close(server);
            }
            continue;  // the poll list no longer matches the pairs
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            Pair &p = pairs[i];
            const short fromClient = polls[at + 2 * i].revents;
            const short fromServer = polls[at + 2 * i + 1].revents;
            char buffer[16384];
            if (fromClient) {
                const ssize_t n = ::read(p.client, buffer, sizeof buffer);
                if (n > 0) {
                    p.seen.append(buffer, n);
                    // The read that completes the text is not passed on to the server. cut() also
                    // empties pairs, so p is gone and the loop has to end.
                    if (p.seen.contains(m_cutAt)) {
                        cut();
                        break;
                    }
                    // With a cut text of DROP, reads of xxDR and OP still match: the kept tail
                    // xxDR becomes xxDROP.
                    p.seen = p.seen.right(m_cutAt.size());
                    // Skips the server side for this round; poll reports waiting data again the
                    // next time.
                    if (sendAll(p.server, buffer, n))
                        continue;
                }
                ::close(p.client);
                ::close(p.server);
                // Erasing shifts the later pairs away from their poll entries, so the loop ends
                // and a new list is built; their waiting data is reported again.
                pairs.erase(pairs.begin() + std::ptrdiff_t(i));
                break;
            }
            if (fromServer) {
                const ssize_t n = ::read(p.server, buffer, sizeof buffer);
                if (n > 0 && sendAll(p.client, buffer, n))
                    continue;
                ::close(p.client);
                ::close(p.server);
                pairs.erase(pairs.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    for (const Pair &p : pairs) {
        ::close(p.client);
        ::close(p.server);
    }
}

}  // namespace tw::test
