// The project settings dialog (see ProjSetDlg.h).
#include "ProjSetDlg.h"

#include <commctrl.h>
#include <fw_langtext.h>
#include <fw_uihost.h>

#include "ControllerType.h"
#include "DialogLabels.h"
#include "LayoutData.h"
#include "LayoutLangText.h"
#include "LayoutLimits.h"
#include "MainFrm.h"
#include "PannexView.h"
#include "ProjectSetup.h"

void ShowSolvaneMessage(int key)
{
    // Looks up the LAYOUT text for key and shows it through ShowSolvaneText.
    ShowSolvaneText(GetLangText(L"LAYOUT", key));
}

void ShowSolvaneText(const CString& text)
{
    AfxGetUiHost().MessageBox(AfxSafeHwnd(AfxGetMainWnd()), text, L"Solvane", MB_OK);
}

IMPLEMENT_DYNAMIC(CProjSetDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CProjSetDlg, CDialogEx)
ON_NOTIFY(UDN_DELTAPOS, IDC_PS_COUNT_SPIN, OnCountSpin)
ON_CBN_SELCHANGE(IDC_PS_CHIP, OnLampChipChanged)
ON_STN_CLICKED(IDC_PS_SWATCH, OnSwatchClicked)
END_MESSAGE_MAP()

CProjSetDlg::CProjSetDlg(CWnd* parent)
    : CDialogEx(IDD_PROJECT_SETTINGS, parent)
{
}

void CProjSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PS_TYPE, m_cbControllerType);
    DDX_Control(pDX, IDC_PS_FORMAT, m_cbLampFormat);
    DDX_Control(pDX, IDC_PS_CHIP, m_cbLampChip);
    DDX_Control(pDX, IDC_PS_SWATCH, m_swatch);
    DDX_Control(pDX, IDC_PS_OFFSET, m_cbDataOffset);
    DDX_Text(pDX, IDC_PS_WIDTH, m_nWidth);
    DDX_Text(pDX, IDC_PS_HEIGHT, m_nHeight);
    DDX_Check(pDX, IDC_PS_SHOW_GRID, m_bShowGrid);
    DDX_Check(pDX, IDC_PS_OVERLAP, m_bOverlap);
    DDX_Check(pDX, IDC_PS_ALLOW_MAX, m_bAllowMax);
    // IDC_PS_TYPE and IDC_PS_OFFSET are bound both as combo controls and as text. The combo's edit
    // text is therefore what m_strControllerType and m_strOffsetText carry.
    DDX_Text(pDX, IDC_PS_TYPE, m_strControllerType);
    DDX_CBString(pDX, IDC_PS_FORMAT, m_strLampFormat);
    DDX_Text(pDX, IDC_PS_COUNT, m_nControllers);
    DDX_Check(pDX, IDC_PS_ALIGN, m_bAlignToGrid);
    DDX_Check(pDX, IDC_PS_SCALE, m_bScaleToPage);
    DDX_Check(pDX, IDC_PS_SHOW_XY, m_bShowXY);
    DDX_Check(pDX, IDC_PS_RANDOM_COLOURS, m_bRandomColours);
    DDX_Check(pDX, IDC_PS_DOUBLE_SIDED, m_bDoubleSided);
    DDX_Text(pDX, IDC_PS_OFFSET, m_strOffsetText);
    DDX_Check(pDX, IDC_PS_WIRE_DIRECTLY, m_bWireDirectly);
    DDX_Check(pDX, IDC_PS_MANUAL_TRACING, m_bManualTracing);
}

