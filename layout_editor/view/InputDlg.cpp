// The one-line input dialog (see InputDlg.h).
#include "InputDlg.h"

#include "DialogLabels.h"
#include "ListPanelResource.h"

IMPLEMENT_DYNAMIC(CInputDlg, CDialogEx)

CInputDlg::CInputDlg(CWnd* pParent)
    : CDialogEx(IDD_INPUT, pParent)
{
}

void CInputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    // Exchanges m_strValue in both directions: the caller's value fills the box at start, and the
    // typed text is read back on OK.
    DDX_Text(pDX, IDC_INPUT_VALUE, m_strValue);
}

BOOL CInputDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    ApplyLayoutLabels(*this, { { 0, 1058 }, { IDOK, 91 }, { IDCANCEL, 92 } });
    // The prompt is whatever the caller put in m_strPrompt before the dialog opened.
    SetDlgItemText(IDC_INPUT_PROMPT, m_strPrompt);
    return TRUE;
}
