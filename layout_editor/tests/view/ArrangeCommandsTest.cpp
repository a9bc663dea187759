// The wiring commands of the port menu: automatic arrangement (32804) fills
// the floating buffer with a generated grid and starts mode 2, fast wiring
// (32936) takes the rectangle settings and starts mode 3; their dialogs'
// arrows, style pictures and the pictures' drawing.
#include "PanelTestSupport.h"

#include <commctrl.h>

#include "ActionDlgs.h"
#include "LayoutLangText.h"
#include "fw_langtext.h"
#include "ListPanelResource.h"

using namespace pannextest;

namespace {

// Copies the floating buffer's points, in buffer order, into (x, y) pairs so a whole placement can
// be compared with one EXPECT_EQ and printed if it fails.
std::vector<std::pair<int, int>> FloatingCells(const CLayoutData& model)
{
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < model.GetFloatingCount(); ++i)
        cells.emplace_back(model.GetFloatingPoints()[i].x, model.GetFloatingPoints()[i].y);
    return cells;
}

// Sends the dialog the same WM_COMMAND with STN_CLICKED that a notifying static control sends when
// clicked, with the picture's own window as the sender.
void ClickPicture(CDialog& dlg, int id)
{
    ::SendMessageW(
        dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dlg.m_hWnd, id)));
}

TEST_F(ListPanelTest, ArrangementFillsTheFloatingBufferAndStartsTheGridMode)
{
    Build({ 8 });
    // The first proposal in the dialog depends on this capacity, so the test sets it before
    // opening the dialog.
    Doc().GetLayout().SetPortCapacity(3072);
    {
        CDriveNext drive([](CDialog& live) {
            auto& dlg = dynamic_cast<CActionAutoDlg&>(live);
            // The first proposal: one row of 682 lamps.
            EXPECT_EQ(fwtest::GetItemText(dlg, IDC_AA_WIDTH), L"682");
            EXPECT_EQ(fwtest::GetItemText(dlg, IDC_AA_HEIGHT), L"1");
            fwtest::SetItemText(dlg, IDC_AA_WIDTH, L"2");
            fwtest::SetItemText(dlg, IDC_AA_HEIGHT, L"2");
            fwtest::SetItemText(dlg, IDC_AA_COLUMN_GAP, L"1");
            // Pictures are numbered from 1 but indexed from 0, so clicking picture 3 selects style
            // 3 and Pictures().Picture(2).
            ClickPicture(dlg, IDC_STYLE_PICTURE3);
            EXPECT_EQ(dlg.m_nStyle, 3);
            EXPECT_EQ(dlg.Pictures().Picture(2).m_bSelected, 1);
            EXPECT_EQ(dlg.Pictures().Picture(0).m_bSelected, 0);
            fwtest::ClickButton(dlg, IDOK);
        });
        // The dialog runs modally inside Command, so the checks on it are made from within the
        // CDriveNext callback.
        Command(PortItem(2), ID_PORT_ARRANGE);
        EXPECT_TRUE(drive.Driven());
    }
    // Style 3, serpentine, 2 x 2, column gap 1.
    EXPECT_EQ(FloatingCells(Doc().GetLayout()),
        (std::vector<std::pair<int, int>> { { 0, 1 }, { 0, 0 }, { 2, 0 }, { 2, 1 } }));
    // Accepting the dialog selects the clicked port and puts the view in mode 2, so the floating
    // grid can be placed. The panel keeps the style and gaps for the next proposal.
    EXPECT_EQ(View().m_editMode, 2);
    EXPECT_EQ(View().m_currentPort, 2);
    EXPECT_EQ(m_panel.m_nArrangeStyle, 3);
    EXPECT_EQ(m_panel.m_nArrangeColumnGap, 1);

    // A later arrangement proposes what was used last; 10 x 10 into a port
    // of 64 lamps keeps the first 64.
    Doc().GetLayout().GetPort(5).Allocate(64);
    CDriveNext again([](CDialog& live) {
        EXPECT_EQ(fwtest::GetItemText(live, IDC_AA_WIDTH), L"2");
        fwtest::SetItemText(live, IDC_AA_WIDTH, L"10");
        fwtest::SetItemText(live, IDC_AA_HEIGHT, L"10");
        fwtest::ClickButton(live, IDOK);
    });
    Command(PortItem(5), ID_PORT_ARRANGE);
    EXPECT_EQ(Doc().GetLayout().GetFloatingCount(), 64);
    EXPECT_EQ(View().m_currentPort, 5);
}

