// The project an editor previews into and edits does not go from under it:
// File > New, File > Open, a recent file, the close box and File > Exit first
// end every open editor as its Cancel ends it (the animation browser hides),
// with the preview playing, after the save question has been answered "No".
// Nothing of the editor, its preview list or the engine's timer outlives
// the project; a close notice still on its way finds nothing to take back;
// and a path the user cancels at the save question leaves the editor open,
// playing, and ending by its own OK, Cancel or close box. While a box,
// picker or dialog of an editor or of the main window is up, no other
// window of the program takes a command that would end what it holds.
#include "../effect_plus/one_stop_strip.h"
#include "../media_editors/media_session.h"

#include "color_template.h"
#include "color_strips.h"
#include "dlg_ani_preview.h"
#include "dlg_effect_plus.h"
#include "editors2_resource.h"
#include "effect_editors_resource.h"
#include "effect_plus_resource.h"
#include "fw_dialog_driver.h"
#include "frame_engine.h"
#include "media_editors_resource.h"
#include "player_panel.h"
#include "resource.h"
#include "show_messages.h"
#include "tile_view.h"
#include "words_editor_resource.h"

#include <functional>
#include <utility>

using fwtest::PumpFor;
using fwtest::PumpPending;
using mediatest::Choose;

namespace {

enum class Path { New, Open, Recent, CloseBox, Exit };

struct PathCase {
    Path path;
    const char* name;
    const char* tag; // of the test's name
};

constexpr PathCase kPaths[] = {
    { Path::New, "File > New", "FileNew" },
    { Path::Open, "File > Open", "FileOpen" },
    { Path::Recent, "a recent file", "RecentFile" },
    { Path::CloseBox, "the close box", "CloseBox" },
    { Path::Exit, "File > Exit", "FileExit" },
};

struct EditorKind {
    const char* name;
    UINT command;
    CEffectEditor* CDornelDoc::*slot;
    int dialogId;
};

const EditorKind kKinds[] = {
    { "colour effect", ID_COLOR_EFFECT_BUTTON, &CDornelDoc::m_pColourEffectEditor, IDD_EDITOR_COLOR_EFFECT },
    { "scan line", ID_DOC_ADD_SCAN_LINE, &CDornelDoc::m_pScanLineEditor, IDD_EDITOR_SCAN_LINE },
    { "colourful text", ID_DOC_ADD_COLORFUL_WORDS, &CDornelDoc::m_pWordsEditor, IDD_EDITOR_COLORFUL_WORDS },
    { "Zazez Urad", ID_DOC_ADD_COLOR_PLUS, &CDornelDoc::m_pColorPlusEditor, IDD_EDITOR_COLOR_PLUS },
    { "flicker dot", ID_DOC_ADD_FLICKER_STAR, &CDornelDoc::m_pFlickerEditor, IDD_EDITOR_FLICKER_DOT },
    { "video import", ID_DOC_ADD_VIDEO, &CDornelDoc::m_pVideoEditor, IDD_EDITOR_VIDEO },
    { "image show", ID_DOC_ADD_IMAGE_SHOW, &CDornelDoc::m_pImageShowEditor, IDD_EDITOR_IMAGE_SHOW },
    { "animation browser", ID_DOC_BUILT_IN_EFFECTS, &CDornelDoc::m_pAnimationBrowser, 0 },
};

struct EditorLifetime : mediatest::MediaSession {
    // Another saved project, of another size, with one segment.
    CString otherProject;
    CString clip;
    HWND frameWindow = nullptr;

    void SetUp() override
    {
        MediaSession::SetUp();
        if (HasFatalFailure())
            return;
        clip = WriteClip(L"clip.avi", 20);
        otherProject = folder.Path() + L"other.LEDX";
        doc->m_projectSettings.m_width = 80;
        doc->m_projectSettings.m_height = 20;
        doc->NewSegment(TRUE, TRUE);
        ASSERT_TRUE(doc->OnSaveDocument(otherProject));
        Restart();
    }

