#include "sweep/sweep.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check/address_text.h"
#include "check/check_target.h"
#include "check/printer_check.h"
#include "sweep/address_list.h"
#include "cli/console_text.h"
#include "sweep/neighbour_table.h"
#include "sweep/progress.h"
#include "sweep/report.h"
#include "sweep/summary.h"
#include "cli/trace.h"
#include "sweep/workers.h"
#include "cli/write_failure.h"
#include "engine/engine.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

struct Slot {
    CheckedAddress checked;
    bool ready;
    uint32_t begunAs;  // its place in checkTimes, in the order checks began
    uint32_t target;   // the address to ask, once known
};

// Results wait here until every one before them is written: a slot for each
// address of the run, so that no check ever waits for the output, however long
// an early printer takes. 65,536 slots of some 550 octets; only the pages of the
// slots a run uses are ever touched.
Slot slots[ADDRESS_LIMIT];
// When each check began and ended, in the order they began, for the estimate:
// dense, so that the progress line copies them at once.
CheckTimes checkTimes[ADDRESS_LIMIT];
uint64_t runStarted;  // what those times count from

// Host names are resolved by threads of their own that run ahead of the
// checks, so that a slow resolver holds up only the names it is asked about,
// never the checks in flight beside them.
enum { RESOLVER_THREADS = 8 };
// The names resolved, in the order they were, for the engine to take.
uint32_t resolvedNames[ADDRESS_LIMIT];

// All below under the shared lock.
bool verbose;
uint32_t total;
uint32_t nameCount;
uint32_t turnCursor;      // checks in turn: the next address
uint32_t plainCursor;     // the engine: the next address that needs no resolving
uint32_t nameCursor;      // the resolvers: the next host name
uint32_t resolvedFirst;   // of resolvedNames: the next the engine takes
uint32_t resolvedLast;
uint32_t namesUnresolved; // not yet through a resolver
uint32_t begunCount;      // checks begun (a name's with its resolving)
uint32_t checkedCount;    // results known, in any order
uint32_t suitableCount;
bool interrupted;

// Before the threads start: each address of the list in its slot, with the
// address to ask unless it is a host name.
void layOutSlots() {
    int entryCursor = 0;
    uint32_t entryOffset = 0;
    for (uint32_t index = 0; index < total; ++index) {
        const AddressEntry& entry = addressEntry(entryCursor);
        CheckedAddress& checked = slots[index].checked;
        uint32_t& target = slots[index].target;
        checked.text = entry.text;
        target = entry.first + entryOffset;
        checked.hostName =
            entry.text != nullptr && readAddressText(entry.text, target) == ADDRESS_TEXT_HOST_NAME;
        // Four numbers name their address from the start; a name's is known once it resolves.
        checked.record.askedAddress = checked.hostName ? 0 : target;
        if (checked.hostName) ++nameCount;
        if (++entryOffset == entry.count) {
            ++entryCursor;
            entryOffset = 0;
        }
    }
    namesUnresolved = nameCount;
}

// With the lock held: the check of slots[index] begins.
void beginSlot(uint32_t index) {
    Slot& slot = slots[index];
    slot.begunAs = begunCount++;
    checkTimes[slot.begunAs] = {static_cast<uint32_t>(monotonicMilliseconds() - runStarted), CHECK_IN_FLIGHT, 0};
}

// Reads and resolves the address, and points the client at it; false when it
// names no printer (the check's result is then known). A member's address is
// written into `dotted`, which the trace reads until the check ends.
bool beginCheck(CheckedAddress& checked, char* dotted) {
    formatDotted(checked.record.askedAddress, dotted);
    const char* text = checked.text != nullptr ? checked.text : dotted;
    traceBeginCheck(text);
    const bool asked = pointAgentAtPrinter(text, checked.record);
    if (verbose && checked.hostName) {
        writeTypedText(stderr, text);
        if (asked) {
            char resolved[DOTTED_CAPACITY];
            formatDotted(checked.record.askedAddress, resolved);
            std::fprintf(stderr, ": the name resolves to %s\n", resolved);
        } else {
            std::fputs(": the name does not resolve; nothing is asked\n", stderr);
        }
    }
    return asked;
}

// The check of slots[index] has ended, its record written: its result is
// known from here on. `paced`: how many of its datagrams took their turn at
// the rate.
void endCheck(uint32_t index, int paced) {
    Slot& slot = slots[index];
    const uint32_t ended = static_cast<uint32_t>(monotonicMilliseconds() - runStarted);
    lockShared();
    checkTimes[slot.begunAs].ended = ended;
    checkTimes[slot.begunAs].paced = static_cast<uint32_t>(paced);
    slot.ready = true;
    ++checkedCount;
    if (slot.checked.record.result == CHECK_OK) ++suitableCount;
    wakeShared();
    unlockShared();
}

