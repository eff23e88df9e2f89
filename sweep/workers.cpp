#include "sweep/workers.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <signal.h>
#include <time.h>
#endif

namespace {

// A check's own frames are small and its buffers live in thread-local storage;
// name resolution takes the most stack. POSIX threads carry their static TLS
// (the 64 KiB receive buffer among it) inside this room, Windows threads do not.
enum { WORKER_STACK_SIZE = 512 * 1024, WINDOWS_WORKER_STACK_SIZE = 256 * 1024 };
// The engine's threads (or the one that runs the checks in turn) and the
// resolvers that run ahead of them.
enum { WORKER_LIMIT = 16 };

// Each thread's function, handed to it as its argument.
void (*workerFunctions[WORKER_LIMIT])();
void (*interruptFunction)();
int workerCount;

#ifdef _WIN32

HANDLE workers[WORKER_LIMIT];
SRWLOCK shared = SRWLOCK_INIT;
CONDITION_VARIABLE wake = CONDITION_VARIABLE_INIT;
volatile LONG interrupts;

DWORD WINAPI runWorker(void* function) {
    (*static_cast<void (**)()>(function))();
    return 0;
}

BOOL WINAPI onConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (InterlockedIncrement(&interrupts) > 1) endProcess(130);
    interruptFunction();
    return TRUE;
}

}  // namespace

int startWorkers(int count, void (*work)()) {
    int started = 0;
    while (started < count && workerCount < WORKER_LIMIT) {
        workerFunctions[workerCount] = work;
        HANDLE thread = CreateThread(nullptr, WINDOWS_WORKER_STACK_SIZE, runWorker, &workerFunctions[workerCount],
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (thread == nullptr) break;
        workers[workerCount++] = thread;
        ++started;
    }
    return started;
}

void joinWorkers() {
    for (int i = 0; i < workerCount; ++i) {
        WaitForSingleObject(workers[i], INFINITE);
        CloseHandle(workers[i]);
    }
    workerCount = 0;
}

void lockShared() { AcquireSRWLockExclusive(&shared); }

void unlockShared() { ReleaseSRWLockExclusive(&shared); }

void waitShared(int milliseconds) {
    SleepConditionVariableSRW(&wake, &shared, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds),
                              0);
}

void wakeShared() { WakeAllConditionVariable(&wake); }

uint64_t monotonicMilliseconds() { return GetTickCount64(); }

void watchForInterrupt(void (*onInterrupt)()) {
    interruptFunction = onInterrupt;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

// Not ExitProcess: it runs every library's exit code while the threads it
// has just stopped may still be ending, and under Wine they then all wait on
// each other's locks until the wineserver kills the process (-9, not our
// status). TerminateProcess runs none.
void endProcess(int status) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    std::_Exit(status);
}

#else

pthread_t workers[WORKER_LIMIT];
pthread_mutex_t shared = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t wake = PTHREAD_COND_INITIALIZER;
sigset_t interruptSignals;

void* runWorker(void* function) {
    (*static_cast<void (**)()>(function))();
    return nullptr;
}

bool startThread(pthread_t& thread, void* (*function)(void*), void* argument) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, WORKER_STACK_SIZE);
    const bool started = pthread_create(&thread, &attributes, function, argument) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

// SIGINT is blocked in every other thread, so it arrives here only.
void* watchSignals(void*) {
    for (int received = 0;;) {
        int signal;
        if (sigwait(&interruptSignals, &signal) != 0) continue;
        if (++received > 1) endProcess(130);
        interruptFunction();
    }
    return nullptr;
}

}  // namespace

int startWorkers(int count, void (*work)()) {
    int started = 0;
    while (started < count && workerCount < WORKER_LIMIT) {
        workerFunctions[workerCount] = work;
        if (!startThread(workers[workerCount], runWorker, &workerFunctions[workerCount])) break;
        ++workerCount;
        ++started;
    }
    return started;
}

void joinWorkers() {
    for (int i = 0; i < workerCount; ++i) pthread_join(workers[i], nullptr);
    workerCount = 0;
}

void lockShared() { pthread_mutex_lock(&shared); }

void unlockShared() { pthread_mutex_unlock(&shared); }

void waitShared(int milliseconds) {
    if (milliseconds < 0) {
        pthread_cond_wait(&wake, &shared);
        return;
    }
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += (milliseconds % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    pthread_cond_timedwait(&wake, &shared, &until);
}

void wakeShared() { pthread_cond_broadcast(&wake); }

uint64_t monotonicMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

void watchForInterrupt(void (*onInterrupt)()) {
    interruptFunction = onInterrupt;
    sigemptyset(&interruptSignals);
    sigaddset(&interruptSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interruptSignals, nullptr);
    pthread_t watcher;
    if (startThread(watcher, watchSignals, nullptr)) pthread_detach(watcher);
}

void endProcess(int status) { std::_Exit(status); }

#endif
