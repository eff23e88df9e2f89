// The whole check against fake printers on loopback: results, the questions
// asked, and the identification line.
#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "check/check_target.h"
#include "check/printer_check.h"
#include "support/fake_printer.h"

namespace {

// What passingPrinter() must give: enterprise number, printer name, serial number and twelve hex
// digits, joined by colons. The digits are derived from the interface's physical address, not a
// copy of it: in the cases below 00 00 00 00 00 01 becomes 5AC3973CA569.
const std::string sampleLine = "1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87";

// One expected question: the SNMP PDU tag, 0xA1 for GetNext or 0xA0 for Get, and the object name
// it carries.
struct Asked {
    uint8_t pduType;
    Arcs name;
};
// The order is the order on the wire, so a check that stops early has asked a prefix of this list.
// The GetNexts find out whether a subtree has anything in it; the Gets read single values. The
// seventh question follows only when the first interface was answered without a usable address,
// which is why a passing printer sees six.
const std::vector<Asked>& allQuestions() {
    static const std::vector<Asked> questions = {
        {0xA1, enterprisesArcs}, {0xA1, hostArcs},         {0xA1, printerMibArcs},
        {0xA0, printerNameArcs}, {0xA0, serialNumberArcs}, {0xA0, physAddress1Arcs},
        {0xA0, physAddress2Arcs},
    };
    return questions;
}

// The printer was asked the first `count` questions, once each, with ids 1, 2, ...
void expectQuestions(FakePrinter& printer, size_t count) {
    std::vector<Request> requests = printer.requests();
    // The loop below indexes both lists, so a wrong count has to stop here. ASSERT returns from
    // this helper only; the calling test goes on with its next statement. `count` may be at most
    // 7, the length of allQuestions().
    ASSERT_EQ(requests.size(), count);
    for (size_t i = 0; i < count; ++i) {
        // Version 0 on the wire is SNMPv1.
        EXPECT_EQ(requests[i].version, 0);
        EXPECT_EQ(requests[i].community, "public");
        EXPECT_EQ(requests[i].pduType, allQuestions()[i].pduType) << i;
        EXPECT_EQ(arcsText(requests[i].name), arcsText(allQuestions()[i].name)) << i;
        // The ids start again at 1 with every check: the tests that loop over cases run many
        // checks in one process and expect 1, 2, ... for each printer.
        EXPECT_EQ(requests[i].requestId, static_cast<int32_t>(i + 1)) << i;
    }
}

// Runs the check by the fake printer's address as text. Only the result is returned; the line and
// the record stay in state shared by all checks, so read them before the next check runs.
CheckResult check(FakePrinter& printer) { return runPrinterCheck(printer.address().c_str()); }

TEST(PrinterCheck, PassingPrinterGivesTheLineAfterSixQuestions) {
    FakePrinter printer(testAddress(), passingPrinter());
    EXPECT_EQ(check(printer), CHECK_OK);
    EXPECT_EQ(std::string(getIdentificationLine()), sampleLine);
    expectQuestions(printer, 6);
}

TEST(PrinterCheck, HostNameIsResolved) {
    FakePrinter printer("127.0.0.1", passingPrinter());
    EXPECT_EQ(runPrinterCheck("localhost"), CHECK_OK);
    EXPECT_EQ(std::string(getIdentificationLine()), sampleLine);
}

TEST(PrinterCheck, UnresolvableNameAsksNothingAndKeepsTheLastLine) {
    FakePrinter printer(testAddress(), passingPrinter());
    ASSERT_EQ(check(printer), CHECK_OK);
    EXPECT_EQ(runPrinterCheck("drucker.invalid"), CHECK_HOST_NOT_RESOLVED);
    EXPECT_EQ(runPrinterCheck(""), CHECK_HOST_NOT_RESOLVED);
    EXPECT_EQ(std::string(getIdentificationLine()), sampleLine);
    EXPECT_EQ(printer.requests().size(), 6u);
}

// Finding a check's target is a question to the resolver only: what each kind
// of text gives, and that no check's state (record, line) changes, so that
// names can be resolved on other threads.
TEST(PrinterCheck, TargetIsFoundWithoutTouchingTheCheck) {
    FakePrinter printer(testAddress(), passingPrinter());
    ASSERT_EQ(check(printer), CHECK_OK);
    const CheckRecord before = getCheckRecord();
    const struct {
        const char* text;
        CheckTarget target;
        uint32_t address;
    } cases[] = {
        {"10.20.30.040", TARGET_FOUND, 0x0A141E28},
        {"localhost", TARGET_FOUND, 0x7F000001},
        {"drucker.invalid", TARGET_NO_SUCH_NAME, 0},  // or unreachable, below
        {"0x7f000001", TARGET_REFUSED, 0},
        {"10.0.0.1:161", TARGET_REFUSED, 0},
        {"", TARGET_REFUSED, 0},
    };
    for (const auto& c : cases) {
        uint32_t address = 0x12345678;
        const CheckTarget target = findCheckTarget(c.text, address);
        if (c.target == TARGET_NO_SUCH_NAME) {
            // Which one depends on whether this machine's resolver can be reached.
            EXPECT_TRUE(target == TARGET_NO_SUCH_NAME || target == TARGET_RESOLVER_UNREACHABLE) << c.text;
        } else {
            EXPECT_EQ(target, c.target) << c.text;
        }
        if (c.target == TARGET_FOUND) {
            EXPECT_EQ(address, c.address) << c.text;
        }
    }
    EXPECT_EQ(std::string(getIdentificationLine()), sampleLine);
    EXPECT_EQ(std::memcmp(&getCheckRecord(), &before, sizeof before), 0);
    EXPECT_EQ(printer.requests().size(), 6u);
}

// A text that names no printer leaves a record that says why.
TEST(PrinterCheck, RecordOfNoTargetTellsTheResolversAnswer) {
    for (CheckTarget target : {TARGET_NO_SUCH_NAME, TARGET_RESOLVER_UNREACHABLE, TARGET_REFUSED}) {
        CheckRecord record;
        // Filled with a nonzero pattern so that a field recordNoTarget leaves unset cannot pass
        // for false or zero by chance.
        std::memset(&record, 0x5A, sizeof record);
        recordNoTarget(target, record);
        EXPECT_FALSE(record.asked);
        EXPECT_FALSE(record.answered);
        EXPECT_EQ(record.finding.kind, FINDING_UNRESOLVED);
        // The flag must be set for the unreachable resolver and cleared for the other two targets.
        EXPECT_EQ(record.finding.resolverUnreachable, target == TARGET_RESOLVER_UNREACHABLE);
    }
}

TEST(PrinterCheck, SilentAgentFailsAfterTheFirstQuestion) {
    FakeAgent agent(testAddress(), [](const Bytes&, int) { return std::vector<AgentDatagram>{}; });
    EXPECT_EQ(runPrinterCheck(agent.address().c_str()), CHECK_NO_ANSWER);
    std::vector<Bytes> requests = agent.requests();
    // Three attempts of request 1 with the two probes after the first, nothing after.
    ASSERT_EQ(requests.size(), 5u);
    // Requests 0, 3 and 4 are the three attempts. A repeat is the same datagram octet for octet,
    // request-id included; the two probes between them differ from it.
    EXPECT_EQ(requests[3], requests[0]);
    EXPECT_EQ(requests[4], requests[0]);
    EXPECT_NE(requests[1], requests[0]);
    EXPECT_NE(requests[2], requests[0]);
    EXPECT_EQ(getIdentificationLine()[0], 0);
}

// One way to spoil a passing printer: `change` edits its objects, and `questions` is the exact
// number of requests the printer must have seen when the check gives up.
struct FailureCase {
    const char* what;
    void (*change)(Objects&);
    CheckResult result;
    size_t questions;
};

// Erases what lies strictly below `prefix`: with {1, 3} the name {1, 3, 6} goes, while {1, 3}
// itself and {1, 4} stay. The size test comes first because std::equal reads prefix.size() arcs of
// the name. erase() hands back the next iterator, as the erased one is no longer valid.
void eraseSubtree(Objects& objects, const Arcs& prefix) {
    for (auto it = objects.begin(); it != objects.end();) {
        bool below = it->first.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), it->first.begin());
        it = below ? objects.erase(it) : std::next(it);
    }
}

