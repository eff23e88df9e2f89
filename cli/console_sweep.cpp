#include "cli/console_sweep.h"

#include <cstdio>

#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/standard_streams.h"
#include "cli/trace.h"
#include "cli/write_failure.h"
#include "sweep/output_text.h"
#include "sweep/report.h"
#include "sweep/summary.h"
#include "sweep/sweep.h"

namespace {

// How often the progress line is drawn at most.
enum { PROGRESS_MILLISECONDS = 250 };

void onInterrupt(void* context) {
    ConsoleRun& run = *static_cast<ConsoleRun*>(context);
    run.interruptPressed = true;
    interruptSweep(run.sweep);
}

// With --verbose, before each check's questions: the trace's address, and
// what a host name resolved to.
void tellAsking(void* trace, uint32_t, const char* given, const CheckedAddress& check) {
    traceBeginCheck(*static_cast<TraceState*>(trace), given);
    if (!check.hostName) return;
    writeTypedText(stderr, given);
    if (check.record.asked) {
        char resolved[DOTTED_CAPACITY];
        formatDotted(check.record.askedAddress, resolved);
        std::fprintf(stderr, ": the name resolves to %s\n", resolved);
    } else {
        std::fputs(": the name does not resolve; nothing is asked\n", stderr);
    }
}

// Fewer checks in flight than asked, and the neighbour table's bound on a
// directly attached network, each said once with its reason.
void tellPlan(const ConsoleOptions& options, const SweepPlan& plan) {
    if (options.jobs != 0 && plan.jobs < plan.jobsWanted)
        std::fprintf(stderr, "qvxcheck-cli: %d jobs instead of %d: at most %d checks are in flight at once here\n",
                     plan.jobs, plan.jobsWanted, plan.jobs);
    if (plan.onLinkPrefix == 0 || plan.onLinkWaiting == plan.jobs) return;
    char network[DOTTED_CAPACITY];
    formatDotted(plan.onLinkNetwork, network);
    std::fprintf(stderr,
                 "qvxcheck-cli: at most %d addresses of the directly attached network %s/%d wait for their "
                 "first answer at once: each takes an entry in the kernel's neighbour table, which holds %d (%s), "
                 "and half of it is kept for them\n",
                 plan.onLinkWaiting, network, plan.onLinkPrefix, plan.neighbourLimit,
                 plan.neighbourLimitRead ? "net.ipv4.neigh.default.gc_thresh3"
                                         : "the kernel's default; its limit cannot be read here");
}

void drawProgressWhenDue(ConsoleProgress& progress, Sweep& sweep) {
    if (!progress.drawn) return;
    const uint64_t now = monotonicMilliseconds();
    if (now < progress.nextDraw) return;
    progress.nextDraw = now + PROGRESS_MILLISECONDS;
    const ProgressCounts counts = readSweepProgress(sweep);
    char line[PROGRESS_LINE_CAPACITY];
    formatProgress(counts, line, PROGRESS_LINE_CAPACITY);
    drawProgress(progress.line, line);
}

// Until the result at `index` is known, or the run is interrupted, drawing
// the line when it is due.
SweepWait waitDrawing(ConsoleProgress& progress, Sweep& sweep, uint32_t index) {
    for (;;) {
        drawProgressWhenDue(progress, sweep);
        int wait = -1;
        if (progress.drawn) {
            const uint64_t now = monotonicMilliseconds();
            wait = progress.nextDraw > now ? static_cast<int>(progress.nextDraw - now) : 0;
        }
        const SweepWait outcome = waitForResult(sweep, index, wait);
        if (outcome != SWEEP_STILL_RUNNING) return outcome;
    }
}

// After each result: the run ends when stdout takes no more, since nothing
// that follows would reach the reader either.
void flushResults(ProgressLine& line) {
    const char* reason = flushStandardOutput();
    if (reason == nullptr) return;
    eraseProgress(line);
    reportWriteFailure(reason);
    endProcess(EXIT_WRITE_FAILED);
}

void writeResult(ConsoleResults& results, ConsoleProgress& progress, const CheckedAddress& checked) {
    if (progress.eraseBeforeResults) eraseProgress(progress.line);
    writeReport(stdout, results.report, checked);
    flushResults(progress.line);
    countForSummary(results.summary, checked);
    if (checked.record.result != CHECK_OK) results.exitStatus = EXIT_SOME_FAILED;
}

void endReport(const ConsoleResults& results, ProgressLine& line, uint32_t total, uint32_t leftOut) {
    writeReportEnd(stdout, results.report, results.summary, total, leftOut);
    flushResults(line);
}

// Ctrl-C: what is known from `index` on is written, in order, and for the
// rest a row that says it was not checked, so that rows and addresses match;
// checks still under way are not waited for.
[[noreturn]] void endInterrupted(ConsoleRun& run, uint32_t index, uint32_t total) {
    eraseProgress(run.progress.line);
    uint32_t leftOut = 0;
    for (; index < total; ++index) {
        const CheckedAddress* checked = sweepResult(run.sweep, index);
        if (checked != nullptr) {
            writeResult(run.results, run.progress, *checked);
            continue;
        }
        CheckedAddress notChecked;
        sweepNotChecked(run.sweep, index, notChecked);
        writeResult(run.results, run.progress, notChecked);
        ++leftOut;
    }
    std::fprintf(stderr, "qvxcheck-cli: interrupted; %u of %u addresses left out, not checked to the end\n",
                 leftOut, total);
    std::fflush(stderr);
    endReport(run.results, run.progress.line, total, leftOut);
    endProcess(EXIT_INTERRUPTED);
}

}  // namespace

