// Language-file lookup of the movie maker.
#include "MakerLang.h"
#include "QuorraApp.h"
#include "fw_langtext.h"

#include <vector>

CString GetModuleFolder()
{
    // Grows the buffer until the path fits. GetModuleFileNameW returns the full buffer size when
    // it truncates, so a result below the size means the whole path was read. Zero means failure
    // and gives an empty folder.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return CString();
        if (n < path.size())
            break;
        path.resize(path.size() * 2);
    }
    CString full(path.data());
    int cut = full.ReverseFind(L'\\');
    return cut >= 0 ? full.Left(cut) : full;
}

CString GetMakerLanguagePath(int nLanguage)
{
    LPCWSTR file = L"Eng.ini";
    // Languages 2, 3 and 4 have files of their own; any other number, 1 and 6 among them, reads
    // Eng.ini.
    switch (nLanguage) {
    case 2:
        file = L"Chs.ini";
        break;
    case 3:
        file = L"Cht.ini";
        break;
    case 4:
        file = L"French.ini";
        break;
    default:
        break;
    }
    return GetModuleFolder() + L"\\Lang\\" + file;
}

CString GetMakerLangText(int nLanguage, LPCTSTR lpszSection, int nKey)
{
    return AfxReadLangText(GetMakerLanguagePath(nLanguage), lpszSection, nKey);
}

CString GetMakerLangText(LPCTSTR lpszSection, int nKey)
{
    return GetMakerLangText(TheQuorraApp().m_nLanguage, lpszSection, nKey);
}

CString GetMakerLangTextOr(LPCTSTR lpszSection, int nKey, LPCTSTR lpszBuiltIn)
{
    CString text = GetMakerLangText(lpszSection, nKey);
    // An empty text counts as missing, so a key that is present but blank also gives the built-in
    // text.
    return text.IsEmpty() ? CString(lpszBuiltIn) : text;
}

void ApplyMakerLabels(CWnd& wnd, std::span<const CtrlLabel> labels)
{
    ApplyLabels(
        wnd, [](LPCTSTR section, int key) { return GetMakerLangText(section, key); }, labels);
}
