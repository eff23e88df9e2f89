#include "check/check_results.h"

#include "check/texts.h"

namespace {

const CheckResultRow checkResults[] = {
    {CHECK_OK, "suitable", "suitable", "suitable: every question answered; the identification line follows", TEXT_RESULT_WORD_SUITABLE,
     IDS_RESULT_WORD_SUITABLE, 0, nullptr},
    {CHECK_NO_ANSWER, "no-answer", "no answer", "no usable answer (silent, undecodable, an error such as noSuchName)",
     TEXT_RESULT_WORD_NO_ANSWER, IDS_RESULT_WORD_NO_ANSWER, IDS_NO_ANSWER, TEXT_NO_ANSWER},
    {CHECK_MIBS_MISSING, "mibs-missing", "no Host Resources or Printer MIB",
     "no object under the Host Resources MIB or under the Printer MIB", TEXT_RESULT_WORD_MIBS_MISSING,
     IDS_RESULT_WORD_MIBS_MISSING, IDS_MIBS_MISSING, TEXT_MIBS_MISSING},
    {CHECK_NO_PRINTER_NAME, "no-printer-name", "no printer name", "the printer name (prtGeneralPrinterName.1) is empty",
     TEXT_RESULT_WORD_NO_PRINTER_NAME, IDS_RESULT_WORD_NO_PRINTER_NAME, IDS_NO_PRINTER_NAME, TEXT_NO_PRINTER_NAME},
    {CHECK_NO_SERIAL_NUMBER, "no-serial-number", "no serial number", "the serial number (prtGeneralSerialNumber.1) is empty",
     TEXT_RESULT_WORD_NO_SERIAL_NUMBER, IDS_RESULT_WORD_NO_SERIAL_NUMBER, IDS_NO_SERIAL_NUMBER, TEXT_NO_SERIAL_NUMBER},
    {CHECK_NO_MAC_ADDRESS, "no-mac-address", "no MAC address", "no MAC address on interface 1 or 2 (six octets, not all zero)",
     TEXT_RESULT_WORD_NO_MAC_ADDRESS, IDS_RESULT_WORD_NO_MAC_ADDRESS, IDS_NO_MAC_ADDRESS, TEXT_NO_MAC_ADDRESS},
    {CHECK_NO_ENTERPRISE_MIB, "no-enterprise-mib", "no enterprise MIB of its own",
     "the first object under enterprises has the enterprise number 0", TEXT_RESULT_WORD_NO_ENTERPRISE_MIB, IDS_RESULT_WORD_NO_ENTERPRISE_MIB, IDS_NO_ENTERPRISE_MIB,
     TEXT_NO_ENTERPRISE_MIB},
    {CHECK_HOST_NOT_RESOLVED, "host-not-resolved", "host name not resolved", "the host name does not resolve; nothing was asked",
     TEXT_RESULT_WORD_HOST_NOT_RESOLVED, IDS_RESULT_WORD_HOST_NOT_RESOLVED, IDS_HOST_NOT_RESOLVED, TEXT_HOST_NOT_RESOLVED},
};
enum { ROWS = sizeof checkResults / sizeof checkResults[0] };

}  // namespace

const CheckResultRow* findCheckResult(int32_t result) {
    for (const CheckResultRow& row : checkResults) {
        if (row.result == result) return &row;
    }
    return nullptr;
}

int checkResultCount() { return ROWS; }
const CheckResultRow& checkResultRow(int index) { return checkResults[index]; }
