#include "cli/interrupt.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>

namespace {

// Process-wide: SIGINT is the process's, and its one watcher, detached, reads these until the end.
void (*interruptFunction)(void* context);
void* interruptContext;
sigset_t interruptSignals;

// SIGINT is blocked in every other thread, so it arrives here only.
void* watchSignals(void*) {
    for (int received = 0;;) {
        int signal;
        if (sigwait(&interruptSignals, &signal) != 0) continue;
        if (++received > 1) endProcess(130);
        interruptFunction(interruptContext);
    }
    return nullptr;
}

}  // namespace

void watchForInterrupt(void (*onInterrupt)(void* context), void* context) {
    interruptFunction = onInterrupt;
    interruptContext = context;
    sigemptyset(&interruptSignals);
    sigaddset(&interruptSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interruptSignals, nullptr);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The watcher needs little stack; the default would reserve megabytes for it.
    pthread_attr_setstacksize(&attributes, 512 * 1024);
    pthread_t watcher;
    if (pthread_create(&watcher, &attributes, watchSignals, nullptr) == 0) pthread_detach(watcher);
    pthread_attr_destroy(&attributes);
}

void endProcess(int status) { std::_Exit(status); }
