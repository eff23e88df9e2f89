// The console's side of a sweep: each result written to stdout as soon as it
// and every result before it are known, in the order of the list (stdout is
// what one job writes, byte for byte in text and TSV; the other formats carry
// measured answer times), the progress line on stderr, Ctrl-C and the exit
// status.
#pragma once

#include "cli/options.h"
#include "sweep/address_list.h"
#include "sweep/sweep.h"

enum {
    EXIT_ALL_PASSED = 0,
    EXIT_SOME_FAILED = 1,
    EXIT_USAGE = 2,
    EXIT_WRITE_FAILED = 3,  // stdout took no more: a full disk, a closed pipe
    EXIT_INTERRUPTED = 130,
};

// Returns the exit status: EXIT_ALL_PASSED or EXIT_SOME_FAILED. Ctrl-C ends the
// process with EXIT_INTERRUPTED once every result known by then is written (the
// others left out, the summary after them), a write error on stdout at once
// with EXIT_WRITE_FAILED; each says so on stderr.
int runConsoleSweep(const ConsoleOptions& options, const AddressList& addresses);
// What the options ask of a run of the sweep (sweep/sweep.h), and of a discovery.
void takeSweepSettings(const ConsoleOptions& options, const AddressList& addresses, SweepSettings& settings);
