// The progress line of a long run: its counts, the time elapsed, and the
// estimate of what is left.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cli/progress_line.h"
#include "engine/engine.h"
#include "snmp/settings.h"
#include "support/engine_run.h"
#include "sweep/progress.h"

namespace {

std::string line(uint32_t checked, uint32_t total, uint32_t suitable, uint64_t elapsedSeconds,
                 int64_t leftMilliseconds) {
    ProgressCounts counts = {total, checked, suitable, elapsedSeconds * 1000 + 999, leftMilliseconds};
    char text[PROGRESS_LINE_CAPACITY];
    formatProgress(counts, text, sizeof text);
    return text;
}

TEST(Progress, LineTellsCountsTimeAndWhatIsLeft) {
    const struct {
        std::string expected;
        std::string shown;
    } cases[] = {
        {"checked 1,200 of 65,534, 3 suitable, 2:10 elapsed, about 58 min left",
         line(1200, 65534, 3, 130, 58 * 60000 + 10000)},
        {"checked 0 of 2, 0 suitable, 0:00 elapsed", line(0, 2, 0, 0, -1)},
        {"checked 999 of 1,000, 1,000 suitable, 0:59 elapsed, about 1 s left", line(999, 1000, 1000, 59, 0)},
        {"checked 65,536 of 65,536, 0 suitable, 59:59 elapsed, about 1 s left", line(65536, 65536, 0, 3599, 1)},
        {"checked 1 of 3, 0 suitable, 1:00:00 elapsed, about 59 s left", line(1, 3, 0, 3600, 58001)},
        {"checked 1 of 3, 0 suitable, 10:04:05 elapsed, about 1 min left", line(1, 3, 0, 36245, 59001)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 1 min left", line(1, 3, 0, 0, 89000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 2 min left", line(1, 3, 0, 0, 90000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 59 min left", line(1, 3, 0, 0, 3569000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 1 h left", line(1, 3, 0, 0, 3570000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 1 h 5 min left", line(1, 3, 0, 0, 3900000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 1820 h 25 min left", line(1, 3, 0, 0, 6553500000)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
}

// What drawProgress and eraseProgress write to stderr, caught in a file.
std::string drawn(const char* const* lines, int count) {
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* caught = std::tmpfile();
    dup2(fileno(caught), 2);
    ProgressLine shown = {0};
    for (int i = 0; i < count; ++i) drawProgress(shown, lines[i]);
    eraseProgress(shown);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text(4096, 0);
    std::rewind(caught);
    text.resize(std::fread(&text[0], 1, text.size(), caught));
    std::fclose(caught);
    return text;
}

TEST(Progress, ShorterLineBlanksWhatTheLongerLeft) {
    const char* const lines[] = {"checked 9 of 10, 1 suitable", "checked 10", "checked 10 of 10"};
    EXPECT_EQ(drawn(lines, 3), "\rchecked 9 of 10, 1 suitable"
                               "\rchecked 10                 "
                               "\rchecked 10 of 10           "
                               "\r                           \r");
    // Nothing drawn, nothing to erase.
    EXPECT_EQ(drawn(lines, 0), "");
}

// A sweep as the engine begins it: `begun` checks, one every `spacing`
// microseconds from 0, each in flight or ended after `took` milliseconds.
struct Sweep {
    CheckTimes times[65536];
    SnmpSettings settings;
    ProgressSchedule schedule;
    ProgressReplay replay;
};

Sweep sweep;

const char* const communityNames[] = {"public", "geheim"};

// With the run's settings, which the check's steps and exchange read.
void beginSweep(uint32_t total, int jobs, int rate, int attempts, int timeoutMilliseconds, int communities) {
    sweep.settings = settingsWith(attempts, timeoutMilliseconds);
    ASSERT_TRUE(snmpSetCommunities(sweep.settings, communityNames, communities));
    sweep.schedule = {&sweep.settings, sweep.times, 0, total, jobs, rate};
}

// Checks begun `spacing` microseconds apart from `from` on, ended `took`
// milliseconds later (CHECK_IN_FLIGHT: not yet), those that ended having
// answered their first question at once.
void begin(uint32_t count, uint64_t fromMicroseconds, uint64_t spacing, uint32_t took) {
    for (uint32_t i = 0; i < count; ++i) {
        CheckTimes& t = sweep.times[sweep.schedule.begun++];
        t.started = static_cast<uint32_t>((fromMicroseconds + i * spacing) / 1000);
        t.ended = took == CHECK_IN_FLIGHT ? CHECK_IN_FLIGHT : t.started + took;
        t.paced = 1;
    }
    sweep.schedule.waiting -= count;
}

// A silent /16 at the defaults (3 attempts of 5 s, 20,000 datagrams a second,
// every check in flight at once): the first questions go every 50 us, until
// 3.28 s; the second attempts follow as their waits end, from 5 s to 8.28 s,
// the third from 10 s to 13.28 s, and the probes in the turns between, which
// hold back no attempt: the last wait ends at 18.28 s.
TEST(Progress, EstimateOfASilentBlockFollowsThePace) {
    const struct {
        uint32_t now;
        uint32_t begun;
        uint32_t done;  // the first ones, each after its 15 s
        int64_t left;
    } cases[] = {
        {1000, 20000, 0, 17280},
        {3000, 60000, 0, 15280},
        {5000, 65534, 0, 13280},
        {10000, 65534, 0, 8280},
        {16000, 65534, 20000, 2280},
        {18000, 65534, 60000, 280},
    };
    for (const auto& c : cases) {
        beginSweep(65534, 65534, 20000, 3, 5000, 1);
        begin(c.done, 0, 50, 15000);
        begin(c.begun - c.done, c.done * 50, 50, CHECK_IN_FLIGHT);
        EXPECT_NEAR(estimateTimeLeft(sweep.schedule, c.now, sweep.replay), c.left, 10) << c.now;
    }
}

TEST(Progress, EstimateOfAPartlyAnsweringBlockCountsOnlyTheSilentShare) {
    // A /16 where every other address answers in 3 ms, a turn each: the
    // silent checks' attempts take every other turn, so none waits, and the
    // last silent check, begun at 3.28 s, ends 15 s later.
    beginSweep(65534, 65534, 20000, 3, 5000, 1);
    for (uint32_t i = 0; i < 20000; ++i) begin(1, i * 50, 0, i % 2 ? 3u : static_cast<uint32_t>(CHECK_IN_FLIGHT));
    EXPECT_NEAR(estimateTimeLeft(sweep.schedule, 1000, sweep.replay), 65533 * 50 / 1000 + 15000 - 1000, 10);
    // Every address silent: their second and third attempts take every turn
    // from 5 s on, and still none waits.
    beginSweep(65534, 65534, 20000, 3, 5000, 1);
    begin(20000, 0, 50, CHECK_IN_FLIGHT);
    EXPECT_NEAR(estimateTimeLeft(sweep.schedule, 1000, sweep.replay), 65533 * 50 / 1000 + 15000 - 1000, 10);
}

TEST(Progress, EstimateOfTheTailIsTheLastWaitsEnd) {
    const struct {
        const char* what;
        int jobs, attempts, timeout, communities;
        uint32_t total, begun;
        uint64_t now;
        int64_t left;
    } cases[] = {
        // Begun a millisecond apart, no backlog: the last began at 9 ms.
        {"one attempt", 10, 1, 1000, 1, 10, 10, 500, 509},
        {"three attempts", 10, 3, 1000, 1, 10, 10, 2500, 509},
        {"two communities", 10, 3, 1000, 2, 10, 10, 2500, 3509},
        // Checks of 3 s, four at a time: the last two begin as the first
        // two of the second round end, at 6.000 and 6.001 s.
        {"jobs at a time", 4, 3, 1000, 1, 10, 4, 1000, 9001 - 1000},
        {"one job", 1, 2, 500, 1, 3, 1, 200, 800 + 1000 + 1000},
    };
    for (const auto& c : cases) {
        beginSweep(c.total, c.jobs, 20000, c.attempts, c.timeout, c.communities);
        begin(c.begun, 0, 1000, CHECK_IN_FLIGHT);
        EXPECT_EQ(estimateTimeLeft(sweep.schedule, c.now, sweep.replay), c.left) << c.what;
    }
}

TEST(Progress, EstimateOfQuickChecksToComeIsTheirMeanTime) {
    // One job, 20 printers that answered in 40 ms each, 80 to come.
    beginSweep(100, 1, 20000, 3, 5000, 1);
    begin(20, 0, 40000, 40);
    EXPECT_EQ(estimateTimeLeft(sweep.schedule, 800, sweep.replay), 80 * 40);
    // Nothing begun yet: no estimate.
    beginSweep(100, 1, 20000, 3, 5000, 1);
    EXPECT_LT(estimateTimeLeft(sweep.schedule, 0, sweep.replay), 0);
    // Every check ended: nothing left.
    begin(100, 0, 40000, 40);
    EXPECT_EQ(estimateTimeLeft(sweep.schedule, 4000, sweep.replay), 0);
}


// The run set up in `sweep`, into a record of its own.
void keepApart(Sweep& run) {
    run = sweep;
    run.schedule.settings = &run.settings;
    run.schedule.checks = run.times;
}

TEST(Progress, EstimatesOfTwoRunsAtOnceStayApart) {
    // Two silent /16s, one a second under way and one three, each estimated
    // alone and then over and over on two threads at once, each in its own
    // replay.
    static Sweep early, later;
    beginSweep(65534, 65534, 20000, 3, 5000, 1);
    begin(20000, 0, 50, CHECK_IN_FLIGHT);
    keepApart(early);
    beginSweep(65534, 65534, 20000, 3, 5000, 1);
    begin(60000, 0, 50, CHECK_IN_FLIGHT);
    keepApart(later);
    const int64_t earlyLeft = estimateTimeLeft(early.schedule, 1000, early.replay);
    const int64_t laterLeft = estimateTimeLeft(later.schedule, 3000, later.replay);
    EXPECT_NEAR(earlyLeft, 17280, 10);
    EXPECT_NEAR(laterLeft, 15280, 10);
    enum { ROUNDS = 10 };
    int64_t earlySaid[ROUNDS], laterSaid[ROUNDS];
    std::thread other([&] {
        for (int64_t& said : laterSaid) said = estimateTimeLeft(later.schedule, 3000, later.replay);
    });
    for (int64_t& said : earlySaid) said = estimateTimeLeft(early.schedule, 1000, early.replay);
    other.join();
    for (int round = 0; round < ROUNDS; ++round) {
        EXPECT_EQ(earlySaid[round], earlyLeft) << round;
        EXPECT_EQ(laterSaid[round], laterLeft) << round;
    }
}

// The estimate against the engine's real schedule: blocks run through the
// engine, and what it says at 10 %, 50 % and 90 % of each run, from the times
// known then, held against what was really left. Silent addresses lie in the
// namespace's silent block, closed ports elsewhere (tests/support/loopback-namespace).
struct RealRun {
    const char* what;
    int silent;
    int closed;       // one after each silent address while they last
    int communities;
    int attempts;
    int timeoutMilliseconds;
    int rate;
};

TEST(Progress, EstimateFollowsTheEngineThroughItsRun) {
    const RealRun runs[] = {
        {"a silent block", 200, 0, 1, 3, 1000, 200},
        {"silent and closed ports", 150, 150, 1, 3, 1000, 200},
        {"two communities", 100, 0, 2, 2, 1000, 200},
        // A turn of the rate about as long as a wait: each last attempt waits for its probes.
        {"turns as long as a wait", 10, 0, 1, 2, 100, 20},
    };
    for (const RealRun& run : runs) {
        SCOPED_TRACE(run.what);
        std::vector<std::string> addresses;
        for (int i = 0; i < run.silent || i < run.closed; ++i) {
            if (i < run.silent) addresses.push_back("127.12.7." + std::to_string(1 + i));
            if (i < run.closed) addresses.push_back("127.14.7." + std::to_string(1 + i));
        }
        const uint32_t total = static_cast<uint32_t>(addresses.size());
        beginSweep(total, static_cast<int>(total), run.rate, run.attempts, run.timeoutMilliseconds,
                   run.communities);
        const std::vector<EngineOutcome> outcomes =
            runThroughEngine(addresses, static_cast<int>(total), run.rate, sweep.settings,
                             engineThreads(static_cast<int>(total), run.rate));
        std::vector<CheckTimes> times;
        double runEnded = 0;
        for (const EngineOutcome& outcome : outcomes) {
            ASSERT_TRUE(outcome.ended);
            times.push_back({static_cast<uint32_t>(outcome.startedAfter * 1000),
                             static_cast<uint32_t>(outcome.endedAfter * 1000), static_cast<uint32_t>(outcome.paced)});
            runEnded = std::max(runEnded, outcome.endedAfter);
        }
        std::sort(times.begin(), times.end(),
                  [](const CheckTimes& a, const CheckTimes& b) { return a.started < b.started; });
        for (double part : {0.1, 0.5, 0.9}) {
            const uint32_t now = static_cast<uint32_t>(runEnded * part * 1000);
            beginSweep(total, static_cast<int>(total), run.rate, run.attempts, run.timeoutMilliseconds,
                       run.communities);
            for (const CheckTimes& t : times) {
                if (t.started > now) break;
                sweep.times[sweep.schedule.begun++] =
                    t.ended > now ? CheckTimes{t.started, CHECK_IN_FLIGHT, 0} : t;
                --sweep.schedule.waiting;
            }
            const double left = runEnded * 1000 - now;
            EXPECT_NEAR(estimateTimeLeft(sweep.schedule, now, sweep.replay), left, left / 10)
                << "at " << part * 100 << " % of " << runEnded << " s";
        }
    }
}

}  // namespace
