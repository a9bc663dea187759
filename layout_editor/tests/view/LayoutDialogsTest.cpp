// The layout editor's gamma, lamp format, lamp selection and adjustment
// dialogs driven live: their controls, buttons and what they leave in the
// model.
#include "PannexTestUtil.h"

#include <afxcmn.h>

#include "../dxf/DxfTestUtil.h"
#include "AdjustDlg.h"
#include "ChannelAdjust.h"
#include "DialogScript.h"
#include "GammaCurveFile.h"
#include "GammaCurveTables.h"
#include "GammaDlg.h"
#include "LampFormatDlgs.h"
#include "LampSelectDlgs.h"
#include "LampTypeList.h"
#include "LayoutLangText.h"
#include "PannexSession.h"
#include "PixLightBarDlg.h"
#include "ShowPointDlg.h"
#include "ThreeDResetDlg.h"

using namespace pannextest;

namespace {

// Row 0 of the gamma grid holds no curve entry: with 257 rows, input level n sits in row n + 1,
// and column 1 holds the curve's output for it.
CString GridText(CGammaDlg& dlg, int row, int col)
{
    return dlg.m_grid.GetItemText(row, col);
}

// A layout of one controller with ports of the given lamp counts (lamp
// format "RGB").
void MakePorts(CPannexSession& s, std::initializer_list<int> lamps)
{
    // Each lamp goes to x = i, y = port index, so port p's lamps lie on row p in columns 0 to n -
    // 1; for { 2, 4 } port 0 gets (0,0) and (1,0), port 1 gets (0,1) to (3,1).
    CLayoutData& model = s.Doc()->GetLayout();
    ASSERT_TRUE(model.ResetPorts(static_cast<int>(lamps.size()), 64, L"RGB", 0));
    s.View()->GetLayoutSettings().SetControllers(1, static_cast<int>(lamps.size()));
    // The counter pairs each entry of `lamps` with the port of the same index that ResetPorts
    // created just before.
    int p = 0;
    for (int n : lamps) {
        std::vector<CLPoint> points;
        for (int i = 0; i < n; ++i)
            points.emplace_back(i, p);
        // The whole port is filled in one call from the vector, so a count of 0 inserts nothing.
        model.GetPort(p).InsertPoints(points.data(), n);
        ++p;
    }
    model.RebuildUsedPorts();
    // The modified mark is cleared last, so a test that later expects IsModified() sees only what
    // the dialog under test changed.
    model.SetModified(false);
}

// Indexes come back in ascending order, which lets tests compare them directly against a literal
// vector.
std::vector<int> CheckedRows(CListCtrl& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (list.GetCheck(i))
            out.push_back(i);
    }
    return out;
}

// The gamma tables and the lamp format list are process-wide; resetting them before and after each
// test keeps one test's curves or formats from reaching the next.
class LayoutDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No caller window is set, so the dialogs are owned only by the session frame each test
        // passes in.
        SetCallerWindow(nullptr);
        GammaCurveTables.Reset();
        ResetLampTypeList();
    }
    void TearDown() override
    {
        GammaCurveTables.Reset();
        ResetLampTypeList();
    }
};

