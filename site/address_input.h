// The addresses the window checks: the field "Adressen", as typed or pasted,
// and the list files opened into it. A problem is told in one German
// sentence that names the line and its text, before anything is sent.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include "sweep/address_list.h"

enum { INPUT_MESSAGE_CAPACITY = 512 };

// The field's most characters: a list of ADDRESS_LIMIT lines of some length.
enum { ADDRESS_FIELD_CAPACITY = 4 * 1024 * 1024 };

// Reads the field into the list (emptied first); false with the message.
bool readAddressField(HWND field, AddressList& list, char* message, int capacity);
// Reads the list file (the console's --from rules) and adds its rows to the
// end of the field, one address a line; false with the message, the field as it was.
bool appendListFile(HWND field, const char* path, char* message, int capacity);
// Adds the lines (UTF-8, each ended by CR LF) to the end of the field; false
// when they do not fit.
bool appendToField(HWND field, const char* lines);
