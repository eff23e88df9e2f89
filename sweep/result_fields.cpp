#include "sweep/result_fields.h"

#include <cstdio>
#include <cstring>

#include "check/check_results.h"

const FieldRow resultFields[FIELDS] = {
    {FIELD_ADDRESS, "address", KIND_TYPED},       {FIELD_LABEL, "label", KIND_TYPED},
    {FIELD_ASKED, "asked", KIND_PROGRAM},
    {FIELD_CODE, "code", KIND_COUNT},             {FIELD_RESULT, "result", KIND_PROGRAM},
    {FIELD_ENTERPRISE, "enterprise", KIND_COUNT}, {FIELD_NAME, "name", KIND_PRINTER},
    {FIELD_SERIAL, "serial", KIND_PRINTER},       {FIELD_MAC, "mac", KIND_PROGRAM},
    {FIELD_LINE, "line", KIND_PRINTER},           {FIELD_MESSAGE, "message", KIND_PROGRAM},
    {FIELD_FINDING, "finding", KIND_PROGRAM},     {FIELD_ANSWER_MS, "answer_ms", KIND_MEASURE},
    {FIELD_COMMUNITY, "community", KIND_COUNT},   {FIELD_TITLE, "title", KIND_TYPED},
};

const ResultField tsvColumns[] = {FIELD_ADDRESS, FIELD_CODE, FIELD_LINE, FIELD_ASKED, FIELD_MESSAGE, FIELD_FINDING};
const int tsvColumnCount = sizeof tsvColumns / sizeof tsvColumns[0];

namespace {

void copyPart(char* destination, const char* from, int length) {
    if (length < 0) length = 0;
    if (length > PART_CAPACITY - 1) length = PART_CAPACITY - 1;
    std::memcpy(destination, from, static_cast<size_t>(length));
    destination[length] = 0;
}

}  // namespace

const char NOT_CHECKED[] = "not-checked";

void takeApart(const CheckedAddress& checked, const char* title, Fields& f) {
    for (int i = 0; i < FIELDS; ++i) f.text[i] = nullptr;
    f.text[FIELD_ADDRESS] = checked.text != nullptr ? checked.text : checked.dotted;
    f.text[FIELD_LABEL] = checked.label;
    f.text[FIELD_TITLE] = title;
    if (checked.leftOut) {
        f.text[FIELD_RESULT] = NOT_CHECKED;
        f.text[FIELD_FINDING] = NOT_CHECKED;
        return;
    }
    const CheckResultRow* row = findCheckResult(checked.result);
    std::snprintf(f.code, sizeof f.code, "%d", static_cast<int>(checked.result));
    formatFinding(checked.finding, f.finding, sizeof f.finding);
    f.text[FIELD_ASKED] = checked.asked ? checked.dotted : nullptr;
    f.text[FIELD_CODE] = f.code;
    f.text[FIELD_RESULT] = row != nullptr ? row->word : "";
    if (checked.result == CHECK_OK) {
        // NUMBER:NAME:SERIAL:MAC, with the name as long as the line holds it.
        std::snprintf(f.enterprise, sizeof f.enterprise, "%d", static_cast<int>(checked.enterpriseNumber));
        const int nameAt = static_cast<int>(std::strlen(f.enterprise)) + 1;
        const int serialAt = nameAt + checked.nameLength + 1;
        copyPart(f.name, checked.line + nameAt, checked.nameLength);
        copyPart(f.serial, checked.line + serialAt, checked.serialLength);
        copyPart(f.mac, checked.line + serialAt + checked.serialLength + 1, 12);
        f.text[FIELD_ENTERPRISE] = f.enterprise;
        f.text[FIELD_NAME] = f.name;
        f.text[FIELD_SERIAL] = f.serial;
        f.text[FIELD_MAC] = f.mac;
        f.text[FIELD_LINE] = checked.line;
    } else {
        f.text[FIELD_MESSAGE] = row != nullptr && row->message != nullptr ? row->message : "";
        f.text[FIELD_FINDING] = f.finding;
    }
    if (checked.answered) {
        std::snprintf(f.answer, sizeof f.answer, "%.1f", checked.slowestAnswerMicroseconds / 1000.0);
        f.text[FIELD_ANSWER_MS] = f.answer;
    }
    // Which community answered, by its place in the options, never its text.
    if (checked.communityUsed > 0) {
        std::snprintf(f.community, sizeof f.community, "%d", checked.communityUsed);
        f.text[FIELD_COMMUNITY] = f.community;
    }
}

void writeField(std::FILE* stream, const Fields& f, const FieldRow& row, TextStyle style) {
    const char* text = f.text[row.field];
    if (text == nullptr) return;
    if (row.kind == KIND_TYPED) {
        writeTypedText(stream, text, style);
    } else {
        writeConsoleText(stream, text, style);
    }
}
