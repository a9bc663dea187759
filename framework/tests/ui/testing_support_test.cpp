// The shared test helpers themselves: the temporary folder goes with all it
// holds, the dialog driver drives the next dialog or every dialog, the
// label-fit check finds the combo box texts that the box hides and leaves
// out the texts that a control never draws, and a wait for a condition
// looks at it between the ticks of a timer that is always due.
#include "calc_dlg.h"
#include "fw_dialog_driver.h"
#include "fw_label_fit.h"
#include "fw_temp_folder.h"
#include "fw_testing.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

bool Exists(const CString& path)
{
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

void Touch(const CString& path)
{
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
}

// A timer whose handler takes longer than its period: due again as soon as
// it returns. It stops by itself after kSlowTicks ticks.
constexpr int kSlowTicks = 20;
int g_slowTicks = 0;

void CALLBACK SlowTick(HWND, UINT, UINT_PTR id, DWORD)
{
    ++g_slowTicks;
    ::Sleep(30);
    if (g_slowTicks >= kSlowTicks)
        ::KillTimer(nullptr, id);
}

// A wait for a condition looks at it after each tick of a timer that is
// always due (a show's frames drawn slower than their pace), not only once
// the timer has stopped.
TEST(TestingSupport, PumpUntilLooksAtItsConditionBetweenTheTicksOfATimerAlwaysDue)
{
    g_slowTicks = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &SlowTick);
    ASSERT_NE(timer, 0u);
    EXPECT_TRUE(fwtest::PumpUntil([] { return g_slowTicks >= 3; }, 5000));
    EXPECT_EQ(g_slowTicks, 3);
    ::KillTimer(nullptr, timer);
}

TEST(TestingSupport, TempFolderGoesWithSubFoldersAndReadOnlyFiles)
{
    CString kept;
    {
        fwtest::CTempFolder folder(L"fwsupport");
        fwtest::CTempFolder other(L"fwsupport");
        EXPECT_NE(folder.Path(), other.Path());
        kept = folder.Path();
        EXPECT_TRUE(::GetFileAttributesW(kept) & FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_EQ(folder.File(L"a.txt"), kept + L"\\a.txt");
        ASSERT_TRUE(::CreateDirectoryW(folder.File(L"sub"), nullptr));
        Touch(folder.File(L"sub\\inner.bin"));
        Touch(folder.File(L"locked.txt"));
        ::SetFileAttributesW(folder.File(L"locked.txt"), FILE_ATTRIBUTE_READONLY);
    }
    EXPECT_FALSE(Exists(kept));
}

TEST(TestingSupport, DriverTakesTheNextDialogOrEveryDialog)
{
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    {
        fwtest::CDialogDriver driver([](CDialog& live) {
            EXPECT_TRUE(live.IsWindowVisible()); // shown like a modal dialog
            live.EndDialog(IDCANCEL);
        });
        CCalcDlg first;
        EXPECT_EQ(first.DoModal(), IDCANCEL);
        EXPECT_EQ(driver.Count(), 1);
    }
    {
        int seen = 0;
        fwtest::CDialogDriver driver(
            [&](CDialog& live) {
                ++seen;
                live.EndDialog(IDOK + seen);
            },
            fwtest::CDialogDriver::Mode::Every);
        CCalcDlg a;
        CCalcDlg b;
        EXPECT_EQ(a.DoModal(), IDOK + 1);
        EXPECT_EQ(b.DoModal(), IDOK + 2);
        EXPECT_EQ(driver.Count(), 2);
    }
}

// A combo box item that would not fit the box when chosen, and an edit text
// wider than the edit box, are cut; short ones and hidden boxes are not.
TEST(TestingSupport, CutLabelsNameComboItemsAndEditTextsWiderThanTheBox)
{
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    const CString wide(L'W', 40);
    struct Combo {
        UINT id;
        LONG style;
        LPCWSTR text; // typed in the edit box
        std::vector<LPCWSTR> items;
    };
    const Combo combos[] = {
        { 101, CBS_DROPDOWNLIST | WS_VISIBLE, L"", { L"Short", wide } },
        { 102, CBS_DROPDOWN | WS_VISIBLE, wide, { L"Short" } },
        { 103, CBS_DROPDOWN | WS_VISIBLE, L"Short", { L"Short", L"Other" } },
        { 104, CBS_SIMPLE | WS_VISIBLE, wide, {} }, { 105, CBS_DROPDOWNLIST, L"", { wide } }, // hidden
    };
    HWND window = ::CreateWindowExW(
        0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    auto font = reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT));
    int y = 0;
    for (const Combo& combo : combos) {
        HWND box = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | combo.style, 0, y, 120, 100, window,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(combo.id)), ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(box, nullptr) << combo.id;
        ::SendMessageW(box, WM_SETFONT, font, FALSE);
        for (LPCWSTR item : combo.items)
            ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        ::SetWindowTextW(box, combo.text);
        y += 60;
    }
    const std::vector<fwtest::CCutLabel> cut = fwtest::FindCutLabels(window);
    std::vector<std::tuple<UINT, fwtest::CutPart, CString>> found;
    for (const fwtest::CCutLabel& label : cut) {
        found.emplace_back(label.nID, label.part, label.strText);
        EXPECT_GT(label.sizeNeeded.cx, label.sizeRoom.cx) << label.nID;
    }
    const std::vector<std::tuple<UINT, fwtest::CutPart, CString>> expected = {
        { 101, fwtest::CutPart::Item, wide },
        { 102, fwtest::CutPart::EditText, wide },
        { 104, fwtest::CutPart::EditText, wide },
    };
    EXPECT_EQ(found, expected) << fwtest::DescribeCutLabels(cut);
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(fwtest::DescribeCutLabel(cut.front()).Left(18), CString(L"control 101 item \""));
    ::DestroyWindow(window);
}

