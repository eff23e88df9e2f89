#include "cli/sweep.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check/address_text.h"
#include "check/printer_check.h"
#include "cli/address_list.h"
#include "cli/console_text.h"
#include "engine/engine.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "cli/trace.h"
#include "cli/workers.h"
#include "cli/write_failure.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

struct Slot {
    CheckedAddress checked;
    bool ready;
    uint64_t started;  // when its check began
};

// Results wait here until every one before them is written: a slot for each
// address of the run, so that no check ever waits for the output, however long
// an early printer takes. 65,536 slots of 560 octets; only the pages of the
// slots a run uses are ever touched.
Slot slots[ADDRESS_LIMIT];

// All below under the shared lock.
bool verbose;
uint32_t total;
uint32_t nextIndex;       // the next address a worker takes
int entryCursor;          // where nextIndex lies in the list
uint32_t entryOffset;
uint32_t checkedCount;    // results known, in any order
uint32_t suitableCount;
uint64_t checkTimeSum;    // milliseconds the checks done took
uint64_t runningStartSum; // when the checks under way started, added up
bool interrupted;

void formatDotted(uint32_t address, char* dotted) {
    std::snprintf(dotted, DOTTED_CAPACITY, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255,
                  (address >> 8) & 255, address & 255);
}

// With the lock held: the text and address of the next address of the list.
void takeNext(CheckedAddress& checked) {
    const AddressEntry& entry = addressEntry(entryCursor);
    checked.text = entry.text;
    formatDotted(entry.first + entryOffset, checked.dotted);
    if (++entryOffset == entry.count) {
        ++entryCursor;
        entryOffset = 0;
    }
    ++nextIndex;
}

// Reads and resolves the address, and points the client at it; false when it
// names no printer (the check's result is then known).
bool beginCheck(CheckedAddress& checked) {
    const char* text = checked.text != nullptr ? checked.text : checked.dotted;
    uint32_t typed;
    checked.hostName = readAddressText(text, typed) == ADDRESS_TEXT_HOST_NAME;
    checked.line[0] = 0;
    traceBeginCheck(text);
    checked.asked = pointAgentAtPrinter(text);
    if (checked.asked) {
        formatDotted(getCheckRecord().askedAddress, checked.dotted);
    } else {
        checked.dotted[0] = 0;
    }
    if (verbose && checked.hostName) {
        writeTypedText(stderr, text);
        if (checked.asked)
            std::fprintf(stderr, ": the name resolves to %s\n", checked.dotted);
        else
            std::fputs(": the name does not resolve; nothing is asked\n", stderr);
    }
    return checked.asked;
}

// The check of slots[index] has ended: its result is known from here on.
void endCheck(uint32_t index, CheckResult result, const CheckRecord& record, const char* line) {
    Slot& slot = slots[index];
    CheckedAddress& checked = slot.checked;
    checked.result = result;
    if (line != checked.line) std::strcpy(checked.line, result == CHECK_OK ? line : "");
    checked.finding = record.finding;
    checked.answered = record.answered;
    checked.slowestAnswerMicroseconds = record.slowestAnswerMicroseconds;
    checked.enterpriseNumber = record.enterpriseNumber;
    checked.nameLength = record.nameLength;
    checked.serialLength = record.serialLength;
    checked.communityUsed = record.communityUsed;
    const uint64_t ended = monotonicMilliseconds();
    lockShared();
    runningStartSum -= slot.started;
    checkTimeSum += ended - slot.started;
    slot.ready = true;
    ++checkedCount;
    if (result == CHECK_OK) ++suitableCount;
    wakeShared();
    unlockShared();
}

// Takes the next address of the list into its slot; false when none is left
// or the run is interrupted.
bool takeNextSlot(uint32_t& index) {
    lockShared();
    const bool taken = !interrupted && nextIndex < total;
    if (taken) {
        index = nextIndex;
        Slot& slot = slots[index];
        takeNext(slot.checked);
        slot.started = monotonicMilliseconds();
        runningStartSum += slot.started;
    }
    unlockShared();
    return taken;
}

