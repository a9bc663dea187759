// Only Save and Save As write the open layout's file: every other writer of
// the editor (the exports, templates, curves and tables) checks its target
// here first.
#pragma once

#include <afxwin.h>

// Whether the two paths name one file: by the file's identity (its volume
// and index) when both exist, so that a short name, a link or another
// spelling is found too; else by their full long names, without case.
bool IsSameFile(const CString& first, const CString& second);

// True, with the user told why (LAYOUT 2608 under the caption of the
// editor's messages, owned by owner or else the main window), when target
// is the open layout's file: the caller writes nothing.
bool RefuseWritingOverOpenLayout(HWND owner, const CString& target);