// A list box item wider than the list is cut unless the list scrolls
// sideways that far; a report list view's item or subitem wider than its
// column is cut, also where the list would scroll (it scrolls over the
// columns, not within one); one whose column takes it is not.
TEST(TestingSupport, CutLabelsNameListItemsWiderThanTheirRoom)
{
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    INITCOMMONCONTROLSEX controls { sizeof(controls), ICC_LISTVIEW_CLASSES };
    ::InitCommonControlsEx(&controls);
    const CString wide(L'W', 40);
    HWND window = ::CreateWindowExW(
        0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 600, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    auto font = reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT));
    const auto child = [&](LPCWSTR cls, LONG style, int y, UINT id) {
        HWND made = ::CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, y, 120, 80, window,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(made, nullptr) << id;
        ::SendMessageW(made, WM_SETFONT, font, FALSE);
        return made;
    };
    HWND plain = child(L"LISTBOX", LBS_NOTIFY, 0, 301);
    HWND scrolling = child(L"LISTBOX", LBS_NOTIFY | WS_HSCROLL, 90, 302);
    for (HWND list : { plain, scrolling }) {
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Short"));
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.GetString()));
    }
    HDC dc = ::GetDC(scrolling);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(font));
    SIZE extent {};
    ::GetTextExtentPoint32W(dc, wide, wide.GetLength(), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(scrolling, dc);
    ::SendMessageW(scrolling, LB_SETHORIZONTALEXTENT, extent.cx + 8, 0);

    // Two report lists of one column 100 pixels wide; the second's column
    // is then made as wide as its items need.
    for (const UINT id : { 303u, 304u }) {
        HWND list = child(WC_LISTVIEWW, LVS_REPORT | LVS_NOCOLUMNHEADER, id == 303u ? 180 : 270, id);
        LVCOLUMNW column {};
        column.mask = LVCF_WIDTH;
        column.cx = 100;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        for (LPCWSTR text : { L"Short", wide.GetString() }) {
            LVITEMW item {};
            item.mask = LVIF_TEXT;
            item.iItem = 9;
            item.pszText = const_cast<LPWSTR>(text);
            ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        if (id == 304u)
            ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
    }
    const std::vector<fwtest::CCutLabel> cut = fwtest::FindCutLabels(window);
    std::vector<std::pair<UINT, CString>> found;
    for (const fwtest::CCutLabel& label : cut) {
        EXPECT_EQ(label.part, fwtest::CutPart::Item) << label.nID;
        found.emplace_back(label.nID, label.strText);
    }
    const std::vector<std::pair<UINT, CString>> expected = { { 301, wide }, { 303, wide } };
    EXPECT_EQ(found, expected) << fwtest::DescribeCutLabels(cut);
    ::DestroyWindow(window);
}

// A static control that its class paints (a canvas, a colour swatch).
class CSelfPaintedStatic : public CStatic {
protected:
    void OnPaint() { CPaintDC dc(this); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfPaintedStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

// A static that its own class paints and a button that shows an icon draw no
// window text, so a long one is not cut there; on a plain static or button
// of the same size it is.
TEST(TestingSupport, CutLabelsLeaveOutTextsThatTheControlNeverDraws)
{
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    HWND window = ::CreateWindowExW(
        0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    const CString wide(L'W', 40);
    CSelfPaintedStatic painted;
    ASSERT_TRUE(painted.Create(wide, WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 20), CWnd::FromHandle(window), 201));
    CStatic plain;
    ASSERT_TRUE(plain.Create(wide, WS_CHILD | WS_VISIBLE, CRect(0, 30, 30, 50), CWnd::FromHandle(window), 202));
    const struct {
        UINT id;
        LONG style;
    } buttons[] = { { 203, BS_PUSHBUTTON | BS_ICON }, { 204, BS_PUSHBUTTON | BS_BITMAP }, { 205, BS_PUSHBUTTON } };
    int y = 60;
    for (const auto& button : buttons) {
        ASSERT_NE(::CreateWindowExW(0, L"BUTTON", wide, WS_CHILD | WS_VISIBLE | button.style, 0, y, 30, 20, window,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(button.id)), ::GetModuleHandleW(nullptr), nullptr),
            nullptr);
        y += 30;
    }
    std::vector<UINT> found;
    for (const fwtest::CCutLabel& label : fwtest::FindCutLabels(window))
        found.push_back(label.nID);
    EXPECT_EQ(found, (std::vector<UINT> { 202, 205 }));
    painted.DestroyWindow();
    plain.DestroyWindow();
    ::DestroyWindow(window);
}

} // namespace
