// The layout document: open by magic, save in the current format, reply to
// the caller.
#include "PannexDoc.h"

#include "ByteBufferFile.h"
#include "ControllerEdits.h"
#include "FileScrambler.h"
#include "LayoutArchive.h"
#include "LayoutLangText.h"
#include "LayoutMessageBoxes.h"
#include "LayoutReadMessages.h"
#include "MainFrm.h"
#include "PannexResource.h"
#include "PannexSession.h"

IMPLEMENT_DYNCREATE(CPannexDoc, CDocument)

BEGIN_MESSAGE_MAP(CPannexDoc, CDocument)
ON_COMMAND(ID_FILE_EXPORT_BMP, OnExportBmp)
ON_COMMAND(ID_FILE_EXPORT_WIRING, OnExportWiringReport)
END_MESSAGE_MAP()

namespace {

void ShowOpenFailure(const CString& path, LayoutReadResult why, const LayoutReadDetails& details)
{
    ShowLayoutMessageBox(LayoutOpenFailureText(path, why, details), L"Solvane");
}

} // namespace

CPannexDoc::CPannexDoc()
{
    // A failed save tells the user through the layout file code's messages.
    InstallLayoutMessageBoxes();
    // The user hears of the oldest undo steps dropped for want of memory
    // once the edit that dropped them is over.
    m_layout.SetTrimmedHandler([] {
        if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
            main->PostMessage(WM_HISTORY_TRIMMED);
    });
}

CPannexDoc::~CPannexDoc() = default;

ILayoutDocView* CPannexDoc::GetLayoutView() const
{
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        CView* active = static_cast<CFrameWnd*>(main)->GetActiveView();
        auto* view = dynamic_cast<ILayoutDocView*>(active);
        if (view != nullptr && active->GetDocument() == this)
            return view;
    }
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        auto* view = dynamic_cast<ILayoutDocView*>(GetNextView(pos));
        if (view != nullptr)
            return view;
    }
    return nullptr;
}

void CPannexDoc::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    const LayoutReadResult result = ReadLayoutArchive(GetLayoutView(), ar, m_layout);
    if (result != LayoutReadResult::Ok)
        AfxThrowArchiveException(
            result == LayoutReadResult::Corrupt ? CArchiveException::badIndex : CArchiveException::genericException);
}

BOOL CPannexDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    // A layout not yet saved is called so in the caption, in the editor's
    // language.
    const CString untitled = GetLangText(L"LAYOUT", 2760);
    SetTitle(untitled.IsEmpty() ? CString(L"Untitled") : untitled);
    return TRUE;
}

BOOL CPannexDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // The start-up code loads the command-line file itself.
    if (IsStartupFilePending())
        return TRUE;
    return OpenLayoutFile(lpszPathName);
}

BOOL CPannexDoc::OpenLayoutFile(LPCTSTR lpszPathName)
{
    const CString path(lpszPathName);
    LayoutReadDetails details;
    std::vector<BYTE> bytes;
    // A file larger than any layout this editor can hold is refused before
    // it is read.
    LayoutReadResult result = ReadLayoutFileBytes(path, bytes, &details);
    if (result != LayoutReadResult::Ok) {
        ShowOpenFailure(path, result, details);
        return FALSE;
    }
    ILayoutDocView* view = GetLayoutView();
    if (view == nullptr)
        return FALSE;

    // Each reader builds the layout aside and replaces the open one only
    // when the whole file was read.
    bool scrambled = false;
    bool archiveStart = true;
    if (HasLayoutMagic(bytes.data(), bytes.size())) {
        result = ReadLayoutBytes(view, bytes.data(), bytes.size(), m_layout, &details);
    } else {
        // The archive is unscrambled and read in memory; the file on disk is
        // unscrambled only once the whole layout was read, so a file that
        // fails stays as it was found.
        scrambled = UnscrambleBytes(bytes);
        // Neither format's start and never scrambled by the editor: some
        // other file, perhaps renamed (a refusal says so, not "damaged").
        archiveStart = scrambled || IsLayoutArchiveStart(bytes.data(), bytes.size());
        result = LayoutReadResult::Corrupt;
        try {
            CByteBufferFile file(std::move(bytes), path);
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
            ar.m_pDocument = this;
            result = ReadLayoutArchive(view, ar, m_layout, &details);
            ar.Abort();
        } catch (CException* e) {
            e->Delete();
        } catch (const std::bad_alloc&) {
            result = LayoutReadResult::NoMemory;
        }
    }
    if (result == LayoutReadResult::Corrupt && !archiveStart)
        result = LayoutReadResult::NotLayout;
    if (result != LayoutReadResult::Ok) {
        ShowOpenFailure(path, result, details);
        return FALSE;
    }
    if (scrambled)
        UnscrambleFileInPlace(path);
    view->OnLayoutLoaded();
    m_layout.SetModified(false);
    if (details.lampsOffGrid)
        ShowLayoutMessageBox(LampsOffGridText(), L"Solvane");
    // A layout of an earlier build may have controllers of more ports than
    // the rest of the suite takes: said once here, with what to do, rather
    // than only by the settings refusing their OK later.
    if (!ControllersFitSuite(view->GetLayoutSettings()))
        ShowLayoutMessageBox(ControllersBeyondSuiteText(), L"Solvane");
    return TRUE;
}

int CPannexDoc::AskSaveQuestion(int question)
{
    CWnd* main = AfxGetMainWnd();
    return AfxGetUiHost().MessageBox(main != nullptr ? main->GetSafeHwnd() : nullptr, GetLangText(L"LAYOUT", question),
        GetLangText(L"LAYOUT", 162), MB_YESNOCANCEL);
}

BOOL CPannexDoc::SaveModified()
{
    if (!IsModified())
        return TRUE;
    switch (AskSaveQuestion(m_saveQuestion)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CPannexDoc::SaveModifiedAsking(int question)
{
    const CAskingFor asking(this, question);
    return SaveModified();
}

CPannexDoc::CAskingFor::CAskingFor(CPannexDoc* doc, int question)
    : m_doc(doc)
    , m_previous(doc != nullptr ? doc->m_saveQuestion : kCloseQuestion)
{
    if (m_doc != nullptr)
        m_doc->m_saveQuestion = question;
}

CPannexDoc::CAskingFor::~CAskingFor()
{
    if (m_doc != nullptr)
        m_doc->m_saveQuestion = m_previous;
}

BOOL CPannexDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString path(lpszPathName);
    ILayoutDocView* view = GetLayoutView();
    const CLayoutProjectSettings noView;
    const CLayoutProjectSettings& settings = view != nullptr ? view->GetLayoutSettings() : noView;
    // The writer has told the user why; the caller must not copy a file that
    // was not written.
    if (WriteLayoutFile(m_layout, path, settings) != LayoutWriteResult::Ok)
        return FALSE;
    m_layout.SetModified(false);
    m_strSavedPath = path;
    SetPathName(path, FALSE);
    SendTextToCaller(path);
    return TRUE;
}
