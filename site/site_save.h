// "Speichern unter...": the run's results in the order given, as the console
// program writes them: the CSV for a German Excel (what --format csv
// --separator ';' writes) or the page (--format html), by the file's type.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include "sweep/report.h"

struct SiteRun;

// Asks for the file and writes the run's results to it, with the run's own
// settings; a file that cannot be written is told. `counts` is room for the
// summary's counts.
void saveResults(HWND window, const SiteRun& run, const ReportSettings& runReport, SummaryCounts& counts);
