// What to do about a failed check: one piece of advice for each finding kind in
// each group of questions it can happen in, in English (--help, the manual page) and in
// the dialog's German (its detail line, LIESMICH.txt).
#pragma once

#include "check/findings.h"

// The few findings whose advice hangs on more than kind and question.
enum AdviceCase {
    ADVICE_ANY,
    ADVICE_V3_ALONE,      // silent, but the SNMPv3 probe was answered, and the SNMPv2c one not
    ADVICE_V2C_ANSWERED,  // silent, but the SNMPv2c probe was answered with the same community
    ADVICE_SHORT_WAIT,    // silent after waits shorter than the default
    ADVICE_BAD_VERSION,   // undecodable for its version
};

// Room for a German advice, and the zero.
enum { ADVICE_TEXT_CAPACITY = 512 };

struct FindingAdvice {
    FindingKind kind;
    int groups;         // the questions' groups it is for (check/questions.h); 0: nothing was asked
    int question;       // the one question of those it is for; 0: any of them
    AdviceCase when;    // rows of a special case stand before the kind's ADVICE_ANY row
    const char* english;
    int stringId;
    const char* german; // code page 1252
    // What to do in a few words, which group the printers of a site by it (rows
    // that ask the same share them): in English and in German, code page 1252.
    const char* brief;
    const char* germanBrief;
};

// The advice for what the check found; nullptr for a printer that passed.
const FindingAdvice* findAdvice(const CheckFinding& finding);
// Every row, in the order --help and the documents list them.
int findingAdviceCount();
const FindingAdvice& findingAdviceAt(int index);
// "error-status at questions 4 and 5", "silent at question 1, a probe answered":
// which findings the row is for, as --help and the manual page head it.
void describeAdviceRow(const FindingAdvice& row, char* text, int capacity);
