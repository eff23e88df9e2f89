// Threads for checks at the same time, the one lock and two signals they share,
// and Ctrl-C; over POSIX threads or Windows threads. A check waits on its
// socket nearly all the time, so a thread each is cheap given a small stack.
#pragma once

// Starts up to `count` threads, each running work(); returns how many started.
int startWorkers(int count, void (*work)());
// Waits until every thread started has returned from work().
void joinWorkers();

void lockShared();
void unlockShared();
enum WakeReason { WAKE_RESULT, WAKE_ROOM };
// With the lock held: waits until woken for the reason, or until `milliseconds`
// pass (-1: no limit). May also return early; callers test their condition.
void waitShared(WakeReason reason, int milliseconds);
// Wakes every thread waiting for the reason.
void wakeShared(WakeReason reason);

// Calls onInterrupt on a thread of its own when Ctrl-C is pressed; a second
// Ctrl-C ends the process at once with status 130. Call before startWorkers.
void watchForInterrupt(void (*onInterrupt)());
