// The effect editors stay where the user can reach them: every modeless
// editor, and a message box it shows, stays in front of the main window when
// the user clicks the main window (a real click through the window system),
// and a command whose editor is already open brings that editor to the front
// and activates it. While the editor's box is up the main window takes no
// input: a click there leaves the box in front and active. With VANTREL_GALLERY naming a
// folder the screen is pictured after the click, in each language.
#include "editor_windows_session.h"

#include "color_template.h"
#include "dlg_color_chioce.h"
#include "effect_editors_resource.h"
#include "fw_window_picture.h"
#include "fw_window_texts.h"
#include "resource.h"
#include "show_messages.h"
#include "tile_view.h"
#include "tree_panel.h"

#include <commctrl.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <functional>
#include <thread>

using editortest::EditorWindows;
using editortest::kLanguages;
using editortest::ShownLanguage;

namespace {

using fwtest::IsAbove;
using fwtest::PumpFor;

// The first visible window of a thread of the given class, and of which
// `also` holds (when given), or null.
struct WindowSearch {
    LPCWSTR cls;
    bool (*also)(HWND);
    HWND found = nullptr;
};

BOOL CALLBACK FindShown(HWND wnd, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    wchar_t cls[32] = L"";
    ::GetClassNameW(wnd, cls, 32);
    if (::IsWindowVisible(wnd) && wcscmp(cls, search->cls) == 0 && (search->also == nullptr || search->also(wnd))) {
        search->found = wnd;
        return FALSE;
    }
    return TRUE;
}

HWND ShownWindowOf(DWORD thread, LPCWSTR cls, bool (*also)(HWND) = nullptr)
{
    WindowSearch search { cls, also };
    ::EnumThreadWindows(thread, FindShown, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The visible message box of the user-interface thread, or null: a message
// box shows its text in a static control of id 0xFFFF.
HWND MessageBoxOf(DWORD thread)
{
    return ShownWindowOf(thread, L"#32770", [](HWND wnd) { return ::GetDlgItem(wnd, 0xFFFF) != nullptr; });
}

// The tile's tip as a user's pointer resting on the tile shows it, and
// whether it was up when the tree took the press of a click. The tip hides
// by itself a few seconds after it came; a loaded machine can spend longer
// than that in one round of messages (the playing preview's frames and
// paints), so while watched it stays up as long as the pointer rests on the
// tile (its own hiding put off as far as the tooltip allows), as it does
// for a user who clicks within those seconds.
class TipAtPress {
public:
    TipAtPress(HWND tile, HWND tree)
    {
        const auto* shown = dynamic_cast<QCtrl*>(CWnd::FromHandlePermanent(tile));
        s_tip = shown != nullptr ? shown->m_toolTip.GetSafeHwnd() : nullptr;
        s_tree = tree;
        s_upAtPress = kNoPress;
        if (s_tip != nullptr)
            ::SendMessageW(s_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(SHRT_MAX, 0));
        m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &Taken, nullptr, ::GetCurrentThreadId());
    }
    ~TipAtPress()
    {
        if (m_hook != nullptr)
            ::UnhookWindowsHookEx(m_hook);
        // (the tooltip's own delay again)
        if (s_tip != nullptr && ::IsWindow(s_tip))
            ::SendMessageW(s_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, -1);
        s_tip = nullptr;
        s_tree = nullptr;
    }
    TipAtPress(const TipAtPress&) = delete;
    TipAtPress& operator=(const TipAtPress&) = delete;

    bool Watching() const { return m_hook != nullptr && s_tip != nullptr; }
    bool Up() const { return ::IsWindowVisible(s_tip) != FALSE; }
    // Whether the tip was up when the tree took the last press.
    bool UpAtPress() const { return s_upAtPress == kUp; }
    bool Pressed() const { return s_upAtPress != kNoPress; }

private:
    static constexpr int kNoPress = -1;
    static constexpr int kUp = 1;

    static LRESULT CALLBACK Taken(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_LBUTTONDOWN && msg->hwnd == s_tree)
            s_upAtPress = ::IsWindowVisible(s_tip) ? kUp : 0;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline HWND s_tip = nullptr;
    static inline HWND s_tree = nullptr;
    static inline int s_upAtPress = kNoPress;
    HHOOK m_hook = nullptr;
};

// A top-level window as a failure names it: its class and caption.
std::string Named(HWND wnd)
{
    if (wnd == nullptr)
        return "no window";
    wchar_t cls[64] = L"";
    ::GetClassNameW(wnd, cls, 64);
    CString caption;
    const int length = ::GetWindowTextLengthW(wnd);
    ::GetWindowTextW(wnd, caption.GetBuffer(length + 1), length + 1);
    caption.ReleaseBuffer();
    return fwtest::Utf8(CString(cls) + L" \"" + caption + L"\"");
}

// What a click at the point met: the window there and the one in front.
std::string WhatTheClickMet(POINT at)
{
    return "the window at the point: " + Named(::GetAncestor(::WindowFromPoint(at), GA_ROOT))
        + "; the foreground window: " + Named(::GetForegroundWindow());
}

// A gradient of three colours makes sure the library has a tile.
void AddGradientTemplate(CDornelDoc& doc)
{
    auto* gradient = new ColorTemplate;
    gradient->m_changeMode = ColorTemplate::CHANGE_GRADIENT;
    for (COLORREF colour : { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255) })
        gradient->m_colors.Add(colour);
    doc.m_colourTemplates.Add(gradient);
}

// The Colour Effects editor opened by its command, its first tile, and the
// segment of the colour-change preview it plays in the main window.
struct ColourEditorAtTile {
    CDlgColorChioce* editor = nullptr;
    HWND shown = nullptr;
    HWND tile = nullptr;
    QvSegmentGourp* segment = nullptr;
};

void OpenColourEditor(EditorWindows& t, ColourEditorAtTile& at)
{
    t.Command(ID_COLOR_EFFECT_BUTTON);
    at.editor = dynamic_cast<CDlgColorChioce*>(t.doc->m_pColourEffectEditor);
    ASSERT_NE(at.editor, nullptr);
    at.shown = at.editor->m_hWnd;
    ASSERT_TRUE(fwtest::PumpUntil([&] { return ::GetForegroundWindow() == at.shown; }, 5000))
        << "the editor did not come to the front";
    ASSERT_NE(at.editor->TileView(), nullptr);
    at.tile = ::GetWindow(at.editor->TileView()->m_hWnd, GW_CHILD);
    ASSERT_NE(at.tile, nullptr);
    // Colour change: the first tile makes a strip long enough, and the
    // preview plays in the main window.
    mediatest::Choose(*at.editor, IDC_CE_STYLE, 0);
    at.segment = t.doc->GetSegment(0);
    ASSERT_NE(at.segment, nullptr);
}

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

TEST_F(EditorWindows, EveryEditorStaysInFrontOfTheMainWindowAndItsCommandBringsItBack)
{
    auto image = [](EditorWindows& t) { t.ui.ExpectFileOpen({ t.WritePicture(L"pic01.png", RGB(0, 160, 80)) }); };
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
        EXPECT_TRUE(fwtest::PumpUntil([&] { return ::GetForegroundWindow() == shown; }, 5000))
            << "the editor did not come to the front";

        // What the user sees once the click has been answered: the main
        // window active, the editor over it on the screen.
        fwtest::ClickAt(MainWindowPoint());
        fwtest::PumpUntil(
            [&] {
                return ::GetForegroundWindow() == frame && IsAbove(shown, frame) && fwtest::ShownOnScreen(shown) > 0.97;
            },
            5000);
        EXPECT_EQ(::GetForegroundWindow(), frame)
            << "the click did not reach the main window: " << WhatTheClickMet(MainWindowPoint());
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
        fwtest::PumpUntil(
            [&] {
                return ::GetActiveWindow() == shown && IsAbove(shown, frame) && fwtest::ShownOnScreen(shown) > 0.97;
            },
            5000);
        EXPECT_EQ(dynamic_cast<CWnd*>(slot), editor) << "the command made another editor";
        EXPECT_EQ(::GetActiveWindow(), shown) << "the command did not activate its open editor";
        EXPECT_TRUE(IsAbove(shown, frame));
        EXPECT_GT(fwtest::ShownOnScreen(shown), 0.97);
        EXPECT_EQ(ui.PendingCount(), 0u);

        if (c.command == ID_DOC_BUILT_IN_EFFECTS) {
            ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
            ASSERT_TRUE(fwtest::PumpUntil([&] { return !::IsWindowVisible(shown); }, 5000));
        } else {
            ASSERT_TRUE(CloseWith(slot, IDCANCEL));
        }
        ::SetForegroundWindow(frame);
        ASSERT_TRUE(fwtest::PumpUntil([&] { return ::GetForegroundWindow() == frame; }, 5000));
    }
}

