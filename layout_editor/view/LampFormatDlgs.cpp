// The lamp format dialogs (see LampFormatDlgs.h).
#include "LampFormatDlgs.h"

#include <afxdlgs.h>
#include <fw_uihost.h>

#include <algorithm>

#include "LampTypeList.h"
#include "PannexDoc.h"
#include "OpenLayoutGuard.h"
#include "PannexFileText.h"
#include "DialogLabels.h"
#include "PannexLabels.h"

namespace {

// The same filter serves the import and the export file dialogs, so both offer only .txt files.
constexpr LPCWSTR kTableFilter = L"Config Files(*.txt)|*.txt||";
constexpr UINT kHeaderFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// Formats the value in decimal. It gives the row numbers and the lamp counts shown in the grid.
CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Writes into row 0, the fixed header row, so it must run after the grid has been given its fixed
// row and its row count. The column width is set together with the heading text.
void SetHeader(CSheetCtrl& grid, int col, const CString& text, int width)
{
    GridItem item;
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    item.row = 0;
    item.col = col;
    item.nFormat = kHeaderFormat;
    item.strText = text;
    grid.SetItem(&item);
    grid.SetColumnWidth(col, width);
}

} // namespace

// --- CAddLightBarAdvancedDlg ---------------------------------------------------

BEGIN_MESSAGE_MAP(CAddLightBarAdvancedDlg, CDialogEx)
ON_EN_KILLFOCUS(IDC_ALBA_SEGMENTS, OnSegmentsKillFocus)
ON_WM_LBUTTONDOWN()
ON_BN_CLICKED(IDC_ALBA_IMPORT, OnImport)
ON_BN_CLICKED(IDC_ALBA_EXPORT, OnExport)
END_MESSAGE_MAP()

CAddLightBarAdvancedDlg::CAddLightBarAdvancedDlg(CWnd* parent)
    : CDialogEx(IDD_ADD_LIGHT_BAR_ADV, parent)
{
}

void CAddLightBarAdvancedDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_GridControl(pDX, IDC_ALBA_GRID, m_grid);
    DDX_Text(pDX, IDC_ALBA_SEGMENTS, m_nSegments);
}

BOOL CAddLightBarAdvancedDlg::OnInitDialog()
{
    // The clamp comes before the base OnInitDialog, whose data exchange writes m_nSegments into
    // the edit, so the edit shows the clamped count. For example, a caller's -3 is shown as 0 and
    // gives a grid holding only its header row.
    m_nSegments = std::clamp(m_nSegments, 0, kMaxSegments);
    CDialogEx::OnInitDialog();
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    m_grid.EnableTitleTips(FALSE);
    // The grid has one row per segment under the header row. Column 0 holds the row number, column
    // 1 the lamp count and column 2 the letters.
    m_grid.SetRowCount(m_nSegments + 1);
    m_grid.SetColumnCount(3);
    m_grid.SetFont(GetFont());
    m_grid.SetDefCellHeight(20);
    m_grid.EnableSelection(FALSE);
    SetHeader(m_grid, 0, LangTextOr(L"TITLE", 1, L"序号"), 50);
    SetHeader(m_grid, 1, LangTextOr(L"SHOW", 268, L"灯具数"), 80);
    SetHeader(m_grid, 2, LangTextOr(L"LAYOUT", 2649, L"排列"), 80);
    ApplyLayoutLabels(
        *this, { { 0, 2655 }, { IDC_ALBA_IMPORT, 2656 }, { IDC_ALBA_EXPORT, 2657 }, { IDOK, 91 }, { IDCANCEL, 92 } });
    static const CtrlLabel segments[] = { { IDC_ALBA_LABEL, L"SHOW", 267 } };
    ApplyLangLabels(*this, segments);
    FillRows();
    return TRUE;
}

// Row r shows array element r-1. A row's cells are filled only when both arrays reach that far;
// otherwise they are left blank. For example, 3 segments with arrays of length 2 give a third row
// showing "3" and two empty cells.
void CAddLightBarAdvancedDlg::FillRows()
{
    for (int r = 1; r <= m_nSegments; ++r) {
        m_grid.SetItemText(r, 0, Number(r));
        const bool known = r - 1 < m_arrLampCounts.GetSize() && r - 1 < m_arrLetters.GetSize();
        m_grid.SetItemText(r, 1, known ? Number(m_arrLampCounts[r - 1]) : CString());
        m_grid.SetItemText(r, 2, known ? m_arrLetters[r - 1] : CString());
    }
    m_grid.Invalidate();
}