// A curve number of 0 means a new curve: it goes into the slot at index m_count, which is slot 1
// when the count is 1.
TEST_F(LayoutDialogsTest, GammaShowsIdentityForANewCurveAndOkClampsIntoTheNextSlot)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    // Only slot 0 counts as existing, so the new curve must land in slot 1 and leave slot 0 alone.
    GammaCurveTables.m_count = 1;
    CGammaDlg dlg(s.Frame());
    dlg.m_curveNumber = 0;
    const INT_PTR result = fwtest::RunModal(dlg, [&](CDialog&) {
        EXPECT_EQ(dlg.m_grid.GetRowCount(), 257);
        EXPECT_EQ(dlg.m_grid.GetColumnCount(), 2);
        EXPECT_EQ(GridText(dlg, 1, 0), L"0");
        EXPECT_EQ(GridText(dlg, 1, 1), L"0");
        EXPECT_EQ(GridText(dlg, 256, 0), L"255");
        EXPECT_EQ(GridText(dlg, 256, 1), L"255");
        // Three bad entries: 300 is held to 255, -5 to 0, and text that is no number reads as 0,
        // as the checks on slot 1 after OK show.
        dlg.m_grid.SetItemText(1, 1, L"300");
        dlg.m_grid.SetItemText(2, 1, L"-5");
        dlg.m_grid.SetItemText(3, 1, L"abc");
        fwtest::ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The new curve takes slot 1 (the count is the caller's to raise).
    EXPECT_EQ(GammaCurveTables.m_count, 1);
    // Level 0 got 300 and became 255; levels 1 and 2 got -5 and "abc" and both became 0; an
    // untouched level such as 200 keeps its identity value.
    EXPECT_EQ(GammaCurveTables.m_curves[1][0], 255);
    EXPECT_EQ(GammaCurveTables.m_curves[1][1], 0);
    EXPECT_EQ(GammaCurveTables.m_curves[1][2], 0);
    EXPECT_EQ(GammaCurveTables.m_curves[1][200], 200);
    // Slot 0, the existing curve, still holds its identity start value.
    EXPECT_EQ(GammaCurveTables.m_curves[0][0], 0);
}

// Curve numbers count from 1: number 2 edits slot 1 and number 1 edits slot 0, as the checks on
// m_curves[0] below confirm.
TEST_F(LayoutDialogsTest, GammaExportThenImportRoundTripsAndCancelKeepsTheCurve)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    GammaCurveTables.m_count = 2;
    // Slot 1 is filled in reverse, 255 down to 0, so the export and the import after it are easy
    // to tell from identity.
    for (int i = 0; i < kCurveEntries; ++i)
        GammaCurveTables.m_curves[1][i] = static_cast<BYTE>(255 - i);
    ScratchFile file(L".ini");
    {
        CGammaDlg dlg(s.Frame());
        // Curve 2 shows slot 1, hence 255 in the first data row.
        dlg.m_curveNumber = 2;
        host.ExpectFileSave(file.Path());
        fwtest::RunModal(dlg, [&](CDialog&) {
            EXPECT_EQ(GridText(dlg, 1, 1), L"255");
            fwtest::ClickButton(dlg, IDC_GAMMA_EXPORT);
            fwtest::ClickButton(dlg, IDCANCEL);
        });
        // The save request is checked for the filter the dialog passes to the file chooser.
        EXPECT_EQ(host.m_lastFileRequest.strFilter, L"Gamma (*.ini)|*.ini|All Flie (*.*)|*.*||");
    }
    {
        // Into curve 1 (identity): import changes the grid, Cancel the curve not.
        CGammaDlg dlg(s.Frame());
        // After the import the grid shows the reversed curve, yet Cancel writes nothing back, so
        // slot 0 keeps its identity 0.
        dlg.m_curveNumber = 1;
        host.ExpectFileOpen({ file.Path() });
        fwtest::RunModal(dlg, [&](CDialog&) {
            fwtest::ClickButton(dlg, IDC_GAMMA_IMPORT);
            EXPECT_EQ(GridText(dlg, 1, 1), L"255");
            EXPECT_EQ(GridText(dlg, 256, 1), L"0");
            fwtest::ClickButton(dlg, IDCANCEL);
        });
        EXPECT_EQ(GammaCurveTables.m_curves[0][0], 0);
    }
    {
        // A value of 256 stops the import with the message; rows before it stay.
        int values[kCurveEntries];
        // Entries 0 to 3 are 7, entry 4 is 256 (out of range) and the rest are identity, so the
        // import stops at entry 4.
        for (int i = 0; i < kCurveEntries; ++i)
            values[i] = i < 4 ? 7 : (i == 4 ? 256 : i);
        const CStringA text = FormatGammaCurveFile(values);
        file.Write(text.GetString());
        CGammaDlg dlg(s.Frame());
        dlg.m_curveNumber = 1;
        host.ExpectFileOpen({ file.Path() });
        host.ExpectMessageBox(IDOK, nullptr);
        fwtest::RunModal(dlg, [&](CDialog&) {
            fwtest::ClickButton(dlg, IDC_GAMMA_IMPORT);
            // Grid row 4 is entry 3 and took the imported 7; row 5 is entry 4, where the import
            // stopped, and still shows identity 4.
            EXPECT_EQ(GridText(dlg, 4, 1), L"7");
            EXPECT_EQ(GridText(dlg, 5, 1), L"4");
            fwtest::ClickButton(dlg, IDOK);
        });
        // OK stores the grid as it stood after the partial import into curve 1's slot 0.
        EXPECT_EQ(GammaCurveTables.m_curves[0][3], 7);
        EXPECT_EQ(GammaCurveTables.m_curves[0][4], 4);
    }
    // Every scripted file request and message box must have been used by now.
    EXPECT_EQ(host.PendingCount(), 0u);
}

// The basic dialog opens the advanced one from its button; the advanced script runs inside that
// click, and the basic script then reads the format it produced.
TEST_F(LayoutDialogsTest, AdvancedFormatBuilderRefusesEmptyTablesAndBuildsTheFormat)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    CAddLightBarDlg dlg(s.Frame());
    CDialogScript dialogs;
    dialogs.Expect<CAddLightBarDlg>([&](CAddLightBarDlg& live) {
        fwtest::ClickButton(live, IDC_ALB_ADVANCED);
        EXPECT_EQ(fwtest::GetItemText(live, IDC_ALB_FORMAT), L"R1G1R2G2R3G3B4B5");
        fwtest::ClickButton(live, IDOK);
    });
    dialogs.Expect<CAddLightBarAdvancedDlg>([&](CAddLightBarAdvancedDlg& adv) {
        // OK with no segments is refused with a message and the dialog stays open.
        host.ExpectMessageBox(IDOK, nullptr); // 0 segments
        fwtest::ClickButton(adv, IDOK);
        EXPECT_TRUE(::IsWindowVisible(adv.m_hWnd));
        fwtest::SetItemText(adv, IDC_ALBA_SEGMENTS, L"2");
        ::SendMessageW(adv.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ALBA_SEGMENTS, EN_KILLFOCUS),
            reinterpret_cast<LPARAM>(::GetDlgItem(adv.m_hWnd, IDC_ALBA_SEGMENTS)));
        // The grid follows the segment box only when EN_KILLFOCUS arrives, so it is sent by hand
        // above; 2 segments give a header row plus 2 rows, numbered in column 0.
        EXPECT_EQ(adv.m_grid.GetRowCount(), 3);
        EXPECT_EQ(adv.m_grid.GetItemText(2, 0), L"2");
        adv.m_grid.SetItemText(1, 1, L"3");
        // Segment 1 has 3 lamps of lowercase "rg"; segment 2 has 2 lamps and no letters yet, which
        // the next OK refuses.
        adv.m_grid.SetItemText(1, 2, L"rg");
        adv.m_grid.SetItemText(2, 1, L"2");
        host.ExpectMessageBox(IDOK, nullptr); // letters of row 2 missing
        fwtest::ClickButton(adv, IDOK);
        EXPECT_TRUE(::IsWindowVisible(adv.m_hWnd));
        adv.m_grid.SetItemText(2, 2, L"B");
        fwtest::ClickButton(adv, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Lamp numbers run on across segments: segment 1 gives R1G1R2G2R3G3 and segment 2, with "B"
    // for its 2 lamps, gives B4B5; the letters come out uppercase.
    EXPECT_EQ(dlg.m_strFormat, L"R1G1R2G2R3G3B4B5");
    EXPECT_EQ(dlg.m_dlgAdvanced.m_arrLetters[0], L"RG");
    // The transcript holds the two refusal message boxes, nothing more.
    EXPECT_EQ(host.Transcript().size(), 2u);
}

// The advanced dialog's table goes out to a text file and back, and a bad file is refused without
// touching the table.
TEST_F(LayoutDialogsTest, SegmentTableExportAndImportThroughTheDialog)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ScratchFile file(L".txt");
    CAddLightBarAdvancedDlg adv(s.Frame());
    // Two segments set before the dialog opens: 2 lamps of "RGB" and 1 lamp of "W".
    adv.m_nSegments = 2;
    adv.m_arrLampCounts.Add(2);
    adv.m_arrLampCounts.Add(1);
    adv.m_arrLetters.Add(L"RGB");
    adv.m_arrLetters.Add(L"W");
    host.ExpectFileSave(file.Path());
    fwtest::RunModal(adv, [&](CDialog&) {
        fwtest::ClickButton(adv, IDC_ALBA_EXPORT);
        fwtest::ClickButton(adv, IDCANCEL);
    });
    CAddLightBarAdvancedDlg back(s.Frame());
    host.ExpectFileOpen({ file.Path() });
    fwtest::RunModal(back, [&](CDialog&) {
        fwtest::ClickButton(back, IDC_ALBA_IMPORT);
        EXPECT_EQ(fwtest::GetItemText(back, IDC_ALBA_SEGMENTS), L"2");
        EXPECT_EQ(back.m_grid.GetItemText(1, 2), L"RGB");
        EXPECT_EQ(back.m_grid.GetItemText(2, 1), L"1");
        fwtest::ClickButton(back, IDOK);
    });
    // Segment 1's two RGB lamps give R1G1B1R2G2B2, and segment 2's one W lamp continues at 3,
    // giving W3.
    EXPECT_EQ(back.m_strResult, L"R1G1B1R2G2B2W3");

    // A line without a comma: a message, and the table stays as it was.
    file.Write("2,RGB\r\n5\r\n");
    CAddLightBarAdvancedDlg bad(s.Frame());
    host.ExpectFileOpen({ file.Path() });
    host.ExpectMessageBox(IDOK, nullptr);
    fwtest::RunModal(bad, [&](CDialog&) {
        fwtest::ClickButton(bad, IDC_ALBA_IMPORT);
        // The first line of the file was valid, yet nothing of it was taken: the grid keeps only
        // its header row and the segment count stays 0.
        EXPECT_EQ(bad.m_grid.GetRowCount(), 1);
        EXPECT_EQ(bad.m_nSegments, 0);
        fwtest::ClickButton(bad, IDCANCEL);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
}

// Duplicates are found without regard to case; an empty text is refused; a new format goes to the
// end of both the global list and the combo box, numbered from 1.
TEST_F(LayoutDialogsTest, AddingAFormatRefusesDuplicatesWithoutCase)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    CComboBox combo;
    // A plain drop-down list on the frame takes the entries AddLampFormat writes, so its text can
    // be read back.
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 0, 100, 100), s.Frame(), 4001));
    combo.AddString(L"(1): RGB");
    host.ExpectMessageBox(IDOK, nullptr);
    // "rgb" matches the existing "RGB" entry, so it is refused with a message and the list keeps
    // its single entry.
    EXPECT_EQ(AddLampFormat(L"rgb", &combo, s.Doc()), AddLampFormatResult::Duplicate);
    EXPECT_EQ(LampTypeList.GetSize(), 1);
    // An empty format is refused with no message box scripted for it.
    EXPECT_EQ(AddLampFormat(L"", &combo, s.Doc()), AddLampFormatResult::Empty);
    // The mark is cleared here so that the check after the add shows the add itself set it.
    s.Doc()->GetLayout().SetModified(false);
    EXPECT_EQ(AddLampFormat(L"RGBW", &combo, s.Doc()), AddLampFormatResult::Added);
    ASSERT_EQ(LampTypeList.GetSize(), 2);
    EXPECT_EQ(LampTypeList[1], L"RGBW");
    CString entry;
    combo.GetLBText(1, entry);
    // The combo entry carries the new format's 1-based position, 2, before its text.
    EXPECT_EQ(entry, L"(2): RGBW");
    EXPECT_TRUE(s.Doc()->GetLayout().IsModified());
    combo.DestroyWindow();
}

