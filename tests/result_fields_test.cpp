// A check's record as the writers' fields: each made from the record's own
// parts, the line composed from them, nothing taken back from a text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "check/check_record.h"
#include "check/questions.h"
#include "sweep/result_fields.h"

namespace {

// The sample printer's record after a pass, at 127.0.0.5.
CheckRecord passed(const char* name, const char* serial) {
    CheckRecord record{};
    record.result = CHECK_OK;
    record.asked = true;
    record.askedAddress = 0x7F000005;
    record.answered = true;
    record.communityUsed = 1;
    record.slowestAnswerMicroseconds = 1500;
    record.enterpriseKnown = true;
    record.enterpriseNumber = 1347;
    std::snprintf(record.name, sizeof record.name, "%s", name);
    std::snprintf(record.serial, sizeof record.serial, "%s", serial);
    record.macKnown = true;
    const uint8_t mac[MAC_OCTETS] = {0x00, 0xC0, 0xEE, 0x5A, 0x1B, 0x2C};
    std::memcpy(record.mac, mac, sizeof mac);
    return record;
}

std::string field(const Fields& fields, ResultField which) {
    return fields.text[which] != nullptr ? fields.text[which] : "<absent>";
}

// The fields point into the checked address: both kept as long as they are read.
struct Row {
    CheckedAddress checked;
    Fields fields;
};

const Fields& fieldsOf(Row& row, const char* text, const CheckRecord& record) {
    row.checked = CheckedAddress{};
    row.checked.text = text;
    row.checked.record = record;
    takeApart(row.checked, nullptr, row.fields);
    return row.fields;
}

// The line's parts are the fields, whatever the name holds: colons and a
// backslash stay as the printer gave them.
TEST(ResultFields, ThePartsOfThePassingLineAreItsFields) {
    Row row;
    const Fields& f = fieldsOf(row, nullptr, passed("Lager\\Halle 2: links", "QX:4100"));
    EXPECT_EQ(field(f, FIELD_ADDRESS), "127.0.0.5");
    EXPECT_EQ(field(f, FIELD_ASKED), "127.0.0.5");
    EXPECT_EQ(field(f, FIELD_CODE), "0");
    EXPECT_EQ(field(f, FIELD_RESULT), "suitable");
    EXPECT_EQ(field(f, FIELD_ENTERPRISE), "1347");
    EXPECT_EQ(field(f, FIELD_MAKER), "Kyocera");
    EXPECT_EQ(field(f, FIELD_NAME), "Lager\\Halle 2: links");
    EXPECT_EQ(field(f, FIELD_SERIAL), "QX:4100");
    EXPECT_EQ(field(f, FIELD_MAC), "00C3BAFCBE87");
    EXPECT_EQ(field(f, FIELD_LINE), "1347:Lager\\Halle 2: links:QX:4100:00C3BAFCBE87");
    EXPECT_EQ(field(f, FIELD_MESSAGE), "<absent>");
    EXPECT_EQ(field(f, FIELD_FINDING), "<absent>");
    EXPECT_EQ(field(f, FIELD_COMMUNITY), "1");
}

// A line of more than 255 octets cuts the name, never the serial number or the
// address; the name field is the name as the line holds it.
TEST(ResultFields, ALongNameIsTheLinesCut) {
    const std::string name(127, 'N');
    const std::string serial(127, 'S');
    Row row;
    const Fields& f = fieldsOf(row, "drucker-3", passed(name.c_str(), serial.c_str()));
    const std::string line = field(f, FIELD_LINE);
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(field(f, FIELD_SERIAL), serial);
    EXPECT_EQ(line, "1347:" + field(f, FIELD_NAME) + ":" + serial + ":" + field(f, FIELD_MAC));
    EXPECT_EQ(field(f, FIELD_NAME), std::string(255 - (5 + 1 + 127 + 1 + 12), 'N'));
    EXPECT_EQ(field(f, FIELD_ADDRESS), "drucker-3");
}

// The slowest answer with its tenths: a loopback or LAN printer answers in
// fractions of a millisecond.
TEST(ResultFields, AnswerTimesKeepTheirTenths) {
    const struct {
        int64_t microseconds;
        bool answered;
        const char* shown;
    } cases[] = {
        {1500, true, "1.5"}, {63, true, "0.1"}, {4, true, "0.0"}, {822064612, true, "822064.6"}, {0, false, "<absent>"},
    };
    for (const auto& c : cases) {
        CheckRecord record = passed("Musterdrucker 4100", "QX4100-00815");
        record.answered = c.answered;
        record.slowestAnswerMicroseconds = c.microseconds;
        Row row;
        EXPECT_EQ(field(fieldsOf(row, nullptr, record), FIELD_ANSWER_MS), c.shown) << c.microseconds;
    }
}

// A failing row keeps the maker's number whenever question 1 gave it, and
// nothing of the line.
TEST(ResultFields, AFailingRowKeepsTheEnterpriseNumberQuestionOneGave) {
    CheckRecord record = passed("", "QX4100-00815");
    record.result = CHECK_NO_PRINTER_NAME;
    record.finding.kind = FINDING_EMPTY;
    record.finding.question = ASK_NAME;
    Row failing;
    const Fields& failed = fieldsOf(failing, nullptr, record);
    EXPECT_EQ(field(failed, FIELD_ENTERPRISE), "1347");
    EXPECT_EQ(field(failed, FIELD_MAKER), "Kyocera");
    EXPECT_EQ(field(failed, FIELD_RESULT), "no-printer-name");

    // A number no printer maker registered: the number alone.
    record.enterpriseNumber = 8072;
    Row other;
    const Fields& unknown = fieldsOf(other, nullptr, record);
    EXPECT_EQ(field(unknown, FIELD_ENTERPRISE), "8072");
    EXPECT_EQ(field(unknown, FIELD_MAKER), "<absent>");
    EXPECT_EQ(field(failed, FIELD_CODE), "-4");
    for (ResultField absent : {FIELD_NAME, FIELD_SERIAL, FIELD_MAC, FIELD_LINE})
        EXPECT_EQ(field(failed, absent), "<absent>") << resultFields[absent].name;
    EXPECT_EQ(field(failed, FIELD_FINDING), "question 4 prtGeneralPrinterName.1: empty");
    EXPECT_NE(field(failed, FIELD_MESSAGE), "<absent>");

    // Silent at question 1: no number, no answer time, no community.
    CheckRecord silent{};
    silent.result = CHECK_NO_ANSWER;
    silent.asked = true;
    silent.askedAddress = 0x7F0C0009;
    silent.finding.kind = FINDING_SILENT;
    silent.finding.question = ASK_ENTERPRISES;
    silent.finding.attempts = 1;
    silent.finding.timeoutMilliseconds = 1000;
    Row silentRow;
    const Fields& quiet = fieldsOf(silentRow, nullptr, silent);
    for (ResultField absent : {FIELD_ENTERPRISE, FIELD_MAKER, FIELD_ANSWER_MS, FIELD_COMMUNITY})
        EXPECT_EQ(field(quiet, absent), "<absent>") << resultFields[absent].name;
    EXPECT_EQ(field(quiet, FIELD_ADDRESS), "127.12.0.9");
}

// A name that did not resolve was never asked: no address asked.
TEST(ResultFields, AnUnresolvedNameHasNoAddressAsked) {
    CheckRecord record{};
    record.result = CHECK_HOST_NOT_RESOLVED;
    record.finding.kind = FINDING_UNRESOLVED;
    Row row;
    const Fields& f = fieldsOf(row, "drucker.invalid", record);
    EXPECT_EQ(field(f, FIELD_ADDRESS), "drucker.invalid");
    EXPECT_EQ(field(f, FIELD_ASKED), "<absent>");
    EXPECT_EQ(field(f, FIELD_RESULT), "host-not-resolved");
    EXPECT_EQ(field(f, FIELD_ENTERPRISE), "<absent>");
}

}  // namespace
