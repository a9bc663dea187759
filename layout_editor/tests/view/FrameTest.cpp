// The layout editor's main frame: auto-save timing by the fake clock (never
// reported to the caller), the replies to the caller (the path after each
// save, "EXIT" at close), the close question, the hidden grid run and the
// start-up with a file or a bad command line.
#include "PannexTestUtil.h"

#include "AppPaths.h"
#include "EditorSettings.h"
#include "LayoutFile.h"
#include "LayoutFolders.h"
#include "LShowStatic.h"
#include "LayoutLangText.h"
#include "LayoutReadMessages.h"
#include "PannexSession.h"

#include <string>
#include <utility>

using namespace pannextest;

namespace {

// True when the path names any existing file or folder, since GetFileAttributesW returns
// INVALID_FILE_ATTRIBUTES for a missing path; the tests use it to see whether a save wrote its
// target.
bool Exists(const CString& path)
{
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Each test starts and ends with no caller window set and no new.lpx in the TF folder, so one
// test's replies and saved layout cannot satisfy another test's checks.
class PannexFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The close-with-No test expects new.lpx to be absent afterwards, which only means
        // something if no earlier run left the file behind.
        SetCallerWindow(nullptr);
        ::DeleteFileW(NewLayoutPath());
    }
    void TearDown() override
    {
        SetCallerWindow(nullptr);
        ::DeleteFileW(NewLayoutPath());
    }
    // The path the start-up command of a caller's session gives the document; the tests compare it
    // case-insensitively.
    static CString NewLayoutPath() { return GetTFFolder() + L"new.lpx"; }

    // Held for each test's lifetime around other.ini in the config folder, the file a close writes
    // the auto-save settings to.
    CFileKeeper m_other { GetConfigFolder() + L"other.ini" };
};

TEST_F(PannexFrameTest, AutoSaveWaitsForTheIntervalAndIsNotReported)
{
    fwtest::CScriptedUiHost host;
    fwtest::CFakeClock clock;
    CCallerWindow caller;
    CPannexSession s({ L"CMD1-" + caller.Handle() + L",32,16" });
    ASSERT_TRUE(s.started);
    CMainFrame* frame = s.Frame();
    ASSERT_NE(frame, nullptr);
    // Start-up registers the frame's timer with the fake clock, so each Advance below delivers the
    // auto-save ticks at once instead of waiting in real time.
    EXPECT_TRUE(clock.HasTimer(frame->GetSafeHwnd(), frame->m_nTimerId));
    fwtest::PumpPending(); // the start-up command gives the document its path
    AddLamp(*s.Doc(), *s.View(), 3, 2);
    s.Doc()->GetLayout().SetModified(true);

    const CString target = TempFile(L"pannex_autosave.lpx");
    ::DeleteFileW(target);
    // Enabled, a one-minute interval, and flag 1 so that AutoSaveTarget returns m_strAutoSaveFile
    // rather than the backup file.
    frame->m_bAutoSaveEnable = 1;
    frame->m_nAutoSaveMinutes = 1;
    frame->m_nAutoSaveFlag = 1;
    frame->m_strAutoSaveFile = target;

    // The first tick starts the count; a minute later the layout is written.
    clock.Advance(60 * 1000);
    // The first write comes at 61 s, not 60 s: the tick at 1 s only starts the count, so the
    // minute ends on the tick at 61 s.
    EXPECT_FALSE(Exists(target));
    clock.Advance(1000);
    EXPECT_TRUE(Exists(target));
    // The auto-save writes a copy only: the layout stays modified, the document keeps new.lpx as
    // its path and the caller gets no reply.
    EXPECT_TRUE(s.Doc()->GetLayout().IsModified());
    EXPECT_EQ(s.Doc()->GetPathName().CompareNoCase(NewLayoutPath()), 0);
    EXPECT_TRUE(Replies().empty());

    CLayoutData back;
    // Read back with no view: the one lamp added above must be the only point of port 0 in the
    // written file.
    ASSERT_EQ(ReadLayoutFile(nullptr, target, back), LayoutReadResult::Ok);
    ASSERT_GE(back.GetPortCount(), 1);
    EXPECT_EQ(back.GetPort(0).GetCount(), 1);

    // Next save one interval later, not before.
    ::DeleteFileW(target);
    // The count restarts at the save, so the second write needs exactly 60 one-second ticks: 59 s
    // is too soon and the tick at 60 s writes.
    clock.Advance(59 * 1000);
    EXPECT_FALSE(Exists(target));
    clock.Advance(1000);
    EXPECT_TRUE(Exists(target));

    // An interval of 0 saves on every tick; a disabled auto-save never.
    frame->m_nAutoSaveMinutes = 0;
    ::DeleteFileW(target);
    // With an interval of 0 minutes, a single one-second tick is enough to write.
    clock.Advance(1000);
    EXPECT_TRUE(Exists(target));
    frame->m_bAutoSaveEnable = 0;
    ::DeleteFileW(target);
    clock.Advance(5 * 60 * 1000);
    EXPECT_FALSE(Exists(target));
    EXPECT_TRUE(Replies().empty());
    ::DeleteFileW(target);
}