// Port 0 has 2 RGB lamps, so the channel list has 6 rows, numbered from 1 in column 0, each at
// brightness 100.
TEST_F(LayoutDialogsTest, AdjustmentListSetsValuesAndTheAdjustedFlag)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    // Only the default curve exists, hence a single entry in the curve box.
    MakePorts(s, { 2, 4 });
    CAdjustDlg dlg;
    ASSERT_TRUE(dlg.CreateHidden(s.Frame()));
    std::vector<int> changed;
    dlg.m_onPortChanged = [&](int port) { changed.push_back(port); };
    dlg.ShowWindow(SW_SHOW);
    dlg.LoadPort(0);
    // Each interval action first asks for confirmation; the scripted IDYES answers it.
    ASSERT_EQ(dlg.GetRowCount(), 6);
    EXPECT_EQ(dlg.m_listChannels.GetItemText(5, 0), L"6");
    EXPECT_EQ(dlg.m_listChannels.GetItemText(0, 1), L"100");
    EXPECT_EQ(dlg.m_cbCurve.GetCount(), 1);

    // Interval selection: rows 0 and 1 with gap 2 on 6 rows gives 0, 1, 4, 5.
    dlg.m_listChannels.SetCheck(0);
    dlg.m_listChannels.SetCheck(1);
    fwtest::SetItemText(dlg, IDC_ADJ_GAP, L"2");
    host.ExpectMessageBox(IDYES, nullptr);
    fwtest::ClickButton(dlg, IDC_ADJ_INTERVAL);
    // With rows 0 and 1 checked and a gap of 2, the two-row pattern repeats after skipping 2 rows:
    // 0, 1, then 2 and 3 skipped, then 4, 5.
    EXPECT_EQ(CheckedRows(dlg.m_listChannels), (std::vector<int> { 0, 1, 4, 5 }));
    // A negative gap is refused with a message.
    fwtest::SetItemText(dlg, IDC_ADJ_GAP, L"-1");
    // The first message is the confirmation; the second is the refusal, and the checks stay as
    // they were.
    host.ExpectMessageBox(IDYES, nullptr);
    host.ExpectMessageBox(IDOK, nullptr);
    fwtest::ClickButton(dlg, IDC_ADJ_INTERVAL);
    EXPECT_EQ(CheckedRows(dlg.m_listChannels), (std::vector<int> { 0, 1, 4, 5 }));

    fwtest::SetItemText(dlg, IDC_ADJ_COEFFICIENT, L"300");
    fwtest::ClickButton(dlg, IDC_ADJ_SET_BRIGHTNESS);
    const LayoutPort& port = s.Doc()->GetLayout().GetPort(0);
    // Unchecked row 2 keeps 100; the callback fires once, for port 0, and the layout is marked
    // modified.
    EXPECT_EQ(port.m_brightness[4], 255); // held to a byte, not cut
    EXPECT_EQ(port.m_brightness[2], 100);
    EXPECT_EQ(port.m_adjusted, 1);
    EXPECT_EQ(dlg.m_listChannels.GetItemText(4, 1), L"255");
    EXPECT_EQ(changed, (std::vector<int> { 0 }));
    EXPECT_TRUE(s.Doc()->GetLayout().IsModified());

    // Select set channels: brightness other than 100 only.
    host.ExpectMessageBox(IDYES, nullptr);
    fwtest::ClickButton(dlg, IDC_ADJ_DESELECT);
    // A curve is set on row 3 straight in the model; row 3 is not selected below, since its
    // brightness is still 100.
    s.Doc()->GetLayout().GetPort(0).m_gamma[3] = 1;
    fwtest::ClickButton(dlg, IDC_ADJ_SELECT_SET);
    // Rows 0, 1, 4 and 5 are exactly those that took 300 (now 255) earlier.
    EXPECT_EQ(CheckedRows(dlg.m_listChannels), (std::vector<int> { 0, 1, 4, 5 }));

    // 100 everywhere with a curve left keeps the flag; without it clears it.
    host.ExpectMessageBox(IDYES, nullptr);
    fwtest::ClickButton(dlg, IDC_ADJ_SELECT_ALL);
    fwtest::SetItemText(dlg, IDC_ADJ_COEFFICIENT, L"100");
    fwtest::ClickButton(dlg, IDC_ADJ_SET_BRIGHTNESS);
    // Every brightness is back to 100, but row 3's curve 1 keeps the port marked adjusted.
    EXPECT_EQ(port.m_adjusted, 1);
    fwtest::ClickButton(dlg, IDC_ADJ_SET_CURVE); // curve "default" on all
    // With the default curve on every channel, nothing is adjusted and the flag is cleared.
    EXPECT_EQ(port.m_adjusted, 0);
    EXPECT_EQ(host.PendingCount(), 0u);
    dlg.DestroyWindow();
}

