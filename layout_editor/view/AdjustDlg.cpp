// The point-by-point adjustment dialog (see AdjustDlg.h).
#include "AdjustDlg.h"

#include <fw_uihost.h>

#include <algorithm>

#include "ChannelAdjust.h"
#include "CheckListRows.h"
#include "GammaCurveTables.h"
#include "GammaDlg.h"
#include "ListPanelAccess.h"
#include "LayoutData.h"
#include "MainFrm.h"
#include "PannexDoc.h"
#include "DialogLabels.h"
#include "PannexLabels.h"
#include "SelPortDlg.h"

namespace {

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Curve 0 shows the default label, and any other curve shows its number.
CString CurveText(int curve)
{
    return curve == 0 ? LangTextOr(L"LAYOUT", 2619, L"默认") : Number(curve);
}

} // namespace

// Returns null when the main window is not a CMainFrame or has no document. Every method that
// touches ports goes through this check.
CLayoutData* ActiveLayoutModel()
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CPannexDoc* doc = frame != nullptr ? frame->GetPannexDoc() : nullptr;
    return doc != nullptr ? &doc->GetLayout() : nullptr;
}

BEGIN_MESSAGE_MAP(CAdjustDlg, CDialogEx)
ON_WM_SHOWWINDOW()
ON_BN_CLICKED(IDC_ADJ_SELECT_ALL, OnSelectAll)
ON_BN_CLICKED(IDC_ADJ_DESELECT, OnDeselectAll)
ON_BN_CLICKED(IDC_ADJ_INTERVAL, OnInterval)
ON_BN_CLICKED(IDC_ADJ_INVERT, OnInvert)
ON_BN_CLICKED(IDC_ADJ_QUICK_EDIT, OnQuickEdit)
ON_BN_CLICKED(IDC_ADJ_SELECT_SET, OnSelectSet)
ON_BN_CLICKED(IDC_ADJ_COPY, OnCopy)
ON_BN_CLICKED(IDC_ADJ_PASTE, OnPaste)
ON_BN_CLICKED(IDC_ADJ_SET_BRIGHTNESS, OnSetBrightness)
ON_BN_CLICKED(IDC_ADJ_SET_CURVE, OnSetCurve)
ON_CBN_SELCHANGE(IDC_ADJ_CURVE, OnCurveChanged)
ON_BN_CLICKED(IDC_ADJ_ADD_CURVE, OnAddCurve)
ON_BN_CLICKED(IDC_ADJ_EDIT_CURVE, OnEditCurve)
ON_BN_CLICKED(IDC_ADJ_APPLY_OTHERS, OnApplyOthers)
END_MESSAGE_MAP()

CAdjustDlg::CAdjustDlg(CWnd* parent)
    : CDialogEx(IDD_ADJUST, parent)
{
}

BOOL CAdjustDlg::CreateHidden(CWnd* parent)
{
    // Creates the dialog as a modeless window. OnCancel later hides it instead of ending it, so
    // the same window and its state are reused.
    return Create(IDD_ADJUST, parent);
}

void CAdjustDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADJ_LIST, m_listChannels);
    DDX_Text(pDX, IDC_ADJ_GAP, m_nInterval);
    DDX_Text(pDX, IDC_ADJ_COEFFICIENT, m_nCoefficient);
    DDX_Control(pDX, IDC_ADJ_CURVE, m_cbCurve);
}

