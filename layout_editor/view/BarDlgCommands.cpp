// Commands of the list panel's three context menus: they act on the item
// the last right click or selection concerned (m_nItemData) through the
// controller and port edits of the model, then refresh the view and the
// tree. Every command does nothing without a document.
#include "BarDlg.h"

#include <fw_uihost.h>

#include "ActionDlgs.h"
#include "ArrangePointGrid.h"
#include "CleanCardSelDlg.h"
#include "FormatCheck.h"
#include "InputDlg.h"
#include "LayoutEditCommands.h"
#include "LampSelectDlgs.h"
#include "LayoutLangText.h"
#include "PannexLabels.h"
#include "ListPanelLabels.h"
#include "ListPanelResource.h"
#include "PannexDoc.h"
#include "PannexView.h"
#include "PortOrderEdits.h"
#include "ReverseDataAllDlg.h"
#include "SetCardNumDlg.h"
#include "SwapCardDlg.h"
#include "TemplateFiles.h"
#include "TextHelpers.h"

namespace {

// Adding or inserting controllers ends the history; lowering the
// controller count does too, and removes the last controllers' lamps.
constexpr int kAddControllersQuestion = 1114;
constexpr int kLowerCountQuestion = 1115;
// A layout keeps one controller at least: one without ports cannot be saved.
constexpr int kLastControllerRefusal = 1116;
// A change of controllers or ports that found no memory changed nothing.
constexpr int kStructureNoMemoryKey = 1122;

// The port (or controller) the command concerns; -1 for an item of another kind.
int PortOfItem(int itemData)
{
    // The item data is tested as a port item before ItemIndex reads it, so any other kind of item
    // gives -1. Callers still check the index against the layout, because a port item can name a
    // port that is gone.
    return IsPortItem(static_cast<DWORD>(itemData)) ? ItemIndex(static_cast<DWORD>(itemData)) : -1;
}

int ControllerOfItem(int itemData)
{
    // This gives -1 for anything but a controller item. ControllerTarget then checks the index
    // against the controller count of the view's settings.
    return IsControllerItem(static_cast<DWORD>(itemData)) ? ItemIndex(static_cast<DWORD>(itemData)) : -1;
}

// Runs the input dialog with a number and a prompt; false on Cancel.
bool AskNumber(CWnd* parent, LPCWSTR prompt, int& value)
{
    // The current value is the dialog's starting text. The typed text is converted with
    // WideTextToInt whatever it holds, so callers check the range themselves, as OnCardInsert and
    // OnIntervalClear do.
    CInputDlg dlg(parent);
    dlg.m_strValue.Format(L"%d", value);
    dlg.m_strPrompt = prompt;
    if (dlg.DoModal() != IDOK)
        return false;
    value = WideTextToInt(dlg.m_strValue);
    return true;
}

} // namespace

// A default Target tests false and is returned unchanged unless the view, the document and a valid
// port all exist. The question is asked only after these checks, so no question appears for an
// item that is not a port, and a refused question also gives the empty target.
CBarDlg::Target CBarDlg::PortTarget(int question)
{
    Target target;
    CPannexView* view = GetView();
    CPannexDoc* doc = GetDoc();
    const int p = PortOfItem(m_nItemData);
    if (view == nullptr || doc == nullptr || !doc->GetLayout().IsValidPort(p))
        return target;
    if (question != 0 && !AskLayoutQuestion(question))
        return target;
    target = { view, &doc->GetLayout(), p };
    return target;
}

// The same pattern as PortTarget, but the index is checked against ControllerCount of the view's
// settings rather than against the layout model.
CBarDlg::Target CBarDlg::ControllerTarget(int question)
{
    Target target;
    CPannexView* view = GetView();
    CPannexDoc* doc = GetDoc();
    const int c = ControllerOfItem(m_nItemData);
    if (view == nullptr || doc == nullptr || c < 0 || c >= ControllerCount(view->m_settings))
        return target;
    if (question != 0 && !AskLayoutQuestion(question))
        return target;
    target = { view, &doc->GetLayout(), c };
    return target;
}

// The index is left at 0. Root-menu commands act on the whole layout and never read it;
// OnProjectLampType passes -1 in its place.
CBarDlg::Target CBarDlg::LayoutTarget()
{
    Target target;
    CPannexView* view = GetView();
    CPannexDoc* doc = GetDoc();
    if (view != nullptr && doc != nullptr)
        target = { view, &doc->GetLayout(), 0 };
    return target;
}

