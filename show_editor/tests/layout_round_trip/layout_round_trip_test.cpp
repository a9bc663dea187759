// Layout > Edit Layout end to end with the real layout editor: the program
// with the real controller library starts Pannex.exe as its own process and
// waits for it; a driver thread plays the user in the editor (crop, save,
// close, or the editor killed). While the editor runs the main window takes
// no input and a second Edit Layout starts no second editor; afterwards the
// main window takes input again, every message box belongs to a window the
// user can reach, and the project shows what was saved. And a layout larger
// than a project can be, or a file it cannot read, which the real library
// refuses: imported, or in a project opened and saved again.
#include "../shell/shell_test_support.h"

#include "Corvane.h"
#include "fw_modal.h"
#include "fw_process_windows.h"
#include "project_file.h"
#include "project_file_io.h"
#include "resource.h"
#include "../support/tiny_layout.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

using shelltest::CShellSession;
using shelltest::CTempProgramFolder;
using showtest::LayoutBytes;

namespace {

constexpr UINT kPannexCropCommand = 32916; // Pannex: crop the layout to its lamps
// Waits for the editor, at full speed: every wait takes it times the
// sandbox's factor.
constexpr DWORD kEditorTimeout = 40000;

// A 12 x 6 layout of one port whose four lamps sit away from the edges, so
// that cropping it in the editor leaves a 4 x 2 layout.
std::vector<BYTE> InsetLayoutBytes()
{
    return LayoutBytes(12, 6, { { { 3, 2 }, { 4, 2 }, { 5, 2 }, { 6, 3 } } });
}

// A layout made before the layout editor held grids to the suite's
// largest: one cell wider than a project can be.
std::vector<BYTE> TooWideLayoutBytes()
{
    return LayoutBytes(kMaxProjectSide + 1, 2, { { { 0, 0 }, { kMaxProjectSide, 1 } } });
}

void WriteFileBytes(const CString& path, const std::vector<BYTE>& bytes)
{
    FILE* file = _wfopen(path, L"wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) // an empty vector has no data to hand over
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string FileBytes(const CString& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes, 1 << 20)) << CStringA(path).GetString();
    return bytes;
}

// The scripted host, which also notes whether each message box's owner
// could take the user's input when the box came up: enabled, shown and in
// front.
class COwnerCheckingHost : public fwtest::CScriptedUiHost {
public:
    int MessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override
    {
        // The box's own loop has disabled the owner as every modal loop does;
        // a window disabled before the box came stays a fault.
        m_reachableOwners.push_back(hWndOwner != nullptr
            && (::IsWindowEnabled(hWndOwner) || AfxIsDisabledForModalLoop(hWndOwner)) && ::IsWindowVisible(hWndOwner)
            && ::GetForegroundWindow() == hWndOwner);
        return CScriptedUiHost::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    }
    std::vector<bool> m_reachableOwners;
};

enum class EditorEnd {
    CropSaveAndClose,
    Killed,
    CancelNewLayout,
    // After the start (the settings of a new layout taken as they come),
    // File > New twice, each time cancelled in its settings, then closed.
    FileNewCancelledThenClosed,
};

// Plays the user in the layout editor from a thread of its own, since the
// program's thread waits inside the library until the editor has gone.
class CEditorDriver {
public:
    CEditorDriver(HWND program, EditorEnd end)
        : m_program(program)
        , m_end(end)
        , m_thread([this] { Run(); })
    {
    }
    ~CEditorDriver()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<bool> m_done { false };
    bool m_editorShown = false;
    // Whether the editor's main window was shown before its process ended.
    std::atomic<bool> m_frameSeen { false };
    bool m_programDisabled = false; // while the editor ran
    bool m_secondCommandReturned = false;
    size_t m_editorsAfterSecondCommand = 0;
    bool m_endedByItself = false;
    // FileNewCancelledThenClosed: the settings File > New brought, and
    // whether after each Cancel the editor's window was still shown and
    // the program still waited for it.
    int m_newSettingsShown = 0;
    bool m_shownAfterEveryCancel = true;
    bool m_programWaitedThroughout = true;

private:
    void Run()
    {
        HANDLE editor = WaitForEditor();
        if (editor != nullptr) {
            Drive();
            // Watched until the process ends by itself, or the wait is over.
            const DWORD start = ::GetTickCount();
            while (::WaitForSingleObject(editor, 100) != WAIT_OBJECT_0
                && ::GetTickCount() - start < fwtest::TestTimeLimit(kEditorTimeout)) {
                if (fwtest::FindProcessWindow(m_pid, false) != nullptr)
                    m_frameSeen = true;
            }
            m_endedByItself = ::WaitForSingleObject(editor, 0) == WAIT_OBJECT_0;
            ::CloseHandle(editor);
        }
        // Whatever went wrong, no editor outlives the test.
        for (DWORD id : fwtest::ProcessesNamed(L"Pannex.exe")) {
            if (HANDLE left = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
                ::TerminateProcess(left, 1);
                ::WaitForSingleObject(left, 5000);
                ::CloseHandle(left);
            }
        }
        m_done = true;
    }

