#include "support/fake_agent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
typedef SOCKET RawSocket;
static void closeRaw(RawSocket s) { closesocket(s); }
// Under Wine the Linux side of the machine is drive Z:.
static const char* const interfaceList = "Z:\\proc\\net\\dev";
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
typedef int RawSocket;
static void closeRaw(RawSocket s) { close(s); }
static const char* const interfaceList = "/proc/net/dev";
#endif

namespace {

// True when loopback is the only interface: nothing sent can leave the machine.
bool loopbackOnly() {
    std::FILE* f = std::fopen(interfaceList, "r");
    // An unreadable list counts as not isolated, so the agent refuses to start.
    if (f == nullptr) return false;
    char line[512];
    int interfaces = 0;
    bool onlyLo = true;
    while (std::fgets(line, sizeof line, f)) {
        char* colon = std::strchr(line, ':');
        // The heading lines of the list have no colon; interface lines look like "  lo: 1234 ...",
        // with the name padded by spaces.
        if (colon == nullptr) continue;
        *colon = 0;
        const char* name = line;
        while (*name == ' ') ++name;
        ++interfaces;
        if (std::strcmp(name, "lo") != 0) onlyLo = false;
    }
    std::fclose(f);
    // Requiring at least one interface keeps an empty list from passing as loopback only.
    return interfaces > 0 && onlyLo;
}

sockaddr_in endpoint(const std::string& address, uint16_t port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr(address.c_str());
    return a;
}

// On failure this records a test failure without ending the test and returns -1, which callers
// must check. On success the caller owns the socket and closes it.
RawSocket boundSocket(const std::string& address, uint16_t port) {
    RawSocket s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = endpoint(address, port);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        closeRaw(s);
        ADD_FAILURE() << "cannot bind " << address << ":" << port;
        return static_cast<RawSocket>(-1);
    }
    return s;
}

}  // namespace

FakeAgent::FakeAgent(const std::string& address, Responder responder)
    : address_(address), responder_(std::move(responder)) {
#ifdef _WIN32
    WSADATA data;
    WSAStartup(0x0202, &data);
#endif
    if (address.compare(0, 4, "127.") != 0 || !loopbackOnly()) {
        ADD_FAILURE() << "fake agents run only on 127.0.0.0/8 inside a loopback-only network "
                         "namespace: start the tests with tests/run";
        return;
    }
    RawSocket s = boundSocket(address, 161);
    if (s == static_cast<RawSocket>(-1)) return;
#ifdef _WIN32
    // Windows takes this timeout in milliseconds, the other branch in seconds and microseconds;
    // both come to 50 ms. Without it serve would block in recvfrom and not notice stopping_.
    DWORD timeout = 50;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
#else
    timeval timeout{0, 50000};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
#endif
    socket_ = static_cast<intptr_t>(s);
    // Started last, because serve reads socket_ as soon as it runs.
    thread_ = std::thread(&FakeAgent::serve, this);
}

FakeAgent::~FakeAgent() {
    // The order matters: raise the flag, wait for the thread, then close. Closing first would pull
    // the socket from under a running recvfrom. An agent that never started has no thread to join.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (socket_ != -1) closeRaw(static_cast<RawSocket>(socket_));
}

// Returns a copy taken under the lock, so the test can examine it while the agent goes on
// receiving.
std::vector<Bytes> FakeAgent::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<uint16_t> FakeAgent::senderPorts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return senderPorts_;
}

void FakeAgent::serve() {
    RawSocket s = static_cast<RawSocket>(socket_);
    while (!stopping_) {
        uint8_t buffer[2048];
        sockaddr_in from;
#ifdef _WIN32
        int fromLength = sizeof from;
        int n = recvfrom(s, reinterpret_cast<char*>(buffer), sizeof buffer, 0,
                         reinterpret_cast<sockaddr*>(&from), &fromLength);
#else
        socklen_t fromLength = sizeof from;
        ssize_t n = recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
#endif
        if (n < 0) continue;
        Bytes request(buffer, buffer + n);
        int index;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
            senderPorts_.push_back(ntohs(from.sin_port));
            index = static_cast<int>(requests_.size()) - 1;
        }
        for (const AgentDatagram& d : responder_(request, index)) {
            if (d.refusedAfterMilliseconds >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(d.refusedAfterMilliseconds));
                EXPECT_TRUE(forgeIcmpReport(3, 3, from, endpoint(address_, 161))) << "no raw socket";
                continue;
            }
            bool own = d.fromAddress.empty() && d.fromPort == 161;
            RawSocket out = own ? s : boundSocket(d.fromAddress.empty() ? address_ : d.fromAddress, d.fromPort);
            if (out == static_cast<RawSocket>(-1)) continue;
            sendto(out, reinterpret_cast<const char*>(d.octets.data()), static_cast<int>(d.octets.size()), 0,
                   reinterpret_cast<sockaddr*>(&from), sizeof from);
            if (!own) closeRaw(out);
        }
    }
}

bool forgeIcmpReport(uint8_t type, uint8_t code, const sockaddr_in& sender, const sockaddr_in& to) {
    RawSocket raw = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (raw == static_cast<RawSocket>(-1)) return false;
    // The type and code, then the datagram's IP header and first 8 octets.
    uint8_t packet[8 + 20 + 8] = {type, code};
    uint8_t* original = packet + 8;
    original[0] = 0x45;
    original[3] = 28;
    original[8] = 64;
    original[9] = IPPROTO_UDP;
    std::memcpy(original + 12, &sender.sin_addr.s_addr, 4);
    std::memcpy(original + 16, &to.sin_addr.s_addr, 4);
    std::memcpy(original + 20, &sender.sin_port, 2);
    std::memcpy(original + 22, &to.sin_port, 2);
    original[25] = 8 + 1;
    uint32_t sum = 0;
    for (size_t i = 0; i < sizeof packet; i += 2) sum += static_cast<uint32_t>(packet[i] << 8 | packet[i + 1]);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    packet[2] = static_cast<uint8_t>(~sum >> 8);
    packet[3] = static_cast<uint8_t>(~sum);
    sockaddr_in reportTo = endpoint("127.0.0.1", 0);
    reportTo.sin_addr = sender.sin_addr;
    const bool sent = sendto(raw, reinterpret_cast<const char*>(packet), sizeof packet, 0,
                             reinterpret_cast<sockaddr*>(&reportTo), sizeof reportTo) ==
                      static_cast<int>(sizeof packet);
    closeRaw(raw);
    return sent;
}

std::string testAddress(int salt) {
#ifdef _WIN32
    // Wine binds any loopback address but 127.0.0.1 as 0.0.0.0, so there every
    // agent shares 127.0.0.1:161 and the tests run one after another.
    (void)salt;
    return "127.0.0.1";
#endif
    // There is a current test only while one runs, so this must be called from inside a test.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // An FNV-1a hash with the salt mixed into its start value, so one test can have several
    // agents. The unsigned arithmetic wraps by design, and the same name and salt give the same
    // address on every run.
    uint32_t h = 2166136261u + static_cast<uint32_t>(salt) * 16777619u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    char text[32];
    // 127.0.0.0 to 127.15.255.255 are left to tests with addresses of their own:
    // the console program's tests sweep whole blocks there, which must stay silent.
    std::snprintf(text, sizeof text, "127.%u.%u.%u", 16 + (h >> 16) % 239, (h >> 8) & 255, 1 + (h & 255) % 254);
    return text;
}
