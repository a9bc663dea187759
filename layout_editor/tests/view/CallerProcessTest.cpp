// The editor as the controller library starts it for the show editor,
// end to end: Pannex.exe started as its own process with the library's
// argument ("CMD<mode>-<caller>,..." with the language last, the path of an
// edited layout or an imported drawing quoted with the mode), driven from
// outside as a user would, answering the caller window that waits for it:
// the saved file's path after a save, and "EXIT" when the editor closes.
#include "PannexTestUtil.h"

#include "../dxf/DxfTestUtil.h"
#include "AppPaths.h"
#include "LayoutFile.h"
#include "LayoutLangText.h"
#include "PannexResource.h"
#include "fw_process_windows.h"
#include "fw_window_picture.h"

using namespace pannextest;

namespace {

using fwtest::WaitForProcessWindow;

constexpr DWORD kEditorWait = 20000;

CString ReplyText(const Reply& reply)
{
    return CString(reinterpret_cast<const wchar_t*>(reply.bytes.data()));
}

// Pannex.exe from the program folder, started as the library starts it:
// with one argument.
class CEditorProcess : public fwtest::CProgramProcess {
public:
    explicit CEditorProcess(const CString& argument)
        : CProgramProcess(L"Pannex.exe", argument)
    {
    }
    // Waits, answering the caller's replies meanwhile, until the process
    // has ended by itself.
    bool EndsByItself() const
    {
        return fwtest::PumpUntil([&] { return HasEnded(); }, kEditorWait);
    }
};

} // namespace

TEST(PannexProcessTest, ShowEditorDxfImportOpensTheEditorWithTheDrawingsLamps)
{
    DxfDrawing d;
    d.Label(0, 8, "C1P1");
    d.Wire({ { 0, 8 }, { 2, 8 }, { 4, 8 } });
    d.Label(0, 4, "C1P2");
    d.Wire({ { 0, 4 }, { 2, 4 } });
    ScratchFile drawing(L" drawing.dxf");
    drawing.Write(d.Build());
    const CString saved = GetAppFolder() + L"TF\\new.lpx";
    ::DeleteFileW(saved);

    CCallerWindow caller;
    CEditorProcess editor(L"\"CMD3-" + caller.Handle() + L"," + drawing.Path() + L"\",1");
    ASSERT_TRUE(editor.Started());

    // The new layout's project settings come first, taken as they are.
    HWND settings = WaitForProcessWindow(editor.Id(), true);
    ASSERT_NE(settings, nullptr) << "the project settings never showed";
    EXPECT_TRUE(fwtest::ClickProcessButton(settings, IDOK));
    HWND options = WaitForProcessWindow(editor.Id(), true);
    ASSERT_NE(options, nullptr) << "the DXF options dialog never showed";
    ::PostMessageW(options, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    HWND frame = WaitForProcessWindow(editor.Id(), false);
    ASSERT_NE(frame, nullptr) << "the editor's window never showed";
    ::PostMessageW(frame, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_TRUE(fwtest::PumpUntil([] { return !Replies().empty(); }, kEditorWait));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(editor.EndsByItself());

    ASSERT_EQ(Replies().size(), 2u);
    EXPECT_EQ(ReplyText(Replies()[0]).CompareNoCase(saved), 0);
    EXPECT_EQ(ReplyText(Replies()[1]), L"EXIT");
    CLayoutData model;
    ASSERT_EQ(ReadLayoutFile(nullptr, saved, model), LayoutReadResult::Ok);
    ASSERT_GE(model.GetPortCount(), 2);
    EXPECT_EQ(model.GetPort(0).GetCount(), 3);
    EXPECT_EQ(model.GetPort(1).GetCount(), 2);
    ::DeleteFileW(saved);
}

// Layout > New Layout and Layout > Edit Layout: once the editor has started,
// File > New asks for the settings of the new layout every time, Cancel
// there keeps the editor's window shown with the new layout (its caption
// names it), and the caller, told nothing meanwhile, hears "EXIT" when the
// user closes the editor. With PANNEX_GALLERY set, the editor after the
// Cancel is saved there as a picture, in English and in Chinese.
TEST(PannexProcessTest, FileNewCancelledAfterTheStartKeepsTheEditorShownUntilItCloses)
{
    const CString layout = SaveLayout(L"LEDScreen1.lpx", 24, 12, { { 1, 1 }, { 2, 1 }, { 3, 1 } });
    CCallerWindow caller;
    struct Case {
        const char* what;
        CString argument; // as the library writes it
        bool startSettings; // a new layout asks for its settings at the start
        int language;
        LPCWSTR tag;
    };
    const Case cases[] = {
        { "New Layout", L"CMD1-" + caller.Handle() + L",256,128,8,3072,1", true, 1, L"en" },
        { "Edit Layout", L"\"CMD2-" + caller.Handle() + L"," + layout + L"\",2", false, 2, L"zh" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replies().clear();
        CEditorProcess editor(c.argument);
        ASSERT_TRUE(editor.Started());
        if (c.startSettings) {
            HWND settings = WaitForProcessWindow(editor.Id(), true);
            ASSERT_NE(settings, nullptr) << "the project settings never showed";
            EXPECT_TRUE(fwtest::ClickProcessButton(settings, IDOK));
        }
        HWND frame = WaitForProcessWindow(editor.Id(), false);
        ASSERT_NE(frame, nullptr) << "the editor's window never showed";
        SetLangTextLanguage(c.language);
        const CString untitled = GetLangText(L"LAYOUT", 2760);
        ASSERT_FALSE(untitled.IsEmpty());
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            ::PostMessageW(frame, WM_COMMAND, ID_FILE_NEW, 0);
            HWND settings = WaitForProcessWindow(editor.Id(), true);
            ASSERT_NE(settings, nullptr) << "File > New asked for no settings";
            EXPECT_TRUE(fwtest::ClickProcessButton(settings, IDCANCEL));
            ASSERT_TRUE(fwtest::ProcessWindowSettled(frame));
            EXPECT_TRUE(::IsWindowVisible(frame)) << "the editor's window went";
            WCHAR caption[256] = {};
            ::GetWindowTextW(frame, caption, 256);
            EXPECT_EQ(CString(caption).Find(untitled), 0) << CStringA(caption).GetString();
        }
        const CString gallery = GalleryFolder();
        if (!gallery.IsEmpty()) {
            EXPECT_TRUE(
                fwtest::SaveWindowPicture(frame, gallery + L"\\pannex_new_cancelled_" + CString(c.tag) + L".bmp"));
        }
        EXPECT_FALSE(editor.HasEnded());
        EXPECT_TRUE(Replies().empty()) << "the caller was told something before the editor closed";
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_TRUE(editor.EndsByItself()) << "the editor did not close";
        ASSERT_EQ(Replies().size(), 1u);
        EXPECT_EQ(ReplyText(Replies()[0]), L"EXIT");
    }
    SetLangTextLanguage(2);
    ::DeleteFileW(layout);
}
