// The life of a press in the layout view, and what the view's input does
// when memory runs out.
//
// What a press keeps (the lamp hit and its port, whether it drags the
// selection or the floating copy, a stroke, the wiring preview) names lamps
// by their place in the layout as it was at the press. Whatever changes the
// layout before the release arrives as a key the view acts on, a command
// (menus, shortcuts, the file commands, the list panel's commands) or
// another window taking the mouse, and each of those ends the press first,
// here: the release that follows is no gesture. A key that acts on nothing
// (a modifier, a zoom key, an arrow) leaves the press going.
//
// Every mouse edit runs inside one input message of the view; memory that
// runs out in one of them takes back whatever the message had changed and
// says so, in the words of the other commands.
#include "PannexView.h"

#include <new>

#include "LayoutAddPoints.h"
#include "LayoutEditCommands.h"
#include "XorPainter.h"

namespace {

// The messages in which the view edits with the mouse and keys.
bool IsInputMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_KEYDOWN || message == WM_KEYUP
        || message == WM_CAPTURECHANGED || message == WM_KILLFOCUS;
}

} // namespace

void CPannexView::EndPress()
{
    // A stroke's lamps become its undo step before anything else changes.
    EndTracingStroke();
    if (!m_leftDown)
        return;
    m_leftDown = 0;
    m_hitPort = 0;
    m_hitLamp = 0;
    m_movingLamp = 0;
    m_templateHit = 0;
    m_rangeSelected = 0;
    if (m_dragRectShown) {
        CXorPainter xor_(*this, RGB(255, 255, 255));
        xor_.Frame(m_prevDragRect);
        m_dragRectShown = 0;
    }
    // The wiring preview and a dragged selection go with the next paint.
    m_previewCount = 0;
    if (GetSafeHwnd() != nullptr) {
        Invalidate(FALSE);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

BOOL CPannexView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Every command the frame routes passes the view first, whoever handles
    // it: it runs after the press under way has ended. A probe for a
    // handler or an update of a menu item runs nothing.
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr)
        EndPress();
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CPannexView::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse (a message box, a menu, a switch of
    // windows): the press is over, and with it a stroke.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() != m_hWnd)
        EndPress();
    CView::OnCaptureChanged(pWnd);
}

void CPannexView::OnKillFocus(CWnd* pNewWnd)
{
    EndPress();
    CView::OnKillFocus(pNewWnd);
}

bool CPannexView::EndTracingStroke()
{
    const int port = m_strokePort;
    CLayoutData* model = GetModel();
    if (port < 0 || model == nullptr) {
        m_strokePort = -1;
        return true;
    }
    bool ended = false;
    const std::uint64_t mark = model->HistoryMark();
    try {
        ended = EndPointStroke(*model, m_currentCell, port);
    } catch (...) {
        if (!IsMemoryFailure())
            throw;
        // The stroke is still open: it is taken back whole.
        TakeBackMouseEdit(mark, true);
        return false;
    }
    m_strokePort = -1;
    if (ended)
        UpdateAfterEdit();
    return true;
}

BOOL CPannexView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (!IsInputMessage(message))
        return CView::OnWndMsg(message, wParam, lParam, pResult);
    CLayoutData* model = GetModel();
    const std::uint64_t mark = model != nullptr ? model->HistoryMark() : 0;
    // What the user was doing decides the words (lamps to add, or to move),
    // as the view stood when the message came.
    const bool adding = GestureAddsLamps();
    // The message is an edit scope: what it takes back leaves the steps
    // that could be redone.
    const CEditScope scope(model);
    try {
        return CView::OnWndMsg(message, wParam, lParam, pResult);
    } catch (...) {
        if (!IsMemoryFailure())
            throw;
        TakeBackMouseEdit(mark, adding);
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
}

bool CPannexView::GestureAddsLamps() const
{
    if (m_movingLamp || m_rotationRunning || m_straightenArmed)
        return false;
    return m_editMode != 0 || m_insertArmed || m_strokePort >= 0;
}

void CPannexView::TakeBackMouseEdit(std::uint64_t mark, bool adding)
{
    if (CLayoutData* model = GetModel()) {
        // An open stroke's lamps, then every step recorded since the
        // message came: the layout is as it was before the gesture.
        TakeBackPointStroke(*model, m_strokePort);
        model->TakeBackSince(mark);
        // A selection made part way would name some lamps and not others.
        model->ClearSelection();
    }
    m_strokePort = -1;
    EndPress();
    m_rotationPreview.clear();
    m_insertArmed = 0;
    if (adding)
        ShowAddRefusal();
    else
        ShowMoveRefusal();
    // The picture and the panel follow the layout taken back; with the
    // memory still short they follow at the next edit.
    try {
        UpdateAfterEdit();
    } catch (...) {
        if (!IsMemoryFailure())
            throw;
        if (GetSafeHwnd() != nullptr)
            Invalidate(FALSE);
    }
}
