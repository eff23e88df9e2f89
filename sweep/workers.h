// The threads that run a sweep's checks beside the front end's, the lock they
// share and the signal that wakes a thread waiting on it, and a clock; over
// POSIX threads (workers_linux.cpp) or Windows threads (workers_windows.cpp).
#pragma once

#include <cstdint>

// The engine's threads (or the one that runs the checks in turn) and the
// resolvers that run ahead of them.
enum { WORKER_LIMIT = 16 };

struct WorkerBody {
    void (*work)(void* argument);
    void* argument;
};

// The threads one run started, kept in the record of its sweep.
struct Workers {
    uint64_t threads[WORKER_LIMIT];  // the platform's handles
    WorkerBody bodies[WORKER_LIMIT];
    int count;
};

// Starts up to `count` more threads, each running work(argument); returns how
// many of them started.
int startWorkers(Workers& workers, int count, void (*work)(void* argument), void* argument);
// Waits until every thread started has returned from its work.
void joinWorkers(Workers& workers);

// One lock for every sweep of the process, statically made, so that no thread
// can ever meet it unmade; the threads hold it for moments only.
void lockShared();
void unlockShared();
// With the lock held: waits until woken, or until `milliseconds` pass (-1: no
// limit). May also return early; callers test their condition.
void waitShared(int milliseconds);
// Wakes every thread waiting.
void wakeShared();

// Milliseconds from some fixed moment, never set back.
uint64_t monotonicMilliseconds();
