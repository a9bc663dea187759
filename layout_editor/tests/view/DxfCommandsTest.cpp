// The layout view's DXF import and export and the document's picture and
// report commands, driven through the real program: the options dialog, the
// progress window, a drawing named on the command line (CMD3), and what a
// refused drawing leaves behind.
#include "PannexTestUtil.h"

#include <afxcmn.h>

#include "../dxf/DxfTestUtil.h"
#include "DialogScript.h"
#include "freed_memory_fill.h"
#include "DxfImportDlg.h"
#include "DxfReader.h"
#include "EditorSettings.h"
#include "ExportDxfDlg.h"
#include "LayoutFile.h"
#include "LayoutLangText.h"
#include "PannexResource.h"
#include "PannexSession.h"
#include "ProgressDlg.h"

using namespace pannextest;

namespace {

// C1P1 with three lamps in a row, C1P2 with two lamps below them.
std::string TwoPortDrawing(const char* second = "C1P2")
{
    // The labels name a controller and a port. Each wire's points become that port's lamps, here
    // three for C1P1 and two for the second label.
    DxfDrawing d;
    d.Label(0, 8, "C1P1");
    d.Wire({ { 0, 8 }, { 2, 8 }, { 4, 8 } });
    // Only the second label can be changed, so the refusal tests can name ports such as C1P17
    // while C1P1 stays valid.
    d.Label(0, 4, second);
    d.Wire({ { 0, 4 }, { 2, 4 } });
    return d.Build();
}

// One port whose far lamp lies `width` units (half as many cells) to the right.
std::string WideDrawing(double width)
{
    DxfDrawing d;
    d.Label(0, 0, "C1P1");
    // 140000 units give 70000 cells, far wider than the 4096 columns the import accepts.
    d.Wire({ { 0, 0 }, { width, 0 } });
    return d.Build();
}

// One port of three lamps: at (0, 0), `width` units right of it and
// `height` units above that (half as many cells each way).
std::string SquareDrawing(double width, double height)
{
    DxfDrawing d;
    d.Label(0, 0, "C1P1");
    // 8190 by 8190 spans cells 0 to 4095, exactly 4096 x 4096. A width of 8192 adds a 4097th
    // column.
    d.Wire({ { 0, 0 }, { width, 0 }, { width, height } });
    return d.Build();
}

// 40 ports of 5 lamps, C1P1 to C5P8, one row each: 200 lamps.
constexpr int kLargePorts = 40;
// Must stay kLargePorts times the five wire points below.
constexpr int kLargeLamps = 200;
std::string LargeDrawing()
{
    DxfDrawing d;
    for (int port = 0; port < kLargePorts; ++port) {
        // Each port's row lies 4 units (2 cells) above the last, so lamps of two ports never share
        // a cell.
        const double y = 4.0 * port;
        // Appended piece by piece: GCC 12's release build takes a sum of
        // string temporaries for an overlapping copy.
        std::string label = "C";
        // port / 8 + 1 and port % 8 + 1 give the 1-based controller and port: index 9 is C2P2 and
        // index 39 is C5P8.
        label += std::to_string(port / 8 + 1);
        label += 'P';
        label += std::to_string(port % 8 + 1);
        d.Label(0, y, label);
        d.Wire({ { 0, y }, { 2, y }, { 4, y }, { 6, y }, { 8, y } });
    }
    return d.Build();
}

bool IsChecked(CDialog& dlg, int id)
{
    return ::IsDlgButtonChecked(dlg.m_hWnd, id) == BST_CHECKED;
}

// Sets the check state only. The dialog gets no notification, so code that reacts to a click does
// not run.
void SetCheck(CDialog& dlg, int id, bool on)
{
    ::CheckDlgButton(dlg.m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED);
}

int ComboSel(CDialog& dlg, int id)
{
    // CB_GETCURSEL gives CB_ERR, -1, when no item is selected.
    return static_cast<int>(::SendDlgItemMessageW(dlg.m_hWnd, id, CB_GETCURSEL, 0, 0));
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the notification the user's choice would raise is sent
// by hand, with the combo's handle as lParam.
void ChooseCombo(CDialog& dlg, int id, int index)
{
    ::SendDlgItemMessageW(dlg.m_hWnd, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(
        dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dlg.m_hWnd, id)));
}

bool Enabled(CDialog& dlg, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, id)) != FALSE;
}

