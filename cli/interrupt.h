// Ctrl-C, and the end of the process at once, on each platform
// (interrupt_linux.cpp, interrupt_windows.cpp).
#pragma once

// Calls onInterrupt(context) on a thread of its own when Ctrl-C is pressed;
// a second Ctrl-C ends the process at once with status 130. Call once, before
// any other thread starts; the context must last until the process ends.
void watchForInterrupt(void (*onInterrupt)(void* context), void* context);

// Ends the process at once with `status`, whatever the other threads are
// doing; what it wrote must be flushed before.
[[noreturn]] void endProcess(int status);