TEST_F(PannexFrameTest, AutoSaveTargetFallsBackToTheBackupFile)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    CMainFrame* frame = s.Frame();
    const CString backup = GetAppFolder() + L"Files\\Backup.lpx";
    frame->m_nAutoSaveFlag = 1;
    frame->m_strAutoSaveFile.Empty();
    // With flag 1 but an empty file name, the target falls back to Files\Backup.lpx under the app
    // folder. With flag 0 the backup is used whatever name is set, and only flag 1 with a name
    // returns that name.
    EXPECT_EQ(frame->AutoSaveTarget(), backup);
    frame->m_nAutoSaveFlag = 0;
    frame->m_strAutoSaveFile = L"C:\\elsewhere.lpx";
    EXPECT_EQ(frame->AutoSaveTarget(), backup);
    frame->m_nAutoSaveFlag = 1;
    EXPECT_EQ(frame->AutoSaveTarget(), L"C:\\elsewhere.lpx");
}

TEST_F(PannexFrameTest, SavesReplyWithThePathAndCloseRepliesExit)
{
    fwtest::CScriptedUiHost host;
    CCallerWindow caller;
    // Fields after the caller's handle are width, height, ports per controller, channels per port
    // and language, as the checks below show: 4, 512 and 1.
    CPannexSession s({ L"CMD1-" + caller.Handle() + L",32,16,4,512,1" });
    ASSERT_TRUE(s.started);
    EXPECT_EQ(s.app.m_hCallerWnd, caller.Get());
    EXPECT_EQ(s.app.m_nPortsPerController, 4);
    EXPECT_EQ(s.app.m_nChannelsPerPort, 512);
    EXPECT_EQ(s.Frame()->m_nLanguage, 1);
    fwtest::PumpPending();
    AddLamp(*s.Doc(), *s.View(), 1, 1);

    // The save goes to new.lpx, the path the start-up gave the document, and it is reported as one
    // reply with wParam 0, data 0 and the path as a text record.
    fwtest::SendCommand(*s.Frame(), ID_FILE_SAVE);
    ASSERT_EQ(Replies().size(), 1u);
    const CString path = s.Doc()->GetPathName();
    EXPECT_EQ(path.CompareNoCase(NewLayoutPath()), 0);
    EXPECT_EQ(Replies()[0].wParam, 0u);
    EXPECT_EQ(Replies()[0].data, 0u);
    EXPECT_EQ(Replies()[0].bytes, TextRecord(path));

    // A second save replies again.
    s.Doc()->GetLayout().SetModified(true);
    // A second save needs the layout marked modified again, and every save sends its own reply.
    fwtest::SendCommand(*s.Frame(), ID_FILE_SAVE);
    ASSERT_EQ(Replies().size(), 2u);

    // Closing an unchanged layout asks nothing and says "EXIT".
    s.Frame()->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(s.hFrame));
    ASSERT_EQ(Replies().size(), 3u);
    EXPECT_EQ(Replies()[2].wParam, 0u);
    EXPECT_EQ(Replies()[2].data, 0u);
    // The size is checked as well as the bytes: 10 for the record of the four letters of EXIT.
    EXPECT_EQ(Replies()[2].size, 10u);
    EXPECT_EQ(Replies()[2].bytes, TextRecord(L"EXIT"));
}