bool VisibleStyle(HWND wnd)
{
    // Reads WS_VISIBLE from the window's own style, whatever its parent's state, unlike
    // IsWindowVisible.
    return (::GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

int ModelLampCount(const CLayoutData& model)
{
    int n = 0;
    for (int p = 0; p < model.GetPortCount(); ++p)
        n += model.GetPort(p).GetCount();
    return n;
}

class PannexDxfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The caller window is process-wide. Clearing it before and after each test keeps a CMD3
        // test's caller from reaching other tests.
        SetCallerWindow(nullptr);
        ResetEditorSettings();
        // Every test starts with the two-port drawing written to the fixture's scratch file.
        m_drawing.Write(TwoPortDrawing());
    }
    void TearDown() override { SetCallerWindow(nullptr); }

    ScratchFile m_drawing { L".dxf" };
};

TEST_F(PannexDxfTest, DrawingOnTheCommandLineOpensWithItsLampsColouredAndFitted)
{
    // The host answers message boxes and file dialogs, the clock drives the progress window's
    // timer, and the caller's handle goes into the command line.
    fwtest::CScriptedUiHost host;
    fwtest::CFakeClock clock;
    CCallerWindow caller;
    CDialogScript dialogs;
    // The project settings of the new layout come first.
    dialogs.Expect<CProjSetDlg>([](CProjSetDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
    // Both dialogs are answered by script, in this order, while the session starts.
    dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) {
        // A first import: the dialog's own defaults and the view's options.
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_DXF_FACTOR), L"1.00");
        EXPECT_TRUE(IsChecked(dlg, IDC_DXF_ENDPOINT));
        EXPECT_FALSE(Enabled(dlg, IDC_DXF_PRECISION));
        EXPECT_FALSE(Enabled(dlg, IDC_DXF_3D));
        EXPECT_EQ(ComboSel(dlg, IDC_DXF_RADIUS), 2);
        EXPECT_EQ(ComboSel(dlg, IDC_DXF_PRECISION), 0);
        fwtest::ClickButton(dlg, IDOK);
    });
    // The caller's command line: "CMD3-<window>,<drawing>", then the language.
    CPannexSession s(
        { L"CMD3-" + caller.Handle() + L"," + m_drawing.Path() + L",1" }, CPannexSession::kOwnStartDialogs);
    ASSERT_TRUE(s.started);
    // Exactly the two scripted dialogs came up.
    EXPECT_EQ(dialogs.Opened(), 2);
    CLayoutData& model = s.Doc()->GetLayout();
    ASSERT_GE(model.GetPortCount(), 2);
    EXPECT_EQ(model.GetPort(0).GetCount(), 3);
    EXPECT_EQ(model.GetPort(1).GetCount(), 2);
    EXPECT_EQ(ModelLampCount(model), 5);
    // At factor 1 the 4-unit spans become 2 cells, so x 0 to 4 and y 4 to 8 each cover 3 cells.
    EXPECT_EQ(model.m_width, 3);
    EXPECT_EQ(model.m_height, 3);
    // The globals LayoutWidth and LayoutHeight follow the imported model.
    EXPECT_EQ(LayoutWidth, 3);
    EXPECT_EQ(LayoutHeight, 3);
    // The command-line path is emptied once used, which is why the File > New below does not
    // import it again.
    EXPECT_EQ(s.app.m_strDxfPath, L""); // imported once
    CPannexView* view = s.View();
    // Random colours are on, and every channel of each port's colour lies within 35 to 254.
    EXPECT_EQ(view->m_settings.m_randomColours, 1);
    EXPECT_GE(view->m_settings.m_controllers.GetSize(), 1);
    for (int p = 0; p < model.GetPortCount(); ++p) {
        const COLORREF c = model.GetPort(p).m_colour;
        for (int channel : { GetRValue(c), GetGValue(c), GetBValue(c) }) {
            EXPECT_GE(channel, 35);
            EXPECT_LE(channel, 254);
        }
    }
    // The import counts as an unsaved change.
    EXPECT_TRUE(model.IsModified());

    // The progress window goes at the first tick, its timer at the second.
    CProgressDlg* progress = view->GetProgressDlg();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(VisibleStyle(progress->GetSafeHwnd()));
    // The hide timer runs while the window still shows.
    ASSERT_TRUE(clock.HasTimer(progress->GetSafeHwnd(), CProgressDlg::kHideTimer));
    // The first tick hides the window but keeps the timer; the second tick removes the timer.
    clock.Advance(100);
    EXPECT_FALSE(VisibleStyle(progress->GetSafeHwnd()));
    EXPECT_TRUE(clock.HasTimer(progress->GetSafeHwnd(), CProgressDlg::kHideTimer));
    clock.Advance(100);
    EXPECT_FALSE(clock.HasTimer(progress->GetSafeHwnd(), CProgressDlg::kHideTimer));

    // A new document does not import the drawing again.
    s.Doc()->GetLayout().SetModified(false);
    // Only the project settings dialog is scripted for File > New, and three dialogs in all shows
    // that no import dialog came up.
    dialogs.Expect<CProjSetDlg>([](CProjSetDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
    fwtest::SendCommand(*s.Frame(), ID_FILE_NEW);
    EXPECT_EQ(dialogs.Opened(), 3);
}

TEST_F(PannexDxfTest, OptionsAreRememberedButEndpointModeAndPrecisionAreNot)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    CPannexView* view = s.View();
    {
        CDialogScript dialogs;
        // Radius basis 0, overlap on and factor 2.5 are to be remembered; the endpoint mode and
        // precision chosen here are not.
        dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) {
            ChooseCombo(dlg, IDC_DXF_RADIUS, 0);
            SetCheck(dlg, IDC_DXF_OVERLAP, true);
            fwtest::SetItemText(dlg, IDC_DXF_FACTOR, L"2.5");
            // Switching the endpoint mode off offers the precision.
            SetCheck(dlg, IDC_DXF_ENDPOINT, false);
            fwtest::ClickButton(dlg, IDC_DXF_ENDPOINT);
            EXPECT_TRUE(Enabled(dlg, IDC_DXF_PRECISION));
            ChooseCombo(dlg, IDC_DXF_PRECISION, 1);
            EXPECT_DOUBLE_EQ(dlg.m_precision, kDxfPrecisionHigh);
            fwtest::ClickButton(dlg, IDOK);
        });
        // ImportDxf returns 0 when the dialog is accepted and the drawing loads.
        EXPECT_EQ(view->ImportDxf(m_drawing.Path()), 0);
    }
    EXPECT_EQ(view->m_dxfOptions.radiusBasis, 0);
    EXPECT_EQ(view->m_dxfOptions.overlap, 1);
    EXPECT_DOUBLE_EQ(view->m_dxfOptions.factor, 2.5);
    {
        CDialogScript dialogs;
        // The remembered factor is shown with two decimals, so 2.5 appears as 2.50. The endpoint
        // mode is back on, and precision is back at index 0 and disabled.
        dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) {
            EXPECT_EQ(fwtest::GetItemText(dlg, IDC_DXF_FACTOR), L"2.50");
            EXPECT_EQ(ComboSel(dlg, IDC_DXF_RADIUS), 0);
            EXPECT_TRUE(IsChecked(dlg, IDC_DXF_OVERLAP));
            EXPECT_TRUE(IsChecked(dlg, IDC_DXF_ENDPOINT));
            EXPECT_FALSE(Enabled(dlg, IDC_DXF_PRECISION));
            EXPECT_EQ(ComboSel(dlg, IDC_DXF_PRECISION), 0);
            EXPECT_DOUBLE_EQ(dlg.m_precision, kDxfPrecisionDefault);
            fwtest::ClickButton(dlg, IDCANCEL);
        });
        // Cancelling the dialog returns -1.
        EXPECT_EQ(view->ImportDxf(m_drawing.Path()), -1);
    }
}