// Refuses only when `deleted` reaches the controller count. For example, with 3 controllers,
// deleting 3 shows the message and returns true, while deleting 2 returns false. OnCardDelete
// passes 1, so only the sole remaining controller is refused.
bool CBarDlg::RefuseDeletingEveryController(const CLayoutProjectSettings& settings, int deleted, CWnd& owner)
{
    if (deleted < ControllerCount(settings))
        return false;
    AfxGetUiHost().MessageBox(
        owner.GetSafeHwnd(), GetLangText(L"LAYOUT", kLastControllerRefusal), GetLangText(L"LAYOUT", 162), MB_OK);
    return true;
}

// Called after every successful change of ports or controllers. The current port is pulled back
// into the layout first, and the cached controller count is refreshed from the settings before the
// edit mode is reset and the overlaps and tree are rebuilt.
void CBarDlg::AfterStructureChange()
{
    CPannexView* view = GetView();
    if (view == nullptr)
        return;
    view->KeepCurrentPortInLayout();
    view->m_settings.m_controllerCount = ControllerCount(view->m_settings);
    view->SetEditMode(0);
    // The layout has changed whatever follows: with the memory short, the
    // picture and the tree follow at the next edit.
    try {
        view->FindOverlapCells();
        BuildCardTree();
    } catch (...) {
        // Only a memory failure is absorbed here; every other exception leaves this method
        // unchanged.
        if (!IsMemoryFailure())
            throw;
        view->Redraw();
    }
}

// Returns the edit's own result. A memory failure shows the no-memory message and returns false,
// so callers skip AfterStructureChange. Any other exception propagates to the caller.
bool CBarDlg::RunStructureEdit(const std::function<bool()>& edit)
{
    try {
        return edit();
    } catch (...) {
        if (!IsMemoryFailure())
            throw;
    }
    // The model's edits have their memory before they change anything.
    AfxGetUiHost().MessageBox(
        GetSafeHwnd(), GetLangText(L"LAYOUT", kStructureNoMemoryKey), GetLangText(L"LAYOUT", 162), MB_OK);
    return false;
}

void CBarDlg::SetPortColour(const Target& target, COLORREF colour)
{
    // The reference points into the model's port, so assigning through it edits the layout
    // directly.
    COLORREF& current = target.model->GetPort(target.index).m_colour;
    // The port's own colour again changes nothing the file holds.
    if (current == colour)
        return;
    current = colour;
    // The document is looked up again here. The modified flag is set only when the colour really
    // changed.
    if (CPannexDoc* doc = GetDoc())
        doc->GetLayout().SetModified(true);
    target.view->Redraw();
}

// Only the text of m_hCurrentItem is rewritten, with the port's format shown 1-based, its number
// within its controller from BarToCardPort, and its lamp count. For example, format index 0 with
// 12 lamps shows format 1 and count 12.
void CBarDlg::RelabelCurrentPortItem(int p)
{
    CPannexView* view = GetView();
    CPannexDoc* doc = GetDoc();
    if (view == nullptr || doc == nullptr || m_hCurrentItem == nullptr || !doc->GetLayout().IsValidPort(p))
        return;
    int controller = 0;
    int number = 0;
    view->BarToCardPort(p, controller, number);
    const LayoutPort& port = doc->GetLayout().GetPort(p);
    m_treeCards.SetItemText(
        m_hCurrentItem, PortLabel(LoadTreeLabelTexts(), port.m_lampFormatIndex + 1, number, port.GetCount()));
}

// A temporary layout of `count` ports starting at `first` is built, and the copy buffer and
// template display change only if that succeeds. Port copies pass kind 3 with the ports per
// controller as the group size; controller copies pass kind 2 with the controller's own port
// count.
void CBarDlg::CopyPortsToBuffer(int first, int count, BYTE kind, int groupSize)
{
    CPannexView* view = GetView();
    CPannexDoc* doc = GetDoc();
    if (view == nullptr || doc == nullptr)
        return;
    CLayoutData copy;
    if (!BuildPortRangeTemplate(doc->GetLayout(), first, count, kind, copy))
        return;
    view->m_copyBuffer.BuildFromLayout(copy, groupSize);
    view->m_templateShown = 1;
    view->SetEditMode(0);
}

