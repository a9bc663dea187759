// The Zazez Urad editor's style menu, style choice and block settings.
#include "dlg_effect_plus.h"

#include <algorithm>

namespace {

// One submenu of the style menu: the language key of its label, and the first and last style codes
// it lists, both included.
struct StyleFamily {
    int labelKey; // KVMENU key of the submenu's label
    int first;
    int last;
};

// The controls used only by the random-blocks style; ShowBlockControls shows or hides them all
// together.
constexpr int kBlockControls[] = { IDC_EP_LABEL_BLOCK_WIDTH, IDC_EP_BLOCK_WIDTH, IDC_EP_LABEL_BLOCK_HEIGHT,
    IDC_EP_BLOCK_HEIGHT, IDC_EP_LABEL_INTERVAL, IDC_EP_INTERVAL, IDC_EP_LABEL_BLOCK_COUNT, IDC_EP_BLOCK_COUNT,
    IDC_EP_LABEL_BLOCK_SHAPE, IDC_EP_BLOCK_SHAPE, IDC_EP_BREATHING };

} // namespace

void CDlgEffectPlus::BuildPlusStyleMenu()
{
    // Any earlier menu is destroyed so that building it again does not keep the old one.
    if (m_styleMenu != nullptr)
        ::DestroyMenu(m_styleMenu);
    m_styleMenu = ::CreatePopupMenu();
    if (m_styleMenu == nullptr)
        return;
    // A style's command ID is ID_EP_STYLE_FIRST plus its code, which OnCommand reverses.
    auto item = [this](HMENU menu, int code, const CString& text) {
        ::AppendMenuW(menu, MF_STRING, ID_EP_STYLE_FIRST + code, text);
    };
    auto family = [&](const StyleFamily& f) {
        HMENU sub = ::CreatePopupMenu();
        for (int code = f.first; code <= f.last; ++code)
            item(sub, code, GetPlusStyleName(code));
        ::AppendMenuW(
            m_styleMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), LangText(L"KVMENU", f.labelKey));
    };
    item(m_styleMenu, 0, GetPlusStyleName(0));
    item(m_styleMenu, 1, GetPlusStyleName(1));
    // The order of the items and submenus is the order they appear in the menu. Entries 36 and 43
    // take their labels from the language texts instead of from the style names.
    for (const StyleFamily& f : { StyleFamily { 105, 2, 5 }, StyleFamily { 106, 6, 9 }, StyleFamily { 107, 10, 13 },
             StyleFamily { 108, 14, 19 }, StyleFamily { 109, 25, 28 }, StyleFamily { 110, 29, 30 } })
        family(f);
    item(m_styleMenu, 31, GetPlusStyleName(31));
    family({ 111, 32, 35 });
    item(m_styleMenu, 36, LangText(L"KVMENU", 112));
    family({ 113, 37, 38 });
    family({ 116, 39, 42 });
    item(m_styleMenu, 43, LangText(L"KVMENU", 121));
    SetDlgItemText(IDC_EP_STYLE, GetPlusStyleName(0));
}

void CDlgEffectPlus::OnStyleDropDown()
{
    // The style menu opens at the cursor in place of the combo's own list. Afterwards the edit
    // selection is cleared and the drop-down is closed.
    POINT cursor {};
    ::GetCursorPos(&cursor);
    if (m_styleMenu != nullptr)
        CMenu::FromHandle(m_styleMenu)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
    HWND box = ::GetDlgItem(m_hWnd, IDC_EP_STYLE);
    ::SendMessageW(box, CB_SETEDITSEL, 0, MAKELPARAM(0, 0));
    ::SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
}

BOOL CDlgEffectPlus::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Menu commands arrive with lParam 0. Menu commands that are not styles, and control
    // notifications, pass straight to the base class.
    if (id >= ID_EP_STYLE_FIRST && id <= ID_EP_STYLE_LAST && lParam == 0) {
        if (id == ID_EP_STYLE_LAST && m_pDoc != nullptr && !m_pDoc->HasUsableLayout()) {
            // Fixture scan follows the layout's ports: without one the style stays.
            AfxMessageBox(LangText(L"SHOW", 2));
        } else {
            wchar_t text[128] = {};
            // The style box shows the menu item's own text, read back by command ID, before the
            // style code is applied.
            if (m_styleMenu != nullptr && ::GetMenuStringW(m_styleMenu, id, text, 127, MF_BYCOMMAND) > 0) {
                SetDlgItemText(IDC_EP_STYLE, text);
                SendDlgItemMessageW(m_hWnd, IDC_EP_STYLE, CB_SETEDITSEL, 0, MAKELPARAM(0, 0));
                SetFocus();
                SelectPlusStyle(static_cast<int>(id - ID_EP_STYLE_FIRST));
            }
        }
    }
    return CEffectEditorDialog::OnCommand(wParam, lParam);
}

