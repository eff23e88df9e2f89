// The console's side of a sweep: each result written to stdout as soon as it
// and every result before it are known, in the order of the list (stdout is
// what one job writes, byte for byte in text and TSV; the other formats carry
// measured answer times), the progress line on stderr, Ctrl-C and the exit
// status.
#pragma once

#include <atomic>
#include <cstdint>

#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/trace.h"
#include "sweep/address_list.h"
#include "sweep/report.h"
#include "sweep/summary.h"
#include "sweep/sweep.h"

enum {
    EXIT_ALL_PASSED = 0,
    EXIT_SOME_FAILED = 1,
    EXIT_USAGE = 2,
    EXIT_WRITE_FAILED = 3,  // stdout took no more: a full disk, a closed pipe
    EXIT_INTERRUPTED = 130,
};

// What the results written come to: how they are written, their counts for
// the summary, and the exit status they make.
struct ConsoleResults {
    ReportSettings report;
    SummaryCounts summary;
    int exitStatus;
};

// The progress line: drawn at most every PROGRESS_MILLISECONDS, and blanked
// before a result only when the results go to a terminal too.
struct ConsoleProgress {
    bool drawn;
    bool eraseBeforeResults;
    uint64_t nextDraw;
    ProgressLine line;
};

// The console's one run, its caller's (static: a Sweep takes tens of MB, and
// Ctrl-C's watcher reaches it until the process ends).
struct ConsoleRun {
    Sweep sweep;
    // Ctrl-C came, perhaps before the run began, which then ends it at once.
    std::atomic<bool> interruptPressed;
    ConsoleResults results;
    ConsoleProgress progress;
};

// Returns the exit status: EXIT_ALL_PASSED or EXIT_SOME_FAILED. Ctrl-C ends the
// process with EXIT_INTERRUPTED once every result known by then is written (the
// others left out, the summary after them), a write error on stdout at once
// with EXIT_WRITE_FAILED; each says so on stderr. With --verbose the trace
// keeps what it knows of the check under way in `trace`.
int runConsoleSweep(const ConsoleOptions& options, const AddressList& addresses, TraceState& trace, ConsoleRun& run);
// What the options ask of a run of the sweep (sweep/sweep.h), and of a
// discovery; a --verbose trace keeps its state in `trace`.
void takeSweepSettings(const ConsoleOptions& options, const AddressList& addresses, TraceState& trace,
                       SweepSettings& settings);
