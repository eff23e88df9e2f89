// The printers of a run grouped by what to do about them: those ready to use,
// one group for each brief of the advice table (check/advice.h), which rows
// that ask the same share, and those an interruption left out. Each group has
// its count, the results and the advice its printers met, and its addresses in
// the order given, consecutive ones kept as ranges. The text summary, the page
// and a window read it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "sweep/checked_address.h"
#include "sweep/output_text.h"

enum {
    ACTION_GROUP_LIMIT = 48,  // groups there can be: ready, not checked and one per brief
    ACTION_RUN_LIMIT = 16384, // runs of addresses named in all; the addresses past them are counted
};

struct AddressRun {
    uint32_t first;    // four numbers, the first in the highest octet
    uint32_t last;
    const char* name;  // a host name as given, for a run of one; nullptr: the numbers
    int32_t next;      // the group's next run, from 1; 0: none
};

struct ActionGroup {
    unsigned count;
    uint64_t results;  // bit i: checkResultRow(i) met
    uint64_t advice;   // bit i: findingAdviceAt(i) given
    int32_t firstRun;  // from 1; 0: none
    int32_t lastRun;
    unsigned unnamed;  // addresses past the room for runs
};

// Zero is no group with an address (static: 400 KB).
struct ActionGroups {
    ActionGroup groups[ACTION_GROUP_LIMIT];
    AddressRun runs[ACTION_RUN_LIMIT];
    int32_t runCount;
};

// Every group there can be, in the order they are shown: ready to use first,
// then the advice's in the order of its table, those left out last.
int actionGroupCount();
// The group the address falls in.
int actionGroupOf(const CheckedAddress& checked);
enum { ACTION_READY = 0 };
int actionNotCheckedGroup();
// What to do, in a few words: English, and German in code page 1252.
const char* actionGroupBrief(int group);
const char* actionGroupGermanBrief(int group);
// For the groups that no advice row makes (ready, left out): what to do, in
// German, code page 1252; nullptr for the others, whose advice says it.
const char* actionGroupGermanNote(int group);

// Counts the address into its group and names it there.
void addToActionGroup(ActionGroups& groups, const CheckedAddress& checked);
// "10.0.0.1-9, 10.0.0.12, drucker-3": the group's addresses, a range's ends
// joined by `dash`, those past the room for runs told by `more` (a printf
// format of one %u); both code page 1252.
void writeGroupAddresses(std::FILE* out, const ActionGroups& groups, int group, const char* dash, const char* more,
                         TextStyle style);
