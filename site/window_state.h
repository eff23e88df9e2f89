// What the site window holds from one message to the next, by part: made by
// WinMain, handed to the window when it is created, and from there each part
// to the functions that read or write it.
#pragma once

#include "check/findings.h"  // Windows Sockets before windows.h

#include <windows.h>

#include "site/address_input.h"
#include "site/network_search.h"
#include "site/result_table.h"
#include "site/run_settings.h"
#include "site/site_run.h"
#include "site/window_layout.h"
#include "sweep/report.h"

enum { TITLE_CHARACTERS = 256 };

struct SiteWindowState {
    SiteRun run;
    TableView table;
    NetworkSearch search;
    bool searching;
    AddressInput input;
    RunCommunities communities;
    WindowLayout layout;
    // The run's own settings and title, for the files it saves: the fields may
    // change meanwhile.
    ReportSettings runReport;
    char runTitle[3 * TITLE_CHARACTERS];
    SummaryCounts savedCounts;  // room for a saved file's summary
    // The indexes of results as they are taken, and of the rows to copy.
    uint32_t indexes[ADDRESS_LIMIT];
    char copiedLines[ADDRESS_LIMIT * (CHECK_LINE_CAPACITY + 2)];
};
