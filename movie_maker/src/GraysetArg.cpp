// The grey test dialog.
#include "GraysetArg.h"
#include "MakerLang.h"
#include "QuorraResource.h"

GraysetArg::GraysetArg(CWnd* pParent)
    : CDialog(IDD_GRAYSET, pParent)
{
}

BOOL GraysetArg::OnInitDialog()
{
    // The colour buttons are subclassed and given the member colours before CDialog::OnInitDialog,
    // whose data exchange fills the two edit boxes.
    m_startButton.SubclassDlgItem(IDC_START_COLOUR, this);
    m_endButton.SubclassDlgItem(IDC_END_COLOUR, this);
    m_startButton.SetColor(m_startColor);
    m_endButton.SetColor(m_endColor);
    const CString other = GetMakerLangTextOr(L"ITEM_TITLE", 191, L"其它颜色");
    m_startButton.EnableOtherButton(other);
    m_endButton.EnableOtherButton(other);
    CDialog::OnInitDialog();
    static const CtrlLabel labels[]
        = { { 0, L"ITEM_TITLE", 278 }, { IDOK, L"ITEM_TITLE", 33 }, { IDCANCEL, L"ITEM_TITLE", 34 } };
    ApplyMakerLabels(*this, labels);
    // Each spin gets its edit box as buddy, the same 1 to 9999 range as the DDV checks, and the
    // member's value as its position; the test sees 256 levels and 250.
    const int spins[][3]
        = { { IDC_LEVELS_SPIN, IDC_LEVELS_EDIT, m_nLevels }, { IDC_DURATION_SPIN, IDC_DURATION_EDIT, m_nDuration } };
    for (const auto& s : spins) {
        HWND spin = ::GetDlgItem(GetSafeHwnd(), s[0]);
        ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(GetSafeHwnd(), s[1])), 0);
        ::SendMessageW(spin, UDM_SETRANGE32, 1, 9999);
        ::SendMessageW(spin, UDM_SETPOS32, 0, s[2]);
    }
    return TRUE;
}

void GraysetArg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LEVELS_EDIT, m_nLevels);
    DDV_MinMaxInt(pDX, m_nLevels, 1, 9999);
    DDX_Text(pDX, IDC_DURATION_EDIT, m_nDuration);
    DDV_MinMaxInt(pDX, m_nDuration, 1, 9999);
}

void GraysetArg::OnOK()
{
    // The colours are read from the buttons before CDialog::OnOK runs the checked data exchange
    // and closes the dialog.
    m_startColor = m_startButton.GetColor();
    m_endColor = m_endButton.GetColor();
    CDialog::OnOK();
}
