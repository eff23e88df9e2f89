#include "site/result_table.h"

#include <commctrl.h>

#include <algorithm>

#include "check/address_text.h"
#include "check/advice.h"
#include "site/row_texts.h"
#include "site/site_run.h"
#include "ui/failure_text.h"

namespace {

enum { CELL_CAPACITY = 512, REFRESH_MILLISECONDS = 200, MARK_SIZE = 16 };
enum { MARK_SUITABLE, MARK_UNSUITABLE };
enum { AS_GIVEN = -1 };

// In dialog units, so that they grow with the window's font.
const int columnWidths[SITE_COLUMNS] = {64, 52, 70, 62, 70, 56, 86, 260};

bool arranged(const TableView& view) { return view.sortColumn != AS_GIVEN || view.onlyNeeding; }

uint64_t addressKey(const SiteRun& run, uint32_t index) {
    const CheckedAddress* checked = rowResult(run, index);
    if (checked != nullptr && checked->record.asked) return checked->record.askedAddress;
    char dotted[DOTTED_CAPACITY];
    uint32_t address = 0;
    // Numbers first, by number; names after them, by name.
    if (readAddressText(sweepAddressGiven(run.sweep, index, dotted), address) == ADDRESS_TEXT_DOTTED) return address;
    return uint64_t(1) << 32;
}

uint64_t resultKey(const SiteRun& run, uint32_t index) {
    switch (rowState(run, index)) {
        case ROW_SUITABLE: return 0;
        case ROW_UNSUITABLE: return 1 + static_cast<uint64_t>(-rowResult(run, index)->record.result);
        case ROW_NOT_CHECKED: return 100;
        default: return 101;
    }
}

uint64_t adviceKey(const CheckedAddress& checked) {
    const FindingAdvice* advice = findAdvice(checked.record.finding);
    if (advice == nullptr) return 0;
    for (int i = 0; i < findingAdviceCount(); ++i)
        if (&findingAdviceAt(i) == advice) return static_cast<uint64_t>(i) + 1;
    return 0;
}

// Rows not known yet sort after those that are.
void makeKey(TableView& view, const SiteRun& run, uint32_t index) {
    view.textKey[index] = nullptr;
    if (view.sortColumn == COLUMN_ADDRESS) {
        view.key[index] = addressKey(run, index);
        char dotted[DOTTED_CAPACITY];
        if (view.key[index] >> 32) view.textKey[index] = sweepAddressGiven(run.sweep, index, dotted);
        return;
    }
    if (view.sortColumn == COLUMN_RESULT) {
        view.key[index] = resultKey(run, index);
        return;
    }
    const CheckedAddress* checked = rowResult(run, index);
    view.key[index] = checked == nullptr ? 1 : 0;
    if (checked == nullptr) return;
    const CheckRecord& record = checked->record;
    switch (view.sortColumn) {
        case COLUMN_MAKER: view.key[index] = record.enterpriseKnown ? static_cast<uint32_t>(record.enterpriseNumber) : 1ull << 32; break;
        case COLUMN_NAME: view.textKey[index] = record.name; break;
        case COLUMN_SERIAL: view.textKey[index] = record.serial; break;
        case COLUMN_FINDING:
            view.key[index] = static_cast<uint64_t>(record.finding.kind) << 8 | static_cast<uint64_t>(record.finding.question);
            break;
        case COLUMN_ADVICE: view.key[index] = adviceKey(*checked); break;
        default: break;
    }
}

bool comesBefore(const TableView& view, uint32_t a, uint32_t b) {
    if (view.key[a] != view.key[b]) return (view.key[a] < view.key[b]) != view.descending;
    const char* ta = view.textKey[a];
    const char* tb = view.textKey[b];
    if (ta != nullptr && tb != nullptr) {
        const int order = lstrcmpiA(ta, tb);
        if (order != 0) return (order < 0) != view.descending;
    }
    return a < b;
}

// Which rows show and in which order; the selection and the focus stay with
// their addresses.
void placeRows(TableView& view, const SiteRun& run, HWND table) {
    int64_t focused = focusedIndex(view, table);
    uint32_t* selected = view.selected;
    const uint32_t selectedCount = selectedIndexes(view, table, selected);
    view.shown = 0;
    for (uint32_t index = 0; index < view.total; ++index) {
        view.rowOf[index] = -1;
        if (view.onlyNeeding && !rowNeedsSomething(run, index)) continue;
        view.order[view.shown++] = index;
    }
    if (view.sortColumn != AS_GIVEN) {
        for (uint32_t row = 0; row < view.shown; ++row) makeKey(view, run, view.order[row]);
        std::sort(view.order, view.order + view.shown,
                  [&view](uint32_t a, uint32_t b) { return comesBefore(view, a, b); });
    }
    for (uint32_t row = 0; row < view.shown; ++row) view.rowOf[view.order[row]] = row;
    SendMessageA(table, LVM_SETITEMCOUNT, view.shown, LVSICF_NOSCROLL);
    ListView_SetItemState(table, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (uint32_t i = 0; i < selectedCount; ++i)
        if (view.rowOf[selected[i]] >= 0)
            ListView_SetItemState(table, static_cast<int>(view.rowOf[selected[i]]), LVIS_SELECTED, LVIS_SELECTED);
    if (focused >= 0 && view.rowOf[focused] >= 0)
        ListView_SetItemState(table, static_cast<int>(view.rowOf[focused]), LVIS_FOCUSED, LVIS_FOCUSED);
    InvalidateRect(table, nullptr, FALSE);
    view.stale = false;
    view.placedAt = monotonicMilliseconds();
}

void showSortMark(const TableView& view, HWND table) {
    HWND header = ListView_GetHeader(table);
    for (int column = 0; column < SITE_COLUMNS; ++column) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == view.sortColumn) item.fmt |= view.descending ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageA(header, HDM_SETITEMA, column, reinterpret_cast<LPARAM>(&item));
    }
}

