#include "check/failure_messages.h"

#include "check/printer_check.h"
#include "check/texts.h"

namespace {

const FailureMessage failureMessages[] = {
    {CHECK_NO_ANSWER, IDS_NO_ANSWER, TEXT_NO_ANSWER},
    {CHECK_MIBS_MISSING, IDS_MIBS_MISSING, TEXT_MIBS_MISSING},
    {CHECK_NO_PRINTER_NAME, IDS_NO_PRINTER_NAME, TEXT_NO_PRINTER_NAME},
    {CHECK_NO_SERIAL_NUMBER, IDS_NO_SERIAL_NUMBER, TEXT_NO_SERIAL_NUMBER},
    {CHECK_NO_MAC_ADDRESS, IDS_NO_MAC_ADDRESS, TEXT_NO_MAC_ADDRESS},
    {CHECK_NO_ENTERPRISE_MIB, IDS_NO_ENTERPRISE_MIB, TEXT_NO_ENTERPRISE_MIB},
    {CHECK_HOST_NOT_RESOLVED, IDS_HOST_NOT_RESOLVED, TEXT_HOST_NOT_RESOLVED},
};

}  // namespace

const FailureMessage* findFailureMessage(int32_t result) {
    for (const FailureMessage& row : failureMessages) {
        if (row.result == result) return &row;
    }
    return nullptr;
}
