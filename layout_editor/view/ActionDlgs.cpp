// The wiring option dialogs (see ActionDlgs.h).
#include "ActionDlgs.h"

#include <commctrl.h>
#include <fw_langtext.h>

#include "DialogLabels.h"
#include "LayoutLangText.h"
#include "PannexLabels.h"

// The four up-down controls share one handler, and OnSpin tells them apart by control id.
IMPLEMENT_DYNAMIC(CActionAutoDlg, CWiringStyleDlg)

BEGIN_MESSAGE_MAP(CActionAutoDlg, CWiringStyleDlg)
ON_NOTIFY(UDN_DELTAPOS, IDC_AA_WIDTH_SPIN, OnSpinNotify)
ON_NOTIFY(UDN_DELTAPOS, IDC_AA_HEIGHT_SPIN, OnSpinNotify)
ON_NOTIFY(UDN_DELTAPOS, IDC_AA_ROW_GAP_SPIN, OnSpinNotify)
ON_NOTIFY(UDN_DELTAPOS, IDC_AA_COLUMN_GAP_SPIN, OnSpinNotify)
END_MESSAGE_MAP()

CActionAutoDlg::CActionAutoDlg(CWnd* parent)
    : CWiringStyleDlg(IDD_ACTION_AUTO, parent)
{
}

void CActionAutoDlg::DoDataExchange(CDataExchange* pDX)
{
    // The base class exchanges the style choice, and this method adds the numbers and check boxes.
    // If a number field holds text that is not a number, UpdateData(TRUE) fails.
    CWiringStyleDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_AA_WIDTH, m_nWidth);
    DDX_Text(pDX, IDC_AA_HEIGHT, m_nHeight);
    DDX_Check(pDX, IDC_AA_NEXT_PORTS, m_bNextPorts);
    DDX_Check(pDX, IDC_AA_NEXT_CONTROLLERS, m_bNextControllers);
    DDX_Text(pDX, IDC_AA_COLUMN_GAP, m_nColumnGap);
    DDX_Text(pDX, IDC_AA_ROW_GAP, m_nRowGap);
}

BOOL CActionAutoDlg::OnInitDialog()
{
    CWiringStyleDlg::OnInitDialog();
    UpdateStylePictures();
    ApplyLayoutLabels(*this,
        { { 0, 42 }, { IDC_AA_OPTIONS_GROUP, 93 }, { IDC_AA_SIZE_GROUP, 94 }, { IDC_AA_WIDTH_LABEL, 95 },
            { IDC_AA_HEIGHT_LABEL, 96 }, { IDC_AA_ROW_GAP_LABEL, 213 }, { IDC_AA_COLUMN_GAP_LABEL, 214 },
            { IDC_STYLE_GROUP, 97 }, { IDC_STYLE_Z, 98 }, { IDC_STYLE_FLIP, 99 }, { IDC_AA_NEXT_PORTS, 100 },
            { IDC_AA_NEXT_CONTROLLERS, 101 }, { IDOK, 91 }, { IDCANCEL, 92 } });
    return TRUE;
}

namespace {

// "The grid does not fit the layout: with a column spacing of %d, at most %d
// lamps fit across ..." and the same for rows.
constexpr int kColumnsPastLayoutKey = 1060;
constexpr int kRowsPastLayoutKey = 1061;

// The most lamps, `gap` empty cells apart, that fit a side of `side` cells.
long long MostLampsAlong(int side, int gap)
{
    // Counts the lamps that fit when the first lamp sits on cell 0 and each next lamp is gap+1
    // cells further. For example, a side of 10 with a gap of 2 gives 9/3+1 = 4 lamps, on cells 0,
    // 3, 6 and 9. A side of 1 always gives 1. The arithmetic is done in long long, so gap+1 cannot
    // overflow.
    return (static_cast<long long>(side) - 1) / (static_cast<long long>(gap) + 1) + 1;
}

} // namespace

