// Lamp tools of the layout view on the selection: insert, rotate,
// straighten, measure, overlap points, hide and show, layer, lamp type and
// reverse. The tools that wait for clicks are finished by the mouse
// handlers (PannexViewMouse.cpp).
#include "PannexView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "EditorSettings.h"
#include "LayoutAddPoints.h"
#include "LayoutEditCommands.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "LampSelectDlgs.h"
#include "LampToolEdits.h"
#include "LayoutViewDialogs.h"
#include "PortOrderEdits.h"

namespace {

bool ModelHasSelection(const CLayoutData* model)
{
    return model != nullptr && !model->m_selectedPorts.empty();
}

// The selected lamps, port by port in selection order.
std::vector<PortLamps> SelectedLamps(const CLayoutData& model)
{
    std::vector<PortLamps> lamps;
    for (int port : SelectedPortsInOrder(model))
        lamps.push_back({ port, SelectedIndexesOf(model, port) });
    return lamps;
}

// Sets one flag of every selected lamp as one undo step; `value` gives the
// value for a port.
template <class F> int SetSelectedFlag(CLayoutData& model, LampFlag flag, F value)
{
    const std::vector<PortLamps> lamps = SelectedLamps(model);
    std::vector<BYTE> values;
    for (const PortLamps& chosen : lamps)
        values.push_back(value(model.GetPort(chosen.port)));
    return SetLampFlags(model, lamps, flag, values);
}

} // namespace

double CPannexView::AngleTo(const CLPoint& centre, const CLPoint& cell, bool aligned)
{
    constexpr double kPi = 3.1415926;
    double dx = 0;
    double dy = 0;
    if (aligned) {
        if (cell.y == centre.y)
            return cell.x < centre.x ? 180.0 : 0.0;
        if (cell.x == centre.x)
            return cell.y < centre.y ? 90.0 : 270.0;
        dx = static_cast<double>(cell.x) - centre.x;
        dy = static_cast<double>(cell.y) - centre.y;
    } else {
        dx = cell.m_normX - centre.m_normX;
        dy = cell.m_normY - centre.m_normY;
    }
    const double a = std::atan2(dx, dy) * 180.0 / kPi;
    return dx > 0 && dy < 0 ? a - 90.0 : a + 270.0;
}

CString CPannexView::MeasureText(const CLPoint& from, const CLPoint& to)
{
    CString text;
    text.Format(L"%s: X=%d Y=%d", GetLangText(L"LAYOUT", 203).GetString(), std::abs(to.x - from.x) + 1,
        std::abs(to.y - from.y) + 1);
    return text;
}

void CPannexView::OnInsert()
{
    int port = 0;
    int lamp = 0;
    if (!LampAtCurrentCell(port, lamp))
        return;
    m_currentPort = port - 1;
    SetEditMode(1);
    m_insertPort = port;
    m_insertLamp = lamp;
    m_insertArmed = 1;
}

void CPannexView::OnRotate()
{
    CLayoutData* model = GetModel();
    if (!ModelHasSelection(model))
        return;
    m_rotationArmed = 1;
    m_rotationRunning = 0;
    m_rotationCentre = m_currentCell;
    m_rotationPreview.clear();
    m_rotationPreview.reserve(static_cast<size_t>(kMaxPortPoints) * SelectedPortsInOrder(*model).size());
}

void CPannexView::OnStraighten()
{
    if (!ModelHasSelection(GetModel()))
        return;
    m_straightenArmed = 1;
    m_straightenAnchor = m_currentCell;
}

void CPannexView::OnMeasure()
{
    if (GetModel() == nullptr)
        return;
    m_measureArmed = 1;
    m_measureClicks = 0;
    // The selection stays: the mode changes without SetEditMode.
    m_editMode = 0;
    Redraw();
}

int CPannexView::DuplicateSelectedLamps(int n)
{
    CLayoutData* model = GetModel();
    if (model == nullptr || n < 1)
        return 0;
    // All copies are one undo step: an Undo takes every one of them away.
    return DuplicateLamps(*model, SelectedLamps(*model), n);
}