// Two kinds of failure, told apart by the count. A subtree found empty or a Get answered
// noSuchName ends the check at that question, hence 1 to 5. A value that is answered but unusable
// does not: the remaining Gets are still asked and the verdict comes afterwards, hence 6, or 7
// when the second interface was needed. If several values are unusable, the printer name is told
// before the serial number and the enterprise number.
const FailureCase failureCases[] = {
    {"nothing under enterprises, GetNext lands beyond",
     [](Objects& o) {
         // Sorts after the enterprises subtree, so GetNext gets a proper answer whose name lies
         // outside it. The next case leaves nothing to land on.
         eraseSubtree(o, enterprisesArcs);
         o[{1, 3, 6, 1, 6, 3, 10, 2, 1, 3, 0}] = integer(5);
     },
     CHECK_NO_ANSWER, 1},
    {"nothing under enterprises, end of the agent's objects",
     [](Objects& o) { eraseSubtree(o, enterprisesArcs); }, CHECK_NO_ANSWER, 1},
    {"no Host Resources MIB", [](Objects& o) { eraseSubtree(o, hostArcs); },
     CHECK_MIBS_MISSING, 2},
    {"no Printer MIB, only a printer name outside it",
     [](Objects& o) { eraseSubtree(o, printerMibArcs); }, CHECK_MIBS_MISSING, 3},
    {"printer name answered noSuchName", [](Objects& o) { o.erase(printerNameArcs); },
     CHECK_NO_ANSWER, 4},
    {"serial number answered noSuchName", [](Objects& o) { o.erase(serialNumberArcs); },
     CHECK_NO_ANSWER, 5},
    {"first interface answered noSuchName", [](Objects& o) { o.erase(physAddress1Arcs); },
     CHECK_NO_ANSWER, 6},
    {"empty name and empty serial: the name is told, after every Get",
     [](Objects& o) {
         o[printerNameArcs] = octets("");
         o[serialNumberArcs] = octets("");
     },
     CHECK_NO_PRINTER_NAME, 6},
    {"empty serial number", [](Objects& o) { o[serialNumberArcs] = octets(""); },
     CHECK_NO_SERIAL_NUMBER, 6},
    {"first interface all zeros, second answered noSuchName",
     [](Objects& o) { o[physAddress1Arcs] = hex("04 06 00 00 00 00 00 00"); }, CHECK_NO_ANSWER, 7},
    {"first interface empty, second empty",
     [](Objects& o) {
         o[physAddress1Arcs] = octets("");
         o[physAddress2Arcs] = octets("");
     },
     CHECK_NO_MAC_ADDRESS, 7},
    {"both interfaces shorter than six octets",
     [](Objects& o) {
         // The hex texts are whole BER values: tag 04, length, then the octets. Five and three
         // octets would make eight together, but the two interfaces are judged separately.
         o[physAddress1Arcs] = hex("04 05 00 C0 EE 5A 1B");
         o[physAddress2Arcs] = hex("04 03 AA BB CC");
     },
     CHECK_NO_MAC_ADDRESS, 7},
    {"enterprise number 0",
     [](Objects& o) {
         // The enterprise number is the arc right after 1.3.6.1.4.1, here 0. It is known from the
         // first reply, yet judged only after the Gets.
         eraseSubtree(o, enterprisesArcs);
         o[{1, 3, 6, 1, 4, 1, 0, 1}] = integer(1);
     },
     CHECK_NO_ENTERPRISE_MIB, 6},
    {"enterprise number 0 with an empty name: the name is told first",
     [](Objects& o) {
         eraseSubtree(o, enterprisesArcs);
         o[{1, 3, 6, 1, 4, 1, 0, 1}] = integer(1);
         o[printerNameArcs] = octets("");
     },
     CHECK_NO_PRINTER_NAME, 6},
};

