// Pictures of real message boxes for the galleries: tests answer messages
// through the scripted UI host without a window, so a gallery that wants to
// show what the user reads opens the real box and pictures it.
#pragma once

#include <afxwin.h>

#include <vector>

#include "fw_testing.h"

namespace fwtest {

// For a message box about to open on this thread: once its loop runs,
// pictures the box into path (a BMP file) and ends it with the button
// nAnswer (IDOK, IDYES, ...). Call it just before the box is shown.
void SaveMessageBoxPictureSoon(const CString& path, int nAnswer);

// Answers as scripted and keeps the text of every message box; with a folder
// set, also shows each as the real message box and saves its picture there
// as "<prefix>_<n>_<tag>.bmp" (n counts the boxes from 1).
class CPicturingUiHost : public CScriptedUiHost {
public:
    explicit CPicturingUiHost(LPCTSTR lpszPrefix)
        : m_prefix(lpszPrefix)
    {
    }
    int MessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override;

    CString m_folder;
    CString m_tag;
    std::vector<CString> m_shown;

private:
    CString m_prefix;
};

} // namespace fwtest
