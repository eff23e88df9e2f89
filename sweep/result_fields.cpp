#include "sweep/result_fields.h"

#include <cstdio>
#include <cstring>

#include "check/advice.h"
#include "check/check_results.h"
#include "check/makers.h"

const FieldRow resultFields[FIELDS] = {
    {FIELD_ADDRESS, "address", KIND_TYPED},       {FIELD_LABEL, "label", KIND_TYPED},
    {FIELD_ASKED, "asked", KIND_PROGRAM},         {FIELD_CODE, "code", KIND_COUNT},
    {FIELD_RESULT, "result", KIND_PROGRAM},       {FIELD_ENTERPRISE, "enterprise", KIND_COUNT},
    {FIELD_MAKER, "maker", KIND_PROGRAM},         {FIELD_NAME, "name", KIND_PRINTER},           {FIELD_SERIAL, "serial", KIND_PRINTER},
    {FIELD_MAC, "mac", KIND_PROGRAM},             {FIELD_LINE, "line", KIND_PRINTER},
    {FIELD_MESSAGE, "message", KIND_PROGRAM},     {FIELD_FINDING, "finding", KIND_PROGRAM},
    {FIELD_ADVICE, "advice", KIND_PROGRAM},       {FIELD_ANSWER_MS, "answer_ms", KIND_MEASURE},
    {FIELD_COMMUNITY, "community", KIND_COUNT},   {FIELD_TITLE, "title", KIND_TYPED},
};

const ResultField tsvColumns[] = {FIELD_ADDRESS, FIELD_CODE, FIELD_LINE, FIELD_ASKED, FIELD_MESSAGE, FIELD_FINDING};
const int tsvColumnCount = sizeof tsvColumns / sizeof tsvColumns[0];

const char NOT_CHECKED[] = "not-checked";

void takeApart(const CheckedAddress& checked, const char* title, Fields& f) {
    const CheckRecord& record = checked.record;
    for (int i = 0; i < FIELDS; ++i) f.text[i] = nullptr;
    formatDotted(record.askedAddress, f.asked);
    f.text[FIELD_ADDRESS] = checked.text != nullptr ? checked.text : f.asked;
    f.text[FIELD_LABEL] = checked.label;
    f.text[FIELD_TITLE] = title;
    if (checked.leftOut) {
        f.text[FIELD_RESULT] = NOT_CHECKED;
        f.text[FIELD_FINDING] = NOT_CHECKED;
        return;
    }
    const CheckResultRow* row = findCheckResult(record.result);
    if (record.asked) f.text[FIELD_ASKED] = f.asked;
    std::snprintf(f.code, sizeof f.code, "%d", static_cast<int>(record.result));
    f.text[FIELD_CODE] = f.code;
    f.text[FIELD_RESULT] = row != nullptr ? row->word : "";
    // The maker's number whenever question 1 gave it, failing or not.
    if (record.enterpriseKnown) {
        std::snprintf(f.enterprise, sizeof f.enterprise, "%d", static_cast<int>(record.enterpriseNumber));
        f.text[FIELD_ENTERPRISE] = f.enterprise;
        if (const Maker* maker = findMaker(record.enterpriseNumber)) f.text[FIELD_MAKER] = maker->name;
    }
    if (record.result == CHECK_OK) {
        // The name as long as the line holds it.
        std::snprintf(f.name, sizeof f.name, "%.*s", identificationNameLength(record), record.name);
        formatScrambledMac(record, f.mac);
        composeIdentificationLine(record, f.line);
        f.text[FIELD_NAME] = f.name;
        f.text[FIELD_SERIAL] = record.serial;
        f.text[FIELD_MAC] = f.mac;
        f.text[FIELD_LINE] = f.line;
    } else {
        formatFinding(record.finding, f.finding, sizeof f.finding);
        f.text[FIELD_MESSAGE] = row != nullptr && row->message != nullptr ? row->message : "";
        f.text[FIELD_FINDING] = f.finding;
        // What to do, as the dialog says it under the finding.
        if (const FindingAdvice* advice = findAdvice(record.finding)) f.text[FIELD_ADVICE] = advice->german;
    }
    if (record.answered) {
        std::snprintf(f.answer, sizeof f.answer, "%.1f", static_cast<double>(record.slowestAnswerMicroseconds) / 1000.0);
        f.text[FIELD_ANSWER_MS] = f.answer;
    }
    // Which community answered, by its place in the options, never its text.
    if (record.communityUsed > 0) {
        std::snprintf(f.community, sizeof f.community, "%d", record.communityUsed);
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
