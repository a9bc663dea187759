// The property grid: variants, rows and groups, in-place editing by mouse
// and keys, option lists, file rows and the change report to the owner.
#include "afxpropertygridctrl.h"
#include "fw_testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The grid's owner: records the changed rows.
class COwner : public CWnd {
public:
    // Each registered property-change notification appends one pair: wParam, which the tests
    // expect to be the grid's control ID 77, and the row taken from lParam. Tests count its size
    // before and after an action to tell whether that action reported a change.
    std::vector<std::pair<WPARAM, CMFCPropertyGridProperty*>> m_changes;

protected:
    LRESULT OnChanged(WPARAM wParam, LPARAM lParam)
    {
        // lParam carries the changed row as an integer, so it is cast back to the row pointer that
        // tests compare against m_text, m_list or m_file.
        m_changes.push_back({ wParam, reinterpret_cast<CMFCPropertyGridProperty*>(lParam) });
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Without this entry the registered change message never reaches OnChanged, m_changes stays empty
// and every report check fails.
BEGIN_MESSAGE_MAP(COwner, CWnd)
ON_REGISTERED_MESSAGE(AFX_WM_PROPERTY_CHANGED, OnChanged)
END_MESSAGE_MAP()

class PropGridTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT is used here because a fatal assertion in a constructor does not
    // stop the test. The grid fills the 300 by 400 owner and has ID 77, which the change reports
    // carry back. The last constructor argument of each row is its data value, 1 to 3, which
    // FindItemByData looks up.
    PropGridTest()
    {
        EXPECT_TRUE(m_owner.CreateEx(
            0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr));
        EXPECT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &m_owner, 77));
        m_grid.EnableHeaderCtrl(FALSE);
        m_grid.MarkModifiedProperties(TRUE);
        // The fixture keeps raw pointers to the rows and never deletes them itself; they are
        // handed to the group and the grid below.
        m_group = new CMFCPropertyGridProperty(L"Group");
        m_text = new CMFCPropertyGridProperty(L"Text", COleVariant(L"abc"), L"a text", 1);
        m_list = new CMFCPropertyGridProperty(L"List", COleVariant(L"b"), nullptr, 2);
        m_list->AddOption(L"a");
        m_list->AddOption(L"b");
        m_list->AddOption(L"c");
        // With editing off, this option row opens a drop-down list that takes no typing; the typed
        // row in a later test leaves editing on and gets a drop-down with an edit field instead.
        m_list->AllowEdit(FALSE);
        m_file = new CMFCPropertyGridFileProperty(L"File", TRUE, CString(), nullptr, 0, L"All|*.*||", nullptr, 3);
        m_group->AddSubItem(m_text);
        m_group->AddSubItem(m_list);
        m_group->AddSubItem(m_file);
        m_grid.AddProperty(m_group);
    }
    // The owner window is destroyed in the destructor body, before the m_grid and m_owner objects
    // themselves are destroyed in reverse order of declaration.
    ~PropGridTest() override { m_owner.DestroyWindow(); }

    // By default the click lands 10 pixels inside the left edge of the value cell, at its vertical
    // centre. A negative dx instead counts back from the right edge: with dx = -3 and a cell
    // ending at x = 297, the click lands at x = 294. Button down and up are sent synchronously, so
    // any editor or report exists by the time this returns.
    void ClickValue(CMFCPropertyGridProperty* row, int dx = 0)
    {
        CRect cell = row->GetValueRect();
        CPoint point(cell.left + 10 + dx, cell.CenterPoint().y);
        if (dx < 0)
            point.x = cell.right + dx;
        m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        m_grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }

    // m_ui is declared first, so it is constructed before the owner and grid and outlives them,
    // scripting any file dialog they open.
    fwtest::CScriptedUiHost m_ui;
    COwner m_owner;
    CMFCPropertyGridCtrl m_grid;
    CMFCPropertyGridProperty* m_group;
    CMFCPropertyGridProperty* m_text;
    CMFCPropertyGridProperty* m_list;
    CMFCPropertyGridFileProperty* m_file;
};

// The text "12" converts to the integer 12. A VT_BOOL built from the short 5 holds VARIANT_TRUE,
// not 5. Text that is not a number makes ChangeType throw a CInvalidArgException pointer.
TEST(OleVariantTest, KindsCompareAndConvert)
{
    COleVariant text(L"12");
    COleVariant copy(text);
    EXPECT_TRUE(copy == text);
    EXPECT_EQ(copy.vt, VT_BSTR);
    COleVariant small(static_cast<short>(1));
    EXPECT_EQ(small.vt, VT_I2);
    EXPECT_FALSE(small == text);
    text.ChangeType(VT_I4);
    EXPECT_EQ(text.lVal, 12);
    COleVariant flag(static_cast<short>(5), VT_BOOL);
    EXPECT_EQ(flag.boolVal, VARIANT_TRUE);
    COleVariant bad(L"x");
    EXPECT_THROW(bad.ChangeType(VT_I4), CInvalidArgException*);
}

