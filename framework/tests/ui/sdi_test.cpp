// The SDI skeleton: command routing, OnInitialUpdate on New and Open,
// command UI of menu items, and a full open/edit/save/close session with
// the save prompt answered by the scripted host.
#include "calc_dlg.h"
#include "fw_prompttext.h"
#include "fw_testing.h"
#include "sdi_app.h"

#include <gtest/gtest.h>

#include <utility>

using fwtest::CScriptedUiHost;

namespace {
CString TempPath(LPCTSTR name)
{
    TCHAR dir[MAX_PATH] = L"";
    ::GetTempPath(MAX_PATH, dir);
    CString path;
    path.Format(L"%sfwui_%lu_%s", dir, ::GetCurrentProcessId(), name);
    return path;
}

// Loads a saved file back through the document's own Serialize, so the lines are checked as the
// program reads them and not as raw bytes.
std::vector<CString> ReadLines(LPCTSTR path)
{
    CFile file(path, CFile::modeRead);
    // The archive is declared after the file, so it is destroyed first; the file stays open while
    // the archive is closed.
    CArchive ar(&file, CArchive::load);
    CSdiDoc doc;
    // The document is a local with no view or template; clearing auto-delete keeps the framework
    // from deleting it.
    doc.m_bAutoDelete = FALSE;
    doc.Serialize(ar);
    return doc.m_lines;
}

// Starts the skeleton's application object without a message loop.
struct SdiSession {
    // Each test declares its CScriptedUiHost before the session, so the session's teardown runs
    // while the host still exists.
    CSdiApp app;
    CMainFrame* frame = nullptr;
    // The handle is kept apart from the frame pointer so the destructor can ask IsWindow even
    // after ID_APP_EXIT has destroyed the frame.
    HWND hFrame = nullptr;

