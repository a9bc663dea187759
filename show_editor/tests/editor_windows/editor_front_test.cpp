// The effect editors stay where the user can reach them: every modeless
// editor, and a message box it shows, stays in front of the main window when
// the user clicks the main window (a real click through the window system),
// and a command whose editor is already open brings that editor, or the box
// it waits for, to the front and activates it. With VANTREL_GALLERY naming a
// folder the screen is pictured after the click, in each language.
#include "../media_editors/media_session.h"

#include "fw_window_picture.h"
#include "resource.h"
#include "show_messages.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

using mediatest::MediaSession;

namespace {

struct ShownLanguage {
    LPCWSTR windowsLanguage; // [Soft] Lang
    const char* name;
    LPCWSTR tag; // of the pictures
};

const ShownLanguage kLanguages[] = {
    { L"1033", "English", L"_eng" },
    { L"1036", "French", L"_fra" },
    { L"2052", "SimplifiedChinese", L"_chs" },
};

using fwtest::IsAbove;
using fwtest::PumpFor;

CString GalleryFolder()
{
    const wchar_t* folder = _wgetenv(L"VANTREL_GALLERY");
    return folder != nullptr ? CString(folder) : CString();
}

// The visible message box of the user-interface thread, or null.
struct BoxSearch {
    HWND found = nullptr;
};

BOOL CALLBACK FindBox(HWND wnd, LPARAM param)
{
    wchar_t cls[16] = L"";
    ::GetClassNameW(wnd, cls, 16);
    // A message box shows its text in a static control of id 0xFFFF.
    if (::IsWindowVisible(wnd) && wcscmp(cls, L"#32770") == 0 && ::GetDlgItem(wnd, 0xFFFF) != nullptr) {
        reinterpret_cast<BoxSearch*>(param)->found = wnd;
        return FALSE;
    }
    return TRUE;
}

HWND MessageBoxOf(DWORD thread)
{
    BoxSearch search;
    ::EnumThreadWindows(thread, FindBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct EditorWindows : MediaSession {
    void SetUp() override
    {
        ASSERT_TRUE(folder.CopyShippedLanguageFolders());
        MediaSession::SetUp();
        if (HasFatalFailure())
            return;
        frame = session->m_frame->m_hWnd;
        // Large enough that an editor in its middle leaves the status bar
        // free to click.
        ::SetWindowPos(frame, nullptr, 0, 0, 1000, 720, SWP_NOZORDER);
        session->m_frame->ShowWindow(SW_SHOW);
        ::SetForegroundWindow(frame);
        PumpFor(300);
    }
    void TearDown() override
    {
        for (CEffectEditor** slot : { &doc->m_pColourEffectEditor, &doc->m_pScanLineEditor, &doc->m_pWordsEditor,
                 &doc->m_pColorPlusEditor, &doc->m_pFlickerEditor }) {
            if (*slot != nullptr)
                CloseWith(*slot, IDCANCEL);
        }
        MediaSession::TearDown();
    }
    LPCWSTR Language() const override { return Shown().windowsLanguage; }
    virtual const ShownLanguage& Shown() const { return kLanguages[0]; }

    // A point of the main window's status bar, which no editor covers.
    POINT MainWindowPoint() const
    {
        CRect bar;
        ::GetWindowRect(::GetDlgItem(frame, AFX_IDW_STATUS_BAR), &bar);
        return { bar.left + 40, bar.CenterPoint().y };
    }
    void Picture(const CString& name) const
    {
        if (GalleryFolder().IsEmpty())
            return;
        CRect all;
        ::GetWindowRect(frame, &all);
        fwtest::SaveScreenPicture(all, GalleryFolder() + L"\\vantrel_" + name + Shown().tag + L".bmp");
    }

    HWND frame = nullptr;
};

// The same in each language the pictures are taken in.
struct EditorFront : EditorWindows, ::testing::WithParamInterface<ShownLanguage> {
    const ShownLanguage& Shown() const override { return GetParam(); }
};

struct EditorCase {
    UINT command;
    CEffectEditor* CDornelDoc::*slot;
    LPCWSTR name;
    // What the command asks first (a file); empty for nothing.
    std::function<void(EditorWindows&)> prepare;
};

} // namespace

TEST_F(EditorWindows, EveryEditorStaysInFrontOfTheMainWindowAndItsCommandBringsItBack)
{
    auto image = [](EditorWindows& t) { t.ui.ExpectFileOpen({ t.folder.Path() + L"pic01.png" }); };
    auto clip = [](EditorWindows& t) { t.ui.ExpectFileOpen({ t.WriteClip(L"clip.avi", 20) }); };
    const EditorCase cases[] = {
        { ID_COLOR_EFFECT_BUTTON, &CDornelDoc::m_pColourEffectEditor, L"colour_effect", nullptr },
        { ID_DOC_ADD_SCAN_LINE, &CDornelDoc::m_pScanLineEditor, L"scan_line", nullptr },
        { ID_DOC_ADD_COLORFUL_WORDS, &CDornelDoc::m_pWordsEditor, L"colourful_text", nullptr },
        { ID_DOC_ADD_COLOR_PLUS, &CDornelDoc::m_pColorPlusEditor, L"zazez_urad", nullptr },
        { ID_DOC_ADD_FLICKER_STAR, &CDornelDoc::m_pFlickerEditor, L"flicker_dot", nullptr },
        { ID_DOC_ADD_VIDEO, &CDornelDoc::m_pVideoEditor, L"video", clip },
        { ID_DOC_ADD_IMAGE_SHOW, &CDornelDoc::m_pImageShowEditor, L"image_show", image },
        { ID_DOC_BUILT_IN_EFFECTS, &CDornelDoc::m_pAnimationBrowser, L"animations", nullptr },
    };
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(CStringA(c.name).GetString());
        if (c.prepare)
            c.prepare(*this);
        Command(c.command);
        CEffectEditor*& slot = doc->*c.slot;
        auto* editor = dynamic_cast<CWnd*>(slot);
        ASSERT_NE(editor, nullptr);
        const HWND shown = editor->m_hWnd;
        EXPECT_EQ(::GetWindow(shown, GW_OWNER), frame);
        PumpFor(300);

        fwtest::ClickAt(MainWindowPoint());
        PumpFor(600);
        EXPECT_EQ(::GetForegroundWindow(), frame) << "the click did not reach the main window";
        EXPECT_TRUE(::IsWindowVisible(shown));
        EXPECT_TRUE(IsAbove(shown, frame)) << "the editor went behind the main window";
        // The order is also what the screen shows (a hidden editor still
        // matches its picture where both windows are plain grey).
        EXPECT_GT(fwtest::ShownOnScreen(shown), 0.97) << "the screen shows the main window over the editor";
        if (c.command == ID_COLOR_EFFECT_BUTTON || c.command == ID_DOC_ADD_COLORFUL_WORDS)
            Picture(CString(c.name) + L"_after_click");

        // The command again: the open editor comes to the front, active.
        // Only the image-show editor, which may stay open beside another,
        // lets its command ask for files again.
        if (c.command == ID_DOC_ADD_IMAGE_SHOW)
            c.prepare(*this);
        Command(c.command);
        PumpFor(300);
        EXPECT_EQ(dynamic_cast<CWnd*>(slot), editor) << "the command made another editor";
        EXPECT_EQ(::GetActiveWindow(), shown) << "the command did not activate its open editor";
        EXPECT_TRUE(IsAbove(shown, frame));
        EXPECT_GT(fwtest::ShownOnScreen(shown), 0.97);
        EXPECT_EQ(ui.PendingCount(), 0u);

        if (c.command == ID_DOC_BUILT_IN_EFFECTS) {
            ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
            PumpFor(200);
        } else {
            ASSERT_TRUE(CloseWith(slot, IDCANCEL));
        }
        ::SetForegroundWindow(frame);
        PumpFor(200);
    }
}

TEST_P(EditorFront, TheColourEditorAndItsMessageBoxStayInFrontAndTheCommandBringsTheBoxBack)
{
    Command(ID_COLOR_EFFECT_BUTTON);
    auto* editor = dynamic_cast<CDialog*>(doc->m_pColourEffectEditor);
    ASSERT_NE(editor, nullptr);
    const HWND shown = editor->m_hWnd;
    PumpFor(300);
    ASSERT_EQ(::GetActiveWindow(), shown);

    // What another thread sees while the editor's OK waits in its message
    // box: the box, its owner, the order after a click on the main window,
    // and which window the Colour Effects command activates.
    struct Seen {
        HWND box = nullptr;
        HWND owner = nullptr;
        bool clickReachedMain = false;
        bool boxAboveEditor = false;
        bool editorAboveMain = false;
        double boxOnScreen = 0.0;
        double editorOnScreen = 0.0; // the box covers a part of it
        HWND activeAfterCommand = nullptr;
        bool boxAboveMainAfterCommand = false;
    } seen;
    const DWORD uiThread = ::GetCurrentThreadId();
    const POINT mainPoint = MainWindowPoint();
    std::thread user([&] {
        const DWORD start = ::GetTickCount();
        while (seen.box == nullptr && ::GetTickCount() - start < 5000) {
            seen.box = MessageBoxOf(uiThread);
            ::Sleep(20);
        }
        if (seen.box == nullptr)
            return;
        seen.owner = ::GetWindow(seen.box, GW_OWNER);
        ::Sleep(300);
        fwtest::ClickAt(mainPoint);
        ::Sleep(800);
        seen.clickReachedMain = ::GetForegroundWindow() == frame;
        seen.boxAboveEditor = IsAbove(seen.box, shown);
        seen.editorAboveMain = IsAbove(shown, frame);
        seen.boxOnScreen = fwtest::ShownOnScreen(seen.box);
        seen.editorOnScreen = fwtest::ShownOnScreen(shown);
        Picture(L"colour_effect_box_after_click");
        // The toolbar's Colour Effects, as the user presses it now.
        ::PostMessageW(frame, WM_COMMAND, ID_COLOR_EFFECT_BUTTON, 0);
        ::Sleep(500);
        GUITHREADINFO info {};
        info.cbSize = sizeof(info);
        ::GetGUIThreadInfo(uiThread, &info);
        seen.activeAfterCommand = info.hwndActive;
        seen.boxAboveMainAfterCommand = IsAbove(seen.box, frame);
        ::PostMessageW(seen.box, WM_COMMAND, IDOK, 0);
    });
    // The real message box, as the user meets it.
    CUiHost* scripted = AfxSetUiHost(nullptr);
    fwtest::ClickButton(*editor, IDOK); // too few colours: refused with a box
    AfxSetUiHost(scripted);
    user.join();

    ASSERT_NE(seen.box, nullptr) << "no message box came up";
    EXPECT_EQ(seen.owner, shown) << "the box does not belong to the editor";
    EXPECT_TRUE(seen.clickReachedMain);
    EXPECT_TRUE(seen.boxAboveEditor);
    EXPECT_TRUE(seen.editorAboveMain) << "the editor and its box went behind the main window";
    EXPECT_GT(seen.boxOnScreen, 0.97) << "the screen shows the main window over the box";
    EXPECT_GT(seen.editorOnScreen, 0.8) << "the screen shows the main window over the editor";
    EXPECT_EQ(seen.activeAfterCommand, seen.box) << "the command did not bring back the box the editor waits for";
    EXPECT_TRUE(seen.boxAboveMainAfterCommand);
    EXPECT_TRUE(editor->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Shipped, EditorFront, ::testing::ValuesIn(kLanguages),
    [](const ::testing::TestParamInfo<ShownLanguage>& info) { return std::string(info.param.name); });