TEST_F(PannexDxfTest, CancelLeavesAlignToGridAndTheLayoutAlone)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    // AlignToGrid is global, and the dialog's check box starts from it.
    AlignToGrid = 1;
    CLayoutData& model = s.Doc()->GetLayout();
    const int ports = model.GetPortCount();
    const int width = model.m_width;
    CDialogScript dialogs;
    dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) {
        EXPECT_TRUE(IsChecked(dlg, IDC_DXF_ALIGN));
        SetCheck(dlg, IDC_DXF_ALIGN, false);
        fwtest::SetItemText(dlg, IDC_DXF_FACTOR, L"7");
        fwtest::ClickButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(s.View()->ImportDxf(m_drawing.Path()), -1);
    // Changes made in a cancelled dialog reach neither the global nor the view's stored factor.
    EXPECT_EQ(AlignToGrid, 1);
    EXPECT_DOUBLE_EQ(s.View()->m_dxfOptions.factor, 1.0);
    EXPECT_EQ(model.GetPortCount(), ports);
    EXPECT_EQ(model.m_width, width);
}

TEST_F(PannexDxfTest, RefusedDrawingsTellTheUserAndChangeNothing)
{
    struct Case {
        const char* name;
        std::string drawing;
        LPCWSTR factor;
        CString message; // part of the message shown
    };
    // Text 2602 is the too-many-ports message. The assert makes sure it carries the limit of 16
    // the cases rely on.
    const CString tooManyPorts = PortsPerControllerText(2602);
    ASSERT_NE(tooManyPorts.Find(L"16"), -1);
    const Case cases[] = {
        // A factor that is no number is 0, which gives no lamp size.
        { "factor abc", TwoPortDrawing(), L"abc", L"DXF" },
        // More ports on one controller than the controller library and the
        // preview take (16), up to more than a layout file stores.
        { "port 17", TwoPortDrawing("C1P17"), L"1.00", tooManyPorts },
        { "port 300", TwoPortDrawing("C1P300"), L"1.00", tooManyPorts },
        { "no labels", DxfDrawing().Build(), L"1.00", L"DXF" },
        // Grids the show editor and the preview would not take: wider than
        // any layout, or one column wider than the largest (the message names
        // it in every language).
        { "grid too wide", WideDrawing(140000), L"1.00", L"4096 x 4096" },
        { "grid one column too wide", SquareDrawing(8192, 8190), L"1.00", L"4096 x 4096" },
    };
    // Each case runs in a fresh session and first records the port count, width and random colour
    // setting, to show that the refused import left them alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fwtest::CScriptedUiHost host;
        CPannexSession s({});
        ASSERT_TRUE(s.started);
        ScratchFile file(L".dxf");
        file.Write(c.drawing);
        CLayoutData& model = s.Doc()->GetLayout();
        const int ports = model.GetPortCount();
        const int width = model.m_width;
        const int colours = s.View()->m_settings.m_randomColours;
        CDialogScript dialogs;
        const CString factor = c.factor;
        dialogs.Expect<CLoadDxfDlg>([factor](CLoadDxfDlg& dlg) {
            fwtest::SetItemText(dlg, IDC_DXF_FACTOR, factor);
            fwtest::ClickButton(dlg, IDOK);
        });
        host.ExpectMessageBox(IDOK, c.message);
        // A refused import returns a non-zero value.
        EXPECT_NE(s.View()->ImportDxf(file.Path()), 0);
        EXPECT_EQ(model.GetPortCount(), ports);
        EXPECT_EQ(model.m_width, width);
        EXPECT_EQ(s.View()->m_settings.m_randomColours, colours);
        // The box expected for the case was shown.
        EXPECT_EQ(host.PendingCount(), 0u);
    }
}

