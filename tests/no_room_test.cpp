// A send the system has no room for (ENOBUFS) is no attempt made, in a single
// check and in the engine alike: the same attempt goes again when there is
// room, and only no room for as long as a wait fails it. The test thread moves
// into a network namespace of its own whose loopback queue drops everything to
// the printer's block until the test gives it room (Linux only: Wine hears no
// ENOBUFS).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "check/findings.h"
#include "check/printer_check.h"
#include "support/engine_run.h"
#include "support/fake_printer.h"

namespace {

const char* const printerAddress = "127.15.250.1";

void run(const char* command) { ASSERT_EQ(std::system(command), 0) << command; }

// This thread's own network, threads it starts and commands it runs included.
// The room is given and taken by a tc that runs from the start and reads its
// commands as they come, so that no fork or shell stands between the moment
// and the queue's change, however loaded the machine.
class NetworkWithoutRoom {
public:
    explicit NetworkWithoutRoom(bool room = false) {
        original_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        EXPECT_GE(original_, 0);
        EXPECT_EQ(unshare(CLONE_NEWNET), 0);
        run("ip link set lo up");
        // A queue for what goes to 127.15.250.0/24, of no room at all unless
        // asked; the rest goes past it.
        const std::string setUp = std::string("tc qdisc add dev lo root handle 1: htb && "
                                              "tc class add dev lo parent 1: classid 1:1 htb rate 1gbit 2>/dev/null && "
                                              "tc qdisc add dev lo parent 1:1 handle 10: pfifo limit ") +
                                  (room ? "1000" : "0") +
                                  " && tc filter add dev lo parent 1: protocol ip u32 match ip dst 127.15.250.0/24 "
                                  "flowid 1:1";
        run(setUp.c_str());
        tc_ = popen("tc -force -batch -", "w");
        EXPECT_NE(tc_, nullptr);
    }
    ~NetworkWithoutRoom() {
        for (std::thread& change : changes_) change.join();
        if (tc_ != nullptr) {
            EXPECT_EQ(pclose(tc_), 0);
        }
        if (original_ >= 0) {
            setns(original_, CLONE_NEWNET);
            close(original_);
        }
    }
    void roomAfter(int milliseconds) { changeAfter(milliseconds, 1000); }
    void noRoomAfter(int milliseconds) { changeAfter(milliseconds, 0); }

private:
    void changeAfter(int milliseconds, int limit) {
        FILE* tc = tc_;
        changes_.emplace_back([tc, milliseconds, limit] {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            std::fprintf(tc, "qdisc change dev lo parent 1:1 handle 10: pfifo limit %d\n", limit);
            std::fflush(tc);
        });
    }

    int original_ = -1;
    FILE* tc_ = nullptr;
    std::vector<std::thread> changes_;
};

struct NoRoomCase {
    const char* what;
    int attempts;
    int waitMilliseconds;
    int roomAfterMilliseconds;
    CheckResult result;
    const char* finding;
    size_t requests;       // what reached the printer
    double endsBefore;     // seconds
};

const NoRoomCase cases[] = {
    {"room soon: the first attempt is answered", 2, 1000, 300, CHECK_OK, "", 6, 0.9},
    // Attempt 1 gives up at 300 ms; attempt 2 has until 600 ms to find room.
    {"no room for longer than a wait: that attempt fails unsent, the next goes", 2, 300, 350, CHECK_OK, "", 6,
     0.9},
    {"no room for every attempt's wait: not sent, told in words with the system's code", 2, 200, 700,
     CHECK_NO_ANSWER,
     "question 1 enterprises: unreachable (the request cannot be sent: this computer has no buffer space left for "
     "the request, error 105)",
     0, 0.6},
};

struct Seen {
    CheckResult result;
    std::string finding;
    size_t requests;
    double seconds;
};

Seen checkWithoutRoom(const NoRoomCase& c, bool engine) {
    NetworkWithoutRoom network;
    FakePrinter printer(printerAddress, passingPrinter());
    const SnmpSettings settings = settingsWith(c.attempts, c.waitMilliseconds);
    network.roomAfter(c.roomAfterMilliseconds);
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    const EngineOutcome outcome =
        engine ? runThroughEngine({printerAddress}, 1, 1000, settings)[0] : runSingleCheck(printerAddress, settings);
    seen.result = outcome.result;
    seen.finding = outcome.finding;
    seen.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seen.requests = printer.requests().size();
    return seen;
}

TEST(NoRoom, ASendWithoutRoomIsNoAttemptMade) {
    for (const NoRoomCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool engine : {false, true}) {
            SCOPED_TRACE(engine ? "engine" : "single check");
            const Seen seen = checkWithoutRoom(c, engine);
            EXPECT_EQ(seen.result, c.result);
            EXPECT_EQ(seen.finding, c.finding);
            EXPECT_EQ(seen.requests, c.requests);
            EXPECT_LT(seen.seconds, c.endsBefore);
        }
    }
}

