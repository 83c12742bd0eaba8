/*
 * Finds a free port by letting the system bind a socket to one, reading the number back and
 * closing the socket again.
 */
#include "tests/engine/platform/http/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::platform::testing {

int UnusedLoopbackPort() {
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    if (socketFd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to choose; getsockname then fills in the number. If either call
    // fails, the result stays -1.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(socketFd);
    return port;
}

}  // namespace engine::platform::testing