void takeSweepSettings(const ConsoleOptions& options, const AddressList& addresses, TraceState& trace,
                       SweepSettings& settings) {
    setSweepDefaults(settings);
    settings.addresses = &addresses;
    for (int i = 0; i < options.communityCount; ++i) settings.communities[i] = options.communities[i];
    settings.communityCount = options.communityCount;
    if (options.attempts != 0) settings.attempts = options.attempts;
    if (options.timeoutMilliseconds != 0) settings.timeoutMilliseconds = options.timeoutMilliseconds;
    settings.rate = options.rate;
    settings.jobs = options.jobs;
    settings.trace = options.verbose;
    if (options.verbose) settings.tracer = consoleTracer(trace);
}

int runConsoleSweep(const ConsoleOptions& options, const AddressList& addresses, TraceState& trace, ConsoleRun& run) {
    SweepSettings settings;
    takeSweepSettings(options, addresses, trace, settings);
    ConsoleResults& results = run.results;
    ReportSettings& report = results.report;
    report.format = options.format;
    report.separator = options.separator;
    report.header = options.header;
    report.only = options.only;
    report.title = options.title;
    report.attempts = settings.attempts;
    report.timeoutMilliseconds = settings.timeoutMilliseconds;
    report.communityCount = settings.communityCount > 0 ? settings.communityCount : 1;
    clearSummary(results.summary);
    results.exitStatus = EXIT_ALL_PASSED;

    const uint32_t total = addresses.total;
    ConsoleProgress& progress = run.progress;
    progress.drawn = total > 1 && !options.verbose && isTerminal(stderr);
    progress.eraseBeforeResults = progress.drawn && isTerminal(stdout);
    progress.line = ProgressLine{0};
    Sweep& sweep = run.sweep;
    run.interruptPressed = false;
    watchForInterrupt(onInterrupt, &run);
    const SweepEvents events = {&trace, nullptr, options.verbose ? tellAsking : nullptr};
    progress.nextDraw = monotonicMilliseconds();
    const SweepStart start = startSweep(sweep, settings, events);
    if (run.interruptPressed) interruptSweep(sweep);
    if (start == SWEEP_SETTINGS_REFUSED) {
        std::fputs("qvxcheck-cli: the client refuses these attempts, wait or communities\n", stderr);
        return EXIT_USAGE;
    }
    tellPlan(options, sweepPlan(sweep));
    if (start == SWEEP_NO_THREAD) {
        std::fputs("qvxcheck-cli: no thread can be started for the checks\n", stderr);
        return EXIT_SOME_FAILED;
    }

    writeReportStart(stdout, report, total);
    for (uint32_t index = 0; index < total; ++index) {
        if (waitDrawing(progress, sweep, index) == SWEEP_INTERRUPTED) endInterrupted(run, index, total);
        writeResult(results, progress, *sweepResult(sweep, index));
    }
    endSweep(sweep);
    eraseProgress(progress.line);
    endReport(results, progress.line, total, 0);
    return results.exitStatus;
}