// --- Port menu -----------------------------------------------------------

void CBarDlg::OnManualWiring()
{
    // Mode 1 is entered with the clicked port as the view's current port.
    const Target target = PortTarget();
    if (!target)
        return;
    target.view->m_currentPort = target.index;
    target.view->SetEditMode(1);
}

void CBarDlg::OnPortArrange()
{
    const Target target = PortTarget();
    if (!target)
        return;
    const LayoutPort& port = target.model->GetPort(target.index);
    if (m_bArrangeFirstUse) {
        // The first proposal: one row of as many lamps as the port takes,
        // at most 682 (a port of 2048 channels of RGB lamps).
        m_bArrangeFirstUse = 0;
        m_nArrangeColumns = std::min(port.GetCapacity(), 682);
    }
    // The dialog is seeded with the panel's remembered arrangement and the layout's size, so each
    // use starts from the last accepted values.
    CActionAutoDlg dlg(this);
    dlg.m_nStyle = m_nArrangeStyle;
    dlg.m_bZOrder = m_bArrangeZ;
    dlg.m_bFlip = m_bArrangeFlip;
    dlg.m_nWidth = m_nArrangeColumns;
    dlg.m_nHeight = m_nArrangeRows;
    dlg.m_nColumnGap = m_nArrangeColumnGap;
    dlg.m_nRowGap = m_nArrangeRowGap;
    dlg.m_bNextPorts = m_bArrangeNextPorts;
    dlg.m_bNextControllers = m_bArrangeNextControllers;
    dlg.m_nLayoutWidth = target.model->m_width;
    dlg.m_nLayoutHeight = target.model->m_height;
    if (dlg.DoModal() != IDOK)
        return;
    // The panel remembers what was asked for, also when no grid comes of it.
    m_nArrangeStyle = dlg.m_nStyle;
    m_bArrangeZ = dlg.m_bZOrder;
    m_bArrangeFlip = dlg.m_bFlip;
    m_nArrangeColumns = dlg.m_nWidth;
    m_nArrangeRows = dlg.m_nHeight;
    m_nArrangeColumnGap = dlg.m_nColumnGap;
    m_nArrangeRowGap = dlg.m_nRowGap;
    m_bArrangeNextPorts = dlg.m_bNextPorts;
    m_bArrangeNextControllers = dlg.m_bNextControllers;
    if (!ArrangePointGrid(*target.model, m_nArrangeRows, target.index, m_nArrangeStyle, m_bArrangeZ, m_bArrangeFlip,
            m_nArrangeColumns, m_nArrangeColumnGap, m_nArrangeRowGap)) {
        // No rows, no lamps per row or negative gaps: nothing to place.
        AfxGetUiHost().MessageBox(GetSafeHwnd(), GetLangText(L"LAYOUT", 953), L"Solvane", MB_OK);
        return;
    }
    // The grid follows the mouse until a click drops it into the port.
    target.view->m_currentPort = target.index;
    target.view->SetEditMode(2);
}

void CBarDlg::OnPortFastWiring()
{
    const Target target = PortTarget();
    if (!target)
        return;
    CPannexView& view = *target.view;
    CActionFastDlg dlg(this);
    // Unlike the arrangement settings, the fast-wiring settings live on the view, not the panel.
    dlg.m_nStyle = view.m_fastStyle;
    dlg.m_bZOrder = view.m_fastZOrder;
    dlg.m_bFlip = view.m_fastFlip;
    dlg.m_nWidth = view.m_fastWidth;
    dlg.m_nHeight = view.m_fastHeight;
    dlg.m_nMaxLamps = view.m_fastLampsPerPort;
    if (dlg.DoModal() != IDOK)
        return;
    view.m_fastStyle = dlg.m_nStyle;
    view.m_fastZOrder = dlg.m_bZOrder;
    view.m_fastFlip = dlg.m_bFlip;
    view.m_fastWidth = dlg.m_nWidth;
    view.m_fastHeight = dlg.m_nHeight;
    view.m_fastLampsPerPort = dlg.m_nMaxLamps;
    // A rectangle without cells keeps the settings but wires nothing.
    if (view.m_fastWidth <= 0 || view.m_fastHeight <= 0)
        return;
    view.m_currentPort = target.index;
    view.SetEditMode(3);
}

