// CDocTemplate and CSingleDocTemplate.
#include "afxwin.h"
#include "fw_prompttext.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(
    UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource)
    , m_pDocClass(pDocClass)
    , m_pFrameClass(pFrameClass)
    , m_pViewClass(pViewClass)
{
}

// Loads the resource string only while the cached copy is empty, so later calls keep the string
// from the first load. GetDocString splits this string at '\n'.
void CDocTemplate::LoadTemplate()
{
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

// Skips `index` newline-separated fields and returns the next one. For example, with
// "Doc\nFile\nMine" and index 2, the loop passes two newlines, `start` lands on "Mine", and the
// remainder is taken. With fewer fields than the index it returns FALSE and leaves `rString`
// empty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // Emptied first so that every FALSE return leaves an empty string rather than the caller's old
    // text.
    rString.Empty();
    int start = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        int nl = m_strDocStrings.Find(L'\n', start);
        if (nl < 0)
            return FALSE;
        start = nl + 1;
    }
    int end = m_strDocStrings.Find(L'\n', start);
    // The last field has no trailing newline, so it runs to the end of the string. A field between
    // two adjacent newlines comes back empty with TRUE.
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

// Only sets the document's back pointer; the base template keeps no list of documents.
void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // Clears the link only when this template owns the document, so a document of another template
    // keeps its own.
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

// Builds the document from the runtime class. An object of a class not derived from CDocument is
// deleted, and null is returned instead.
CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == nullptr)
        return nullptr;
    CObject* pObject = m_pDocClass->CreateObject();
    auto* pDoc = dynamic_cast<CDocument*>(pObject);
    if (pDoc == nullptr) {
        delete pObject;
        return nullptr;
    }
    AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context carries the document, the view class and this template into LoadFrame, which
    // receives it as its creation context.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr)
        return nullptr;
    CObject* pObject = m_pFrameClass->CreateObject();
    auto* pFrame = dynamic_cast<CFrameWnd*>(pObject);
    if (pFrame == nullptr) {
        delete pObject;
        return nullptr;
    }
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // The failed frame deleted itself in PostNcDestroy.
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document whose SaveModified returns FALSE, so later documents are not asked.
// With no documents it returns TRUE.
BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc != nullptr && !pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

// The flag is ignored. GetNextDoc advances the position before OnCloseDocument runs, so the loop
// never reads a position taken from a closed document.
void CDocTemplate::CloseAllDocuments(BOOL)
{
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc != nullptr)
            pDoc->OnCloseDocument();
    }
}

// ---------------------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(
    UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

// The pointer and the document's back link are cleared before the close, so nothing the close does
// through either can reach this template while it is being destroyed.
CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc != nullptr) {
        CDocument* pDoc = m_pOnlyDoc;
        m_pOnlyDoc = nullptr;
        pDoc->m_pDocTemplate = nullptr;
        pDoc->OnCloseDocument();
    }
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // The position is the document pointer itself; it is non-null exactly when a document is held.
    return m_pOnlyDoc != nullptr ? reinterpret_cast<POSITION>(m_pOnlyDoc) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    // One-step iteration: the document is returned once and the position is nulled, which ends
    // every loop after at most one item.
    CDocument* pDoc = rPos != nullptr ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return pDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    // Falls back to the prompt text when the template string has no docName field or that field is
    // empty.
    if (!GetDocString(title, docName) || title.IsEmpty())
        title = AfxGetPromptText(AFX_IDS_UNTITLED, L"Untitled");
    pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDoc = nullptr;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    BOOL bWasModified = FALSE;
    // An existing document is reused instead of creating a second one. Its unsaved changes are
    // settled first, and if SaveModified fails nothing has changed yet.
    if (m_pOnlyDoc != nullptr) {
        pDoc = m_pOnlyDoc;
        if (!pDoc->SaveModified())
            return nullptr;
        // The frame is found through the first view's parent. A document with no view leaves
        // `pFrame` null, so a new frame is made below.
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pView = pDoc->GetNextView(pos);
        pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
        // Read after SaveModified, so it records the state that a failed open restores.
        bWasModified = pDoc->IsModified();
    } else {
        pDoc = CreateNewDocument();
        if (pDoc == nullptr) {
            AfxMessageBox(AfxGetPromptText(AFX_IDP_FAILED_TO_CREATE_DOC, L"Failed to create empty document."),
                MB_ICONEXCLAMATION);
            return nullptr;
        }
        bCreated = TRUE;
    }
    BOOL bFrameCreated = FALSE;
    if (pFrame == nullptr) {
        // The document must not die with a frame that fails half-way.
        BOOL bAutoDelete = pDoc->m_bAutoDelete;
        pDoc->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDoc, nullptr);
        // Restored at once so that later closes follow the document's own setting again.
        pDoc->m_bAutoDelete = bAutoDelete;
        if (pFrame == nullptr) {
            AfxMessageBox(AfxGetPromptText(AFX_IDP_FAILED_TO_CREATE_DOC, L"Failed to create empty document."),
                MB_ICONEXCLAMATION);
            // Only a document made by this call is deleted; a reused one stays.
            if (bCreated)
                delete pDoc;
            return nullptr;
        }
        bFrameCreated = TRUE;
        CWinApp* pApp = AfxGetApp();
        // The first frame created while the application has no main window becomes that main
        // window.
        if (pApp != nullptr && pApp->m_pMainWnd == nullptr)
            pApp->m_pMainWnd = pFrame;
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDoc);
        // On failure only a frame made by this call is destroyed; an existing frame is left
        // showing the document.
        if (!pDoc->OnNewDocument()) {
            if (bFrameCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        // Not dirty for the open: a load that fails without touching the
        // document leaves it unmodified, and its old state comes back.
        pDoc->SetModifiedFlag(FALSE);
        if (!pDoc->OnOpenDocument(lpszPathName)) {
            // Three outcomes: a new frame is torn down, an untouched old document gets its
            // previous modified flag back, and one the failed load changed is reset to a fresh
            // untitled document.
            if (bFrameCreated) {
                pFrame->DestroyWindow();
            } else if (!pDoc->IsModified()) {
                // The old content is untouched: keep it as it was.
                pDoc->SetModifiedFlag(bWasModified);
            } else {
                // The failed load cleared the old content: start a new one.
                SetDefaultTitle(pDoc);
                pDoc->OnNewDocument();
            }
            return nullptr;
        }
        // The path is recorded only after a successful load, so a failed open keeps the old path.
        pDoc->SetPathName(lpszPathName);
    }
    // Reached on both the new and the open path, so the view gets its initial update after the
    // content is in place.
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}
