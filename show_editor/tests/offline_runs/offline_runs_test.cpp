// Off-line generation in the running program, many times back to back: the
// hardware settings dialog's generate button drives the real frame engine,
// its worker thread and the real controller library into a new output
// folder each time, with and without the card tool, run to the end or quit
// part-way (close box, Escape, or "No" to the question and on to the end),
// and now and then the project replaced by File > New after its preview
// drew a frame. No run may crash; each leaves its show files and no
// temporary; a temporary that a crashed program left goes with the next run,
// and the user's own files stay. Every file carries the project's own
// layout, whatever the screen's exchange file holds.
#include "../support/program_builders.h"
#include "../support/tiny_layout.h"
#include "../shell/shell_test_support.h"
#include "Corvane.h"
#include "DlgHardSet.h"
#include "frame_engine.h"
#include "hard_set_adapter.h"
#include "player_panel.h"
#include "project_file_io.h"
#include "resource.h"
#include "show_messages.h"

#include <algorithm>
#include <cstring>
#include <vector>

using shelltest::CDialogInitHook;
using shelltest::CFakeServices;
using shelltest::CShellSession;
using shelltest::CTempProgramFolder;

namespace {

// The configuration writer is the program's own; the card tool is an
// outside program, so its start is only counted.
class COutputHost : public COfflineOutputHost {
public:
    void CardwellOpen(const CString& folder) override { m_cardTool.push_back(folder); }
    std::vector<CString> m_cardTool;
};

// The controller screen of the real library and the real hardware dialog;
// the other services stay the recording fakes.
class CRecordingServices : public CFakeServices {
public:
    int NewScreen() override { return CShellServices::NewScreen(); }
    int SetFourColor(int screen, int mode, int whiteValue) override
    {
        return CShellServices::SetFourColor(screen, mode, whiteValue);
    }
    CHardwareSettingsDialog* CreateHardwareDialog(HardwareConfig& config) override
    {
        auto* dialog = new CHardSetAdapter(config);
        dialog->Dialog().SetOutputHost(&m_output);
        return dialog;
    }
    COutputHost m_output;
};

enum class RunEnd {
    kLastFrame, // the generation runs to its last frame
    kCloseBox, // the close box part-way, "Yes" to the question whether to stop
    kEscape, // Escape part-way, "Yes" to the question
    kNotQuit, // the close box part-way, "No", and on to the last frame
};

struct RunCase {
    bool cardTool;
    RunEnd end;
    bool newProject; // File > New (after the preview drew a frame) before the run
};

constexpr RunCase kRuns[] = {
    { false, RunEnd::kLastFrame, false },
    { true, RunEnd::kLastFrame, false },
    { true, RunEnd::kCloseBox, true },
    { false, RunEnd::kEscape, false },
    { true, RunEnd::kLastFrame, true },
    { true, RunEnd::kNotQuit, false },
    { false, RunEnd::kCloseBox, true },
    { true, RunEnd::kEscape, true },
    { false, RunEnd::kNotQuit, true },
    { true, RunEnd::kLastFrame, false },
};

constexpr int kSegmentFrames = 40;
constexpr LPCWSTR kStopQuestion = L"Stop generating the off-line files?";
// The progress at which a run is quit.
constexpr int kQuitAt = 3;

// The run being quit part-way: as the progress report that reaches kQuitAt
// leaves the queue, the user's close (or Escape) is posted to the dialog.
HWND g_quitDialog = nullptr;
UINT g_quitMessage = 0;

LRESULT CALLBACK QuitWhenUnderWay(int code, WPARAM removed, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && removed == PM_REMOVE && msg->message == WM_RECORD_PROGRESS
        && static_cast<int>(msg->wParam) >= kQuitAt && g_quitDialog != nullptr) {
        if (g_quitMessage == WM_CLOSE)
            ::PostMessageW(g_quitDialog, WM_CLOSE, 0, 0);
        else
            ::PostMessageW(g_quitDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        g_quitDialog = nullptr;
    }
    return ::CallNextHookEx(nullptr, code, removed, lParam);
}

// The hook above on this thread while it lives.
class CQuitHook {
public:
    CQuitHook()
        : m_hook(::SetWindowsHookExW(WH_GETMESSAGE, &QuitWhenUnderWay, nullptr, ::GetCurrentThreadId()))
    {
    }
    ~CQuitHook()
    {
        if (m_hook != nullptr)
            ::UnhookWindowsHookEx(m_hook);
        g_quitDialog = nullptr;
    }
    CQuitHook(const CQuitHook&) = delete;
    CQuitHook& operator=(const CQuitHook&) = delete;
    bool Installed() const { return m_hook != nullptr; }

private:
    HHOOK m_hook;
};

std::vector<CString> FilesOf(const CString& folder)
{
    std::vector<CString> names;
    WIN32_FIND_DATAW found {};
    HANDLE search = ::FindFirstFileW(folder + L"\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.emplace_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

bool HasFile(const std::vector<CString>& names, LPCWSTR name)
{
    for (const CString& entry : names)
        if (entry.CompareNoCase(name) == 0)
            return true;
    return false;
}

void WriteFileBytes(const CString& path, const void* data, size_t size)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    file.Write(data, static_cast<UINT>(size));
}

struct OfflineRuns : ::testing::Test {
    CTempProgramFolder folder;
    fwtest::CScriptedUiHost ui;
    CRecordingServices services;

    void SetUp() override
    {
        ASSERT_TRUE(folder.CopyShippedLanguages());
        folder.WriteSoftConf(L"Vantrel", L"1033");
    }

    // Two segments of one solid colour each on the frame's controller
    // screen, whose layout the library holds; not modified.
    static void BuildProject(CDornelDoc& doc, const CString& layout)
    {
        doc.m_projectSettings.m_width = 8;
        doc.m_projectSettings.m_height = 4;
        doc.m_projectSettings.m_frameRate = 25;
        doc.m_projectSettings.m_layoutFile = layout;
        doc.m_filePerSegment = 1;
        for (COLORREF colour : { RGB(255, 0, 0), RGB(0, 0, 255) }) {
            QvSegmentGourp* segment = doc.NewSegment(TRUE, FALSE);
            ProgramView* view = segment->m_views.GetAt(0);
            doc.AddProgramToView(view->m_pNode, showtest::NewSolidEffect(colour, kSegmentFrames));
            doc.RecountViewFrames(view);
            doc.RecountSegmentFrames(segment);
        }
        doc.SetModifiedFlag(FALSE);
    }

    CString TinyLayoutPath() const { return folder.Path() + L"TF\\tiny.lpx"; }

    // The frame shown with its library loaded, holding the tiny layout, and
    // the project of BuildProject on it; null where a step failed (and said
    // so).
    CViewpanel* StartTinyProject(CShellSession& s)
    {
        if (s.m_frame == nullptr || s.Doc() == nullptr) {
            ADD_FAILURE() << "no frame or document";
            return nullptr;
        }
        s.m_frame->ShowWindow(SW_SHOWNORMAL);
        EXPECT_TRUE(s.WaitForLibraryLoader());
        auto* player = dynamic_cast<CViewpanel*>(s.Doc()->m_pViewPanel);
        if (player == nullptr) {
            ADD_FAILURE() << "no player panel";
            return nullptr;
        }
        const CString layout = TinyLayoutPath();
        const std::vector<BYTE> layoutBytes = showtest::TinyLayoutBytes();
        WriteFileBytes(layout, layoutBytes.data(), layoutBytes.size());
        if (LEDSetLayout(s.m_frame->GetScreen(), layout) != 0) {
            ADD_FAILURE() << "the library refused the tiny layout";
            return nullptr;
        }
        BuildProject(*s.Doc(), layout);
        return player;
    }

    // The scan line editor opened from the frame's menu, its window; null
    // when it did not open.
    static CDialog* OpenScanLineEditor(CMainFrame& frame)
    {
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_DOC_ADD_SCAN_LINE, 0), 0);
        CDornelDoc* doc = frame.GetActiveDornelDoc();
        auto* window = doc != nullptr ? dynamic_cast<CDialog*>(doc->m_pScanLineEditor) : nullptr;
        fwtest::PumpPending();
        return window;
    }
};