    HANDLE WaitForEditor()
    {
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < fwtest::TestTimeLimit(kEditorTimeout)) {
            std::vector<DWORD> ids = fwtest::ProcessesNamed(L"Pannex.exe");
            if (!ids.empty()) {
                m_pid = ids.front();
                return ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, m_pid);
            }
            ::Sleep(50);
        }
        return nullptr;
    }

    void Drive()
    {
        if (m_end == EditorEnd::FileNewCancelledThenClosed) {
            DriveFileNewCancelled();
            return;
        }
        if (m_end == EditorEnd::CancelNewLayout) {
            // The new layout's first dialog, cancelled; the editor's main
            // window must not come.
            HWND settings = fwtest::WaitForProcessWindow(m_pid, true, kEditorTimeout);
            m_programDisabled = !::IsWindowEnabled(m_program);
            if (settings != nullptr)
                ::PostMessageW(settings, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        HWND frame = fwtest::WaitForProcessWindow(m_pid, false, kEditorTimeout);
        m_editorShown = frame != nullptr;
        m_programDisabled = !::IsWindowEnabled(m_program);
        // The command once more, as a second click would bring it: it must
        // come back at once and start nothing.
        DWORD_PTR result = 0;
        m_secondCommandReturned = ::SendMessageTimeoutW(m_program, WM_COMMAND, ID_LAYOUT_EDIT, 0, SMTO_NORMAL,
                                      fwtest::TestTimeLimit(10000), &result)
            != 0;
        ::Sleep(500);
        m_editorsAfterSecondCommand = fwtest::ProcessesNamed(L"Pannex.exe").size();
        if (frame == nullptr || m_end == EditorEnd::Killed) {
            if (HANDLE editor = ::OpenProcess(PROCESS_TERMINATE, FALSE, m_pid)) {
                ::TerminateProcess(editor, 1);
                ::CloseHandle(editor);
            }
            return;
        }
        ::PostMessageW(frame, WM_COMMAND, kPannexCropCommand, 0);
        HWND question = fwtest::WaitForProcessWindow(m_pid, true, kEditorTimeout);
        if (question != nullptr) {
            ::PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
            fwtest::PumpUntil([&] { return !::IsWindow(question); }, kEditorTimeout);
        }
        ::PostMessageW(frame, WM_COMMAND, ID_FILE_SAVE, 0);
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
    }

    void DriveFileNewCancelled()
    {
        // A new layout asks for its settings first (an edited one opens its
        // file instead): taken as they come.
        HWND frame = nullptr;
        const DWORD start = ::GetTickCount();
        while (frame == nullptr && ::GetTickCount() - start < fwtest::TestTimeLimit(kEditorTimeout)) {
            if (HWND settings = fwtest::FindProcessWindow(m_pid, true))
                fwtest::ClickProcessButton(settings, IDOK, kEditorTimeout);
            frame = fwtest::FindProcessWindow(m_pid, false);
            ::Sleep(50);
        }
        m_editorShown = frame != nullptr;
        if (frame == nullptr)
            return;
        m_programDisabled = !::IsWindowEnabled(m_program);
        for (int round = 0; round < 2; ++round) {
            ::PostMessageW(frame, WM_COMMAND, ID_FILE_NEW, 0);
            HWND settings = fwtest::WaitForProcessWindow(m_pid, true, kEditorTimeout);
            if (settings == nullptr)
                break;
            ++m_newSettingsShown;
            fwtest::ClickProcessButton(settings, IDCANCEL, kEditorTimeout);
            // The command has run to its end once the editor takes messages
            // again.
            fwtest::ProcessWindowSettled(frame, kEditorTimeout);
            m_shownAfterEveryCancel = m_shownAfterEveryCancel && ::IsWindowVisible(frame);
            m_programWaitedThroughout = m_programWaitedThroughout && !::IsWindowEnabled(m_program);
        }
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
    }

    HWND m_program;
    EditorEnd m_end;
    DWORD m_pid = 0;
    std::thread m_thread;
};

struct LayoutRoundTrip : ::testing::Test {
    CTempProgramFolder folder;
    COwnerCheckingHost ui;
    std::unique_ptr<CShellSession> session;
    CMainFrame* frame = nullptr;
    CDornelDoc* doc = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(fwtest::ProcessesNamed(L"Pannex.exe").empty()) << "an editor of another test still runs";
        ASSERT_TRUE(folder.CopyShippedLanguages());
        folder.WriteSoftConf(L"Vantrel", L"1033");
        session = std::make_unique<CShellSession>();
        frame = session->m_frame;
        ASSERT_NE(frame, nullptr);
        doc = session->Doc();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(session->WaitForLibraryLoader());
        // The program's window as the user has it: shown and in front.
        frame->ShowWindow(SW_SHOW);
        ::SetForegroundWindow(frame->m_hWnd);
        ::SetActiveWindow(frame->m_hWnd);

        // The project takes the inset layout through the layout import.
        const CString source = folder.Path() + L"inset.lpx";
        WriteFileBytes(source, InsetLayoutBytes());
        ui.ExpectFileOpen({ source });
        ui.ExpectMessageBox(IDOK, L" 4 ");
        fwtest::SendCommand(*frame, ID_LAYOUT_IMPORT);
        ASSERT_EQ(doc->m_pixels.GetSize(), 4);
        ASSERT_EQ(doc->m_projectSettings.m_width, 12);
        ASSERT_EQ(doc->m_projectSettings.m_height, 6);
        doc->SetModifiedFlag(FALSE);
    }

    void TearDown() override
    {
        if (frame != nullptr && frame->GetScreen() > 0)
            LEDClearLayout(frame->GetScreen());
        session.reset();
    }

    // A 100 x 50 project with no programs whose layout is the file at
    // layoutPath, written to name in the test folder; its path.
    CString WriteProjectWithLayout(LPCWSTR name, const CString& layoutPath)
    {
        const CString project = folder.Path() + name;
        ProjSet settings;
        settings.m_width = 100;
        settings.m_height = 50;
        settings.m_layoutFile = layoutPath;
        SegmentList none;
        EXPECT_TRUE(WriteProjectFile(none, project, settings));
        return project;
    }

    // The layout bytes a save of the open project stores: the unpacked
    // layout file is deleted before they are read back, so they come from
    // the saved project alone.
    std::string LayoutBytesStoredBySave(const CString& unpacked)
    {
        const CString again = folder.Path() + L"again.LEDX";
        EXPECT_TRUE(doc->OnSaveDocument(again));
        ProjSet read;
        SegmentList segments;
        ::DeleteFileW(unpacked);
        EXPECT_GE(ReadProjectFile(segments, again, read), 1);
        return FileBytes(read.m_layoutFile);
    }

    // Edit Layout (or another layout command) as the menu sends it; returns
    // once the command has finished and the driver has let the editor go.
    void EditLayout(CEditorDriver& driver, UINT command = ID_LAYOUT_EDIT)
    {
        frame->PostMessage(WM_COMMAND, command, 0);
        EXPECT_TRUE(fwtest::PumpUntil([&] { return driver.m_done.load() && ui.PendingCount() == 0; }, 90000));
        fwtest::PumpPending();
    }

    void ExpectTheProgramAnswers()
    {
        EXPECT_TRUE(frame->IsWindowEnabled());
        for (bool reachable : ui.m_reachableOwners)
            EXPECT_TRUE(reachable) << "a message box belonged to a window the user cannot reach or see";
        fwtest::SendCommand(*frame, ID_FOUR_COLOR_BASIC);
        EXPECT_EQ(frame->FourColorMode, 3);
    }
};

