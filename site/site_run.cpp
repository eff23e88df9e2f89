#include "site/site_run.h"

namespace {

Sweep sweep;
AddressList addresses;
SiteRun run;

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
} queue;

HANDLE runThread;

// On a sweep thread: only the index passes, and one message stands for all
// that come before the window takes them, so that the message queue never fills.
void known(void*, uint32_t index) {
    EnterCriticalSection(&queue.lock);
    queue.indexes[queue.count++] = index;
    const bool post = !queue.posted;
    queue.posted = true;
    LeaveCriticalSection(&queue.lock);
    if (post) PostMessageA(queue.window, WM_SITE_KNOWN, 0, 0);
}

// The run's own thread: the sweep returns as soon as its threads are started;
// this one waits for them, so that the window learns when all are through.
DWORD WINAPI awaitRun(void*) {
    endSweep(sweep);
    PostMessageA(queue.window, WM_SITE_ENDED, 0, 0);
    return 0;
}

}  // namespace

Sweep& siteSweep() { return sweep; }
AddressList& siteAddresses() { return addresses; }
SiteRun& siteRun() { return run; }

SweepStart startSiteRun(HWND window, const SweepSettings& settings) {
    if (!queue.lockMade) {
        InitializeCriticalSection(&queue.lock);
        queue.lockMade = true;
    }
    queue.count = queue.taken = 0;
    queue.posted = false;
    queue.window = window;
    for (uint32_t i = 0; i < run.total; ++i) run.results[i] = nullptr;
    run.total = addresses.total;
    run.knownCount = 0;
    const SweepEvents events = {nullptr, known, nullptr};
    const SweepStart start = startSweep(sweep, settings, events);
    if (start != SWEEP_STARTED) {
        run.state = RUN_NONE;
        run.total = 0;
        return start;
    }
    runThread = CreateThread(nullptr, 0, awaitRun, nullptr, 0, nullptr);
    if (runThread == nullptr) {
        interruptSweep(sweep);
        endSweep(sweep);
        run.state = RUN_NONE;
        run.total = 0;
        return SWEEP_NO_THREAD;
    }
    run.state = RUN_GOING;
    run.threadsRunning = true;
    run.startedAt = monotonicMilliseconds();
    return SWEEP_STARTED;
}

uint32_t takeKnownResults(uint32_t* indexes) {
    EnterCriticalSection(&queue.lock);
    const uint32_t first = queue.taken;
    const uint32_t last = queue.count;
    queue.taken = last;
    queue.posted = false;
    LeaveCriticalSection(&queue.lock);
    uint32_t count = 0;
    for (uint32_t i = first; i < last; ++i) {
        const uint32_t index = queue.indexes[i];
        run.results[index] = sweepResult(sweep, index);
        if (run.results[index] == nullptr) continue;
        indexes[count++] = index;
        ++run.knownCount;
    }
    if (run.state == RUN_GOING && run.knownCount == run.total) {
        run.state = RUN_DONE;
        run.endedAt = monotonicMilliseconds();
    }
    return count;
}

void stopSiteRun() {
    if (run.state != RUN_GOING) return;
    interruptSweep(sweep);
    run.state = RUN_STOPPED;
    run.endedAt = monotonicMilliseconds();
}

void endSiteRun() {
    if (runThread != nullptr) {
        WaitForSingleObject(runThread, INFINITE);
        CloseHandle(runThread);
        runThread = nullptr;
    }
    run.threadsRunning = false;
}
