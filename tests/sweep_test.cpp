// The sweep as a front end drives it: results as they become known and in the
// order of the list, progress while it runs, an interruption from another
// thread, and one record run again.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_printer.h"
#include "sweep/sweep.h"

namespace {

Sweep sweep;
AddressList addresses;

// What the sweep told, in the order it told it.
struct Told {
    std::mutex lock;
    std::vector<std::string> events;  // "known 3", "asking 1"
    std::vector<std::thread::id> threads;
    std::vector<bool> askedAt;  // with each "asking": whether the address was asked
};

void known(void* context, uint32_t index) {
    Told& told = *static_cast<Told*>(context);
    std::lock_guard<std::mutex> hold(told.lock);
    told.events.push_back("known " + std::to_string(index));
    told.threads.push_back(std::this_thread::get_id());
}

void asking(void* context, uint32_t index, const char*, const CheckedAddress& check) {
    Told& told = *static_cast<Told*>(context);
    std::lock_guard<std::mutex> hold(told.lock);
    told.events.push_back("asking " + std::to_string(index));
    told.threads.push_back(std::this_thread::get_id());
    told.askedAt.push_back(check.record.asked);
}

std::vector<std::string> toldSoFar(Told& told) {
    std::lock_guard<std::mutex> hold(told.lock);
    return told.events;
}

void listAddresses(const std::vector<std::string>& texts) {
    clearAddressList(addresses);
    for (const std::string& text : texts) ASSERT_EQ(addAddressArgument(addresses, text.c_str(), true), ADDRESS_FINE);
}

SweepSettings quickSettings(int attempts, int timeoutMilliseconds) {
    SweepSettings settings;
    setSweepDefaults(settings);
    settings.addresses = &addresses;
    settings.attempts = attempts;
    settings.timeoutMilliseconds = timeoutMilliseconds;
    return settings;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<AgentDatagram> nothing(const Bytes&, int) { return {}; }

// 127.0.0.0/12 is left to tests with addresses of their own; nothing listens here.
const char* const CLOSED = "127.9.61.7";

// A silent printer first: the printer and the closed port behind it are told
// as soon as they are known, and the in-order wait still gives every result
// in the order of the list.
TEST(Sweep, ResultsComeAsKnownAndInTheOrderOfTheList) {
    FakeAgent silent(testAddress(1), nothing);
    FakePrinter printer(testAddress(2), passingPrinter());
    listAddresses({silent.address(), printer.address(), CLOSED});
    Told told;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(startSweep(sweep, quickSettings(1, 500), SweepEvents{&told, known, nullptr}), SWEEP_STARTED);
    EXPECT_EQ(sweepPlan(sweep).total, 3u);
    std::vector<double> waited;
    for (uint32_t index = 0; index < 3; ++index) {
        ASSERT_EQ(waitForResult(sweep, index, -1), SWEEP_RESULT_KNOWN) << index;
        waited.push_back(secondsSince(start));
    }
    endSweep(sweep);
    // The silent one holds back the in-order wait, never the others' news.
    EXPECT_GE(waited[0], 0.5);
    std::vector<std::string> events = toldSoFar(told);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], "known 0");
    const CheckedAddress* first = sweepResult(sweep, 0);
    const CheckedAddress* second = sweepResult(sweep, 1);
    const CheckedAddress* third = sweepResult(sweep, 2);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->record.result, CHECK_NO_ANSWER);
    EXPECT_EQ(first->record.finding.kind, FINDING_SILENT);
    EXPECT_EQ(second->record.result, CHECK_OK);
    char line[CHECK_LINE_CAPACITY];
    composeIdentificationLine(second->record, line);
    EXPECT_EQ(std::string(line), "1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87");
    EXPECT_EQ(third->record.result, CHECK_NO_ANSWER);
    EXPECT_EQ(third->record.finding.kind, FINDING_REFUSED);
    const ProgressCounts done = readSweepProgress(sweep);
    EXPECT_EQ(done.total, 3u);
    EXPECT_EQ(done.checked, 3u);
    EXPECT_EQ(done.suitable, 1u);
}

