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

#include "check/findings.h"
#include "check/printer_check.h"
#include "support/engine_run.h"
#include "support/fake_printer.h"

namespace {

const char* const printerAddress = "127.15.250.1";

void run(const char* command) { ASSERT_EQ(std::system(command), 0) << command; }

// This thread's own network, threads it starts and commands it runs included.
class NetworkWithoutRoom {
public:
    NetworkWithoutRoom() {
        original_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        EXPECT_GE(original_, 0);
        EXPECT_EQ(unshare(CLONE_NEWNET), 0);
        run("ip link set lo up");
        // A queue of no room at all for what goes to 127.15.250.0/24; the
        // rest goes past it.
        run("tc qdisc add dev lo root handle 1: htb && "
            "tc class add dev lo parent 1: classid 1:1 htb rate 1gbit 2>/dev/null && "
            "tc qdisc add dev lo parent 1:1 handle 10: pfifo limit 0 && "
            "tc filter add dev lo parent 1: protocol ip u32 match ip dst 127.15.250.0/24 flowid 1:1");
    }
    ~NetworkWithoutRoom() {
        if (room_.joinable()) room_.join();
        if (original_ >= 0) {
            setns(original_, CLONE_NEWNET);
            close(original_);
        }
    }
    void roomAfter(int milliseconds) {
        room_ = std::thread([milliseconds] {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            run("tc qdisc change dev lo parent 1:1 handle 10: pfifo limit 1000");
        });
    }

private:
    int original_ = -1;
    std::thread room_;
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
    {"no room for longer than a wait: that attempt fails unsent, the next goes", 2, 200, 350, CHECK_OK, "", 6,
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

}  // namespace