// The channel list and the lamp list share the gap and interval control IDs, so the same cases run
// against both.
TEST_F(LayoutDialogsTest, IntervalsTheListCannotHoldAreRefusedInBothLists)
{
    // Six rows in each list (two RGB lamps of channels, six lamps), rows 0
    // and 1 checked. A gap past the list is refused with the message and
    // leaves the checks; the list's own length is the longest gap taken.
    struct Case {
        const wchar_t* gap;
        bool refused;
        std::vector<int> checked;
    };
    // A gap of 6 is taken but the next block would start at row 8, past row 5, so only rows 0 and
    // 1 stay checked; a gap of 0 repeats the block back to back and checks all six.
    const Case cases[] = {
        { L"2147483647", true, { 0, 1 } },
        { L"-2147483648", true, { 0, 1 } },
        { L"7", true, { 0, 1 } },
        { L"6", false, { 0, 1 } },
        { L"0", false, { 0, 1, 2, 3, 4, 5 } },
    };
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    MakePorts(s, { 2, 6 });
    CAdjustDlg adjust;
    ASSERT_TRUE(adjust.CreateHidden(s.Frame()));
    adjust.ShowWindow(SW_SHOW);
    adjust.LoadPort(0);
    // The lamp list shows port 1, whose 6 lamps give it the same 6 rows as port 0's channels.
    CPixLightBarDlg lamps;
    ASSERT_TRUE(lamps.CreateHidden(s.Frame()));
    lamps.ShowPort(1);
    struct List {
        const char* name;
        CDialog& dlg;
        CListCtrl& list;
    } lists[] = { { "channels", adjust, adjust.m_listChannels }, { "lamps", lamps, lamps.m_list } };
    for (const List& l : lists) {
        ASSERT_EQ(l.list.GetItemCount(), 6) << l.name;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + " " + CStringA(c.gap).GetString());
            // The checks are reset before each case, so no case depends on what the one before it
            // left.
            for (int i = 0; i < 6; ++i)
                l.list.SetCheck(i, i < 2);
            fwtest::SetItemText(l.dlg, IDC_ADJ_GAP, c.gap);
            // Both messages are matched by their language text: 2667 for the confirmation every
            // case shows, 2668 for the refusal.
            host.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 2667));
            if (c.refused)
                host.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 2668));
            fwtest::ClickButton(l.dlg, IDC_ADJ_INTERVAL);
            EXPECT_EQ(host.PendingCount(), 0u);
            EXPECT_EQ(CheckedRows(l.list), c.checked);
        }
    }
    lamps.DestroyWindow();
    adjust.DestroyWindow();
}