// ResetOriginalValue is expected to bring back "abc", the value the row was built with, and to
// clear the modified mark. A duplicate option is refused and leaves the count at 3.
TEST_F(PropGridTest, RowsKeepTheirOriginalValueAndModifiedMark)
{
    EXPECT_EQ(m_grid.FindItemByData(2), m_list);
    EXPECT_EQ(m_text->GetParent(), m_group);
    m_text->SetValue(COleVariant(L"xyz"));
    EXPECT_TRUE(m_text->IsModified());
    m_text->ResetOriginalValue();
    EXPECT_FALSE(m_text->IsModified());
    EXPECT_TRUE(m_text->GetValue() == COleVariant(L"abc"));
    EXPECT_FALSE(m_list->AddOption(L"a"));
    EXPECT_EQ(m_list->GetOptionCount(), 3);
}

// Hiding the text row gives it an empty rectangle and moves the list row up by exactly one row
// height. Collapsing the group empties the rectangles of its children.
TEST_F(PropGridTest, HiddenAndCollapsedRowsTakeNoSpace)
{
    const int top = m_list->GetRect().top;
    m_text->Show(FALSE);
    EXPECT_TRUE(m_text->GetRect().IsRectEmpty());
    EXPECT_EQ(m_list->GetRect().top, top - m_grid.GetRowHeight());
    m_group->Expand(FALSE);
    EXPECT_TRUE(m_list->GetRect().IsRectEmpty());
}

TEST_F(PropGridTest, TheNameColumnWidensForALongNameUpToTwoThirds)
{
    CRect client;
    m_grid.GetClientRect(client);
    // Short names: half the width, as always.
    EXPECT_EQ(m_grid.GetLeftColumnWidth(), client.Width() / 2);
    // The name is measured in DEFAULT_GUI_FONT and fits when its width plus a fixed 34 pixels (2 *
    // 14 + 6) is no wider than the name column.
    auto nameFits = [&](CMFCPropertyGridProperty* row) {
        HDC dc = ::GetDC(m_grid.m_hWnd);
        // The grid's names are drawn in the system's dialog font.
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        const CString name = row->GetName();
        SIZE size {};
        ::GetTextExtentPoint32W(dc, name, name.GetLength(), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_grid.m_hWnd, dc);
        return 2 * 14 + 6 + size.cx <= m_grid.GetLeftColumnWidth();
    };
    // For a 300-pixel client area, the column must grow past 150 and stay at or below 200. The
    // long name exceeds that cap, so it is expected not to fit.
    struct Case {
        const wchar_t* name;
        bool fits; // else cut at two thirds
    } cases[] = { { L"Largeur de la vue en pixels", true },
        { L"Un nom beaucoup trop long pour tenir dans les deux tiers de la grille", false } };
    for (const Case& c : cases) {
        m_text->SetName(c.name);
        // The layout is redone after each rename so that each case measures the column for its own
        // name alone.
        m_grid.AdjustLayout();
        EXPECT_GT(m_grid.GetLeftColumnWidth(), client.Width() / 2) << CStringA(c.name).GetString();
        EXPECT_LE(m_grid.GetLeftColumnWidth(), client.Width() * 2 / 3) << CStringA(c.name).GetString();
        EXPECT_EQ(nameFits(m_text), c.fits) << CStringA(c.name).GetString();
        // The value still starts where the names end.
        EXPECT_EQ(m_text->GetValueRect().left, m_grid.GetLeftColumnWidth());
    }
}

// Here only SetName is called, with no AdjustLayout. The column must still widen at once, and must
// go back to exactly half once the short name returns.
TEST_F(PropGridTest, ANameGivenOnceTheGridIsLaidOutMovesTheNameColumnAtOnce)
{
    // As a program gives its rows the names of the user's language after
    // the grid has been made and laid out.
    CRect client;
    m_grid.GetClientRect(client);
    ASSERT_EQ(m_grid.GetLeftColumnWidth(), client.Width() / 2);
    m_text->SetName(L"Largeur de la vue en pixels");
    EXPECT_GT(m_grid.GetLeftColumnWidth(), client.Width() / 2);
    EXPECT_EQ(m_text->GetValueRect().left, m_grid.GetLeftColumnWidth());
    m_text->SetName(L"Text");
    EXPECT_EQ(m_grid.GetLeftColumnWidth(), client.Width() / 2);
}

