// The socket layer: what a connected socket learns from the network, what a
// socket shared by many printers learns of each, and which system codes mean
// which failure on each platform.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "snmp/udp.h"

#ifndef _WIN32
#include <unistd.h>
#endif
#include "support/fake_agent.h"

namespace {

sockaddr_in at(const std::string& address) {
    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(161);
    to.sin_addr.s_addr = inet_addr(address.c_str());
    return to;
}

// Sends one octet and waits; what came back, or why nothing did.
int askOnce(const std::string& address, uint8_t* buffer, int capacity, int& openResult) {
    UdpSocket s;
    openResult = udpOpen(s, at(address), 1000);
    if (openResult != 0) return openResult;
    const uint8_t probe[1] = {0x30};
    int result = udpSend(s, probe, 1);
    if (result == 1) {
        sockaddr_in from;
        result = udpReceive(s, buffer, capacity, from, 1000);
    }
    udpClose(s);
    return result;
}

TEST(Udp, ConnectedSocketLearnsWhatTheNetworkSays) {
    FakeAgent agent(testAddress(), [](const Bytes&, int) {
        return std::vector<AgentDatagram>{AgentDatagram{Bytes(100, 0x41), "", 161}};
    });
    uint8_t buffer[200];
    int opened;
    // A datagram longer than the buffer is never taken as a shorter one.
    EXPECT_EQ(askOnce(agent.address(), buffer, 50, opened), UDP_DATAGRAM_TOO_LONG);
    EXPECT_EQ(askOnce(agent.address(), buffer, 100, opened), 100);
    EXPECT_EQ(askOnce(agent.address(), buffer, 200, opened), 100);
    // Nothing listens: ICMP port unreachable ends the wait at once.
    EXPECT_EQ(askOnce("127.14.0.2", buffer, 200, opened), UDP_REFUSED);
}

// This host's own routes (tests/support/loopback-namespace) stop a request
// before it leaves: a connected socket cannot even be connected, a shared
// one's send fails, and both name the route alike. A broadcast address fails
// with the prohibit route's code, and is not taken for one.
TEST(Udp, LocalRoutesAreNamedForWhatTheyAre) {
    const struct {
        const char* address;
        int failure;
        int systemError;
    } cases[] = {
#ifdef _WIN32
        // Wine gives the system's codes, without the route's kind.
        {"127.15.255.2", UDP_HOST_UNREACHABLE, WSAEHOSTUNREACH},
        {"127.15.254.2", UDP_NET_UNREACHABLE, WSAENETUNREACH},
        {"127.15.253.2", UDP_FAILED, WSAEINVAL},
        {"127.15.252.2", UDP_FAILED, WSAEACCES},
        {"127.255.255.255", UDP_FAILED, WSAEACCES},
#else
        {"127.15.255.2", UDP_HOST_UNREACHABLE, EHOSTUNREACH},
        {"127.15.254.2", UDP_NET_UNREACHABLE, ENETUNREACH},
        {"127.15.253.2", UDP_BLACKHOLE_ROUTE, EINVAL},
        {"127.15.252.2", UDP_PROHIBIT_ROUTE, EACCES},
        {"127.255.255.255", UDP_FAILED, EACCES},
#endif
    };
#ifdef _WIN32
    WSADATA data;
    WSAStartup(0x0202, &data);
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        uint8_t buffer[200];
        int opened;
        EXPECT_EQ(askOnce(c.address, buffer, sizeof buffer, opened), c.failure);
        EXPECT_EQ(opened, c.failure);
        EXPECT_EQ(udpSystemError(), c.systemError);
        UdpSocket shared;
        ASSERT_EQ(udpOpenShared(shared), 0);
        const uint8_t probe[1] = {0x30};
        EXPECT_EQ(udpSendTo(shared, at(c.address), probe, 1), c.failure);
        EXPECT_EQ(udpSystemError(), c.systemError);
        udpClose(shared);
    }
    char reason[160];
    udpDescribeSystemError(EHOSTUNREACH, reason, sizeof reason);
    EXPECT_GT(std::strlen(reason), 5u) << reason;
}