// After the layout is rebuilt, the dialog's current port and its copied port are checked against
// the ports that still exist.
TEST_F(LayoutDialogsTest, AdjustmentKeepsPortIndexesAcrossRestructuredLayouts)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    MakePorts(s, { 2, 1 });
    CAdjustDlg dlg;
    ASSERT_TRUE(dlg.CreateHidden(s.Frame()));
    dlg.ShowWindow(SW_SHOW);
    dlg.LoadPort(1);
    s.Doc()->GetLayout().GetPort(1).m_brightness[0] = 40;
    // Port 1, with brightness 40 on channel 0, is the copied port.
    dlg.CopyPort();
    dlg.LoadPort(0);
    // The layout is rebuilt with a single port: the copied port is gone.
    ASSERT_TRUE(s.Doc()->GetLayout().ResetPorts(1, 8, L"RGB", 0));
    // Port 0 still exists and stays current; port 1 is gone, so the copy index becomes -1 and a
    // paste fails.
    dlg.OnPortsRestructured();
    EXPECT_EQ(dlg.GetPortIndex(), 0);
    EXPECT_EQ(dlg.GetCopyPortIndex(), -1);
    EXPECT_EQ(dlg.GetRowCount(), 0); // the new port has no lamps
    EXPECT_FALSE(dlg.PastePort());
    // An index past the last port loads an empty list instead of failing.
    dlg.LoadPort(5); // no such port: an empty list, nothing written
    EXPECT_EQ(dlg.GetRowCount(), 0);
    // With no rows, setting brightness writes nothing and shows no message, as the empty script
    // confirms.
    dlg.SetBrightnessOfChecked(10);
    EXPECT_EQ(host.PendingCount(), 0u);
    dlg.DestroyWindow();
}

