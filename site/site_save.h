// "Speichern unter...": the run's results in the order given, as the console
// program writes them: the CSV for a German Excel (what --format csv
// --separator ';' writes) or the page (--format html), by the file's type.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include "sweep/report.h"

// Asks for the file and writes it; a file that cannot be written is told.
void saveResults(HWND window, const ReportSettings& run);
// Writes the results to the file named in the ANSI code page; false when it
// cannot be written.
bool writeResultsFile(const char* path, const ReportSettings& settings);