TEST(PrinterCheck, EachFailureIsToldAfterExactlyTheQuestionsItNeeds) {
    // Gives each case's printer a loopback address of its own.
    int salt = 0;
    for (const FailureCase& c : failureCases) {
        Objects objects = passingPrinter();
        c.change(objects);
        FakePrinter printer(testAddress(++salt), objects);
        EXPECT_EQ(check(printer), c.result) << c.what;
        expectQuestions(printer, c.questions);
        EXPECT_EQ(getIdentificationLine()[0], 0) << c.what;
    }
}

// One change to a passing printer that still passes, with the exact line it must give and the
// number of questions needed for it.
struct LineCase {
    const char* what;
    void (*change)(Objects&);
    const char* line;
    size_t questions;
};

const LineCase lineCases[] = {
    {"second interface when the first is empty",
     [](Objects& o) {
         o[physAddress1Arcs] = octets("");
         o[physAddress2Arcs] = hex("04 06 94 57 A5 34 DF 33");
     },
     "1347:Musterdrucker 4100:QX4100-00815:6E57A56B7ACC", 7},
    {"first interface beginning with 00 is an address",
     [](Objects& o) {
         // A leading zero octet does not make an address empty; only six zeros do. The second
         // interface holds a usable address as a decoy: six questions show that it was never asked
         // for.
         o[physAddress1Arcs] = hex("04 06 00 1B A9 0B A7 52");
         o[physAddress2Arcs] = hex("04 06 94 57 A5 34 DF 33");
     },
     "1347:Musterdrucker 4100:QX4100-00815:51C3C42702C0", 6},
    {"only the last octet set",
     [](Objects& o) { o[physAddress1Arcs] = hex("04 06 00 00 00 00 00 01"); },
     "1347:Musterdrucker 4100:QX4100-00815:5AC3973CA569", 6},
    {"longer physical address: its first six octets",
     [](Objects& o) { o[physAddress1Arcs] = hex("04 08 AA BB CC DD EE FF 11 22"); },
     "1347:Musterdrucker 4100:QX4100-00815:876969874BA5", 6},
    {"text up to its first zero octet",
     [](Objects& o) { o[printerNameArcs] = hex("04 07 4D 75 73 00 74 65 72"); },
     "1347:Mus:QX4100-00815:00C3BAFCBE87", 6},
    {"colons stand unescaped",
     [](Objects& o) { o[serialNumberArcs] = octets("A:B:C"); },
     "1347:Musterdrucker 4100:A:B:C:00C3BAFCBE87", 6},
    {"enterprise number of 2^31 or more prints negative",
     [](Objects& o) {
         // The largest arc, 2^32 - 1, is printed as a signed 32-bit number and so becomes -1.
         eraseSubtree(o, enterprisesArcs);
         o[{1, 3, 6, 1, 4, 1, 4294967295u, 1}] = integer(1);
     },
     "-1:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87", 6},
    {"enterprise number from the name, not from an identifier value",
     [](Objects& o) {
         // The object's name carries 2435 and its value carries 11, so reading the number from the
         // wrong place would show in the line.
         eraseSubtree(o, enterprisesArcs);
         o[{1, 3, 6, 1, 4, 1, 2435, 2, 3, 9, 1, 1, 7, 0}] = oid({1, 3, 6, 1, 4, 1, 11, 2, 3});
     },
     "2435:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87", 6},
};

