// The layout view's small prompts (see LayoutViewDialogs.h).
#include "LayoutViewDialogs.h"

#include <climits>
#include <commctrl.h>

#include "DialogLabels.h"
#include "InputDlg.h"

BEGIN_MESSAGE_MAP(CSetUnitNumberDlg, CDialogEx)
ON_NOTIFY(UDN_DELTAPOS, IDC_UNIT_SPIN, OnDeltaPos)
END_MESSAGE_MAP()

CSetUnitNumberDlg::CSetUnitNumberDlg(CWnd* parent)
    : CDialogEx(IDD_SET_UNIT_NUMBER, parent)
{
}

BOOL CSetUnitNumberDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Each pair is a control ID and its language key.
    ApplyLayoutLabels(*this, { { 0, 90 }, { IDC_UNIT_LABEL, 1013 }, { IDOK, 91 }, { IDCANCEL, 92 } });
    return TRUE;
}

void CSetUnitNumberDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    // Moves m_unitCount both ways between the member and the edit box. m_limit is not checked
    // here.
    DDX_Text(pDX, IDC_UNIT_NUMBER, m_unitCount);
}

void CSetUnitNumberDlg::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The arrows step the typed value; the control's own position is not used.
    StepSpinValue(*this, m_unitCount, pNMHDR, 1);
    *pResult = 1;
}

void StepSpinValue(CDialog& dialog, int& value, const NMHDR* header, int floor)
{
    // Reading the edit box first means the typed value is stepped. If it holds no valid number,
    // UpdateData fails and nothing changes.
    const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
    if (!dialog.UpdateData(TRUE))
        return;
    // A negative delta raises the value and a positive one lowers it, never below floor or above
    // INT_MAX. With floor 1, a value of 1 and a delta of +1, it stays 1.
    if (delta < 0 && value < INT_MAX)
        ++value;
    else if (delta > 0 && value > floor)
        --value;
    dialog.UpdateData(FALSE);
}

bool AskUnitNumber(CWnd* owner, int limit, int& value)
{
    CSetUnitNumberDlg dlg(owner);
    dlg.m_limit = limit;
    dlg.m_unitCount = value;
    // On Cancel, value keeps what the caller passed in.
    if (dlg.DoModal() != IDOK)
        return false;
    value = dlg.m_unitCount;
    return true;
}

bool AskText(CWnd* owner, const CString& prompt, CString& value)
{
    CInputDlg dlg(owner);
    dlg.m_strPrompt = prompt;
    dlg.m_strValue = value;
    if (dlg.DoModal() != IDOK)
        return false;
    value = dlg.m_strValue;
    return true;
}
