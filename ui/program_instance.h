// The program's instance, kept by WinMain for loading strings and icons.
#pragma once

#include <windows.h>

extern HINSTANCE programInstance;