TEST_P(EditorFront, TheColourEditorStaysInFrontAfterAClickOnATileAndThenOnTheProjectTree)
{
    AddGradientTemplate(*doc);
    CTreeCtrl& tree = static_cast<CManagerPanel*>(doc->m_pTreePanel)->GetTree();
    const auto browserWindow = [&] {
        auto* browser = dynamic_cast<CWnd*>(doc->m_pAnimationBrowser);
        return browser != nullptr ? browser->m_hWnd : nullptr;
    };

    // The editor alone, and over the animation browser the user left open.
    for (const bool browserOpen : { false, true }) {
        SCOPED_TRACE(browserOpen ? "browser open" : "editor alone");
        if (browserOpen) {
            Command(ID_DOC_BUILT_IN_EFFECTS);
            ASSERT_NE(doc->m_pAnimationBrowser, nullptr);
            ASSERT_TRUE(fwtest::PumpUntil([&] { return ::GetForegroundWindow() == browserWindow(); }, 5000));
        }
        ColourEditorAtTile at;
        ASSERT_NO_FATAL_FAILURE(OpenColourEditor(*this, at));
        CDlgColorChioce* editor = at.editor;
        const HWND shown = at.shown;
        const HWND tile = at.tile;
        QvSegmentGourp* segment = at.segment;

        // Twice, as the user did: a tile, then the project tree (its
        // segment, then its view).
        const INT_PTR chosen = editor->ChosenTemplates().GetSize();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            CRect tileRect;
            ::GetWindowRect(tile, &tileRect);
            // The pointer rests on the tile a moment, long enough for its tip.
            ::SetCursorPos(tileRect.CenterPoint().x, tileRect.CenterPoint().y);
            PumpFor(1000);
            fwtest::ClickAt(tileRect.CenterPoint());
            ASSERT_TRUE(
                fwtest::PumpUntil([&] { return editor->ChosenTemplates().GetSize() == chosen + round + 1; }, 5000))
                << "the click did not reach the tile";
            EXPECT_TRUE(fwtest::PumpUntil([&] { return doc->m_playState == PLAY_PLAYING; }, 5000));
            const POINT item = TreeItemPoint(round == 0 ? segment->m_pNode : segment->m_views.GetAt(0)->m_pNode);
            ASSERT_GE(item.x, 0);
            fwtest::ClickAt(item);
            fwtest::PumpUntil(
                [&] {
                    return ::GetForegroundWindow() == frame && ::GetFocus() == tree.m_hWnd && IsAbove(shown, frame)
                        && (!browserOpen || IsAbove(shown, browserWindow())) && fwtest::ShownOnScreen(shown) > 0.97;
                },
                5000);
            EXPECT_EQ(::GetForegroundWindow(), frame)
                << "the click did not reach the main window: " << WhatTheClickMet(item);
            EXPECT_EQ(::GetFocus(), tree.m_hWnd) << "the tree did not take the focus";
            EXPECT_TRUE(::IsWindowVisible(shown));
            EXPECT_TRUE(IsAbove(shown, frame)) << "the editor went behind the main window";
            if (browserOpen) {
                EXPECT_TRUE(IsAbove(shown, browserWindow())) << "the editor went behind the browser";
            }
            EXPECT_GT(fwtest::ShownOnScreen(shown), 0.97) << "the screen shows another window over the editor";
        }
        Picture(browserOpen ? L"colour_effect_after_tile_and_tree_over_browser" : L"colour_effect_after_tile_and_tree");
        ASSERT_TRUE(CloseWith(doc->m_pColourEffectEditor, IDCANCEL));
    }
    const HWND browser = browserWindow();
    ::PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(fwtest::PumpUntil([&] { return !::IsWindowVisible(browser); }, 5000));
}