    // A fresh program (the close box and Exit end the last one) showing a
    // modified project of 200 x 50 with one segment.
    void Restart()
    {
        if (session != nullptr && ::IsWindow(frameWindow)) {
            doc->SetModifiedFlag(FALSE);
            for (const EditorKind& kind : kKinds)
                if (kind.dialogId != 0 && doc->*kind.slot != nullptr)
                    CloseWith(doc->*kind.slot, IDCANCEL);
        }
        session.reset();
        ProgramFixture::SetUp();
        if (HasFatalFailure())
            return;
        frameWindow = session->m_frame->m_hWnd;
        session->m_frame->SetWindowPos(nullptr, 0, 0, 1000, 720, SWP_NOZORDER | SWP_NOACTIVATE);
        session->m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        PumpPending();
        PreviewOnlyInTheBrowser(clip);
        // The colour effect gets a strip from a gradient of two colours.
        auto* gradient = new ColorTemplate;
        gradient->m_colors.Add(RGB(255, 0, 0));
        gradient->m_colors.Add(RGB(0, 0, 255));
        doc->m_colourTemplates.Add(gradient);
        MakeModifiedProject();
    }

    void MakeModifiedProject()
    {
        if (doc->m_segments.GetSize() == 0)
            doc->NewSegment(TRUE, TRUE);
        doc->SetModifiedFlag(TRUE);
    }

    // Opens the editor for a new program and has its preview play.
    CWnd* OpenPlaying(const EditorKind& kind)
    {
        if (kind.command == ID_DOC_ADD_VIDEO)
            ui.ExpectFileOpen({ clip });
        if (kind.command == ID_DOC_ADD_IMAGE_SHOW)
            ui.ExpectFileOpen(
                { WritePicture(L"pic01.png", RGB(160, 0, 80)), WritePicture(L"pic02.png", RGB(0, 80, 160)) });
        Command(kind.command);
        auto* editor = dynamic_cast<CWnd*>(doc->*kind.slot);
        if (editor == nullptr)
            return nullptr;
        if (kind.command == ID_COLOR_EFFECT_BUTTON) {
            Choose(*editor, IDC_CE_STYLE, 0);
            editor->SendMessage(WM_TILE_SELECTED, 0, 0);
        } else if (kind.command == ID_DOC_ADD_COLOR_PLUS) {
            // A gradient of two colours, four lamps wide, as the palette gives.
            auto* plus = static_cast<CDlgEffectPlus*>(editor);
            plus->ChangeColors([](ColorStripList& list) {
                FreeColorStrips(list);
                list.Add(OneStopStrip(ColorTemplateEx::MODE_GRADIENT, 4, { RGB(255, 0, 0), RGB(0, 0, 255) }));
            });
            fwtest::PumpUntil([&] { return plus->CurrentItem()->m_colorCount == 4; }, 3000);
        } else if (kind.command == ID_DOC_BUILT_IN_EFFECTS) {
            auto* browser = static_cast<CDlgAniPreview*>(editor);
            if (browser->m_pBuiltIn != nullptr)
                browser->m_pBuiltIn->SendMessage(WM_TILE_CLICKED, 0, 0);
        }
        PumpPending();
        if (doc->m_playState != PLAY_PLAYING)
            Command(ID_DOC_PLAY);
        // Frames of the preview are shown before the project goes.
        PumpFor(150);
        return editor;
    }

    int ProgramCount() const
    {
        int count = 0;
        for (INT_PTR i = 0; i < doc->m_segments.GetSize(); ++i) {
            const ProgramViewList& views = doc->GetSegment(static_cast<int>(i))->m_views;
            for (INT_PTR v = 0; v < views.GetSize(); ++v)
                count += static_cast<int>(views.GetAt(v)->m_programs.GetSize());
        }
        return count;
    }

    CCanvasContainer& Engine() const { return static_cast<CViewpanel*>(doc->m_pViewPanel)->GetEngine(); }

    // Whether the engine's play timer runs (it is stopped by the look).
    bool EngineTimerRan() const { return ::KillTimer(Engine().GetSafeHwnd(), kPlayTimerId) != FALSE; }

    // Ticks that were on their way when the project went.
    void TickEngine() const
    {
        for (int i = 0; i < 3; ++i)
            Engine().SendMessage(WM_TIMER, kPlayTimerId, 0);
    }