BOOL CAdjustDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    ApplyLayoutLabels(*this,
        { { 0, 2690 }, { IDC_ADJ_SELECT_ALL, 2691 }, { IDC_ADJ_DESELECT, 2692 }, { IDC_ADJ_INTERVAL, 2693 },
            { IDC_ADJ_INVERT, 2694 }, { IDC_ADJ_QUICK_EDIT, 2695 }, { IDC_ADJ_SELECT_SET, 2696 },
            { IDC_ADJ_COPY, 2697 }, { IDC_ADJ_PASTE, 2698 }, { IDC_ADJ_APPLY_OTHERS, 2699 },
            { IDC_ADJ_GAP_LABEL, 2700 }, { IDC_ADJ_BRIGHT_GROUP, 2701 }, { IDC_ADJ_COEFF_LABEL, 2702 },
            { IDC_ADJ_SET_BRIGHTNESS, 2703 }, { IDC_ADJ_GAMMA_GROUP, 2704 }, { IDC_ADJ_CURVE_LABEL, 2705 },
            { IDC_ADJ_ADD_CURVE, 2706 }, { IDC_ADJ_EDIT_CURVE, 2707 }, { IDC_ADJ_SET_CURVE, 2703 } });
    // A report list with check boxes. The checked rows are the channels that the set, select and
    // apply actions work on.
    m_listChannels.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    m_listChannels.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_listChannels.InsertColumn(0, LangTextOr(L"LAYOUT", 2708, L"通道"), LVCFMT_LEFT, 100);
    m_listChannels.InsertColumn(1, LangTextOr(L"LAYOUT", 2702, L"调整系数(%)"), LVCFMT_LEFT, 100);
    m_listChannels.InsertColumn(2, LangTextOr(L"LAYOUT", 2709, L"Gamma曲线"), LVCFMT_LEFT, 100);
    // The quick-edit dialog gets this dialog as its owner and is created once, as a modeless
    // child.
    m_dlgQuickEdit.m_pOwner = this;
    m_dlgQuickEdit.Create(IDD_FROM_TO_PIX, this);
    return TRUE;
}

void CAdjustDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialogEx::OnShowWindow(bShow, nStatus);
    // The curve list is refilled each time the dialog is shown, because the shared curve count can
    // change in between. Hiding the dialog also hides the quick-edit window.
    if (bShow)
        FillCurveCombo();
    else if (m_dlgQuickEdit.GetSafeHwnd() != nullptr) {
        m_dlgQuickEdit.ShowWindow(SW_HIDE);
    }
}

void CAdjustDlg::FillCurveCombo()
{
    if (m_cbCurve.GetSafeHwnd() == nullptr)
        return;
    m_cbCurve.ResetContent();
    m_cbCurve.AddString(LangTextOr(L"LAYOUT", 2619, L"默认"));
    // The count is clamped to 0..kMaxUserCurves. Combo index 0 is the default curve and index n is
    // curve n, so a selection index is a curve number, as OnSetCurve and OnEditCurve expect.
    const int count = std::clamp(GammaCurveTables.m_count, 0, kMaxUserCurves);
    for (int curve = 1; curve <= count; ++curve)
        m_cbCurve.AddString(Number(curve));
    m_cbCurve.SetCurSel(0);
    // Brings the edit-curve button in line with the selection it resets to, which is index 0.
    OnCurveChanged();
}

void CAdjustDlg::OnCancel()
{
    // Cancel and Escape hide the dialog and its quick-edit window instead of ending it.
    if (m_dlgQuickEdit.GetSafeHwnd() != nullptr)
        m_dlgQuickEdit.ShowWindow(SW_HIDE);
    ShowWindow(SW_HIDE);
}

LayoutPort* CAdjustDlg::ResolvePort(int index) const
{
    CLayoutData* model = ActiveLayoutModel();
    // Returns null when there is no model or the index is invalid, which covers -1, the value used
    // for "no port". EnsureAdjustmentTables runs on every port before it is returned, so callers
    // index its tables right away.
    if (model == nullptr || !model->IsValidPort(index))
        return nullptr;
    LayoutPort& port = model->GetPort(index);
    EnsureAdjustmentTables(port);
    return &port;
}

