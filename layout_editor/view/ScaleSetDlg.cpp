// The rulers dialog (see ScaleSetDlg.h).
#include "ScaleSetDlg.h"

#include <cstdlib>

#include "DialogLabels.h"
#include "InputDlg.h"
#include "LayoutLangText.h"
#include "fw_uihost.h"

BEGIN_MESSAGE_MAP(CScaleSetDlg, CDialogEx)
ON_BN_CLICKED(IDC_SCALE_H_ADD, OnAddHorizontal)
ON_BN_CLICKED(IDC_SCALE_V_ADD, OnAddVertical)
ON_BN_CLICKED(IDC_SCALE_H_DELETE, OnDeleteHorizontal)
ON_BN_CLICKED(IDC_SCALE_V_DELETE, OnDeleteVertical)
END_MESSAGE_MAP()

CScaleSetDlg::CScaleSetDlg(CWnd* parent)
    : CDialogEx(IDD_SCALE_SET, parent)
{
}

BOOL CScaleSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Both Add buttons share one text and both Delete buttons share another; the table is applied
    // after the base initialisation, so the controls already exist.
    static const CtrlLabel labels[] = { { 0, L"LAYOUT", 190 }, { IDC_SCALE_H_GROUP, L"LAYOUT", 191 },
        { IDC_SCALE_V_GROUP, L"LAYOUT", 192 }, { IDC_SCALE_H_ADD, L"SHOW", 167 }, { IDC_SCALE_V_ADD, L"SHOW", 167 },
        { IDC_SCALE_H_DELETE, L"LAYOUT", 35 }, { IDC_SCALE_V_DELETE, L"LAYOUT", 35 }, { IDOK, L"TITLE", 3 },
        { IDCANCEL, L"TITLE", 4 } };
    ApplyLangLabels(*this, labels);
    // Each list box is filled from its array in array order, so row i of a list shows ruler i;
    // Delete relies on that match.
    for (const bool horizontal : { true, false }) {
        const CArray<WORD, WORD>& rulers = horizontal ? m_hRulers : m_vRulers;
        const HWND list = ::GetDlgItem(m_hWnd, horizontal ? IDC_SCALE_H_LIST : IDC_SCALE_V_LIST);
        for (INT_PTR i = 0; i < rulers.GetSize(); ++i) {
            CString text;
            text.Format(L"%d", static_cast<int>(rulers.GetAt(i)));
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        }
    }
    return TRUE;
}

void CScaleSetDlg::AddTypedPosition(bool horizontal, const CString& text)
{
    CArray<WORD, WORD>& rulers = horizontal ? m_hRulers : m_vRulers;
    // Positions are kept as 16-bit cells; larger numbers wrap.
    const WORD position = static_cast<WORD>(static_cast<unsigned>(_wtoi(text)));
    // Empty input and input that parses to 0 are both refused: "abc" gives 0, "12abc" gives 12,
    // 65536 wraps to 0 and is refused, and 65537 is stored as 1.
    if (text.IsEmpty() || position == 0)
        return;
    // A position already in this direction's array is refused with a message, so each array holds
    // distinct values.
    for (INT_PTR i = 0; i < rulers.GetSize(); ++i) {
        if (rulers.GetAt(i) == position) {
            AfxMessageBox(GetLangText(L"LAYOUT", 1054), MB_OK);
            return;
        }
    }
    rulers.Add(position);
    // Without a window only the array grows; OnInitDialog lists those entries once the dialog is
    // created.
    if (m_hWnd != nullptr) {
        const HWND list = ::GetDlgItem(m_hWnd, horizontal ? IDC_SCALE_H_LIST : IDC_SCALE_V_LIST);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

void CScaleSetDlg::Add(bool horizontal)
{
    // The limit is checked before the prompt is shown, so a full direction never asks for input.
    if ((horizontal ? m_hRulers : m_vRulers).GetSize() >= kMaxRulerCount) {
        AfxMessageBox(GetLangText(L"LAYOUT", 1055), MB_OK);
        return;
    }
    CInputDlg input(this);
    input.m_strPrompt = GetLangText(L"LAYOUT", horizontal ? 1056 : 1057);
    if (input.DoModal() != IDOK)
        return;
    AddTypedPosition(horizontal, input.m_strValue);
}

void CScaleSetDlg::Delete(bool horizontal)
{
    CArray<WORD, WORD>& rulers = horizontal ? m_hRulers : m_vRulers;
    const HWND list = ::GetDlgItem(m_hWnd, horizontal ? IDC_SCALE_H_LIST : IDC_SCALE_V_LIST);
    // With no selection this returns LB_ERR; the bounds check also drops any index that has no
    // matching array entry.
    const LRESULT selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR || selected < 0 || selected >= rulers.GetSize())
        return;
    rulers.RemoveAt(static_cast<INT_PTR>(selected));
    ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
}

void CScaleSetDlg::OnAddHorizontal()
{
    Add(true);
}

void CScaleSetDlg::OnAddVertical()
{
    Add(false);
}

void CScaleSetDlg::OnDeleteHorizontal()
{
    Delete(true);
}

void CScaleSetDlg::OnDeleteVertical()
{
    Delete(false);
}
