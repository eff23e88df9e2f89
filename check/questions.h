// The check's questions, numbered 1 to 7 in the order asked.
#pragma once

#include <cstdint>

enum CheckQuestionNumber {
    ASK_ENTERPRISES = 1,
    ASK_HOST,
    ASK_PRINTER_MIB,
    ASK_NAME,
    ASK_SERIAL,
    ASK_INTERFACE_1,
    ASK_INTERFACE_2,
};

struct CheckQuestion {
    int number;
    const uint32_t* oid;
    int32_t count;
    bool getNext;             // a GetNext that must stay in the object's subtree, else a Get
    const char* name;         // the object's standard name, for the console
    int stringId;             // the dialog's words for it
    const char* germanLabel;  // the same text, code page 1252
};
enum { CHECK_QUESTIONS = 7 };
const CheckQuestion& checkQuestion(int number);
