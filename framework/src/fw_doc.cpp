// CDocument: life cycle, save prompt, load and save through CArchive.
#include "afxwin.h"
#include "fw_prompttext.h"
#include "fw_replacefile.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // Back pointers are cleared so that a view outliving the document does not point at freed
    // memory.
    for (CView* pView : m_viewList)
        pView->m_pDocument = nullptr;
    m_viewList.clear();
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    // A frame that holds several views of this document refreshes its caption once per view.
    for (CView* pView : m_viewList) {
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr)
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    TCHAR full[MAX_PATH * 2] = L"";
    // If the path cannot be made absolute, the given text is kept, cut to the buffer size. The
    // title is the file-name part, so "C:\docs\a.txt" gives "a.txt".
    if (::GetFullPathName(lpszPathName, MAX_PATH * 2, full, nullptr) == 0)
        wcsncpy(full, lpszPathName, MAX_PATH * 2 - 1);
    m_strPathName = full;
    SetTitle(::PathFindFileName(full));
    if (bAddToMRU && AfxGetApp() != nullptr)
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

POSITION CDocument::GetFirstViewPosition() const
{
    // A POSITION is a 1-based index, and null ends the walk. With two views, the first position is
    // 1. GetNextView returns view 0 and sets 2, then returns view 1 and sets null.
    return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    auto index = reinterpret_cast<UINT_PTR>(rPosition);
    // A position beyond the current size ends the walk. Removing views while walking shifts the
    // indices.
    if (index == 0 || index > m_viewList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    CView* pView = m_viewList[index - 1];
    rPosition = index < m_viewList.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return pView;
}

void CDocument::AddView(CView* pView)
{
    // A view that is already attached is ignored, so it is never listed twice.
    if (std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    // Removing the last view of an auto-delete document closes and deletes it, so the caller must
    // not use the document afterwards.
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // A document whose last view went away is closed with it.
    if (m_viewList.empty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Iterating over a copy keeps the loop valid if OnUpdate adds or removes views. The sender is
    // skipped, and a null sender updates every view.
    std::vector<CView*> views = m_viewList;
    for (CView* pView : views) {
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

namespace {
// Why a document could not be read or written, in the program's language;
// empty without an exception.
CString SaveLoadReason(CException* e)
{
    if (e == nullptr)
        return CString();
    const LPCTSTR generic = L"The file could not be read or written.";
    if (e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        switch (static_cast<CFileException*>(e)->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            return AfxGetPromptText(AFX_IDP_FILE_NOT_FOUND, L"The file was not found.");
        case CFileException::accessDenied:
        case CFileException::sharingViolation:
        case CFileException::lockViolation:
            return AfxGetPromptText(
                AFX_IDP_FILE_ACCESS_DENIED, L"Another program is using the file, or access to it was denied.");
        case CFileException::diskFull:
            return AfxGetPromptText(AFX_IDP_FILE_DISKFULL, L"The disk is full.");
        default:
            return AfxGetPromptText(AFX_IDP_FILE_GENERIC, generic);
        }
    }
    if (e->IsKindOf(RUNTIME_CLASS(CArchiveException)))
        return AfxGetPromptText(AFX_IDP_ARCH_BADFORMAT, L"The file is damaged or is not a file of this program.");
    return AfxGetPromptText(AFX_IDP_FILE_GENERIC, generic);
}
} // namespace

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT)
{
    const CString path = lpszPathName != nullptr ? lpszPathName : L"";
    // A null path is shown as empty, the reason goes on its own line, and the last parameter is
    // ignored.
    CString text = bSaving ? AfxFormatPromptText(AFX_IDP_FAILED_TO_SAVE_DOC, L"Failed to save document %1.", path)
                           : AfxFormatPromptText(AFX_IDP_FAILED_TO_OPEN_DOC, L"Failed to open document %1.", path);
    const CString reason = SaveLoadReason(e);
    if (!reason.IsEmpty())
        text += L"\n" + reason;
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    // The file is opened before the contents are discarded, so a file that cannot be opened leaves
    // the current document untouched.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, 0);
        return FALSE;
    }
    DeleteContents();
    // The document counts as modified while loading; the flag is cleared only after the whole load
    // succeeds.
    SetModifiedFlag(TRUE);
    try {
        // bNoFlushOnDelete keeps an archive destroyed during an exception from writing or
        // flushing.
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // Abort closes the file without throwing. DeleteContents then drops any partly read data.
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, 0);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // Write a temporary file beside the target and replace the target only
    // when the whole document was written.
    CString target(lpszPathName);
    if (!AfxCanReplaceFile(target)) {
        // The cause is reported as access denied, carrying the last system error.
        CFileException fe(CFileException::accessDenied, static_cast<LONG>(::GetLastError()), target);
        ReportSaveLoadException(lpszPathName, &fe, TRUE, 0);
        return FALSE;
    }
    CString temp = AfxReplacementTempPath(target);
    CFile file;
    CFileException fe;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, 0);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        // The file is closed inside the try, so a failure while closing also abandons the save.
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ::DeleteFile(temp);
        ReportSaveLoadException(lpszPathName, e, TRUE, 0);
        e->Delete();
        return FALSE;
    }
    if (!AfxCommitReplacement(temp, target)) {
        // A failed commit has no exception, so only the "failed to save" line is shown.
        ReportSaveLoadException(lpszPathName, nullptr, TRUE, 0);
        return FALSE;
    }
    // The document counts as saved only once the replacement has succeeded.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // closing the frames must not delete us midway
    // The loop works on a copy because destroying a frame may remove its views from m_viewList
    // while the loop runs.
    std::vector<CView*> views = m_viewList;
    for (CView* pView : views) {
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr && pFrame->m_hWnd != nullptr) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        }
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    // Deleting the document is the last step, so nothing may use it after an auto-delete close.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // The shown name is the path's file part, else the title, else the "Untitled" prompt text.
    CString name = m_strPathName.IsEmpty() ? m_strTitle : CString(::PathFindFileName(m_strPathName));
    if (name.IsEmpty())
        name = AfxGetPromptText(AFX_IDS_UNTITLED, L"Untitled");
    switch (AfxMessageBox(GetSaveModifiedPrompt(name), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        // Any other answer, such as No, discards the changes and allows the close.
        return TRUE;
    }
}

CString CDocument::GetSaveModifiedPrompt(const CString& name)
{
    return AfxFormatPromptText(AFX_IDP_ASK_TO_SAVE, L"Save changes to %1?", name);
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    return SaveModified();
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    // A null or empty path means Save As. The suggested name is the current path, or, for a new
    // document, the title with the template's extension added when the title has no dot, so
    // "Untitled" with ".txt" becomes "Untitled.txt".
    CString newName = lpszPathName != nullptr ? lpszPathName : L"";
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (newName.IsEmpty()) {
            newName = m_strTitle;
            CString ext;
            if (m_pDocTemplate != nullptr && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt)
                && !ext.IsEmpty() && newName.Find(L'.') < 0)
                newName += ext;
        }
        CWinApp* pApp = AfxGetApp();
        if (pApp == nullptr || !pApp->DoPromptFileName(newName, 0, OFN_OVERWRITEPROMPT, FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // The document takes the new path, and the MRU entry, only after a successful write and only
    // when bReplace is set.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A document with no path, or a read-only file, goes through the Save As prompt. A path whose
    // file no longer exists is written as it is.
    DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(m_strPathName);
    if (m_strPathName.IsEmpty()
        || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands the document does not handle are passed to its template, if it has one.
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
