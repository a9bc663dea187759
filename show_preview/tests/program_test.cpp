// The preview program as it starts: its application, main frame, view and
// panes, under an application name of the test's own so that what it
// remembers stays apart from the program's. The left pane docks at the left,
// widens when its edge is dragged (repainting its boxes) and opens again at
// that width; a layout that cannot be read and a document lock not had in
// time are told; a show played without a layout shows its raw picture in the
// view, read from the screen.
#include <gtest/gtest.h>

#include "LayoutLimits.h"
#include "Magnifier.h"
#include "MainFrm.h"
#include "ShowFileWriter.h"
#include "TaviskApp.h"
#include "TaviskDoc.h"
#include "TaviskView.h"
#include "fw_dialog_resources.h"
#include "fw_dialog_sweep.h"
#include "fw_testing.h"
#include "fw_window_picture.h"

#include <string>
#include <thread>

using namespace tavisk_test;

namespace {

constexpr LPCWSTR kRegistryKey = L"Software\\应用程序向导生成的本地应用程序\\TaviskProgramTest";

// The user waits: what is queued and what the playback thread posts is
// handled, and the windows paint.
void Settle(DWORD ms = 300)
{
    fwtest::PumpUntil([] { return false; }, ms);
}

// One frame of two ports with two outputs of three lamps each: a picture 3
// pixels wide and 4 rows high, no pixel black or grey.
const COLORREF kStripLamps[4][3] = {
    { RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200) }, // port 1, output 0 (the bottom row)
    { RGB(250, 250, 0), RGB(0, 250, 250), RGB(250, 0, 250) }, // port 1, output 1
    { RGB(90, 30, 160), RGB(160, 90, 30), RGB(30, 160, 90) }, // port 2, output 0
    { RGB(255, 255, 255), RGB(120, 60, 20), RGB(20, 60, 120) }, // port 2, output 1
};

TestShow StripShow()
{
    TestShow show;
    std::vector<TestSlot> frame;
    for (int port = 0; port < 2; ++port) {
        std::vector<std::vector<BYTE>> outputs;
        for (int output = 0; output < 2; ++output) {
            const COLORREF* lamps = kStripLamps[port * 2 + output];
            outputs.push_back(Lamps({ lamps[0], lamps[1], lamps[2] }));
        }
        const std::vector<TestSlot> slots = PackPort(port + 1, outputs, BYTE(17 + port));
        frame.insert(frame.end(), slots.begin(), slots.end());
    }
    show.frames.push_back(frame);
    return show;
}

TestShow OneFrameShow()
{
    TestShow show;
    show.frames.push_back(PackPort(1, { Lamps({ RGB(1, 2, 3), RGB(4, 5, 6) }) }));
    return show;
}

