/*
 * Queries a list view by window messages and hands back plain strings, counts and rectangles.
 * Messages that fill a structure need a pointer valid in the list's own process, so such a query
 * allocates a block there through Lent, writes the structure, sends the message and copies the
 * answer back. Counts, the header's handle and row states travel in the message result alone and
 * need no block.
 */
#include "tests/window/remote_list_view.h"

#include <commctrl.h>

namespace {

// Bytes for a text including its terminator, in the lent block and in the local copy alike: a
// longer text arrives cut to 1023.
enum { TEXT_ROOM = 1024 };

// A block lent in the list's process, freed when it goes.
struct Lent {
    // Both stay null when a step fails, and the destructor releases just what was obtained. One
    // object owns the pair, so don't copy it: two destructors would free the same block.
    HANDLE process = nullptr;
    void* block = nullptr;
    explicit Lent(HWND list, size_t size) {
        DWORD id = 0;
        GetWindowThreadProcessId(list, &id);
        process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process) block = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~Lent() {
        // Freeing needs the process handle, hence before CloseHandle. MEM_RELEASE demands size 0
        // and gives back the whole allocation.
        if (block) VirtualFreeEx(process, block, 0, MEM_RELEASE);
        if (process) CloseHandle(process);
    }
    char* at(size_t offset) const { return static_cast<char*>(block) + offset; }
    bool put(size_t offset, const void* data, size_t size) const {
        return WriteProcessMemory(process, at(offset), data, size, nullptr) != 0;
    }
    bool get(size_t offset, void* data, size_t size) const {
        return ReadProcessMemory(process, at(offset), data, size, nullptr) != 0;
    }
};

// A list that doesn't answer within 20 seconds gives 0, which callers can't tell from a real 0.
LRESULT send(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(list, message, wParam, lParam, SMTO_NORMAL, 20000, &result);
    return static_cast<LRESULT>(result);
}

}  // namespace

int remoteRowCount(HWND list) { return static_cast<int>(send(list, LVM_GETITEMCOUNT, 0, 0)); }

std::string remoteCellText(HWND list, int row, int column) {
    Lent lent(list, sizeof(LVITEMA) + TEXT_ROOM);
    if (!lent.block) return "<no memory>";
    LVITEMA item{};
    item.iSubItem = column;
    item.cchTextMax = TEXT_ROOM;
    // An address in the other process, directly behind the structure; it must not be dereferenced
    // here.
    item.pszText = lent.at(sizeof item);
    lent.put(0, &item, sizeof item);
    // Terminates the remote buffer beforehand, so a message that writes nothing reads back as an
    // empty text.
    char empty = 0;
    lent.put(sizeof item, &empty, 1);
    send(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(lent.at(0)));
    char text[TEXT_ROOM] = "";
    lent.get(sizeof item, text, sizeof text);
    text[TEXT_ROOM - 1] = 0;
    return text;
}

std::vector<std::string> remoteRow(HWND list, int row, int columns) {
    std::vector<std::string> cells;
    for (int column = 0; column < columns; ++column) cells.push_back(remoteCellText(list, row, column));
    return cells;
}

std::vector<std::vector<std::string>> remoteRows(HWND list, int columns) {
    std::vector<std::vector<std::string>> rows;
    const int count = remoteRowCount(list);
    for (int row = 0; row < count; ++row) rows.push_back(remoteRow(list, row, columns));
    return rows;
}

std::string remoteHeading(HWND list, int column) {
    HWND header = reinterpret_cast<HWND>(send(list, LVM_GETHEADER, 0, 0));
    // The header is a window of its own, so the block is lent by the header's process.
    Lent lent(header, sizeof(HDITEMA) + TEXT_ROOM);
    if (!lent.block) return "<no memory>";
    HDITEMA item{};
    item.mask = HDI_TEXT;
    item.cchTextMax = TEXT_ROOM;
    item.pszText = lent.at(sizeof item);
    lent.put(0, &item, sizeof item);
    send(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(lent.at(0)));
    char text[TEXT_ROOM] = "";
    lent.get(sizeof item, text, sizeof text);
    text[TEXT_ROOM - 1] = 0;
    return text;
}

int remoteColumnCount(HWND list) {
    HWND header = reinterpret_cast<HWND>(send(list, LVM_GETHEADER, 0, 0));
    return static_cast<int>(send(header, HDM_GETITEMCOUNT, 0, 0));
}

UINT remoteRowState(HWND list, int row) {
    return static_cast<UINT>(send(list, LVM_GETITEMSTATE, row, LVIS_SELECTED | LVIS_FOCUSED));
}

RECT remoteRowRect(HWND list, int row) {
    Lent lent(list, sizeof(RECT));
    RECT rect{};
    // On the way in, left carries the code for which part of the row is wanted; the reply
    // overwrites it.
    rect.left = LVIR_BOUNDS;
    lent.put(0, &rect, sizeof rect);
    send(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(lent.at(0)));
    lent.get(0, &rect, sizeof rect);
    // A RECT is laid out as two POINTs, hence the count of 2.
    MapWindowPoints(list, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