    SdiSession()
    {
        app.m_arrArgs = { L"-nologo" };
        AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
        // A failed start leaves frame null; every test asserts on frame before using it.
        EXPECT_TRUE(app.InitInstance());
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        hFrame = frame != nullptr ? frame->m_hWnd : nullptr;
    }
    ~SdiSession()
    {
        // Tests that exit through the menu have already destroyed the frame, so it is destroyed
        // here only if it is still a window.
        if (::IsWindow(hFrame))
            ::DestroyWindow(hFrame);
        app.ExitInstance();
        fwtest::PumpPending();
    }
    // Dereferences frame, so it may be called only once frame is known to be non-null.
    CSdiDoc* Doc() const { return dynamic_cast<CSdiDoc*>(frame->GetActiveDocument()); }
};

TEST(SdiSkeleton, CommandsRouteThroughViewDocumentFrameAndApplication)
{
    CScriptedUiHost host;
    SdiSession s;
    ASSERT_NE(s.frame, nullptr);
    CSdiDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    struct Case {
        UINT id;
        CCmdTarget* target;
    };
    const Case cases[] = {
        { ID_EDIT_ADDLINE, doc },
        { ID_FILE_SAVE, doc },
        { ID_VIEW_MARK, s.frame },
        { ID_FILE_NEW, &s.app },
    };
    for (const Case& c : cases) {
        // With a handler-info pointer, OnCmdMsg only looks the handler up and reports its target;
        // none of these commands run here.
        AFX_CMDHANDLERINFO info;
        EXPECT_TRUE(s.frame->OnCmdMsg(c.id, CN_COMMAND, nullptr, &info)) << c.id;
        EXPECT_EQ(info.pTarget, c.target) << c.id;
    }
    AFX_CMDHANDLERINFO none;
    EXPECT_FALSE(s.frame->OnCmdMsg(40000, CN_COMMAND, nullptr, &none));

    // A menu command sent to the frame reaches the document's handler.
    fwtest::SendCommand(*s.frame, ID_EDIT_ADDLINE);
    EXPECT_EQ(doc->m_nAddLineCalls, 1);
    // The new document starts with one line and the single AddLine adds the second.
    EXPECT_EQ(doc->m_lines.size(), 2u);
    EXPECT_TRUE(doc->IsModified());
    // Cleared so closing the session brings up no save prompt that the host was not told to
    // expect.
    doc->SetModifiedFlag(FALSE);
}

TEST(SdiSkeleton, UpdateCommandUIEnablesAndChecksMenuItems)
{
    CScriptedUiHost host;
    SdiSession s;
    ASSERT_NE(s.frame, nullptr);
    CMenu* menu = s.frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* edit = menu->GetSubMenu(1);
    CMenu* view = menu->GetSubMenu(2);
    // An item no one handles is disabled by the frame's automatic enabling.
    edit->AppendMenu(MF_STRING, 40000, L"Nobody");
    auto popup = [&](CMenu* m, int index) {
        // WM_INITMENUPOPUP makes the frame run the command UI update over the popup; the high word
        // FALSE marks it as not the system menu.
        s.frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m->m_hMenu), MAKELPARAM(index, FALSE));
    };
    popup(edit, 1);
    EXPECT_EQ(edit->GetMenuState(ID_EDIT_CLEARLINES, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(edit->GetMenuState(ID_EDIT_ADDLINE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(edit->GetMenuState(40000, MF_BYCOMMAND) & MF_GRAYED, 0u);

    fwtest::SendCommand(*s.frame, ID_EDIT_CLEARLINES);
    popup(edit, 1);
    // Once the lines are cleared, the command's update handler disables it.
    EXPECT_NE(edit->GetMenuState(ID_EDIT_CLEARLINES, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // A disabled command is not run, even when sent directly.
    CSdiDoc* doc = s.Doc();
    // The flag is cleared first, so a modified document afterwards would show that the disabled
    // command still ran.
    doc->SetModifiedFlag(FALSE);
    fwtest::SendCommand(*s.frame, ID_EDIT_CLEARLINES);
    EXPECT_FALSE(doc->IsModified());

    popup(view, 2);
    EXPECT_EQ(view->GetMenuState(ID_VIEW_MARK, MF_BYCOMMAND) & MF_CHECKED, 0u);
    fwtest::SendCommand(*s.frame, ID_VIEW_MARK);
    popup(view, 2);
    EXPECT_NE(view->GetMenuState(ID_VIEW_MARK, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

// A frame with two views side by side, to see every view get OnInitialUpdate.
class CTwoViewFrame : public CMainFrame {
    DECLARE_DYNCREATE(CTwoViewFrame)
public:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        // Both panes are made from the same context, so both views attach to the one document; if
        // the first fails the second is not tried.
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr
            && CreateView(pContext, AFX_IDW_PANE_FIRST + 1) != nullptr;
    }
};
IMPLEMENT_DYNCREATE(CTwoViewFrame, CMainFrame)

class CTwoViewApp : public CWinApp {
public:
    // Only registers the template; the test's OnFileNew makes the frame, document and views.
    BOOL InitInstance() override
    {
        AddDocTemplate(new CSingleDocTemplate(
            IDR_MAINFRAME, RUNTIME_CLASS(CSdiDoc), RUNTIME_CLASS(CTwoViewFrame), RUNTIME_CLASS(CSdiView)));
        return TRUE;
    }
};

// One count per view, in the document's view order.
std::vector<int> InitialUpdates(CDocument* doc)
{
    std::vector<int> counts;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;)
        counts.push_back(static_cast<CSdiView*>(doc->GetNextView(pos))->m_nInitialUpdates);
    return counts;
}

TEST(SdiSkeleton, OnInitialUpdateReachesEveryViewOnNewAndOpen)
{
    CScriptedUiHost host;
    CTwoViewApp app;
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    ASSERT_TRUE(app.InitInstance());
    app.OnFileNew();
    auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    // A single New gives each of the two views exactly one OnInitialUpdate.
    EXPECT_EQ(InitialUpdates(doc), (std::vector<int> { 1, 1 }));

    CString path = TempPath(L"views.skn");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    host.ExpectFileOpen({ path });
    app.OnFileOpen();
    // The single-document template reuses the same document object on Open, and each view gets its
    // update again: 2, 2, then 3, 3 after the next New.
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(InitialUpdates(doc), (std::vector<int> { 2, 2 }));

    app.OnFileNew();
    EXPECT_EQ(InitialUpdates(doc), (std::vector<int> { 3, 3 }));
    ::DestroyWindow(frame->m_hWnd);
    fwtest::PumpPending();
    ::DeleteFile(path);
}

TEST(SdiSkeleton, OpensEditsSavesAndClosesThroughItsCommands)
{
    CString path = TempPath(L"session.skn");
    ::DeleteFile(path);
    CScriptedUiHost host;
    SdiSession s;
    ASSERT_NE(s.frame, nullptr);
    CSdiDoc* doc = s.Doc();
    CString title;
    s.frame->GetWindowText(title);
    EXPECT_EQ(title, L"Notes - Skeleton");

    fwtest::SendCommand(*s.frame, ID_EDIT_ADDLINE);
    // Saving a document without a path asks for a file name; the host answers with path and
    // records the offered default, Notes.skn.
    host.ExpectFileSave(path);
    fwtest::SendCommand(*s.frame, ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName().CompareNoCase(path), 0);
    EXPECT_EQ(ReadLines(path), (std::vector<CString> { L"New notes", L"Line 2" }));
    s.frame->GetWindowText(title);
    EXPECT_EQ(title, CString(::PathFindFileName(path)) + L" - Skeleton");

    // Edit, then open the saved file without saving the edit.
    fwtest::SendCommand(*s.frame, ID_EDIT_ADDLINE);
    host.ExpectFileOpen({ path });
    host.ExpectMessageBox(IDNO, L"Save changes to");
    // The open dialog comes before the save prompt, as the transcript shows; No drops the edit, so
    // the reloaded file has two lines again.
    fwtest::SendCommand(*s.frame, ID_FILE_OPEN);
    EXPECT_EQ(s.Doc(), doc);
    EXPECT_EQ(doc->m_lines.size(), 2u);
    EXPECT_FALSE(doc->IsModified());

    // Edit again and leave: the prompt's Yes saves to the same file.
    fwtest::SendCommand(*s.frame, ID_EDIT_ADDLINE);
    host.ExpectMessageBox(IDYES, L"Save changes to");
    // Yes saves to the document's existing path without another file dialog, so the transcript
    // holds one FileSave only.
    fwtest::SendCommand(*s.frame, ID_APP_EXIT);
    EXPECT_FALSE(::IsWindow(s.hFrame));
    EXPECT_EQ(s.app.m_pMainWnd, nullptr);
    EXPECT_EQ(ReadLines(path), (std::vector<CString> { L"New notes", L"Line 2", L"Line 3" }));

    CString name = ::PathFindFileName(path);
    std::vector<CString> expected = {
        L"FileSave: Notes.skn",
        L"FileOpen: Skeleton Notes (*.skn)|*.skn|All Files (*.*)|*.*||",
        L"MessageBox: Save changes to " + name + L"?",
        L"MessageBox: Save changes to " + name + L"?",
    };
    // The transcript lists every host call in the order the program made them.
    EXPECT_EQ(host.Transcript(), expected);
    ::DeleteFile(path);
}

TEST(SdiSkeleton, CancelAtTheSavePromptKeepsTheProgramOpen)
{
    CScriptedUiHost host;
    SdiSession s;
    ASSERT_NE(s.frame, nullptr);
    fwtest::SendCommand(*s.frame, ID_EDIT_ADDLINE);
    host.ExpectMessageBox(IDCANCEL, L"Save changes to Notes?");
    // Cancel at the prompt stops the close, so the frame and the edit survive.
    s.frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(s.hFrame));
    EXPECT_TRUE(s.Doc()->IsModified());
    // Cleared so the session's teardown does not prompt again.
    s.Doc()->SetModifiedFlag(FALSE);
}

TEST(SdiSkeleton, BrokenFileIsRefusedAndTheDocumentKept)
{
    CString path = TempPath(L"broken.skn");
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        // The file holds this one DWORD and nothing more; the test expects the load to refuse it.
        DWORD hugeCount = 0x7FFFFFFF;
        f.Write(&hugeCount, sizeof(hugeCount));
    }
    CScriptedUiHost host;
    SdiSession s;
    ASSERT_NE(s.frame, nullptr);
    host.ExpectMessageBox(IDOK, L"Failed to open document");
    EXPECT_EQ(s.app.OpenDocumentFile(path), nullptr);
    CSdiDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    // The failed load cleared the old content, so a new document took its place.
    EXPECT_EQ(doc->m_lines, (std::vector<CString> { L"New notes" }));
    // The replacement document has no file behind it.
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    ::DeleteFile(path);
}
} // namespace

// A program that keeps the framework's texts in its language files gets
// them there: a document that cannot be opened (and why), the empty
// recent-file list of the File menu, a number the data exchange refuses.
TEST(SdiSkeleton, TheFrameworksOwnTextsComeFromTheProgramsLanguageFile)
{
    const CString ini = TempPath(L"texts.ini");
    ::DeleteFile(ini);
    const std::pair<UINT, LPCWSTR> texts[] = {
        { AFX_IDP_FAILED_TO_OPEN_DOC, L"Ouverture impossible de %1." },
        { AFX_IDP_FILE_NOT_FOUND, L"Fichier introuvable." },
        { AFX_IDS_RECENT_FILE_NONE, L"Fichiers recents" },
        { AFX_IDP_PARSE_INT, L"Entrez un entier." },
        { AFX_IDS_OPENFILE, L"Ouvrir" },
        { AFX_IDS_SAVEFILE, L"Enregistrer sous" },
        // A '|' of a translation must not cut the filter short.
        { AFX_IDS_ALLFILTER, L"Tous les fichiers | (*.*)" },
        { AFX_IDS_UNTITLED, L"Sans titre" },
        { AFX_IDP_ASK_TO_SAVE, L"Enregistrer %1 ?" },
    };
    for (const auto& [id, text] : texts) {
        // Each key is 500 plus the text's index, matching the base passed to AfxSetPromptTextFile
        // below; an index of 3 gives key "503".
        ASSERT_GE(AfxPromptTextIndex(id), 0);
        CString key;
        key.Format(L"%d", 500 + AfxPromptTextIndex(id));
        ASSERT_TRUE(::WritePrivateProfileStringW(L"TEXTS", key, text, ini));
    }
    // A plain command id has no place among the prompt texts.
    EXPECT_EQ(AfxPromptTextIndex(ID_FILE_OPEN), -1);

    CScriptedUiHost host;
    SdiSession s;
    ASSERT_NE(s.frame, nullptr);
    // The file is named through a function and set only after the session has started, so the
    // texts are read when used and not at startup.
    AfxSetPromptTextFile([ini] { return ini; }, L"TEXTS", 500);

    const CString missing = TempPath(L"gone.skn");
    ::DeleteFile(missing);
    // The open-failure text gets the path in place of %1, then a newline and the reason.
    host.ExpectMessageBox(IDOK, L"Ouverture impossible de " + missing + L".\nFichier introuvable.");
    EXPECT_EQ(s.app.OpenDocumentFile(missing), nullptr);

    // The recent-file list is emptied so the File menu shows its placeholder item.
    while (s.app.m_pRecentFileList != nullptr && s.app.m_pRecentFileList->GetCount() > 0)
        s.app.m_pRecentFileList->Remove(0);
    CMenu* file = s.frame->GetMenu() != nullptr ? s.frame->GetMenu()->GetSubMenu(0) : nullptr;
    ASSERT_NE(file, nullptr);
    s.frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), 0);
    CString placeholder;
    file->GetMenuString(ID_FILE_MRU_FILE1, placeholder, MF_BYCOMMAND);
    EXPECT_EQ(placeholder, L"Fichiers recents");

    // The file dialogs' titles and filter, and the save question about a
    // document without a name.
    host.ExpectCancel(CScriptedUiHost::Kind::FileOpen);
    fwtest::SendCommand(*s.frame, ID_FILE_OPEN);
    EXPECT_EQ(host.m_lastFileRequest.strTitle, L"Ouvrir");
    // The translation's '|' is replaced by a space, so "fichiers | (*.*)" becomes "fichiers
    // (*.*)" with two spaces and the filter keeps all its parts.
    EXPECT_EQ(host.m_lastFileRequest.strFilter, L"Skeleton Notes (*.skn)|*.skn|Tous les fichiers  (*.*)|*.*||");
    host.ExpectCancel(CScriptedUiHost::Kind::FileSave);
    fwtest::SendCommand(*s.frame, ID_FILE_SAVE_AS);
    EXPECT_EQ(host.m_lastFileRequest.strTitle, L"Enregistrer sous");
    // An empty title makes the save question use the untitled text.
    s.Doc()->SetTitle(L"");
    fwtest::SendCommand(*s.frame, ID_EDIT_ADDLINE);
    host.ExpectMessageBox(IDCANCEL, L"Enregistrer Sans titre ?");
    s.frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(s.hFrame));
    s.Doc()->SetModifiedFlag(FALSE);

    // A text the file lacks stays the framework's own.
    host.ExpectMessageBox(IDOK, L"Entrez un entier.");
    // "12x" is not a number and gets the translated text; 5000 is out of range, a text the file
    // lacks, so the built-in English one appears.
    host.ExpectMessageBox(IDOK, L"Please enter an integer between -1000 and 1000.");
    CCalcDlg dlg;
    fwtest::RunModal(dlg, [&](CDialog& live) {
        fwtest::SetItemText(live, IDC_B, L"12x");
        fwtest::ClickButton(live, IDOK);
        fwtest::SetItemText(live, IDC_B, L"5000");
        fwtest::ClickButton(live, IDOK);
        fwtest::ClickButton(live, IDCANCEL);
    });
    // Every queued answer was used, so no expected prompt failed to appear.
    EXPECT_EQ(host.PendingCount(), 0u);
    // Reset so later tests get the framework's own texts.
    AfxSetPromptTextFile(nullptr, nullptr, 0);
    ::DeleteFile(ini);
}
