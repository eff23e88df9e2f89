// The makers behind the enterprise numbers printers answer question 1 with:
// the numbers printer makers registered in IANA's registry of Private
// Enterprise Numbers, with the name an installer knows the maker by.
#pragma once

#include <cstdint>

struct Maker {
    int32_t enterpriseNumber;
    const char* name;        // "Kyocera"
    const char* registrant;  // as the registry lists it: "KYOCERA Corporation"
};

// The maker with this number, or nullptr for a number of no printer maker known here.
const Maker* findMaker(int32_t enterpriseNumber);
