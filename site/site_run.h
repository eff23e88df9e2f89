// The window's sweep: one record, run after run, on the sweep's own threads;
// each result handed to the window's thread by a message, and the run's end.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include "sweep/sweep.h"

// Posted to the window: results are waiting to be taken (takeKnownResults);
// the run's threads have all returned.
enum { WM_SITE_KNOWN = WM_APP + 1, WM_SITE_ENDED = WM_APP + 2 };

enum SiteRunState { RUN_NONE, RUN_GOING, RUN_STOPPED, RUN_DONE };

// Results known on the sweep's threads, in the order they became known, until
// the window takes them: each index comes once a run, so the room never fills.
struct KnownQueue {
    CRITICAL_SECTION lock;
    bool lockMade;
    uint32_t indexes[ADDRESS_LIMIT];
    uint32_t count;
    uint32_t taken;
    bool posted;  // a WM_SITE_KNOWN is on its way
    HWND window;
};

// The window's run: the sweep's record and list, used run after run, the
// results on their way from the sweep's threads, and what the window knows
// of the run on its own thread.
struct SiteRun {
    Sweep sweep;
    AddressList addresses;
    KnownQueue queue;      // the sweep's threads' part
    HANDLE thread;         // waits for the sweep's threads
    SiteRunState state;
    bool threadsRunning;   // until WM_SITE_ENDED
    uint32_t total;
    uint32_t knownCount;   // results taken
    uint64_t startedAt;
    uint64_t endedAt;
    // By the list's index: the result once taken, else nullptr.
    const CheckedAddress* results[ADDRESS_LIMIT];
};

// Starts the run of run.addresses with the settings; the messages go to the
// window. SWEEP_STARTED, or why not; nothing runs then.
SweepStart startSiteRun(SiteRun& run, HWND window, const SweepSettings& settings);
// The results known since the last call, each once; returns how many, their
// indexes in `indexes` (room for ADDRESS_LIMIT).
uint32_t takeKnownResults(SiteRun& run, uint32_t* indexes);
// Abbrechen: no result becomes known after this; the checks in flight are dropped.
void stopSiteRun(SiteRun& run);
// After WM_SITE_ENDED: the threads have returned.
void endSiteRun(SiteRun& run);
