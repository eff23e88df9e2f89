// The rows of a list of addresses (--from, or text pasted into a window): a
// plain list, one address a line, or a spreadsheet saved as CSV. A row's first
// column is the address, block, range or name, its second the label; further
// columns are ignored. Columns are separated by ';', ',' or TAB, whichever
// stands first in the row, and a column in quotes holds separators, line breaks
// and doubled quotes (RFC 4180). In the first column, and first in the second,
// # starts a comment, which is the label where an address stands before it.
// Blanks around a column are dropped; rows with nothing in them are skipped. A
// second column that begins with an address, block or range is refused: it
// would hide an address in a label.
//
// A file is UTF-8, with a byte-order mark or without one, or UTF-16 in either
// byte order with its mark, as Notepad saves "Unicode" and Windows PowerShell
// 5.1 writes with >. Without a mark, the first column that is not ASCII decides:
// UTF-8 when it is valid UTF-8, otherwise code page 1252, as Excel saves CSV.
// Every row after it must then be the same; a file whose mark says UTF-8 must
// be valid UTF-8 throughout.
#pragma once

#include <cstddef>
#include <cstdio>

#include "check/printer_check.h"
#include "sweep/address_list.h"

struct ByteOrderMark;

struct ListRow {
    int lineNumber;                    // the line it begins on
    char text[ADDRESS_TEXT_CAPACITY];  // the first column, in UTF-8
    char label[LABEL_CAPACITY];        // the second column or the comment, in UTF-8; "" for none
    int columns;                       // how many the row has
};

enum ListRead {
    LIST_ADDRESS,     // `row` holds the next row with an address
    LIST_HEADER,      // `row` is the first row, taken as the columns' names: it has
                      // more than one column, its first begins with no digit, and
                      // the next row's first column begins with one
    LIST_NO_ADDRESS,  // `row` has text in a later column but none in the first: skipped
    LIST_END,
    LIST_TOO_LONG,    // an address of more than 127 octets
    LIST_BAD_LINE,    // not text: `problem` says why
    LIST_UNREADABLE,  // a read error
};

// What is wrong with a line after LIST_BAD_LINE, for a front end that says it in words of its own.
enum ListProblem {
    LIST_PROBLEM_NONE,
    LIST_PROBLEM_NOT_TEXT,          // not in the encoding the file is read in, or a NUL
    LIST_PROBLEM_OPEN_QUOTE,        // a quote not closed before the end
    LIST_PROBLEM_ADDRESS_AS_LABEL,  // the second column begins with an address
};

struct ListFile {
    std::FILE* stream;  // nullptr: the text given to beginListText
    const ByteOrderMark* mark;  // nullptr: none
    const unsigned char* octets;
    size_t filled;
    size_t taken;
    unsigned char chunk[4096];
    int encoding;       // how octets that are not ASCII are read, once decided
    int decidedAt;      // the line that decided it, without a mark
    int line;           // the line being read
    int pushedBack;     // a character read ahead, or none
    bool firstRowRead;  // the header can be only the first row
    bool rowWaiting;    // `next` was read ahead while the first row was looked at
    ListRead nextRead;
    ListRow next;
    ListRow row;        // the row LIST_ADDRESS, LIST_HEADER and LIST_NO_ADDRESS leave
    int problemLine;    // after LIST_TOO_LONG and LIST_BAD_LINE: the line
    const char* problem;  // after LIST_BAD_LINE: what is wrong with it
    ListProblem problemKind;
    char problemText[LABEL_CAPACITY + 128];
};

// Opens the file named in UTF-8, for reading in binary; nullptr with errno set.
std::FILE* openListFile(const char* path);
// Reads the byte-order mark, if any; the stream is read in binary.
void beginListFile(ListFile& list, std::FILE* stream);
// The same for a text in memory, which must outlive the reading: the octets of
// a file, or what a window's field holds (UTF-8, or code page 1252).
void beginListText(ListFile& list, const char* text, size_t length);
// The next row with an address, or what else comes.
ListRead readListLine(ListFile& list);