// One check after another, each asked and waited for in turn.
void checkInTurn() {
    uint32_t index;
    while (takeNextSlot(index)) {
        CheckedAddress& checked = slots[index].checked;
        const CheckResult result = beginCheck(checked) ? askPrinter() : CHECK_HOST_NOT_RESOLVED;
        endCheck(index, result, getCheckRecord(), getIdentificationLine());
    }
}

// The engine's feed: an address that names no printer ends here and then.
bool nextForEngine(uint32_t& id, uint32_t& address, char*& line) {
    while (takeNextSlot(id)) {
        CheckedAddress& checked = slots[id].checked;
        if (beginCheck(checked)) {
            address = getCheckRecord().askedAddress;
            line = checked.line;
            return true;
        }
        endCheck(id, CHECK_HOST_NOT_RESOLVED, getCheckRecord(), "");
    }
    return false;
}

void endedInEngine(uint32_t id, const CheckSteps& steps) {
    endCheck(id, steps.result, steps.record, steps.line);
}

int engineInFlight;
int engineRate;
int engineThreadCount;
int engineThreadsTaken;  // under the shared lock

// One of the engine's threads: each takes the next number.
void checkInFlight() {
    lockShared();
    const int thread = engineThreadsTaken++;
    unlockShared();
    const EngineFeed feed = {nextForEngine, endedInEngine};
    runEngine(thread, engineThreadCount, engineInFlight, engineRate, feed);
}

void onInterrupt() {
    lockShared();
    interrupted = true;
    wakeShared();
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
int jobsStarted;
uint64_t runStarted;
uint64_t nextDraw;

// With the lock held: the line as things stand.
void formatProgressNow(uint64_t now, char* line) {
    const uint32_t running = nextIndex - checkedCount;
    ProgressCounts counts;
    counts.total = total;
    counts.checked = checkedCount;
    counts.suitable = suitableCount;
    counts.elapsedMilliseconds = now - runStarted;
    counts.leftMilliseconds = estimateTimeLeft(checkedCount, checkTimeSum, running,
                                               running * now - runningStartSum, total - nextIndex,
                                               jobsStarted);
    formatProgress(counts, line, PROGRESS_LINE_CAPACITY);
}

// With the lock held, which it lets go while writing.
void drawProgressWhenDue() {
    if (!showProgress) return;
    const uint64_t now = monotonicMilliseconds();
    if (now < nextDraw) return;
    nextDraw = now + PROGRESS_MILLISECONDS;
    char line[PROGRESS_LINE_CAPACITY];
    formatProgressNow(now, line);
    unlockShared();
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

// After each result: the run ends when stdout takes no more, since nothing
// that follows would reach the reader either.
void flushResults() {
    const char* reason = flushStandardOutput();
    if (reason == nullptr) return;
    eraseProgress();
    reportWriteFailure(reason);
    std::_Exit(EXIT_WRITE_FAILED);
}

int exitStatus = EXIT_ALL_PASSED;

void writeResult(const ConsoleOptions& options, const CheckedAddress& checked) {
    if (eraseBeforeResults) eraseProgress();
    writeReport(options, checked);
    flushResults();
    countForSummary(checked);
    if (checked.result != CHECK_OK) exitStatus = EXIT_SOME_FAILED;
}

void writeSummaryIfAny(OutputFormat format) {
    if (format != FORMAT_TEXT || total < 2) return;
    writeSummary();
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
    writeSummaryIfAny(options.format);
    std::_Exit(EXIT_INTERRUPTED);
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
    if (!inTurn) jobs = jobsTheEngineTakes(jobs, options.jobs != 0);
    engineInFlight = jobsStarted = inTurn ? 1 : jobs;
    engineRate = options.rate;

    watchForInterrupt(onInterrupt);
    runStarted = nextDraw = monotonicMilliseconds();
    engineThreadCount = inTurn ? 1 : engineThreads(engineInFlight, engineRate);
    // Threads that could not start leave their share of the checks in flight
    // unused; the others still take every check.
    if (startWorkers(engineThreadCount, inTurn ? checkInTurn : checkInFlight) == 0) {
        std::fputs("qvxcheck-cli: no thread can be started for the checks\n", stderr);
        return EXIT_SOME_FAILED;
    }

    writeReportStart(options);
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
    writeSummaryIfAny(options.format);
    return exitStatus;
}