void CBarDlg::OnLocatePort()
{
    const Target target = PortTarget();
    if (!target)
        return;
    const LayoutPort& port = target.model->GetPort(target.index);
    // A port without lamps has no point to pan to.
    if (port.GetCount() == 0)
        return;
    // The port's first lamp is moved to the middle of the client area. With an 800 by 600 client,
    // it lands at (400, 300).
    target.view->PanToPoint(
        port.GetPoint(0), CPoint(target.view->m_clientWidth / 2, target.view->m_clientHeight / 2), true);
}

void CBarDlg::OnPortColour(UINT id)
{
    const Target target = PortTarget();
    if (!target)
        return;
    // The menu ids must run consecutively from ID_PORT_RED: that id gives red, the next gives
    // green, and the one after gives blue.
    const COLORREF colours[] = { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255) };
    SetPortColour(target, colours[id - ID_PORT_RED]);
}

void CBarDlg::OnPortCustomColour()
{
    const Target target = PortTarget();
    if (!target)
        return;
    COLORREF colour = 0;
    // CC_RGBINIT opens the picker on the passed colour, here black. Cancel leaves the port
    // unchanged.
    if (!AfxGetUiHost().PickColor(GetSafeHwnd(), colour, CC_RGBINIT | CC_FULLOPEN))
        return;
    SetPortColour(target, colour);
}

void CBarDlg::OnPortClearWiring()
{
    const Target target = PortTarget(164);
    if (!target)
        return;
    CLayoutData& model = *target.model;
    // A no-memory refusal leaves the port as it was. Any other result goes on to clear the
    // selection, recompute overlaps and relabel the item with its new lamp count.
    if (model.ClearPortPoints(target.index) == kDeleteRefusedNoMemory) {
        target.view->ShowDeleteRefusal();
        return;
    }
    model.ClearSelection();
    target.view->FindOverlapCells();
    RelabelCurrentPortItem(target.index);
    target.view->Redraw();
}

void CBarDlg::OnPortInsert()
{
    // Among ports alike and without lamps an inserted port changes nothing:
    // nothing is asked, and the history stays.
    if (const Target target = PortTarget();
        !target || PortShiftChangesNothing(*target.model, target.view->m_settings, target.index, true))
        return;
    // The second lookup is the one that asks question 166, so the question appears only after the
    // no-change test above has passed.
    const Target target = PortTarget(166);
    if (!target)
        return;
    // The last port's lamps would move into a new controller.
    const int last = target.model->GetPortCount() - 1;
    // The guard `last >= 0` covers a layout without ports. New controllers are refused only when
    // the last port actually holds lamps that would move.
    if (last >= 0 && target.model->GetPort(last).GetCount() > 0 && RefuseNewControllers(*this, target.view->m_settings))
        return;
    if (RunStructureEdit([&] { return InsertPortAt(*target.model, target.view->m_settings, target.index); }))
        AfterStructureChange();
}

void CBarDlg::OnPortDelete()
{
    // The same no-change test as for inserting, with false for deleting, comes before question 167
    // is asked.
    if (const Target target = PortTarget();
        !target || PortShiftChangesNothing(*target.model, target.view->m_settings, target.index, false))
        return;
    const Target target = PortTarget(167);
    if (!target)
        return;
    if (RunStructureEdit([&] { return DeletePortAt(*target.model, target.view->m_settings, target.index); }))
        AfterStructureChange();
}

void CBarDlg::OnPortUnmask()
{
    const Target target = PortTarget();
    if (!target)
        return;
    // Unmasks the range from 1 to the port's lamp count, which is the whole port.
    MaskPortLamps(*target.model, target.index, 1, target.model->GetPort(target.index).GetCount(), false);
    target.view->Redraw();
}

void CBarDlg::OnPortSwap()
{
    if (GetDoc() == nullptr)
        return;
    CSwapPortDlg dlg(this);
    // The swap dialog opens on controller 1 port 1 against controller 1 port 2.
    dlg.m_nCardA = 1;
    dlg.m_nPortA = 1;
    dlg.m_nCardB = 1;
    dlg.m_nPortB = 2;
    dlg.DoModal();
}

