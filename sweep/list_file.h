// The lines of a list file (--from): UTF-8, with a byte-order mark or without
// one, or UTF-16 in either byte order with its mark, as Notepad saves "Unicode"
// and Windows PowerShell 5.1 writes with >. Lines end in LF or CR LF; # starts
// a comment anywhere on a line; blanks around the address are dropped.
#pragma once

#include <cstddef>
#include <cstdio>

#include "check/printer_check.h"

struct ByteOrderMark;

struct ListFile {
    std::FILE* stream;
    const ByteOrderMark* mark;  // nullptr: none, the octets are taken as they stand
    unsigned char chunk[4096];
    size_t filled;
    size_t taken;
    int lineNumber;                    // of the line read last
    char text[ADDRESS_TEXT_CAPACITY];  // its address, in UTF-8 for a UTF-16 file
    const char* problem;               // after LIST_BAD_LINE: what is wrong with the line
};

enum ListRead {
    LIST_ADDRESS,
    LIST_END,
    LIST_TOO_LONG,    // an address of more than 127 octets
    LIST_BAD_LINE,    // not text: `problem` says why
    LIST_UNREADABLE,  // a read error
};

// Opens the file named in UTF-8, for reading in binary; nullptr with errno set.
std::FILE* openListFile(const char* path);
// Reads the byte-order mark, if any; the stream is read in binary.
void beginListFile(ListFile& list, std::FILE* stream);
// Skips lines without an address; LIST_ADDRESS leaves the next one's in `text`.
ListRead readListLine(ListFile& list);
