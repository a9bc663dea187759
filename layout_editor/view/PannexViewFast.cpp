// The fast-wiring rectangle of the layout view (edit mode 3): a click fills
// a rectangle of the chosen size with lamps wired port after port, as one
// undo step, appending controllers when the ports run out.
#include "PannexView.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "ControllerEdits.h"
#include "LayoutAddPoints.h"
#include "LayoutEditCommands.h"
#include "LayoutLangText.h"

int CPannexView::FillFastRectangle(const CLPoint& at)
{
    CLayoutData* model = GetModel();
    if (model == nullptr)
        return 0;
    // Only the part of the rectangle on the layout's grid is wired.
    const CRect area = ClipToGrid(*model,
        CRect(at.x, at.y,
            static_cast<int>(std::min<long long>(static_cast<long long>(at.x) + std::max(m_fastWidth, 0), INT_MAX)),
            static_cast<int>(std::min<long long>(static_cast<long long>(at.y) + std::max(m_fastHeight, 0), INT_MAX))));
    const int s = m_fastStyle;
    const int direction = (s == 1 || s == 2) ? kWireRows : kWireColumns;
    const int alternation = m_fastZOrder == 0 ? kWireSerpentine : kWireSameDirection;
    int corner = kCornerTopLeft;
    switch (s) {
    case 1:
        corner = m_fastFlip ? kCornerTopRight : kCornerTopLeft;
        break;
    case 2:
        corner = m_fastFlip ? kCornerBottomRight : kCornerBottomLeft;
        break;
    case 3:
        corner = m_fastFlip ? kCornerTopLeft : kCornerBottomLeft;
        break;
    default:
        corner = m_fastFlip ? kCornerTopRight : kCornerBottomRight;
        break;
    }
    const bool overlap = m_settings.m_allowOverlap != 0;
    const long long toWire = RectangleWiringCells(*model, area, overlap);
    // Whether the fill runs past the last port, decided before any lamp is
    // placed: the controllers it then adds are no undo step, so the history
    // ends first (once the user agrees), and the wiring is no step either,
    // or its undo would leave the added controllers.
    long long beyond = toWire;
    for (int p = m_currentPort; model->IsValidPort(p) && beyond > 0; ++p) {
        const LayoutPort& port = model->GetPort(p);
        if (port.GetCapacity() < m_fastLampsPerPort) {
            beyond = 0; // the fill stops at this port
            break;
        }
        beyond -= std::max(m_fastLampsPerPort - port.GetCount(), 0);
    }
    const bool addsControllers = model->IsValidPort(m_currentPort) && beyond > 0;
    const int firstPort = m_currentPort;
    if (addsControllers) {
        if (RefuseNewControllers(*this, m_settings)) {
            SetEditMode(0);
            return 0;
        }
        if (AfxGetUiHost().MessageBox(GetSafeHwnd(), GetLangText(L"LAYOUT", 1111), L"Solvane", MB_OKCANCEL) != IDOK) {
            SetEditMode(0);
            return 0;
        }
    }
    // What the fill had before, for taking it back: it appends lamps to the
    // ports from the current one on, and ports at the end with the history
    // kept until the fill is whole. Memory that runs out at a later port
    // (of either kind) takes back the earlier ones and the controllers
    // added meanwhile, and leaves the history as it was.
    const ControllersBefore before = NoteControllers(*model, m_settings);
    model->BeginJoinedStep();
    int total = 0;
    try {
        total = FillFastPorts(model, area, toWire, direction, alternation, corner);
    } catch (...) {
        if (!IsMemoryFailure()) {
            model->EndJoinedStep();
            throw;
        }
        model->TakeBackJoinedStep();
        model->EndJoinedStep();
        TakeBackAppendedControllers(*model, m_settings, before);
        m_currentPort = firstPort;
        SetEditMode(0);
        ShowAddRefusal();
        // The tree follows the ports taken back; with the memory still
        // short, at the next edit.
        try {
            UpdateAfterEdit();
        } catch (...) {
            if (!IsMemoryFailure())
                throw;
            Redraw();
        }
        return 0;
    }
    model->EndJoinedStep();
    // Added controllers are no undo step: the history ends with them, and
    // the wiring is no step either, or its undo would leave the added
    // controllers empty.
    if (model->GetPortCount() > before.ports)
        model->ClearUndoHistory();
    SetEditMode(0);
    if (total > 0)
        UpdateAfterEdit();
    return total;
}

int CPannexView::FillFastPorts(
    CLayoutData* model, const CRect& area, long long toWire, int direction, int alternation, int corner)
{
    const bool overlap = m_settings.m_allowOverlap != 0;
    long long wired = 0;
    int total = 0;
    while (model->IsValidPort(m_currentPort) && wired < toWire) {
        LayoutPort& port = model->GetPort(m_currentPort);
        if (port.GetCapacity() < m_fastLampsPerPort) {
            AfxMessageBox(GetLangText(L"LAYOUT", 1051), MB_OK);
            break;
        }
        const int room = std::max(m_fastLampsPerPort - port.GetCount(), 0);
        // With overlap allowed no cell is ever skipped as used, so each port
        // starts where the previous one ended.
        const int n = room > 0 ? AddRectangleWiringPart(*model, direction, alternation, corner, m_currentPort, overlap,
                          nullptr, area, overlap ? wired : 0, room)
                               : 0;
        total += n;
        wired += n;
        if ((n == 0 && room > 0) || (n > 0 && n < room) || wired >= toWire)
            break;
        if (model->IsValidPort(m_currentPort + 1)) {
            ++m_currentPort;
            continue;
        }
        // No port left: a controller is appended and the fill goes on in it.
        CControllerList& controllers = m_settings.m_controllers;
        const int perController = std::clamp(m_settings.m_portsPerController, 1, 0xFFFF);
        long long listed = 0;
        for (INT_PTR c = 0; c < controllers.GetSize(); ++c)
            listed += controllers.GetAt(c);
        // The new ports always go after the last one, even when the
        // controller list and the ports disagree.
        if (listed == model->GetPortCount()) {
            if (!model->InsertPorts(static_cast<int>(controllers.GetSize()), 1, perController,
                    std::max(m_settings.m_lampsPerPort, 1), kPortModeControllers, controllers, L"RGB", 0, true))
                break;
        } else {
            if (!model->InsertPorts(model->GetPortCount(), perController, perController,
                    std::max(m_settings.m_lampsPerPort, 1), kPortModeRange, controllers, L"RGB", 0, true))
                break;
            controllers.Add(static_cast<WORD>(perController));
        }
        m_settings.m_controllerCount = static_cast<int>(controllers.GetSize());
        ++m_currentPort;
        if (m_settings.m_randomColours) {
            for (int p = m_currentPort; p < model->GetPortCount(); ++p)
                model->GetPort(p).m_colour = RGB(rand() % 220 + 35, rand() % 220 + 35, rand() % 220 + 35);
        }
    }
    return total;
}
