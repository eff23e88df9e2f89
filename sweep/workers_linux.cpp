/*
 * Runs work functions on POSIX threads that coordinate through one mutex and one condition
 * variable. startWorkers appends each new thread's handle and body to the caller's Workers record;
 * joinWorkers reads the handles back and empties it. A waiting thread takes lockShared, calls
 * waitShared, which releases the mutex while it sleeps and holds it again on return, then tests
 * its condition anew.
 */
#include "sweep/workers.h"

#include <pthread.h>
#include <time.h>

#include <cstring>

namespace {

// A check's own frames are small and its buffers are the sweep's and the
// engine's, never on a stack; name resolution takes the most stack.
enum { WORKER_STACK_SIZE = 512 * 1024 };

static_assert(sizeof(pthread_t) <= sizeof(uint64_t), "a thread's handle fits its place");

// Process-wide, made statically, so that no thread ever meets them unmade (workers.h).
pthread_mutex_t shared = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t wake = PTHREAD_COND_INITIALIZER;

pthread_t handleAt(const Workers& workers, int index) {
    pthread_t thread;
    // Takes back just the bytes startWorkers copied in; POSIX leaves pthread_t opaque, so it is
    // copied, not cast.
    std::memcpy(&thread, &workers.threads[index], sizeof thread);
    return thread;
}

void* runWorker(void* body) {
    const WorkerBody* b = static_cast<const WorkerBody*>(body);
    b->work(b->argument);
    return nullptr;
}

}  // namespace

int startWorkers(Workers& workers, int count, void (*work)(void*), void* argument) {
    int started = 0;
    while (started < count && workers.count < WORKER_LIMIT) {
        // The new thread reads its body through this pointer, perhaps after this call has
        // returned, so the record must stay in place until joinWorkers.
        WorkerBody& body = workers.bodies[workers.count];
        body.work = work;
        body.argument = argument;
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, WORKER_STACK_SIZE);
        pthread_t thread;
        const bool created = pthread_create(&thread, &attributes, runWorker, &body) == 0;
        pthread_attr_destroy(&attributes);
        if (!created) break;
        std::memcpy(&workers.threads[workers.count++], &thread, sizeof thread);
        ++started;
    }
    return started;
}

void joinWorkers(Workers& workers) {
    for (int i = 0; i < workers.count; ++i) pthread_join(handleAt(workers, i), nullptr);
    workers.count = 0;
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
    // The wait rejects a nanosecond part of a full second: 1250 ms from x.9 s gives 1150000000,
    // carried to 150000000 and one more second.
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
