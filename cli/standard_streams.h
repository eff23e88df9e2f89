// The console's stdout and stderr on each platform (standard_streams_linux.cpp,
// standard_streams_windows.cpp): stderr's own lock, which keeps a trace line
// whole, and the system's words for a failed write where errno says too little.
// Whether one is a terminal, where the progress line is drawn: sweep/streams.h.
#pragma once

#include <cstdio>

// std::mutex would bring in the shared C++ library, whose loading costs more
// than a whole check.
void lockStderr();
void unlockStderr();

enum { SYSTEM_REASON_CAPACITY = 256 };
// The system's reason for the last failed write, where it keeps one beside
// errno (nullptr: none), written into `words`.
const char* systemWriteReason(char (&words)[SYSTEM_REASON_CAPACITY]);
