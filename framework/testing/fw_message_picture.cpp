// Pictures of real message boxes (see fw_message_picture.h).
#include "fw_message_picture.h"

#include "fw_window_picture.h"

#include <cwchar>

namespace fwtest {

namespace {

CString g_picturePath;
int g_answer = IDOK;
int g_tries = 0;

// The message box takes the input of its thread: of the shown, enabled
// dialog windows, the one that has an owner (the windows it came up over
// are disabled while it runs).
BOOL CALLBACK FindMessageBox(HWND wnd, LPARAM found)
{
    WCHAR cls[16] = L"";
    ::GetClassNameW(wnd, cls, 16);
    if (wcscmp(cls, L"#32770") != 0 || !::IsWindowVisible(wnd) || !::IsWindowEnabled(wnd))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = wnd;
    return ::GetWindow(wnd, GW_OWNER) == nullptr;
}

// A timer procedure is __stdcall on 32-bit Windows, which a lambda is not.
void CALLBACK SaveMessageBoxPicture(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    HWND box = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) {
        // Not up yet: look again a little later.
        if (++g_tries < 40)
            ::SetTimer(nullptr, 0, 100, SaveMessageBoxPicture);
        return;
    }
    SaveWindowPicture(box, g_picturePath);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(g_answer, BN_CLICKED), 0);
}

} // namespace

void SaveMessageBoxPictureSoon(const CString& path, int nAnswer)
{
    g_picturePath = path;
    g_answer = nAnswer;
    g_tries = 0;
    ::SetTimer(nullptr, 0, 300, SaveMessageBoxPicture);
}

int CPicturingUiHost::MessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    const int answer = CScriptedUiHost::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    m_shown.push_back(lpszText);
    if (!m_folder.IsEmpty()) {
        CString path;
        path.Format(L"%s\\%s_%d_%s.bmp", m_folder.GetString(), m_prefix.GetString(), static_cast<int>(m_shown.size()),
            m_tag.GetString());
        SaveMessageBoxPictureSoon(path, answer);
        CRealUiHost().MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    }
    return answer;
}

} // namespace fwtest
