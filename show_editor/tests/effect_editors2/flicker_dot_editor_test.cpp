// The flicker-dot editor opened through the document: start values, frames
// from the project's frame rate, typed values and their limits, random
// colours, fixed stars for fixed settings, and the hand-over on OK.
#include "ce_flicker_star.h"
#include "dornel_doc.h"
#include "editors2_resource.h"
#include "effect_editor_factory.h"
#include "flicker_dot_editor.h"
#include "flicker_star_render.h"
#include "fw_testing.h"
#include "show_messages.h"

#include <gtest/gtest.h>

#include <set>
#include <cstdlib>
#include <vector>

#include "gdiplus_session.h"

namespace {

// Stands in for the main window: it passes the editor's close notice, with the dialog id in
// wParam, on to the document. Without a document the notice is ignored.
class CMainWnd : public CWnd {
public:
    CDornelDoc* m_pDoc = nullptr;

protected:
    LRESULT OnClosed(WPARAM wParam, LPARAM)
    {
        if (m_pDoc != nullptr)
            m_pDoc->OnEffectDialogClosed(static_cast<int>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainWnd, CWnd)
ON_MESSAGE(WM_EFFECT_DIALOG_CLOSED, OnClosed)
END_MESSAGE_MAP()

class CFlickerHost : public CDornelDocHost {
public:
    HWND GetMainWindow() override { return m_pMain->GetSafeHwnd(); }
    // Matches the 800 by 600 main window made in SetUp, which the editor is centred on.
    BOOL GetMainWindowRect(CRect& rect) override
    {
        rect.SetRect(0, 0, 800, 600);
        return TRUE;
    }
    void SetMainWindowCaption(const CString&) override { }
    void EnableFileMenuItem(UINT, BOOL) override { }
    // Builds only the flicker-dot editor. Any other request gets null, so no other editor can open
    // in these tests.
    CEffectEditor* CreateEffectEditor(const EffectEditorRequest& request) override
    {
        if (request.dialogId != IDD_EDITOR_FLICKER_DOT)
            return nullptr;
        return CreateEffectEditorWindow(*m_pDoc, request, m_pMain);
    }
    CDornelDoc* m_pDoc = nullptr;
    CWnd* m_pMain = nullptr;
};

class FlickerDotTest : public ::testing::Test {
protected:
    // The document is a member, so auto-delete is switched off to keep it from deleting itself.
    // List selector 1 makes the project list active, as the other tests expect before opening.
    void SetUp() override
    {
        ASSERT_TRUE(m_main.CreateEx(
            0, AfxRegisterWndClass(0), L"Main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
        m_main.m_pDoc = &m_doc;
        m_host.m_pDoc = &m_doc;
        m_host.m_pMain = &m_main;
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetHost(&m_host);
        m_doc.m_listSelector = 1;
        // At 25 frames per second the default 3.5 s play time gives 87 frames, since 87.5 is cut
        // to 87.
        m_doc.m_projectSettings.m_frameRate = 25;
    }
    void TearDown() override
    {
        // Sends the close notice for an editor a test left open, before the main window it belongs
        // to is destroyed.
        if (m_doc.m_pFlickerEditor != nullptr)
            m_doc.OnEffectDialogClosed(IDD_EDITOR_FLICKER_DOT);
        m_main.DestroyWindow();
    }
    CDlgFlickerDot* Open()
    {
        // Routes the add command through the document's command map. The document stops playback
        // and asks the host for the editor.
        m_doc.OnCmdMsg(ID_DOC_ADD_FLICKER_STAR, CN_COMMAND, nullptr, nullptr);
        return dynamic_cast<CDlgFlickerDot*>(m_doc.m_pFlickerEditor);
    }
    void PumpClose()
    {
        // The editor closes through a posted notice, so messages are pumped until the document
        // clears its pointer, with a limit of 3000. The result is not checked here; the assertions
        // that follow catch a timeout.
        fwtest::PumpUntil([&] { return m_doc.m_pFlickerEditor == nullptr; }, 3000);
    }

    CMainWnd m_main;
    CFlickerHost m_host;
    CDornelDoc m_doc;
};

// Selects the entry whose text matches exactly and sends CBN_SELCHANGE by hand, since CB_SETCURSEL
// sends no notice. A missing entry fails the test.
void ChooseEntry(CDialog& d, int id, LPCTSTR text)
{
    HWND box = ::GetDlgItem(d.GetSafeHwnd(), id);
    int index = static_cast<int>(
        ::SendMessage(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    ASSERT_GE(index, 0) << CStringA(text).GetString();
    ::SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

// Typed into a box that then loses the focus.
void TypeValue(CDialog& d, int id, LPCTSTR text)
{
    HWND box = ::GetDlgItem(d.GetSafeHwnd(), id);
    ::SetWindowTextW(box, text);
    // Setting the text sends no notice, so the kill-focus notice that makes the editor read the
    // box is sent by hand.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_KILLFOCUS), reinterpret_cast<LPARAM>(box));
}

TEST_F(FlickerDotTest, StartValuesGiveFiftyStarsOfOneColourAndEightySevenFrames)
{
    CDlgFlickerDot* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    // Opening switches the document to the preview list.
    EXPECT_EQ(m_doc.m_listSelector, 0);
    CEFlickerStar* star = dlg->WorkingCopy();
    EXPECT_EQ(star->m_programType, PROGRAM_TYPE_FLICKER_STAR);
    EXPECT_EQ(star->m_orgFrames, 87);
    EXPECT_EQ(star->m_endFrame, 87);
    EXPECT_EQ(m_doc.m_previewSettings.m_playFrames, 87);
    EXPECT_FLOAT_EQ(star->m_speed, 1.0f);
    EXPECT_FLOAT_EQ(star->m_playTime, 3.5f);
    EXPECT_EQ(star->m_starCount, 50);
    EXPECT_EQ(star->m_size, 8);
    EXPECT_EQ(star->m_shape, 0);
    EXPECT_EQ(star->m_minBrightness, 0);
    EXPECT_EQ(star->m_maxBrightness, 255);
    EXPECT_EQ(star->m_backgroundColor, RGB(0, 0, 0));
    ASSERT_EQ(star->m_phases.GetSize(), 50);
    ASSERT_EQ(star->m_startPoints.GetSize(), 50);
    CRect view;
    m_doc.GetCurrentViewRect(view);
    for (int i = 0; i < 50; ++i) {
        const StartPoint& p = star->m_startPoints.GetAt(i);
        // In COLORREF order 0x00FFFF is full red and green.
        EXPECT_EQ(p.m_color, static_cast<COLORREF>(0x00FFFF));
        EXPECT_GE(p.m_x, 0);
        EXPECT_LT(p.m_x, view.Width());
        EXPECT_LT(p.m_y, view.Height());
        // Each phase is below 510, the modulus the phases are drawn with.
        EXPECT_LT(star->m_phases[i], 510);
    }
    // Places come from the C runtime's generator seeded with 255 (phases from
    // the one seeded with 510), as everywhere else in the program.
    std::srand(255);
    const int x0 = std::rand() % view.Width();
    const int y0 = std::rand() % view.Height();
    EXPECT_EQ(star->m_startPoints[0].m_x, x0);
    EXPECT_EQ(star->m_startPoints[0].m_y, y0);
    std::srand(510);
    EXPECT_EQ(star->m_phases[0], std::rand() % 510);
    // The same settings give the same stars.
    std::vector<std::pair<int, int>> first;
    for (int i = 0; i < 50; ++i)
        first.push_back({ star->m_startPoints[i].m_x, star->m_startPoints[i].m_y });
    // A shape change regenerates the stars from the same seeds, so every position stays where it
    // was.
    ChooseEntry(*dlg, IDC_FD_SHAPE, L"矩形");
    EXPECT_EQ(star->m_shape, 1);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(
            first[static_cast<size_t>(i)], std::make_pair(star->m_startPoints[i].m_x, star->m_startPoints[i].m_y));
}

TEST_F(FlickerDotTest, ChosenAndTypedValuesAreReadWithTheirLimits)
{
    m_doc.m_projectSettings.m_frameRate = 30;
    CDlgFlickerDot* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    CEFlickerStar* star = dlg->WorkingCopy();
    ChooseEntry(*dlg, IDC_FD_PLAY_TIME, L"10");
    // At 30 frames per second 10 s gives 300 frames, and the preview's total follows.
    EXPECT_EQ(star->m_orgFrames, 300);
    EXPECT_EQ(m_doc.m_previewSettings.m_totalFrames, 300);
    ChooseEntry(*dlg, IDC_FD_SPEED, L"0.33x");
    EXPECT_FLOAT_EQ(star->m_speed, 0.33f);
    TypeValue(*dlg, IDC_FD_BRIGHT_TO, L"300");
    // A typed 300 is stored as 44, which is 300 − 256.
    EXPECT_EQ(star->m_maxBrightness, 44);
    TypeValue(*dlg, IDC_FD_SIZE, L"0");
    // A size of 0 is raised to 1.
    EXPECT_EQ(star->m_size, 1);
    TypeValue(*dlg, IDC_FD_STAR_COUNT, L"7");
    // The star count resizes the start points and the phases together.
    EXPECT_EQ(star->m_startPoints.GetSize(), 7);
    EXPECT_EQ(star->m_phases.GetSize(), 7);
    // A play time of 0 leaves the preview stopped; nothing is refused.
    TypeValue(*dlg, IDC_FD_PLAY_TIME, L"0");
    EXPECT_EQ(star->m_orgFrames, 0);
    EXPECT_NE(m_doc.m_playState, 0);
}

TEST_F(FlickerDotTest, RandomColoursDisableTheStarSwatchAndColourEachStar)
{
    CDlgFlickerDot* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    ::SendDlgItemMessage(dlg->GetSafeHwnd(), IDC_FD_RANDOM, BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg->GetSafeHwnd(), IDC_FD_STAR_COLOR)));
    CEFlickerStar* star = dlg->WorkingCopy();
    EXPECT_EQ(star->m_randomStartColor, 1);
    std::set<COLORREF> colours;
    for (int i = 0; i < star->m_startPoints.GetSize(); ++i)
        colours.insert(star->m_startPoints[i].m_color);
    // With random colours, more than 10 of the 50 stars differ in colour.
    EXPECT_GT(colours.size(), 10u);
}

TEST_F(FlickerDotTest, TheSwatchTakesThePickedColour)
{
    // The scripted host answers the colour dialog. The colour is queued before the click, and a
    // pending count of 0 shows the click used it.
    fwtest::CScriptedUiHost ui;
    ui.ExpectColor(RGB(10, 20, 30));
    CDlgFlickerDot* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    HWND swatch = ::GetDlgItem(dlg->GetSafeHwnd(), IDC_FD_BACK_COLOR);
    // STN_CLICKED is what the swatch, a notifying static, sends when clicked.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FD_BACK_COLOR, STN_CLICKED), reinterpret_cast<LPARAM>(swatch));
    EXPECT_EQ(dlg->WorkingCopy()->m_backgroundColor, RGB(10, 20, 30));
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(FlickerDotTest, OkAddsTheProgramAndTheEditOpensItAgainWithItsValues)
{
    CDlgFlickerDot* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    ChooseEntry(*dlg, IDC_FD_STAR_COUNT, L"20");
    fwtest::ClickButton(*dlg, IDOK);
    PumpClose();
    EXPECT_EQ(m_doc.m_pFlickerEditor, nullptr);
    EXPECT_EQ(m_doc.m_listSelector, 1);
    QvSegmentGourp* segment = m_doc.GetSegment(0);
    ASSERT_NE(segment, nullptr);
    ASSERT_GT(segment->m_views.GetSize(), 0);
    auto& programs = segment->m_views[0]->m_programs;
    ASSERT_EQ(programs.GetSize(), 1);
    auto* added = dynamic_cast<CEFlickerStar*>(programs[0]);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_starCount, 20);
    EXPECT_EQ(added->m_startFrame, 1);
    // The added program runs from frame 1 to the 87 frames of the default play time.
    EXPECT_EQ(added->m_endFrame, 87);

    // Edit mode shows the stored values and changes the program in place.
    added->m_playTime = 2.0f;
    added->m_maxBrightness = 100;
    // The edit target is set before CreateEditor so that the fields are filled from the stored
    // program.
    auto* editor = new CDlgFlickerDot;
    editor->SetDocument(&m_doc);
    editor->SetEditTarget(added);
    // As the edit command leaves the document.
    m_doc.m_listSelector = 0;
    m_doc.m_editSegment = 1;
    ASSERT_TRUE(editor->CreateEditor(&m_main));
    // The document must hold the editor so that the close notice and PumpClose find it.
    m_doc.m_pFlickerEditor = editor;
    EXPECT_EQ(fwtest::GetItemText(*editor, IDC_FD_PLAY_TIME), CString(L"2.00"));
    EXPECT_EQ(fwtest::GetItemText(*editor, IDC_FD_STAR_COUNT), CString(L"20"));
    EXPECT_EQ(fwtest::GetItemText(*editor, IDC_FD_BRIGHT_TO), CString(L"100"));
    EXPECT_EQ(editor->WorkingCopy()->m_orgFrames, 50);
    fwtest::ClickButton(*editor, IDOK);
    PumpClose();
    EXPECT_EQ(programs.GetSize(), 1);
    // OK changed the stored program in place: still one program, now ending at frame 50.
    EXPECT_EQ(added->m_endFrame, 50);
}

TEST_F(FlickerDotTest, CancelOnlyNotifiesAndTheDocumentTearsTheEditorDown)
{
    CDlgFlickerDot* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    fwtest::ClickButton(*dlg, IDCANCEL);
    PumpClose();
    EXPECT_EQ(m_doc.m_pFlickerEditor, nullptr);
    EXPECT_EQ(m_doc.m_listSelector, 1);
    // No program, and the segment made for it went again: the project is
    // as it was before the editor opened.
    EXPECT_EQ(m_doc.m_segments.GetSize(), 0);
}

TEST_F(FlickerDotTest, ThePreviewDrawsEachStarAtItsStartPoint)
{
    // A GDI+ session is held for as long as the test draws.
    CGdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Ok());
    CDlgFlickerDot* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    // Both brightness ends at full: every star shows its colour.
    TypeValue(*dlg, IDC_FD_BRIGHT_FROM, L"255");
    TypeValue(*dlg, IDC_FD_STAR_COUNT, L"10");
    // Squares cover their first pixel, the star's start point.
    ChooseEntry(*dlg, IDC_FD_SHAPE, L"矩形");
    CEFlickerStar* star = dlg->WorkingCopy();
    CRect view;
    m_doc.GetCurrentViewRect(view);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = view.Width();
    // A negative height makes the DIB top-down, so pixel (x, y) sits at y * width + x.
    info.bmiHeader.biHeight = -view.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HBITMAP dib = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HGDIOBJ old = ::SelectObject(memory, dib);
    std::vector<StartPoint> points;
    for (int i = 0; i < star->m_startPoints.GetSize(); ++i)
        points.push_back(star->m_startPoints[i]);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(DrawFlickerStars(CDC::FromHandle(memory), *star), 1);
    ::GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (const StartPoint& p : points) {
        // The mask drops the top byte and keeps only the colour.
        DWORD px = pixels[p.m_y * view.Width() + p.m_x] & 0xFFFFFF;
        // 0x00FFFF is red and green: 0xFFFF00 in the DIB's BGR order.
        EXPECT_EQ(px, 0xFFFF00u) << p.m_x << "," << p.m_y;
    }
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
}

TEST_F(FlickerDotTest, APlayTimeLongerThanTheProjectHasRoomForIsRefusedAtOk)
{
    fwtest::CScriptedUiHost ui;
    CDlgFlickerDot* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    // 5,000,000 s at 25 frames per second: 125,000,000 frames.
    for (LPCWSTR typed : { L"5000000", L"1e30", L"4000001" }) {
        TypeValue(*dlg, IDC_FD_PLAY_TIME, typed);
        ui.ExpectMessageBox(IDOK, L"takes a number of seconds from 0 to 4000000.");
        fwtest::ClickButton(*dlg, IDOK);
        EXPECT_EQ(ui.PendingCount(), 0u) << CStringA(typed).GetString();
        ASSERT_EQ(m_doc.m_pFlickerEditor, dlg);
        // A refused OK leaves the editor open and the project empty.
        EXPECT_EQ(m_doc.m_projectSettings.m_totalFrames, 0);
    }
    TypeValue(*dlg, IDC_FD_PLAY_TIME, L"4000000");
    fwtest::ClickButton(*dlg, IDOK);
    PumpClose();
    ASSERT_EQ(m_doc.m_pFlickerEditor, nullptr);
    // 4000000 s × 25 = 100,000,000 frames, exactly the limit, so this OK is accepted.
    EXPECT_EQ(m_doc.m_projectSettings.m_totalFrames, 100000000);
}

} // namespace