    // Takes the path; the save question is answered with answer.
    void Take(Path path, int answer)
    {
        // The file is chosen before the question comes.
        if (path == Path::Open)
            ui.ExpectFileOpen({ otherProject });
        ui.ExpectMessageBox(answer);
        Send(path);
    }

    // Sends the path to the main window as its menu, its close box or the
    // recent file list gives it.
    void Send(Path path)
    {
        switch (path) {
        case Path::New:
            Command(ID_FILE_NEW);
            break;
        case Path::Open:
            Command(ID_FILE_OPEN);
            break;
        case Path::Recent:
            if (session->m_app.m_pRecentFileList == nullptr)
                session->m_app.m_pRecentFileList = new CRecentFileList(0, L"Recent File List", L"File%d", 4);
            session->m_app.m_pRecentFileList->Add(otherProject);
            Command(ID_FILE_MRU_FILE1);
            // Nothing of the list is written when the program ends.
            if (::IsWindow(frameWindow)) {
                delete session->m_app.m_pRecentFileList;
                session->m_app.m_pRecentFileList = nullptr;
            }
            break;
        case Path::CloseBox:
            session->m_frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Path::Exit:
            Command(ID_APP_EXIT);
            break;
        }
    }

    // While a modal child of editor is up: the main window and the editor
    // take no input, and every path that would end the editor does nothing.
    void TryEveryPath(CWnd& editor, const EditorKind& kind)
    {
        ++whileUp;
        EXPECT_FALSE(::IsWindowEnabled(frameWindow)) << "the main window takes input";
        EXPECT_FALSE(::IsWindowEnabled(editor.m_hWnd)) << "the editor takes input";
        // Unmodified, nothing asks before the project goes.
        doc->SetModifiedFlag(FALSE);
        for (const PathCase& p : kPaths) {
            SCOPED_TRACE(p.name);
            Send(p.path);
            PumpPending();
            ASSERT_TRUE(::IsWindow(frameWindow)) << "the program closed";
            ASSERT_EQ(dynamic_cast<CWnd*>(doc->*kind.slot), &editor) << "the editor went";
            EXPECT_TRUE(::IsWindowVisible(editor.m_hWnd));
        }
    }

    // While a modal child of the main window is up: the open editor takes no
    // input, and its Cancel, OK and close box do nothing.
    void PressEveryEnding(CWnd& editor, const EditorKind& kind)
    {
        ++whileUp;
        EXPECT_FALSE(::IsWindowEnabled(frameWindow));
        EXPECT_FALSE(::IsWindowEnabled(editor.m_hWnd)) << "the editor takes input";
        const INT_PTR segments = doc->m_segments.GetSize();
        fwtest::ClickButton(editor, IDCANCEL);
        fwtest::ClickButton(editor, IDOK);
        editor.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        PumpPending();
        EXPECT_EQ(dynamic_cast<CWnd*>(doc->*kind.slot), &editor) << "the editor went";
        EXPECT_TRUE(::IsWindowVisible(editor.m_hWnd));
        EXPECT_EQ(doc->m_segments.GetSize(), segments);
    }

    // Ends the editor a row opened, by its Cancel.
    void EndByCancel(CWnd& editor, const EditorKind& kind)
    {
        EXPECT_TRUE(::IsWindowEnabled(frameWindow)) << "the main window stays disabled";
        EXPECT_TRUE(::IsWindowEnabled(editor.m_hWnd)) << "the editor stays disabled";
        if (kind.dialogId == 0)
            fwtest::ClickButton(editor, IDCANCEL);
        else
            EXPECT_TRUE(CloseWith(doc->*kind.slot, IDCANCEL));
        PumpPending();
        MakeModifiedProject();
    }

