// The framework's own texts in the program's language: where a program keeps
// them (string resources or its language files), and filling in their marks.
#include "afxwin.h"

#include "fw_langtext.h"
#include "fw_prompttext.h"

#include <iterator>

namespace {
// The order of the texts' keys in a language file.
constexpr UINT kPromptTextOrder[] = {
    AFX_IDP_PARSE_INT,
    AFX_IDP_PARSE_REAL,
    AFX_IDP_PARSE_INT_RANGE,
    AFX_IDP_PARSE_REAL_RANGE,
    AFX_IDP_PARSE_STRING_SIZE,
    AFX_IDP_PARSE_BYTE,
    AFX_IDP_PARSE_UINT,
    AFX_IDS_RECENT_FILE_NONE,
    AFX_IDP_FAILED_TO_OPEN_DOC,
    AFX_IDP_FAILED_TO_SAVE_DOC,
    AFX_IDP_FILE_NOT_FOUND,
    AFX_IDP_FILE_ACCESS_DENIED,
    AFX_IDP_FILE_DISKFULL,
    AFX_IDP_FILE_GENERIC,
    AFX_IDP_ARCH_BADFORMAT,
    AFX_IDS_UNTITLED,
    AFX_IDS_OPENFILE,
    AFX_IDS_SAVEFILE,
    AFX_IDS_ALLFILTER,
    AFX_IDP_FAILED_TO_CREATE_DOC,
    AFX_IDP_ASK_TO_SAVE,
};

// Holds where the framework's texts sit in a language file: a function that gives the current
// language file's path, the section, and the key of the first text. A text's key is nFirstKey plus
// its place in kPromptTextOrder.
struct PromptTextFile {
    std::function<CString()> pathOfLanguage;
    CString strSection;
    int nFirstKey = 0;
};

// Set by the application object's constructor, which may run before this
// file's globals are made: made on first use.
PromptTextFile& ThePromptTextFile()
{
    static PromptTextFile file;
    return file;
}
} // namespace

// Searches kPromptTextOrder from the front. For example, AFX_IDP_PARSE_REAL gives 1 and
// AFX_IDS_UNTITLED gives 15. An id that is not in the list gives -1, and callers take that as "no
// language file text".
int AFXAPI AfxPromptTextIndex(UINT nIDPrompt)
{
    for (int i = 0; i < static_cast<int>(std::size(kPromptTextOrder)); ++i) {
        if (kPromptTextOrder[i] == nIDPrompt)
            return i;
    }
    return -1;
}

// Only the path function is stored; it is not called here. It is called on each read, so the
// language in effect at reading time decides. A null section is kept as an empty one.
void AFXAPI AfxSetPromptTextFile(std::function<CString()> pathOfLanguage, LPCTSTR lpszSection, int nFirstKey)
{
    PromptTextFile& file = ThePromptTextFile();
    file.pathOfLanguage = std::move(pathOfLanguage);
    file.strSection = lpszSection != nullptr ? lpszSection : L"";
    file.nFirstKey = nFirstKey;
}

// Fails when no path function has been set or the id is not in the order list. Otherwise it reads
// key nFirstKey + index. For example, nFirstKey 500 and AFX_IDS_UNTITLED read key 515. An empty
// text counts as not found, and strText is still overwritten with it.
BOOL AFXAPI AfxReadPromptTextFile(UINT nIDPrompt, CString& strText)
{
    const PromptTextFile& file = ThePromptTextFile();
    const int index = AfxPromptTextIndex(nIDPrompt);
    if (!file.pathOfLanguage || index < 0)
        return FALSE;
    strText = AfxReadLangText(file.pathOfLanguage(), file.strSection, file.nFirstKey + index);
    return !strText.IsEmpty();
}

// With an application object, its GetPromptText decides. Without one (before it exists, or in a
// program that has none), the language file is tried first and then the string resource. Whatever
// is not found or is empty gives the English text.
CString AFXAPI AfxGetPromptText(UINT nIDPrompt, LPCTSTR lpszEnglish)
{
    CString text;
    CWinApp* pApp = AfxGetApp();
    const BOOL found = pApp != nullptr ? pApp->GetPromptText(nIDPrompt, text)
                                       : AfxReadPromptTextFile(nIDPrompt, text) || text.LoadString(nIDPrompt);
    return found && !text.IsEmpty() ? text : CString(lpszEnglish);
}

// Replaces %1 with first and %2 with second; any other % stays as it is, and the replacements are
// not scanned again. For example, "Save %1?" with first "a.txt" gives "Save a.txt?", and "%%1"
// gives "%" followed by first.
CString AFXAPI AfxFormatPromptText(UINT nIDPrompt, LPCTSTR lpszEnglish, const CString& first, const CString& second)
{
    const CString text = AfxGetPromptText(nIDPrompt, lpszEnglish);
    CString result;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == L'%' && i + 1 < text.GetLength() && (text[i + 1] == L'1' || text[i + 1] == L'2')) {
            result += text[i + 1] == L'1' ? first : second;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// A text in the language file wins over the string resource of the same id. If both fail,
// LoadString's result is returned and strText may be empty.
BOOL CWinApp::GetPromptText(UINT nIDPrompt, CString& strText)
{
    if (AfxReadPromptTextFile(nIDPrompt, strText))
        return TRUE;
    return strText.LoadString(nIDPrompt);
}
