// The real editor's questions, as the user sees them: Pannex.exe started as
// its own process (on its own with a layout file, as the controller library
// starts it for a caller, and by the real show editor's Layout menu), the
// user clicking its window, its real message boxes shown in front of its
// main window (and of the show editor's) on the screen, each answered as a
// user would; the window closed as the run command asks it, from another
// program.
#include "PannexTestUtil.h"

#include "fw_process_windows.h"
#include "fw_window_picture.h"

#include <thread>

using namespace pannextest;

namespace {

constexpr DWORD kEditorWait = 20000;
// How long a question is watched once shown: longer than the window system
// takes to answer a change of focus.
constexpr DWORD kStaysInFront = 2000;
// The show editor's Layout > New Layout.
constexpr UINT kShowEditorNewLayout = 32842;

// A click on the editor's status bar, as the user gives it: the window
// system activates the editor's window (nothing in the layout changes).
void ClickStatusBar(HWND frame)
{
    CRect rect;
    ::GetWindowRect(frame, &rect);
    fwtest::ClickAt(CPoint(rect.left + rect.Width() / 2, rect.bottom - 10));
    EXPECT_TRUE(fwtest::ProcessWindowSettled(frame));
}

// What the screen shows over the editor's main window once it has painted.
fwtest::CScreenPicture SettledPicture(HWND frame)
{
    EXPECT_TRUE(fwtest::ProcessWindowSettled(frame));
    fwtest::PumpFor(500);
    EXPECT_TRUE(fwtest::ProcessWindowSettled(frame));
    CRect rect;
    ::GetWindowRect(frame, &rect);
    return fwtest::CScreenPicture(rect);
}

// The next question of the editor: shown in front of its main window and of
// the windows under it, on the screen; then answered.
void ExpectQuestionInFront(
    DWORD editor, HWND frame, const std::vector<HWND>& under, const fwtest::CScreenPicture& before, int answer)
{
    HWND question = fwtest::WaitForProcessWindow(editor, true, kEditorWait);
    ASSERT_NE(question, nullptr) << "no question came";
    EXPECT_EQ(::GetWindow(question, GW_OWNER), frame);
    CString why;
    // Until the box has painted, the screen shows what lay there before.
    fwtest::PumpUntil(
        [&] {
            why = fwtest::WhyNotShownInFront(question, under, before);
            return why.IsEmpty();
        },
        kEditorWait);
    EXPECT_TRUE(why.IsEmpty()) << "the question is not in front of the editor: " << CStringA(why).GetString();
    // And it stays there while the user reads it: the window system may
    // raise a window that took the focus a moment after the change.
    fwtest::PumpUntil(
        [&] {
            why = fwtest::WhyNotShownInFront(question, under, before);
            return !why.IsEmpty();
        },
        kStaysInFront);
    EXPECT_TRUE(why.IsEmpty()) << "the question went behind the editor: " << CStringA(why).GetString();
    EXPECT_TRUE(fwtest::ClickProcessButton(question, answer));
}

// The editor Layout > New Layout of the running show editor started, its
// new layout's settings taken as they come; its main window, or null.
HWND NewLayoutFromTheShowEditor(HWND showEditor, DWORD& editor)
{
    ::PostMessageW(showEditor, WM_COMMAND, kShowEditorNewLayout, 0);
    editor = 0;
    fwtest::PumpUntil(
        [&] {
            const std::vector<DWORD> ids = fwtest::ProcessesNamed(L"Pannex.exe");
            editor = ids.empty() ? 0 : ids.front();
            return editor != 0;
        },
        kEditorWait);
    if (editor == 0)
        return nullptr;
    HWND frame = nullptr;
    fwtest::PumpUntil(
        [&] {
            if (HWND settings = fwtest::FindProcessWindow(editor, true))
                fwtest::ClickProcessButton(settings, IDOK);
            frame = fwtest::FindProcessWindow(editor, false);
            return frame != nullptr && fwtest::FindProcessWindow(editor, true) == nullptr;
        },
        kEditorWait);
    return frame;
}

} // namespace