void CPannexView::OnOverlapPoints()
{
    CLayoutData* model = GetModel();
    if (!ModelHasSelection(model))
        return;
    CString text = L"1";
    if (!AskText(this, GetLangText(L"LAYOUT", 1052), text))
        return;
    try {
        DuplicateSelectedLamps(_wtoi(text));
    } catch (...) {
        if (!IsMemoryFailure())
            throw;
        // Nothing was copied: the lamps stay selected.
        ShowAddRefusal();
        return;
    }
    model->ClearSelection();
    FindOverlapCells();
    Redraw();
    NotifyTree(true);
}

void CPannexView::SetSelectedMasked(BYTE masked)
{
    CLayoutData* model = GetModel();
    if (!ModelHasSelection(model))
        return;
    // Hidden lamps are stored with the layout, and hiding is an undo step:
    // an Undo and Redo of an earlier step must not show them again.
    SetSelectedFlag(*model, LampFlag::Masked, [masked](const LayoutPort&) { return masked; });
}

void CPannexView::OnHideLamps()
{
    SetSelectedMasked(1);
    Redraw();
}

void CPannexView::OnShowLamps()
{
    SetSelectedMasked(0);
    Redraw();
}

void CPannexView::SetSelectedLayer(int layer)
{
    CLayoutData* model = GetModel();
    if (!ModelHasSelection(model) || layer < 0)
        return;
    const BYTE value = static_cast<BYTE>(layer & 0xFF);
    SetSelectedFlag(*model, LampFlag::Layer, [value](const LayoutPort&) { return value; });
}

void CPannexView::OnLayer()
{
    if (!ModelHasSelection(GetModel()))
        return;
    CString text = L"0";
    if (!AskText(this, GetLangText(L"LAYOUT", 1053), text))
        return;
    SetSelectedLayer(_wtoi(text));
    Redraw();
}

void CPannexView::SetSelectedLampType(int typeIndex)
{
    CLayoutData* model = GetModel();
    if (!ModelHasSelection(model) || typeIndex < 0)
        return;
    // The port's own type is stored as 0.
    SetSelectedFlag(*model, LampFlag::LampFormat, [typeIndex](const LayoutPort& port) {
        return typeIndex == port.m_lampFormatIndex ? BYTE { 0 } : static_cast<BYTE>(std::min(typeIndex + 1, 255));
    });
}

void CPannexView::OnChangeLampType()
{
    if (!ModelHasSelection(GetModel()))
        return;
    CSelectLightBarDlg dlg(this);
    dlg.m_nSelected = 0;
    if (dlg.DoModal() != IDOK)
        return;
    SetSelectedLampType(dlg.m_nSelected);
    Redraw();
}

void CPannexView::ReverseSelectedRuns()
{
    CLayoutData* model = GetModel();
    if (!ModelHasSelection(model))
        return;
    std::vector<LampRun> runs;
    for (int port : SelectedPortsInOrder(*model)) {
        const std::vector<int> lamps = SelectedIndexesOf(*model, port);
        size_t start = 0;
        while (start < lamps.size()) {
            size_t end = start;
            while (end + 1 < lamps.size() && lamps[end + 1] == lamps[end] + 1)
                ++end;
            // 1-based first and last lamp of the run.
            if (end > start)
                runs.push_back({ port, lamps[start] + 1, lamps[end] + 1 });
            start = end + 1;
        }
    }
    ReverseLampRuns(*model, runs);
}

void CPannexView::OnReverseLamps()
{
    ReverseSelectedRuns();
    Redraw();
}

void CPannexView::OnUpdateSelectionTool(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ModelHasSelection(GetModel()));
}

void CPannexView::OnUpdateLayoutEdit(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(LayoutLock ? FALSE : TRUE);
}

void CPannexView::OnUpdateSelectionEdit(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!LayoutLock && ModelHasSelection(GetModel()));
}
