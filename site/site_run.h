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

// What the window knows of the run, on its own thread.
struct SiteRun {
    SiteRunState state;
    bool threadsRunning;   // until WM_SITE_ENDED
    uint32_t total;
    uint32_t knownCount;   // results taken
    uint64_t startedAt;
    uint64_t endedAt;
    // By the list's index: the result once taken, else nullptr.
    const CheckedAddress* results[ADDRESS_LIMIT];
};

// The record every run of the window uses, and the run's state.
Sweep& siteSweep();
AddressList& siteAddresses();
SiteRun& siteRun();

// Starts the run of siteAddresses() with the settings; the messages go to the
// window. SWEEP_STARTED, or why not; nothing runs then.
SweepStart startSiteRun(HWND window, const SweepSettings& settings);
// The results known since the last call, each once; returns how many, their
// indexes in `indexes` (room for ADDRESS_LIMIT).
uint32_t takeKnownResults(uint32_t* indexes);
// Abbrechen: no result becomes known after this; the checks in flight are dropped.
void stopSiteRun();
// After WM_SITE_ENDED: the threads have returned.
void endSiteRun();