BOOL CProjSetDlg::OnInitDialog()
{
    // The lists and the offset text go in before the base exchange shows
    // the members.
    const CString unit = GetLangText(L"LAYOUT", 197);
    // The offset text is written as number followed by the LAYOUT 197 unit, the same form as the
    // list entries below. An offset from 0 to 10 thus shows as one of them, and OnOK parses it
    // back with the same unit.
    m_strOffsetText.Format(L"%d%s", m_nDataOffset, unit.GetString());
    m_cbControllerType.SubclassDlgItem(IDC_PS_TYPE, this);
    m_cbLampFormat.SubclassDlgItem(IDC_PS_FORMAT, this);
    m_cbLampChip.SubclassDlgItem(IDC_PS_CHIP, this);
    m_cbDataOffset.SubclassDlgItem(IDC_PS_OFFSET, this);
    for (int i = 0; i < m_controllerTypes.GetSize(); ++i)
        m_cbControllerType.AddString(m_controllerTypes.GetAt(i));
    for (int i = 0; i < m_lampFormats.GetSize(); ++i)
        m_cbLampFormat.AddString(m_lampFormats.GetAt(i));
    m_cbLampChip.AddString(GetLangText(L"TITLE", 275));
    m_cbLampChip.AddString(L"MBI5042");
    // Only the low byte picks the item. Index 0 is the TITLE 275 entry and 1 is MBI5042, and any
    // higher low byte leaves no item selected.
    m_cbLampChip.SetCurSel(m_nLampChip & 0xFF);
    // Eleven entries, from 0 to 10 units.
    for (int offset = 0; offset <= 10; ++offset) {
        CString entry;
        entry.Format(L"%d%s", offset, unit.GetString());
        m_cbDataOffset.AddString(entry);
    }
    // The swatch gets its colour before the base exchange attaches it, so its first paint already
    // shows m_crColour.
    m_swatch.m_crColour = m_crColour;
    CDialogEx::OnInitDialog();
    // This runs after the base exchange, so its exact match replaces the selection that
    // DDX_CBString makes, which also accepts an item merely beginning with the text.
    ShowChosenLampFormat(m_cbLampFormat, m_strLampFormat);
    ApplyLayoutLabels(*this,
        { { 0, 13 }, { IDC_PS_PAGE_GROUP, 76 }, { IDC_PS_WIDTH_LABEL, 77 }, { IDC_PS_HEIGHT_LABEL, 78 },
            { IDC_PS_SHOW_GRID, 79 }, { IDC_PS_OVERLAP, 80 }, { IDC_PS_ALLOW_MAX, 81 }, { IDC_PS_CONTROLLER_GROUP, 82 },
            { IDC_PS_TYPE_LABEL, 83 }, { IDC_PS_FORMAT_LABEL, 84 }, { IDC_PS_COUNT_LABEL, 85 }, { IDC_PS_ALIGN, 184 },
            { IDC_PS_SCALE, 185 }, { IDC_PS_RANDOM_COLOURS, 194 }, { IDC_PS_DOUBLE_SIDED, 195 },
            { IDC_PS_OFFSET_LABEL, 196 }, { IDC_PS_WIRE_DIRECTLY, 966 }, { IDC_PS_MANUAL_TRACING, 967 },
            { IDC_PS_SHOW_XY, 1045 }, { IDOK, 91 }, { IDCANCEL, 92 } });
    static const CtrlLabel chip[] = { { IDC_PS_CHIP_LABEL, L"TITLE", 100 } };
    ApplyLangLabels(*this, chip);
    if (m_swatch.GetSafeHwnd() != nullptr)
        m_swatch.Invalidate();
    return TRUE;
}

void CProjSetDlg::OnCountSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    // A nonzero result stops the spin control from moving itself, so only the code below changes
    // the count. Down steps stop at 1 and up steps have no limit here. For example, count 3 with
    // iDelta +1 becomes 2, and count 1 with iDelta +1 stays 1.
    const auto* change = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    *pResult = 1;
    // If the count box holds no number, the read fails and the count is left as it was.
    if (!UpdateData(TRUE))
        return;
    // The control's default range runs from 100 down to 0: +1 is a step down.
    if (change->iDelta > 0 && m_nControllers > 1)
        --m_nControllers;
    else if (change->iDelta < 0)
        ++m_nControllers;
    UpdateData(FALSE);
}

void CProjSetDlg::OnLampChipChanged()
{
    // With nothing selected, GetCurSel gives CB_ERR (-1), and that is stored as is.
    m_nLampChip = m_cbLampChip.GetCurSel();
}

void CProjSetDlg::OnSwatchClicked()
{
    // Only an accepted pick changes m_crColour. A cancelled pick leaves both the dialog and the
    // view as they were.
    if (m_swatch.ChooseColor() != IDOK)
        return;
    m_crColour = m_swatch.m_crColour;
    // The grid dots take the colour at once, whatever the dialog's end.
    CMainFrame* frame = GetPannexFrame();
    if (CPannexView* view = frame != nullptr ? frame->GetPannexView() : nullptr) {
        view->m_settings.m_swatchColour = m_crColour;
        view->Redraw();
    }
}

void ShowChosenLampFormat(CComboBox& combo, const CString& format)
{
    // Compares each item with CString ==, which is exact and case-sensitive, and selects the first
    // equal one.
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString item;
        combo.GetLBText(i, item);
        if (item == format) {
            combo.SetCurSel(i);
            return;
        }
    }
    // No item matches: the selection is cleared and the text is written into the edit part, so an
    // unlisted format still shows.
    combo.SetCurSel(-1);
    combo.SetWindowText(format);
}