TEST(PrinterCheck, IdentificationLine) {
    int salt = 0;
    for (const LineCase& c : lineCases) {
        Objects objects = passingPrinter();
        c.change(objects);
        FakePrinter printer(testAddress(++salt), objects);
        EXPECT_EQ(check(printer), CHECK_OK) << c.what;
        EXPECT_EQ(std::string(getIdentificationLine()), c.line) << c.what;
        expectQuestions(printer, c.questions);
    }
}

// With all parts at their longest the line would need 12 octets for the number and its colon, 127
// for the name and 141 for the tail, 280 in all. The name is therefore cut a second time, to 255 -
// 12 - 141 = 102 octets.
TEST(PrinterCheck, LongTextsAreCutAndTheLineStaysWithin255) {
    const std::string name(200, 'N');
    const std::string serial(200, 'S');
    Objects objects = passingPrinter();
    objects[printerNameArcs] = octets(name);
    objects[serialNumberArcs] = octets(serial);
    eraseSubtree(objects, enterprisesArcs);
    // 2^31 prints as -2147483648, the longest a signed 32-bit number can be: eleven characters.
    objects[{1, 3, 6, 1, 4, 1, 2147483648u, 1}] = integer(1);
    std::string line;
    {
        FakePrinter printer(testAddress(), objects);
        ASSERT_EQ(check(printer), CHECK_OK);
        // Copied, because the second check below writes the shared line anew.
        line = getIdentificationLine();
    }
    EXPECT_EQ(line.size(), 255u);
    // Serial (cut at 127) and address stand whole at the end; the name gives way.
    const std::string tail = ":" + std::string(127, 'S') + ":00C3BAFCBE87";
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    EXPECT_EQ(line.substr(0, 12), "-2147483648:");
    EXPECT_EQ(line.substr(12, 255 - 12 - tail.size()), std::string(255 - 12 - tail.size(), 'N'));

    // With a two-octet serial the line has 155 octets, so only the name's own limit of 127
    // applies.
    objects[serialNumberArcs] = octets("S1");
    FakePrinter shortSerial(testAddress(1), objects);
    ASSERT_EQ(check(shortSerial), CHECK_OK);
    EXPECT_EQ(std::string(getIdentificationLine()),
              "-2147483648:" + std::string(127, 'N') + ":S1:00C3BAFCBE87");
}

