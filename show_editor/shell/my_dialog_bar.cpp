// The dialog bar of the frame slider.
#include "my_dialog_bar.h"

#include "show_messages.h"

// Run-time class information lets MFC's IsKindOf recognise the bar as a CMydiallogBar.
IMPLEMENT_DYNAMIC(CMydiallogBar, CDialog)

BEGIN_MESSAGE_MAP(CMydiallogBar, CDialog)
ON_WM_HSCROLL()
ON_MESSAGE(WM_SLIDER_CLICKED, OnSliderClicked)
END_MESSAGE_MAP()

BOOL CMydiallogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT, UINT nID)
{
    // The nStyle argument is never read; only the template decides how the bar looks.
    if (!CDialog::Create(nIDTemplate, pParentWnd))
        return FALSE;
    // The bar's child id becomes nID, so the parent can reach the bar by that id.
    SetDlgCtrlID(static_cast<int>(nID));
    return TRUE;
}

BOOL CMydiallogBar::PreTranslateMessage(MSG* pMsg)
{
    // The top-level frame sees each message first; a message it handles, such as an accelerator
    // key, never reaches the dialog's own keyboard handling.
    CFrameWnd* frame = GetTopLevelFrame();
    if (frame != nullptr && frame->PreTranslateMessage(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CMydiallogBar::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    HWND slider = ::GetDlgItem(m_hWnd, kSliderId);
    // Every code but the end of scrolling; a drag only to a real position.
    if (pScrollBar != nullptr && slider != nullptr && pScrollBar->GetSafeHwnd() == slider && nSBCode <= 7) {
        // The position is read from the slider rather than from nPos, which carries a position
        // only for the thumb codes.
        const int position = static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
        const bool dragging = nSBCode == TB_THUMBTRACK || nSBCode == TB_THUMBPOSITION;
        CWnd* parent = GetParent();
        // Posting lets the parent seek after this handler has returned.
        if ((!dragging || position >= 0) && parent != nullptr)
            parent->PostMessage(WM_SEEK_FRAME, static_cast<WPARAM>(position), 0);
    }
}

LRESULT CMydiallogBar::OnSliderClicked(WPARAM position, LPARAM)
{
    // A track click arrives with its position in wParam and is forwarded unchanged.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_SEEK_FRAME, position, 0);
    return 0;
}