// A copy of port 0 is pasted onto port 1 after confirmation; pasting onto the copied port itself
// does nothing and asks nothing.
TEST_F(LayoutDialogsTest, AdjustmentPasteAndCurvesAndQuickEdit)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    MakePorts(s, { 10, 10 });
    CAdjustDlg dlg;
    ASSERT_TRUE(dlg.CreateHidden(s.Frame()));
    dlg.ShowWindow(SW_SHOW);
    dlg.LoadPort(0);
    CLayoutData& model = s.Doc()->GetLayout();
    model.GetPort(0).m_brightness[7] = 20;
    fwtest::ClickButton(dlg, IDC_ADJ_COPY);
    // No message box is scripted for this click, so it must not ask.
    fwtest::ClickButton(dlg, IDC_ADJ_PASTE); // onto itself: nothing
    dlg.LoadPort(1);
    host.ExpectMessageBox(IDYES, nullptr);
    // The paste asks for confirmation, then copies port 0's values and the adjusted flag onto port
    // 1.
    fwtest::ClickButton(dlg, IDC_ADJ_PASTE);
    EXPECT_EQ(model.GetPort(1).m_brightness[7], 20);
    EXPECT_EQ(model.GetPort(1).m_adjusted, 1);
    EXPECT_EQ(dlg.m_listChannels.GetItemText(7, 1), L"20");

    // Quick edit 0 to 999 on 30 rows checks them all.
    fwtest::ClickButton(dlg, IDC_ADJ_QUICK_EDIT);
    EXPECT_TRUE(::IsWindowVisible(dlg.m_dlgQuickEdit.m_hWnd));
    fwtest::SetItemText(dlg.m_dlgQuickEdit, IDC_FT_START, L"0");
    fwtest::SetItemText(dlg.m_dlgQuickEdit, IDC_FT_END, L"999");
    fwtest::ClickButton(dlg.m_dlgQuickEdit, IDC_FT_SET);
    // Port 1's 10 RGB lamps give 30 rows; a range ending past them still checks every row.
    EXPECT_EQ(CheckedRows(dlg.m_listChannels).size(), 30u);
    dlg.ShowWindow(SW_HIDE);
    // The quick-edit window hides with the adjustment dialog.
    EXPECT_FALSE(::IsWindowVisible(dlg.m_dlgQuickEdit.m_hWnd));

    // Add curves up to four; a fifth does nothing.
    dlg.ShowWindow(SW_SHOW);
    for (int i = 0; i < 5; ++i) {
        if (i < 4) {
            CDialogScript gamma;
            // Each add opens the gamma dialog on a new curve, number 0, and OK stores it.
            gamma.Expect<CGammaDlg>([](CGammaDlg& g) {
                EXPECT_EQ(g.m_curveNumber, 0);
                fwtest::ClickButton(g, IDOK);
            });
            fwtest::ClickButton(dlg, IDC_ADJ_ADD_CURVE);
        } else {
            CDialogScript none;
            fwtest::ClickButton(dlg, IDC_ADJ_ADD_CURVE);
            // At four curves a further add opens no dialog.
            EXPECT_EQ(none.Opened(), 0);
        }
    }
    EXPECT_EQ(GammaCurveTables.m_count, 4);
    // The box holds the default curve and the four added ones, with the last added selected.
    EXPECT_EQ(dlg.m_cbCurve.GetCount(), 5);
    EXPECT_EQ(dlg.m_cbCurve.GetCurSel(), 4);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_ADJ_EDIT_CURVE)));
    // The selected curve 4 goes onto every checked channel of port 1, all 30 after the quick edit.
    fwtest::ClickButton(dlg, IDC_ADJ_SET_CURVE);
    EXPECT_EQ(model.GetPort(1).m_gamma[0], 4);
    EXPECT_EQ(dlg.m_listChannels.GetItemText(0, 2), L"4");
    EXPECT_EQ(host.PendingCount(), 0u);
    dlg.DestroyWindow();
}