// If the edit does not hold a valid number, the data exchange fails and nothing changes. Otherwise
// the arrays are resized to the new count, keeping their leading entries. Only the number column
// is rewritten; the count and letter cells keep whatever the grid holds until ReadGrid copies
// them.
void CAddLightBarAdvancedDlg::OnSegmentsKillFocus()
{
    if (!UpdateData(TRUE))
        return;
    m_nSegments = std::clamp(m_nSegments, 0, kMaxSegments);
    m_grid.SetRowCount(m_nSegments + 1);
    m_arrLampCounts.SetSize(m_nSegments);
    m_arrLetters.SetSize(m_nSegments);
    for (int r = 1; r <= m_nSegments; ++r)
        m_grid.SetItemText(r, 0, Number(r));
    m_grid.Invalidate();
}

void CAddLightBarAdvancedDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click on the background takes the focus, so the count is read.
    SetFocus();
    CDialogEx::OnLButtonDown(nFlags, point);
}

// Shows the LAYOUT-section text for the key, or the fallback text, in an OK box owned by this
// dialog with an empty caption.
void CAddLightBarAdvancedDlg::Refuse(int key, LPCWSTR fallback)
{
    AfxGetUiHost().MessageBox(GetSafeHwnd(), LangTextOr(L"LAYOUT", key, fallback), L"", MB_OK);
}

// Copies the grid into the arrays row by row. It stops at the first empty cell with a message and
// returns false; the rows read before that point are already stored. A count is read with _wtoi
// and clamped to [0, kMaxFormatLamps], so "-5" and non-numeric text both become 0.
bool CAddLightBarAdvancedDlg::ReadGrid()
{
    if (m_nSegments < 1) {
        Refuse(2645, L"分段数不能为0");
        return false;
    }
    m_arrLampCounts.SetSize(m_nSegments);
    m_arrLetters.SetSize(m_nSegments);
    for (int r = 1; r <= m_nSegments; ++r) {
        const CString count = m_grid.GetItemText(r, 1);
        if (count.IsEmpty()) {
            Refuse(2646, L"灯具数不能为空");
            return false;
        }
        m_arrLampCounts[r - 1] = static_cast<WORD>(std::clamp(_wtoi(count), 0, kMaxFormatLamps));
        const CString letters = m_grid.GetItemText(r, 2);
        if (letters.IsEmpty()) {
            Refuse(2647, L"通道数不能为空");
            return false;
        }
        m_arrLetters[r - 1] = letters;
    }
    return true;
}

// Pairs the arrays element by element up to the smallest of the three lengths, so a mismatch never
// reads past an array.
std::vector<LampSegment> CAddLightBarAdvancedDlg::Segments() const
{
    std::vector<LampSegment> segments;
    for (int i = 0; i < m_nSegments && i < m_arrLampCounts.GetSize() && i < m_arrLetters.GetSize(); ++i)
        segments.push_back({ m_arrLampCounts[i], m_arrLetters[i] });
    return segments;
}

// On any failure the dialog stays open with its table as entered. The letters are copied back from
// the vector handed to BuildSegmentFormat, so the arrays hold whatever that vector holds after the
// call.
void CAddLightBarAdvancedDlg::OnOK()
{
    if (!UpdateData(TRUE) || !ReadGrid())
        return;
    std::vector<LampSegment> segments = Segments();
    m_strResult = BuildSegmentFormat(segments);
    for (size_t i = 0; i < segments.size(); ++i)
        m_arrLetters[static_cast<INT_PTR>(i)] = segments[i].letters;
    EndDialog(IDOK);
}

// The file is chosen first, and a path that is refused as the open layout ends the export before
// the table is read.
void CAddLightBarAdvancedDlg::OnExport()
{
    CFileDialog save(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTableFilter, this);
    if (save.DoModal() != IDOK || RefuseWritingOverOpenLayout(GetSafeHwnd(), save.GetPathName()))
        return;
    // The table is checked first: a refused table leaves no file behind.
    if (!UpdateData(TRUE) || !ReadGrid())
        return;
    // The table is written as ANSI text. A failed write gets a message; a successful one gets
    // none.
    if (!WriteAnsiTextFile(save.GetPathName(), FormatSegmentTable(Segments())))
        Refuse(168, L"文件无法打开或写入。");
}

