// The table of the run's results: a list view in report mode whose rows the
// window draws from the run (owner data), in the order given or sorted by a
// column, all of them or only those that ask something of the installer.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include <cstdint>

// The columns, the marks of the result, full-row select.
void setUpTable(HWND table);
// A new run of `total` addresses: every row, in the order given, no sort.
void resetTable(HWND table, uint32_t total);
// Rows whose results became known, or (all) whose state changed.
void tableRowsChanged(HWND table, const uint32_t* indexes, uint32_t count);
void tableAllChanged(HWND table);
// Sorted or filtered, the rows are put in place again at most this often
// while results come, and at once when asked for here.
void refreshTable(HWND table, bool now);
void setOnlyNeeding(HWND table, bool only);
// The list view's notifications; true when handled, with its answer in `result`.
bool handleTableNotify(HWND table, const NMHDR* header, LRESULT& result);

uint32_t shownRowCount();
// The list's index of the address shown in `row`.
uint32_t indexShownAt(uint32_t row);
// The addresses of the selected rows, in the order shown; returns how many.
uint32_t selectedIndexes(HWND table, uint32_t* indexes);
// The focused row's address, or -1.
int64_t focusedIndex(HWND table);
