#include "sweep/streams.h"

#include <unistd.h>

void prepareConsole() {}

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

bool isWindowsConsole(std::FILE*) { return false; }

void writeToConsole(std::FILE*, const uint16_t*, int) {}

const char* const CR_LF_LINE_END = "\r\n";

std::FILE* openForReading(const char* path) { return std::fopen(path, "rb"); }

void readInBinary(std::FILE*) {}