// A check mark and a cross: their shapes, not only their colours, tell them apart.
void drawMark(HDC context, int mark) {
    RECT all = {0, 0, MARK_SIZE, MARK_SIZE};
    HBRUSH background = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(context, &all, background);
    DeleteObject(background);
    HPEN pen = CreatePen(PS_SOLID, 3, mark == MARK_SUITABLE ? RGB(0, 150, 0) : RGB(210, 0, 0));
    HGDIOBJ before = SelectObject(context, pen);
    if (mark == MARK_SUITABLE) {
        MoveToEx(context, 3, 8, nullptr);
        LineTo(context, 6, 12);
        LineTo(context, 13, 3);
    } else {
        MoveToEx(context, 4, 4, nullptr);
        LineTo(context, 12, 12);
        MoveToEx(context, 12, 4, nullptr);
        LineTo(context, 4, 12);
    }
    SelectObject(context, before);
    DeleteObject(pen);
}

HIMAGELIST makeMarks(HWND table) {
    HIMAGELIST marks = ImageList_Create(MARK_SIZE, MARK_SIZE, ILC_COLOR24 | ILC_MASK, 2, 0);
    HDC screen = GetDC(table);
    HDC context = CreateCompatibleDC(screen);
    for (int mark = MARK_SUITABLE; mark <= MARK_UNSUITABLE; ++mark) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, MARK_SIZE, MARK_SIZE);
        HGDIOBJ before = SelectObject(context, bitmap);
        drawMark(context, mark);
        SelectObject(context, before);
        ImageList_AddMasked(marks, bitmap, RGB(255, 0, 255));
        DeleteObject(bitmap);
    }
    DeleteDC(context);
    ReleaseDC(table, screen);
    return marks;
}

void answerDisplayInfo(const TableView& view, const SiteRun& run, NMLVDISPINFOA& info) {
    LVITEMA& item = info.item;
    if (item.iItem < 0 || static_cast<uint32_t>(item.iItem) >= view.shown) return;
    const uint32_t index = view.order[item.iItem];
    if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0)
        rowText(run, index, static_cast<SiteColumn>(item.iSubItem), item.pszText, item.cchTextMax);
    if (item.mask & LVIF_IMAGE) {
        item.iImage = I_IMAGENONE;
        if (item.iSubItem == COLUMN_RESULT) {
            const RowState state = rowState(run, index);
            if (state == ROW_SUITABLE) item.iImage = MARK_SUITABLE;
            if (state == ROW_UNSUITABLE) item.iImage = MARK_UNSUITABLE;
        }
    }
}

// The result's words in green or red, beside the mark.
LRESULT paintResult(const TableView& view, const SiteRun& run, const NMLVCUSTOMDRAW& draw) {
    const DWORD stage = draw.nmcd.dwDrawStage;
    if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
    if (stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return CDRF_DODEFAULT;
    NMLVCUSTOMDRAW& colours = const_cast<NMLVCUSTOMDRAW&>(draw);
    colours.clrText = GetSysColor(COLOR_WINDOWTEXT);
    const uint32_t row = static_cast<uint32_t>(draw.nmcd.dwItemSpec);
    if (draw.iSubItem == COLUMN_RESULT && row < view.shown) {
        const RowState state = rowState(run, view.order[row]);
        if (state == ROW_SUITABLE) colours.clrText = RGB(0, 130, 0);
        if (state == ROW_UNSUITABLE) colours.clrText = RGB(200, 0, 0);
    }
    return CDRF_NEWFONT;
}

}  // namespace