TEST_F(LayoutRoundTrip, ACroppedAndSavedLayoutComesBackAndTheProgramAnswers)
{
    ui.ExpectMessageBox(IDOK, L" 4 ");
    CEditorDriver driver(frame->m_hWnd, EditorEnd::CropSaveAndClose);
    EditLayout(driver);

    EXPECT_TRUE(driver.m_editorShown);
    EXPECT_TRUE(driver.m_endedByItself) << "the editor did not close after its save";
    EXPECT_TRUE(driver.m_programDisabled) << "the main window took input while the editor ran";
    EXPECT_TRUE(driver.m_secondCommandReturned) << "a second Edit Layout waited for an editor of its own";
    EXPECT_EQ(driver.m_editorsAfterSecondCommand, 1u);
    EXPECT_EQ(doc->m_projectSettings.m_width, 4);
    EXPECT_EQ(doc->m_projectSettings.m_height, 2);
    EXPECT_EQ(doc->m_pixels.GetSize(), 4);
    EXPECT_EQ(doc->m_projectSettings.m_layoutFile, CString(LEDGetLpxFilePath(frame->GetScreen())));
    EXPECT_TRUE(doc->IsModified());
    ExpectTheProgramAnswers();
}

TEST_F(LayoutRoundTrip, AKilledEditorGivesTheMainWindowBackWithTheLayoutAsItWas)
{
    // Nothing was saved: the user is told so, and nothing is read back.
    ui.ExpectMessageBox(IDOK, L"No layout was saved");
    CEditorDriver driver(frame->m_hWnd, EditorEnd::Killed);
    EditLayout(driver);

    EXPECT_TRUE(driver.m_editorShown);
    EXPECT_TRUE(driver.m_programDisabled);
    EXPECT_EQ(driver.m_editorsAfterSecondCommand, 1u);
    EXPECT_EQ(doc->m_projectSettings.m_width, 12);
    EXPECT_EQ(doc->m_projectSettings.m_height, 6);
    EXPECT_EQ(doc->m_pixels.GetSize(), 4);
    EXPECT_FALSE(doc->IsModified());
    ExpectTheProgramAnswers();
}