// The per-lamp list shows each lamp's 1-based number in column 0 and its format's 1-based number
// in column 1.
TEST_F(LayoutDialogsTest, LampFormatsPerLamp)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    MakePorts(s, { 3 });
    // The list now holds two formats, so the chooser below offers two entries.
    LampTypeList.Add(L"RGBW");
    CPixLightBarDlg dlg;
    ASSERT_TRUE(dlg.CreateHidden(s.Frame()));
    dlg.ShowPort(0);
    ASSERT_EQ(dlg.m_list.GetItemCount(), 3);
    EXPECT_EQ(dlg.m_list.GetItemText(2, 0), L"3");
    // Lamp 3 uses the port's own format, shown as number 1.
    EXPECT_EQ(dlg.m_list.GetItemText(2, 1), L"1");
    dlg.m_list.SetCheck(0);
    dlg.m_list.SetCheck(2);
    {
        CDialogScript dialogs;
        dialogs.Expect<CSelectLightBarDlg>([](CSelectLightBarDlg& sel) {
            EXPECT_EQ(sel.m_list.GetCount(), 2);
            // Setting the selection by code sends no LBN_SELCHANGE to the parent, so the
            // notification is sent by hand.
            sel.m_list.SetCurSel(1);
            ::SendMessageW(sel.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SLB_LIST, LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(sel.m_list.GetSafeHwnd()));
            fwtest::ClickButton(sel, IDOK);
        });
        // In this dialog the button with the brightness ID opens the format chooser for the
        // checked lamps.
        fwtest::ClickButton(dlg, IDC_ADJ_SET_BRIGHTNESS);
    }
    const LayoutPort& port = s.Doc()->GetLayout().GetPort(0);
    // Choosing the second entry stores 2 on lamps 0 and 2; unchecked lamp 1 keeps 0.
    EXPECT_EQ(port.GetPoint(0).m_lampFormat, 2);
    EXPECT_EQ(port.GetPoint(1).m_lampFormat, 0);
    EXPECT_EQ(port.GetPoint(2).m_lampFormat, 2);
    EXPECT_EQ(dlg.m_list.GetItemText(0, 1), L"2");
    // The port's own format stores 0 though the list shows its number.
    dlg.SetFormatOfChecked(0);
    EXPECT_EQ(port.GetPoint(0).m_lampFormat, 0);
    EXPECT_EQ(dlg.m_list.GetItemText(0, 1), L"1");
    EXPECT_TRUE(s.Doc()->GetLayout().IsModified());
    dlg.DestroyWindow();
}

TEST_F(LayoutDialogsTest, SmallChoosers)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    LampTypeList.Add(L"R1G1B1R2G2B2W3");
    {
        // Double-clicking an empty part opens nothing; an entry opens it in full.
        CSelectLightBarDlg sel(s.Frame());
        // The chooser opens with entry 1 selected, which the script checks first.
        sel.m_nSelected = 1;
        CDialogScript dialogs;
        dialogs.Expect<CSelectLightBarDlg>([&](CSelectLightBarDlg& live) {
            EXPECT_EQ(live.m_list.GetCurSel(), 1);
            ::SendMessageW(live.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SLB_LIST, LBN_DBLCLK),
                reinterpret_cast<LPARAM>(live.m_list.GetSafeHwnd()));
            // With no selection, the second double-click opens nothing; only one display dialog is
            // scripted.
            live.m_list.SetCurSel(-1);
            ::SendMessageW(live.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SLB_LIST, LBN_DBLCLK),
                reinterpret_cast<LPARAM>(live.m_list.GetSafeHwnd()));
            fwtest::ClickButton(live, IDCANCEL);
        });
        dialogs.Expect<CShowLightBarDlg>([](CShowLightBarDlg& show) {
            EXPECT_EQ(fwtest::GetItemText(show, IDC_SHLB_TEXT), L"R1G1B1R2G2B2W3");
            fwtest::ClickButton(show, IDOK);
        });
        // The display dialog shows the whole format text of the double-clicked entry.
        EXPECT_EQ(sel.DoModal(), IDCANCEL);
    }
    {
        CFromToDlg range(s.Frame());
        range.m_nFrom = 1;
        range.m_nTo = 5;
        fwtest::RunModal(range, [&](CDialog&) {
            // A spin notification with a positive delta lowers the value, and a negative one
            // raises it.
            NMUPDOWN up = {};
            up.hdr.hwndFrom = ::GetDlgItem(range.m_hWnd, IDC_FT_START_SPIN);
            up.hdr.idFrom = IDC_FT_START_SPIN;
            up.hdr.code = UDN_DELTAPOS;
            up.iDelta = 1; // lowers, never below 0
            ::SendMessageW(range.m_hWnd, WM_NOTIFY, IDC_FT_START_SPIN, reinterpret_cast<LPARAM>(&up));
            ::SendMessageW(range.m_hWnd, WM_NOTIFY, IDC_FT_START_SPIN, reinterpret_cast<LPARAM>(&up));
            EXPECT_EQ(fwtest::GetItemText(range, IDC_FT_START), L"0");
            up.hdr.hwndFrom = ::GetDlgItem(range.m_hWnd, IDC_FT_END_SPIN);
            up.hdr.idFrom = IDC_FT_END_SPIN;
            up.iDelta = -1; // raises
            ::SendMessageW(range.m_hWnd, WM_NOTIFY, IDC_FT_END_SPIN, reinterpret_cast<LPARAM>(&up));
            fwtest::ClickButton(range, IDOK);
        });
        // The start went 1 to 0 and stayed at 0 on the second press; the end rose from 5 to 6.
        EXPECT_EQ(range.m_nFrom, 0);
        EXPECT_EQ(range.m_nTo, 6);
    }
}