struct TaviskProgram : ::testing::Test {
    fwtest::CScriptedUiHost ui;
    CScratchFolder folder;
    std::unique_ptr<CTaviskApp> app;
    CMainFrame* frame = nullptr;

    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kRegistryKey); }
    void TearDown() override
    {
        Stop();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kRegistryKey);
    }
    void Start()
    {
        app = std::make_unique<CTaviskApp>(L"TaviskProgramTest");
        AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        fwtest::PumpPending();
    }
    void Stop()
    {
        if (frame != nullptr && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        frame = nullptr;
        if (app != nullptr)
            app->ExitInstance();
        app.reset();
        fwtest::PumpPending();
    }
    CTaviskDoc* Doc() const { return frame != nullptr ? frame->m_leftDocker.Content().m_document : nullptr; }
    CLeftDockerContent& Content() const { return frame->m_leftDocker.Content(); }
    CRect InFrame(CWnd& child) const
    {
        CRect rc;
        child.GetWindowRect(&rc);
        frame->ScreenToClient(&rc);
        return rc;
    }
    CRect View() const
    {
        CRect rc;
        ::GetWindowRect(::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST), &rc);
        frame->ScreenToClient(&rc);
        return rc;
    }
    // The user drags the pane's inner edge by dx pixels.
    void DragEdge(int dx) const
    {
        CDockablePane& pane = frame->m_leftDocker;
        const CPoint grab = pane.EdgeRect().CenterPoint();
        pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
        pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + dx, grab.y));
        pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(grab.x + dx, grab.y));
        fwtest::PumpPending();
    }
    // Width of a listed name in the list's font, and the list's client width.
    int NameWidth(int index) const
    {
        CListBox& list = Content().m_fileList;
        CString name;
        list.GetText(index, name);
        CClientDC dc(&list);
        CFont* font = list.GetFont();
        HGDIOBJ old = font != nullptr ? ::SelectObject(dc.m_hDC, font->GetSafeHandle()) : nullptr;
        SIZE size {};
        ::GetTextExtentPoint32W(dc.m_hDC, name, name.GetLength(), &size);
        if (old != nullptr)
            ::SelectObject(dc.m_hDC, old);
        return size.cx;
    }
    int ListWidth() const
    {
        CRect rc;
        Content().m_fileList.GetClientRect(&rc);
        return rc.Width();
    }
    // The user checks the layout mode and picks path; told, when given, is
    // the message that follows.
    void ChooseLayout(const CString& path, LPCWSTR told = nullptr)
    {
        ui.ExpectFileOpen({ path });
        if (told != nullptr)
            ui.ExpectMessageBox(IDOK, told);
        Content().CheckDlgButton(IDC_LAYOUT_MODE, BST_CHECKED);
        fwtest::ClickButton(Content(), IDC_LAYOUT_MODE);
    }
};

TEST_F(TaviskProgram, TheLeftPaneWidensByItsEdgeAndOpensAgainAtThatWidth)
{
    const CString name = L"OFF001 night rehearsal of the harbour bridge show, full length.arm";
    WriteBytes(folder.Path(name), ShowBytes(OneFrameShow()));
    Start();
    ASSERT_NE(Doc(), nullptr);
    CLeftDocker& pane = frame->m_leftDocker;
    EXPECT_TRUE(pane.IsKindOf(RUNTIME_CLASS(CDockablePane)));
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(InFrame(pane), CRect(0, 50, 240, client.bottom));
    EXPECT_EQ(View().left, 240);
    Content().ListShowFolder(folder.Path(name));
    ASSERT_EQ(Content().m_fileList.GetCount(), 1);
    EXPECT_GT(NameWidth(0), ListWidth()); // cut at the first width

    DragEdge(300);
    EXPECT_EQ(pane.GetPaneWidth(), 540);
    EXPECT_EQ(InFrame(pane).Width(), 540);
    EXPECT_EQ(View().left, 540);
    // The content follows: the list and the boxes reach the pane's edge.
    CRect content;
    Content().GetClientRect(&content);
    EXPECT_EQ(content.Width(), 540 - CDockablePane::kEdgeWidth);
    EXPECT_GE(ListWidth(), NameWidth(0));
    CRect layoutName;
    Content().GetDlgItem(IDC_LAYOUT_NAME)->GetWindowRect(&layoutName);
    Content().ScreenToClient(&layoutName);
    EXPECT_GT(layoutName.right, content.right - 30);

    // Closed and started again, the pane keeps the width it was given.
    Stop();
    Start();
    EXPECT_EQ(frame->m_leftDocker.GetPaneWidth(), 540);
    EXPECT_EQ(View().left, 540);
    DragEdge(-100);
    Stop();
    Start();
    EXPECT_EQ(frame->m_leftDocker.GetPaneWidth(), 440);
}

