// What the user is told to do for each finding, by its kind, its question and
// what else the check found.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "check/advice.h"
#include "check/questions.h"
#include "check/texts.h"
#include "snmp/settings.h"
#include "snmp/messages.h"

namespace {

// As the check leaves it: a silent question waited the default attempts' waits.
CheckFinding found(FindingKind kind, int question) {
    CheckFinding finding{};
    finding.kind = kind;
    finding.question = question;
    if (kind == FINDING_SILENT) {
        finding.attempts = SNMP_ATTEMPTS;
        finding.timeoutMilliseconds = SNMP_TIMEOUT_MILLISECONDS;
    }
    return finding;
}

CheckFinding waited(int question, int milliseconds, ProbeFinding probes = PROBES_NOT_SENT) {
    CheckFinding finding = found(FINDING_SILENT, question);
    finding.timeoutMilliseconds = milliseconds;
    finding.probes = probes;
    return finding;
}

struct AdviceCaseRow {
    const char* what;
    CheckFinding finding;
    int stringId;  // the advice expected; 0: none
};

CheckFinding withProbes(ProbeFinding probes) {
    CheckFinding finding = found(FINDING_SILENT, 1);
    finding.probes = probes;
    return finding;
}

CheckFinding undecodable(int snmpResult) {
    CheckFinding finding = found(FINDING_UNDECODABLE, 2);
    finding.snmpResult = snmpResult;
    return finding;
}

CheckFinding noSuchName(int question) {
    CheckFinding finding = found(FINDING_ERROR_STATUS, question);
    finding.errorStatus = 2;
    finding.errorIndex = 1;
    return finding;
}

const AdviceCaseRow cases[] = {
    {"silent at 1, a single attempt: no probes", withProbes(PROBES_NOT_SENT), IDS_ADVICE_SILENT},
    {"silent at 1, probes unanswered", withProbes(PROBES_UNANSWERED), IDS_ADVICE_SILENT},
    // The community answered in SNMPv2c: only the version is off.
    {"silent at 1, SNMPv2c answered", withProbes(PROBES_V2C), IDS_ADVICE_SILENT_PROBED},
    {"silent at 1, both answered", withProbes(PROBES_V2C_AND_V3), IDS_ADVICE_SILENT_PROBED},
    // SNMPv3 alone: most often another community, told before SNMPv3.
    {"silent at 1, SNMPv3 alone answered", withProbes(PROBES_V3), IDS_ADVICE_OTHER_COMMUNITY},
    {"silent at 1 after 1 s, SNMPv3 alone answered", waited(1, 1000, PROBES_V3), IDS_ADVICE_OTHER_COMMUNITY},
    {"silent at 3, after answers", found(FINDING_SILENT, 3), IDS_ADVICE_SILENT_LATER},
    {"silent at 7", found(FINDING_SILENT, 7), IDS_ADVICE_SILENT_LATER},
    // Only a wait shorter than the default is worth another try with the default.
    {"silent at 1 after 0.5 s", waited(1, 500, PROBES_UNANSWERED), IDS_ADVICE_SHORT_WAIT},
    {"silent at 4 after 4.9 s", waited(4, 4900), IDS_ADVICE_SHORT_WAIT},
    {"silent at 1 after 10 s", waited(1, 10000, PROBES_UNANSWERED), IDS_ADVICE_SILENT},
    {"silent at 5 after 60 s", waited(5, 60000), IDS_ADVICE_SILENT_LATER},
    {"refused at 1", found(FINDING_REFUSED, 1), IDS_ADVICE_REFUSED},
    {"unreachable at 5", found(FINDING_UNREACHABLE, 5), IDS_ADVICE_UNREACHABLE},
    {"noSuchName at 1", noSuchName(1), IDS_ADVICE_ERROR_ENTERPRISES},
    {"noSuchName at 2", noSuchName(2), IDS_ADVICE_ERROR_MIBS},
    // The Host Resources MIB there, the Printer MIB not: a switch, a projector, a server.
    {"noSuchName at 3", noSuchName(3), IDS_ADVICE_NOT_A_PRINTER},
    // 17 of the 24 real printers recorded: the name object is missing.
    {"noSuchName at 4", noSuchName(4), IDS_ADVICE_ERROR_PRINTER_MIB},
    {"genErr at 5", found(FINDING_ERROR_STATUS, 5), IDS_ADVICE_ERROR_PRINTER_MIB},
    {"noSuchName at 6", noSuchName(6), IDS_ADVICE_ERROR_INTERFACES},
    // The first interface's address all zeros, and no second interface.
    {"noSuchName at 7", noSuchName(7), IDS_ADVICE_ERROR_INTERFACES},
    {"outside at 1", found(FINDING_OUTSIDE, 1), IDS_ADVICE_OUTSIDE_ENTERPRISES},
    {"outside at 2", found(FINDING_OUTSIDE, 2), IDS_ADVICE_OUTSIDE_MIBS},
    {"outside at 3", found(FINDING_OUTSIDE, 3), IDS_ADVICE_NOT_A_PRINTER},
    {"undecodable: bad-version", undecodable(SNMP_BAD_VERSION), IDS_ADVICE_BAD_VERSION},
    {"undecodable: wrong-request-id", undecodable(SNMP_WRONG_REQUEST_ID), IDS_ADVICE_UNDECODABLE},
    {"undecodable: bad-message", undecodable(SNMP_BAD_MESSAGE), IDS_ADVICE_UNDECODABLE},
    {"empty at 4: the name", found(FINDING_EMPTY, 4), IDS_ADVICE_EMPTY_NAME},
    {"empty at 5: the serial number", found(FINDING_EMPTY, 5), IDS_ADVICE_EMPTY_SERIAL},
    {"empty at 6: interface 2 not asked", found(FINDING_EMPTY, 6), IDS_ADVICE_EMPTY_MAC},
    {"empty at 7: both interfaces", found(FINDING_EMPTY, 7), IDS_ADVICE_EMPTY_MAC},
    {"enterprise 0 at 1", found(FINDING_ENTERPRISE_ZERO, 1), IDS_ADVICE_ENTERPRISE_ZERO},
    {"unresolved: nothing asked", found(FINDING_UNRESOLVED, 0), IDS_ADVICE_UNRESOLVED},
    {"a printer that passed", found(FINDING_NONE, 0), 0},
};

TEST(Advice, EachFindingGetsTheAdviceForItsKindQuestionAndCase) {
    for (const AdviceCaseRow& row : cases) {
        const FindingAdvice* advice = findAdvice(row.finding);
        EXPECT_EQ(advice ? advice->stringId : 0, row.stringId) << row.what;
    }
}

// A printer that answered is never sent back to its address or its SNMP
// switch; the undecodable reply of a wrong request-id is no version to switch on.
TEST(Advice, AnsweringPrintersAreNotSentToTheirAddress) {
    const CheckFinding answered[] = {noSuchName(4), noSuchName(7), found(FINDING_SILENT, 4),
                                     undecodable(SNMP_WRONG_REQUEST_ID)};
    for (const CheckFinding& finding : answered) {
        const FindingAdvice* advice = findAdvice(finding);
        ASSERT_NE(advice, nullptr) << finding.question;
        EXPECT_EQ(std::strstr(advice->german, "Pr\374fen Sie die IP-Adresse"), nullptr) << advice->german;
        EXPECT_EQ(std::strstr(advice->english, "check the address"), nullptr) << advice->english;
        EXPECT_EQ(std::strstr(advice->german, "Schalten Sie am Drucker SNMP"), nullptr) << advice->german;
    }
    // Without the name object no printer can be used, whatever is set on it.
    EXPECT_NE(std::strstr(findAdvice(noSuchName(4))->german, "Ohne eine Firmware, die sie mitbringt, kann er nicht "
                                                              "mit Quorvex genutzt werden"),
              nullptr);
    EXPECT_NE(std::strstr(findAdvice(noSuchName(4))->english, "without a firmware that has it, the printer cannot be "
                                                               "used with Quorvex"),
              nullptr);
}

// Every finding the check can end with, at every question it can end at.
TEST(Advice, EveryFindingTheCheckGivesHasAdvice) {
    const struct {
        FindingKind kind;
        int first, last;
    } possible[] = {
        {FINDING_SILENT, 1, 7},      {FINDING_REFUSED, 1, 7}, {FINDING_UNREACHABLE, 1, 7},
        {FINDING_ERROR_STATUS, 1, 7}, {FINDING_OUTSIDE, 1, 3}, {FINDING_UNDECODABLE, 1, 7},
        {FINDING_EMPTY, 4, 7},       {FINDING_ENTERPRISE_ZERO, 1, 1}, {FINDING_UNRESOLVED, 0, 0},
    };
    int kinds = 0;
    for (const auto& range : possible) {
        ++kinds;
        for (int question = range.first; question <= range.last; ++question)
            EXPECT_NE(findAdvice(found(range.kind, question)), nullptr) << findingWord(range.kind) << " at " << question;
    }
    EXPECT_EQ(kinds, findingKindCount());
}

// Each row is reachable: no row stands behind an earlier one that takes all its findings.
TEST(Advice, EveryRowIsTheAdviceOfSomeFinding) {
    for (int i = 0; i < findingAdviceCount(); ++i) {
        const FindingAdvice& row = findingAdviceAt(i);
        int first, last;
        questionsOfGroups(row.groups, first, last);
        CheckFinding finding = found(row.kind, row.question != 0 ? row.question : first);
        if (row.when == ADVICE_V3_ALONE) finding.probes = PROBES_V3;
        if (row.when == ADVICE_V2C_ANSWERED) finding.probes = PROBES_V2C;
        if (row.when == ADVICE_SHORT_WAIT) finding.timeoutMilliseconds = 1000;
        if (row.when == ADVICE_BAD_VERSION) finding.snmpResult = SNMP_BAD_VERSION;
        EXPECT_EQ(findAdvice(finding), &row) << row.english;
    }
}

TEST(Advice, HeadingsNameTheWordQuestionsAndCase) {
    const struct {
        int stringId;
        const char* heading;
    } headings[] = {
        {IDS_ADVICE_SILENT_PROBED, "silent at question 1, SNMPv2c answered"},
        {IDS_ADVICE_OTHER_COMMUNITY, "silent at question 1, SNMPv3 alone answered"},
        {IDS_ADVICE_SHORT_WAIT, "silent at questions 1 to 7, a short wait"},
        {IDS_ADVICE_SILENT_LATER, "silent at questions 2 to 7"},
        {IDS_ADVICE_ERROR_PRINTER_MIB, "error-status at questions 4 and 5"},
        {IDS_ADVICE_BAD_VERSION, "undecodable at questions 1 to 7, bad-version"},
        {IDS_ADVICE_ENTERPRISE_ZERO, "enterprise 0 at question 1"},
        {IDS_ADVICE_UNRESOLVED, "unresolved"},
    };
    for (const auto& expected : headings) {
        char text[80] = "";
        for (int i = 0; i < findingAdviceCount(); ++i) {
            if (findingAdviceAt(i).stringId == expected.stringId) describeAdviceRow(findingAdviceAt(i), text, sizeof text);
        }
        EXPECT_STREQ(text, expected.heading);
    }
}

// What the dialog loads each advice into holds the longest; no advice tells a
// printer that let the default waits pass to wait longer.
TEST(Advice, EveryAdviceFitsAndNoneAsksForALongerWait) {
    for (int i = 0; i < findingAdviceCount(); ++i) {
        const FindingAdvice& row = findingAdviceAt(i);
        EXPECT_LT(std::strlen(row.german), static_cast<size_t>(ADVICE_TEXT_CAPACITY)) << row.english;
        EXPECT_EQ(std::strstr(row.english, "--timeout"), nullptr) << row.english;
    }
}

}  // namespace
