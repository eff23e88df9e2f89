// Checks run through the engine for the tests, as a sweep runs them: each
// address's result, finding and line, with when it started and ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/check_steps.h"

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

// Runs the addresses (dotted) on `threads` engine threads, `inFlight` at
// once, at `rate`; `onEnded` (if any) runs on the engine's thread as each
// check ends, before the next step. `onLink` and `onLinkWaiting` as the
// engine's feed has them.
std::vector<EngineOutcome> runThroughEngine(const std::vector<std::string>& addresses, int inFlight, int rate,
                                            int threads = 1,
                                            std::function<void(size_t index)> onEnded = nullptr,
                                            bool (*onLink)(uint32_t address) = nullptr, int onLinkWaiting = 0);