TEST_F(PannexDxfTest, ADrawingOfSixteenPortsAControllerIsImported)
{
    fwtest::CScriptedUiHost host; // no message
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    ScratchFile file(L".dxf");
    file.Write(TwoPortDrawing("C1P16"));
    CDialogScript dialogs;
    dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
    EXPECT_EQ(s.View()->ImportDxf(file.Path()), 0);
    const CLayoutProjectSettings& settings = s.View()->m_settings;
    ASSERT_EQ(settings.m_controllers.GetSize(), 1);
    // C1P16 gives controller 1 sixteen ports. Ports 2 to 15 exist but stay empty, and the lamps of
    // C1P16 sit in port index 15.
    EXPECT_EQ(settings.m_controllers[0], 16);
    EXPECT_EQ(s.Doc()->GetLayout().GetPortCount(), 16);
    EXPECT_EQ(s.Doc()->GetLayout().GetPort(15).GetCount(), 2);
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST_F(PannexDxfTest, ADrawingOfTheLargestGridTheSuiteLoadsIsImported)
{
    fwtest::CScriptedUiHost host; // no message
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    ScratchFile file(L".dxf");
    file.Write(SquareDrawing(8190, 8190));
    CDialogScript dialogs;
    dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
    EXPECT_EQ(s.View()->ImportDxf(file.Path()), 0);
    const CLayoutData& model = s.Doc()->GetLayout();
    // 8190 units are 4095 cells from the first lamp, giving 4096 columns and rows. The refused
    // square case above is one column wider.
    EXPECT_EQ(model.m_width, 4096);
    EXPECT_EQ(model.m_height, 4096);
    EXPECT_EQ(ModelLampCount(model), 3);
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST_F(PannexDxfTest, ExportWritesTheDrawingThatImportsBack)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    {
        CDialogScript dialogs;
        dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
        ASSERT_EQ(s.View()->ImportDxf(m_drawing.Path()), 0);
    }
    ScratchFile out(L".dxf");
    {
        CDialogScript dialogs;
        // The script runs while the export dialog is open.
        dialogs.Expect<CExportDxfDlg>([&](CExportDxfDlg& dlg) {
            // OK without a path is refused and the dialog stays.
            fwtest::ClickButton(dlg, IDOK);
            EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd));
            fwtest::ClickButton(dlg, IDC_EXPORT_BROWSE);
            EXPECT_EQ(fwtest::GetItemText(dlg, IDC_EXPORT_PATH), out.Path());
            fwtest::ClickButton(dlg, IDOK);
        });
        // Answers the box raised by the pathless OK without matching its text.
        host.ExpectMessageBox(IDOK, nullptr);
        // The browse button's save dialog is answered with the scratch path, which then fills the
        // path field.
        host.ExpectFileSave(out.Path());
        // The end of the export says where the drawing went.
        host.ExpectMessageBox(IDOK, out.Path());
        fwtest::SendCommand(*s.Frame(), ID_FILE_EXPORT_DXF);
    }
    // The refusal box, the save dialog and the final box make three entries.
    ASSERT_EQ(host.Transcript().size(), 3u);
    EXPECT_EQ(host.m_lastFileRequest.strFilter, L"Dized Udavivi Files(*.dxf)|*.dxf||");

    CLayoutData back;
    DxfReader reader;
    CControllerList counts;
    counts.Add(8);
    // Read back with one controller of 8 ports in endpoint mode. A result of 0 means the file
    // parsed.
    ASSERT_EQ(reader.Parse(out.Path(), back, counts, DxfReader::kEndpointMode, nullptr), 0);
    EXPECT_EQ(ModelLampCount(back), 5);
}

