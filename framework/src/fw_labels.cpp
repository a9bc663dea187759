// Relabelling controls from the language files.
#include "fw_labels.h"

namespace {

AFX_LABEL_HOOK& LabelHook()
{
    // The function-local static is built on first use and shared by every call in the process.
    static AFX_LABEL_HOOK hook;
    return hook;
}

} // namespace

void AFXAPI AfxSetLabelHook(AFX_LABEL_HOOK hook)
{
    LabelHook() = std::move(hook);
}

// An ID of 0 relabels the window itself; any other ID names a child. Empty text leaves the label
// unchanged and returns FALSE.
BOOL AFXAPI ApplyLabel(CWnd& wnd, int nID, const CString& text)
{
    if (text.IsEmpty() || wnd.m_hWnd == nullptr)
        return FALSE;
    if (nID == 0) {
        wnd.SetWindowText(text);
        return TRUE;
    }
    HWND hItem = ::GetDlgItem(wnd.m_hWnd, nID);
    if (hItem == nullptr)
        return FALSE;
    ::SetWindowTextW(hItem, text);
    return TRUE;
}

void AFXAPI ApplyLabels(CWnd& wnd, const LabelTextSource& text, std::span<const CtrlLabel> labels)
{
    if (!text)
        return;
    for (const CtrlLabel& label : labels) {
        // The hook runs for each label before its text is applied, even when the lookup then
        // yields empty text.
        if (LabelHook())
            LabelHook()(wnd, label);
        ApplyLabel(wnd, label.nID, text(label.lpszSection, label.nKey));
    }
}