TEST_F(OfflineRuns, ManyGenerationsBackToBackEndWellAndLeaveNoTemporary)
{
    CShellSession s(services);
    CViewpanel* const player = StartTinyProject(s);
    ASSERT_NE(player, nullptr);
    CMainFrame& frame = *s.m_frame;
    CDornelDoc* const doc = s.Doc();
    CCanvasContainer& engine = player->GetEngine();

    RunCase current {};
    CDialogInitHook hook([&current](CDialog& live) {
        auto* dialog = dynamic_cast<CDlgHardSet*>(&live);
        if (dialog == nullptr)
            return;
        dialog->CheckDlgButton(IDC_HS_CARD_TOOL, current.cardTool ? BST_CHECKED : BST_UNCHECKED);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HS_CARD_TOOL, BN_CLICKED), 0);
        // The configuration files are another command's concern.
        dialog->CheckDlgButton(IDC_HS_WRITE_CONFIG, BST_UNCHECKED);
        dialog->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_HS_GENERATE, BN_CLICKED), 0);
        if (current.end != RunEnd::kLastFrame) {
            g_quitMessage = current.end == RunEnd::kEscape ? WM_COMMAND : WM_CLOSE;
            g_quitDialog = dialog->GetSafeHwnd();
        }
    });
    CQuitHook quitHook;
    ASSERT_TRUE(quitHook.Installed());

    const BYTE stale[] = "frames of a run that crashed";
    const char notes[] = "the user's notes";
    size_t cardToolRuns = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < std::size(kRuns); ++i) {
            current = kRuns[i];
            CString name;
            name.Format(L"run %d.%zu", pass, i);
            SCOPED_TRACE(CStringA(name).GetString());
            if (current.newProject) {
                engine.SeekToFrame(kSegmentFrames + 2);
                frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
                fwtest::PumpPending();
                ASSERT_EQ(doc->m_segments.GetSize(), 0);
                BuildProject(*doc, TinyLayoutPath());
            }
            // A new output folder, with what a crashed run left and a file
            // of the user's.
            const CString output = folder.Path() + name;
            ASSERT_TRUE(::CreateDirectoryW(output, nullptr));
            WriteFileBytes(output + L"\\OFF001.arm.216.saving", stale, sizeof(stale));
            WriteFileBytes(output + L"\\notes.txt", notes, sizeof(notes));

            ui.ExpectFolder(output);
            if (current.end == RunEnd::kCloseBox || current.end == RunEnd::kEscape)
                ui.ExpectMessageBox(IDYES, kStopQuestion);
            if (current.end == RunEnd::kNotQuit)
                ui.ExpectMessageBox(IDNO, kStopQuestion);
            const bool complete = current.end == RunEnd::kLastFrame || current.end == RunEnd::kNotQuit;
            if (complete) {
                ui.ExpectMessageBox(IDOK);
                if (!current.cardTool)
                    ui.ExpectShellOpen();
            }
            frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EXPORT_OFFLINE, 0), 0);
            ASSERT_TRUE(fwtest::PumpUntil([&] { return engine.HasPumpExited() != FALSE; }, 20000));
            fwtest::PumpPending();
            EXPECT_EQ(ENGINE_MODE_PREVIEW, engine.GetMode());
            EXPECT_EQ(ui.PendingCount(), 0u);

            const std::vector<CString> files = FilesOf(output);
            for (const CString& file : files)
                EXPECT_NE(file.Right(7).CompareNoCase(L".saving"), 0) << CStringA(file).GetString();
            EXPECT_TRUE(HasFile(files, L"notes.txt"));
            EXPECT_TRUE(HasFile(files, L"OFF001.arm")) << "the first segment's file is whole";
            if (complete) {
                EXPECT_TRUE(HasFile(files, L"OFF002.arm"));
            }
            if (complete && current.cardTool)
                ++cardToolRuns;
            ASSERT_EQ(services.m_output.m_cardTool.size(), cardToolRuns);
            if (complete && current.cardTool) {
                EXPECT_EQ(services.m_output.m_cardTool.back(), output);
            }
        }
    }
}

