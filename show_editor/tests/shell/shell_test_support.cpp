// Shared pieces of the shell tests.
#include "shell_test_support.h"

#include "AppPaths.h"
#include "lang_service.h"
#include "player_panel.h"
#include "vantrel_doc_host.h"

#include <shlwapi.h>

namespace shelltest {

// m_path is built from m_folder, which the header declares first, so the folder exists before its
// path is read; the trailing backslash lets sub-paths such as "Lang\\Eng.ini" be appended
// directly.
CTempProgramFolder::CTempProgramFolder()
    : m_folder(L"shelltest")
    , m_path(m_folder.Path() + L"\\")
{
    // The three subfolders are made up front so later writes and copies into Lang, Config or TF
    // find their parent folder.
    for (LPCWSTR sub : { L"Lang", L"Config", L"TF" })
        ::CreateDirectoryW(m_path + sub, nullptr);
    // From here on the shell resolves its program folder to this temporary one, until the
    // destructor undoes it.
    SetShellAppFolderForTesting(m_path);
}

CTempProgramFolder::~CTempProgramFolder()
{
    // Passing nullptr undoes the override made in the constructor before the temporary folder goes
    // away.
    SetShellAppFolderForTesting(nullptr);
}

void CTempProgramFolder::WriteFile(LPCWSTR relative, const CString& text) const
{
    CString path = m_path + relative;
    // CREATE_ALWAYS replaces any earlier file of that name; a failed open ends the function
    // through the fatal gtest assertion, with the path in the message.
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << CStringA(path).GetString();
    // The byte order mark goes first so the file reads as UTF-16; the text follows as raw WCHARs
    // without a terminator, e.g. 10 characters are 20 bytes.
    const WCHAR bom = 0xFEFF;
    DWORD written = 0;
    ::WriteFile(file, &bom, sizeof(bom), &written, nullptr);
    ::WriteFile(file, text.GetString(), static_cast<DWORD>(text.GetLength() * sizeof(WCHAR)), &written, nullptr);
    ::CloseHandle(file);
}

void CTempProgramFolder::WriteSoftConf(LPCWSTR title, LPCWSTR lang, LPCWSTR version) const
{
    CString text;
    // For example WriteSoftConf(L"Vantrel", L"1033") with the default version gives
    // "[Soft]\r\nTitle=Vantrel\r\nLang=1033\r\nVersion=1.0\r\n".
    text.Format(L"[Soft]\r\nTitle=%s\r\nLang=%s\r\nVersion=%s\r\n", title, lang, version);
    WriteFile(L"Lang\\SoftConf.ini", text);
}

bool CTempProgramFolder::CopyShippedLanguages() const
{
    for (LPCWSTR file : { L"Eng.ini", L"Chs.ini" }) {
        // Overwrites an existing copy; the first failure returns at once, so Chs.ini is not tried
        // if Eng.ini fails.
        if (!::CopyFileW(GetAppFolder() + L"Lang\\" + file, m_path + L"Lang\\" + file, FALSE))
            return false;
    }
    return true;
}

bool CTempProgramFolder::CopyShippedLanguageFolders() const
{
    for (LPCWSTR folder : { L"Lang", L"Config" }) {
        WIN32_FIND_DATAW found;
        const CString from = GetAppFolder() + folder + L"\\";
        HANDLE find = ::FindFirstFileW(from + L"*.*", &found);
        // A source folder that cannot be listed counts as a failure.
        if (find == INVALID_HANDLE_VALUE)
            return false;
        bool copied = true;
        do {
            // Entries with the directory attribute, such as "." and "..", are skipped.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                copied
                    = ::CopyFileW(from + found.cFileName, m_path + folder + L"\\" + found.cFileName, FALSE) && copied;
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        // A failure in Lang returns before Config is copied.
        if (!copied)
            return false;
    }
    return true;
}

CString LangFileText(std::initializer_list<LangRow> rows)
{
    CString text;
    CString section;
    for (const LangRow& row : rows) {
        // A header is written only when the section differs from the previous row's, so rows of
        // one section must be adjacent; {TITLE,4,"A"},{TITLE,9,"B"} gives
        // "[TITLE]\r\n4=A\r\n9=B\r\n".
        if (section != row.section) {
            section = row.section;
            text += L"[" + section + L"]\r\n";
        }
        CString line;
        line.Format(L"%d=%s\r\n", row.key, row.text);
        text += line;
    }
    return text;
}

// Installs itself as the shell's services and keeps the previous ones, which the destructor puts
// back, so nested fakes unwind in reverse order.
CFakeServices::CFakeServices()
    : m_previous(SetShellServices(this))
{
}

CFakeServices::~CFakeServices()
{
    SetShellServices(m_previous);
}

bool CFakeServices::Called(LPCWSTR call) const
{
    // Matches a whole recorded call, arguments included.
    for (const CString& c : m_calls) {
        if (c == call)
            return true;
    }
    return false;
}

int CFakeServices::CountOf(LPCWSTR prefix) const
{
    int count = 0;
    for (const CString& c : m_calls)
        count += c.Find(prefix) == 0 ? 1 : 0;
    return count;
}

// The lambda is invoked at once, so a formatted CString can be passed inline as Record's argument.
#define FMT(...)                                                                                                       \
    [&] {                                                                                                              \
        CString s;                                                                                                     \
        s.Format(__VA_ARGS__);                                                                                         \
        return s;                                                                                                      \
    }()

int CFakeServices::NewScreen()
{
    Record(L"NewScreen");
    return m_screen;
}
int CFakeServices::SetProtocolVersion(int version)
{
    Record(FMT(L"SetProtocolVersion %d", version));
    return version;
}
int CFakeServices::SetControllerLanguage(int languageId)
{
    Record(FMT(L"SetControllerLanguage %d", languageId));
    return 0;
}
int CFakeServices::SetFourColor(int screen, int mode, int whiteValue)
{
    Record(FMT(L"SetFourColor %d %d %d", screen, mode, whiteValue));
    return 0;
}
int CFakeServices::NewLayout(int screen, int width, int height, int ports, int channels)
{
    Record(FMT(L"NewLayout %d %d %d %d %d", screen, width, height, ports, channels));
    // The editor's save is played only when the result is 0, so with -2 the call is recorded but
    // nothing is written.
    if (m_newLayoutResult == 0 && m_editorSaves)
        m_editorSaves();
    return m_newLayoutResult;
}
int CFakeServices::EditLayout(int screen)
{
    Record(FMT(L"EditLayout %d", screen));
    if (m_editLayoutResult == 0 && m_editorSaves)
        m_editorSaves();
    return m_editLayoutResult;
}
int CFakeServices::ClearLayout(int screen)
{
    Record(FMT(L"ClearLayout %d", screen));
    return 0;
}
int CFakeServices::LoadDxfLayout(int screen, const CString& path)
{
    Record(FMT(L"LoadDxfLayout %d %s", screen, path.GetString()));
    return m_dxfLayoutResult;
}
int CFakeServices::SetLayout(int screen, const CString& path)
{
    Record(FMT(L"SetLayout %d %s", screen, path.GetString()));
    return m_setLayoutResult;
}
// Neither path getter is recorded; both return the test's value for any screen.
CString CFakeServices::GetPixFilePath(int)
{
    return m_pixPath;
}
CString CFakeServices::GetLpxFilePath(int)
{
    return m_lpxPath;
}
void CFakeServices::SetMovieMakerLanguage(int languageId)
{
    Record(FMT(L"SetMovieMakerLanguage %d", languageId));
}
int CFakeServices::CheckUpdate()
{
    Record(L"CheckUpdate");
    return m_checkUpdate;
}
int CFakeServices::UpdateConfirm()
{
    Record(L"UpdateConfirm");
    return m_confirm;
}
int CFakeServices::DownloadAndInstall()
{
    Record(L"DownloadAndInstall");
    return m_install;
}
void CFakeServices::ShowNoUpdate(int owner)
{
    Record(FMT(L"ShowNoUpdate %d", owner));
}
CHardwareSettingsDialog* CFakeServices::CreateHardwareDialog(HardwareConfig&)
{
    // Returns null unless the test asked for a dialog; each call makes a new one and keeps a
    // pointer to it so the test can inspect it afterwards.
    if (!m_makeHardwareDialog)
        return nullptr;
    m_hardwareDialog = new CFakeHardwareDialog;
    return m_hardwareDialog;
}

// The reference is not used: the fake installed itself in its own constructor, so this overload
// only delegates.
CShellSession::CShellSession(CFakeServices&)
    : CShellSession()
{
}

CShellSession::CShellSession()
{
    // The argument list is set before ProcessCommandLine reads it.
    m_app.m_arrArgs = { L"-nologo" };
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    EXPECT_TRUE(m_app.CreateDocTemplate());
    EXPECT_TRUE(m_app.ProcessCommandLine());
    // A main window that is not a CMainFrame leaves m_frame null, and then m_hFrame is null too.
    m_frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
    m_hFrame = m_frame != nullptr ? m_frame->m_hWnd : nullptr;
}

CShellSession::~CShellSession()
{
    // The handle was saved at start so the window is destroyed only if it still exists.
    if (::IsWindow(m_hFrame))
        ::DestroyWindow(m_hFrame);
    m_app.ExitInstance();
    // Messages posted during teardown are handled before the next test.
    fwtest::PumpPending();
}

bool CShellSession::WaitForLibraryLoader() const
{
    CDornelDoc* doc = Doc();
    // Returns false when there is no document or its view panel is not a CViewpanel.
    auto* player = doc != nullptr ? dynamic_cast<CViewpanel*>(doc->m_pViewPanel) : nullptr;
    if (player == nullptr)
        return false;
    // Until the libraries are installed: a test that replaces them must not
    // have them installed over its own afterwards.
    return fwtest::PumpUntil([&] { return !player->AreTemplatesPending(); }, 10000);
}

void ProgramFixture::SetUp()
{
    // The language files and settings file are written before the session starts, since start-up
    // reads them.
    ASSERT_TRUE(folder.CopyShippedLanguages());
    folder.WriteSoftConf(L"Vantrel", Language());
    session = std::make_unique<CShellSession>(services);
    doc = session->Doc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(&doc->Host(), static_cast<CDornelDocHost*>(&VantrelDocHost()));
    ASSERT_TRUE(session->WaitForLibraryLoader());
    // The project size and rate are set only after the loader has finished.
    doc->m_projectSettings.m_frameRate = 25;
    doc->m_projectSettings.m_width = 200;
    doc->m_projectSettings.m_height = 50;
}

void ClickRowValue(CMFCPropertyGridCtrl& grid, CMFCPropertyGridProperty* row)
{
    // Scrolls up, then down, at most 60 lines each way, stopping as soon as the row has a visible
    // rectangle.
    for (UINT code : { SB_LINEUP, SB_LINEDOWN })
        for (int line = 0; line < 60 && row->GetRect().IsRectEmpty(); ++line)
            grid.SendMessage(WM_VSCROLL, code, 0);
    const CRect value = row->GetValueRect();
    ASSERT_FALSE(value.IsRectEmpty());
    // The click lands 10 pixels inside the value cell's left edge, at its vertical centre.
    const LPARAM at = MAKELPARAM(value.left + 10, value.CenterPoint().y);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid.SendMessage(WM_LBUTTONUP, 0, at);
}

void TypeIntoRow(CMFCPropertyGridCtrl& grid, CMFCPropertyGridProperty* row, LPCTSTR text)
{
    ClickRowValue(grid, row);
    // The in-place editor exists only after the click; Enter then commits the typed text.
    CWnd* editor = row->GetInPlaceWnd();
    ASSERT_NE(editor, nullptr);
    editor->SetWindowText(text);
    editor->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
}

HTREEITEM ItemOf(CTreeCtrl& tree, const NodeInfo* node, HTREEITEM from)
{
    // Each child is checked and then searched below before its next sibling; item data holds the
    // node pointer.
    for (HTREEITEM item = tree.GetChildItem(from); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        if (reinterpret_cast<const NodeInfo*>(tree.GetItemData(item)) == node)
            return item;
        if (HTREEITEM found = ItemOf(tree, node, item))
            return found;
    }
    return nullptr;
}

ProgramVideo* AddVideoFrames(CDornelDoc& doc, ProgramView& view, int frames)
{
    auto* video = new ProgramVideo;
    video->m_programType = PROGRAM_TYPE_MEDIA;
    video->m_orgFrames = frames;
    // The played range is 1..frames, e.g. 40 frames play 1 to 40.
    video->m_startFrame = 1;
    video->m_endFrame = frames;
    doc.AddProgramToView(view.m_pNode, video);
    doc.RecountViewFrames(&view);
    // The segment index is the view node's m_parent minus one, e.g. parent 1 recounts segment 0.
    doc.RecountSegmentFrames(doc.GetSegment(view.m_pNode->m_parent - 1));
    return video;
}

void Choose(CWnd& dialog, int id, int index)
{
    // CB_SETCURSEL does not notify the parent by itself, so the CBN_SELCHANGE that a user's choice
    // would cause is sent explicitly.
    HWND combo = ::GetDlgItem(dialog.m_hWnd, id);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

} // namespace shelltest
