// What the platform's streams need of the sweep's writers and readers
// (streams_linux.cpp, streams_windows.cpp): a Windows console takes UTF-16,
// a stream in text mode makes each LF a CR LF, and a file's name in UTF-8
// opens as it was typed.
#pragma once

#include <cstdint>
#include <cstdio>

// Finds out whether stdout and stderr are Windows consoles; call once before writing.
void prepareConsole();
// True for a terminal or a Windows console: a person reads it.
bool isTerminal(std::FILE* stream);
// True for a Windows console, which gets UTF-16 and so needs no byte-order mark.
bool isWindowsConsole(std::FILE* stream);
// Writes `count` UTF-16 units to the Windows console behind the stream.
void writeToConsole(std::FILE* stream, const uint16_t* units, int count);

// What a line that ends in CR LF ends in as written to a stream: the Windows
// C runtime's text mode puts the CR before each LF itself.
extern const char* const CR_LF_LINE_END;

// Opens the file named in UTF-8, for reading in binary; nullptr with errno set.
std::FILE* openForReading(const char* path);
// Reads the stream in binary from here on (stdin as a list file).
void readInBinary(std::FILE* stream);
