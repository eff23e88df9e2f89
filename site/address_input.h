// The addresses the window checks: the field "Adressen", as typed or pasted,
// and the list files opened into it. A problem is told in one German
// sentence that names the line and its text, before anything is sent.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include "sweep/address_list.h"
#include "sweep/list_file.h"

enum { INPUT_MESSAGE_CAPACITY = 512 };

// The field's most characters: a list of ADDRESS_LIMIT lines of some length.
enum { ADDRESS_FIELD_CAPACITY = 4 * 1024 * 1024 };

// The field's text, in UTF-16 as the control keeps it and in UTF-8 as the
// list reads it, and the rows of a list being read; one at a time, on the
// window's thread.
struct AddressInput {
    wchar_t wideText[ADDRESS_FIELD_CAPACITY];
    char utf8Text[3 * ADDRESS_FIELD_CAPACITY];
    ListFile rows;
    AddressList fileCheck;  // a list file's addresses, tried before the field takes them
};

// Reads the field into the list (emptied first); false with the message.
bool readAddressField(AddressInput& input, HWND field, AddressList& list, char* message, int capacity);
// Reads the list file (the console's --from rules) and adds its rows to the
// end of the field, one address a line; false with the message, the field as it was.
bool appendListFile(AddressInput& input, HWND field, const char* path, char* message, int capacity);
// Adds the lines (UTF-8, each ended by CR LF) to the end of the field; false
// when they do not fit.
bool appendToField(AddressInput& input, HWND field, const char* lines);