// Enter is expected to close the editor, send exactly one report carrying ID 77 and the row, mark
// the row modified and store the typed text.
TEST_F(PropGridTest, TypingIntoAValueAndPressingEnterReportsTheChange)
{
    ClickValue(m_text);
    CWnd* edit = m_text->GetInPlaceWnd();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"new");
    edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(m_text->GetInPlaceWnd(), nullptr);
    ASSERT_EQ(m_owner.m_changes.size(), 1u);
    EXPECT_EQ(m_owner.m_changes[0].first, 77u);
    EXPECT_EQ(m_owner.m_changes[0].second, m_text);
    EXPECT_TRUE(m_text->IsModified());
    EXPECT_TRUE(m_text->GetValue() == COleVariant(L"new"));

    // Escape leaves the value alone.
    ClickValue(m_text);
    // The second click opens a fresh editor. Escape then discards "other", so the report count
    // stays at 1.
    m_text->GetInPlaceWnd()->SetWindowText(L"other");
    m_text->GetInPlaceWnd()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(m_owner.m_changes.size(), 1u);
}

TEST_F(PropGridTest, OptionRowsPickFromADropDownList)
{
    // The combo opens with the current value "b" selected, at index 1. Masking the style with 3
    // keeps only the combo-box kind bits.
    ClickValue(m_list);
    auto* combo = dynamic_cast<CComboBox*>(m_list->GetInPlaceWnd());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetStyle() & 3, static_cast<DWORD>(CBS_DROPDOWNLIST));
    combo->SetCurSel(2);
    // SetCurSel sends no notification by itself, so the selection is confirmed by sending the grid
    // the CBN_SELENDOK command, as the combo's parent would receive it.
    m_grid.SendMessage(
        WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELENDOK), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    ASSERT_EQ(m_owner.m_changes.size(), 1u);
    EXPECT_TRUE(m_list->GetValue() == COleVariant(L"c"));
}

// A row with options that takes typing: Enter in its edit field reports what
// was typed, Escape leaves the value; typing alone reports nothing.
TEST_F(PropGridTest, OptionRowsThatTakeTypingReportTheTextAtEnter)
{
    // The group adopts the new row. AdjustLayout then lays it out before ClickValue reads its
    // value rectangle.
    auto* typedRow = new CMFCPropertyGridProperty(L"Typed", COleVariant(L"20"), nullptr, 4);
    for (LPCWSTR option : { L"10", L"20", L"25" })
        typedRow->AddOption(option);
    m_group->AddSubItem(typedRow);
    m_grid.AdjustLayout();
    // Enter is tried first, then Escape. Both close the editor, but only Enter reports, so one
    // report and the value "24" remain at the end.
    for (int key : { VK_RETURN, VK_ESCAPE }) {
        ClickValue(typedRow);
        auto* combo = dynamic_cast<CComboBox*>(typedRow->GetInPlaceWnd());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetStyle() & 3, static_cast<DWORD>(CBS_DROPDOWN));
        COMBOBOXINFO info {};
        info.cbSize = sizeof info;
        // GetComboBoxInfo yields the combo's inner edit field in hwndItem; the selection,
        // characters and keys all go to that window.
        ASSERT_TRUE(::GetComboBoxInfo(combo->GetSafeHwnd(), &info));
        ::SendMessageW(info.hwndItem, EM_SETSEL, 0, -1);
        // This count is taken before typing, to show that keystrokes alone add no report.
        const size_t reported = m_owner.m_changes.size();
        for (const wchar_t* c = L"24"; *c != 0; ++c)
            ::SendMessageW(info.hwndItem, WM_CHAR, *c, 1);
        EXPECT_EQ(m_owner.m_changes.size(), reported);
        ::SendMessageW(info.hwndItem, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
        EXPECT_EQ(typedRow->GetInPlaceWnd(), nullptr) << key;
    }
    ASSERT_EQ(m_owner.m_changes.size(), 1u);
    EXPECT_EQ(m_owner.m_changes[0].second, typedRow);
    EXPECT_TRUE(typedRow->GetValue() == COleVariant(L"24"));
}

TEST_F(PropGridTest, ReadOnlyAndDisabledRowsOpenNoEditor)
{
    // A row that refuses editing and a disabled row must both ignore the click and open no editor.
    m_text->AllowEdit(FALSE);
    ClickValue(m_text);
    EXPECT_EQ(m_text->GetInPlaceWnd(), nullptr);
    m_text->AllowEdit(TRUE);
    m_text->Enable(FALSE);
    ClickValue(m_text);
    EXPECT_EQ(m_text->GetInPlaceWnd(), nullptr);
}

TEST_F(PropGridTest, FileRowBrowsesThroughTheUiHost)
{
    // The scripted host answers the next file-open dialog with this path instead of showing one.
    m_ui.ExpectFileOpen({ L"C:\\pictures\\sky.png" });
    ClickValue(m_file, -3); // the browse button at the right end
    EXPECT_TRUE(m_file->GetValue() == COleVariant(L"C:\\pictures\\sky.png"));
    ASSERT_EQ(m_owner.m_changes.size(), 1u);
    EXPECT_EQ(m_owner.m_changes[0].second, m_file);
}

} // namespace
