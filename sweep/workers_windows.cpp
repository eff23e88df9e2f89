#include "sweep/workers.h"

#include <windows.h>

#include <cstring>

namespace {

// A check's own frames are small and its buffers are the sweep's and the
// engine's, never on a stack; name resolution takes the most stack.
enum { WORKER_STACK_SIZE = 256 * 1024 };

static_assert(sizeof(HANDLE) <= sizeof(uint64_t), "a thread's handle fits its place");

// Process-wide, made statically, so that no thread ever meets them unmade (workers.h).
SRWLOCK shared = SRWLOCK_INIT;
CONDITION_VARIABLE wake = CONDITION_VARIABLE_INIT;

HANDLE handleAt(const Workers& workers, int index) {
    HANDLE thread;
    std::memcpy(&thread, &workers.threads[index], sizeof thread);
    return thread;
}

DWORD WINAPI runWorker(void* body) {
    const WorkerBody* b = static_cast<const WorkerBody*>(body);
    b->work(b->argument);
    return 0;
}

}  // namespace

int startWorkers(Workers& workers, int count, void (*work)(void*), void* argument) {
    int started = 0;
    while (started < count && workers.count < WORKER_LIMIT) {
        WorkerBody& body = workers.bodies[workers.count];
        body.work = work;
        body.argument = argument;
        HANDLE thread =
            CreateThread(nullptr, WORKER_STACK_SIZE, runWorker, &body, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (thread == nullptr) break;
        std::memcpy(&workers.threads[workers.count++], &thread, sizeof thread);
        ++started;
    }
    return started;
}

void joinWorkers(Workers& workers) {
    for (int i = 0; i < workers.count; ++i) {
        const HANDLE thread = handleAt(workers, i);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    workers.count = 0;
}

void lockShared() { AcquireSRWLockExclusive(&shared); }

void unlockShared() { ReleaseSRWLockExclusive(&shared); }

void waitShared(int milliseconds) {
    SleepConditionVariableSRW(&wake, &shared, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds), 0);
}

void wakeShared() { WakeAllConditionVariable(&wake); }

uint64_t monotonicMilliseconds() { return GetTickCount64(); }
