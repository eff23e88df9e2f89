#include "site/site_run.h"

namespace {

// On a sweep thread: only the index passes, and one message stands for all
// that come before the window takes them, so that the message queue never fills.
void known(void* context, uint32_t index) {
    KnownQueue& queue = *static_cast<KnownQueue*>(context);
    EnterCriticalSection(&queue.lock);
    queue.indexes[queue.count++] = index;
    const bool post = !queue.posted;
    queue.posted = true;
    LeaveCriticalSection(&queue.lock);
    if (post) PostMessageA(queue.window, WM_SITE_KNOWN, 0, 0);
}

// The run's own thread: the sweep returns as soon as its threads are started;
// this one waits for them, so that the window learns when all are through.
DWORD WINAPI awaitRun(void* parameter) {
    SiteRun& run = *static_cast<SiteRun*>(parameter);
    endSweep(run.sweep);
    PostMessageA(run.queue.window, WM_SITE_ENDED, 0, 0);
    return 0;
}

}  // namespace

SweepStart startSiteRun(SiteRun& run, HWND window, const SweepSettings& settings) {
    KnownQueue& queue = run.queue;
    if (!queue.lockMade) {
        InitializeCriticalSection(&queue.lock);
        queue.lockMade = true;
    }
    queue.count = queue.taken = 0;
    queue.posted = false;
    queue.window = window;
    for (uint32_t i = 0; i < run.total; ++i) run.results[i] = nullptr;
    run.total = run.addresses.total;
    run.knownCount = 0;
    const SweepEvents events = {&queue, known, nullptr};
    const SweepStart start = startSweep(run.sweep, settings, events);
    if (start != SWEEP_STARTED) {
        run.state = RUN_NONE;
        run.total = 0;
        return start;
    }
    run.thread = CreateThread(nullptr, 0, awaitRun, &run, 0, nullptr);
    if (run.thread == nullptr) {
        interruptSweep(run.sweep);
        endSweep(run.sweep);
        run.state = RUN_NONE;
        run.total = 0;
        return SWEEP_NO_THREAD;
    }
    run.state = RUN_GOING;
    run.threadsRunning = true;
    run.startedAt = monotonicMilliseconds();
    return SWEEP_STARTED;
}

uint32_t takeKnownResults(SiteRun& run, uint32_t* indexes) {
    KnownQueue& queue = run.queue;
    EnterCriticalSection(&queue.lock);
    const uint32_t first = queue.taken;
    const uint32_t last = queue.count;
    queue.taken = last;
    queue.posted = false;
    LeaveCriticalSection(&queue.lock);
    uint32_t count = 0;
    for (uint32_t i = first; i < last; ++i) {
        const uint32_t index = queue.indexes[i];
        run.results[index] = sweepResult(run.sweep, index);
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

void stopSiteRun(SiteRun& run) {
    if (run.state != RUN_GOING) return;
    interruptSweep(run.sweep);
    run.state = RUN_STOPPED;
    run.endedAt = monotonicMilliseconds();
}

void endSiteRun(SiteRun& run) {
    if (run.thread != nullptr) {
        WaitForSingleObject(run.thread, INFINITE);
        CloseHandle(run.thread);
        run.thread = nullptr;
    }
    run.threadsRunning = false;
}
