#include "check/questions.h"

#include "check/texts.h"

namespace {

const uint32_t enterprises[] = {1, 3, 6, 1, 4, 1};
const uint32_t hostResources[] = {1, 3, 6, 1, 2, 1, 25};
const uint32_t printerMib[] = {1, 3, 6, 1, 2, 1, 43};
const uint32_t printerName1[] = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 16, 1};
const uint32_t serialNumber1[] = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 17, 1};
const uint32_t physAddress1[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 1};
const uint32_t physAddress2[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 2};

#define OID_COUNT(oid) static_cast<int32_t>(sizeof(oid) / sizeof(oid[0]))

// Question 1 is the only one asked with each community in turn and the only
// one the probes go with; a failure there or past the MIBs is -1, which the
// dialog heads "Der Drucker antwortet nicht ...".
const CheckQuestion checkQuestions[CHECK_QUESTIONS] = {
    {ASK_ENTERPRISES, enterprises, OID_COUNT(enterprises), true, GROUP_ENTERPRISES, CHECK_NO_ANSWER,
     CHECK_NO_ENTERPRISE_MIB, "enterprises", IDS_QUESTION_1, TEXT_QUESTION_1},
    {ASK_HOST, hostResources, OID_COUNT(hostResources), true, GROUP_MIBS, CHECK_MIBS_MISSING, CHECK_OK, "host",
     IDS_QUESTION_2, TEXT_QUESTION_2},
    {ASK_PRINTER_MIB, printerMib, OID_COUNT(printerMib), true, GROUP_MIBS, CHECK_MIBS_MISSING, CHECK_OK, "printmib",
     IDS_QUESTION_3, TEXT_QUESTION_3},
    {ASK_NAME, printerName1, OID_COUNT(printerName1), false, GROUP_PRINTER_OBJECTS, CHECK_NO_ANSWER,
     CHECK_NO_PRINTER_NAME, "prtGeneralPrinterName.1", IDS_QUESTION_4, TEXT_QUESTION_4},
    {ASK_SERIAL, serialNumber1, OID_COUNT(serialNumber1), false, GROUP_PRINTER_OBJECTS, CHECK_NO_ANSWER,
     CHECK_NO_SERIAL_NUMBER, "prtGeneralSerialNumber.1", IDS_QUESTION_5, TEXT_QUESTION_5},
    {ASK_INTERFACE_1, physAddress1, OID_COUNT(physAddress1), false, GROUP_INTERFACES, CHECK_NO_ANSWER,
     CHECK_NO_MAC_ADDRESS, "ifPhysAddress.1", IDS_QUESTION_6, TEXT_QUESTION_6},
    {ASK_INTERFACE_2, physAddress2, OID_COUNT(physAddress2), false, GROUP_INTERFACES, CHECK_NO_ANSWER,
     CHECK_NO_MAC_ADDRESS, "ifPhysAddress.2", IDS_QUESTION_7, TEXT_QUESTION_7},
};

}  // namespace

const CheckQuestion& checkQuestion(int number) { return checkQuestions[number - 1]; }

void questionsOfGroups(int groups, int& first, int& last) {
    first = last = 0;
    for (const CheckQuestion& question : checkQuestions) {
        if ((question.group & groups) == 0) continue;
        if (first == 0) first = question.number;
        last = question.number;
    }
}
