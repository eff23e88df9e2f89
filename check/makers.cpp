#include "check/makers.h"

namespace {

// Checked against the registry (https://www.iana.org/assignments/enterprise-numbers),
// in the order of their numbers. A maker's printer may answer with another
// maker's number: a Brother or an OKI with HP's 11, a UTAX with Kyocera's.
const Maker makers[] = {
    {11, "HP", "Hewlett-Packard"},
    {236, "Samsung", "Samsung Electronics Co., LTD."},
    {253, "Xerox", "Xerox"},
    {279, "Olivetti", "Olivetti"},
    {297, "Fujifilm (Fuji Xerox)", "FUJIFILM Business Innovation Corp."},
    {367, "Ricoh", "RICOH Co. Ltd."},
    {641, "Lexmark", "Lexmark International"},
    {674, "Dell", "Dell Inc."},
    {1129, "Toshiba TEC", "Tec Corporation"},
    {1248, "Epson", "SEIKO EPSON CORPORATION"},
    {1347, "Kyocera", "KYOCERA Corporation"},
    {1602, "Canon", "CANON Inc."},
    {2001, "OKI", "Oki Data Corporation"},
    {2364, "Konica", "Konica Corporation"},
    {2385, "Sharp", "SHARP Corporation"},
    {2435, "Brother", "Brother Industries, Ltd."},
    {2590, "Minolta", "Minolta Co., Ltd."},
    {10504, "Printronix", "Printronix, Inc."},
    {10642, "Zebra", "Zebra Technologies Corporation"},
    {18334, "Konica Minolta", "KONICA MINOLTA HOLDINGS, INC."},
};

}  // namespace

const Maker* findMaker(int32_t enterpriseNumber) {
    for (const Maker& maker : makers) {
        if (maker.enterpriseNumber == enterpriseNumber) return &maker;
    }
    return nullptr;
}