void CAdjustDlg::WriteRow(int row, const LayoutPort& port)
{
    // The list row also indexes the port's tables, so callers keep row below UsableRows.
    m_listChannels.SetItemText(row, 1, Number(port.m_brightness[static_cast<size_t>(row)]));
    m_listChannels.SetItemText(row, 2, CurveText(port.m_gamma[static_cast<size_t>(row)]));
}

int CAdjustDlg::UsableRows(const LayoutPort& port) const
{
    // Takes the smaller of the list's row count and the port's table rows, so a list that is out
    // of step with its port never indexes past either one.
    return std::min(GetRowCount(), AdjustmentRowCount(port));
}

void CAdjustDlg::LoadPort(int port)
{
    if (ActiveLayoutModel() == nullptr || m_listChannels.GetSafeHwnd() == nullptr)
        return;
    m_nPort = port;
    // Redraw is off while the rows are rebuilt. The list is turned back on and invalidated
    // afterwards.
    m_listChannels.SendMessage(WM_SETREDRAW, FALSE);
    m_listChannels.DeleteAllItems();
    // For an invalid port the list stays empty, but m_nPort still records it.
    if (const LayoutPort* shown = ResolvePort(port)) {
        const int rows = AdjustmentRowCount(*shown);
        for (int row = 0; row < rows; ++row) {
            m_listChannels.InsertItem(row, Number(row + 1));
            WriteRow(row, *shown);
        }
    }
    m_listChannels.SendMessage(WM_SETREDRAW, TRUE);
    m_listChannels.Invalidate();
}

void CAdjustDlg::OnPortsRestructured()
{
    // Skipped while PortChanged rebuilds the tree itself. A copy source that no longer resolves is
    // cleared. A shown port that is gone empties the list. A change in row count forces a full
    // reload, which drops the checks. Otherwise only the texts are rewritten and the checks stay.
    if (m_bChanging)
        return;
    if (ResolvePort(m_nCopyPort) == nullptr)
        m_nCopyPort = -1;
    const LayoutPort* shown = ResolvePort(m_nPort);
    if (shown == nullptr) {
        m_nPort = -1;
        if (m_listChannels.GetSafeHwnd() != nullptr)
            m_listChannels.DeleteAllItems();
        return;
    }
    if (AdjustmentRowCount(*shown) != GetRowCount()) {
        LoadPort(m_nPort);
        return;
    }
    for (int row = 0; row < GetRowCount(); ++row)
        WriteRow(row, *shown);
}

void CAdjustDlg::CheckRange(int from, int to)
{
    CheckRowRange(m_listChannels, from, to);
}

namespace {

// Sets the entry; true when it held another value.
bool Assign(BYTE& entry, BYTE value)
{
    // Keeps true when the entry already held the new value, which is the case for unchanged
    // values.
    const bool changed = entry != value;
    entry = value;
    return changed;
}

} // namespace

void CAdjustDlg::PortChanged(int index, bool changed)
{
    LayoutPort* port = ResolvePort(index);
    if (port == nullptr)
        return;
    // The adjusted flag is updated even when no value changed. The layout is marked modified only
    // when a value did change.
    UpdateAdjustedFlag(*port);
    // The tables are stored with the layout: values they held already
    // change nothing a save writes.
    if (CLayoutData* model = ActiveLayoutModel(); model != nullptr && changed)
        model->SetModified(true);
    // A callback, when one is set, takes the place of the tree rebuild below.
    if (m_onPortChanged) {
        m_onPortChanged(index);
        return;
    }
    // The tree shows the adjusted ports with their own label.
    m_bChanging = true;
    RebuildListPanelTree();
    SelectPortInListPanel(m_nPort);
    m_bChanging = false;
}