void setUpTable(TableView& view, HWND table) {
    HWND window = GetParent(table);
    ListView_SetExtendedListViewStyle(table, LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES |
                                                 LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    ListView_SetImageList(table, makeMarks(table), LVSIL_SMALL);
    for (int column = 0; column < SITE_COLUMNS; ++column) {
        char heading[64];
        loadString(columnHeadingIds[column], nullptr, heading, sizeof heading);
        LVCOLUMNA entry = {};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        entry.pszText = heading;
        RECT width = {0, 0, columnWidths[column], 0};
        MapDialogRect(window, &width);
        entry.cx = width.right;
        entry.iSubItem = column;
        SendMessageA(table, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&entry));
    }
    view.sortColumn = AS_GIVEN;
}

void resetTable(TableView& view, const SiteRun& run, HWND table) {
    const uint32_t total = run.total;
    view.total = total;
    view.sortColumn = AS_GIVEN;
    view.descending = false;
    showSortMark(view, table);
    ListView_SetItemState(table, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    placeRows(view, run, table);
    // A new run's rows from their first on, wherever the last run's were scrolled to.
    if (total > 0) ListView_EnsureVisible(table, 0, FALSE);
}

void tableRowsChanged(TableView& view, const SiteRun& run, HWND table, const uint32_t* indexes, uint32_t count) {
    if (arranged(view)) {
        view.stale = true;
        refreshTable(view, run, table, false);
        return;
    }
    // Only the rows in sight are drawn again, each batch at once.
    const uint32_t top = static_cast<uint32_t>(ListView_GetTopIndex(table));
    const uint32_t bottom = top + static_cast<uint32_t>(ListView_GetCountPerPage(table)) + 1;
    uint32_t first = bottom, last = top;
    for (uint32_t i = 0; i < count; ++i) {
        if (indexes[i] < top || indexes[i] > bottom) continue;
        if (indexes[i] < first) first = indexes[i];
        if (indexes[i] > last) last = indexes[i];
    }
    if (first <= last) ListView_RedrawItems(table, first, last);
}

void tableAllChanged(TableView& view, const SiteRun& run, HWND table) {
    if (arranged(view)) {
        placeRows(view, run, table);
        return;
    }
    InvalidateRect(table, nullptr, FALSE);
}

void refreshTable(TableView& view, const SiteRun& run, HWND table, bool now) {
    if (!view.stale) return;
    if (now || monotonicMilliseconds() >= view.placedAt + REFRESH_MILLISECONDS) placeRows(view, run, table);
}

void setOnlyNeeding(TableView& view, const SiteRun& run, HWND table, bool only) {
    view.onlyNeeding = only;
    placeRows(view, run, table);
}

bool handleTableNotify(TableView& view, const SiteRun& run, HWND table, const NMHDR* header, LRESULT& result) {
    switch (header->code) {
        case LVN_GETDISPINFOA:
            answerDisplayInfo(view, run, *reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(header)));
            result = 0;
            return true;
        case NM_CUSTOMDRAW:
            result = paintResult(view, run, *reinterpret_cast<const NMLVCUSTOMDRAW*>(header));
            return true;
        case LVN_COLUMNCLICK: {
            // A second click on the same heading turns the order round.
            const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
            view.descending = column == view.sortColumn && !view.descending;
            view.sortColumn = column;
            showSortMark(view, table);
            placeRows(view, run, table);
            result = 0;
            return true;
        }
        default: return false;
    }
}

uint32_t shownRowCount(const TableView& view) { return view.shown; }

uint32_t selectedIndexes(const TableView& view, HWND table, uint32_t* indexes) {
    uint32_t count = 0;
    for (int row = ListView_GetNextItem(table, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(table, row, LVNI_SELECTED)) {
        if (static_cast<uint32_t>(row) >= view.shown) break;
        indexes[count++] = view.order[row];
    }
    return count;
}

int64_t focusedIndex(const TableView& view, HWND table) {
    const int row = ListView_GetNextItem(table, -1, LVNI_FOCUSED);
    if (row < 0 || static_cast<uint32_t>(row) >= view.shown) return -1;
    return view.order[row];
}