void CActionAutoDlg::OnOK()
{
    // When a field does not parse, the dialog stays open and nothing else is checked.
    if (!UpdateData(TRUE))
        return;
    // Counts below 1 and negative gaps are the arrangement's own refusal;
    // a grid that would float off the layout is refused here, at its field,
    // before anything is kept.
    struct Side {
        int field;
        int count;
        int gap;
        int layoutSide;
        int key;
    } const sides[] = { { IDC_AA_WIDTH, m_nWidth, m_nColumnGap, m_nLayoutWidth, kColumnsPastLayoutKey },
        { IDC_AA_HEIGHT, m_nHeight, m_nRowGap, m_nLayoutHeight, kRowsPastLayoutKey } };
    for (const Side& side : sides) {
        // A side with no known layout size, a count below 1 or a negative gap is not checked here.
        if (side.layoutSide < 1 || side.count < 1 || side.gap < 0)
            continue;
        const long long most = MostLampsAlong(side.layoutSide, side.gap);
        // For example, 5 lamps per row with a column gap of 2 on a layout 10 cells wide needs more
        // than the 4 that fit, so the grid is refused.
        if (side.count <= most)
            continue;
        // The message's numbers are filled in the order gap, most lamps, then layout side.
        AfxGetUiHost().MessageBox(GetSafeHwnd(),
            AfxLangTextWithNumbers(
                GetLangText(L"LAYOUT", side.key), { side.gap, static_cast<int>(most), side.layoutSide }),
            L"Solvane", MB_OK);
        // Focuses the refused field and selects all of its text, so the user can type over it.
        if (HWND edit = ::GetDlgItem(m_hWnd, side.field)) {
            ::SetFocus(edit);
            ::SendMessageW(edit, EM_SETSEL, 0, -1);
        }
        // Checking stops at the first refused side, so the height is only checked once the width
        // passes.
        return;
    }
    // The members already hold the values from UpdateData(TRUE) above, so the dialog just ends.
    EndDialog(IDOK);
}

void CActionAutoDlg::OnSpinNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Returning 1 for UDN_DELTAPOS stops the up-down control from changing its own position. The
    // values move only through OnSpin.
    OnSpin(static_cast<int>(pNMHDR->idFrom), reinterpret_cast<const NMUPDOWN*>(pNMHDR)->iDelta);
    *pResult = 1;
}

void CActionAutoDlg::OnSpin(int controlId, int delta)
{
    // Reads the edits first, so each step starts from what the user typed. If the text does not
    // parse, nothing steps.
    if (!UpdateData(TRUE))
        return;
    struct Bound {
        int id;
        int* value;
        int floor;
    } const bounds[] = { { IDC_AA_WIDTH_SPIN, &m_nWidth, 1 }, { IDC_AA_HEIGHT_SPIN, &m_nHeight, 1 },
        { IDC_AA_ROW_GAP_SPIN, &m_nRowGap, 0 }, { IDC_AA_COLUMN_GAP_SPIN, &m_nColumnGap, 0 } };
    for (const Bound& b : bounds) {
        if (b.id != controlId)
            continue;
        // A value already at its floor does not go lower. For example, a width of 1 stays 1 when
        // the delta is +1. Deltas other than +1 and -1 change nothing.
        if (delta == 1 && *b.value > b.floor)
            --*b.value;
        else if (delta == -1)
            ++*b.value;
    }
    // Writes all four values back to the edits, including the one that stepped.
    UpdateData(FALSE);
}

IMPLEMENT_DYNAMIC(CActionFastDlg, CWiringStyleDlg)

BEGIN_MESSAGE_MAP(CActionFastDlg, CWiringStyleDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CActionFastDlg::CActionFastDlg(CWnd* parent)
    : CWiringStyleDlg(IDD_ACTION_FAST, parent)
{
}

void CActionFastDlg::DoDataExchange(CDataExchange* pDX)
{
    CWiringStyleDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_AF_WIDTH, m_nWidth);
    DDX_Text(pDX, IDC_AF_HEIGHT, m_nHeight);
    DDX_Text(pDX, IDC_AF_MAX_LAMPS, m_nMaxLamps);
}

