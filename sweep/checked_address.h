// One address of a sweep's list as it was checked: what was given, and the
// check's record, which every writer reads.
#pragma once

#include <cstdint>

#include "check/check_record.h"

enum { DOTTED_CAPACITY = 16 };

struct CheckedAddress {
    const char* text;    // as typed; nullptr for a member of a block or range
    const char* label;   // the list's label for it (UTF-8); nullptr for none
    bool hostName;       // the text was a name, not four numbers
    bool leftOut;        // the run was interrupted before its check ended
    // The check's record. A member's askedAddress is its address from the
    // start, before it is asked; a name's, once it resolved.
    CheckRecord record;
};

// The address as four decimal numbers joined by dots, into DOTTED_CAPACITY octets.
void formatDotted(uint32_t address, char* dotted);
