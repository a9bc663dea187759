// Copy, cut and paste of lamps through the view's copy buffer, and saving
// the selection as a template file.
#include "PannexView.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "BarDlg.h"
#include "ControllerEdits.h"
#include "EditorSettings.h"
#include "FormatCheck.h"
#include "LayoutAddPoints.h"
#include "LayoutEditCommands.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "MainFrm.h"
#include "TemplateFiles.h"

namespace {

// "%d copied lamps were not pasted: their cells already hold lamps ..."
constexpr int kPasteLeftOutKey = 1041;

std::vector<CLPoint> PortLamps(const LayoutPort& port)
{
    return std::vector<CLPoint>(port.GetPoints(), port.GetPoints() + port.GetCount());
}

// The main frame's window, the owner of the view's questions.
HWND QuestionOwner(const CWnd& view)
{
    if (CWnd* main = AfxGetMainWnd())
        return main->GetSafeHwnd();
    return view.GetSafeHwnd();
}

} // namespace

void CPannexView::CopySelection(bool cut)
{
    CLayoutData* model = GetModel();
    if (model == nullptr || model->m_selectedPorts.empty() || (cut && LayoutLock))
        return;
    CLayoutData copy;
    if (!BuildPortTemplate(*model, SelectedPortsInOrder(*model), { 1, true, false, 0 }, copy))
        return;
    // The copy floats exactly over the copied lamps.
    m_copyBuffer.BuildFromLayout(copy, 0);
    if (cut) {
        // A cut that cannot keep its undo step stays a copy.
        if (model->DeleteSelection() == kDeleteRefusedNoMemory) {
            ShowDeleteRefusal();
        } else {
            model->ClearSelection();
            UpdateAfterEdit();
        }
    }
    m_templateShown = 1;
    SetEditMode(0);
}

void CPannexView::OnEditCopy()
{
    CopySelection(false);
}

void CPannexView::OnEditCut()
{
    CopySelection(true);
}

namespace {

// How the filling of the target ports ended.
enum class PasteEnd {
    Done,
    TargetFull, // a cross paste met a port without room: the ports before stay pasted
    ClearRefused, // a target port's clear could not keep its undo step
};

} // namespace

void CPannexView::PasteBars(int first, int mode)
{
    CLayoutData* model = GetModel();
    if (model == nullptr || m_copyBuffer.m_ports.empty() || first < 0 || LayoutLock)
        return;
    // Each copied port goes to the port as far from `first` as it was from
    // the first copied port, so gaps between copied ports are kept.
    const size_t count = std::min(m_copyBuffer.m_ports.size(), m_copyBuffer.m_portList.size());
    if (count == 0)
        return;
    const int base = m_copyBuffer.m_portList[0];
    const int span = m_copyBuffer.m_portList[count - 1] - base + 1;
    CLPoint offset(m_copyBuffer.m_left, m_copyBuffer.m_top);
    offset.m_normX = m_copyBuffer.m_leastNormX;
    offset.m_normY = m_copyBuffer.m_leastNormY;
    // Nothing is pasted, and nothing asked, when a lamp would land off the
    // layout's grid.
    if (!CopyFitsGrid(*model, mode, offset)) {
        AfxGetUiHost().MessageBox(GetSafeHwnd(), GetLangText(L"LAYOUT", 982), L"Solvane", MB_OK);
        return;
    }
    int n = model->GetPortCount();
    bool addsControllers = false;
    // When no controller can be added for the rest, what fits is pasted.
    if (n - first < span && !RefuseNewControllers(*this, m_settings))
        addsControllers
            = AfxGetUiHost().MessageBox(QuestionOwner(*this), GetLangText(L"LAYOUT", 173), L"Solvane", MB_YESNO)
            == IDYES;

    // As when a port is drawn: unless wired lamps may overlap, a copied lamp
    // whose cell already holds a lamp is left out.
    const bool overlap = m_settings.m_allowOverlap != 0;
    int leftOut = 0;
    auto fill = [&]() {
        if (mode == 0) {
            for (int t = first; t < std::min(first + span, n); ++t)
                if (model->ClearPortPoints(t) == kDeleteRefusedNoMemory)
                    return PasteEnd::ClearRefused;
        }
        for (size_t i = 0; i < count; ++i) {
            const int t = first + m_copyBuffer.m_portList[i] - base;
            if (t >= n)
                break;
            const LayoutPort& copied = m_copyBuffer.m_ports[i];
            if (mode == 2) {
                LayoutPort& target = model->GetPort(t);
                std::vector<CLPoint> moved = PortLamps(copied);
                for (CLPoint& lamp : moved) {
                    lamp.x += m_copyBuffer.m_left;
                    lamp.y += m_copyBuffer.m_top;
                }
                if (!overlap)
                    leftOut += DropPointsInUse(*model, moved);
                const int movedCount = static_cast<int>(moved.size());
                if (target.GetCapacity() < target.GetCount() + movedCount) {
                    AfxGetUiHost().MessageBox(
                        GetSafeHwnd(), GetLangText(L"LAYOUT", 1049), GetLangText(L"LAYOUT", 1050), MB_OK);
                    return PasteEnd::TargetFull;
                }
                // Existing and copied lamps take turns; the longer run ends it.
                std::vector<CLPoint> woven;
                woven.reserve(static_cast<size_t>(target.GetCount() + movedCount));
                for (int k = 0; k < std::max(target.GetCount(), movedCount); ++k) {
                    if (k < target.GetCount())
                        woven.push_back(target.GetPoint(k));
                    if (k < movedCount)
                        woven.push_back(moved[static_cast<size_t>(k)]);
                }
                const int wovenCount = static_cast<int>(woven.size());
                if (model->ClearPortPoints(t) == kDeleteRefusedNoMemory)
                    return PasteEnd::ClearRefused;
                model->SetFloatingPoints(std::move(woven), wovenCount);
                AppendFloatingPoints(
                    *model, true, t, true, true, CLPoint(0, 0), m_copyBuffer.m_width, m_copyBuffer.m_height);
            } else {
                model->SetFloatingPoints(PortLamps(copied), copied.GetCount());
                int dropped = 0;
                AppendFloatingPoints(*model, AlignToGrid != 0, t, overlap, true, offset, m_copyBuffer.m_width,
                    m_copyBuffer.m_height, &dropped);
                leftOut += dropped;
            }
        }
        return PasteEnd::Done;
    };

    // Whatever stops the paste for want of memory (of either kind) takes
    // back all it did: the lamps, and the controllers it added; the history
    // is as it was, the steps that could be redone included.
    const ControllersBefore before = NoteControllers(*model, m_settings);
    bool noMemory = false;
    PasteEnd end = PasteEnd::Done;
    // Emptying the target ports and filling them is undone as one step.
    model->BeginJoinedStep();
    try {
        if (addsControllers) {
            // The controllers come with the history kept until the paste is
            // whole.
            const int perController = std::max(m_settings.m_portsPerController, 1);
            const int needed = span - std::max(n - first, 0);
            AppendControllers(*model, m_settings, (needed + perController - 1) / perController, true);
            m_settings.m_controllerCount = static_cast<int>(m_settings.m_controllers.GetSize());
            n = model->GetPortCount();
        }
        if (first < n)
            end = fill();
    } catch (...) {
        if (!IsMemoryFailure()) {
            model->EndJoinedStep();
            throw;
        }
        noMemory = true;
    }
    if (noMemory || end == PasteEnd::ClearRefused) {
        model->TakeBackJoinedStep();
        model->EndJoinedStep();
        if (addsControllers)
            TakeBackAppendedControllers(*model, m_settings, before);
        if (noMemory)
            ShowAddRefusal();
        else
            ShowDeleteRefusal();
        // The tree follows the ports taken back; with the memory still
        // short, at the next edit.
        try {
            UpdateAfterEdit();
        } catch (...) {
            if (!IsMemoryFailure())
                throw;
            Redraw();
        }
        return;
    }
    model->EndJoinedStep();
    // Added controllers are no undo step, so the history ends with them, and
    // the paste is no step either: its undo would give the new controllers
    // empty, a layout the user never had.
    if (addsControllers)
        model->ClearUndoHistory();
    if (first >= n)
        return;
    // The ports pasted before a full one stay pasted and are shown so.
    UpdateAfterEdit();
    if (end == PasteEnd::Done && leftOut > 0)
        AfxGetUiHost().MessageBox(GetSafeHwnd(),
            FormatCheckedText(GetLangText(L"LAYOUT", kPasteLeftOutKey),
                L"%d copied lamps were not pasted: their cells already hold lamps, and wired lamps may not overlap "
                L"(project settings).",
                "d", leftOut),
            L"Solvane", MB_OK);
}