// "Abbrechen" in a run of silent printers: every wait returns and the threads
// are gone within 0.2 s; what came stays, the rest reads as not checked, and
// no result is told after the interruption. The same record then runs again.
TEST(Sweep, InterruptionStopsSoonKeepsWhatCameAndTheRecordRunsAgain) {
    FakePrinter printer(testAddress(0), passingPrinter());
    std::vector<std::unique_ptr<FakeAgent>> silent;
    std::vector<std::string> texts = {printer.address()};
    for (int i = 1; i <= 8; ++i) {
        silent.emplace_back(new FakeAgent(testAddress(i), nothing));
        texts.push_back(silent.back()->address());
    }
    // As typed, which is not always as the four numbers read.
    texts.back().insert(texts.back().rfind('.') + 1, "0");
    listAddresses(texts);
    Told told;
    ASSERT_EQ(startSweep(sweep, quickSettings(3, 5000), SweepEvents{&told, known, nullptr}), SWEEP_STARTED);
    ASSERT_EQ(waitForResult(sweep, 0, 5000), SWEEP_RESULT_KNOWN);
    EXPECT_EQ(waitForResult(sweep, 1, 300), SWEEP_STILL_RUNNING);
    const ProgressCounts during = readSweepProgress(sweep);
    EXPECT_EQ(during.total, 9u);
    EXPECT_EQ(during.checked, 1u);
    EXPECT_EQ(during.suitable, 1u);
    EXPECT_GE(during.elapsedMilliseconds, 300u);
    // Eight silent checks in flight at once: some 15 s of three waits.
    EXPECT_GT(during.leftMilliseconds, 10000);
    EXPECT_LT(during.leftMilliseconds, 20000);

    SweepWait seen = SWEEP_RESULT_KNOWN;
    std::thread waiter([&] { seen = waitForResult(sweep, 1, -1); });
    const auto pressed = std::chrono::steady_clock::now();
    std::thread([&] { interruptSweep(sweep); }).join();
    waiter.join();
    endSweep(sweep);
    EXPECT_LT(secondsSince(pressed), 0.2);
    EXPECT_EQ(seen, SWEEP_INTERRUPTED);
    EXPECT_EQ(waitForResult(sweep, 0, 0), SWEEP_INTERRUPTED);
    ASSERT_NE(sweepResult(sweep, 0), nullptr);
    EXPECT_EQ(sweepResult(sweep, 0)->record.result, CHECK_OK);
    char dotted[DOTTED_CAPACITY];
    for (uint32_t index = 1; index < 9; ++index) {
        EXPECT_EQ(sweepResult(sweep, index), nullptr) << index;
        EXPECT_EQ(std::string(sweepAddressGiven(sweep, index, dotted)), texts[index]);
    }
    EXPECT_EQ(toldSoFar(told), std::vector<std::string>{"known 0"});

    // Again, with other addresses: nothing of the run before shows.
    listAddresses({CLOSED, "127.9.61.0/30"});
    Told again;
    ASSERT_EQ(startSweep(sweep, quickSettings(1, 500), SweepEvents{&again, known, nullptr}), SWEEP_STARTED);
    for (uint32_t index = 0; index < 3; ++index) ASSERT_EQ(waitForResult(sweep, index, -1), SWEEP_RESULT_KNOWN);
    endSweep(sweep);
    EXPECT_EQ(sweepPlan(sweep).total, 3u);
    const char* const expected[] = {CLOSED, "127.9.61.1", "127.9.61.2"};
    for (uint32_t index = 0; index < 3; ++index) {
        EXPECT_EQ(sweepResult(sweep, index)->record.result, CHECK_NO_ANSWER);
        EXPECT_EQ(std::string(sweepAddressGiven(sweep, index, dotted)), expected[index]);
    }
    EXPECT_EQ(toldSoFar(again).size(), 3u);
}