TEST_F(EditorWindows, TheColourEditorStaysInFrontOfTheMaximisedMainWindowAfterThreeTilesAndTheTreesRows)
{
    AddGradientTemplate(*doc);
    session->m_frame->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return ::IsZoomed(frame) != FALSE; }, 5000));
    CTreeCtrl& tree = static_cast<CManagerPanel*>(doc->m_pTreePanel)->GetTree();

    ColourEditorAtTile at;
    ASSERT_NO_FATAL_FAILURE(OpenColourEditor(*this, at));
    CDlgColorChioce* editor = at.editor;
    const HWND shown = at.shown;
    const HWND tile = at.tile;
    QvSegmentGourp* segment = at.segment;

    // As the user did, twice: three clicks on the tiles, then the tree's
    // segment row and its view row while the tile's tip is still up; the
    // editor stays in front also once the window system has long settled.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CRect tileRect;
        ::GetWindowRect(tile, &tileRect);
        for (int click = 0; click < 3; ++click) {
            const INT_PTR chosen = editor->ChosenTemplates().GetSize();
            fwtest::ClickAt(tileRect.CenterPoint());
            ASSERT_TRUE(fwtest::PumpUntil([&] { return editor->ChosenTemplates().GetSize() > chosen; }, 5000))
                << "the click did not reach the tile";
            // A tile ignores double clicks: the next click comes after the
            // system's double-click time, as three separate clicks of a user.
            PumpFor(::GetDoubleClickTime() + 100);
        }
        // The pointer moves a little on the tile and rests there until its
        // tip is up; then the rows are clicked, the first while the tip is
        // still up.
        const TipAtPress tip(tile, tree.m_hWnd);
        ASSERT_TRUE(tip.Watching());
        ::SetCursorPos(tileRect.CenterPoint().x + 2, tileRect.CenterPoint().y + 1);
        ASSERT_TRUE(fwtest::PumpUntil([&] { return tip.Up(); }, 5000))
            << "the pointer resting on the tile showed no tip";
        bool first = true;
        for (const NodeInfo* node : { segment->m_pNode, segment->m_views.GetAt(0)->m_pNode }) {
            const POINT item = TreeItemPoint(node);
            ASSERT_GE(item.x, 0);
            fwtest::ClickAt(item);
            fwtest::PumpUntil([&] { return ::GetForegroundWindow() == frame && ::GetFocus() == tree.m_hWnd; }, 5000);
            EXPECT_EQ(::GetForegroundWindow(), frame)
                << "the click did not reach the main window: " << WhatTheClickMet(item);
            EXPECT_EQ(::GetFocus(), tree.m_hWnd) << "the tree did not take the focus";
            if (first) {
                EXPECT_TRUE(tip.Pressed()) << "the tree took no press of the click";
                EXPECT_TRUE(tip.UpAtPress()) << "the tile's tip was not up when the tree's row was clicked";
            }
            first = false;
        }
        // Long after the window system has settled, and once the editor is
        // over the main window on the screen (a loaded machine moves the
        // pictures later).
        PumpFor(2500);
        fwtest::PumpUntil([&] { return IsAbove(shown, frame) && fwtest::ShownOnScreen(shown) > 0.97; }, 5000);
        EXPECT_TRUE(::IsWindowVisible(shown));
        EXPECT_TRUE(IsAbove(shown, frame)) << "the editor went behind the main window";
        EXPECT_GT(fwtest::ShownOnScreen(shown), 0.97) << "the screen shows the main window over the editor";
    }
    ASSERT_TRUE(CloseWith(doc->m_pColourEffectEditor, IDCANCEL));
}