    int whileUp = 0;
};

// Each path a test of its own (a fresh program for each editor kind where
// the path ends it), so that the paths run side by side.
struct EveryPathThatReplacesOrFreesTheProject : EditorLifetime, ::testing::WithParamInterface<PathCase> { };

TEST_P(EveryPathThatReplacesOrFreesTheProject, FirstEndsEveryEditorAsItsCancelDoes)
{
    const PathCase& p = GetParam();
    for (const EditorKind& kind : kKinds) {
        SCOPED_TRACE(std::string(kind.name) + ", " + p.name);
        CWnd* editor = OpenPlaying(kind);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(doc->m_playState, PLAY_PLAYING) << "the preview does not play";
        ASSERT_EQ(doc->m_listSelector, 0);
        const HWND editorWindow = editor->m_hWnd;
        const HWND frame = frameWindow;

        Take(p.path, IDNO);
        EXPECT_EQ(ui.PendingCount(), 0u) << "the save question was not asked";
        if (p.path == Path::CloseBox || p.path == Path::Exit) {
            EXPECT_FALSE(::IsWindow(frame)) << "the program did not close";
            EXPECT_FALSE(::IsWindow(editorWindow));
            MSG quit;
            ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            PumpPending();
            Restart();
            ASSERT_FALSE(HasFatalFailure());
            continue;
        }

        if (kind.dialogId == 0) {
            EXPECT_EQ(dynamic_cast<CWnd*>(doc->*kind.slot), editor) << "the browser stays for the next command";
            EXPECT_FALSE(::IsWindowVisible(editorWindow)) << "the browser is still shown";
        } else {
            EXPECT_EQ(doc->*kind.slot, nullptr) << "the editor stays open";
            EXPECT_FALSE(::IsWindow(editorWindow));
        }
        EXPECT_EQ(doc->m_listSelector, 1) << "the engine still plays the preview list";
        EXPECT_EQ(doc->m_previewSegments.GetSize(), 0);
        EXPECT_EQ(doc->m_playState, PLAY_STOPPED);
        EXPECT_FALSE(EngineTimerRan()) << "the engine's timer still reads the lists";
        TickEngine();
        PumpFor(100);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->m_segments.GetSize(), p.path == Path::New ? 0 : 1);
        EXPECT_EQ(doc->m_projectSettings.m_width, p.path == Path::New ? 200 : 80);

        // The user makes a segment; a close notice of the editor still on
        // its way takes nothing back.
        doc->NewSegment(TRUE, TRUE);
        const INT_PTR segments = doc->m_segments.GetSize();
        session->m_frame->SendMessage(WM_EFFECT_DIALOG_CLOSED, static_cast<WPARAM>(kind.dialogId), 0);
        EXPECT_EQ(doc->m_segments.GetSize(), segments) << "the user's segment went";
        EXPECT_EQ(doc->m_listSelector, 1);
        MakeModifiedProject();
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, EveryPathThatReplacesOrFreesTheProject, ::testing::ValuesIn(kPaths),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.tag); });

// An editor opened on a program of the project ends before that program goes.
TEST_F(EditorLifetime, AnEditorOfAProgramOfTheProjectEndsBeforeTheProgramGoes)
{
    const EditorKind& colour = kKinds[0];
    for (Path path : { Path::New, Path::Open, Path::Recent }) {
        SCOPED_TRACE(static_cast<int>(path));
        ASSERT_NE(OpenPlaying(colour), nullptr);
        ASSERT_TRUE(CloseWith(doc->m_pColourEffectEditor, IDOK));
        // The program the editor added is selected, as a click in the tree does.
        Program* added = nullptr;
        for (INT_PTR s = 0; s < doc->m_segments.GetSize() && added == nullptr; ++s) {
            ProgramView* view = CDornelDoc::GetSegmentView(0, doc->GetSegment(static_cast<int>(s)));
            if (view != nullptr && view->m_programs.GetSize() > 0) {
                added = view->m_programs.GetAt(0);
                doc->m_currentSegment = static_cast<int>(s) + 1;
                doc->m_pCurrentViewNode = view->m_pNode;
                doc->m_pSelectedNode = added->m_pNode;
            }
        }
        ASSERT_NE(added, nullptr);
        Command(ID_DOC_EDIT_MATERIAL);
        auto* editor = dynamic_cast<CWnd*>(doc->m_pColourEffectEditor);
        ASSERT_NE(editor, nullptr);
        ASSERT_GT(doc->m_editSegment, 0);
        Command(ID_DOC_PLAY);
        ASSERT_EQ(doc->m_playState, PLAY_PLAYING);
        PumpFor(150);

        Take(path, IDNO);
        EXPECT_EQ(ui.PendingCount(), 0u);
        EXPECT_EQ(doc->m_pColourEffectEditor, nullptr);
        EXPECT_EQ(doc->m_editSegment, -1);
        EXPECT_EQ(doc->m_listSelector, 1);
        EXPECT_FALSE(EngineTimerRan());
        TickEngine();
        MakeModifiedProject();
    }
}

