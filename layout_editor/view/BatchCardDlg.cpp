// The batch controller dialog (see BatchCardDlg.h).
#include "BatchCardDlg.h"

#include <fw_uihost.h>

#include "BarDlg.h"
#include "ControllerEdits.h"
#include "DialogLabels.h"
#include "EditorSettings.h"
#include "LampSelectDlgs.h"
#include "LayoutLangText.h"
#include "ListPanelLabels.h"
#include "ListPanelResource.h"
#include "PannexDoc.h"
#include "PannexView.h"

IMPLEMENT_DYNAMIC(CBatchCardDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CBatchCardDlg, CDialogEx)
ON_WM_SHOWWINDOW()
ON_BN_CLICKED(IDC_BATCH_ALL, OnCheckAll)
ON_BN_CLICKED(IDC_BATCH_NONE, OnCheckNone)
ON_BN_CLICKED(IDC_BATCH_INVERT, OnCheckInvert)
ON_BN_CLICKED(IDC_BATCH_CLEAR, OnClearWiring)
ON_BN_CLICKED(IDC_BATCH_LAMP_TYPE, OnChangeLampType)
ON_BN_CLICKED(IDC_BATCH_COLOUR, OnSetColour)
ON_BN_CLICKED(IDC_BATCH_DELETE, OnDeleteControllers)
END_MESSAGE_MAP()

CBatchCardDlg::CBatchCardDlg()
    : CDialogEx(IDD_BATCH_CARD)
{
}

BOOL CBatchCardDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Attaches the resource's list box as a check list box. Auto check boxes toggle on a click
    // with no handler.
    m_lbControllers.SubclassDlgItem(IDC_BATCH_LIST, this);
    m_lbControllers.SetCheckStyle(BS_AUTOCHECKBOX);
    return TRUE;
}

void CBatchCardDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // Each showing relabels the dialog and re-greys the buttons. The list is kept when the
    // controllers are unchanged, so checks survive hiding and showing.
    CDialogEx::OnShowWindow(bShow, nStatus);
    if (bShow)
        RefreshForShow();
}

void CBatchCardDlg::RefreshForShow()
{
    // m_pPanel is set by the panel. Until then, or without a view or document, showing changes
    // nothing.
    CPannexView* view = m_pPanel != nullptr ? m_pPanel->GetView() : nullptr;
    if (view == nullptr || m_pPanel->GetDoc() == nullptr)
        return;
    // Id 0 relabels the caption.
    ApplyLayoutLabels(*this,
        { { 0, 198 }, { IDC_CARD_GROUP, 55 }, { IDC_BATCH_LAMP_TYPE, 204 }, { IDC_BATCH_COLOUR, 205 },
            { IDC_BATCH_CLEAR, 206 }, { IDC_BATCH_DELETE, 35 }, { IDC_BATCH_ALL, 207 }, { IDC_BATCH_NONE, 208 },
            { IDC_BATCH_INVERT, 209 } });
    // Refills only when the controllers changed, so the user's checks stay otherwise.
    if (!ListsControllersOf(view->m_settings))
        FillControllers();
    FollowLayoutLock();
}

bool CBatchCardDlg::ListsControllersOf(const CLayoutProjectSettings& settings) const
{
    // The list must match in length and in each stored entry. For example, listed entries {4, 8}
    // against settings {4, 16} differ at controller 1, so the list is refilled.
    if (m_lbControllers.GetCount() != ControllerCount(settings)
        || m_listedControllers.size() != static_cast<size_t>(ControllerCount(settings)))
        return false;
    for (int c = 0; c < ControllerCount(settings); ++c)
        if (m_listedControllers[static_cast<size_t>(c)] != settings.m_controllers.GetAt(c))
            return false;
    return true;
}

void CBatchCardDlg::FollowControllers()
{
    CPannexView* view = m_pPanel != nullptr ? m_pPanel->GetView() : nullptr;
    // Needs a created list window. When the dialog was never opened, there is nothing to refill.
    if (view != nullptr && m_lbControllers.GetSafeHwnd() != nullptr && !ListsControllersOf(view->m_settings))
        FillControllers();
}

namespace {

// The buttons whose commands change the layout.
constexpr int kLayoutChangingButtons[] = { IDC_BATCH_LAMP_TYPE, IDC_BATCH_COLOUR, IDC_BATCH_CLEAR, IDC_BATCH_DELETE };

} // namespace

void CBatchCardDlg::FollowLayoutLock()
{
    // Called on each show, so a lock set while the dialog was hidden greys the buttons when it is
    // next shown.
    for (int id : kLayoutChangingButtons)
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(LayoutLock ? FALSE : TRUE);
}

void CBatchCardDlg::FillControllers()
{
    CPannexView* view = m_pPanel != nullptr ? m_pPanel->GetView() : nullptr;
    if (view == nullptr)
        return;
    // ResetContent drops every check. The new entries start unchecked and are labelled from 1,
    // while their indices stay 0-based.
    m_lbControllers.ResetContent();
    m_listedControllers.clear();
    const CTreeLabelTexts texts = LoadTreeLabelTexts();
    for (int c = 0; c < ControllerCount(view->m_settings); ++c) {
        m_lbControllers.AddString(ControllerLabel(texts, c + 1));
        // Stores each controller's entry beside its row, so ListsControllersOf can later tell
        // whether the list is stale.
        m_listedControllers.push_back(view->m_settings.m_controllers.GetAt(c));
    }
}