TEST_F(ListPanelTest, AnArrangementWithoutRowsPlacesNothingAndSaysSo)
{
    Build({ 8 });
    View().SetEditMode(0);
    // The rows value of 0 is not refused at its field. Instead, the dialog closes and this message
    // follows, and the edit mode stays 0.
    m_ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 953));
    CDriveNext drive([](CDialog& live) {
        fwtest::SetItemText(live, IDC_AA_HEIGHT, L"0");
        fwtest::ClickButton(live, IDOK);
    });
    Command(PortItem(1), ID_PORT_ARRANGE);
    EXPECT_EQ(View().m_editMode, 0);
    EXPECT_EQ(m_panel.m_nArrangeRows, 0); // remembered all the same
}

TEST_F(ListPanelTest, AGridThatCannotFitTheLayoutIsRefusedAtItsFieldAndNotRemembered)
{
    Build({ 8 });
    CLayoutData& model = Doc().GetLayout();
    model.m_width = 64;
    model.m_height = 32;
    View().ResizeLayout(64, 32);
    View().SetEditMode(0);
    struct Case {
        const char* name;
        const wchar_t* width; // lamps per row
        const wchar_t* height; // rows
        const wchar_t* columnGap;
        const wchar_t* rowGap;
        int field; // 0: taken
        int key;
        int spacing, most, side; // the told numbers: the spacing, the most that fit, the layout's side
    };
    // Worked example on the 64 x 32 layout: 33 lamps with gap 1 land at x = 0, 2, …, 64, and 64 is
    // off the layout, so at most 32 fit. Two rows with gap 31 land at y = 0 and 32, and 32 is off
    // a height of 32, so only 1 fits.
    const Case cases[] = {
        { "a row far wider than the layout", L"999999", L"1", L"0", L"0", IDC_AA_WIDTH, 1060, 0, 64, 64 },
        { "one lamp too many across", L"65", L"1", L"0", L"0", IDC_AA_WIDTH, 1060, 0, 64, 64 },
        { "spaced lamps past the right edge", L"33", L"1", L"1", L"0", IDC_AA_WIDTH, 1060, 1, 32, 64 },
        { "rows far taller than the layout", L"2", L"999999", L"0", L"0", IDC_AA_HEIGHT, 1061, 0, 32, 32 },
        { "two rows too far apart", L"2", L"2", L"0", L"31", IDC_AA_HEIGHT, 1061, 31, 1, 32 },
        { "a spacing past every side", L"2", L"1", L"999999", L"0", IDC_AA_WIDTH, 1060, 999999, 1, 64 },
        { "the whole layout", L"32", L"16", L"1", L"1", 0, 0, 0, 0, 0 },
    };
    // Each case is repeated in four languages so the message with its three numbers is checked in
    // every text table.
    for (int language : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " language " + std::to_string(language));
            // The remembered values are reset before each case. A refused case must leave exactly
            // these values behind, which the checks after the dialog test.
            m_panel.m_bArrangeFirstUse = 0;
            m_panel.m_nArrangeStyle = 1;
            m_panel.m_nArrangeColumns = 7;
            m_panel.m_nArrangeRows = 3;
            m_panel.m_nArrangeColumnGap = 0;
            m_panel.m_nArrangeRowGap = 0;
            View().SetEditMode(0);
            CString told;
            if (c.key != 0) {
                // The expected text is built from the same key and numbers the dialog must use:
                // the spacing, the most that fit, and the layout's side.
                told = AfxLangTextWithNumbers(GetLangText(L"LAYOUT", c.key), { c.spacing, c.most, c.side });
                m_ui.ExpectMessageBox(IDOK, told);
                // For languages 1 and 4 the message must not fall back to Chinese text.
                if (language == 1 || language == 4) {
                    EXPECT_FALSE(fwtest::HoldsChinese(told));
                }
            }
            bool stayed = false;
            HWND focus = nullptr;
            CDriveNext drive([&](CDialog& dlg) {
                fwtest::SetItemText(dlg, IDC_AA_WIDTH, c.width);
                fwtest::SetItemText(dlg, IDC_AA_HEIGHT, c.height);
                fwtest::SetItemText(dlg, IDC_AA_COLUMN_GAP, c.columnGap);
                fwtest::SetItemText(dlg, IDC_AA_ROW_GAP, c.rowGap);
                fwtest::ClickButton(dlg, IDOK);
                if (c.field == 0)
                    return;
                // Refused: the dialog is still open, at the field.
                stayed = ::IsWindow(dlg.GetSafeHwnd()) && ::IsWindowVisible(dlg.GetSafeHwnd());
                focus = ::GetFocus();
                EXPECT_EQ(focus, ::GetDlgItem(dlg.GetSafeHwnd(), c.field));
                fwtest::ClickButton(dlg, IDCANCEL);
            });
            Command(PortItem(1), ID_PORT_ARRANGE);
            EXPECT_TRUE(drive.Driven());
            // Zero pending means the expected message box was shown.
            EXPECT_EQ(m_ui.PendingCount(), 0u);
            if (c.field != 0) {
                EXPECT_TRUE(stayed);
                // Nothing was kept for the next time, nothing floats.
                EXPECT_EQ(m_panel.m_nArrangeColumns, 7);
                EXPECT_EQ(m_panel.m_nArrangeRows, 3);
                EXPECT_EQ(m_panel.m_nArrangeColumnGap, 0);
                EXPECT_EQ(m_panel.m_nArrangeRowGap, 0);
                EXPECT_EQ(View().m_editMode, 0);
                continue;
            }
            // A grid that fits floats, its far lamps on the layout's last cells.
            EXPECT_EQ(View().m_editMode, 2);
            EXPECT_EQ(m_panel.m_nArrangeColumns, 32);
            int mx = 0;
            int my = 0;
            for (const auto& [x, y] : FloatingCells(model)) {
                mx = std::max(mx, x);
                my = std::max(my, y);
            }
            // Worked example for the whole-layout case, 32 x 16 with gaps 1: x runs 0, 2, …, 62.
            // The 64-lamp port keeps two rows, at y = 0 and y = 2.
            EXPECT_EQ(mx, 62);
            EXPECT_EQ(my, 2); // a port of 64 lamps holds two rows of 32
        }
    }
    // Leaves language 2 selected for the tests that run after this one.
    SetLangTextLanguage(2);
}