// Cancel at the save question keeps the project and the editors: the editor
// still previews and ends by its own OK, Cancel or close box.
TEST_F(EditorLifetime, ACancelledPathLeavesTheEditorOpenAndPlaying)
{
    enum class Ending { Ok, Cancel, CloseBox };
    // Each kind against one path in turn, each path against several kinds.
    for (size_t k = 0; k < std::size(kKinds) * 2; ++k) {
        const EditorKind& kind = kKinds[k % std::size(kKinds)];
        const PathCase& p = kPaths[k % std::size(kPaths)];
        SCOPED_TRACE(std::string(kind.name) + ", " + p.name);
        CWnd* editor = OpenPlaying(kind);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(doc->m_playState, PLAY_PLAYING);
        const INT_PTR segments = doc->m_segments.GetSize();

        Take(p.path, IDCANCEL);
        EXPECT_EQ(ui.PendingCount(), 0u);
        ASSERT_TRUE(::IsWindow(frameWindow)) << "the program closed";
        EXPECT_EQ(dynamic_cast<CWnd*>(doc->*kind.slot), editor);
        EXPECT_TRUE(editor->IsWindowVisible());
        EXPECT_EQ(doc->m_listSelector, 0);
        EXPECT_EQ(doc->m_playState, PLAY_PLAYING);
        EXPECT_EQ(doc->m_segments.GetSize(), segments);
        EXPECT_TRUE(doc->IsModified());
        TickEngine();

        // First OK where the editor's settings give a program without asking
        // more, else Cancel; then the close box.
        const bool okTakes = kind.command == ID_COLOR_EFFECT_BUTTON || kind.command == ID_DOC_ADD_VIDEO;
        const Ending ending = k >= std::size(kKinds) ? Ending::CloseBox : okTakes ? Ending::Ok : Ending::Cancel;
        const int programsBefore = ProgramCount();
        if (kind.dialogId == 0) {
            fwtest::ClickButton(*editor, IDCANCEL);
            EXPECT_FALSE(editor->IsWindowVisible());
        } else if (ending == Ending::CloseBox) {
            editor->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(fwtest::PumpUntil([&] { return doc->*kind.slot == nullptr; }, 3000));
        } else {
            EXPECT_TRUE(CloseWith(doc->*kind.slot, ending == Ending::Ok ? IDOK : IDCANCEL));
        }
        PumpPending();
        EXPECT_EQ(doc->m_listSelector, 1);
        EXPECT_EQ(doc->m_previewSegments.GetSize(), 0);
        EXPECT_EQ(doc->m_playState, PLAY_STOPPED);
        EXPECT_EQ(ProgramCount(), programsBefore + (ending == Ending::Ok ? 1 : 0));
        MakeModifiedProject();
    }
}

using Kind = fwtest::CScriptedUiHost::Kind;

// Runs whileUp when the next prompt comes, before the test's scripted host
// answers it: what the user could do while the box or picker is up.
class CWhileUpHost : public CUiHost {
public:
    explicit CWhileUpHost(std::function<void()> whileUp)
        : m_whileUp(std::move(whileUp))
        , m_pScripted(AfxSetUiHost(this))
    {
    }
    ~CWhileUpHost() override { AfxSetUiHost(m_pScripted); }
    CWhileUpHost(const CWhileUpHost&) = delete;
    CWhileUpHost& operator=(const CWhileUpHost&) = delete;