std::vector<int> CBatchCardDlg::CheckedFromLast() const
{
    std::vector<int> checked;
    // Walks downward, so checks on rows 1, 3 and 4 give {4, 3, 1}. Deleting row 4 first leaves
    // rows 3 and 1 naming the same controllers.
    for (int i = m_lbControllers.GetCount() - 1; i >= 0; --i) {
        if (m_lbControllers.GetCheck(i) == BST_CHECKED)
            checked.push_back(i);
    }
    return checked;
}

void CBatchCardDlg::SetAllChecks(int mode)
{
    for (int i = 0; i < m_lbControllers.GetCount(); ++i) {
        const int now = m_lbControllers.GetCheck(i);
        // BST_CHECKED and BST_UNCHECKED are set as given, and 2 inverts. An entry in any state
        // other than checked becomes checked.
        const int next = mode == 2 ? (now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED) : mode;
        m_lbControllers.SetCheck(i, next);
    }
}

void CBatchCardDlg::OnCheckAll()
{
    SetAllChecks(BST_CHECKED);
}

void CBatchCardDlg::OnCheckNone()
{
    SetAllChecks(BST_UNCHECKED);
}

void CBatchCardDlg::OnCheckInvert()
{
    SetAllChecks(2);
}

void CBatchCardDlg::OnClearWiring()
{
    CPannexView* view = m_pPanel != nullptr ? m_pPanel->GetView() : nullptr;
    CPannexDoc* doc = m_pPanel != nullptr ? m_pPanel->GetDoc() : nullptr;
    // A locked layout keeps its controllers (a click that came before the
    // buttons were greyed changes nothing either).
    if (view == nullptr || doc == nullptr || LayoutLock)
        return;
    // Asks before clearing. A no leaves the layout and the tree untouched.
    if (AfxGetUiHost().MessageBox(GetSafeHwnd(), GetLangText(L"LAYOUT", 164), GetLangText(L"LAYOUT", 162), MB_YESNO)
        != IDYES)
        return;
    // Every checked controller's wiring goes as one undo step, or none does.
    bool refused = false;
    // A refusal is reported only when the call both fails and says it refused. The tree is rebuilt
    // in either case.
    if (!DeleteControllersWiring(doc->GetLayout(), view->m_settings, CheckedFromLast(), &refused) && refused)
        view->ShowDeleteRefusal();
    // Rebuilding the tree also makes the panel call FollowControllers.
    m_pPanel->BuildCardTree();
    view->SetEditMode(0);
}

void CBatchCardDlg::OnChangeLampType()
{
    CPannexView* view = m_pPanel != nullptr ? m_pPanel->GetView() : nullptr;
    CPannexDoc* doc = m_pPanel != nullptr ? m_pPanel->GetDoc() : nullptr;
    // A locked layout keeps its controllers (a click that came before the
    // buttons were greyed changes nothing either).
    if (view == nullptr || doc == nullptr || LayoutLock)
        return;
    CSelectLightBarDlg dlg(this);
    // The lamp dialog opens on entry 0, not on a checked controller's current type.
    dlg.m_nSelected = 0;
    if (dlg.DoModal() != IDOK)
        return;
    for (int c : CheckedFromLast())
        SetControllerLampType(doc->GetLayout(), view->m_settings, c, dlg.m_nSelected);
    m_pPanel->BuildCardTree();
    view->SetEditMode(0);
}

void CBatchCardDlg::OnSetColour()
{
    CPannexView* view = m_pPanel != nullptr ? m_pPanel->GetView() : nullptr;
    CPannexDoc* doc = m_pPanel != nullptr ? m_pPanel->GetDoc() : nullptr;
    // A locked layout keeps its controllers (a click that came before the
    // buttons were greyed changes nothing either).
    if (view == nullptr || doc == nullptr || LayoutLock)
        return;
    // With CC_RGBINIT the picker opens on black (0). Cancelling changes nothing.
    COLORREF colour = 0;
    if (!AfxGetUiHost().PickColor(GetSafeHwnd(), colour, CC_RGBINIT | CC_FULLOPEN))
        return;
    for (int c : CheckedFromLast())
        SetControllerColour(doc->GetLayout(), view->m_settings, c, colour);
    // Only colours change, so a redraw is enough and the tree is not rebuilt.
    view->Redraw();
}

void CBatchCardDlg::OnDeleteControllers()
{
    CPannexView* view = m_pPanel != nullptr ? m_pPanel->GetView() : nullptr;
    CPannexDoc* doc = m_pPanel != nullptr ? m_pPanel->GetDoc() : nullptr;
    // A locked layout keeps its controllers (a click that came before the
    // buttons were greyed changes nothing either).
    if (view == nullptr || doc == nullptr || LayoutLock)
        return;
    const std::vector<int> checked = CheckedFromLast();
    // With nothing checked nothing happens. The panel may also refuse, based on the settings and
    // how many are checked.
    if (checked.empty()
        || m_pPanel->RefuseDeletingEveryController(view->m_settings, static_cast<int>(checked.size()), *this))
        return;
    if (AfxGetUiHost().MessageBox(GetSafeHwnd(), GetLangText(L"LAYOUT", 165), GetLangText(L"LAYOUT", 162), MB_YESNO)
        != IDYES)
        return;
    // Last first, so each index still names the controller that was checked.
    for (int c : checked)
        DeleteController(doc->GetLayout(), view->m_settings, c);
    m_pPanel->AfterStructureChange();
    // Refilled here because deleting leaves the list stale, and this clears the checks.
    FillControllers();
}