// Edit Layout in a project opened without a usable layout starts a new
// layout; Cancel in the layout editor's first dialog opens no editor, and
// the program says that the project still has no layout (it never had one
// to keep).
TEST_F(LayoutRoundTrip, ACancelledNewLayoutOpensNoEditorAndSpeaksOfNoOldLayout)
{
    const std::vector<BYTE> whole = InsetLayoutBytes();
    const CString damaged = folder.Path() + L"damaged.lpx";
    WriteFileBytes(damaged, std::vector<BYTE>(whole.begin(), whole.begin() + whole.size() / 2));
    ui.ExpectFileOpen({ WriteProjectWithLayout(L"damaged.LEDX", damaged) });
    ui.ExpectMessageBox(IDOK, L"The layout saved in damaged.LEDX cannot be read");
    fwtest::SendCommand(*frame, ID_FILE_OPEN);
    ASSERT_FALSE(doc->HasUsableLayout());
    doc->SetModifiedFlag(FALSE);

    ui.ExpectMessageBox(IDOK, L"No layout was saved: the project still has no layout.");
    CEditorDriver driver(frame->m_hWnd, EditorEnd::CancelNewLayout);
    EditLayout(driver);
    EXPECT_TRUE(driver.m_programDisabled);
    EXPECT_TRUE(driver.m_endedByItself) << "the editor stayed after its new layout was cancelled";
    EXPECT_FALSE(driver.m_frameSeen.load()) << "the editor's main window opened";
    EXPECT_EQ(ui.Transcript().back().Find(L"old layout"), -1);
    EXPECT_FALSE(doc->HasUsableLayout());
    EXPECT_EQ(doc->m_pixels.GetSize(), 0);
    EXPECT_FALSE(doc->IsModified());
    ExpectTheProgramAnswers();
}

// New Layout and Edit Layout: in the editor, File > New cancelled in its
// settings keeps the editor's window shown, every time, while the program
// waits for it (its window takes no input); closing the editor gives the
// program back, which says that nothing was saved and keeps its layout.
TEST_F(LayoutRoundTrip, FileNewCancelledInTheEditorKeepsItShownWhileTheProgramWaits)
{
    for (const UINT command : { ID_LAYOUT_NEW, ID_LAYOUT_EDIT }) {
        SCOPED_TRACE(command == ID_LAYOUT_NEW ? "New Layout" : "Edit Layout");
        // The last round's check of the program changed its colour mode.
        doc->SetModifiedFlag(FALSE);
        ui.ExpectMessageBox(IDOK, L"No layout was saved");
        CEditorDriver driver(frame->m_hWnd, EditorEnd::FileNewCancelledThenClosed);
        EditLayout(driver, command);

        EXPECT_TRUE(driver.m_editorShown);
        EXPECT_TRUE(driver.m_programDisabled);
        EXPECT_EQ(driver.m_newSettingsShown, 2) << "File > New asked for no settings";
        EXPECT_TRUE(driver.m_shownAfterEveryCancel) << "the editor's window went while the program waited for it";
        EXPECT_TRUE(driver.m_programWaitedThroughout);
        EXPECT_TRUE(driver.m_endedByItself) << "the editor did not close";
        EXPECT_EQ(doc->m_projectSettings.m_width, 12);
        EXPECT_EQ(doc->m_projectSettings.m_height, 6);
        EXPECT_EQ(doc->m_pixels.GetSize(), 4);
        EXPECT_FALSE(doc->IsModified());
        ExpectTheProgramAnswers();
    }
}