TEST_F(PannexFrameTest, CloseWithChangesAsksAndCancelKeepsTheWindow)
{
    fwtest::CScriptedUiHost host;
    fwtest::CFakeClock clock;
    CCallerWindow caller;
    CPannexSession s({ L"CMD1-" + caller.Handle() + L",32,16" });
    ASSERT_TRUE(s.started);
    fwtest::PumpPending();
    AddLamp(*s.Doc(), *s.View(), 2, 2);
    s.Doc()->GetLayout().SetModified(true);
    CMainFrame* frame = s.Frame();
    const UINT_PTR timer = frame->m_nTimerId;

    // Cancel keeps the window and its timer alive, and the caller hears nothing; the later IDNO
    // expectation gives no text and only supplies the answer.
    host.ExpectMessageBox(IDCANCEL, GetLangText(L"LAYOUT", 177));
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(s.hFrame));
    EXPECT_TRUE(clock.HasTimer(s.hFrame, timer));
    EXPECT_TRUE(Replies().empty());

    // No: nothing is saved, the caller hears "EXIT" only.
    host.ExpectMessageBox(IDNO);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(s.hFrame));
    ASSERT_EQ(Replies().size(), 1u);
    EXPECT_EQ(Replies()[0].bytes, TextRecord(L"EXIT"));
    EXPECT_FALSE(Exists(NewLayoutPath()));
}

TEST_F(PannexFrameTest, CloseWithChangesAndYesSavesThenSaysExit)
{
    fwtest::CScriptedUiHost host;
    CCallerWindow caller;
    CPannexSession s({ L"CMD1-" + caller.Handle() + L",32,16" });
    ASSERT_TRUE(s.started);
    fwtest::PumpPending();
    AddLamp(*s.Doc(), *s.View(), 2, 2);
    s.Doc()->GetLayout().SetModified(true);
    // Yes saves before closing, so the replies come in that order: first the path of the saved
    // new.lpx, then EXIT.
    host.ExpectMessageBox(IDYES);
    s.Frame()->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(s.hFrame));
    ASSERT_EQ(Replies().size(), 2u);
    EXPECT_EQ(Replies()[0].bytes, TextRecord(NewLayoutPath()));
    EXPECT_EQ(Replies()[1].bytes, TextRecord(L"EXIT"));
    EXPECT_TRUE(Exists(NewLayoutPath()));
}

TEST_F(PannexFrameTest, CloseWithoutCallerSendsNothingAndStoresTheAutoSaveSettings)
{
    fwtest::CScriptedUiHost host;
    CCallerWindow bystander;
    // The bystander window exists but is not named on the empty command line, so m_hCallerWnd
    // stays null and no reply is recorded.
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    EXPECT_EQ(s.app.m_hCallerWnd, nullptr);
    s.Frame()->m_nAutoSaveMinutes = 7;
    s.Frame()->m_strAutoSaveFile = L"C:\\auto.lpx";
    s.Frame()->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(s.hFrame));
    EXPECT_TRUE(Replies().empty());
    const CString ini = GetConfigFolder() + L"other.ini";
    // The default of -1 shows that the key was actually written: the interval is stored as
    // iAutoSaveSpace and the file as strAutoSaveFile in the Layout section.
    EXPECT_EQ(::GetPrivateProfileIntW(L"Layout", L"iAutoSaveSpace", -1, ini), 7u);
    WCHAR file[64] = {};
    ::GetPrivateProfileStringW(L"Layout", L"strAutoSaveFile", L"", file, 64, ini);
    EXPECT_STREQ(file, L"C:\\auto.lpx");
}

TEST_F(PannexFrameTest, StartupCommandOtherThanOneDoesNothing)
{
    fwtest::CScriptedUiHost host;
    CCallerWindow caller;
    CPannexSession s({ L"CMD1-" + caller.Handle() + L",32,16" });
    ASSERT_TRUE(s.started);
    // The posted command may already have run in the project settings
    // dialog's message loop; start from a document without a path.
    s.Doc()->ClearPathName();
    // Only wParam 1 gives the document a path; wParam 2 leaves it empty.
    s.Frame()->SendMessage(WM_STARTUP_COMMAND, 2);
    EXPECT_TRUE(s.Doc()->GetPathName().IsEmpty());
    s.Frame()->SendMessage(WM_STARTUP_COMMAND, 1);
    EXPECT_EQ(s.Doc()->GetPathName().CompareNoCase(NewLayoutPath()), 0);
}