// Takes the next address of the list; false when none is left or the run is
// interrupted.
bool takeInTurn(uint32_t& index) {
    lockShared();
    const bool taken = !interrupted && turnCursor < total;
    if (taken) {
        index = turnCursor++;
        beginSlot(index);
    }
    unlockShared();
    return taken;
}

// One check after another, each resolved, asked and waited for in turn.
void checkInTurn() {
    uint32_t index;
    while (takeInTurn(index)) {
        CheckedAddress& checked = slots[index].checked;
        char dotted[DOTTED_CAPACITY];
        if (beginCheck(checked, dotted)) askPrinter(checked.record);
        endCheck(index, 0);
    }
}

// With the lock held: the engine threads told "not yet" may start a check
// now, or learn that none is left.
void wakeWaitingEngines();

// With the lock held: a name resolved, into resolvedNames by its place in
// the list. The resolvers take names in the list's order, so it goes at most
// a few places back.
void addResolvedName(uint32_t index) {
    uint32_t place = resolvedLast++;
    for (; place > resolvedFirst && resolvedNames[place - 1] > index; --place)
        resolvedNames[place] = resolvedNames[place - 1];
    resolvedNames[place] = index;
}

// One of the resolvers: takes the next host name of the list, and hands it to
// the engine once resolved; a name that names no printer ends here and then.
void resolveAhead() {
    lockShared();
    for (;;) {
        while (nameCursor < total && !slots[nameCursor].checked.hostName) ++nameCursor;
        if (interrupted || nameCursor == total) break;
        const uint32_t index = nameCursor++;
        beginSlot(index);
        unlockShared();
        Slot& slot = slots[index];
        CheckedAddress& checked = slot.checked;
        const CheckTarget target = findCheckTarget(checked.text, slot.target);
        const bool found = target == TARGET_FOUND;
        if (found) {
            checked.record.askedAddress = slot.target;
        } else {
            recordNoTarget(target, checked.record);
            endCheck(index, 0);
        }
        lockShared();
        if (found) addResolvedName(index);
        --namesUnresolved;
        wakeShared();
        wakeWaitingEngines();
    }
    unlockShared();
}

// Of the engine's threads, those told "not yet" since (a bit each), under the
// shared lock.
unsigned enginesWaiting;

void wakeWaitingEngines() {
    for (int thread = 0; enginesWaiting != 0; ++thread) {
        if ((enginesWaiting & (1u << thread)) == 0) continue;
        engineWake(thread);
        enginesWaiting &= ~(1u << thread);
    }
}

// The engine's feed: the next address, or resolved name, in the order of the
// list; a resolved name waits for the addresses listed before it, but not
// for names still resolving there. While a name is resolving and nothing else
// is left, "not yet": the engine's thread goes on with its checks, and is
// woken when the name has resolved or failed.
EngineFeedAnswer nextForEngine(int thread, uint32_t& id, uint32_t& address, CheckRecord*& record) {
    lockShared();
    while (plainCursor < total && slots[plainCursor].checked.hostName) ++plainCursor;
    const bool plain = plainCursor < total;
    EngineFeedAnswer answer = FEED_CHECK;
    if (interrupted) {
        answer = FEED_NONE;
    } else if (resolvedFirst < resolvedLast && (!plain || resolvedNames[resolvedFirst] < plainCursor)) {
        id = resolvedNames[resolvedFirst++];
    } else if (plain) {
        id = plainCursor++;
        beginSlot(id);
    } else {
        answer = namesUnresolved > 0 ? FEED_NOT_YET : FEED_NONE;
    }
    if (answer == FEED_NOT_YET) {
        enginesWaiting |= 1u << thread;
    } else {
        enginesWaiting &= ~(1u << thread);
    }
    unlockShared();
    if (answer != FEED_CHECK) return answer;
    address = slots[id].target;
    record = &slots[id].checked.record;
    return FEED_CHECK;
}

void endedInEngine(uint32_t id, const CheckRecord&, int paced) { endCheck(id, paced); }

// This host's directly attached networks.
OnLinkNetworks onLinkNetworks;

bool onLinkAddress(uint32_t address) { return onLinkNetworkOf(onLinkNetworks, address, 1) >= 0; }

