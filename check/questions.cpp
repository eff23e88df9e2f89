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

const CheckQuestion checkQuestions[CHECK_QUESTIONS] = {
    {ASK_ENTERPRISES, enterprises, OID_COUNT(enterprises), true, "enterprises", IDS_QUESTION_1, TEXT_QUESTION_1},
    {ASK_HOST, hostResources, OID_COUNT(hostResources), true, "host", IDS_QUESTION_2, TEXT_QUESTION_2},
    {ASK_PRINTER_MIB, printerMib, OID_COUNT(printerMib), true, "printmib", IDS_QUESTION_3, TEXT_QUESTION_3},
    {ASK_NAME, printerName1, OID_COUNT(printerName1), false, "prtGeneralPrinterName.1", IDS_QUESTION_4,
     TEXT_QUESTION_4},
    {ASK_SERIAL, serialNumber1, OID_COUNT(serialNumber1), false, "prtGeneralSerialNumber.1", IDS_QUESTION_5,
     TEXT_QUESTION_5},
    {ASK_INTERFACE_1, physAddress1, OID_COUNT(physAddress1), false, "ifPhysAddress.1", IDS_QUESTION_6,
     TEXT_QUESTION_6},
    {ASK_INTERFACE_2, physAddress2, OID_COUNT(physAddress2), false, "ifPhysAddress.2", IDS_QUESTION_7,
     TEXT_QUESTION_7},
};

}  // namespace

const CheckQuestion& checkQuestion(int number) { return checkQuestions[number - 1]; }
