// The about box (see AboutDlg.h).
#include "AboutDlg.h"

#include "DialogLabels.h"
#include "FileScrambler.h"
#include "LayoutFolders.h"
#include "LayoutLangText.h"
#include "MainFrm.h"
#include "PannexResource.h"

namespace {
constexpr DWORD kChars = 2048;

// Returns the key's value, or an empty string when the key is missing. The value is cut to the
// 2048-character buffer, and the length the call reports is used as the string's length.
CString Read(const CString& path, LPCWSTR section, LPCWSTR key)
{
    WCHAR buffer[kChars];
    const DWORD n = ::GetPrivateProfileStringW(section, key, L"", buffer, kChars, path);
    return CString(buffer, static_cast<int>(n));
}
} // namespace

AboutContent ReadAboutContent(const CString& iniPath, int language)
{
    AboutContent content;
    // Languages 2 and 3 read the "CHS" section, and every other language reads "ENG". The caption
    // always comes from "APP".
    const LPCWSTR section = (language == 2 || language == 3) ? L"CHS" : L"ENG";
    content.caption = L"About " + Read(iniPath, L"APP", L"2");
    // A count that is not a number reads as 0, and a negative count is raised to 0. For example, 5
    // lines give a text height of 30*5+60 = 210 and a dialog height of max(260, 163) = 260, while
    // 0 lines give 60 and 163.
    content.lineCount = std::max(0, _wtoi(Read(iniPath, section, L"count")));
    // No about box holds more lines than fit a screen.
    content.lineCount = std::min(content.lineCount, 100);
    content.textHeight = 30 * content.lineCount + 60;
    content.dialogHeight = std::max(content.textHeight + 50, 163);
    CString text;
    // Lines are read from the keys "1" to "count", and each line is followed by a blank line.
    for (int i = 1; i <= content.lineCount; ++i) {
        CString key;
        key.Format(L"%d", i);
        text += Read(iniPath, section, key) + L"\r\n\r\n";
    }
    CString version = Read(iniPath, L"CONFIG", L"VersionSet");
    if (version.IsEmpty())
        version = L"1710";
    text += L"Version: " + version + L"\r\n\r\n" + L"All rights reserved.";
    content.text = text;
    return content;
}

CAboutDlg::CAboutDlg()
    : CDialog(IDD_ABOUTBOX)
{
}

// Reads the about text from the logo folder's "abt.lgo" file after unscrambling that file in
// place. The language comes from the main frame when the main window is a CMainFrame, and from
// GetLangTextLanguage otherwise.
BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CString path = GetLogoFolder() + L"abt.lgo";
    UnscrambleFileInPlace(path);
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    const int language = frame != nullptr ? frame->m_nLanguage : GetLangTextLanguage();
    m_content = ReadAboutContent(path, language);
    SetWindowText(m_content.caption);

    CRect window;
    GetWindowRect(&window);
    // Only the height changes: the width stays the same, and SWP_NOMOVE keeps the box where it is.
    SetWindowPos(nullptr, 0, 0, window.Width(), m_content.dialogHeight, SWP_NOMOVE | SWP_NOZORDER);
    // The rectangle is read again so that the OK button is placed against the new height.
    GetWindowRect(&window);
    if (CWnd* text = GetDlgItem(IDC_ABOUT_TEXT)) {
        text->SetWindowPos(nullptr, 10, 13, 333, m_content.textHeight, SWP_NOZORDER);
        text->SetWindowText(m_content.text);
    }
    if (CWnd* ok = GetDlgItem(IDOK)) {
        CRect button;
        ok->GetWindowRect(&button);
        // Puts OK 13 pixels in from the right and 37 pixels up from the bottom of the window
        // rectangle.
        ok->SetWindowPos(nullptr, window.Width() - button.Width() - 13, window.Height() - button.Height() - 37, 0, 0,
            SWP_NOSIZE | SWP_NOZORDER);
        // A language file without the text keeps the resource's "OK".
        static const CtrlLabel label[] = { { IDOK, L"TITLE", 3 } };
        ApplyLangLabels(*this, label);
    }
    // The height changed with the text: centre the box as it is now.
    CenterWindow();
    return TRUE;
}
