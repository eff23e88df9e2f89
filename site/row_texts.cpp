#include "site/row_texts.h"

#include "check/advice.h"
#include "check/check_results.h"
#include "check/makers.h"
#include "check/texts.h"
#include "site/site_run.h"
#include "ui/failure_text.h"
#include "ui/message_box.h"

const int columnHeadingIds[SITE_COLUMNS] = {
    IDS_SITE_COLUMN_ADDRESS, IDS_SITE_COLUMN_LABEL,  IDS_SITE_COLUMN_RESULT,  IDS_SITE_COLUMN_MAKER,
    IDS_SITE_COLUMN_NAME,    IDS_SITE_COLUMN_SERIAL, IDS_SITE_COLUMN_FINDING, IDS_SITE_COLUMN_ADVICE,
};

namespace {

enum { WORDS_CAPACITY = 128, TYPED_CAPACITY = 512 };

// The address as given: its text, or a member's four numbers.
void givenText(const SiteRun& run, uint32_t index, char* text, int capacity) {
    char dotted[DOTTED_CAPACITY];
    typedToWindowText(sweepAddressGiven(run.sweep, index, dotted), text, capacity);
}

void addressText(const SiteRun& run, uint32_t index, char* text, int capacity) {
    char given[TYPED_CAPACITY];
    givenText(run, index, given, sizeof given);
    const CheckedAddress* checked = rowResult(run, index);
    if (checked == nullptr || !checked->hostName || !checked->record.asked) {
        lstrcpynA(text, given, capacity);
        return;
    }
    char asked[DOTTED_CAPACITY];
    formatDotted(checked->record.askedAddress, asked);
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(given), reinterpret_cast<DWORD_PTR>(asked)};
    formatString(IDS_SITE_WITH_DETAIL, values, text, capacity);
}

// The list's label, known from the start, whether checked or not.
void labelText(const SiteRun& run, uint32_t index, char* text, int capacity) {
    CheckedAddress given;
    sweepNotChecked(run.sweep, index, given);
    if (given.label != nullptr) typedToWindowText(given.label, text, capacity);
}

// "Kyocera (1347)", or the number alone for a maker not known here.
void makerText(const CheckRecord& record, char* text, int capacity) {
    if (!record.enterpriseKnown) return;
    char number[16];
    wsprintfA(number, "%d", static_cast<int>(record.enterpriseNumber));
    const Maker* maker = findMaker(record.enterpriseNumber);
    if (maker == nullptr) {
        lstrcpynA(text, number, capacity);
        return;
    }
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(maker->name), reinterpret_cast<DWORD_PTR>(number)};
    formatString(IDS_SITE_WITH_DETAIL, values, text, capacity);
}

void resultText(const SiteRun& run, uint32_t index, char* text, int capacity) {
    static const int words[] = {IDS_SITE_PENDING, IDS_SITE_NOT_CHECKED, IDS_RESULT_WORD_SUITABLE, IDS_SITE_UNSUITABLE};
    loadString(words[rowState(run, index)], nullptr, text, capacity);
}

// "Fehler gemeldet (Frage 4)"; the kind alone where nothing was asked.
void findingText(const CheckFinding& finding, char* text, int capacity) {
    char kind[WORDS_CAPACITY];
    loadString(findingGermanWordId(finding.kind), nullptr, kind, sizeof kind);
    if (finding.question == 0) {
        lstrcpynA(text, kind, capacity);
        return;
    }
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(kind), static_cast<DWORD_PTR>(finding.question)};
    formatString(IDS_SITE_FINDING_AT, values, text, capacity);
}

}  // namespace

void typedToWindowText(const char* utf8, char* text, int capacity) {
    wchar_t wide[TYPED_CAPACITY];
    if (MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, TYPED_CAPACITY) == 0 ||
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, capacity, nullptr, nullptr) == 0)
        lstrcpynA(text, utf8, capacity);
}

const CheckedAddress* rowResult(const SiteRun& run, uint32_t index) { return run.results[index]; }

RowState rowState(const SiteRun& run, uint32_t index) {
    const CheckedAddress* checked = rowResult(run, index);
    if (checked == nullptr) return run.state == RUN_STOPPED ? ROW_NOT_CHECKED : ROW_PENDING;
    return checked->record.result == CHECK_OK ? ROW_SUITABLE : ROW_UNSUITABLE;
}

void rowText(const SiteRun& run, uint32_t index, SiteColumn column, char* text, int capacity) {
    text[0] = 0;
    if (column == COLUMN_ADDRESS) return addressText(run, index, text, capacity);
    if (column == COLUMN_RESULT) return resultText(run, index, text, capacity);
    if (column == COLUMN_LABEL) return labelText(run, index, text, capacity);
    const CheckedAddress* checked = rowResult(run, index);
    if (checked == nullptr) return;
    const CheckRecord& record = checked->record;
    switch (column) {
        case COLUMN_MAKER: makerText(record, text, capacity); return;
        case COLUMN_NAME: lstrcpynA(text, record.name, capacity); return;
        case COLUMN_SERIAL: lstrcpynA(text, record.serial, capacity); return;
        case COLUMN_FINDING:
            if (record.result != CHECK_OK) findingText(record.finding, text, capacity);
            return;
        case COLUMN_ADVICE:
            if (const FindingAdvice* advice = findAdvice(record.finding)) loadString(advice->stringId, nullptr, text, capacity);
            return;
        default: return;
    }
}

void rowDetail(const SiteRun& run, uint32_t index, char* text, int capacity) {
    char address[TYPED_CAPACITY];
    addressText(run, index, address, sizeof address);
    const int length = wsprintfA(text, "%.200s:\r\n", address);
    char* rest = text + length;
    const int room = capacity - length;
    const CheckedAddress* checked = rowResult(run, index);
    switch (rowState(run, index)) {
        case ROW_PENDING: loadString(IDS_SITE_DETAIL_PENDING, nullptr, rest, room); return;
        case ROW_NOT_CHECKED: loadString(IDS_SITE_DETAIL_NOT_CHECKED, nullptr, rest, room); return;
        case ROW_SUITABLE: {
            loadString(IDS_VERDICT_SUITABLE, nullptr, rest, room);
            char line[CHECK_LINE_CAPACITY];
            composeIdentificationLine(checked->record, line);
            const int verdict = lstrlenA(rest);
            lstrcpynA(rest + verdict, "\r\n", room - verdict);
            lstrcpynA(rest + verdict + 2, line, room - verdict - 2);
            return;
        }
        case ROW_UNSUITABLE: {
            loadString(IDS_VERDICT_UNSUITABLE, nullptr, rest, room);
            const CheckResultRow* failure = findCheckResult(checked->record.result);
            if (failure == nullptr || failure->stringId == 0) return;
            const int verdict = lstrlenA(rest);
            lstrcpynA(rest + verdict, "\r\n", room - verdict);
            composeCheckFailure(failure->stringId, checked->record.finding, rest + verdict + 2, room - verdict - 2);
            return;
        }
    }
}

bool rowNeedsSomething(const SiteRun& run, uint32_t index) {
    const CheckedAddress* checked = rowResult(run, index);
    if (checked == nullptr) return true;
    const CheckRecord& record = checked->record;
    if (record.result == CHECK_OK) return false;
    if (checked->text != nullptr || record.answered) return true;
    const ProbeFinding probes = record.finding.probes;
    return probes == PROBES_V2C || probes == PROBES_V3 || probes == PROBES_V2C_AND_V3;
}