void CDlgEffectPlus::SelectPlusStyle(int code)
{
    StopPlayback();
    m_style = code;
    // Codes 39 to 42 only reveal the block-width controls and leave the other block controls as
    // they are.
    if (code == ProgramColorEffectPlus::STYLE_RANDOM_BLOCKS) {
        ShowBlockControls(true);
    } else if (code >= 39 && code <= 42) {
        for (int id : { IDC_EP_LABEL_BLOCK_WIDTH, IDC_EP_BLOCK_WIDTH })
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_SHOW);
    } else {
        ShowBlockControls(false);
    }
    int width = 0;
    {
        PlusGuard guard(m_shared.lock);
        width = ColorListWidth(m_shared.colors);
    }
    // With no colours there is nothing to time, so the frames box is left unchanged and nothing
    // restarts.
    if (width <= 0)
        return;
    // The frames box only grows: it keeps its value unless the computed frame count is larger.
    SetFramesBox(std::max(FramesBox(), ComputeItemFrames(width)));
    ApplyAndRestart();
}

void CDlgEffectPlus::ShowBlockControls(bool show)
{
    for (int id : kBlockControls)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), show ? SW_SHOW : SW_HIDE);
}

void CDlgEffectPlus::ReadRandomSettings()
{
    m_random.m_blockWidth = ComboNumber(IDC_EP_BLOCK_WIDTH);
    m_random.m_blockHeight = ComboNumber(IDC_EP_BLOCK_HEIGHT);
    m_random.m_changeSpan = ComboNumber(IDC_EP_INTERVAL);
    m_random.m_dotCount = ComboNumber(IDC_EP_BLOCK_COUNT);
    m_random.m_dotShape = ComboIndex(IDC_EP_BLOCK_SHAPE);
    // The breathing checkbox maps to lighting type 1, and unchecked maps to 0; LoadRandomSettings
    // does the reverse.
    m_random.m_lightingType = IsDlgButtonChecked(IDC_EP_BREATHING) == BST_CHECKED ? 1 : 0;
}

void CDlgEffectPlus::LoadRandomSettings()
{
    SetDlgItemInt(IDC_EP_BLOCK_WIDTH, static_cast<UINT>(m_random.m_blockWidth), TRUE);
    SetDlgItemInt(IDC_EP_BLOCK_HEIGHT, static_cast<UINT>(m_random.m_blockHeight), TRUE);
    SetDlgItemInt(IDC_EP_INTERVAL, static_cast<UINT>(m_random.m_changeSpan), TRUE);
    SetDlgItemInt(IDC_EP_BLOCK_COUNT, static_cast<UINT>(m_random.m_dotCount), TRUE);
    SendDlgItemMessageW(m_hWnd, IDC_EP_BLOCK_SHAPE, CB_SETCURSEL, m_random.m_dotShape, 0);
    // Any lighting type other than 1 shows as unchecked.
    CheckDlgButton(IDC_EP_BREATHING, m_random.m_lightingType == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgEffectPlus::OnBlockWidthChosen()
{
    // Copies the chosen entry's text into the edit field so that the parsing in OnBlockWidthTyped
    // sees the chosen value.
    const int index = ComboIndex(IDC_EP_BLOCK_WIDTH);
    if (index >= 0) {
        wchar_t text[32] = {};
        SendDlgItemMessageW(m_hWnd, IDC_EP_BLOCK_WIDTH, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
        SetDlgItemText(IDC_EP_BLOCK_WIDTH, text);
    }
    OnBlockWidthTyped();
}

void CDlgEffectPlus::OnBlockWidthTyped()
{
    const int blockWidth = ComboNumber(IDC_EP_BLOCK_WIDTH);
    // A width below 1, including text that is not a number, is stored as 1.
    m_pCurrent->m_bandWidth = blockWidth < 1 ? 1 : blockWidth;
    int width = 0;
    {
        PlusGuard guard(m_shared.lock);
        width = ColorListWidth(m_shared.colors);
    }
    // The proposal is asked with the list's own width: the colour count it
    // sets must stay the strip width the renderer walks.
    SetFramesBox(std::max(FramesBox(), ComputeItemFrames(width)));
    ApplyAndRestart();
}

void CDlgEffectPlus::OnBlockListChosen(UINT id)
{
    // Does the same text copy as OnBlockWidthChosen for the other block combos, then applies the
    // settings and restarts playback.
    const int index = ComboIndex(static_cast<int>(id));
    if (index >= 0) {
        wchar_t text[32] = {};
        SendDlgItemMessageW(m_hWnd, static_cast<int>(id), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
        SetDlgItemText(static_cast<int>(id), text);
    }
    ApplyAndRestart();
}