// The console program's trace says once why attempt 1 waits, and there is no
// attempt 2.
TEST(NoRoom, TheTraceSaysWhyTheRequestWaits) {
    NetworkWithoutRoom network;
    FakePrinter printer(printerAddress, passingPrinter());
    network.roomAfter(300);
    FILE* program = popen(QVX_CLI_PATH " --verbose --attempts 2 --timeout 1 127.15.250.1 2>&1", "r");
    ASSERT_NE(program, nullptr);
    std::string trace;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, program)) > 0;) trace.append(chunk, got);
    EXPECT_EQ(pclose(program), 0) << trace;
    const std::string waits =
        "  attempt 1 of 2: no room for the request now (No buffer space available); sent when there is room, for up "
        "to 1 s\n";
    const size_t first = trace.find(waits);
    EXPECT_NE(first, std::string::npos) << trace;
    EXPECT_EQ(trace.find(waits, first + 1), std::string::npos) << trace;
    EXPECT_EQ(trace.find("attempt 2 of 2"), std::string::npos) << trace;
}

// A probe that finds no room goes when there is room, as a request does; one
// without room for as long as a wait is not sent, and the finding says so
// rather than that no probe was answered. The printer stays silent; attempt 1
// goes while there is room, which is gone before its wait of 300 ms ends. The
// single check sends the probes before attempt 2, the engine attempt 2 first;
// either way the probes wait for room for a wait, and attempt 2 for a wait
// after that, so both say the same.
TEST(NoRoom, AProbeWithoutRoomGoesWhenThereIsRoom) {
    const struct {
        const char* what;
        int roomAfterMilliseconds;
        const char* finding;
        size_t probes;     // what reached the printer
        size_t questions;
    } cases[] = {
        {"room at 450 ms: the probes and attempt 2 go then", 450,
         "question 1 enterprises: silent (2 attempts of 0.3 s); no answer to SNMPv2c or SNMPv3 either", 2, 2},
        {"room at 750 ms, after a wait's time: the probes not sent, attempt 2 goes then", 750,
         "question 1 enterprises: silent (2 attempts of 0.3 s); the probes could not be sent", 0, 2},
        {"room at 1050 ms, after two waits' time: neither the probes nor attempt 2 sent", 1050,
         "question 1 enterprises: unreachable (the request cannot be sent: this computer has no buffer space left "
         "for the request, error 105)",
         0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool engine : {false, true}) {
            SCOPED_TRACE(engine ? "engine" : "single check");
            NetworkWithoutRoom network(true);
            FakeAgent agent(printerAddress, [](const Bytes&, int) { return std::vector<AgentDatagram>{}; });
            network.noRoomAfter(150);
            network.roomAfter(c.roomAfterMilliseconds);
            const SnmpSettings settings = settingsWith(2, 300);
            const EngineOutcome outcome = engine ? runThroughEngine({printerAddress}, 1, 1000, settings)[0]
                                                 : runSingleCheck(printerAddress, settings);
            EXPECT_EQ(outcome.result, CHECK_NO_ANSWER);
            EXPECT_EQ(outcome.finding, c.finding);
            size_t probes = 0, questions = 0;
            for (const Bytes& datagram : agent.requests()) ++(isProbe(datagram) ? probes : questions);
            EXPECT_EQ(probes, c.probes);
            EXPECT_EQ(questions, c.questions);
        }
    }
}

// Where a turn of the rate is about as long as a wait (10 datagrams a second,
// waits of 0.2 s), the engine holds a last attempt back for its probes; a
// probe that finds no room lets the attempt go on to its own wait for room,
// so that no room for longer than two waits fails it then, as in the single
// check, and not only once there is room again (here at 1.5 s).
TEST(NoRoom, AnAttemptHeldForItsProbesStillEndsWithoutRoom) {
    for (bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "engine" : "single check");
        NetworkWithoutRoom network(true);
        FakeAgent agent(printerAddress, [](const Bytes&, int) { return std::vector<AgentDatagram>{}; });
        network.noRoomAfter(100);
        network.roomAfter(1500);
        const SnmpSettings settings = settingsWith(2, 200);
        const EngineOutcome outcome = engine ? runThroughEngine({printerAddress}, 1, 10, settings)[0]
                                             : runSingleCheck(printerAddress, settings);
        EXPECT_EQ(outcome.finding,
                  "question 1 enterprises: unreachable (the request cannot be sent: this computer has no buffer space "
                  "left for the request, error 105)");
        EXPECT_LT(outcome.endedAfter, 1.2);
        EXPECT_EQ(agent.requests().size(), 1u);
    }
}

}  // namespace