// The layout copy at the end of a show file, unmasked: the 10-byte trailer
// (masked with 'Q', 'Z') holds its length and "LAYOUT"; empty when the file
// carries none.
std::vector<BYTE> LayoutCopyOf(const CString& showPath)
{
    std::string file;
    if (!ReadWholeFile(showPath, file, 64u << 20) || file.size() < 10)
        return {};
    std::vector<BYTE> bytes(file.begin(), file.end());
    const auto unmask = [](BYTE* at, size_t count) {
        for (size_t i = 0; i < count; ++i)
            at[i] ^= static_cast<BYTE>(i % 2 == 0 ? 'Q' : 'Z');
    };
    BYTE* trailer = bytes.data() + bytes.size() - 10;
    unmask(trailer, 10);
    if (std::memcmp(trailer + 4, "LAYOUT", 6) != 0)
        return {};
    const size_t length = trailer[0] | (trailer[1] << 8) | (trailer[2] << 16) | (size_t(trailer[3]) << 24);
    if (length + 10 > bytes.size())
        return {};
    std::vector<BYTE> layout(bytes.end() - 10 - static_cast<std::ptrdiff_t>(length), bytes.end() - 10);
    unmask(layout.data(), std::min<size_t>(10, layout.size()));
    return layout;
}

// Another program (a second copy of the program, a layout editor) has put
// its own layout into the screen's exchange file: the show files still
// carry the layout of the project they were made from.
TEST_F(OfflineRuns, EveryFileCarriesTheProjectsOwnLayoutNotTheExchangeFiles)
{
    CShellSession s(services);
    CViewpanel* const player = StartTinyProject(s);
    ASSERT_NE(player, nullptr);
    CMainFrame& frame = *s.m_frame;
    CDornelDoc* const doc = s.Doc();
    const std::vector<BYTE> own = showtest::TinyLayoutBytes();
    // The project holds its layout as an opened project does.
    doc->m_projectSettings.m_layoutBytes.assign(own.begin(), own.end());
    doc->m_projectSettings.m_layoutHeld = true;

    const CString exchange = LEDGetLpxFilePath(frame.GetScreen());
    const std::vector<BYTE> other = showtest::LayoutBytes(60, 40, { { { 1, 1 }, { 2, 1 } }, { { 5, 5 } } });
    ASSERT_NE(other, own);
    WriteFileBytes(exchange, other.data(), other.size());

    CDialogInitHook hook([](CDialog& live) {
        auto* dialog = dynamic_cast<CDlgHardSet*>(&live);
        if (dialog == nullptr)
            return;
        dialog->CheckDlgButton(IDC_HS_CARD_TOOL, BST_UNCHECKED);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HS_CARD_TOOL, BN_CLICKED), 0);
        dialog->CheckDlgButton(IDC_HS_WRITE_CONFIG, BST_UNCHECKED);
        dialog->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_HS_GENERATE, BN_CLICKED), 0);
    });
    const CString output = folder.Path() + L"own layout";
    ASSERT_TRUE(::CreateDirectoryW(output, nullptr));
    ui.ExpectFolder(output);
    ui.ExpectMessageBox(IDOK, L"generated");
    ui.ExpectShellOpen();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EXPORT_OFFLINE, 0), 0);
    CCanvasContainer& engine = player->GetEngine();
    ASSERT_TRUE(fwtest::PumpUntil([&] { return engine.HasPumpExited() != FALSE; }, 20000));
    fwtest::PumpPending();
    EXPECT_EQ(ui.PendingCount(), 0u);

    for (LPCWSTR name : { L"\\OFF001.arm", L"\\OFF002.arm" }) {
        SCOPED_TRACE(CStringA(name).GetString());
        EXPECT_EQ(LayoutCopyOf(output + name), own);
    }
    std::string exchangeNow;
    ASSERT_TRUE(ReadWholeFile(exchange, exchangeNow, 1 << 20));
    EXPECT_EQ(std::vector<BYTE>(exchangeNow.begin(), exchangeNow.end()), other) << "the exchange file was touched";
}

