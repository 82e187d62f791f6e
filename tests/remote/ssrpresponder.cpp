// A SQL Server Browser stand-in for tests that run it in another network
// namespace: listens on 0.0.0.0:PORT and answers each CLNT_BCAST_EX (0x02)
// or CLNT_UCAST_EX (0x03) with one SVR_RESP datagram per REPLY argument.
//
//   ssrp_test_responder PORT [ADDRESS=]RECORDS...
//
// RECORDS is the reply's text ("ServerName;H;InstanceName;I;...;;"). With
// ADDRESS the datagram is sent from that local address instead, as another
// host on the subnet would send it. Prints "ready" once it listens; runs
// until killed.
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

struct Reply {
    int fd;
    std::string datagram;
};

int boundSocket(in_addr_t address, unsigned short port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = address;
    at.sin_port = htons(port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) {
        std::perror("ssrp_test_responder: bind");
        std::exit(2);
    }
    return fd;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: ssrp_test_responder PORT [ADDRESS=]RECORDS...\n");
        return 2;
    }
    const int listener = boundSocket(htonl(INADDR_ANY), static_cast<unsigned short>(std::atoi(argv[1])));
    std::vector<Reply> replies;
    for (int i = 2; i < argc; ++i) {
        std::string text = argv[i];
        int fd = listener;
        if (const auto eq = text.find('='); eq != std::string::npos && text.find(';') > eq) {
            in_addr from{};
            if (::inet_pton(AF_INET, text.substr(0, eq).c_str(), &from) != 1) {
                std::fprintf(stderr, "ssrp_test_responder: bad address in %s\n", argv[i]);
                return 2;
            }
            fd = boundSocket(from.s_addr, 0);
            text.erase(0, eq + 1);
        }
        std::string datagram = "\x05";
        datagram += char(text.size() & 0xff);
        datagram += char((text.size() >> 8) & 0xff);
        replies.push_back({fd, datagram + text});
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        char request[2048];
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        const ssize_t n = ::recvfrom(listener, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&peer),
                                     &peerLength);
        if (n < 1 || (request[0] != 0x02 && request[0] != 0x03))
            continue;
        for (const Reply &reply : replies)
            ::sendto(reply.fd, reply.datagram.data(), reply.datagram.size(), 0, reinterpret_cast<sockaddr *>(&peer),
                     peerLength);
    }
}