void CBarDlg::OnPortCopy()
{
    const Target target = PortTarget();
    // Kind 3 with the ports per controller as the group size.
    if (target)
        CopyPortsToBuffer(target.index, 1, 3, target.view->m_settings.m_portsPerController);
}

void CBarDlg::OnPortLampType()
{
    const Target target = PortTarget();
    if (!target)
        return;
    CSelectLightBarDlg dlg(this);
    // The dialog opens on the port's current format.
    dlg.m_nSelected = target.model->GetPort(target.index).m_lampFormatIndex;
    if (dlg.DoModal() != IDOK)
        return;
    // The panel's lamp-type combo box is set to the chosen format as well, so it matches the port.
    m_cbLampType.SetCurSel(dlg.m_nSelected);
    SetPortLampType(*target.model, target.index, dlg.m_nSelected);
    RelabelCurrentPortItem(target.index);
}

void CBarDlg::OnPortMask()
{
    const Target target = PortTarget();
    if (!target)
        return;
    CFromToDlg dlg(this);
    // The mask dialog opens on 0 to 0, and the entered values go to MaskPortLamps as they are.
    dlg.m_nFrom = 0;
    dlg.m_nTo = 0;
    if (dlg.DoModal() != IDOK)
        return;
    MaskPortLamps(*target.model, target.index, dlg.m_nFrom, dlg.m_nTo, true);
    target.view->Redraw();
}

void CBarDlg::OnPortReverse()
{
    const Target target = PortTarget();
    if (!target)
        return;
    LayoutPort& port = target.model->GetPort(target.index);
    CFromToDlg dlg(this);
    dlg.m_nFrom = 1;
    dlg.m_nTo = port.GetCount();
    if (dlg.DoModal() != IDOK)
        return;
    // From is clamped to 1. For a 10-lamp port, 0 to 5 reverses lamps 1 to 5, while 5 to 5 and 3
    // to 12 are both rejected by the next check.
    const int from = std::max(dlg.m_nFrom, 1);
    // A range past the port's lamps or the wrong way round changes nothing.
    if (dlg.m_nTo > port.GetCount() || from >= dlg.m_nTo)
        return;
    // A single run is reversed: this port, from `from` to `m_nTo`.
    ReverseLampRuns(*target.model, { { target.index, from, dlg.m_nTo } });
    target.view->Redraw();
}

void CBarDlg::TellNoRoomForControllers()
{
    // The language text is formatted with one int argument, kMaxLayoutPorts, described by "d", and
    // comes with an English text of the same form.
    AfxGetUiHost().MessageBox(GetSafeHwnd(),
        FormatCheckedText(GetLangText(L"LAYOUT", 1113),
            L"No controller can be added: a layout holds at most %d ports, and this one has no room for another "
            L"controller.",
            "d", kMaxLayoutPorts),
        L"Solvane", MB_OK);
}

// --- Controller menu -------------------------------------------------------

void CBarDlg::OnCardInsert()
{
    // The steps run in order: refusal of new controllers, room check, count prompt, range check,
    // history question, then the edit. The history is put at stake only after the count is valid.
    const Target target = ControllerTarget();
    if (!target || RefuseNewControllers(*this, target.view->m_settings))
        return;
    const int most = MostControllersToInsert(*target.model, target.view->m_settings);
    if (most < 1) {
        TellNoRoomForControllers();
        return;
    }
    int n = 1;
    if (!AskNumber(this, LangTextOr(L"LAYOUT", 1005, L"插入控制器个数"), n))
        return;
    // With `most` at 3, both 0 and 4 are refused and nothing changes.
    if (n < 1 || n > most) {
        AfxGetUiHost().MessageBox(GetSafeHwnd(),
            FormatCheckedText(GetLangText(L"LAYOUT", 1112),
                L"Enter a number of controllers from 1 to %d: a layout holds at most %d ports.", "dd", most,
                kMaxLayoutPorts),
            L"Solvane", MB_OK);
        return;
    }
    if (!AgreeToEndHistory(*target.model, kAddControllersQuestion))
        return;
    int first = -1;
    if (!RunStructureEdit([&] {
            // `first` is captured by reference and stays -1 when the edit fails. In that case
            // RunStructureEdit returns false and nothing is selected.
            first = InsertControllers(*target.model, target.view->m_settings, target.index, n);
            return first >= 0;
        }))
        return;
    AfterStructureChange();
    SelectBarInTree(first);
}

