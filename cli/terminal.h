// Whether a standard stream is a terminal, where the progress line is drawn
// (terminal_linux.cpp, terminal_windows.cpp).
#pragma once

#include <cstdio>

bool isTerminal(std::FILE* stream);