void CAdjustDlg::SetBrightnessOfChecked(int percent)
{
    LayoutPort* port = ResolvePort(m_nPort);
    if (port == nullptr)
        return;
    // The table holds one byte per channel.
    const BYTE value = static_cast<BYTE>(std::clamp(percent, 0, 255));
    const int rows = UsableRows(*port);
    bool changed = false;
    for (int row = 0; row < rows; ++row) {
        if (m_listChannels.GetCheck(row)) {
            // Assign comes before "|| changed" so it runs for every checked row. With the order
            // reversed, short-circuiting would skip the writes once changed is true.
            changed = Assign(port->m_brightness[static_cast<size_t>(row)], value) || changed;
            WriteRow(row, *port);
        }
    }
    // Runs even when no row is checked, so the flag and the tree refresh anyway.
    PortChanged(m_nPort, changed);
}

void CAdjustDlg::SetCurveOfChecked(int curve)
{
    LayoutPort* port = ResolvePort(m_nPort);
    // Curve numbers from 0 to kMaxUserCurves are accepted, and 0 is the default curve.
    if (port == nullptr || curve < 0 || curve > kMaxUserCurves)
        return;
    const int rows = UsableRows(*port);
    bool changed = false;
    for (int row = 0; row < rows; ++row) {
        if (m_listChannels.GetCheck(row)) {
            changed = Assign(port->m_gamma[static_cast<size_t>(row)], static_cast<BYTE>(curve)) || changed;
            WriteRow(row, *port);
        }
    }
    PortChanged(m_nPort, changed);
}

void CAdjustDlg::SelectSetChannels()
{
    const LayoutPort* port = ResolvePort(m_nPort);
    if (port == nullptr)
        return;
    const int rows = UsableRows(*port);
    for (int row = 0; row < rows; ++row) {
        // A brightness of 100 counts as not set. Matching rows get checked, and rows that were
        // already checked stay checked.
        if (port->m_brightness[static_cast<size_t>(row)] != 100)
            m_listChannels.SetCheck(row, TRUE);
    }
}

void CAdjustDlg::CopyPort()
{
    // Stores only the port index. PastePort reads that port's tables as they are at paste time.
    m_nCopyPort = ResolvePort(m_nPort) != nullptr ? m_nPort : -1;
}

bool CAdjustDlg::PastePort()
{
    LayoutPort* source = ResolvePort(m_nCopyPort);
    LayoutPort* target = ResolvePort(m_nPort);
    // Returns false without asking when nothing was copied, either port is invalid, or the source
    // and target are the same port.
    if (source == nullptr || target == nullptr || m_nCopyPort == m_nPort)
        return false;
    if (AfxGetUiHost().MessageBox(GetSafeHwnd(), LangTextOr(L"LAYOUT", 2669, L"确定粘贴?"), L"Tip", MB_YESNO) != IDYES)
        return false;
    // Compares the whole tables before they are overwritten, so the modified flag follows a real
    // change.
    const bool changed = target->m_brightness != source->m_brightness || target->m_gamma != source->m_gamma;
    target->m_brightness = source->m_brightness;
    target->m_gamma = source->m_gamma;
    const int rows = UsableRows(*target);
    for (int row = 0; row < rows; ++row)
        WriteRow(row, *target);
    PortChanged(m_nPort, changed);
    return true;
}

void CAdjustDlg::ApplyToPorts(const std::vector<int>& ports)
{
    const LayoutPort* shown = ResolvePort(m_nPort);
    if (shown == nullptr)
        return;
    const int rows = UsableRows(*shown);
    // Each other port gets the brightness and curve of every checked row, for as many rows as the
    // shown port has in use. The shown port itself is skipped.
    for (int index : ports) {
        LayoutPort* other = ResolvePort(index);
        if (other == nullptr || other == shown)
            continue;
        bool changed = false;
        for (int row = 0; row < rows; ++row) {
            if (m_listChannels.GetCheck(row)) {
                const size_t r = static_cast<size_t>(row);
                changed = Assign(other->m_brightness[r], shown->m_brightness[r]) || changed;
                changed = Assign(other->m_gamma[r], shown->m_gamma[r]) || changed;
            }
        }
        PortChanged(index, changed);
    }
    // Refreshes the shown port last without marking the layout modified.
    PortChanged(m_nPort, false);
}