SettingsOkStart ReadSettingsForOk(
    CDialog& dlg, CComboBox& lampFormat, const CString& controllerType, ControllerTypeValues& type)
{
    CString format;
    lampFormat.GetWindowText(format);
    // The raw window text is checked before any exchange. An empty format ends the dialog as
    // cancelled rather than leaving it open.
    if (format.IsEmpty()) {
        ShowSolvaneMessage(183);
        dlg.EndDialog(IDCANCEL);
        return SettingsOkStart::Cancelled;
    }
    if (!dlg.UpdateData(TRUE))
        return SettingsOkStart::Stay;
    // LAYOUT 169 and 170 are the texts the parser reads the controller type with.
    type = ParseControllerType(controllerType, GetLangText(L"LAYOUT", 169), GetLangText(L"LAYOUT", 170));
    // Without ports and channels the set-up has nothing to build the ports
    // from: taking the other settings alone would leave them half done.
    if (!type.ok) {
        ShowSolvaneMessage(171);
        return SettingsOkStart::Stay;
    }
    // The ports and channels must be ones the set-up can divide by and
    // allocate.
    if (!IsSuitePortsPerController(type.ports) || type.channels < 1)
        return SettingsOkStart::TypeRefused;
    return SettingsOkStart::Read;
}

bool RefuseGridBeyondSuite(CDialog& dlg, long long width, long long height, int widthField, int heightField)
{
    // Returns false without a message when the grid loads everywhere.
    if (IsSuiteGrid(width, height))
        return false;
    AfxGetUiHost().MessageBox(AfxSafeHwnd(AfxGetMainWnd()), LargestGridText(1095), L"Solvane", MB_OK);
    // The longer side is the one to shorten first.
    if (CWnd* field = dlg.GetDlgItem(width >= height ? widthField : heightField)) {
        dlg.GotoDlgCtrl(field);
    }
    return true;
}

void CProjSetDlg::OnOK()
{
    // Everything is checked before the dialog ends: after OK the opener
    // changes the layout whole, with nothing left that could refuse it.
    ControllerTypeValues type;
    // Cancelled has already ended the dialog, and Stay keeps it open after any message. Both leave
    // nothing more to do here.
    const SettingsOkStart start = ReadSettingsForOk(*this, m_cbLampFormat, m_strControllerType, type);
    if (start == SettingsOkStart::Cancelled || start == SettingsOkStart::Stay)
        return;
    PortSetup ports;
    ports.portsPerController = type.ports;
    ports.controllersUsed = m_nControllers;
    // Without a layout, the planning counts zero existing ports.
    const int portCount = m_pLayout != nullptr ? m_pLayout->GetPortCount() : 0;
    // Every check here shares the LAYOUT 951 message. Because || stops at the first true test,
    // PlannedControllers runs only for an accepted type and sides from 1 to kMaxLayoutSide.
    if (start == SettingsOkStart::TypeRefused || m_nWidth < 1 || m_nHeight < 1 || m_nWidth > kMaxLayoutSide
        || m_nHeight > kMaxLayoutSide
        || PlannedControllers(portCount, m_nControllerEntries, ports, m_bFromCommand) == 0) {
        ShowSolvaneText(PortsPerControllerText(951));
        return;
    }
    // A layout opened with a larger grid may keep it; a new size must be one
    // the show editor (through the controller library) and the preview load.
    const bool sizeKept = m_pLayout != nullptr && m_nWidth == m_pLayout->m_width && m_nHeight == m_pLayout->m_height;
    if (!sizeKept && RefuseGridBeyondSuite(*this, m_nWidth, m_nHeight, IDC_PS_WIDTH, IDC_PS_HEIGHT))
        return;
    // Without scaling, each side must cover the lamps' extent. For example, with extent 200 by
    // 100, the size 150 by 120 is refused for its width, and the message quotes 200 and 100.
    if (!m_bScaleToPage && (m_nWidth < m_lampsExtent.cx || m_nHeight < m_lampsExtent.cy)) {
        AfxGetUiHost().MessageBox(AfxSafeHwnd(AfxGetMainWnd()),
            AfxLangTextWithNumbers(GetLangText(L"LAYOUT", 984), { m_lampsExtent.cx, m_lampsExtent.cy }), L"Solvane",
            MB_OK);
        return;
    }
    // With scaling, the layout is asked whether its lamps can be resized to the new grid, and any
    // answer but Ok refuses. With no layout, this check is skipped.
    if (m_bScaleToPage && m_pLayout != nullptr
        && m_pLayout->CheckResizeLamps(m_nWidth, m_nHeight, true) != LampPlacement::Ok) {
        AfxGetUiHost().MessageBox(AfxSafeHwnd(AfxGetMainWnd()),
            AfxLangTextWithNumbers(GetLangText(L"LAYOUT", 1048), { kMaxLayoutSide, kMaxLayoutSide }), L"Solvane",
            MB_OK);
        return;
    }
    // The offset is parsed back with the same LAYOUT 197 unit that OnInitDialog appended.
    m_nDataOffset = ParsePortDataOffset(m_strOffsetText, GetLangText(L"LAYOUT", 197));
    // This runs last, after every refusal, so the lamp format is taken only when the dialog really
    // ends with IDOK.
    m_bNewLampFormat = TakeChosenLampFormat(m_lampFormats, m_strLampFormat, m_bListStillDefault);
    EndDialog(IDOK);
}
