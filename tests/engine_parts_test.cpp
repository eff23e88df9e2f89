// The engine's parts that need no socket: its pace, the placement of checks on
// groups, and the shares of its threads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/pacing.h"
#include "engine/placement.h"

namespace {

// Sends whenever the pace allows, polling every `step` microseconds for
// `seconds`; returns how many went.
int sendAsAllowed(Pace& pace, int64_t start, int64_t step, double seconds) {
    int sent = 0;
    for (int64_t now = start; now < start + static_cast<int64_t>(seconds * 1e6); now += step) {
        paceRefill(pace, now);
        while (paceAllows(pace)) {
            paceTake(pace, 1);
            ++sent;
        }
    }
    return sent;
}

TEST(Pacing, HoldsTheRateWhateverTheWaits) {
    const struct {
        double rate;
        int64_t step;  // microseconds between looks
    } cases[] = {{20000, 50}, {20000, 10000}, {1000, 1}, {1000, 3000}, {7, 100000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        SCOPED_TRACE(c.step);
        Pace pace;
        paceStart(pace, c.rate, 0);
        pace.backlogged = true;
        const int sent = sendAsAllowed(pace, 0, c.step, 2.0);
        EXPECT_GE(sent, static_cast<int>(c.rate * 2 * 0.98));
        EXPECT_LE(sent, static_cast<int>(c.rate * 2) + 2);
    }
}

// After a pause nothing is saved up but a hundredth of a second's worth: the
// queue then goes at the rate, not in one burst.
TEST(Pacing, APauseSavesOnlyAHundredthOfASecond) {
    Pace pace;
    paceStart(pace, 20000, 0);
    paceRefill(pace, 5000000);
    int burst = 0;
    while (paceAllows(pace)) {
        paceTake(pace, 1);
        ++burst;
    }
    EXPECT_EQ(burst, 200);
    EXPECT_NEAR(paceNextAt(pace), 5000000 + 50, 1);
    // At least one, however slow the rate.
    paceStart(pace, 7, 0);
    paceTake(pace, 1);
    paceRefill(pace, 60000000);
    EXPECT_TRUE(paceAllows(pace));
    paceTake(pace, 1);
    EXPECT_FALSE(paceAllows(pace));
}

// While a queue waits, a look that came late keeps its whole time's worth, up
// to a second's, so that slow waits do not lower the rate.
TEST(Pacing, ABackloggedSlowWaitKeepsItsWholeTime) {
    Pace pace;
    paceStart(pace, 20000, 0);
    paceTake(pace, 1);
    pace.backlogged = true;
    paceRefill(pace, 40000);
    EXPECT_NEAR(pace.credit, 800, 1e-6);
    paceRefill(pace, 10000000);
    EXPECT_NEAR(pace.credit, 20000, 1e-6);
}

std::vector<int32_t> slots(64);
PlacedKeys placedKeys;

TEST(Placement, EveryCheckStaysFoundWhateverIsRemoved) {
    // Addresses that meet in a small table, removed in every order of a few.
    Placement placement;
    for (int removedFirst = 0; removedFirst < 24; ++removedFirst) {
        SCOPED_TRACE(removedFirst);
        placementReset(placement, slots.data(), 32, placedKeys);
        for (int32_t check = 0; check < 16; ++check)
            placementAdd(placement, check, 0x7F000000u + static_cast<uint32_t>(check % 5), check / 5);
        std::vector<bool> placed(16, true);
        for (int step = 0; step < 8; ++step) {
            const int32_t check = (removedFirst + step * 7) % 16;
            if (!placed[check]) continue;
            placementRemove(placement, check);
            placed[check] = false;
            for (int32_t other = 0; other < 16; ++other) {
                const int32_t found =
                    placementFind(placement, 0x7F000000u + static_cast<uint32_t>(other % 5), other / 5);
                EXPECT_EQ(found, placed[other] ? other : -1) << "check " << other << " after removing " << check;
            }
        }
    }
}

// The threads' shares make up the checks in flight, none above an even share.
TEST(EngineShares, AddUpToTheChecksInFlight) {
    const int inFlights[] = {1, 3, 4, 5, 127, 128, 130, 131, 65535, 65536};
    for (int inFlight : inFlights) {
        for (int threads = 1; threads <= ENGINE_THREAD_LIMIT; threads *= 2) {
            int sum = 0;
            for (int thread = 0; thread < threads; ++thread) {
                const int share = engineShare(thread, threads, inFlight);
                EXPECT_LE(share, (inFlight + threads - 1) / threads);
                sum += share;
            }
            EXPECT_EQ(sum, inFlight < ENGINE_CHECK_LIMIT ? inFlight : ENGINE_CHECK_LIMIT)
                << inFlight << " on " << threads;
        }
    }
}

}  // namespace
