// The engine's sockets on their own: what the network reports about one
// printer reaches the check of that printer, whatever was sent after it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/sockets.h"
#include "snmp/messages.h"
#include "snmp/settings.h"
#include "support/engine_run.h"
#include "support/fake_agent.h"

namespace {

struct Heard {
    int32_t flight;
    std::string from;
    int received;
};
std::vector<Heard> heard;
uint8_t datagram[SNMP_RECEIVE_SIZE];

void hear(void*, const EngineArrival& arrival) {
    heard.push_back({arrival.flight, arrival.from.sin_family == AF_INET ? inet_ntoa(arrival.from.sin_addr) : "",
                     arrival.received});
}

sockaddr_in agentAt(const std::string& address) {
    sockaddr_in agent;
    std::memset(&agent, 0, sizeof agent);
    agent.sin_family = AF_INET;
    agent.sin_port = htons(161);
    agent.sin_addr.s_addr = inet_addr(address.c_str());
    return agent;
}

// A refusal whose pending error the next send on the socket took (Linux
// tells a socket's error once, to whichever call comes first: here the send
// to a silent printer) still waits in the error queue, and epoll says so only
// as EPOLLERR: it is handed on, for the refused printer, and then nothing is.
TEST(EngineSockets, AReportIsHandedOnWhenASendToAnotherPrinterTookItsError) {
    FakeAgent silent(testAddress(), [](const Bytes&, int) { return std::vector<AgentDatagram>(); });
    const std::string closed = "127.14.6.1";  // no agent listens there
    EngineSockets& sockets = testEngineRoom().sockets;
    int failure = 0, systemError = 0;
    ASSERT_EQ(engineOpenGroups(sockets, 0, 1, SNMP_TIMEOUT_MILLISECONDS, failure, systemError), 1)
        << failure << " " << systemError;
    const uint8_t question[1] = {0x30};
    ASSERT_EQ(engineSendQuestion(sockets, 0, 0, 0, agentAt(closed), question, 1), 1);
    ASSERT_EQ(engineSendQuestion(sockets, 0, 1, 0, agentAt(silent.address()), question, 1), 1);
    heard.clear();
    // Waits as the engine does, looking again when the sockets ask for it,
    // until the report is heard or a second has gone.
    const int64_t end = udpNowMicroseconds() + 1000000;
    for (int64_t now = udpNowMicroseconds(); heard.empty() && now < end; now = udpNowMicroseconds()) {
        const int64_t look = engineNextLook(sockets, 0);
        const int64_t until = look != 0 && look < end ? look : end;
        engineWait(sockets, 0, until > now ? until - now : 0, datagram, hear, nullptr);  // a negative wait has no end
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].flight == 0 || (heard[0].flight < 0 && heard[0].from == closed))
        << heard[0].flight << " " << heard[0].from;
    EXPECT_EQ(heard[0].received, UDP_REFUSED);
    heard.clear();
    engineWait(sockets, 0, 0, datagram, hear, nullptr);
    EXPECT_TRUE(heard.empty());
    engineCheckEnded(sockets, 0, 0);
    engineCheckEnded(sockets, 0, 1);
    engineCloseGroups(sockets, 0);
    // The send after the refusal went.
    for (int waited = 0; silent.requests().empty() && waited < 100; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(silent.requests().size(), 1u);
}

}  // namespace