// A command that frees or replaces the layout, given while the export
// writes it (queued before the export shows its progress, as a click or
// key of the user is), is refused: the drawing has every lamp and the
// program stays. Freed memory is filled, so a layout read after it was
// freed does not pass for the old one.
TEST_F(PannexDxfTest, NewExitAndTheCloseBoxDuringAnExportAreRefused)
{
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Row rows[] = {
        { "File > New", WM_COMMAND, ID_FILE_NEW },
        { "File > Exit", WM_COMMAND, ID_APP_EXIT },
        { "the close box", WM_SYSCOMMAND, SC_CLOSE },
    };
    // The filling stays on for the whole test.
    const lstest::CFillFreedMemory fill;
    ScratchFile large(L".dxf");
    large.Write(LargeDrawing());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fwtest::CScriptedUiHost host;
        CPannexSession s({});
        ASSERT_TRUE(s.started);
        {
            CDialogScript dialogs;
            dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
            ASSERT_EQ(s.View()->ImportDxf(large.Path()), 0);
        }
        ASSERT_EQ(ModelLampCount(s.Doc()->GetLayout()), kLargeLamps);
        // Nothing would ask before the layout goes.
        s.Doc()->SetModifiedFlag(FALSE);
        const HWND frame = s.Frame()->m_hWnd;
        ScratchFile out(L".dxf");
        {
            CDialogScript dialogs;
            dialogs.Expect<CExportDxfDlg>([&](CExportDxfDlg& dlg) {
                fwtest::SetItemText(dlg, IDC_EXPORT_PATH, out.Path());
                ::PostMessageW(frame, row.message, row.wParam, 0);
                // PostMessageW returned at once, so the command is still queued when this OK
                // starts the export.
                fwtest::ClickButton(dlg, IDOK);
            });
            host.ExpectMessageBox(IDOK, out.Path());
            fwtest::SendCommand(*s.Frame(), ID_FILE_EXPORT_DXF);
        }
        MSG left {};
        // The posted message must be gone from the queue. If it were still waiting, the export
        // never took it, and the refusal went untested.
        EXPECT_FALSE(::PeekMessageW(&left, frame, row.message, row.message, PM_NOREMOVE))
            << "the export dispatched nothing";
        ASSERT_TRUE(::IsWindow(frame)) << "the program closed during the export";
        // The export disables the main window while it runs, and the window must be enabled again
        // afterwards.
        EXPECT_TRUE(::IsWindowEnabled(frame)) << "the main window stays disabled";
        EXPECT_EQ(ModelLampCount(s.Doc()->GetLayout()), kLargeLamps);
        EXPECT_EQ(host.PendingCount(), 0u);

        CLayoutData back;
        DxfReader reader;
        CControllerList counts;
        counts.Add(8);
        // All 40 ports and 200 lamps come back from the written file.
        ASSERT_EQ(reader.Parse(out.Path(), back, counts, DxfReader::kEndpointMode, nullptr), 0);
        EXPECT_EQ(ModelLampCount(back), kLargeLamps);
        EXPECT_EQ(back.GetPortCount(), kLargePorts);
    }
}