// Texts never come from an earlier reply: not from this check, not from an
// earlier check of another printer.
TEST(PrinterCheck, RepliesWithoutTextReadAsEmpty) {
    {
        // Fills the check's state with a full name, serial and address first, so that anything
        // left over would turn the failures below into passes.
        FakePrinter earlier(testAddress(1), passingPrinter());
        ASSERT_EQ(check(earlier), CHECK_OK);
    }

    const struct {
        const char* what;
        void (*change)(Objects&);
        CheckResult result;
    } cases[] = {
        {"name answered with an INTEGER", [](Objects& o) { o[printerNameArcs] = integer(7); },
         CHECK_NO_PRINTER_NAME},
        {"serial answered with a NULL", [](Objects& o) { o[serialNumberArcs] = nullValue(); },
         CHECK_NO_SERIAL_NUMBER},
        {"interfaces answered with Counter64 and INTEGER, after a serial of 12 octets",
         [](Objects& o) {
             // Tag 46 is Counter64. The serial read just before has twelve octets, enough to pass
             // for a physical address if its text were taken for this reply's.
             o[physAddress1Arcs] = hex("46 01 05");
             o[physAddress2Arcs] = integer(0);
         },
         CHECK_NO_MAC_ADDRESS},
        {"short interface address is not filled up from the serial",
         [](Objects& o) {
             // Two octets followed by the leftover serial from its third octet on would make six
             // and look usable.
             o[physAddress1Arcs] = hex("04 02 AA BB");
             o[physAddress2Arcs] = nullValue();
         },
         CHECK_NO_MAC_ADDRESS},
    };
    // Starts at 1 because the earlier printer had testAddress(1); the first case gets 2.
    int salt = 1;
    for (const auto& c : cases) {
        Objects objects = passingPrinter();
        c.change(objects);
        FakePrinter printer(testAddress(++salt), objects);
        EXPECT_EQ(check(printer), c.result) << c.what;
    }
}

// An identifier value after the name must not pass for the object the agent named.
TEST(PrinterCheck, SubtreeTestsJudgeTheNamedObject) {
    Objects objects = passingPrinter();
    eraseSubtree(objects, enterprisesArcs);
    eraseSubtree(objects, {1, 3, 6, 1, 2, 1, 2});
    eraseSubtree(objects, hostArcs);
    eraseSubtree(objects, printerMibArcs);
    // GetNext on enterprises gets past the end; GetNext on host gets sysObjectID
    // with an identifier value under enterprises.
    objects[{1, 3, 6, 1, 1, 0}] = oid({1, 3, 6, 1, 2, 1, 25, 1});
    {
        FakePrinter printer(testAddress(), objects);
        EXPECT_EQ(check(printer), CHECK_NO_ANSWER);
    }

    Objects mibs = passingPrinter();
    eraseSubtree(mibs, hostArcs);
    mibs[{1, 3, 6, 1, 2, 1, 24, 9}] = oid({1, 3, 6, 1, 2, 1, 25, 1, 1, 0});
    FakePrinter noHost(testAddress(1), mibs);
    EXPECT_EQ(check(noHost), CHECK_MIBS_MISSING);
}

// The counterpart to the unresolvable name: once a printer has been asked, a failure must not
// leave another printer's line to be read as this one's.
TEST(PrinterCheck, FailureEmptiesTheLineOfAnEarlierCheck) {
    {
        FakePrinter good(testAddress(1), passingPrinter());
        ASSERT_EQ(check(good), CHECK_OK);
    }
    Objects objects = passingPrinter();
    // An empty serial is judged only after all the Gets, so the line is empty even when the check
    // fails this late.
    objects[serialNumberArcs] = octets("");
    FakePrinter bad(testAddress(2), objects);
    EXPECT_EQ(check(bad), CHECK_NO_SERIAL_NUMBER);
    EXPECT_STREQ(getIdentificationLine(), "");
}

}  // namespace
