// A list view of another process read as the user sees it: its rows' texts
// and states and its column headings, through memory lent in that process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

int remoteRowCount(HWND list);
std::string remoteCellText(HWND list, int row, int column);
std::vector<std::string> remoteRow(HWND list, int row, int columns);
std::vector<std::vector<std::string>> remoteRows(HWND list, int columns);
std::string remoteHeading(HWND list, int column);
int remoteColumnCount(HWND list);
// The row's LVIS_SELECTED and LVIS_FOCUSED bits.
UINT remoteRowState(HWND list, int row);
// The rectangle of the row (the whole row), in screen coordinates.
RECT remoteRowRect(HWND list, int row);