// The engine records the list it plays, an open editor's preview while one
// is open: generate refuses then, and says why. While the hardware dialog is
// up, the editor takes no input: its Cancel and close box end nothing, and
// it ends by its Cancel once the dialog has gone.
TEST_F(OfflineRuns, GenerateIsRefusedWhileAnEditorIsOpenAndTheEditorWaitsForTheDialog)
{
    CShellSession s(services);
    CViewpanel* const player = StartTinyProject(s);
    ASSERT_NE(player, nullptr);
    CMainFrame& frame = *s.m_frame;
    CDornelDoc* const doc = s.Doc();

    CDialog* const window = OpenScanLineEditor(frame);
    ASSERT_NE(window, nullptr);
    CEffectEditor* const editor = doc->m_pScanLineEditor;
    fwtest::PumpPending();

    int shown = 0;
    CDialogInitHook hook([&](CDialog& live) {
        auto* dialog = dynamic_cast<CDlgHardSet*>(&live);
        if (dialog == nullptr)
            return;
        ++shown;
        EXPECT_FALSE(::IsWindowEnabled(window->m_hWnd)) << "the editor takes input";
        fwtest::ClickButton(*window, IDCANCEL);
        window->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        fwtest::PumpPending();
        EXPECT_EQ(doc->m_pScanLineEditor, editor) << "the editor went";
        dialog->CheckDlgButton(IDC_HS_WRITE_CONFIG, BST_UNCHECKED);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HS_GENERATE, BN_CLICKED), 0);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    ui.ExpectMessageBox(IDOK, L"Close the open editor");
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EXPORT_OFFLINE, 0), 0);
    fwtest::PumpPending();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_EQ(ENGINE_MODE_PREVIEW, player->GetEngine().GetMode());
    EXPECT_TRUE(doc->GetOfflineFolder().IsEmpty()) << "a recording was started";

    ASSERT_TRUE(::IsWindowEnabled(window->m_hWnd));
    fwtest::ClickButton(*window, IDCANCEL);
    EXPECT_TRUE(fwtest::PumpUntil([&] { return doc->m_pScanLineEditor == nullptr; }, 3000));
    EXPECT_EQ(doc->m_segments.GetSize(), 2);
}