void CAdjustDlg::OnSelectAll()
{
    AskCheckAll(*this, m_listChannels, true);
}

void CAdjustDlg::OnDeselectAll()
{
    AskCheckAll(*this, m_listChannels, false);
}

void CAdjustDlg::OnInterval()
{
    if (!UpdateData(TRUE))
        return;
    // The interval is read from its edit, and text that does not parse selects nothing.
    AskIntervalSelection(*this, m_listChannels, m_nInterval);
}

void CAdjustDlg::OnInvert()
{
    InvertRowChecks(m_listChannels);
}

void CAdjustDlg::OnQuickEdit()
{
    if (m_dlgQuickEdit.GetSafeHwnd() != nullptr)
        m_dlgQuickEdit.ShowWindow(SW_SHOW);
}

void CAdjustDlg::OnSelectSet()
{
    SelectSetChannels();
}

void CAdjustDlg::OnCopy()
{
    CopyPort();
}

void CAdjustDlg::OnPaste()
{
    PastePort();
}

void CAdjustDlg::OnSetBrightness()
{
    if (!UpdateData(TRUE))
        return;
    SetBrightnessOfChecked(m_nCoefficient);
}

void CAdjustDlg::OnSetCurve()
{
    // With no selection, GetCurSel returns -1, which counts as the default curve 0.
    SetCurveOfChecked(std::max(m_cbCurve.GetCurSel(), 0));
}

void CAdjustDlg::OnCurveChanged()
{
    if (CWnd* edit = GetDlgItem(IDC_ADJ_EDIT_CURVE))
        edit->EnableWindow(m_cbCurve.GetCurSel() > 0 ? TRUE : FALSE);
}

void CAdjustDlg::OnAddCurve()
{
    // When the curve table is full, no dialog opens.
    if (GammaCurveTables.m_count >= kMaxUserCurves)
        return;
    CGammaDlg dlg(this);
    // Curve number 0 asks the dialog for a new curve. The count goes up only on OK, and the new
    // entry's index matches its curve number.
    dlg.m_curveNumber = 0;
    if (dlg.DoModal() != IDOK)
        return;
    ++GammaCurveTables.m_count;
    const int entry = m_cbCurve.AddString(Number(GammaCurveTables.m_count));
    m_cbCurve.SetCurSel(entry);
    OnCurveChanged();
    if (CLayoutData* model = ActiveLayoutModel())
        model->SetModified(true);
}

void CAdjustDlg::OnEditCurve()
{
    const int curve = m_cbCurve.GetCurSel();
    if (curve <= 0)
        return;
    // The curves are stored with the layout: the same curve again changes
    // nothing a save writes.
    const std::vector<BYTE> before(
        GammaCurveTables.m_curves[curve - 1], GammaCurveTables.m_curves[curve - 1] + kCurveEntries);
    CGammaDlg dlg(this);
    dlg.m_curveNumber = curve;
    if (dlg.DoModal() != IDOK)
        return;
    const BYTE* after = GammaCurveTables.m_curves[curve - 1];
    if (CLayoutData* model = ActiveLayoutModel(); model != nullptr && !std::equal(before.begin(), before.end(), after))
        model->SetModified(true);
}

void CAdjustDlg::OnApplyOthers()
{
    std::vector<int> ports;
    // A chooser set in m_choosePorts replaces CSelPortDlg. If it returns false, the action is
    // cancelled.
    if (m_choosePorts) {
        if (!m_choosePorts(*this, ports))
            return;
    } else {
        CSelPortDlg choose(this);
        if (choose.DoModal() != IDOK)
            return;
        for (INT_PTR i = 0; i < choose.m_selectedPorts.GetSize(); ++i)
            ports.push_back(choose.m_selectedPorts[i]);
    }
    ApplyToPorts(ports);
}