void CBarDlg::OnCardColour()
{
    const Target target = ControllerTarget();
    if (!target)
        return;
    COLORREF colour = 0;
    if (!AfxGetUiHost().PickColor(GetSafeHwnd(), colour, CC_RGBINIT | CC_FULLOPEN))
        return;
    SetControllerColour(*target.model, target.view->m_settings, target.index, colour);
    target.view->Redraw();
}

void CBarDlg::OnCardReverse()
{
    const Target target = ControllerTarget();
    if (!target)
        return;
    ReverseControllerPorts(*target.model, target.view->m_settings, target.index);
    target.view->Redraw();
}

void CBarDlg::OnCardClearWiring()
{
    const Target target = ControllerTarget(164);
    if (!target)
        return;
    bool refused = false;
    // The refusal is shown only when the clearing failed and reported a refusal. The structure
    // refresh and the selection of the controller's first port happen in every case.
    if (!DeleteControllerWiring(*target.model, target.view->m_settings, target.index, &refused) && refused)
        target.view->ShowDeleteRefusal();
    AfterStructureChange();
    SelectBarInTree(FirstPortOfController(target.view->m_settings, target.index));
}

void CBarDlg::OnCardDelete()
{
    // This check comes before question 165, so with a single controller the refusal appears and no
    // question is asked.
    if (const CPannexView* view = GetView();
        view != nullptr && RefuseDeletingEveryController(view->m_settings, 1, *this))
        return;
    const Target target = ControllerTarget(165);
    if (!target)
        return;
    if (RunStructureEdit([&] { return DeleteController(*target.model, target.view->m_settings, target.index); }))
        AfterStructureChange();
}

void CBarDlg::OnCardSwap()
{
    if (GetDoc() == nullptr)
        return;
    CSwapCardDlg dlg(this);
    dlg.m_nCardA = 1;
    dlg.m_nCardB = 2;
    dlg.DoModal();
}

void CBarDlg::OnCardCopy()
{
    const Target target = ControllerTarget();
    if (!target)
        return;
    const int count = PortsOfController(target.view->m_settings, target.index);
    // The group size equals the controller's port count, so the whole controller goes into the
    // buffer as one group.
    CopyPortsToBuffer(FirstPortOfController(target.view->m_settings, target.index), count, 2, count);
}

void CBarDlg::OnCardLampType()
{
    if (const Target target = ControllerTarget())
        AskControllerLampType(target, target.index);
}

// The dialog always opens on format 0. The tree is rebuilt because its labels show the lamp
// formats. OnProjectLampType passes -1 where the controller menu passes the controller's index.
void CBarDlg::AskControllerLampType(const Target& target, int controller)
{
    CSelectLightBarDlg dlg(this);
    dlg.m_nSelected = 0;
    if (dlg.DoModal() != IDOK)
        return;
    m_cbLampType.SetCurSel(dlg.m_nSelected);
    SetControllerLampType(*target.model, target.view->m_settings, controller, dlg.m_nSelected);
    BuildCardTree();
    target.view->SetEditMode(0);
}

// --- Root menu ---------------------------------------------------------------

void CBarDlg::OnProjectLampType()
{
    if (const Target target = LayoutTarget())
        AskControllerLampType(target, -1);
}

void CBarDlg::OnAddController()
{
    const Target target = LayoutTarget();
    if (!target || RefuseNewControllers(*this, target.view->m_settings))
        return;
    // The same room check as OnCardInsert, but no count is asked: exactly one controller is
    // appended.
    if (MostControllersToInsert(*target.model, target.view->m_settings) < 1) {
        TellNoRoomForControllers();
        return;
    }
    if (!AgreeToEndHistory(*target.model, kAddControllersQuestion))
        return;
    int first = -1;
    if (!RunStructureEdit([&] {
            first = AppendControllers(*target.model, target.view->m_settings, 1);
            return first >= 0;
        }))
        return;
    AfterStructureChange();
    SelectBarInTree(first);
}