// Export AVI with an editor open is refused as Generate is: the engine
// records the list it plays, which is then the editor's one-segment preview,
// not the project. Nothing is asked or started; the editor stays.
TEST_F(OfflineRuns, ExportAviIsRefusedWhileAnEditorIsOpen)
{
    CShellSession s(services);
    CViewpanel* const player = StartTinyProject(s);
    ASSERT_NE(player, nullptr);
    CMainFrame& frame = *s.m_frame;
    CDornelDoc* const doc = s.Doc();
    CDialog* const window = OpenScanLineEditor(frame);
    ASSERT_NE(window, nullptr);

    int dialogs = 0;
    {
        CDialogInitHook hook([&](CDialog&) { ++dialogs; });
        ui.ExpectMessageBox(IDOK, L"before exporting the AVI file");
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EXPORT_AVI, 0), 0);
        fwtest::PumpPending();
    }
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(ENGINE_MODE_PREVIEW, player->GetEngine().GetMode());
    EXPECT_NE(doc->m_pScanLineEditor, nullptr);

    fwtest::ClickButton(*window, IDCANCEL);
    EXPECT_TRUE(fwtest::PumpUntil([&] { return doc->m_pScanLineEditor == nullptr; }, 3000));
}

// The question whether to stop is asked in the user's language (French
// here), with the program's caption, while the run stands still: a box
// takes its own messages while it is up, and nothing is rendered or written
// meanwhile. "No" lets the run go on to its end and its success message.
class CQuestionHost : public fwtest::CScriptedUiHost {
public:
    int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) override
    {
        if ((type & MB_YESNO) == MB_YESNO && m_engine != nullptr) {
            m_captions.emplace_back(caption != nullptr ? caption : L"");
            const int before = m_engine->GetRunningFrame();
            m_heldWhileAsked = m_engine->IsRunHeld() != FALSE;
            // As long as a few frames of the run take.
            fwtest::PumpFor(300);
            m_framesWhileAsked = m_engine->GetRunningFrame() - before;
        }
        return CScriptedUiHost::MessageBox(owner, text, caption, type);
    }
    CCanvasContainer* m_engine = nullptr;
    std::vector<CString> m_captions;
    bool m_heldWhileAsked = false;
    int m_framesWhileAsked = -1;
};

