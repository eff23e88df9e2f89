// What the window shows of one address of the run: the table's cells and the
// selected row's words below it. Texts in the ANSI code page, as the window's
// controls take them.
#pragma once

#include <cstdint>

#include "sweep/checked_address.h"

struct SiteRun;

enum SiteColumn {
    COLUMN_ADDRESS,
    COLUMN_LABEL,
    COLUMN_RESULT,
    COLUMN_MAKER,
    COLUMN_NAME,
    COLUMN_SERIAL,
    COLUMN_FINDING,
    COLUMN_ADVICE,
    SITE_COLUMNS
};

// The string of each column's heading, by SiteColumn.
extern const int columnHeadingIds[SITE_COLUMNS];

enum RowState { ROW_PENDING, ROW_NOT_CHECKED, ROW_SUITABLE, ROW_UNSUITABLE };

// The address at `index` of the run, as far as it is known.
RowState rowState(const SiteRun& run, uint32_t index);
// The result at `index`, or nullptr while none is known.
const CheckedAddress* rowResult(const SiteRun& run, uint32_t index);
void rowText(const SiteRun& run, uint32_t index, SiteColumn column, char* text, int capacity);
// What the dialog would say for the row: the verdict, then the identification
// line, or the message, the detail line and what to do.
void rowDetail(const SiteRun& run, uint32_t index, char* text, int capacity);
// Whether the row asks something of the installer: a printer that is not
// suitable, an address not checked, or typed one by one, a name. An address
// of a block or range where no SNMP agent answered at all does not.
bool rowNeedsSomething(const SiteRun& run, uint32_t index);
// UTF-8, as typed or read from a list, in the ANSI code page.
void typedToWindowText(const char* utf8, char* text, int capacity);