TEST_F(PannexFrameTest, HiddenRunGeneratesTheGridSavesAndExits)
{
    fwtest::CScriptedUiHost host;
    CCallerWindow caller;
    // 6 x 4 cells, 2 ports per controller: ceil(4 / 2) = 2 controllers.
    CPannexSession s({ L"CMD4-" + caller.Handle() + L",6,4,2,512,3,1" });
    ASSERT_TRUE(s.started);
    EXPECT_TRUE(s.app.m_bHidden);
    EXPECT_FALSE(::IsWindowVisible(s.hFrame));
    // Waits up to 5000 ms for the frame to destroy itself, since the hidden run ends the session
    // without any command from the test.
    fwtest::PumpUntil([&] { return !::IsWindow(s.hFrame); }, 5000);
    EXPECT_FALSE(::IsWindow(s.hFrame));
    ASSERT_EQ(Replies().size(), 2u);
    EXPECT_EQ(Replies()[0].bytes, TextRecord(NewLayoutPath()));
    EXPECT_EQ(Replies()[1].bytes, TextRecord(L"EXIT"));

    // The options are the project settings dialog's defaults (the maximum
    // lamp count off, the grid shown).
    struct CReadBack : ILayoutFileView {
        CLayoutProjectSettings settings;
        CLayoutProjectSettings& GetLayoutSettings() override { return settings; }
        void ResizeLayout(int width, int height) override
        {
            LayoutWidth = width;
            LayoutHeight = height;
        }
    } view;
    CLayoutData back;
    ASSERT_EQ(ReadLayoutFile(&view, NewLayoutPath(), back), LayoutReadResult::Ok);
    EXPECT_EQ(view.settings.m_allowMaxLamps, 0);
    EXPECT_EQ(view.settings.m_showGrid, 1);
    EXPECT_EQ(back.m_width, 6);
    EXPECT_EQ(back.m_height, 4);
    // The grid is read back as one port per row: 4 rows of 6 lamps. Each lamp's normalised point
    // is its cell's centre, so point 5 of port 2 gives 5.5/6 ≈ 0.917 and 2.5/4 = 0.625.
    ASSERT_EQ(back.GetPortCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const LayoutPort& port = back.GetPort(i);
        ASSERT_EQ(port.GetCount(), 6) << i;
        EXPECT_EQ(port.GetPoint(5).x, 5);
        EXPECT_EQ(port.GetPoint(5).y, i);
        EXPECT_NEAR(port.GetPoint(5).m_normX, 5.5 / 6, 1e-6);
        EXPECT_NEAR(port.GetPoint(5).m_normY, (i + 0.5) / 4, 1e-6);
    }
}

TEST_F(PannexFrameTest, NamedLayoutFileIsLoadedAtStart)
{
    // A layout written to disk, then named on the command line.
    const CString path = TempFile(L"pannex start layout.lpx");
    {
        CLayoutData model;
        model.m_width = 20;
        model.m_height = 10;
        ASSERT_TRUE(model.ResetPorts(2, 8, L"RGB", 0));
        // A lamp at cell 4,5 with its centre normalised to 4.5/20 = 0.225 and 5.5/10 = 0.55, put
        // into port 1; RebuildUsedPorts follows the insert so the file records port 1 as used.
        CLPoint lamp(4, 5);
        lamp.m_normX = 4.5 / 20;
        lamp.m_normY = 5.5 / 10;
        model.GetPort(1).InsertPoints(&lamp, 1);
        model.RebuildUsedPorts();
        CLayoutProjectSettings settings;
        settings.SetControllers(1, 2);
        ASSERT_EQ(WriteLayoutFile(model, path, settings), LayoutWriteResult::Ok);
    }
    fwtest::CScriptedUiHost host;
    CCallerWindow caller;
    // CMD2 takes the caller's handle, a layout path and a language; the path's spaces stay inside
    // one comma-separated field.
    CPannexSession s({ L"CMD2-" + caller.Handle() + L"," + path + L",3" });
    ASSERT_TRUE(s.started);
    EXPECT_EQ(s.app.m_bFileNamed, 0);
    EXPECT_EQ(s.Frame()->m_nLanguage, 3);
    CLayoutData& model = s.Doc()->GetLayout();
    EXPECT_EQ(model.m_width, 20);
    ASSERT_EQ(model.GetPortCount(), 2);
    EXPECT_EQ(model.GetPort(1).GetCount(), 1);
    // The load also resized the view through the global LayoutWidth, not only the document's
    // model.
    EXPECT_EQ(LayoutWidth, 20);
    EXPECT_EQ(s.View()->m_editMode, 0);
    // The list panel's overview took the layout's size.
    ASSERT_NE(s.Frame()->GetListPanel(), nullptr);
    CLShowStatic* overview = s.Frame()->GetListPanel()->GetOverview();
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->GetLayoutWidth(), 20);
    EXPECT_EQ(overview->GetLayoutHeight(), 10);
    ::DeleteFileW(path);
}