TEST_F(OfflineRuns, TheQuestionWhetherToStopIsAskedInTheUsersLanguageWhileTheRunWaits)
{
    ASSERT_TRUE(folder.CopyShippedLanguageFolders());
    folder.WriteSoftConf(L"Vantrel", L"1036");
    CQuestionHost host;
    CShellSession s(services);
    CViewpanel* const player = StartTinyProject(s);
    ASSERT_NE(player, nullptr);
    CMainFrame& frame = *s.m_frame;
    CCanvasContainer& engine = player->GetEngine();
    host.m_engine = &engine;

    CDialogInitHook hook([](CDialog& live) {
        auto* dialog = dynamic_cast<CDlgHardSet*>(&live);
        if (dialog == nullptr)
            return;
        dialog->CheckDlgButton(IDC_HS_CARD_TOOL, BST_UNCHECKED);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HS_CARD_TOOL, BN_CLICKED), 0);
        dialog->CheckDlgButton(IDC_HS_WRITE_CONFIG, BST_UNCHECKED);
        dialog->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_HS_GENERATE, BN_CLICKED), 0);
        // The close box once the run is under way.
        dialog->PostMessage(WM_CLOSE);
    });

    const CString output = folder.Path() + L"asked";
    ASSERT_TRUE(::CreateDirectoryW(output, nullptr));
    host.ExpectFolder(output);
    host.ExpectMessageBox(IDNO, L"Arrêter la génération des fichiers hors ligne ?");
    host.ExpectMessageBox(IDOK, L"Les fichiers hors ligne ont été générés.");
    host.ExpectShellOpen();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EXPORT_OFFLINE, 0), 0);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return engine.HasPumpExited() != FALSE; }, 20000));
    fwtest::PumpPending();
    EXPECT_EQ(host.PendingCount(), 0u);
    ASSERT_EQ(host.m_captions.size(), 1u);
    EXPECT_FALSE(host.m_captions[0].IsEmpty()) << "the system would caption it \"Error\"";
    EXPECT_TRUE(host.m_heldWhileAsked);
    EXPECT_EQ(host.m_framesWhileAsked, 0) << "the run went on while the user was asked";
    EXPECT_FALSE(engine.IsRunHeld());
    const std::vector<CString> files = FilesOf(output);
    EXPECT_TRUE(HasFile(files, L"OFF001.arm"));
    EXPECT_TRUE(HasFile(files, L"OFF002.arm")) << "the run did not go on to its end";
}

} // namespace
