// Pictures of windows for a person to look at: a dialog gallery brings the
// window to the front, lets it paint and saves what the screen shows of it.
#pragma once

#include <afxwin.h>

namespace fwtest {

// Brings wnd to the front, repaints it and saves its screen rectangle as a
// 24-bit BMP file; FALSE when the file could not be written.
BOOL SaveWindowPicture(HWND wnd, const CString& path);

// For a popup menu about to open: once the menu's own loop runs, pictures the
// open menu into path and closes it without a choice. Call it just before
// TrackPopupMenu (or the code that calls it).
void SaveOpenMenuPictureSoon(const CString& path);

} // namespace fwtest
