#include "site/window_layout.h"

#include "site/site_resource.h"

namespace {

// How a control follows the window's right and bottom edges.
enum Anchor {
    STAYS = 0,
    MOVES_RIGHT = 1,  // keeps its distance to the right edge
    MOVES_DOWN = 2,   // keeps its distance to the bottom edge
    GROWS_WIDE = 4,   // keeps both its edges' distances
    GROWS_TALL = 8,
};

struct Placement {
    int controlId;
    int anchors;
};

// By the same index as WindowLayout::start.
const Placement placements[] = {
    {IDC_SITE_PROGRESS, GROWS_WIDE},
    {IDC_SITE_PROGRESS_TEXT, MOVES_RIGHT},
    {IDC_SITE_TABLE, GROWS_WIDE | GROWS_TALL},
    {IDC_SITE_ONLY_NEEDING, MOVES_DOWN},
    {IDC_SITE_SUMMARY, MOVES_DOWN | GROWS_WIDE},
    {IDC_SITE_DETAIL, MOVES_DOWN | GROWS_WIDE},
    {IDC_SITE_COPY, MOVES_DOWN},
    {IDC_SITE_SAVE, MOVES_DOWN},
    {IDC_SITE_EXIT, MOVES_DOWN | MOVES_RIGHT},
};
static_assert(sizeof placements / sizeof placements[0] == LAID_OUT_CONTROLS, "a start for each control");

}  // namespace

void noteLayout(WindowLayout& layout, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    layout.startClient = {client.right, client.bottom};
    RECT outer;
    GetWindowRect(window, &outer);
    layout.startWindow = {outer.right - outer.left, outer.bottom - outer.top};
    for (int i = 0; i < LAID_OUT_CONTROLS; ++i) {
        HWND control = GetDlgItem(window, placements[i].controlId);
        GetWindowRect(control, &layout.start[i]);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&layout.start[i]), 2);
    }
}

void placeControls(const WindowLayout& layout, HWND window) {
    if (layout.startClient.cx == 0) return;
    RECT client;
    GetClientRect(window, &client);
    const int wider = client.right - layout.startClient.cx;
    const int taller = client.bottom - layout.startClient.cy;
    if (wider < 0 || taller < 0) return;
    HDWP moves = BeginDeferWindowPos(LAID_OUT_CONTROLS);
    for (int i = 0; i < LAID_OUT_CONTROLS; ++i) {
        const Placement& placement = placements[i];
        RECT r = layout.start[i];
        if (placement.anchors & MOVES_RIGHT) OffsetRect(&r, wider, 0);
        if (placement.anchors & MOVES_DOWN) OffsetRect(&r, 0, taller);
        if (placement.anchors & GROWS_WIDE) r.right += wider;
        if (placement.anchors & GROWS_TALL) r.bottom += taller;
        if (moves != nullptr)
            moves = DeferWindowPos(moves, GetDlgItem(window, placement.controlId), nullptr, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (moves != nullptr) EndDeferWindowPos(moves);
    InvalidateRect(window, nullptr, TRUE);
}

void keepMinimumSize(const WindowLayout& layout, MINMAXINFO& limits) {
    if (layout.startWindow.cx == 0) return;
    limits.ptMinTrackSize.x = layout.startWindow.cx;
    limits.ptMinTrackSize.y = layout.startWindow.cy;
}