TEST_F(PannexFrameTest, UnreadableNamedFileOrShortLineEndsTheStartUp)
{
    fwtest::CScriptedUiHost host;
    SetLangTextLanguage(2);
    // The start says which file and why it was not opened.
    host.ExpectMessageBox(IDOK, LayoutOpenFailureText(L"C:\\no such folder\\x.lpx", LayoutReadResult::NotFound, {}));
    {
        CPannexSession s({ L"CMD2-0,C:\\no such folder\\x.lpx,2" });
        EXPECT_FALSE(s.started);
    }
    {
        // A CMD1 line with only a width is too short: the start-up fails before creating any main
        // window.
        CPannexSession s({ L"CMD1-0,64" });
        EXPECT_FALSE(s.started);
        EXPECT_TRUE(s.app.m_bBadCommandLine);
        EXPECT_EQ(s.app.m_pMainWnd, nullptr);
    }
}

// A host that notes the main window's first menu title whenever a message
// box comes up.
struct CMenuNotingUiHost : fwtest::CScriptedUiHost {
    // Records the first menu title of the main window at the moment any message box opens, then
    // answers as the scripted host does; with no main window or menu it records an empty title.
    int MessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override
    {
        CWnd* main = AfxGetMainWnd();
        CMenu* menu = main != nullptr ? main->GetMenu() : nullptr;
        m_fileMenu.Empty();
        if (menu != nullptr)
            menu->GetMenuString(0, m_fileMenu, MF_BYPOSITION);
        return CScriptedUiHost::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    }
    CString m_fileMenu;
};