int engineInFlight;
int engineOnLinkWaiting;
int engineRate;
int engineThreadCount;
int engineThreadsTaken;  // under the shared lock

// One of the engine's threads: each takes the next number.
void checkInFlight() {
    lockShared();
    const int thread = engineThreadsTaken++;
    unlockShared();
    const EngineFeed feed = {nextForEngine, endedInEngine, onLinkNetworks.count > 0 ? onLinkAddress : nullptr,
                             engineOnLinkWaiting};
    runEngine(thread, engineThreadCount, engineInFlight, engineRate, feed);
}

void onInterrupt() {
    lockShared();
    interrupted = true;
    wakeShared();
    wakeWaitingEngines();
    unlockShared();
}

bool isTerminal(std::FILE* stream) {
#ifdef _WIN32
    DWORD mode;
    return GetConsoleMode(GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), &mode) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// The progress line: drawn at most every PROGRESS_MILLISECONDS, and blanked
// before a result only when the results go to a terminal too.
enum { PROGRESS_MILLISECONDS = 250 };
bool showProgress;
bool eraseBeforeResults;
uint64_t nextDraw;
// The schedule the estimate replays; its times copied under the lock.
ProgressSchedule schedule;
CheckTimes timesNow[ADDRESS_LIMIT];

// With the lock held, which it lets go while it estimates and writes.
void drawProgressWhenDue() {
    if (!showProgress) return;
    const uint64_t now = monotonicMilliseconds();
    if (now < nextDraw) return;
    nextDraw = now + PROGRESS_MILLISECONDS;
    ProgressCounts counts;
    counts.total = total;
    counts.checked = checkedCount;
    counts.suitable = suitableCount;
    counts.elapsedMilliseconds = now - runStarted;
    schedule.begun = begunCount;
    schedule.waiting = total - begunCount;
    std::memcpy(timesNow, checkTimes, sizeof checkTimes[0] * begunCount);
    unlockShared();
    counts.leftMilliseconds = estimateTimeLeft(schedule, static_cast<uint32_t>(now - runStarted));
    char line[PROGRESS_LINE_CAPACITY];
    formatProgress(counts, line, PROGRESS_LINE_CAPACITY);
    drawProgress(line);
    lockShared();
}

// With the lock held: until woken, or until the line is due.
void waitForResult() {
    if (!showProgress) {
        waitShared(-1);
        return;
    }
    const uint64_t now = monotonicMilliseconds();
    waitShared(now < nextDraw ? static_cast<int>(nextDraw - now) : 0);
}

// As many checks in flight as asked, up to what the engine keeps at once; said
// on stderr when --jobs asked for more.
int jobsTheEngineTakes(int jobs, bool asked) {
    if (jobs <= ENGINE_CHECK_LIMIT) return jobs;
    if (asked)
        std::fprintf(stderr, "qvxcheck-cli: %d jobs instead of %d: at most %d checks are in flight at once here\n",
                     static_cast<int>(ENGINE_CHECK_LIMIT), jobs, static_cast<int>(ENGINE_CHECK_LIMIT));
    return ENGINE_CHECK_LIMIT;
}

// How many addresses on a directly attached network may wait for their first
// answer at once, so that the kernel's neighbour table holds them (names that
// resolve there count too). Said once on stderr, with the bound's reason, when
// the run's addresses lie there and the bound is less than `jobs`.
// `allOnLink`: every address given lies there.
int addressesTheNeighboursHold(int jobs, bool& allOnLink) {
    readOnLinkNetworks(onLinkNetworks);
    const int read = readNeighbourLimit(NEIGHBOUR_LIMIT_PATH);
    const int limit = read > 0 ? read : NEIGHBOUR_LIMIT_DEFAULT;
    const int bound = onLinkWaitingLimit(jobs, limit);
    int network = -1;
    allOnLink = addressEntryCount() > 0;
    for (int entry = 0; entry < addressEntryCount(); ++entry) {
        const AddressEntry& e = addressEntry(entry);
        if (network < 0) network = onLinkNetworkOf(onLinkNetworks, e.first, e.count);
        if (e.count == 0 || !onLinkAddress(e.first) || !onLinkAddress(e.first + (e.count - 1))) allOnLink = false;
    }
    if (network < 0 || bound == jobs) return bound;
    char dotted[DOTTED_CAPACITY];
    formatDotted(onLinkNetworks.network[network], dotted);
    int prefix = 0;
    for (uint32_t mask = onLinkNetworks.mask[network]; mask != 0; mask <<= 1) ++prefix;
    std::fprintf(stderr,
                 "qvxcheck-cli: at most %d addresses of the directly attached network %s/%d wait for their first "
                 "answer at once: each takes an entry in the kernel's neighbour table, which holds %d (%s), and "
                 "half of it is kept for them\n",
                 bound, dotted, prefix, limit,
                 read > 0 ? "net.ipv4.neigh.default.gc_thresh3" : "the kernel's default; its limit cannot be read here");
    return bound;
}