bool CPannexView::CopyFitsGrid(const CLayoutData& model, int mode, const CLPoint& offset) const
{
    for (const LayoutPort& copied : m_copyBuffer.m_ports) {
        std::vector<CLPoint> lamps = PortLamps(copied);
        // A cross paste moves the copied lamps by whole cells.
        const bool fits = mode == 2
            ? MoveTemplatePoints(model, CLPoint(m_copyBuffer.m_left, m_copyBuffer.m_top), lamps)
            : MoveFloatingPoints(model, AlignToGrid != 0, offset, m_copyBuffer.m_width, m_copyBuffer.m_height, lamps);
        if (!fits)
            return false;
    }
    return true;
}

void CPannexView::OnSaveAsTemplate()
{
    CLayoutData* model = GetModel();
    if (model == nullptr || model->m_selectedPorts.empty())
        return;
    const std::vector<int> ports = SelectedPortsInOrder(*model);
    if (ports.size() >= 2) {
        const CString question = FormatCheckedText(GetLangText(L"LAYOUT", 176),
            L"%d ports are selected. Save them as one template?", "d", static_cast<int>(ports.size()));
        if (AfxGetUiHost().MessageBox(GetSafeHwnd(), question, GetLangText(L"LAYOUT", 162), MB_YESNO) != IDYES)
            return;
    }
    CString path;
    if (!AskTemplateSavePath(this, path))
        return;
    CLayoutData copy;
    if (!BuildPortTemplate(*model, ports, { 1, true, true, 0 }, copy))
        return;
    // The file lists its ports as one controller, so that it also opens as
    // a layout of its own; the view's controllers are back before anything
    // else runs.
    LayoutWriteResult written = LayoutWriteResult::NotCreated;
    {
        CControllerList saved;
        saved.Copy(m_settings.m_controllers);
        const int savedCount = m_settings.m_controllerCount;
        m_settings.SetControllers(1, copy.GetPortCount());
        written = WriteTemplateFile(copy, m_settings, path);
        m_settings.m_controllers.Copy(saved);
        m_settings.m_controllerCount = savedCount;
    }
    if (written != LayoutWriteResult::Ok) {
        ShowTemplateWriteFailure(this, written);
        return;
    }
    if (CBarDlg* panel = GetListPanel())
        panel->AddTemplateFile(path);
}
