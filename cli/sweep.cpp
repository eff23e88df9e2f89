#include "cli/sweep.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check/address_text.h"
#include "check/printer_check.h"
#include "cli/address_list.h"
#include "cli/console_text.h"
#include "cli/report.h"
#include "cli/trace.h"
#include "cli/workers.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Results wait here until every one before them is written. Checks run ahead
// of the output by up to this many addresses, so that a silent printer early
// in the list holds back the others' output, not their checks.
enum { RESULT_RING = 4096, PROGRESS_MILLISECONDS = 200 };

struct Slot {
    CheckedAddress checked;
    bool ready;
};

Slot slots[RESULT_RING];

// All below under the shared lock.
bool verbose;
uint32_t total;
uint32_t nextIndex;       // the next address a worker takes
int entryCursor;          // where nextIndex lies in the list
uint32_t entryOffset;
uint32_t writtenCount;    // results written, in order
uint32_t checkedCount;    // results known, in any order
uint32_t suitableCount;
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

// One check on this thread; what it found goes into `checked`.
void check(CheckedAddress& checked) {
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
    checked.result = checked.asked ? askPrinter() : CHECK_HOST_NOT_RESOLVED;
    if (checked.result == CHECK_OK) std::strcpy(checked.line, getIdentificationLine());
    checked.finding = getCheckRecord().finding;
    checked.communityUsed = getCheckRecord().communityUsed;
    checked.slowestAnswerMicroseconds = getCheckRecord().slowestAnswerMicroseconds;
}

void work() {
    lockShared();
    for (;;) {
        while (!interrupted && nextIndex < total && nextIndex - writtenCount >= RESULT_RING)
            waitShared(WAKE_ROOM, -1);
        if (interrupted || nextIndex >= total) break;
        Slot& slot = slots[nextIndex % RESULT_RING];
        takeNext(slot.checked);
        unlockShared();
        check(slot.checked);
        lockShared();
        slot.ready = true;
        ++checkedCount;
        if (slot.checked.result == CHECK_OK) ++suitableCount;
        wakeShared(WAKE_RESULT);
    }
    unlockShared();
}

void onInterrupt() {
    lockShared();
    interrupted = true;
    wakeShared(WAKE_RESULT);
    wakeShared(WAKE_ROOM);
    unlockShared();
}

bool stderrIsTerminal() {
#ifdef _WIN32
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

// The progress line on stderr, rewritten in place.
bool showProgress;
int progressWidth;

void drawProgress(uint32_t checked, uint32_t suitable) {
    if (!showProgress) return;
    progressWidth = std::fprintf(stderr, "\rchecked %u of %u, %u suitable", checked, total, suitable);
    std::fflush(stderr);
}

void eraseProgress() {
    if (!showProgress || progressWidth == 0) return;
    std::fprintf(stderr, "\r%*s\r", progressWidth, "");
    std::fflush(stderr);
    progressWidth = 0;
}

// Each check holds up to three sockets at a time (question 1 and its two
// probes): room for every job's, and some.
int jobsTheFilesAllow(int jobs) {
#ifdef _WIN32
    return jobs;
#else
    rlimit files;
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return jobs;
    const rlim_t wanted = static_cast<rlim_t>(jobs) * 3 + 32;
    if (files.rlim_cur < wanted) {
        files.rlim_cur = files.rlim_max < wanted ? files.rlim_max : wanted;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur >= wanted) return jobs;
    const int allowed = files.rlim_cur > 56 ? (static_cast<int>(files.rlim_cur) - 32) / 3 : 8;
    std::fprintf(stderr, "qvxcheck-cli: %d jobs instead of %d: the process may open only %d files\n",
                 allowed, jobs, static_cast<int>(files.rlim_cur));
    return allowed;
#endif
}

// After each result: the run ends when stdout takes no more, since nothing
// that follows would reach the reader either.
void flushResults() {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
    const int error = errno;
    eraseProgress();
    std::fprintf(stderr, "qvxcheck-cli: the results cannot be written: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    std::fflush(stderr);
    std::_Exit(EXIT_WRITE_FAILED);
}

}  // namespace

int runSweep(const ConsoleOptions& options) {
    verbose = options.verbose;
    total = addressTotal();
    showProgress = total > 1 && !verbose && stderrIsTerminal();
    // A trace tells question after question, attempt after attempt, as they
    // happen: it is read in order only when one check runs at a time.
    int jobs = verbose ? 1 : jobsTheFilesAllow(options.jobs);
    if (static_cast<uint32_t>(jobs) > total) jobs = static_cast<int>(total);

    watchForInterrupt(onInterrupt);
    const int started = startWorkers(jobs, work);
    if (started == 0) {
        std::fputs("qvxcheck-cli: no thread can be started for the checks\n", stderr);
        return EXIT_SOME_FAILED;
    }
    if (started < jobs)
        std::fprintf(stderr, "qvxcheck-cli: %d jobs instead of %d: no more threads can be started\n",
                     started, jobs);

    int exitStatus = EXIT_ALL_PASSED;
    for (uint32_t index = 0; index < total; ++index) {
        Slot& slot = slots[index % RESULT_RING];
        lockShared();
        while (!slot.ready && !interrupted) {
            waitShared(WAKE_RESULT, showProgress ? PROGRESS_MILLISECONDS : -1);
            const uint32_t checked = checkedCount, suitable = suitableCount;
            if (!slot.ready && !interrupted) {
                unlockShared();
                drawProgress(checked, suitable);
                lockShared();
            }
        }
        const bool stop = interrupted;
        unlockShared();
        if (stop) {
            // Every line written so far is whole; nothing more is.
            eraseProgress();
            std::fprintf(stderr, "qvxcheck-cli: interrupted after %u of %u addresses\n", index, total);
            std::fflush(stderr);
            std::_Exit(EXIT_INTERRUPTED);
        }

        eraseProgress();
        writeReport(options.format, slot.checked);
        flushResults();
        countForSummary(slot.checked);
        if (slot.checked.result != CHECK_OK) exitStatus = EXIT_SOME_FAILED;

        lockShared();
        slot.ready = false;
        ++writtenCount;
        const uint32_t checked = checkedCount, suitable = suitableCount;
        wakeShared(WAKE_ROOM);
        unlockShared();
        if (index + 1 < total) drawProgress(checked, suitable);
    }
    joinWorkers();
    eraseProgress();
    if (options.format == FORMAT_TEXT && total > 1) {
        writeSummary();
        flushResults();
    }
    return exitStatus;
}