// After each result: the run ends when stdout takes no more, since nothing
// that follows would reach the reader either.
void flushResults() {
    const char* reason = flushStandardOutput();
    if (reason == nullptr) return;
    eraseProgress();
    reportWriteFailure(reason);
    endProcess(EXIT_WRITE_FAILED);
}

int exitStatus = EXIT_ALL_PASSED;

void writeResult(const ConsoleOptions& options, const CheckedAddress& checked) {
    if (eraseBeforeResults) eraseProgress();
    writeReport(options, checked);
    flushResults();
    countForSummary(checked);
    if (checked.record.result != CHECK_OK) exitStatus = EXIT_SOME_FAILED;
}

void endReport(const ConsoleOptions& options, uint32_t leftOut) {
    writeReportEnd(options, total, leftOut);
    flushResults();
}

// Ctrl-C: what is known from `index` on is written, in order, and the rest
// left out; checks still under way are not waited for.
[[noreturn]] void endInterrupted(const ConsoleOptions& options, uint32_t index) {
    eraseProgress();
    uint32_t leftOut = 0;
    for (; index < total; ++index) {
        lockShared();
        const bool ready = slots[index].ready;
        unlockShared();
        if (ready) {
            writeResult(options, slots[index].checked);
        } else {
            ++leftOut;
        }
    }
    std::fprintf(stderr, "qvxcheck-cli: interrupted; %u of %u addresses left out, not checked to the end\n",
                 leftOut, total);
    std::fflush(stderr);
    endReport(options, leftOut);
    endProcess(EXIT_INTERRUPTED);
}

}  // namespace

int runSweep(const ConsoleOptions& options) {
    verbose = options.verbose;
    total = addressTotal();
    showProgress = total > 1 && !verbose && isTerminal(stderr);
    eraseBeforeResults = showProgress && isTerminal(stdout);
    // A trace tells question after question, attempt after attempt, as they
    // happen: it is read in order only when one check runs at a time.
    const bool inTurn = verbose || options.jobs == 1;
    int jobs = options.jobs != 0 ? options.jobs : ENGINE_CHECK_LIMIT;
    if (static_cast<uint32_t>(jobs) > total) jobs = static_cast<int>(total);
    bool allOnLink = false;
    if (!inTurn) {
        jobs = jobsTheEngineTakes(jobs, options.jobs != 0);
        engineOnLinkWaiting = addressesTheNeighboursHold(jobs, allOnLink);
    }
    engineInFlight = inTurn ? 1 : jobs;
    engineRate = options.rate;
    schedule.checks = timesNow;
    // The estimate knows no bound that holds only some of the checks.
    schedule.jobs = allOnLink ? engineOnLinkWaiting : engineInFlight;
    schedule.rate = inTurn ? 0 : engineRate;

    layOutSlots();
    watchForInterrupt(onInterrupt);
    runStarted = nextDraw = monotonicMilliseconds();
    engineThreadCount = inTurn ? 1 : engineThreads(engineInFlight, engineRate);
    // Threads that could not start leave their share of the checks in flight
    // unused; the others still take every check.
    if (startWorkers(engineThreadCount, inTurn ? checkInTurn : checkInFlight) == 0 ||
        (!inTurn && nameCount > 0 &&
         startWorkers(nameCount < RESOLVER_THREADS ? static_cast<int>(nameCount) : RESOLVER_THREADS,
                      resolveAhead) == 0)) {
        std::fputs("qvxcheck-cli: no thread can be started for the checks\n", stderr);
        return EXIT_SOME_FAILED;
    }

    writeReportStart(options, total);
    for (uint32_t index = 0; index < total; ++index) {
        Slot& slot = slots[index];
        lockShared();
        drawProgressWhenDue();
        while (!slot.ready && !interrupted) {
            waitForResult();
            drawProgressWhenDue();
        }
        const bool stop = interrupted;
        unlockShared();
        if (stop) endInterrupted(options, index);
        writeResult(options, slot.checked);
    }
    joinWorkers();
    eraseProgress();
    endReport(options, 0);
    return exitStatus;
}
