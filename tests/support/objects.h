// The objects the tests name, defined once: those the check asks for, and
// sysObjectID, which real agents answer a GetNext on enterprises' neighbours with.
#pragma once

#include <cstdint>
#include <vector>

typedef std::vector<uint32_t> Arcs;

inline const Arcs enterprisesArcs = {1, 3, 6, 1, 4, 1};
inline const Arcs hostArcs = {1, 3, 6, 1, 2, 1, 25};
inline const Arcs printerMibArcs = {1, 3, 6, 1, 2, 1, 43};
inline const Arcs printerNameArcs = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 16, 1};
inline const Arcs serialNumberArcs = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 17, 1};
inline const Arcs physAddress1Arcs = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 1};
inline const Arcs physAddress2Arcs = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 2};
inline const Arcs sysObjectIdArcs = {1, 3, 6, 1, 2, 1, 1, 2, 0};

inline int32_t countOf(const Arcs& arcs) { return static_cast<int32_t>(arcs.size()); }