    int MessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override
    {
        Up();
        return m_pScripted->MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    }
    BOOL FileDialog(CFileDialogRequest& request) override
    {
        Up();
        return m_pScripted->FileDialog(request);
    }
    BOOL PickFolder(HWND hWndOwner, LPCTSTR lpszTitle, CString& strFolder) override
    {
        Up();
        return m_pScripted->PickFolder(hWndOwner, lpszTitle, strFolder);
    }
    BOOL PickColor(HWND hWndOwner, COLORREF& color, DWORD dwFlags) override
    {
        Up();
        return m_pScripted->PickColor(hWndOwner, color, dwFlags);
    }
    BOOL PickFont(HWND hWndOwner, LOGFONT& logFont, COLORREF& color, DWORD dwFlags) override
    {
        Up();
        return m_pScripted->PickFont(hWndOwner, logFont, color, dwFlags);
    }
    BOOL ShellOpen(
        HWND hWndOwner, LPCTSTR lpszFile, LPCTSTR lpszParameters, LPCTSTR lpszDirectory, int nShowCmd) override
    {
        return m_pScripted->ShellOpen(hWndOwner, lpszFile, lpszParameters, lpszDirectory, nShowCmd);
    }
    BOOL StartProcess(const CProcessRequest& request, DWORD* pExitCode) override
    {
        return m_pScripted->StartProcess(request, pExitCode);
    }

private:
    void Up()
    {
        if (std::function<void()> whileUp = std::exchange(m_whileUp, nullptr))
            whileUp();
    }
    std::function<void()> m_whileUp;
    CUiHost* m_pScripted;
};

// Raises a modal child of an editor as the user does; whileUp runs while it
// is up, before it is answered.
using RaiseChild = void (*)(EditorLifetime& t, CWnd& editor, const std::function<void()>& whileUp);

void RaiseDialog(CWnd& editor, const std::function<void()>& whileUp, const std::function<void()>& raise)
{
    fwtest::CDialogDriver driver([&](CDialog& dialog) {
        whileUp();
        dialog.EndDialog(IDCANCEL);
    });
    raise();
    EXPECT_TRUE(driver.Driven()) << "no dialog came";
    (void)editor;
}

struct EditorChild {
    size_t kind; // in kKinds
    const char* name;
    RaiseChild raise;
};

const EditorChild kEditorChildren[] = {
    { 0, "the colour-template picker of its menu",
        [](EditorLifetime&, CWnd& editor, const std::function<void()>& whileUp) {
            RaiseDialog(editor, whileUp, [&] { fwtest::SendCommand(editor, ID_CE_TEMPLATE_PICKER); });
        } },
    { 1, "a colour picker",
        [](EditorLifetime& t, CWnd& editor, const std::function<void()>& whileUp) {
            t.ui.ExpectColor(RGB(0, 200, 0));
            const CWhileUpHost up(whileUp);
            fwtest::ClickButton(editor, IDC_SL_BACK_COLOR);
        } },
    { 2, "the font picker",
        [](EditorLifetime& t, CWnd& editor, const std::function<void()>& whileUp) {
            t.ui.ExpectCancel(Kind::Font);
            const CWhileUpHost up(whileUp);
            fwtest::ClickButton(editor, IDC_CW_FONT);
        } },
    { 3, "the colour-template picker of its button",
        [](EditorLifetime&, CWnd& editor, const std::function<void()>& whileUp) {
            RaiseDialog(editor, whileUp, [&] { fwtest::ClickButton(editor, IDC_EP_TEMPLATE); });
        } },
    { 4, "a colour picker",
        [](EditorLifetime& t, CWnd& editor, const std::function<void()>& whileUp) {
            t.ui.ExpectColor(RGB(0, 200, 0));
            const CWhileUpHost up(whileUp);
            fwtest::ClickButton(editor, IDC_FD_BACK_COLOR);
        } },
    { 5, "the refusal box of its OK",
        [](EditorLifetime& t, CWnd& editor, const std::function<void()>& whileUp) {
            editor.SetDlgItemText(IDC_VC_START, L"0");
            t.ui.ExpectMessageBox(IDOK);
            const CWhileUpHost up(whileUp);
            fwtest::ClickButton(editor, IDOK);
        } },
    { 6, "the file dialog of its pictures",
        [](EditorLifetime& t, CWnd& editor, const std::function<void()>& whileUp) {
            t.ui.ExpectCancel(Kind::FileOpen);
            const CWhileUpHost up(whileUp);
            fwtest::ClickButton(editor, IDC_IMS_CHOOSE_FILES);
        } },
    { 7, "the folder picker of its add tab",
        [](EditorLifetime& t, CWnd& editor, const std::function<void()>& whileUp) {
            t.ui.ExpectCancel(Kind::Folder);
            const CWhileUpHost up(whileUp);
            auto& browser = static_cast<CDlgAniPreview&>(editor);
            browser.m_tab.SetCurSel(browser.AddTabIndex());
            NMHDR change {};
            change.hwndFrom = browser.m_tab.m_hWnd;
            change.idFrom = IDC_AP_TAB;
            change.code = TCN_SELCHANGE;
            editor.SendMessage(WM_NOTIFY, IDC_AP_TAB, reinterpret_cast<LPARAM>(&change));
        } },
};