// The window is up while a file named on the command line loads: its menu
// already speaks the editor's language then (seen when the load ends in a
// message), not only once the start-up is over.
TEST_F(PannexFrameTest, TheMenuSpeaksTheLanguageWhileTheNamedFileLoads)
{
    // A file that the layout read rejects, so the start-up with this file named ends in a message
    // box.
    const CString damaged = TempFile(L"menu-while-loading.lpx");
    {
        CFile file(damaged, CFile::modeCreate | CFile::modeWrite);
        const std::string bytes = std::string("QVTNLAYOUT") + std::string(40, '\x01');
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    for (int language : { 2, 4 }) {
        SCOPED_TRACE(language);
        CMenuNotingUiHost host;
        host.ExpectMessageBox(IDOK);
        CString args;
        args.Format(L"CMD2-0,%s,%d", damaged.GetString(), language);
        {
            CPannexSession s({ args });
            EXPECT_FALSE(s.started);
        }
        EXPECT_EQ(host.PendingCount(), 0u);
        // The language is set only after the session has ended, so GetLangText gives the first
        // LAYOUT text in the line's language to compare with the noted title.
        SetLangTextLanguage(language);
        EXPECT_EQ(host.m_fileMenu, GetLangText(L"LAYOUT", 1));
        EXPECT_NE(host.m_fileMenu, CString(L"File"));
    }
    SetLangTextLanguage(2);
    ::DeleteFileW(damaged);
}

TEST_F(PannexFrameTest, AGridLargerThanTheSuiteLoadsEndsTheStartUpNamingTheLargest)
{
    fwtest::CScriptedUiHost host;
    // The message is in the language the line names: the caller's.
    for (const auto& [line, language] :
        { std::pair { L"CMD1-0,4097,4096,8,3072,1", 1 }, std::pair { L"CMD5-0,65535,256,8,512,4", 4 } }) {
        SCOPED_TRACE(CStringA(line).GetString());
        LightBoxMode = 0;
        SetLangTextLanguage(language);
        // The message is built in the line's language and must differ from the language-2 text, so
        // matching it shows the editor took its language from the line. Neither line fits the
        // largest grid of 4096 x 4096.
        const CString message = LargestGridText(1096);
        ASSERT_NE(message.Find(L"4096 x 4096"), -1);
        SetLangTextLanguage(2);
        ASSERT_NE(message, LargestGridText(1096));
        host.ExpectMessageBox(IDOK, message);
        CPannexSession s({ line });
        EXPECT_FALSE(s.started);
        EXPECT_TRUE(s.app.m_bBadCommandLine);
        EXPECT_EQ(s.app.m_pMainWnd, nullptr);
        // After a rejected line, none of its values are kept: the width stays 0 and LightBoxMode
        // stays at the 0 it was reset to.
        EXPECT_EQ(s.app.m_nWidth, 0);
        EXPECT_EQ(LightBoxMode, 0);
        EXPECT_EQ(host.PendingCount(), 0u);
    }
    SetLangTextLanguage(2);
}

TEST_F(PannexFrameTest, ControllersOfMorePortsThanTheSuiteTakesEndTheStartUpNamingTheMost)
{
    fwtest::CScriptedUiHost host;
    // The message is in the language the line names: the caller's.
    const std::pair<const wchar_t*, int> lines[] = { { L"CMD1-0,64,38,17,512,1", 1 }, { L"CMD5-0,64,38,255,512,4", 4 },
        { L"CMD4-0,40,20,64,1024,3,3", 3 }, { L"CMD1-0,64,38,512,1", 2 }, { L"CMD5-0,64,38,2147483647,512,3", 3 } };
    for (const auto& [line, language] : lines) {
        SCOPED_TRACE(CStringA(line).GetString());
        LightBoxMode = 0;
        SetLangTextLanguage(language);
        const CString message = PortsPerControllerText(1099);
        ASSERT_NE(message.Find(L"16"), -1);
        // For a language-2 line the comparison uses language 1 instead, so the check still shows
        // that the message depends on the language.
        SetLangTextLanguage(language == 2 ? 1 : 2);
        ASSERT_NE(message, PortsPerControllerText(1099));
        SetLangTextLanguage(2);
        host.ExpectMessageBox(IDOK, message);
        CPannexSession s({ line });
        EXPECT_FALSE(s.started);
        EXPECT_TRUE(s.app.m_bBadCommandLine);
        EXPECT_EQ(s.app.m_pMainWnd, nullptr);
        EXPECT_EQ(s.app.m_nWidth, 0);
        EXPECT_EQ(s.app.m_bHidden, 0);
        EXPECT_EQ(LightBoxMode, 0);
        EXPECT_EQ(host.PendingCount(), 0u);
    }
    SetLangTextLanguage(2);
}

TEST_F(PannexFrameTest, SizesBeyondTheModelEndTheStartUpWithAMessage)
{
    fwtest::CScriptedUiHost host;
    // The message is in the language the line names (2 where it names none).
    const std::pair<const wchar_t*, int> lines[]
        = { { L"CMD5-1,-1,-1,-8,-3072,5", 5 }, { L"CMD1-0,70000,16,8,3072,1", 1 }, { L"CMD4-0,40,20,0,1024,3,4", 4 },
              // More ports in all than a layout holds.
              { L"CMD4-0,40,65535,16,512,321,1", 1 } };
    for (const auto& [line, language] : lines) {
        SCOPED_TRACE(CStringA(line).GetString());
        LightBoxMode = 0;
        SetLangTextLanguage(language);
        const CString message = GetLangText(L"LAYOUT", 902);
        SetLangTextLanguage(2);
        host.ExpectMessageBox(IDOK, message);
        CPannexSession s({ line });
        EXPECT_FALSE(s.started);
        EXPECT_TRUE(s.app.m_bBadCommandLine);
        EXPECT_EQ(s.app.m_pMainWnd, nullptr);
        EXPECT_EQ(s.app.m_nWidth, 0);
        EXPECT_EQ(s.app.m_bHidden, 0);
        EXPECT_EQ(LightBoxMode, 0);
        EXPECT_EQ(host.PendingCount(), 0u);
    }
    SetLangTextLanguage(2);
}

} // namespace