TEST_F(ListPanelTest, ArrangementArrowsKeepTheirFloors)
{
    // Each case types a value, sends one arrow step, and states the text expected afterwards. A
    // negative delta raises the value. Width and height stop at 1, and the gaps stop at 0.
    struct Case {
        int spin;
        int edit;
        const wchar_t* before;
        int delta;
        const wchar_t* after;
    } cases[] = {
        { IDC_AA_WIDTH_SPIN, IDC_AA_WIDTH, L"1", +1, L"1" }, { IDC_AA_WIDTH_SPIN, IDC_AA_WIDTH, L"5", -1, L"6" },
        { IDC_AA_HEIGHT_SPIN, IDC_AA_HEIGHT, L"2", +1, L"1" }, { IDC_AA_ROW_GAP_SPIN, IDC_AA_ROW_GAP, L"0", +1, L"0" },
        { IDC_AA_COLUMN_GAP_SPIN, IDC_AA_COLUMN_GAP, L"0", -1, L"1" },
        { IDC_AA_WIDTH_SPIN, IDC_AA_WIDTH, L"-4", +1, L"-4" }, // typed below the floor: left alone
    };
    CActionAutoDlg dlg(&m_panel);
    dlg.m_nStyle = 7; // shown and returned as 1
    fwtest::RunModal(dlg, [&](CDialog&) {
        for (const Case& c : cases) {
            fwtest::SetItemText(dlg, c.edit, c.before);
            NMUPDOWN change = {};
            change.hdr.hwndFrom = ::GetDlgItem(dlg.m_hWnd, c.spin);
            change.hdr.idFrom = static_cast<UINT_PTR>(c.spin);
            change.hdr.code = UDN_DELTAPOS;
            change.iDelta = c.delta;
            ::SendMessageW(dlg.m_hWnd, WM_NOTIFY, static_cast<WPARAM>(c.spin), reinterpret_cast<LPARAM>(&change));
            EXPECT_EQ(fwtest::GetItemText(dlg, c.edit), c.after) << c.spin << " " << CStringA(c.before).GetString();
        }
        // The out-of-range style 7 is shown as style 1, so only picture 0 is selected.
        EXPECT_EQ(dlg.Pictures().Picture(0).m_bSelected, 1);
        fwtest::ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(dlg.m_nStyle, 1);
}

TEST_F(ListPanelTest, FastWiringTakesItsRectangleAndStartsTheRectangleMode)
{
    Build({ 8 });
    // The first two cases have a width or height below 1. They are still stored in the view, but
    // the rectangle mode (3) does not start.
    struct Case {
        const wchar_t* width;
        const wchar_t* height;
        int mode;
    } cases[] = { { L"0", L"10", 0 }, { L"12", L"-1", 0 }, { L"20", L"10", 3 } };
    for (const Case& c : cases) {
        View().SetEditMode(0);
        CDriveNext drive([&c](CDialog& live) {
            auto& dlg = dynamic_cast<CActionFastDlg&>(live);
            // The dialog receives 1024 as its lamp limit for port 3 of this panel.
            EXPECT_EQ(dlg.m_nMaxLamps, 1024);
            fwtest::SetItemText(dlg, IDC_AF_WIDTH, c.width);
            fwtest::SetItemText(dlg, IDC_AF_HEIGHT, c.height);
            ::CheckDlgButton(dlg.m_hWnd, IDC_STYLE_Z, BST_CHECKED);
            // The box is checked first so the click handler reads it as set. The picture then
            // redraws with Z order 1.
            fwtest::ClickButton(dlg, IDC_STYLE_Z);
            EXPECT_EQ(dlg.Pictures().Picture(1).m_nZOrder, 1);
            ClickPicture(dlg, IDC_STYLE_PICTURE4);
            fwtest::ClickButton(dlg, IDOK);
        });
        Command(PortItem(3), ID_PORT_FAST_WIRING);
        // _wtoi turns the typed text into the stored numbers, so "-1" is stored as -1.
        EXPECT_EQ(View().m_fastWidth, _wtoi(c.width));
        EXPECT_EQ(View().m_fastHeight, _wtoi(c.height));
        EXPECT_EQ(View().m_fastStyle, 4);
        EXPECT_EQ(View().m_fastZOrder, 1);
        EXPECT_EQ(View().m_editMode, c.mode) << CStringA(c.width).GetString();
    }
    // The port is set to 3 by the command, including in the cases where the mode did not start.
    EXPECT_EQ(View().m_currentPort, 3);
    // Cancel writes nothing back.
    CDriveNext cancel([](CDialog& live) {
        fwtest::SetItemText(live, IDC_AF_WIDTH, L"99");
        fwtest::ClickButton(live, IDCANCEL);
    });
    Command(PortItem(3), ID_PORT_FAST_WIRING);
    // 20 is the width from the last accepted case, so Cancel left it unchanged.
    EXPECT_EQ(View().m_fastWidth, 20);
}

TEST(LineModePictureTest, SelectedGreyFirstLampYellowAndTheWiringLine)
{
    // Style 1 on a 70 x 70 picture: cells of 11 from (3, 16).
    CLineModeStatic picture;
    CCanvas canvas(70, 70);
    for (BYTE selected : { 0, 1 }) {
        picture.m_bSelected = selected;
        picture.DrawPicture(canvas.Dc()->GetSafeHdc(), 70, 70);
        // The selected state fills the background grey at (1, 1). The unselected state leaves it
        // black.
        EXPECT_EQ(canvas.At(1, 1), selected ? RGB(0x64, 0x64, 0x64) : RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(3 + 3, 16 + 2), RGB(255, 255, 0)); // inside the first lamp, off its centre
        EXPECT_EQ(canvas.At(3 + 11 + 3, 16 + 2), RGB(0xC8, 0xC8, 0xC8)); // the second
        // The point (11, 21) lies on the centre row between the centres of the first and second
        // lamps (x = 8 and x = 19), so it lies on the blue wiring line.
        EXPECT_EQ(canvas.At(3 + 5 + 3, 16 + 5), RGB(0, 0, 255)); // the line from the first to the second
    }
}

} // namespace