BOOL CActionFastDlg::OnInitDialog()
{
    CWiringStyleDlg::OnInitDialog();
    UpdateStylePictures();
    ApplyLayoutLabels(*this,
        { { 0, 964 }, { IDC_STYLE_GROUP, 97 }, { IDC_STYLE_Z, 98 }, { IDC_STYLE_FLIP, 99 },
            { IDC_AF_MAX_LAMPS_LABEL, 965 }, { IDOK, 91 }, { IDCANCEL, 92 } });
    return TRUE;
}

namespace {

RECT ControlRect(HWND dialog, int id)
{
    // Returns the control's rectangle in the dialog's client coordinates. A missing control gives
    // an all-zero rectangle.
    RECT r = {};
    HWND control = ::GetDlgItem(dialog, id);
    if (control != nullptr) {
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

void ActionLine(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

} // namespace

void CActionFastDlg::DrawGuide(HDC dc)
{
    // A grey rectangle stands for the wired rectangle: its top edge runs
    // through the width edit, its right edge through the height edit, with
    // dimension lines broken by the edits.
    const RECT w = ControlRect(m_hWnd, IDC_AF_WIDTH);
    const RECT h = ControlRect(m_hWnd, IDC_AF_HEIGHT);
    // The left edge is fixed at 11. The top aligns with the width edit's top, and the right edge
    // runs through the height edit's horizontal centre. The bottom is mirrored so the height edit
    // sits halfway down. For example, with top 20 and a height edit spanning 40 to 60, bottom =
    // 40+60-20 = 80, and the edit's centre 50 = (20+80)/2.
    const int left = 11;
    const int top = w.top;
    const int right = (h.left + h.right) / 2;
    const int bottom = h.top + h.bottom - top;
    const RECT area = { left, top, right, bottom };
    // The brush is deleted as soon as the fill is done, since only the fill uses it.
    HBRUSH grey = ::CreateSolidBrush(RGB(0x64, 0x64, 0x64));
    ::FillRect(dc, &area, grey);
    ::DeleteObject(grey);
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    // The previous pen and font are saved so they can be put back before the pen is deleted.
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0x80));
    // Uses the dialog's own font so the words match the controls. With no font, the DC's current
    // font stays.
    auto font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    // The width line runs at the width edit's vertical centre and is broken where the edit is. End
    // ticks span from top+3 to the edit's bottom-3.
    const int y = (w.top + w.bottom) / 2;
    ActionLine(dc, left, y, w.left, y);
    ActionLine(dc, w.right, y, right, y);
    ActionLine(dc, left, top + 3, left, w.bottom - 3);
    ActionLine(dc, right, top + 3, right, w.bottom - 3);
    // The dimension words in the chosen language, like the other labels.
    const CString widthWord = LangTextOr(L"LAYOUT", 95, L"Width");
    const CString heightWord = LangTextOr(L"LAYOUT", 96, L"Height");
    ::TextOutW(dc, w.left, w.bottom + 3, widthWord, widthWord.GetLength());
    const int x = right;
    // The height line runs down the rectangle's right edge and is broken by the height edit. Short
    // ticks at the top and bottom are inset 10 pixels from the edit's sides.
    ActionLine(dc, x, top, x, h.top);
    ActionLine(dc, x, h.bottom, x, bottom);
    ActionLine(dc, h.left + 10, top, h.right - 10, top);
    ActionLine(dc, h.left + 10, bottom - 1, h.right - 10, bottom - 1);
    // The height word ends 4 pixels left of the height edit, so its width is measured first.
    SIZE text = {};
    ::GetTextExtentPoint32W(dc, heightWord, heightWord.GetLength(), &text);
    ::TextOutW(dc, h.left - text.cx - 4, h.top + 1, heightWord, heightWord.GetLength());
    if (oldFont != nullptr)
        ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

void CActionFastDlg::OnPaint()
{
    PAINTSTRUCT ps;
    // The guide is drawn again on every paint, after the area has been filled.
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    DrawGuide(dc);
    ::EndPaint(m_hWnd, &ps);
}
