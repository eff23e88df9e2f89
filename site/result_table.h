// The table of the run's results: a list view in report mode whose rows the
// window draws from the run (owner data), in the order given or sorted by a
// column, all of them or only those that ask something of the installer.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include <cstdint>

#include "sweep/address_list.h"

struct SiteRun;

// The window's view of the run: which address each row shows, and back.
struct TableView {
    uint32_t total;
    uint32_t order[ADDRESS_LIMIT];
    int64_t rowOf[ADDRESS_LIMIT];  // -1: hidden
    uint32_t shown;
    int sortColumn;  // -1, in the order given, or a SiteColumn
    bool descending;
    bool onlyNeeding;
    bool stale;      // results came since the rows were put in place
    uint64_t placedAt;
    // The key each row sorts by, made before a sort: a number, or a text.
    uint64_t key[ADDRESS_LIMIT];
    const char* textKey[ADDRESS_LIMIT];
    // The selection, while the rows are put in place.
    uint32_t selected[ADDRESS_LIMIT];
};

// The columns, the marks of the result, full-row select.
void setUpTable(TableView& view, HWND table);
// A new run: every row of it, in the order given, no sort.
void resetTable(TableView& view, const SiteRun& run, HWND table);
// Rows whose results became known, or (all) whose state changed.
void tableRowsChanged(TableView& view, const SiteRun& run, HWND table, const uint32_t* indexes, uint32_t count);
void tableAllChanged(TableView& view, const SiteRun& run, HWND table);
// Sorted or filtered, the rows are put in place again at most this often
// while results come, and at once when asked for here.
void refreshTable(TableView& view, const SiteRun& run, HWND table, bool now);
void setOnlyNeeding(TableView& view, const SiteRun& run, HWND table, bool only);
// The list view's notifications; true when handled, with its answer in `result`.
bool handleTableNotify(TableView& view, const SiteRun& run, HWND table, const NMHDR* header, LRESULT& result);

uint32_t shownRowCount(const TableView& view);
// The addresses of the selected rows, in the order shown; returns how many.
uint32_t selectedIndexes(const TableView& view, HWND table, uint32_t* indexes);
// The focused row's address, or -1.
int64_t focusedIndex(const TableView& view, HWND table);
