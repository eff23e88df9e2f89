// The check's questions, numbered 1 to 7 in the order asked, and what each
// decides: the steps, the advice and the summaries read it here.
#pragma once

#include <cstdint>

#include "check/check_results.h"

enum CheckQuestionNumber {
    ASK_ENTERPRISES = 1,
    ASK_HOST,
    ASK_PRINTER_MIB,
    ASK_NAME,
    ASK_SERIAL,
    ASK_INTERFACE_1,
    ASK_INTERFACE_2,
};

// The groups of questions, each a bit, so that a set of them is a mask.
enum QuestionGroup {
    GROUP_ENTERPRISES = 1,      // whether the agent answers at all, and its maker's number
    GROUP_MIBS = 2,             // the Host Resources MIB and the Printer MIB
    GROUP_PRINTER_OBJECTS = 4,  // the printer name and the serial number
    GROUP_INTERFACES = 8,       // the interface address
    GROUPS_AFTER_ENTERPRISES = GROUP_MIBS | GROUP_PRINTER_OBJECTS | GROUP_INTERFACES,
    GROUPS_ALL = GROUP_ENTERPRISES | GROUPS_AFTER_ENTERPRISES,
};

struct CheckQuestion {
    int number;
    const uint32_t* oid;
    int32_t count;
    bool getNext;             // a GetNext that must stay in the object's subtree, else a Get
    QuestionGroup group;
    CheckResult failure;      // when its exchange fails, or a GetNext finds nothing in the subtree
    CheckResult lacking;      // when the answer lacks what the check takes from it; CHECK_OK: it takes nothing
    const char* name;         // the object's standard name, for the console
    int stringId;             // the dialog's words for it
    const char* germanLabel;  // the same text, code page 1252
};
enum { CHECK_QUESTIONS = 7 };
const CheckQuestion& checkQuestion(int number);
// The first and the last question of the groups in `groups` (a mask); 0 and 0 for none.
void questionsOfGroups(int groups, int& first, int& last);
