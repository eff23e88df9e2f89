// A scripted SNMP agent on 127.x.y.z:161 for the tests: it answers each request
// with whatever datagrams its responder gives (none: it stays silent), and keeps
// every request it received and the port it came from. Refuses to start outside a loopback-only namespace.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/hex.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <netinet/in.h>
#endif

struct AgentDatagram {
    Bytes octets;
    std::string fromAddress;  // empty: the agent's own address
    uint16_t fromPort = 161;  // 0: an ephemeral port
    // 0 or more: no datagram, but an ICMP port unreachable about the request,
    // forged from a raw socket this many milliseconds later, as if the port
    // were closed on a printer that far away (needs root, as the test
    // namespace has).
    int refusedAfterMilliseconds = -1;
};

// An ICMP error report of `type` and `code` about a datagram from `sender` to
// `to`, sent to the sender from a raw socket, as a router or the printer's
// system would send it; false when no raw socket could send it.
bool forgeIcmpReport(uint8_t type, uint8_t code, const sockaddr_in& sender, const sockaddr_in& to);

class FakeAgent {
public:
    typedef std::function<std::vector<AgentDatagram>(const Bytes& request, int index)> Responder;

    FakeAgent(const std::string& address, Responder responder);
    ~FakeAgent();
    FakeAgent(const FakeAgent&) = delete;
    FakeAgent& operator=(const FakeAgent&) = delete;

    std::vector<Bytes> requests();
    // The port each request came from, in the same order.
    std::vector<uint16_t> senderPorts();
    const std::string& address() const { return address_; }

private:
    void serve();

    std::string address_;
    Responder responder_;
    intptr_t socket_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Bytes> requests_;
    std::vector<uint16_t> senderPorts_;
    std::thread thread_;
};

// An address of 127.0.0.0/8 of the test's own, derived from its name, so tests
// that run in parallel do not share agents.
std::string testAddress(int salt = 0);
