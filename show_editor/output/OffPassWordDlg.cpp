// The off-line encryption dialog and the decrypt instruction file.
#include "OffPassWordDlg.h"

#include "dornel_doc.h"

#include <afxdlgs.h>
#include <fw_replacefile.h>

namespace {

// DDV_MaxChars allows at most this many characters and OnPressOk requires at least this many, so
// exactly four are accepted.
constexpr int kPasswordLength = 4;

CStringA ToCodePage(const CString& text, UINT codePage)
{
    if (text.IsEmpty())
        return CStringA();
    // Two passes: the first asks for the size and the second fills it. An empty text or a failed
    // conversion gives an empty string.
    const int size = ::WideCharToMultiByte(codePage, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    CStringA out;
    if (size <= 0)
        return out;
    char* buffer = out.GetBuffer(size);
    ::WideCharToMultiByte(codePage, 0, text, text.GetLength(), buffer, size, nullptr, nullptr);
    out.ReleaseBuffer(size);
    return out;
}

CString FromAnsiBytes(const char* bytes, int count)
{
    int length = 0;
    // The bytes may lack a terminator: reading stops at count or at the first zero, so "ab"
    // followed by two zeros gives "ab".
    while (length < count && bytes[length] != '\0')
        ++length;
    if (length == 0)
        return CString();
    const int size = ::MultiByteToWideChar(CP_ACP, 0, bytes, length, nullptr, 0);
    CString out;
    if (size <= 0)
        return out;
    wchar_t* buffer = out.GetBuffer(size);
    ::MultiByteToWideChar(CP_ACP, 0, bytes, length, buffer, size);
    out.ReleaseBuffer(size);
    return out;
}

} // namespace

bool IsOneByteAnsiText(const CString& text)
{
    // The document keeps the password as four ANSI bytes and the decrypt
    // file is written in the ANSI code page: a character of two bytes (or
    // none, replaced by "?") would make the two disagree.
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        char bytes[8] = {};
        BOOL usedDefault = FALSE;
        // Each character is converted on its own and must give exactly one non-zero byte without
        // the default character.
        if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr, &usedDefault) != 1
            || usedDefault || bytes[0] == '\0')
            return false;
    }
    return true;
}

BEGIN_MESSAGE_MAP(CDlgOffPassWord, CDialog)
ON_BN_CLICKED(IDOK, OnPressOk)
END_MESSAGE_MAP()

CDlgOffPassWord::CDlgOffPassWord(CWnd* parent)
    : CDialog(IDD_OFF_PASSWORD, parent)
{
}

BOOL CDlgOffPassWord::OnInitDialog()
{
    CDialog::OnInitDialog();
    static constexpr CtrlLabel kLabels[] = {
        { 0, L"ITEM_TITLE", 289 },
        { IDC_PW_ENABLED, L"ITEM_TITLE", 290 },
        { IDC_PW_ENCRYPT, L"ITEM_TITLE", 291 },
        { IDC_PW_DECRYPT, L"ITEM_TITLE", 292 },
        { IDC_PW_LABEL, L"ITEM_TITLE", 293 },
        { IDOK, L"ITEM_TITLE", 33 },
        { IDCANCEL, L"ITEM_TITLE", 34 },
    };
    ApplyLabels(*this, m_text, kLabels);
    return TRUE;
}

void CDlgOffPassWord::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PW_PASSWORD, m_password);
    DDV_MaxChars(pDX, m_password, kPasswordLength);
    DDX_Check(pDX, IDC_PW_ENABLED, m_enabled);
    // m_action is the radio index: 0 for encrypt and 1 for the next button.
    DDX_Radio(pDX, IDC_PW_ENCRYPT, m_action);
}

void CDlgOffPassWord::OnPressOk()
{
    // A failed DDV check keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    if (m_password.GetLength() < kPasswordLength || !IsOneByteAnsiText(m_password)) {
        // Without a language hint an English text is shown.
        AfxGetUiHost().MessageBox(m_hWnd, m_hint.IsEmpty() ? CString(L"Password: 4 characters!") : m_hint,
            AfxGetAppTitle(), MB_OK | MB_ICONWARNING);
        return;
    }
    EndDialog(IDOK);
}

CStringA BuildDecryptInstruction(const CString& password, UINT codePage)
{
    CString first;
    // The password is cut to four characters. Each line is converted on its own, and the two are
    // joined in order, both ending in CRLF.
    first.Format(L"密码=%s\r\n", password.Left(kPasswordLength).GetString());
    const CString second = L"动作=0//加密=1，解密=0\r\n";
    return ToCodePage(first, codePage) + ToCodePage(second, codePage);
}

BOOL WriteDecryptInstruction(const CString& path, const CString& password)
{
    const CStringA bytes = BuildDecryptInstruction(password);
    return AfxWriteFileReplacing(path, bytes.GetString(), static_cast<size_t>(bytes.GetLength()));
}

void RunOfflineEncryption(CDornelDoc& doc, CWnd* owner)
{
    CDlgOffPassWord dlg(owner);
    // The stored password is shown only when encryption is on.
    if (doc.m_offlineEncryption != 0)
        dlg.m_password = FromAnsiBytes(doc.m_offlinePassword, kPasswordLength);
    // HINT 2 is the colour editor's "too few colours"; the password rule has
    // a text of its own.
    dlg.SetHintText(doc.Host().GetLangText(L"HINT", 20));
    dlg.SetTextSource([&doc](LPCTSTR section, int key) { return doc.Host().GetLangText(section, key); });
    if (dlg.DoModal() != IDOK)
        return;
    // Action 0 stores the password and the enabled flag in the document. The other action writes
    // the decrypt file instead.
    if (dlg.m_action == 0) {
        doc.SetOfflinePassword(dlg.m_password.Left(kPasswordLength), dlg.m_enabled);
        return;
    }
    CFileDialog save(FALSE, nullptr, L"OfflinePassword.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
        L"Text Files(*.txt)|*.txt||", owner);
    if (save.DoModal() != IDOK)
        return;
    const CString path = save.GetPathName();
    if (!WriteDecryptInstruction(path, dlg.m_password)) {
        AfxGetUiHost().MessageBox(owner != nullptr ? owner->GetSafeHwnd() : nullptr, L"Failed!", nullptr, MB_OK);
        return;
    }
    // After a successful write the containing folder is opened, when the path has a backslash
    // after its first character.
    const int slash = path.ReverseFind(L'\\');
    if (slash > 0)
        AfxShellOpen(path.Left(slash));
}