TEST_F(LayoutDialogsTest, ThreeDResetWithEmptyListsLeavesTheLayout)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    MakePorts(s, { 3 });
    C3DResetDlg dlg(s.Frame());
    fwtest::RunModal(dlg, [&](CDialog&) {
        // These buttons are clicked on empty lists, and Cancel then leaves lamp 2 at the x of 2
        // that MakePorts gave it.
        EXPECT_EQ(fwtest::GetItemText(dlg, 1064), L"1");
        for (int id : { 1056, 1057, 1058, 1059, 1060, 1061, 1062, 1063, 1066, 1067 })
            fwtest::ClickButton(dlg, id);
        fwtest::ClickButton(dlg, IDCANCEL);
    });
    const LayoutPort& port = s.Doc()->GetLayout().GetPort(0);
    EXPECT_EQ(port.GetPoint(2).x, 2);
    // The preset fills the dialog's fields with the values checked below but moves no lamp.
    dlg.ApplyPresetStretch();
    EXPECT_EQ(dlg.m_nRowTo, 1028);
    EXPECT_EQ(dlg.m_nShift, 635);
    EXPECT_EQ(port.GetPoint(2).x, 2);
}

TEST_F(LayoutDialogsTest, ThreeDResetRefusesAVerticalStretchPastTheLargestGridBeforeAnythingMoves)
{
    // Two lamps 9 rows apart stretched with a start ratio of 1000: about
    // 9000 rows, more than the suite's largest grid. The message names it,
    // and the lamps, the height and the modified mark stay; a ratio that
    // fits is then taken.
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    CLayoutData& model = s.Doc()->GetLayout();
    ASSERT_TRUE(model.ResetPorts(1, 64, L"RGB", 0));
    const CLPoint lamps[] = { CLPoint(1, 0), CLPoint(2, 9) };
    model.GetPort(0).InsertPoints(lamps, 2);
    model.RebuildUsedPorts();
    model.SetModified(false);
    const int height = LayoutHeight;
    ASSERT_GE(height, 10);
    // The refusal text must name the largest grid, and the message box below is matched against
    // exactly this text.
    const CString message = LargestGridText(1097);
    ASSERT_NE(message.Find(L"4096 x 4096"), -1);
    C3DResetDlg dlg(s.Frame());
    fwtest::RunModal(dlg, [&](CDialog&) {
        fwtest::SetItemText(dlg, 1064, L"1");
        fwtest::SetItemText(dlg, 1065, L"10");
        fwtest::SetItemText(dlg, 1076, L"1000");
        fwtest::SetItemText(dlg, 1078, L"0");
        host.ExpectMessageBox(IDOK, message);
        fwtest::ClickButton(dlg, 1077);
        EXPECT_EQ(host.PendingCount(), 0u);
        // These checks run while the dialog is still open, right after the refusal: no lamp moved,
        // the height is unchanged and nothing is marked modified.
        EXPECT_EQ(model.GetPort(0).GetPoint(1).y, 9);
        EXPECT_EQ(LayoutHeight, height);
        EXPECT_FALSE(model.IsModified());
        // A start ratio of 1: the rows between the lamps double.
        fwtest::SetItemText(dlg, 1076, L"1");
        fwtest::ClickButton(dlg, 1077);
        fwtest::ClickButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
    // The 9-row gap doubled to 18 puts the second lamp on row 18, so the layout spans rows 0 to
    // 18, a height of 19.
    EXPECT_EQ(LayoutHeight, 19);
    EXPECT_EQ(model.m_height, 19);
    EXPECT_TRUE(model.IsModified());
}

TEST_F(LayoutDialogsTest, CoordinateTipPaintsBlueTextOnTheTransparentKey)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    CShowPointDlg tip;
    ASSERT_TRUE(tip.CreateIn(s.View()));
    // The tip is a layered window, so a color key can make its background see-through.
    EXPECT_NE(::GetWindowLongW(tip.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    tip.ShowText(L"X=8\r\nY=1");
    EXPECT_EQ(tip.GetText(), L"X=8\r\nY=1");

    CRect client;
    tip.GetClientRect(&client);
    // The tip paints into a 32-bit memory bitmap, whose pixels are then read directly.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = client.Width();
    // A negative height makes the bitmap top-down, so pixel (x, y) sits at y * width + x, and the
    // last element is the bottom-right corner.
    bi.bmiHeader.biHeight = -client.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), dib);
    tip.PaintText(dc);
    ::GdiFlush();
    // GdiFlush above ensures the batched drawing has reached the bits before they are read; the
    // 0xFFFFFF mask ignores the alpha byte.
    const auto* px = static_cast<const DWORD*>(bits);
    int text = 0;
    for (int i = 0; i < client.Width() * client.Height(); ++i) {
        if ((px[i] & 0xFFFFFF) == 0x0032FF) // blue 0xFF, green 0x32, red 0 in BGRA
            ++text;
    }
    EXPECT_GT(text, 10);
    // At least 11 pixels carry the text color, while the far corner, where no text is drawn, stays
    // 0.
    EXPECT_EQ(px[client.Width() * client.Height() - 1] & 0xFFFFFF, 0u); // far corner stays black
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(dib);
    tip.DestroyWindow();
}

} // namespace
