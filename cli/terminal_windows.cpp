#include "cli/terminal.h"

#include <windows.h>

bool isTerminal(std::FILE* stream) {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), &mode) != 0;
}
