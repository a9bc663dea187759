// The reverse-data dialog (see ReverseDataAllDlg.h).
#include "ReverseDataAllDlg.h"

#include "ControllerEdits.h"
#include "DialogLabels.h"
#include "ListPanelLabels.h"
#include "ListPanelResource.h"
#include "MainFrm.h"
#include "PannexDoc.h"
#include "PannexView.h"

IMPLEMENT_DYNAMIC(CReverseDataAllDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CReverseDataAllDlg, CDialogEx)
ON_NOTIFY(NM_CLICK, IDC_REVERSE_TREE, OnTreeClick)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Gives the view only when the main window is a CMainFrame with a view whose document is a
// CPannexDoc. Callers can then static_cast the document.
CPannexView* LayoutViewWithDoc()
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CPannexView* view = frame != nullptr ? frame->GetPannexView() : nullptr;
    return view != nullptr && dynamic_cast<CPannexDoc*>(view->GetDocument()) != nullptr ? view : nullptr;
}

HTREEITEM AddItem(CTreeCtrl& tree, const CString& text, DWORD data, bool bold, HTREEITEM parent)
{
    // The new item goes last under parent, and lParam carries data. With the state mask TVIS_BOLD,
    // only the bold bit is set or cleared.
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    // TVITEM's pszText is not const, and the tree copies the text while inserting, so the cast
    // only satisfies the type.
    insert.item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
    insert.item.lParam = static_cast<LPARAM>(data);
    insert.item.state = bold ? TVIS_BOLD : 0;
    insert.item.stateMask = TVIS_BOLD;
    return tree.InsertItem(&insert);
}

} // namespace

CReverseDataAllDlg::CReverseDataAllDlg(CWnd* pParent)
    : CDialogEx(IDD_REVERSE_DATA_ALL, pParent)
{
}

void CReverseDataAllDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REVERSE_TREE, m_tree);
}

BOOL CReverseDataAllDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Named like the menu item that opens it.
    ApplyLayoutLabels(*this, { { 0, 989 }, { IDOK, 91 }, { IDCANCEL, 92 } });
    // The check boxes of a tree made from a resource appear only once the
    // style is set again after creation.
    m_tree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_tree.ModifyStyle(0, TVS_CHECKBOXES);
    CPannexView* view = LayoutViewWithDoc();
    if (view == nullptr)
        return TRUE;
    const CLayoutProjectSettings& settings = view->m_settings;
    const CLayoutData& model = static_cast<CPannexDoc*>(view->GetDocument())->GetLayout();
    const CTreeLabelTexts texts = LoadTreeLabelTexts();
    HTREEITEM root = AddItem(
        m_tree, RootLabel(texts, settings.m_portsPerController, settings.m_channelsPerPort), 0, true, TVI_ROOT);
    // p runs through the ports of all controllers in order, so controller c's k-th port is layout
    // port p. With controllers {2, 3}, the first gets p 0 and 1 and the second p 2, 3 and 4. The
    // for step still advances p past an invalid port.
    int p = 0;
    for (int c = 0; c < ControllerCount(settings); ++c) {
        // Controller items carry ITEM_CONTROLLER | c and port items ITEM_PORT | p. OnOK gets the
        // port index back with ItemIndex.
        HTREEITEM card = AddItem(m_tree, ControllerLabel(texts, c + 1), ITEM_CONTROLLER | c, true, root);
        for (int k = 1; k <= settings.m_controllers.GetAt(c); ++k, ++p) {
            if (!model.IsValidPort(p))
                continue;
            const LayoutPort& port = model.GetPort(p);
            // The label shows the port's lamp format one-based, its number k within the
            // controller, and its lamp count.
            HTREEITEM item = AddItem(m_tree, PortLabel(texts, port.m_lampFormatIndex + 1, k, port.GetCount()),
                ITEM_PORT | static_cast<DWORD>(p), false, card);
            // The box is checked only when m_dataReversed is exactly 1, so any other value shows
            // unchecked.
            m_tree.SetCheck(item, port.m_dataReversed == 1);
        }
        m_tree.Expand(card, TVE_EXPAND);
    }
    m_tree.Expand(root, TVE_EXPAND);
    return TRUE;
}

CPoint CReverseDataAllDlg::GetCursorScreenPos() const
{
    // Reads where the cursor is now. The click notification carries no point, so the hit test uses
    // this.
    POINT point = {};
    ::GetCursorPos(&point);
    return point;
}

void CReverseDataAllDlg::CheckDescendants(HTREEITEM item, BOOL checked)
{
    // Walks depth-first, so children at every depth take the same state.
    for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
        m_tree.SetCheck(child, checked);
        CheckDescendants(child, checked);
    }
}

void CReverseDataAllDlg::OnTreeClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CPoint point = GetCursorScreenPos();
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    // A click outside every item changes nothing.
    HTREEITEM item = m_tree.HitTest(point, &flags);
    if (item == nullptr)
        return;
    m_tree.SelectItem(item);
    // The tree toggles the item itself after this notification; its
    // descendants take the state it is about to get.
    if ((flags & TVHT_ONITEMSTATEICON) != 0)
        CheckDescendants(item, !m_tree.GetCheck(item));
}

void CReverseDataAllDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before the exchange attaches m_tree, and then nothing is moved.
    if (m_tree.GetSafeHwnd() == nullptr)
        return;
    // The tree keeps a 12-pixel margin at the left and top and leaves room below for the 75 by 23
    // buttons, which stay at the bottom-right. For example, with cx 400 the tree ends at x 389, OK
    // spans 234 to 309 and Cancel spans 315 to 390.
    m_tree.MoveWindow(12, 12, cx - 23, cy - 54);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->MoveWindow(cx - 166, cy - 33, 75, 23);
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->MoveWindow(cx - 85, cy - 33, 75, 23);
}

void CReverseDataAllDlg::OnOK()
{
    // Without a view and document the dialog still closes with IDOK, changing nothing.
    CPannexView* view = LayoutViewWithDoc();
    if (view != nullptr) {
        CLayoutData& model = static_cast<CPannexDoc*>(view->GetDocument())->GetLayout();
        HTREEITEM root = m_tree.GetRootItem();
        bool changed = false;
        // Reads only the two levels that OnInitDialog built, controllers under the root and ports
        // under them.
        for (HTREEITEM card = root != nullptr ? m_tree.GetChildItem(root) : nullptr; card != nullptr;
             card = m_tree.GetNextSiblingItem(card)) {
            for (HTREEITEM item = m_tree.GetChildItem(card); item != nullptr; item = m_tree.GetNextSiblingItem(item)) {
                const int p = ItemIndex(static_cast<DWORD>(m_tree.GetItemData(item)));
                if (!model.IsValidPort(p))
                    continue;
                const BYTE flag = m_tree.GetCheck(item) ? 1 : 0;
                // The old value is compared before it is overwritten. The layout is marked
                // modified only if some port's flag actually changed, though every valid port is
                // written.
                changed = changed || model.GetPort(p).m_dataReversed != flag;
                model.GetPort(p).m_dataReversed = flag;
            }
        }
        if (changed)
            model.SetModified(true);
    }
    EndDialog(IDOK);
}
