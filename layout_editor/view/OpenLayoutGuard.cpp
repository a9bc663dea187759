// The open layout's file kept from every writer but Save and Save As.
#include "OpenLayoutGuard.h"

#include "LayoutLangText.h"
#include "PannexDoc.h"

namespace {

// The file's volume and index; false when it cannot be opened.
bool IdentityOf(const CString& path, BY_HANDLE_FILE_INFORMATION& info)
{
    // No access asked: a file another program holds is still identified.
    const HANDLE file = ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const BOOL known = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    return known != FALSE;
}

// The full path with long names where the file exists.
CString FullLongName(const CString& path)
{
    wchar_t full[MAX_PATH * 4] = L"";
    const DWORD n = ::GetFullPathNameW(path, MAX_PATH * 4, full, nullptr);
    if (n == 0 || n >= MAX_PATH * 4)
        return path;
    wchar_t longer[MAX_PATH * 4] = L"";
    const DWORD m = ::GetLongPathNameW(full, longer, MAX_PATH * 4);
    return (m == 0 || m >= MAX_PATH * 4) ? CString(full) : CString(longer);
}

CFrameWnd* MainFrame()
{
    return dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
}

} // namespace

bool IsSameFile(const CString& first, const CString& second)
{
    if (first.IsEmpty() || second.IsEmpty())
        return false;
    BY_HANDLE_FILE_INFORMATION a = {};
    BY_HANDLE_FILE_INFORMATION b = {};
    if (IdentityOf(first, a) && IdentityOf(second, b))
        return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh
            && a.nFileIndexLow == b.nFileIndexLow;
    return FullLongName(first).CompareNoCase(FullLongName(second)) == 0;
}

bool RefuseWritingOverOpenLayout(HWND owner, const CString& target)
{
    CFrameWnd* frame = MainFrame();
    const auto* doc = frame != nullptr ? dynamic_cast<const CPannexDoc*>(frame->GetActiveDocument()) : nullptr;
    if (doc == nullptr || !IsSameFile(doc->GetPathName(), target))
        return false;
    AfxGetUiHost().MessageBox(owner != nullptr ? owner : frame->GetSafeHwnd(), GetLangText(L"LAYOUT", 2608),
        GetLangText(L"LAYOUT", 162), MB_OK);
    return true;
}