TEST_F(PannexDxfTest, ExportSaysWhereTheDrawingWasWrittenInEveryLanguage)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    {
        CDialogScript dialogs;
        dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
        ASSERT_EQ(s.View()->ImportDxf(m_drawing.Path()), 0);
    }
    struct Row {
        int language;
        const wchar_t* words; // the message's own words, before the path
        bool chinese;
    };
    const Row rows[] = {
        { 1, L"DXF file written: ", false },
        { 2, L"DXF 文件已导出: ", true },
        { 3, L"DXF 檔案已匯出: ", true },
        { 4, L"Fichier DXF écrit : ", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        // The language is global, and each row shows the message in its own texts.
        SetLangTextLanguage(row.language);
        ScratchFile out(L".dxf");
        {
            CDialogScript dialogs;
            dialogs.Expect<CExportDxfDlg>([&](CExportDxfDlg& dlg) {
                fwtest::SetItemText(dlg, IDC_EXPORT_PATH, out.Path());
                fwtest::ClickButton(dlg, IDOK);
            });
            host.ExpectMessageBox(IDOK);
            fwtest::SendCommand(*s.Frame(), ID_FILE_EXPORT_DXF);
        }
        ASSERT_FALSE(host.Transcript().empty());
        const CString shown = host.Transcript().back();
        // The whole text must be the host's prefix, then the row's words, then the path.
        EXPECT_EQ(shown, CString(L"MessageBox: ") + row.words + out.Path());
        EXPECT_EQ(host.m_strLastMessageBoxCaption, L"Solvane");
        bool cjk = false;
        // 0x4E00 to 0x9FFF is the CJK Unified Ideographs block, and only the two Chinese rows may
        // contain it.
        for (int i = 0; i < shown.GetLength(); ++i)
            cjk = cjk || (shown[i] >= 0x4E00 && shown[i] <= 0x9FFF);
        EXPECT_EQ(cjk, row.chinese);
        // The file exists after the export.
        EXPECT_TRUE(::GetFileAttributesW(out.Path()) != INVALID_FILE_ATTRIBUTES);
    }
    // Sets language 2 back, rather than leaving the loop's last language, 4, for later tests.
    SetLangTextLanguage(2);
}

