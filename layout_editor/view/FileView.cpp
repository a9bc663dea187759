// The docked list pane (see FileView.h).
#include "FileView.h"

IMPLEMENT_DYNAMIC(CFileView, CDockablePane)

CFileView::CFileView() = default;

CFileView::~CFileView() = default;

BOOL CFileView::CreateListPane(CWnd* frame, CMainFrame& owner)
{
    // If the pane cannot be created, no panel is made.
    if (!Create(L"", frame, CRect(0, 0, 300, 200), FALSE, ID_LIST_PANE, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
            AFX_CBRS_REGULAR_TABS, AFX_DEFAULT_DOCKING_PANE_STYLE))
        return FALSE;
    // The panel is created inside the pane, which then shows the panel's window as its content.
    m_panel = CreateListPanel(*this, owner);
    if (m_panel == nullptr || m_panel->GetPanelWnd() == nullptr)
        return FALSE;
    SetContent(m_panel->GetPanelWnd());
    return TRUE;
}

void CFileView::OnUpdateCmdUI(CCmdTarget*, BOOL)
{
    // The panel or its window may not exist yet when the frame updates its bars.
    CWnd* panel = m_panel != nullptr ? m_panel->GetPanelWnd() : nullptr;
    // FALSE keeps controls that have no update handler enabled.
    if (panel != nullptr && panel->GetSafeHwnd() != nullptr)
        panel->UpdateDialogControls(panel, FALSE);
}