// An interruption before the run, such as a click that came late for the run
// before, is not carried into it.
TEST(Sweep, InterruptionBeforeTheRunIsNotCarriedIntoIt) {
    FakePrinter printer(testAddress(), passingPrinter());
    listAddresses({printer.address()});
    interruptSweep(sweep);
    ASSERT_EQ(startSweep(sweep, quickSettings(1, 500), SweepEvents{}), SWEEP_STARTED);
    ASSERT_EQ(waitForResult(sweep, 0, 5000), SWEEP_RESULT_KNOWN);
    endSweep(sweep);
    EXPECT_EQ(sweepResult(sweep, 0)->record.result, CHECK_OK);
}

// With the trace the checks go one at a time on one thread, each announced
// after its resolving and before its questions; a name that does not resolve
// is announced as not asked. Interrupted, the wait returns at once, though
// the check asked in turn goes on to its end.
TEST(Sweep, TraceAnnouncesEachCheckInTurn) {
    FakePrinter printer(testAddress(1), passingPrinter());
    FakeAgent silent(testAddress(2), nothing);
    listAddresses({printer.address(), "drucker.invalid", CLOSED, silent.address()});
    Told told;
    SweepSettings settings = quickSettings(1, 1000);
    settings.trace = true;
    ASSERT_EQ(startSweep(sweep, settings, SweepEvents{&told, known, asking}), SWEEP_STARTED);
    EXPECT_EQ(sweepPlan(sweep).jobs, 1);
    for (uint32_t index = 0; index < 3; ++index) ASSERT_EQ(waitForResult(sweep, index, 5000), SWEEP_RESULT_KNOWN);
    ASSERT_EQ(waitForResult(sweep, 3, 200), SWEEP_STILL_RUNNING);
    const auto pressed = std::chrono::steady_clock::now();
    interruptSweep(sweep);
    EXPECT_EQ(waitForResult(sweep, 3, -1), SWEEP_INTERRUPTED);
    EXPECT_LT(secondsSince(pressed), 0.2);
    endSweep(sweep);
    EXPECT_EQ(sweepResult(sweep, 3), nullptr);
    Told& t = told;
    const std::vector<std::string> expected = {"asking 0", "known 0", "asking 1", "known 1",
                                               "asking 2", "known 2", "asking 3"};
    EXPECT_EQ(t.events, expected);
    EXPECT_EQ(t.askedAt, (std::vector<bool>{true, false, true, true}));
    for (std::thread::id thread : t.threads) EXPECT_EQ(thread, t.threads[0]);
    EXPECT_EQ(sweepResult(sweep, 1)->record.result, CHECK_HOST_NOT_RESOLVED);
}

// Attempts, wait or communities the client cannot take start nothing.
TEST(Sweep, SettingsOutOfRangeStartNothing) {
    listAddresses({CLOSED});
    const struct {
        const char* what;
        int attempts;
        int timeoutMilliseconds;
        const char* community;
    } cases[] = {
        {"no attempt", 0, 500, nullptr},
        {"eleven attempts", 11, 500, nullptr},
        {"a wait of 50 ms", 1, 50, nullptr},
        {"a community of 33 octets", 1, 500, "abcdefghijklmnopqrstuvwxyz0123456"},
    };
    for (const auto& c : cases) {
        SweepSettings settings = quickSettings(c.attempts, c.timeoutMilliseconds);
        if (c.community != nullptr) {
            settings.communities[0] = c.community;
            settings.communityCount = 1;
        }
        Told told;
        EXPECT_EQ(startSweep(sweep, settings, SweepEvents{&told, known, nullptr}), SWEEP_SETTINGS_REFUSED) << c.what;
        endSweep(sweep);
        EXPECT_TRUE(toldSoFar(told).empty()) << c.what;
    }
}

}  // namespace
