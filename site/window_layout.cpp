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
    RECT start;  // in the client area of the template's size
};

Placement placements[] = {
    {IDC_SITE_PROGRESS, GROWS_WIDE, {}},
    {IDC_SITE_PROGRESS_TEXT, MOVES_RIGHT, {}},
    {IDC_SITE_TABLE, GROWS_WIDE | GROWS_TALL, {}},
    {IDC_SITE_ONLY_NEEDING, MOVES_DOWN, {}},
    {IDC_SITE_SUMMARY, MOVES_DOWN | GROWS_WIDE, {}},
    {IDC_SITE_DETAIL, MOVES_DOWN | GROWS_WIDE, {}},
    {IDC_SITE_COPY, MOVES_DOWN, {}},
    {IDC_SITE_SAVE, MOVES_DOWN, {}},
    {IDC_SITE_EXIT, MOVES_DOWN | MOVES_RIGHT, {}},
};

SIZE startClient;
SIZE startWindow;

}  // namespace

void noteLayout(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    startClient = {client.right, client.bottom};
    RECT outer;
    GetWindowRect(window, &outer);
    startWindow = {outer.right - outer.left, outer.bottom - outer.top};
    for (Placement& placement : placements) {
        HWND control = GetDlgItem(window, placement.controlId);
        GetWindowRect(control, &placement.start);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placement.start), 2);
    }
}

void placeControls(HWND window) {
    if (startClient.cx == 0) return;
    RECT client;
    GetClientRect(window, &client);
    const int wider = client.right - startClient.cx;
    const int taller = client.bottom - startClient.cy;
    if (wider < 0 || taller < 0) return;
    HDWP moves = BeginDeferWindowPos(sizeof placements / sizeof placements[0]);
    for (const Placement& placement : placements) {
        RECT r = placement.start;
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

void keepMinimumSize(HWND, MINMAXINFO& limits) {
    if (startWindow.cx == 0) return;
    limits.ptMinTrackSize.x = startWindow.cx;
    limits.ptMinTrackSize.y = startWindow.cy;
}