// What came to a shared socket within a second, by sender: each datagram's
// length or failure in the order they came.
std::map<std::string, std::vector<int>> collect(UdpSocket s, int capacity, int milliseconds = 1000) {
    std::map<std::string, std::vector<int>> got;
    uint8_t buffer[200];
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        sockaddr_in from;
        std::memset(&from, 0, sizeof from);
        uint32_t router = 0;
        const int received = udpReceiveAny(s, buffer, capacity, from, true, router);
        if (received == UDP_TIMED_OUT) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const std::string sender = from.sin_family == AF_INET
                                       ? std::string(inet_ntoa(from.sin_addr)) + ":" + std::to_string(ntohs(from.sin_port))
                                       : "nobody";
        got[sender].push_back(received);
    }
    return got;
}

TEST(Udp, SharedSocketTellsWhichPrinterEachAnswerAndRefusalConcerns) {
    FakeAgent agent(testAddress(), [](const Bytes&, int) {
        return std::vector<AgentDatagram>{AgentDatagram{Bytes(100, 0x41), "", 161}};
    });
    UdpSocket s;
    ASSERT_EQ(udpOpenShared(s), 0);
    const uint8_t probe[1] = {0x30};
    const char* closed[] = {"127.14.0.3", "127.14.0.4", "127.14.0.5"};
    EXPECT_EQ(udpSendTo(s, at(closed[0]), probe, 1), 1);
    EXPECT_EQ(udpSendTo(s, at(agent.address()), probe, 1), 1);
    EXPECT_EQ(udpSendTo(s, at(closed[1]), probe, 1), 1);
    // No route: the send fails at once, and nothing comes of it later.
    EXPECT_EQ(udpSendTo(s, at("127.15.255.3"), probe, 1), UDP_HOST_UNREACHABLE);
    EXPECT_EQ(udpSendTo(s, at(closed[2]), probe, 1), 1);
    EXPECT_EQ(udpSendTo(s, at(agent.address()), probe, 1), 1);
    std::map<std::string, std::vector<int>> got = collect(s, 50);
    // A datagram longer than the buffer is never taken as a shorter one.
    EXPECT_EQ(got[agent.address() + ":161"], (std::vector<int>{UDP_DATAGRAM_TOO_LONG, UDP_DATAGRAM_TOO_LONG}));
    got.erase(agent.address() + ":161");
#ifdef _WIN32
    // Wine tells a shared socket of no refusal; Windows, of each by its sender.
    for (const auto& entry : got) EXPECT_EQ(entry.second, std::vector<int>{UDP_REFUSED}) << entry.first;
#else
    std::map<std::string, std::vector<int>> refused;
    for (const char* address : closed) refused[std::string(address) + ":161"] = {UDP_REFUSED};
    EXPECT_EQ(got, refused);
#endif
    udpClose(s);
}

#ifndef _WIN32
// Where the socket sends from: this host, at the port it was given.
sockaddr_in sendsFrom(UdpSocket s) {
    sockaddr_in bound;
    std::memset(&bound, 0, sizeof bound);
    socklen_t length = sizeof bound;
    getsockname(s, reinterpret_cast<sockaddr*>(&bound), &length);
    sockaddr_in self = at("127.0.0.1");
    self.sin_port = bound.sin_port;
    return self;
}

