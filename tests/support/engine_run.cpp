#include "support/engine_run.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "check/findings.h"
#include "check/printer_check.h"
#include "engine/engine.h"

namespace {

EngineRoom engineRoom;
std::mutex feedLock;
std::vector<uint32_t> feedAddresses;
std::vector<EngineOutcome>* feedOutcomes;
std::vector<CheckRecord> feedRecords;
std::function<void(size_t)> feedOnEnded;
size_t feedNext;
bool (*feedOnLink)(uint32_t address);
std::chrono::steady_clock::time_point feedStarted;

double sinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - feedStarted).count();
}

EngineFeedAnswer next(void*, int, uint32_t& id, uint32_t& address, CheckRecord*& record) {
    std::lock_guard<std::mutex> lock(feedLock);
    if (feedNext == feedAddresses.size()) return FEED_NONE;
    id = static_cast<uint32_t>(feedNext++);
    address = feedAddresses[id];
    record = &feedRecords[id];
    (*feedOutcomes)[id].startedAfter = sinceStart();
    return FEED_CHECK;
}

void tell(EngineOutcome& outcome, const CheckRecord& record, int paced) {
    outcome.ended = true;
    outcome.endedAfter = sinceStart();
    outcome.result = record.result;
    outcome.record = record;
    outcome.paced = paced;
    char text[FINDING_TEXT_CAPACITY];
    formatFinding(record.finding, text, sizeof text);
    outcome.finding = text;
    char line[CHECK_LINE_CAPACITY] = "";
    if (record.result == CHECK_OK) composeIdentificationLine(record, line);
    outcome.line = line;
}

void ended(void*, uint32_t id, const CheckRecord& record, int paced) {
    {
        std::lock_guard<std::mutex> lock(feedLock);
        tell((*feedOutcomes)[id], record, paced);
    }
    if (feedOnEnded) feedOnEnded(id);
}

bool onLinkAddress(void*, uint32_t address) { return feedOnLink(address); }

}  // namespace

EngineRoom& testEngineRoom() { return engineRoom; }

SnmpSettings settingsWith(int attempts, int timeoutMilliseconds) {
    SnmpSettings settings = snmpDefaultSettings();
    EXPECT_TRUE(snmpSetAttempts(settings, attempts));
    EXPECT_TRUE(snmpSetTimeoutMilliseconds(settings, timeoutMilliseconds));
    return settings;
}

std::vector<EngineOutcome> runThroughEngine(const std::vector<std::string>& addresses, int inFlight, int rate,
                                            const SnmpSettings& settings, int threads,
                                            std::function<void(size_t index)> onEnded,
                                            bool (*onLink)(uint32_t address), int onLinkWaiting) {
    std::vector<EngineOutcome> outcomes(addresses.size());
    feedAddresses.clear();
    for (const std::string& address : addresses) feedAddresses.push_back(ntohl(inet_addr(address.c_str())));
    feedRecords.assign(addresses.size(), CheckRecord{});
    feedOutcomes = &outcomes;
    feedOnEnded = onEnded;
    feedNext = 0;
    feedOnLink = onLink;
    feedStarted = std::chrono::steady_clock::now();
    std::vector<std::thread> running;
    for (int thread = 0; thread < threads; ++thread)
        running.emplace_back(runEngine, std::ref(engineRoom), thread, threads, inFlight, rate,
                             EngineFeed{nullptr, next, ended, onLink != nullptr ? onLinkAddress : nullptr,
                                        onLinkWaiting, nullptr},
                             std::cref(settings));
    for (std::thread& thread : running) thread.join();
    feedOutcomes = nullptr;
    feedOnEnded = nullptr;
    return outcomes;
}

EngineOutcome runSingleCheck(const std::string& address, const SnmpSettings& settings) {
    static CheckRecord record;
    static SnmpReplyRoom room;
    EngineOutcome outcome;
    feedStarted = std::chrono::steady_clock::now();
    askPrinter(ntohl(inet_addr(address.c_str())), record, settings, room);
    tell(outcome, record, 0);
    return outcome;
}
