// Checks run for the tests through the engine, as a sweep runs them, or one
// question at a time, as the dialog and --jobs 1 run them: each address's
// result, finding and line, with when it started and ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/check_steps.h"
#include "engine/room.h"
#include "snmp/settings.h"

struct EngineOutcome {
    bool ended = false;
    CheckResult result = CHECK_OK;
    std::string finding;   // as the console writes it
    std::string line;
    CheckRecord record{};
    int paced = 0;            // datagrams that took their turn at the rate
    double startedAfter = 0;  // seconds from the run's start
    double endedAfter = 0;
};

// What the engine keeps, for every test that runs it, one run at a time, as a
// sweep's record holds it for the sweep's.
EngineRoom& testEngineRoom();

// The default settings with these attempts and wait.
SnmpSettings settingsWith(int attempts, int timeoutMilliseconds);

// Runs the addresses (dotted) on `threads` engine threads, `inFlight` at
// once, at `rate`, asked as `settings` say; `onEnded` (if any) runs on the
// engine's thread as each check ends, before the next step. `onLink` and
// `onLinkWaiting` as the engine's feed has them.
std::vector<EngineOutcome> runThroughEngine(const std::vector<std::string>& addresses, int inFlight, int rate,
                                            const SnmpSettings& settings = snmpDefaultSettings(), int threads = 1,
                                            std::function<void(size_t index)> onEnded = nullptr,
                                            bool (*onLink)(uint32_t address) = nullptr, int onLinkWaiting = 0);

// Checks the address (dotted) one question at a time on this thread.
EngineOutcome runSingleCheck(const std::string& address, const SnmpSettings& settings = snmpDefaultSettings());