TEST_F(LayoutRoundTrip, ALayoutOfControllersWithMorePortsThanTheSuiteTakesIsRefusedForThem)
{
    // A whole, well-formed layout of one controller of 17 ports (an earlier
    // layout editor saved such): refused, and the message says why and what
    // to do, not that the file is damaged.
    const CString layout = doc->m_projectSettings.m_layoutFile;
    const std::string layoutBefore = FileBytes(layout);
    std::vector<std::vector<POINT>> ports;
    for (LONG p = 0; p < 17; ++p)
        ports.push_back({ { p, 0 } });
    const CString wide = folder.Path() + L"ports17.lpx";
    WriteFileBytes(wide, LayoutBytes(17, 1, ports));
    ui.ExpectFileOpen({ wide });
    ui.ExpectMessageBox(IDOK, L"its controllers have more ports than the show editor and the show preview take");
    fwtest::SendCommand(*frame, ID_LAYOUT_IMPORT);
    EXPECT_EQ(ui.PendingCount(), 0u);
    ASSERT_FALSE(ui.Transcript().empty());
    const CString said = ui.Transcript().back();
    EXPECT_NE(said.Find(wide), -1) << "the message names the file";
    EXPECT_NE(said.Find(L"at most 16 ports"), -1);
    EXPECT_EQ(said.Find(L"damaged"), -1);
    EXPECT_EQ(doc->m_projectSettings.m_layoutFile, layout);
    EXPECT_EQ(FileBytes(layout), layoutBefore);
    EXPECT_EQ(doc->m_pixels.GetSize(), 4);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(LayoutRoundTrip, AnUnreadableLayoutFileIsRefusedAndTheProjectKeepsItsLayoutThroughASave)
{
    const CString layout = doc->m_projectSettings.m_layoutFile;
    const std::string layoutBefore = FileBytes(layout);
    const std::string pixelsBefore = FileBytes(doc->m_pixPath);
    const std::vector<BYTE> whole = InsetLayoutBytes();
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        { "garbage", std::vector<BYTE>(300, 0x5A) },
        { "empty", {} },
        { "cut short", std::vector<BYTE>(whole.begin(), whole.begin() + whole.size() / 2) },
        { "only the magic", std::vector<BYTE>(whole.begin(), whole.begin() + 10) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CString bad = folder.Path() + L"bad.lpx";
        WriteFileBytes(bad, c.bytes);
        ui.ExpectFileOpen({ bad });
        ui.ExpectMessageBox(IDOK, L"cannot be read as a layout");
        fwtest::SendCommand(*frame, ID_LAYOUT_IMPORT);
        EXPECT_EQ(ui.PendingCount(), 0u);
        ASSERT_FALSE(ui.Transcript().empty());
        EXPECT_NE(ui.Transcript().back().Find(bad), -1) << "the message names the file";
        EXPECT_EQ(doc->m_projectSettings.m_layoutFile, layout);
        EXPECT_EQ(doc->m_pixels.GetSize(), 4);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(FileBytes(layout), layoutBefore);
        EXPECT_EQ(FileBytes(doc->m_pixPath), pixelsBefore);
        EXPECT_EQ(::GetFileAttributesW(layout + L".kept"), INVALID_FILE_ATTRIBUTES);
    }

    // A save stores the project's own layout: opened again, it has its lamps.
    const CString project = folder.Path() + L"kept.LEDX";
    ASSERT_TRUE(doc->OnSaveDocument(project));
    ProjSet read;
    SegmentList segments;
    ASSERT_GE(ReadProjectFile(segments, project, read), 1);
    EXPECT_EQ(FileBytes(read.m_layoutFile), layoutBefore);
    ui.ExpectMessageBox(IDOK, L" 4 ");
    ASSERT_TRUE(frame->ApplyLayoutFile(read.m_layoutFile));
    EXPECT_EQ(doc->m_pixels.GetSize(), 4);
}

TEST_F(LayoutRoundTrip, ALayoutFileLargerThanAProjectCanBeIsRefusedAndTheProjectKeepsItsLayout)
{
    // The library takes no such layout into the screen: the project keeps
    // its layout, size and lamps, and its layout file (the screen's exchange
    // file, over which the import copies) and pixel map their bytes.
    const CString layout = doc->m_projectSettings.m_layoutFile;
    const std::string layoutBefore = FileBytes(layout);
    const std::string pixelsBefore = FileBytes(doc->m_pixPath);
    const CString wide = folder.Path() + L"wide.lpx";
    WriteFileBytes(wide, TooWideLayoutBytes());
    ui.ExpectFileOpen({ wide });
    ui.ExpectMessageBox(IDOK, L"at most 4096 x 4096 cells");
    fwtest::SendCommand(*frame, ID_LAYOUT_IMPORT);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_EQ(doc->m_projectSettings.m_layoutFile, layout);
    EXPECT_EQ(doc->m_projectSettings.m_width, 12);
    EXPECT_EQ(doc->m_projectSettings.m_height, 6);
    EXPECT_EQ(doc->m_pixels.GetSize(), 4);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(FileBytes(layout), layoutBefore);
    EXPECT_EQ(FileBytes(doc->m_pixPath), pixelsBefore);
    EXPECT_EQ(::GetFileAttributesW(layout + L".kept"), INVALID_FILE_ATTRIBUTES);
    // The exchange file still holds the project's layout: taken again, it
    // gives the same pixel map.
    ui.ExpectMessageBox(IDOK, L" 4 ");
    ASSERT_TRUE(frame->ApplyLayoutFile(layout));
    EXPECT_EQ(FileBytes(doc->m_pixPath), pixelsBefore);
}

TEST_F(LayoutRoundTrip, AProjectWhoseLayoutIsLargerThanAProjectCanBeOpensWithoutItAndKeepsItWhenSaved)
{
    // A project saved with such a layout (an earlier build took any grid
    // the library read): it opens, the user is told, the project's size
    // stays what the file can hold, and a save stores the layout unchanged.
    const std::vector<BYTE> wideBytes = TooWideLayoutBytes();
    const CString wide = folder.Path() + L"wide.lpx";
    WriteFileBytes(wide, wideBytes);
    ui.ExpectFileOpen({ WriteProjectWithLayout(L"wide.LEDX", wide) });
    ui.ExpectMessageBox(IDOK, L"at most 4096 x 4096 cells");
    fwtest::SendCommand(*frame, ID_FILE_OPEN);
    EXPECT_EQ(ui.PendingCount(), 0u);
    const CString unpacked = doc->m_projectSettings.m_layoutFile;
    EXPECT_EQ(unpacked.Right(9), CString(L"\\wide.lpx"));
    EXPECT_EQ(doc->m_projectSettings.m_width, 100);
    EXPECT_EQ(doc->m_projectSettings.m_height, 50);
    EXPECT_EQ(doc->m_pixels.GetSize(), 0);
    EXPECT_EQ(FileBytes(unpacked), std::string(wideBytes.begin(), wideBytes.end()));

    EXPECT_EQ(LayoutBytesStoredBySave(unpacked), std::string(wideBytes.begin(), wideBytes.end()));
}

} // namespace

namespace {

TEST_F(LayoutRoundTrip, AProjectWhoseLayoutCannotBeReadOpensSaysSoAndKeepsItsBytesWhenSaved)
{
    const std::vector<BYTE> whole = InsetLayoutBytes();
    const std::vector<BYTE> cut(whole.begin(), whole.begin() + whole.size() / 2);
    const CString damaged = folder.Path() + L"damaged.lpx";
    WriteFileBytes(damaged, cut);
    ui.ExpectFileOpen({ WriteProjectWithLayout(L"damaged.LEDX", damaged) });
    ui.ExpectMessageBox(IDOK, L"The layout saved in damaged.LEDX cannot be read");
    fwtest::SendCommand(*frame, ID_FILE_OPEN);
    EXPECT_EQ(ui.PendingCount(), 0u);
    const CString unpacked = doc->m_projectSettings.m_layoutFile;
    EXPECT_EQ(doc->m_pixels.GetSize(), 0);
    EXPECT_EQ(FileBytes(unpacked), std::string(cut.begin(), cut.end()));

    // The user's bytes are kept as they were: a save stores them.
    EXPECT_EQ(LayoutBytesStoredBySave(unpacked), std::string(cut.begin(), cut.end()));
}

} // namespace
