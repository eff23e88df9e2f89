// The threads that run the checks beside the one that writes their results,
// the lock they share and the signal that wakes the writer, a clock, and
// Ctrl-C; over POSIX threads or Windows threads.
#pragma once

#include <cstdint>

// Starts up to `count` more threads, each running work(); returns how many of
// them started. Called once for each kind of thread.
int startWorkers(int count, void (*work)());
// Waits until every thread started has returned from work().
void joinWorkers();

void lockShared();
void unlockShared();
// With the lock held: waits until woken, or until `milliseconds` pass (-1: no
// limit). May also return early; callers test their condition.
void waitShared(int milliseconds);
// Wakes every thread waiting.
void wakeShared();

// Milliseconds from some fixed moment, never set back.
uint64_t monotonicMilliseconds();

// Calls onInterrupt on a thread of its own when Ctrl-C is pressed; a second
// Ctrl-C ends the process at once with status 130. Call before startWorkers.
void watchForInterrupt(void (*onInterrupt)());

// Ends the process at once with `status`, whatever the other threads are
// doing; what it wrote must be flushed before.
[[noreturn]] void endProcess(int status);