// A question or dialog of the main window on the segment made for the
// editor's program, raised as the user does.
using RaiseMainChild = void (*)(EditorLifetime& t, const std::function<void()>& whileUp);

const std::pair<const char*, RaiseMainChild> kMainChildren[] = {
    { "the delete question",
        [](EditorLifetime& t, const std::function<void()>& whileUp) {
            t.ui.ExpectMessageBox(IDNO);
            const CWhileUpHost up(whileUp);
            t.Command(ID_DOC_DELETE_NODE);
        } },
    { "the rename dialog",
        [](EditorLifetime& t, const std::function<void()>& whileUp) {
            RaiseDialog(*t.session->m_frame, whileUp, [&] { t.Command(ID_DOC_RENAME_NODE); });
        } },
    { "the time-trigger dialog",
        [](EditorLifetime& t, const std::function<void()>& whileUp) {
            RaiseDialog(*t.session->m_frame, whileUp, [&] { t.doc->EditSegmentTimeTrigger(1); });
        } },
};

// A box, picker or dialog of an editor leaves no window of the program to
// end the editor (or free its project) under the handler that waits for it.
TEST_F(EditorLifetime, NoPathEndsAnEditorWhileItsBoxOrPickerIsUp)
{
    for (const EditorChild& child : kEditorChildren) {
        const EditorKind& kind = kKinds[child.kind];
        SCOPED_TRACE(std::string(kind.name) + ", " + child.name);
        CWnd* editor = OpenPlaying(kind);
        ASSERT_NE(editor, nullptr);
        whileUp = 0;
        child.raise(*this, *editor, [&] { TryEveryPath(*editor, kind); });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(whileUp, 1) << "the child did not come";
        EXPECT_EQ(ui.PendingCount(), 0u);
        ASSERT_EQ(dynamic_cast<CWnd*>(doc->*kind.slot), editor);
        EndByCancel(*editor, kind);
    }
}

// A question or dialog of the main window leaves no editor to end itself
// (and take back the segment the question is about) under it.
TEST_F(EditorLifetime, NoEditorEndsWhileAQuestionOrDialogOfTheMainWindowIsUp)
{
    for (const EditorKind& kind : kKinds) {
        for (const auto& [name, raise] : kMainChildren) {
            SCOPED_TRACE(std::string(kind.name) + ", " + name);
            CWnd* editor = OpenPlaying(kind);
            ASSERT_NE(editor, nullptr);
            const int last = static_cast<int>(doc->m_segments.GetSize());
            ASSERT_GT(last, 0);
            doc->m_currentSegment = last;
            doc->m_pSelectedNode = doc->GetSegment(last - 1)->m_pNode;
            whileUp = 0;
            raise(*this, [&] { PressEveryEnding(*editor, kind); });
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(whileUp, 1) << "the question or dialog did not come";
            EXPECT_EQ(ui.PendingCount(), 0u);
            ASSERT_EQ(dynamic_cast<CWnd*>(doc->*kind.slot), editor);
            EndByCancel(*editor, kind);
        }
    }
}

} // namespace
