// A site's printers grouped by what to do about them: which group a finding
// falls in, and each group's addresses, consecutive ones as ranges.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/advice.h"
#include "check/questions.h"
#include "snmp/messages.h"
#include "snmp/settings.h"
#include "sweep/action_groups.h"

namespace {

// Builds a failed check from zeroes, with the default attempts and wait filled in, so that a case
// which depends on another wait or on probes sets that one field afterwards.
CheckedAddress failed(FindingKind kind, int question, CheckResult result) {
    CheckedAddress checked{};
    checked.record.result = result;
    checked.record.finding.kind = kind;
    checked.record.finding.question = question;
    checked.record.finding.attempts = SNMP_ATTEMPTS;
    checked.record.finding.timeoutMilliseconds = SNMP_TIMEOUT_MILLISECONDS;
    return checked;
}

// The silence is the same each time and the probes alone differ; the table expects three groups
// from it, for no answer, for SNMPv2c with or without SNMPv3, and for SNMPv3 alone.
CheckedAddress probed(ProbeFinding probes) {
    CheckedAddress checked = failed(FINDING_SILENT, ASK_ENTERPRISES, CHECK_NO_ANSWER);
    checked.record.finding.probes = probes;
    return checked;
}

// With SNMP_BAD_VERSION this has to land in the same group as a silence in which the SNMPv2c probe
// was answered.
CheckedAddress undecodable(int snmpResult) {
    CheckedAddress checked = failed(FINDING_UNDECODABLE, ASK_ENTERPRISES, CHECK_NO_ANSWER);
    checked.record.finding.snmpResult = snmpResult;
    return checked;
}

// Differs from a plain silence at the first question by its wait alone, which is what must lead to
// the advice to repeat the check with the default one.
CheckedAddress waitedShort() {
    CheckedAddress checked = failed(FINDING_SILENT, ASK_ENTERPRISES, CHECK_NO_ANSWER);
    checked.record.finding.timeoutMilliseconds = 1000;
    return checked;
}

CheckedAddress passed() {
    CheckedAddress checked{};
    checked.record.result = CHECK_OK;
    return checked;
}

// Nothing but leftOut is set, so that flag is all that tells this entry from a zeroed one.
CheckedAddress notChecked() {
    CheckedAddress checked{};
    checked.leftOut = true;
    return checked;
}

// The findings an installer meets, and the group each belongs in by what to do.
TEST(ActionGroups, EachFindingFallsInTheGroupOfWhatToDo) {
    // A group is named by its brief, not its number: reordered groups still pass, but a reworded
    // brief must be changed here too. The kind alone does not decide: FINDING_ERROR_STATUS expects
    // three different groups for ASK_NAME, ASK_PRINTER_MIB and ASK_HOST, while FINDING_REFUSED
    // expects one group at both questions tried.
    const struct {
        const char* what;
        CheckedAddress checked;
        const char* brief;
    } cases[] = {
        {"a pass", passed(), "ready to use"},
        {"left out by Ctrl-C", notChecked(), "not checked (interrupted)"},
        {"silent, no probe answered", probed(PROBES_UNANSWERED), "nothing answers at the address"},
        {"silent, SNMPv2c answered", probed(PROBES_V2C), "switch on SNMPv1"},
        {"silent, SNMPv2c and SNMPv3 answered", probed(PROBES_V2C_AND_V3), "switch on SNMPv1"},
        {"a reply of another version", undecodable(SNMP_BAD_VERSION), "switch on SNMPv1"},
        {"silent, SNMPv3 alone answered", probed(PROBES_V3), "ask with another community"},
        {"silent after a short wait", waitedShort(), "check again with the default wait"},
        {"silent at a later question", failed(FINDING_SILENT, ASK_NAME, CHECK_NO_ANSWER), "check again"},
        {"refused", failed(FINDING_REFUSED, ASK_ENTERPRISES, CHECK_NO_ANSWER), "no SNMP agent at the address"},
        {"refused at the MIBs", failed(FINDING_REFUSED, ASK_HOST, CHECK_MIBS_MISSING),
         "no SNMP agent at the address"},
        {"unreachable", failed(FINDING_UNREACHABLE, ASK_ENTERPRISES, CHECK_NO_ANSWER), "check the network"},
        {"noSuchName for the name", failed(FINDING_ERROR_STATUS, ASK_NAME, CHECK_NO_ANSWER),
         "a firmware that has the object"},
        {"no Printer MIB: a switch", failed(FINDING_OUTSIDE, ASK_PRINTER_MIB, CHECK_MIBS_MISSING),
         "probably not a printer"},
        {"an error for the Printer MIB", failed(FINDING_ERROR_STATUS, ASK_PRINTER_MIB, CHECK_MIBS_MISSING),
         "probably not a printer"},
        {"an error for the Host MIB", failed(FINDING_ERROR_STATUS, ASK_HOST, CHECK_MIBS_MISSING),
         "check the firmware and SNMP settings"},
        {"nothing readable under enterprises", failed(FINDING_OUTSIDE, ASK_ENTERPRISES, CHECK_NO_ANSWER),
         "check the firmware and SNMP settings"},
        {"no Host MIB", failed(FINDING_OUTSIDE, ASK_HOST, CHECK_MIBS_MISSING), "a newer firmware, or not usable"},
        {"no MAC address", failed(FINDING_EMPTY, ASK_INTERFACE_2, CHECK_NO_MAC_ADDRESS),
         "a newer firmware, or not usable"},
        {"an empty name", failed(FINDING_EMPTY, ASK_NAME, CHECK_NO_PRINTER_NAME), "give the printer a name"},
        {"an empty serial number", failed(FINDING_EMPTY, ASK_SERIAL, CHECK_NO_SERIAL_NUMBER),
         "ask the maker's service"},
        {"enterprise 0", failed(FINDING_ENTERPRISE_ZERO, ASK_ENTERPRISES, CHECK_NO_ENTERPRISE_MIB),
         "not usable with Quorvex"},
        {"a name that does not resolve", failed(FINDING_UNRESOLVED, 0, CHECK_HOST_NOT_RESOLVED), "name not resolved"},
    };
    for (const auto& c : cases) {
        const int group = actionGroupOf(c.checked);
        // The range is asserted, not just expected, so that a number outside it ends the test
        // before the brief is looked up with it.
        ASSERT_GE(group, 0) << c.what;
        ASSERT_LT(group, actionGroupCount()) << c.what;
        EXPECT_STREQ(actionGroupBrief(group), c.brief) << c.what;
    }
}

// Every advice row says what to do in a few words, in both languages, and a
// brief is one group however many rows ask it.
TEST(ActionGroups, EveryAdviceRowHasItsGroupsWords) {
    EXPECT_LE(actionGroupCount(), static_cast<int>(ACTION_GROUP_LIMIT));
    std::vector<std::string> seen;
    for (int g = 0; g < actionGroupCount(); ++g) {
        const std::string brief = actionGroupBrief(g);
        EXPECT_FALSE(brief.empty()) << g;
        EXPECT_STRNE(actionGroupGermanBrief(g), "") << brief;
        // Each brief is compared with those before it, so two groups with the same words fail even
        // if they come from different rows.
        for (const std::string& earlier : seen) EXPECT_NE(earlier, brief) << g;
        seen.push_back(brief);
    }
    for (int row = 0; row < findingAdviceCount(); ++row) {
        const FindingAdvice& advice = findingAdviceAt(row);
        // Null ends the test here, because strlen below would read through the pointer.
        ASSERT_NE(advice.brief, nullptr) << advice.english;
        ASSERT_NE(advice.germanBrief, nullptr) << advice.english;
        EXPECT_NE(std::strlen(advice.brief), 0u) << advice.english;
    }
}

// Gives a group's addresses as the text a user would see, by letting writeGroupAddresses write to
// a temporary file and reading that back.
std::string addressesOf(const ActionGroups& groups, int group) {
    std::FILE* file = std::tmpfile();
    // No expected text looks like this one, so a missing temporary file shows up as a failed
    // comparison that names its cause.
    if (file == nullptr) return "(no temporary file)";
    writeGroupAddresses(file, groups, group, "-", "and %u more", TEXT_PLAIN);
    // A stream that was written to must be repositioned before it is read; this does so and goes
    // back to the start.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// 400 KB: never on a stack.
ActionGroups groups;

// Takes its own copy of the check, so one prepared finding can be added under many addresses. The
// address has its first number in the highest octet: 0x0A000001 is 10.0.0.1. A name, when given,
// makes the entry a host name.
void add(CheckedAddress checked, uint32_t address, const char* name = nullptr) {
    checked.record.askedAddress = address;
    checked.text = name;
    checked.hostName = name != nullptr;
    addToActionGroup(groups, checked);
}

// In the order given, consecutive addresses of a group as one range, within
// the last number as a range is typed, across it whole; names by themselves.
TEST(ActionGroups, AddressesAsRangesInTheOrderGiven) {
    // Both tests that add addresses use this one object, so each clears it first; otherwise runs
    // and counts of the other would carry over when both run in one process.
    std::memset(&groups, 0, sizeof groups);
    const CheckedAddress silent = probed(PROBES_UNANSWERED);
    const CheckedAddress refused = failed(FINDING_REFUSED, ASK_ENTERPRISES, CHECK_NO_ANSWER);
    for (uint32_t a = 0x0A000001; a <= 0x0A000009; ++a) add(a == 0x0A000004 ? refused : silent, a);
    add(silent, 0x0A0000FE);
    add(silent, 0x0A0000FF);
    add(silent, 0x0A000100);
    add(silent, 0x0A000101, "drucker-3");
    add(silent, 0x0A000102);
    add(silent, 0x0A000101);  // back again: a run of its own
    add(passed(), 0x0A000200);
    add(notChecked(), 0x0A000300);
    add(notChecked(), 0x0A000301);
    const int silentGroup = actionGroupOf(silent);
    EXPECT_EQ(addressesOf(groups, silentGroup),
              "10.0.0.1-3, 10.0.0.5-9, 10.0.0.254-10.0.1.0, drucker-3, 10.0.1.2, 10.0.1.1");
    // Addresses are counted, not runs: 8 from the loop, 3 across the boundary, the name and the
    // last 2 make 14, shown as six entries.
    EXPECT_EQ(groups.groups[silentGroup].count, 14u);
    EXPECT_EQ(addressesOf(groups, actionGroupOf(refused)), "10.0.0.4");
    EXPECT_EQ(addressesOf(groups, ACTION_READY), "10.0.2.0");
    EXPECT_EQ(addressesOf(groups, actionNotCheckedGroup()), "10.0.3.0-1");
    EXPECT_EQ(groups.groups[actionNotCheckedGroup()].count, 2u);
}

// Past the room for runs, the addresses are counted, not lost.
TEST(ActionGroups, AddressesPastTheRoomAreCounted) {
    std::memset(&groups, 0, sizeof groups);
    const CheckedAddress silent = probed(PROBES_UNANSWERED);
    // Steps of two leave a gap after each address, so none joins a range. The first
    // ACTION_RUN_LIMIT addresses use up the room and the last three find none.
    for (uint32_t i = 0; i < ACTION_RUN_LIMIT + 3; ++i) add(silent, 0x0A000000 + 2 * i);
    const std::string shown = addressesOf(groups, actionGroupOf(silent));
    // The whole text is long, so its two ends are compared: here the first two addresses and the
    // start of the third, 22 characters.
    EXPECT_EQ(shown.substr(0, 22), "10.0.0.0, 10.0.0.2, 10");
    // The 12 characters take in the comma and the word before the number, so a count such as 13
    // would not match.
    EXPECT_EQ(shown.substr(shown.size() - 12), ", and 3 more");
    // The total still includes the three that are not listed.
    EXPECT_EQ(groups.groups[actionGroupOf(silent)].count, ACTION_RUN_LIMIT + 3u);
}

}  // namespace
