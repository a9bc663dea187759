// Pictures of windows for a person to look at: a dialog gallery brings the
// window to the front, lets it paint and saves what the screen shows of it.
#pragma once

#include <afxwin.h>

#include <vector>

namespace fwtest {

// What a window's client area shows now, read from its device context
// without asking it to paint again: a test of painting sees what the user
// would see, stale pixels included. Pump the window's paint messages first.
class CWindowPixels {
public:
    explicit CWindowPixels(HWND wnd);
    CSize Size() const { return m_size; }
    // The colour at (x, y) of the client area; CLR_INVALID outside it.
    COLORREF At(int x, int y) const;
    // How many pixels of the rectangle (clipped to the client area) have this colour.
    int Count(const CRect& rect, COLORREF colour) const;

private:
    CSize m_size { 0, 0 };
    std::vector<COLORREF> m_pixels; // top row first
};

// What the screen shows in a rectangle now (screen coordinates), whichever
// program's windows lie there.
class CScreenPicture {
public:
    explicit CScreenPicture(const RECT& r);
    const CRect& Rect() const { return m_rect; }
    // The colour at a screen point; CLR_INVALID outside the rectangle.
    COLORREF At(int x, int y) const;

private:
    CRect m_rect;
    std::vector<COLORREF> m_pixels; // top row first
};

// How much of wnd's client area the screen shows as the window painted it,
// from 0 to 1: 1 when nothing covers it, about 0 when another window lies
// over it. Pump the window's paint messages first.
double ShownOnScreen(HWND wnd);

// Why the screen does not show wnd, a window of any program, in front of the
// windows in under, or an empty text when it does: one of them lies above it
// in the window order, the window system finds another window at a point of
// it, or the screen still shows over most of it what it showed there before
// wnd came (before: a picture taken then of an area holding wnd). A window
// of another program cannot be asked for its own picture, hence before.
CString WhyNotShownInFront(HWND wnd, const std::vector<HWND>& under, const CScreenPicture& before);

// Brings wnd to the front, repaints it and saves its screen rectangle as a
// 24-bit BMP file; FALSE when the file could not be written.
BOOL SaveWindowPicture(HWND wnd, const CString& path);
// Saves what the screen shows in r as a 24-bit BMP file, windows left where
// they are (which one is in front is what the picture is for).
BOOL SaveScreenPicture(const RECT& r, const CString& path);

// For a popup menu about to open: once the menu's own loop runs, pictures the
// open menu into path and closes it without a choice. Call it just before
// TrackPopupMenu (or the code that calls it).
void SaveOpenMenuPictureSoon(const CString& path);

} // namespace fwtest
