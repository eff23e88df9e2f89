// The system's error codes a send or the network's report can give, in words:
// English for the console, German for the dialog, with the code after them for
// support. Linux's and Windows' codes in one row.
#pragma once

struct SystemErrorWords {
    int linuxCode;      // errno; 0: Linux has none such
    int windowsCode;    // Windows Sockets; 0: Windows has none such
    const char* english;
    int stringId;
    const char* german; // code page 1252
};

// The row for a code of the platform built for, or nullptr for one without words.
const SystemErrorWords* findSystemError(int systemError);