TEST_P(EditorFront, AnEditorOpenedFromTheToolbarWhileTheAnimationBrowserIsOpenLandsInFrontOfIt)
{
    Command(ID_DOC_BUILT_IN_EFFECTS);
    auto* browser = dynamic_cast<CWnd*>(doc->m_pAnimationBrowser);
    ASSERT_NE(browser, nullptr);
    const HWND shelf = browser->m_hWnd;
    ASSERT_TRUE(fwtest::PumpUntil([&] { return ::GetForegroundWindow() == shelf; }, 5000));
    ASSERT_TRUE(::IsWindowVisible(shelf));
    // The browser's caption is not the preview panel's.
    CString caption;
    browser->GetWindowText(caption);
    EXPECT_NE(caption, session->m_frame->GetLangText(L"TITLE", 3)) << CStringA(caption).GetString();
    EXPECT_FALSE(caption.IsEmpty());

    // A toolbar button as the user presses it: the main window comes first;
    // done is what the press leads to.
    CToolBar& toolbar = session->m_frame->m_wndToolBar;
    const auto press = [&](UINT command, const std::function<bool()>& done) {
        CRect button;
        toolbar.GetItemRect(toolbar.CommandToIndex(command), &button);
        toolbar.ClientToScreen(&button);
        // The left part: the button itself, not its drop-down arrow.
        fwtest::ClickAt({ button.left + button.Width() / 4, button.CenterPoint().y });
        fwtest::PumpUntil(done, 5000);
    };
    const auto editorInFront = [&] {
        auto* open = dynamic_cast<CWnd*>(doc->m_pColourEffectEditor);
        return open != nullptr && ::GetForegroundWindow() == open->m_hWnd && IsAbove(open->m_hWnd, shelf)
            && fwtest::ShownOnScreen(open->m_hWnd) > 0.97;
    };
    // The browser stays over the main window that the press activated.
    press(ID_COLOR_EFFECT_BUTTON, [&] { return editorInFront() && IsAbove(shelf, frame); });
    auto* editor = dynamic_cast<CWnd*>(doc->m_pColourEffectEditor);
    ASSERT_NE(editor, nullptr) << "the toolbar click opened no editor";
    const HWND shown = editor->m_hWnd;
    EXPECT_EQ(::GetForegroundWindow(), shown);
    EXPECT_TRUE(IsAbove(shelf, frame)) << "the animation browser went behind the main window";
    EXPECT_TRUE(IsAbove(shown, shelf)) << "the new editor opened under the animation browser";
    EXPECT_TRUE(IsAbove(shown, frame));
    EXPECT_GT(fwtest::ShownOnScreen(shown), 0.97) << "the screen shows the browser over the editor";
    Picture(L"editor_over_browser");

    // The user goes back to the browser, which covers the editor; another
    // editor's button brings the open editor to the front.
    CRect shelfRect;
    ::GetWindowRect(shelf, &shelfRect);
    const POINT onCaption { shelfRect.left + 40, shelfRect.top + ::GetSystemMetrics(SM_CYCAPTION) / 2 + 2 };
    const std::string beforeClick = WhatTheClickMet(onCaption);
    fwtest::ClickAt(onCaption);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return ::GetForegroundWindow() == shelf; }, 5000))
        << "the click did not reach the browser: " << WhatTheClickMet(onCaption)
        << " (before the click: " << beforeClick << ")";
    press(ID_COLOR_PLUS_BUTTON, editorInFront);
    EXPECT_EQ(doc->m_pColorPlusEditor, nullptr) << "a second editor opened";
    EXPECT_EQ(::GetForegroundWindow(), shown) << "the open editor was not activated";
    EXPECT_TRUE(IsAbove(shown, shelf)) << "the open editor stayed under the browser";
    EXPECT_GT(fwtest::ShownOnScreen(shown), 0.97);
    ::PostMessageW(shelf, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(fwtest::PumpUntil([&] { return !::IsWindowVisible(shelf); }, 5000));
}