TEST_F(PannexDxfTest, PictureAndReportCommandsWriteTheirFiles)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    {
        CDialogScript dialogs;
        dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
        ASSERT_EQ(s.View()->ImportDxf(m_drawing.Path()), 0);
    }
    ScratchFile bmp(L".bmp");
    host.ExpectFileSave(bmp.Path());
    // The picture export ends with a box whose text must contain OK.
    host.ExpectMessageBox(IDOK, L"OK");
    fwtest::SendCommand(*s.Frame(), ID_FILE_EXPORT_BMP);
    EXPECT_EQ(host.m_lastFileRequest.strFilter, L"*.bmp|*.bmp||");
    CFile picture;
    ASSERT_TRUE(picture.Open(bmp.Path(), CFile::modeRead));
    // 54 bytes of BMP file and info headers plus 36 bytes, one 4-byte pixel for each cell of the 3
    // x 3 layout: 90 bytes.
    EXPECT_EQ(picture.GetLength(), 54u + 3 * 3 * 4);
    picture.Close();

    ScratchFile report(L".txt");
    host.ExpectFileSave(report.Path());
    fwtest::SendCommand(*s.Frame(), ID_FILE_EXPORT_WIRING);
    EXPECT_EQ(host.m_lastFileRequest.strFilter, L"*.txt|*.txt||");
    CFile text;
    ASSERT_TRUE(text.Open(report.Path(), CFile::modeRead));
    std::vector<BYTE> bytes(static_cast<size_t>(text.GetLength()));
    ASSERT_GT(bytes.size(), 2u);
    text.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // FF FE is the UTF-16 little-endian byte order mark, and the body after it is read as wide
    // characters.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    const CString body(reinterpret_cast<const wchar_t*>(bytes.data() + 2), static_cast<int>((bytes.size() - 2) / 2));
    // The report's lines give the lamp total 5 and the counts 3 and 2 for ports 1 and 2, each
    // ending in CR LF.
    EXPECT_NE(body.Find(L"工程使用灯数: 5\r\n"), -1);
    EXPECT_NE(body.Find(L"端口1 连接灯具数量: 3\r\n"), -1);
    EXPECT_NE(body.Find(L"端口2 连接灯具数量: 2\r\n"), -1);
    EXPECT_EQ(host.PendingCount(), 0u);
}

} // namespace
