#include "ui/failure_text.h"

#include "check/advice.h"
#include "ui/program_instance.h"

namespace {

enum { MESSAGE_CAPACITY = 256 };

void appendParagraph(char* text, int capacity, const char* paragraph) {
    if (paragraph[0] == 0) return;
    const int length = lstrlenA(text);
    if (length + 4 >= capacity) return;
    lstrcpynA(text + length, "\r\n\r\n", capacity - length);
    lstrcpynA(text + length + 4, paragraph, capacity - length - 4);
}

}  // namespace

void loadString(int stringId, const char*, char* buffer, int capacity) {
    if (LoadStringA(programInstance, stringId, buffer, capacity) <= 0) buffer[0] = 0;
}

void composeCheckFailure(int messageId, const CheckFinding& finding, char* text, int capacity) {
    loadString(messageId, nullptr, text, capacity < MESSAGE_CAPACITY ? capacity : MESSAGE_CAPACITY);
    // -1's message alone would send the user to the address.
    char detail[FINDING_TEXT_CAPACITY];
    formatFindingGerman(finding, loadString, detail, sizeof detail);
    appendParagraph(text, capacity, detail);
    if (const FindingAdvice* advice = findAdvice(finding)) {
        char words[ADVICE_TEXT_CAPACITY];
        loadString(advice->stringId, nullptr, words, sizeof words);
        appendParagraph(text, capacity, words);
    }
}