TEST_P(EditorFront, TheColourEditorAndItsMessageBoxStayInFrontAndTheCommandBringsTheBoxBack)
{
    Command(ID_COLOR_EFFECT_BUTTON);
    auto* editor = dynamic_cast<CDialog*>(doc->m_pColourEffectEditor);
    ASSERT_NE(editor, nullptr);
    const HWND shown = editor->m_hWnd;
    ASSERT_TRUE(fwtest::PumpUntil([&] { return ::GetActiveWindow() == shown; }, 5000));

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
        // Waits, off the user-interface thread, until cond holds or a bound
        // that a passing run never reaches.
        const auto waitFor = [](const std::function<bool()>& cond) {
            const DWORD start = ::GetTickCount();
            while (!cond() && ::GetTickCount() - start < fwtest::TestTimeLimit(5000))
                ::Sleep(20);
        };
        waitFor([&] { return (seen.box = MessageBoxOf(uiThread)) != nullptr; });
        if (seen.box == nullptr)
            return;
        seen.owner = ::GetWindow(seen.box, GW_OWNER);
        ::Sleep(fwtest::TestTimeLimit(300));
        fwtest::ClickAt(mainPoint);
        // The window system answers the click; what the user then sees is
        // waited for.
        ::Sleep(fwtest::TestTimeLimit(800));
        waitFor([&] {
            return IsAbove(seen.box, shown) && IsAbove(shown, frame) && fwtest::ShownOnScreen(seen.box) > 0.97
                && fwtest::ShownOnScreen(shown) > 0.8;
        });
        seen.clickReachedMain = ::GetForegroundWindow() == frame;
        seen.boxAboveEditor = IsAbove(seen.box, shown);
        seen.editorAboveMain = IsAbove(shown, frame);
        seen.boxOnScreen = fwtest::ShownOnScreen(seen.box);
        seen.editorOnScreen = fwtest::ShownOnScreen(shown);
        Picture(L"colour_effect_box_after_click");
        // The toolbar's Colour Effects, as a press queued before the box
        // came would give it: the main window carries it out no more.
        ::PostMessageW(frame, WM_COMMAND, ID_COLOR_EFFECT_BUTTON, 0);
        ::Sleep(fwtest::TestTimeLimit(500));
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
    EXPECT_FALSE(seen.clickReachedMain) << "the main window took input while the editor waited in its box";
    EXPECT_TRUE(seen.boxAboveEditor);
    EXPECT_TRUE(seen.editorAboveMain) << "the editor and its box went behind the main window";
    EXPECT_GT(seen.boxOnScreen, 0.97) << "the screen shows the main window over the box";
    EXPECT_GT(seen.editorOnScreen, 0.8) << "the screen shows the main window over the editor";
    EXPECT_EQ(seen.activeAfterCommand, seen.box) << "the box the editor waits for is no longer active";
    EXPECT_TRUE(seen.boxAboveMainAfterCommand);
    EXPECT_TRUE(editor->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Shipped, EditorFront, ::testing::ValuesIn(kLanguages),
    [](const ::testing::TestParamInfo<ShownLanguage>& info) { return std::string(info.param.name); });

} // namespace