// A file that cannot be read ends the import silently. A table that does not parse gets a message.
// Only after a successful parse are the count, the arrays and the grid replaced. A table longer
// than kMaxSegments is cut to that many segments.
void CAddLightBarAdvancedDlg::OnImport()
{
    CFileDialog open(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kTableFilter, this);
    if (open.DoModal() != IDOK)
        return;
    CString text;
    if (!ReadAnsiTextFile(open.GetPathName(), text))
        return;
    std::vector<LampSegment> segments;
    if (ParseSegmentTable(text, segments) != SegmentTableResult::Ok) {
        // The table stays as it was: the grid and the arrays agree.
        Refuse(2647, L"通道数不能为空");
        return;
    }
    if (segments.size() > static_cast<size_t>(kMaxSegments))
        segments.resize(kMaxSegments);
    // A table that parses with no segments sets the count to 0, leaving only the header row.
    m_nSegments = static_cast<int>(segments.size());
    m_arrLampCounts.SetSize(m_nSegments);
    m_arrLetters.SetSize(m_nSegments);
    for (int i = 0; i < m_nSegments; ++i) {
        m_arrLampCounts[i] = segments[static_cast<size_t>(i)].lamps;
        m_arrLetters[i] = segments[static_cast<size_t>(i)].letters;
    }
    m_grid.SetRowCount(m_nSegments + 1);
    FillRows();
    // Writing the count into the edit makes the next UpdateData(TRUE) read the imported count
    // rather than the old one.
    SetDlgItemInt(IDC_ALBA_SEGMENTS, static_cast<UINT>(m_nSegments), FALSE);
}

// --- CAddLightBarDlg -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CAddLightBarDlg, CDialogEx)
ON_BN_CLICKED(IDC_ALB_ADVANCED, OnAdvanced)
END_MESSAGE_MAP()

CAddLightBarDlg::CAddLightBarDlg(CWnd* parent)
    : CDialogEx(IDD_ADD_LIGHT_BAR, parent)
    , m_dlgAdvanced(this)
{
}

void CAddLightBarDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ALB_FORMAT, m_strFormat);
}

BOOL CAddLightBarDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    ApplyLayoutLabels(*this, { { 0, 2658 }, { IDC_ALB_LABEL, 86 }, { IDOK, 91 }, { IDCANCEL, 92 } });
    static const CtrlLabel advanced[] = { { IDC_ALB_ADVANCED, L"SHOW", 265 } };
    ApplyLangLabels(*this, advanced);
    return TRUE;
}

// The advanced dialog is a member, so its count and arrays survive between openings. Its parent is
// reset each time before it runs. If it is cancelled, the format is left unchanged.
void CAddLightBarDlg::OnAdvanced()
{
    m_dlgAdvanced.m_pParentWnd = this;
    if (m_dlgAdvanced.DoModal() != IDOK)
        return;
    m_strFormat = m_dlgAdvanced.m_strResult;
    // Both the member and the edit are updated, so the next UpdateData(TRUE) reads back the same
    // text.
    SetDlgItemText(IDC_ALB_FORMAT, m_strFormat);
}

// An empty format returns Empty without a message. A duplicate shows a message and adds nothing.
// Otherwise the format is appended to the global LampTypeList and the document, if given, is
// marked modified.
AddLampFormatResult AddLampFormat(const CString& format, CComboBox* lampTypes, CPannexDoc* doc)
{
    if (format.IsEmpty())
        return AddLampFormatResult::Empty;
    if (IsDuplicateLampFormat(LampTypeList, format)) {
        AfxMessageBox(LangTextOr(L"LAYOUT", 2648, L"已有相同灯具"), MB_OK);
        return AddLampFormatResult::Duplicate;
    }
    LampTypeList.Add(format);
    // The combo gets an entry only when its window exists. Entries are numbered from 1, so a combo
    // holding 4 entries gains "(5): " followed by the format.
    if (lampTypes != nullptr && lampTypes->GetSafeHwnd() != nullptr) {
        CString entry;
        entry.Format(L"(%d): %s", lampTypes->GetCount() + 1, format.GetString());
        lampTypes->AddString(entry);
    }
    if (doc != nullptr)
        doc->SetModifiedFlag(TRUE);
    return AddLampFormatResult::Added;
}

// Runs the add dialog modally and returns Cancelled unless it ends with IDOK. Otherwise the
// entered text goes through AddLampFormat.
AddLampFormatResult RunAddLampFormat(CWnd* owner, CComboBox* lampTypes, CPannexDoc* doc)
{
    CAddLightBarDlg dlg(owner);
    if (dlg.DoModal() != IDOK)
        return AddLampFormatResult::Cancelled;
    return AddLampFormat(dlg.m_strFormat, lampTypes, doc);
}