TEST_F(TaviskProgram, ARememberedWidthOfAnyValueOpensAPaneWithinItsLimits)
{
    const struct {
        DWORD stored;
        int width;
    } cases[] = {
        { 0, CDockablePane::kMinWidth },
        { 0xFFFFFFFB, CDockablePane::kMinWidth }, // -5
        { 0x80000000, CDockablePane::kMinWidth },
        { 2147483647, CLeftDocker::kMaxWidth },
        { 300, 300 },
    };
    for (const auto& c : cases) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, CString(kRegistryKey) + L"\\Settings", 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr),
            ERROR_SUCCESS);
        ::RegSetValueExW(
            key, L"LeftPaneWidth", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.stored), sizeof(c.stored));
        ::RegCloseKey(key);
        Start();
        EXPECT_EQ(frame->m_leftDocker.GetPaneWidth(), c.width) << c.stored;
        // The view keeps to the window whatever the pane's width.
        CRect client;
        frame->GetClientRect(&client);
        EXPECT_GE(View().left, 0) << c.stored;
        EXPECT_LE(View().right, client.right) << c.stored;
        EXPECT_LE(InFrame(frame->m_leftDocker).right, client.right) << c.stored;
        Stop();
    }
}

TEST_F(TaviskProgram, ALayoutThatCannotBeReadIsToldAndThePaneShowsThePictureRaw)
{
    WriteBytes(folder.Path(L"OFF001.arm"), ShowBytes(OneFrameShow()));
    TestLayout layout;
    layout.width = 4;
    layout.height = 3;
    layout.controllers = { { { { CLPoint(3, 0), CLPoint(1, 2) } } } };
    WriteBytes(folder.Path(L"good.lpx"), CurrentLayoutBytes(layout));
    WriteBytes(folder.Path(L"bad.lpx"), { 'Q', 'V', 'T', 'N', 'L', 'A', 'Y', 'O', 'U', 'T', 6 });
    Start();
    Content().ListShowFolder(folder.Path(L"OFF001.arm"));

    ChooseLayout(folder.Path(L"good.lpx"));
    EXPECT_TRUE(Doc()->LayoutLoaded());
    EXPECT_EQ(fwtest::GetItemText(Content(), IDC_LAYOUT_NAME), CString(L"good.lpx"));

    for (LPCWSTR refused : { L"bad.lpx", L"gone.lpx" }) {
        ChooseLayout(folder.Path(refused), kLayoutRefusedText);
        EXPECT_EQ(ui.PendingCount(), 0u) << CStringA(refused).GetString();
        EXPECT_EQ(ui.m_strLastMessageBoxCaption, CString(L"Tip"));
        EXPECT_FALSE(Doc()->LayoutLoaded());
        EXPECT_EQ(Doc()->PictureSize(), CSize(2, 1));
        EXPECT_EQ(Content().IsDlgButtonChecked(IDC_LAYOUT_MODE), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(Content().m_layoutMode, 0);
        EXPECT_EQ(fwtest::GetItemText(Content(), IDC_LAYOUT_NAME), CString());
    }
}

TEST_F(TaviskProgram, ALayoutWithALampTheLayoutEditorRefusesIsRefusedToo)
{
    // The editor refuses a lamp on a negative cell or at 65535 and beyond,
    // and keeps one outside the layout's own grid: so does the preview, in
    // both formats.
    struct Row {
        const char* name;
        CLPoint lamp;
        bool read;
    };
    const Row rows[] = {
        { "left of the grid", CLPoint(-1, 0), false },
        { "above the grid", CLPoint(0, -1), false },
        { "at the largest grid's side", CLPoint(kMaxLayoutSide, 0), false },
        { "below the largest grid", CLPoint(2, kMaxLayoutSide), false },
        { "outside the layout's own grid", CLPoint(kMaxLayoutSide - 1, 2), true },
    };
    WriteBytes(folder.Path(L"OFF001.arm"), ShowBytes(OneFrameShow()));
    Start();
    Content().ListShowFolder(folder.Path(L"OFF001.arm"));
    for (const Row& row : rows) {
        for (bool archive : { false, true }) {
            SCOPED_TRACE(std::string(row.name) + (archive ? " (archive)" : ""));
            TestLayout layout;
            layout.width = 4;
            layout.height = 3;
            layout.controllers = { { { { CLPoint(1, 1), row.lamp } } } };
            const CString path = folder.Path(archive ? L"cell-archive.lpx" : L"cell.lpx");
            WriteBytes(path, archive ? ArchiveLayoutBytes(layout) : CurrentLayoutBytes(layout));
            ChooseLayout(path, row.read ? nullptr : kLayoutRefusedText);
            EXPECT_EQ(ui.PendingCount(), 0u);
            EXPECT_EQ(Doc()->LayoutLoaded(), row.read);
            // Back to the raw picture for the next file.
            Content().CheckDlgButton(IDC_LAYOUT_MODE, BST_UNCHECKED);
            fwtest::ClickButton(Content(), IDC_LAYOUT_MODE);
        }
    }
}

TEST_F(TaviskProgram, AnOpenOrALayoutThatWaitsInVainForTheDocumentIsToldAndChangesNothing)
{
    WriteBytes(folder.Path(L"OFF001.arm"), ShowBytes(OneFrameShow()));
    WriteBytes(folder.Path(L"OFF002.arm"), ShowBytes(OneFrameShow()));
    TestLayout layout;
    layout.width = 4;
    layout.height = 3;
    layout.controllers = { { { { CLPoint(3, 0) } } } };
    WriteBytes(folder.Path(L"good.lpx"), CurrentLayoutBytes(layout));
    Start();
    Content().ListShowFolder(folder.Path(L"OFF001.arm"));
    ASSERT_EQ(Doc()->m_currentIndex, 0);

    // Another thread holds the document longer than anyone waits for it:
    // until the test releases it, however long a loaded machine takes.
    CEvent held(FALSE, TRUE);
    CEvent release(FALSE, TRUE);
    std::thread holder([&] {
        CSingleLock lock(&Doc()->Mutex(), TRUE);
        held.SetEvent();
        ::WaitForSingleObject(release.m_hObject, INFINITE);
    });
    ASSERT_EQ(::WaitForSingleObject(held.m_hObject, INFINITE), WAIT_OBJECT_0);

    ui.ExpectMessageBox(IDOK, kBusyText);
    Content().m_fileList.SetCurSel(1);
    Content().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_LIST, LBN_SELCHANGE),
        reinterpret_cast<LPARAM>(Content().m_fileList.GetSafeHwnd()));
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_EQ(Doc()->m_currentIndex, 0);

    ChooseLayout(folder.Path(L"good.lpx"), kBusyText);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_FALSE(Doc()->LayoutLoaded());
    EXPECT_EQ(Content().IsDlgButtonChecked(IDC_LAYOUT_MODE), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(fwtest::GetItemText(Content(), IDC_LAYOUT_NAME), CString());
    release.SetEvent();
    holder.join();

    // Free again: the layout is taken; unchecking while the document is held
    // keeps it drawn and the check set.
    ChooseLayout(folder.Path(L"good.lpx"));
    EXPECT_TRUE(Doc()->LayoutLoaded());
    release.ResetEvent();
    held.ResetEvent();
    std::thread again([&] {
        CSingleLock lock(&Doc()->Mutex(), TRUE);
        held.SetEvent();
        ::WaitForSingleObject(release.m_hObject, INFINITE);
    });
    ASSERT_EQ(::WaitForSingleObject(held.m_hObject, INFINITE), WAIT_OBJECT_0);
    ui.ExpectMessageBox(IDOK, kBusyText);
    Content().CheckDlgButton(IDC_LAYOUT_MODE, BST_UNCHECKED);
    fwtest::ClickButton(Content(), IDC_LAYOUT_MODE);
    release.SetEvent();
    again.join();
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_TRUE(Doc()->LayoutLoaded());
    EXPECT_EQ(Content().IsDlgButtonChecked(IDC_LAYOUT_MODE), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(fwtest::GetItemText(Content(), IDC_LAYOUT_NAME), CString(L"good.lpx"));
}

// With TAVISK_GALLERY naming a folder, the program with a widened left pane
// listing long file names is saved there as a picture for a person to look
// at. Skipped otherwise.
TEST_F(TaviskProgram, Gallery)
{
    const wchar_t* gallery = _wgetenv(L"TAVISK_GALLERY");
    if (gallery == nullptr || *gallery == 0)
        GTEST_SKIP() << "TAVISK_GALLERY not set";
    const LPCWSTR names[] = { L"OFF001 night rehearsal of the harbour bridge show.arm",
        L"OFF002 harbour bridge show, second half with fireworks.arm", L"OFF003.arm" };
    for (LPCWSTR name : names)
        WriteBytes(folder.Path(name), ShowBytes(OneFrameShow()));
    Start();
    frame->ShowWindow(SW_SHOW);
    Content().ListShowFolder(folder.Path(names[1]));
    fwtest::SaveWindowPicture(frame->m_hWnd, CString(gallery) + L"\\tavisk_pane_240.bmp");
    DragEdge(220);
    fwtest::SaveWindowPicture(frame->m_hWnd, CString(gallery) + L"\\tavisk_pane_460.bmp");
}

// What the user sees of a show played without a layout: the view shows the
// raw picture, one pixel row per output of every port, at one screen pixel
// per picture pixel (the bottom row is output 0 of the first port), and it
// stays on show after the play has ended, after the view repaints its grey
// background on its own and after the pane is widened.
TEST_F(TaviskProgram, AShowPlayedWithoutALayoutShowsItsRawPictureInTheView)
{
    WriteBytes(folder.Path(L"OFF001.arm"), ShowBytes(StripShow()));
    Start();
    frame->ShowWindow(SW_SHOW);
    // Opened without auto play; play is pressed while the document is busy,
    // so the canvas paints before the frame is drawn into it, as it does
    // whenever the drawing is the slower of the two.
    Content().CheckDlgButton(IDC_AUTO_PLAY, BST_UNCHECKED);
    fwtest::ClickButton(Content(), IDC_AUTO_PLAY);
    Content().ListShowFolder(folder.Path(L"OFF001.arm"));
    ASSERT_EQ(Doc()->m_currentIndex, 0);
    auto* view = dynamic_cast<CTaviskView*>(Doc()->m_view);
    ASSERT_NE(view, nullptr);
    Settle();
    CEvent held(FALSE, TRUE);
    CEvent release(FALSE, TRUE);
    std::thread holder([&] {
        CSingleLock lock(&Doc()->Mutex(), TRUE);
        held.SetEvent();
        ::WaitForSingleObject(release.m_hObject, INFINITE);
    });
    ASSERT_EQ(::WaitForSingleObject(held.m_hObject, INFINITE), WAIT_OBJECT_0);
    fwtest::SendCommand(frame->m_captionBar.Content(), ID_PREVIEW_PLAY);
    EXPECT_TRUE(fwtest::PumpUntil([&] { return Doc()->m_playState == kPlayStatePlaying; }, 5000))
        << "the play did not start while the document was busy";
    release.SetEvent();
    holder.join();
    ASSERT_TRUE(fwtest::PumpUntil([&] { return Doc()->m_playState == kPlayStateStopped; }, 5000));

    // The picture on the screen, read from the view as the user sees it,
    // once the view has painted it (a loaded machine paints later).
    const auto stripShown = [&] {
        CRect canvas;
        view->Canvas().GetWindowRect(&canvas);
        view->ScreenToClient(&canvas);
        const fwtest::CWindowPixels shown(view->m_hWnd);
        for (int row = 0; row < 4; ++row)
            for (int n = 0; n < 3; ++n)
                if (shown.At(canvas.left + n, canvas.bottom - 1 - row) != kStripLamps[row][n])
                    return false;
        return true;
    };
    auto expectStrip = [&](const char* when) {
        Settle();
        fwtest::PumpUntil(stripShown, 5000);
        CRect canvas;
        view->Canvas().GetWindowRect(&canvas);
        view->ScreenToClient(&canvas);
        ASSERT_EQ(canvas.Size(), CSize(3, 4)) << when;
        const fwtest::CWindowPixels shown(view->m_hWnd);
        int wrong = 0;
        for (int row = 0; row < 4; ++row)
            for (int n = 0; n < 3; ++n) {
                const COLORREF pixel = shown.At(canvas.left + n, canvas.bottom - 1 - row);
                if (pixel != kStripLamps[row][n] && wrong++ == 0)
                    ADD_FAILURE() << when << ": pixel " << n << " of row " << row << " shows " << std::hex << pixel
                                  << " instead of " << kStripLamps[row][n];
            }
        EXPECT_EQ(wrong, 0) << when;
        // Around the picture the view is grey.
        EXPECT_EQ(shown.At(canvas.left - 1, canvas.top), preview::kPreviewGrey) << when;
        EXPECT_EQ(shown.At(canvas.right, canvas.bottom - 1), preview::kPreviewGrey) << when;
    };
    expectStrip("after the play");
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
    expectStrip("after the view painted its background");
    DragEdge(120);
    expectStrip("after the pane was widened");
}

// Widening the left pane stretches its group boxes: what the pane shows then
// is what it shows when painted afresh, with no line left where a box's
// edge was.
TEST_F(TaviskProgram, AWidenedPaneLeavesNoLineWhereAGroupBoxEdgeWas)
{
    Start();
    frame->ShowWindow(SW_SHOW);
    Settle();
    for (int dx : { 300, -120, 40 }) {
        DragEdge(dx);
        Settle();
        const fwtest::CWindowPixels shown(Content().m_hWnd);
        Content().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Settle();
        const fwtest::CWindowPixels fresh(Content().m_hWnd);
        ASSERT_EQ(shown.Size(), fresh.Size()) << dx;
        int stale = 0;
        for (int y = 0; y < shown.Size().cy; ++y)
            for (int x = 0; x < shown.Size().cx; ++x)
                if (shown.At(x, y) != fresh.At(x, y) && stale++ == 0)
                    ADD_FAILURE() << "after " << dx << ": pixel (" << x << ", " << y << ") shows " << std::hex
                                  << shown.At(x, y) << " where a fresh paint shows " << fresh.At(x, y);
        EXPECT_EQ(stale, 0) << dx;
    }
}

// Every dialog resource of the program is a window of the running program:
// the view's form, the left pane, the caption bar and its frame bar (with
// the widest count it shows, "99999/99999", and a listed show). Each shows
// its labels whole; the program speaks Chinese only.
TEST_F(TaviskProgram, EveryDialogShowsItsLabelsWhole)
{
    WriteBytes(folder.Path(L"OFF001.arm"), ShowBytes(OneFrameShow()));
    Start();
    frame->ShowWindow(SW_SHOW);
    Content().ListShowFolder(folder.Path(L"OFF001.arm"));
    Settle();
    ASSERT_NE(Doc(), nullptr);
    auto* view = dynamic_cast<CTaviskView*>(Doc()->m_view);
    ASSERT_NE(view, nullptr);
    CCaptionContent& caption = frame->m_captionBar.Content();
    caption.m_slider.SetRange(0, 99998);
    caption.ShowPlayState(static_cast<int>(kPlayStateFrame), 99998);
    ASSERT_EQ(fwtest::GetItemText(caption.m_dialogBar, IDC_FRAME_COUNTER), CString(L"99999/99999"));
    const struct {
        UINT resource;
        UINT made; // the resource the window was made from
        HWND wnd;
        LPCWSTR name;
    } rows[] = {
        { IDD_TAVISK_FORM, fwtest::DialogResourceOf(*view), view->m_hWnd, L"view" },
        { IDD_LEFT_CONTENT, fwtest::DialogResourceOf(Content()), Content().m_hWnd, L"left pane" },
        { IDD_CAPTION_CONTENT, fwtest::DialogResourceOf(caption), caption.m_hWnd, L"caption bar" },
        { IDD_DIALOG_BAR, fwtest::DialogResourceOf(caption.m_dialogBar), caption.m_dialogBar.m_hWnd, L"frame bar" },
    };
    const std::string faults = fwtest::SweepDialogResources(
        fwtest::FixedLanguage::Chinese, [&](UINT resource, const fwtest::LookAtDialog& look) {
            for (const auto& row : rows) {
                if (row.resource != resource)
                    continue;
                EXPECT_EQ(row.made, resource) << CStringA(row.name).GetString();
                look(row.wnd, row.name);
                return true;
            }
            return false;
        });
    EXPECT_TRUE(faults.empty()) << faults;
}

} // namespace