void CBarDlg::OnSetControllerCount()
{
    const Target target = LayoutTarget();
    if (!target)
        return;
    CSetCardNumDlg dlg(this);
    dlg.m_nCount = ControllerCount(target.view->m_settings);
    // Every port of the new controllers must fit the layout's port limit.
    const int perController = std::max(target.view->m_settings.m_portsPerController, 1);
    const int others = target.model->GetPortCount() - dlg.m_nCount * perController;
    dlg.m_nMaxCount = std::max(dlg.m_nCount, (kMaxLayoutPorts - std::max(others, 0)) / perController);
    if (dlg.DoModal() != IDOK)
        return;
    const int old = ControllerCount(target.view->m_settings);
    // The refusal and the history question apply only when the count is raised.
    if (dlg.m_nCount > old && RefuseNewControllers(*this, target.view->m_settings))
        return;
    if (dlg.m_nCount > old && !AgreeToEndHistory(*target.model, kAddControllersQuestion))
        return;
    // Lowering the count takes the last controllers' lamps with them, and
    // the history cannot give them back: asked whenever lamps or steps
    // would be lost.
    if (dlg.m_nCount < old && dlg.m_nCount >= 1) {
        bool lamps = false;
        const int from = FirstPortOfController(target.view->m_settings, dlg.m_nCount);
        for (int p = std::max(from, 0); p < target.model->GetPortCount() && !lamps; ++p)
            lamps = target.model->GetPort(p).GetCount() > 0;
        if ((lamps || target.model->GetStepCount() > 0) && !AskLayoutQuestion(kLowerCountQuestion))
            return;
    }
    if (RunStructureEdit([&] { return SetControllerCount(*target.model, target.view->m_settings, dlg.m_nCount); }))
        AfterStructureChange();
}

void CBarDlg::OnReverseUsedPorts()
{
    const Target target = LayoutTarget();
    if (!target)
        return;
    ReverseUsedPorts(*target.model);
    target.view->Redraw();
}

void CBarDlg::OnClearAllWiring()
{
    const Target target = LayoutTarget();
    if (!target)
        return;
    const int controllers = ControllerCount(target.view->m_settings);
    // One controller asks question 164 and clears every port. Two or more open the range dialog. A
    // count of 0 does nothing.
    if (controllers == 1) {
        if (!AskLayoutQuestion(164))
            return;
        // A failed clear of a single controller shows the refusal, yet the structure refresh below
        // still runs.
        if (!ClearAllPorts(*target.model))
            target.view->ShowDeleteRefusal();
    } else if (controllers >= 2) {
        CCleanCardSelDlg dlg(this);
        // The range dialog opens on all controllers, from 1 to the count.
        dlg.m_nFirst = 1;
        dlg.m_nLast = controllers;
        dlg.m_nCount = controllers;
        if (dlg.DoModal() != IDOK)
            return;
        // The dialog refuses ranges outside the controllers; this refuses
        // them again rather than clearing ports that do not exist.
        bool refused = false;
        if (!ClearControllerRange(*target.model, target.view->m_settings, dlg.m_nFirst, dlg.m_nLast, &refused)) {
            if (refused)
                target.view->ShowDeleteRefusal();
            return;
        }
    } else {
        return;
    }
    AfterStructureChange();
}

void CBarDlg::OnIntervalClear()
{
    const Target target = LayoutTarget();
    if (!target)
        return;
    int n = 1;
    // Cancel, zero or a negative interval ends the command before anything changes.
    if (!AskNumber(this, LangTextOr(L"LAYOUT", 1006, L"输入间隔清除的点数"), n) || n <= 0)
        return;
    bool refused = false;
    // The raw item data is passed, so the thinning concerns whatever item was last clicked. The
    // redraw and the tree rebuild follow whatever the result.
    if (!ThinOutItem(*target.model, target.view->m_settings, static_cast<DWORD>(m_nItemData), n, &refused) && refused)
        target.view->ShowDeleteRefusal();
    target.view->Redraw();
    BuildCardTree();
}

void CBarDlg::OnBatchControllers()
{
    // The batch dialog is modeless and is only shown if its window already exists.
    if (GetDoc() == nullptr || m_dlgBatchCard.GetSafeHwnd() == nullptr)
        return;
    m_dlgBatchCard.ShowWindow(SW_SHOW);
}

void CBarDlg::OnReverseData()
{
    if (GetDoc() == nullptr)
        return;
    CReverseDataAllDlg dlg(this);
    dlg.DoModal();
}