// Crop asked and refused, the layout locked (a change to save), then the
// window closed as the run command closes it (the save question), answered
// No: each question lies in front of the editor's window and of the show
// editor's, on the screen too, after the user clicked the editor.
TEST(PannexProcessTest, QuestionsShowInFrontOfTheEditor)
{
    ASSERT_TRUE(fwtest::ProcessesNamed(L"Pannex.exe").empty()) << "an editor of another test still runs";
    const CString layout = SaveLayout(L"Questions In Front.lpx", 24, 12, { { 3, 4 }, { 4, 4 }, { 5, 5 } });
    CCallerWindow caller;
    enum class Start { Alone, ForCaller, FromShowEditor };
    const struct {
        const char* what;
        Start start;
    } cases[] = {
        { "on its own, its file opened", Start::Alone },
        { "for a caller, editing its layout", Start::ForCaller },
        { "from the show editor's Layout > New Layout", Start::FromShowEditor },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Replies().clear();
        std::unique_ptr<fwtest::CProgramProcess> program;
        DWORD editor = 0;
        HWND frame = nullptr;
        std::vector<HWND> under;
        if (c.start == Start::FromShowEditor) {
            ASSERT_TRUE(fwtest::ProcessesNamed(L"Vantrel.exe").empty()) << "a show editor of another test still runs";
            program = std::make_unique<fwtest::CProgramProcess>(L"Vantrel.exe");
            ASSERT_TRUE(program->Started());
            HWND showEditor = fwtest::WaitForProcessWindow(program->Id(), false, kEditorWait);
            ASSERT_NE(showEditor, nullptr) << "the show editor's window never showed";
            ASSERT_TRUE(fwtest::ProcessWindowSettled(showEditor));
            frame = NewLayoutFromTheShowEditor(showEditor, editor);
            under.push_back(showEditor);
        } else {
            const CString argument = c.start == Start::Alone ? L"\"" + layout + L"\""
                                                             : L"\"CMD2-" + caller.Handle() + L"," + layout + L"\",1";
            program = std::make_unique<fwtest::CProgramProcess>(L"Pannex.exe", argument);
            ASSERT_TRUE(program->Started());
            editor = program->Id();
            frame = fwtest::WaitForProcessWindow(editor, false, kEditorWait);
        }
        ASSERT_NE(frame, nullptr) << "the editor's window never showed";
        under.insert(under.begin(), frame);
        const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, editor);
        ASSERT_NE(process, nullptr);

        ClickStatusBar(frame);
        const fwtest::CScreenPicture opened = SettledPicture(frame);
        ::PostMessageW(frame, WM_COMMAND, ID_VIEW_CROP_BORDER, 0);
        ExpectQuestionInFront(editor, frame, under, opened, IDNO);

        ::PostMessageW(frame, WM_COMMAND, ID_EDIT_LOCK_LAYOUT, 0);
        ClickStatusBar(frame);
        const fwtest::CScreenPicture locked = SettledPicture(frame);
        // (sent from a thread of its own, which returns once the editor
        // has handled it, after its question)
        std::thread closer([frame] { ::SendMessageW(frame, WM_CLOSE, 0, 0); });
        ExpectQuestionInFront(editor, frame, under, locked, IDNO);
        EXPECT_TRUE(fwtest::PumpUntil([&] { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, kEditorWait))
            << "the editor stayed";
        // Whatever went wrong, the editor goes, and with it the close on
        // its way.
        if (::WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
            ::TerminateProcess(process, 1);
        closer.join();
        ::CloseHandle(process);
        if (c.start == Start::ForCaller) {
            ASSERT_FALSE(Replies().empty());
            EXPECT_EQ(CString(reinterpret_cast<const wchar_t*>(Replies().back().bytes.data())), L"EXIT");
        }
    }
    ::DeleteFileW(layout);
}