// A shared socket hears the reports a connected one hears and no others, and
// both name each alike, so that a sweep finds what a single check finds: host
// and network unreachable (codes 0 and 1) from this host itself, as here, and
// time exceeded are left unsaid, as Linux leaves them unsaid to a connected
// socket (a router's are told, tests/router-report); the "hard" codes are
// heard by both, each for what it is.
TEST(Udp, SharedSocketHearsWhatAConnectedSocketHears) {
    const struct {
        uint8_t type, code;
        const char* address;
        int heard;  // by either socket; 0 for nothing
    } cases[] = {
        {3, 0, "127.14.0.20", 0},
        {3, 1, "127.14.0.21", 0},
        {3, 13, "127.14.0.22", UDP_PROHIBITED},
        {3, 3, "127.14.0.23", UDP_REFUSED},
        {3, 9, "127.14.0.24", UDP_NET_PROHIBITED},
        {3, 10, "127.14.0.25", UDP_HOST_PROHIBITED},
        {3, 4, "127.14.0.26", UDP_FRAGMENTATION_NEEDED},
        {3, 6, "127.14.0.27", UDP_NET_UNREACHABLE},
        {3, 7, "127.14.0.28", UDP_HOST_UNREACHABLE},
        {3, 2, "127.14.0.29", UDP_PROTOCOL_UNREACHABLE},
        {11, 0, "127.14.0.30", 0},
        {12, 0, "127.14.0.31", UDP_FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.code));
        UdpSocket shared, connected;
        ASSERT_EQ(udpOpenShared(shared), 0);
        ASSERT_EQ(udpOpenNonBlocking(connected, at(c.address)), 0);
        const uint8_t probe[1] = {0x30};
        // A silent address: nothing but the forged report answers.
        const sockaddr_in silent = at("127.12.0.21");
        ASSERT_EQ(udpSendTo(shared, silent, probe, 1), 1);
        ASSERT_TRUE(forgeIcmpReport(c.type, c.code, sendsFrom(shared), silent)) << "no raw socket";
        std::map<std::string, std::vector<int>> got = collect(shared, 200, 200);
        if (c.heard == 0) {
            EXPECT_TRUE(got.empty());
        } else {
            EXPECT_EQ(got, (std::map<std::string, std::vector<int>>{{"127.12.0.21:161", {c.heard}}}));
        }
        // The connected socket, about its own printer.
        ASSERT_TRUE(forgeIcmpReport(c.type, c.code, sendsFrom(connected), at(c.address)));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        uint8_t buffer[200];
        sockaddr_in from;
        EXPECT_EQ(udpReceiveNow(connected, buffer, sizeof buffer, from), c.heard == 0 ? UDP_TIMED_OUT : c.heard);
        // A report left unsaid leaves nothing behind for the send that follows.
        const uint8_t again[1] = {0x30};
        EXPECT_EQ(udpSend(connected, again, 1), 1);
        udpClose(shared);
        udpClose(connected);
    }
}
#endif

TEST(Udp, SystemCodesMeanTheirFailure) {
    const struct {
        int code;
        UdpFailure failure;
    } cases[] = {
#ifdef _WIN32
        {WSAETIMEDOUT, UDP_TIMED_OUT},       {WSAEMSGSIZE, UDP_DATAGRAM_TOO_LONG},
        {WSAECONNRESET, UDP_REFUSED},        {WSAECONNREFUSED, UDP_REFUSED},
        {WSAENETUNREACH, UDP_NET_UNREACHABLE}, {WSAENETDOWN, UDP_NET_UNREACHABLE},
        {WSAEHOSTUNREACH, UDP_HOST_UNREACHABLE}, {WSAEHOSTDOWN, UDP_HOST_UNREACHABLE},
        {WSAEACCES, UDP_FAILED},             {WSAENOBUFS, UDP_FAILED},
#else
        {ETIMEDOUT, UDP_TIMED_OUT},          {EAGAIN, UDP_TIMED_OUT},
        {EMSGSIZE, UDP_DATAGRAM_TOO_LONG},   {ECONNREFUSED, UDP_REFUSED},
        {ENETUNREACH, UDP_NET_UNREACHABLE},  {ENETDOWN, UDP_NET_UNREACHABLE},
        {EHOSTUNREACH, UDP_HOST_UNREACHABLE}, {EHOSTDOWN, UDP_HOST_UNREACHABLE},
        {EINVAL, UDP_BLACKHOLE_ROUTE},       {EACCES, UDP_PROHIBIT_ROUTE},
        {ENOBUFS, UDP_FAILED},
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(udpFailureFor(c.code), c.failure) << c.code;
}

}  // namespace
