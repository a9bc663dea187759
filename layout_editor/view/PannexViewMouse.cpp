// Mouse editing in the layout view: pointer tracking, selecting, dragging
// lamps, wiring by clicks, rectangles, lines and strokes, the fast-wiring
// rectangle, panning and the right-button prompts. Every change of the
// layout is one model operation (one undo step), then the view updates.
#include "PannexView.h"

#include <algorithm>
#include <climits>
#include <new>

#include "EditorSettings.h"
#include "LampTypeList.h"
#include "LayoutAddPoints.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "LayoutViewDialogs.h"
#include "XorPainter.h"

namespace {

// The cursor marker is drawn red unless a lamp is being moved or an insert is armed (then yellow);
// red also draws the measuring line from the first clicked cell.
constexpr COLORREF kMarkerRed = RGB(255, 0, 0);
constexpr COLORREF kMarkerYellow = RGB(255, 255, 0);
// LAYOUT texts of a move or turn refused because lamps would leave the grid.
constexpr int kMoveLeavesGridKey = 1046;
constexpr int kTurnLeavesGridKey = 1047;

// Orders two pixel corners into a rectangle with left <= right and top <= bottom, adding nothing
// to the far edge: a=(10,5), b=(3,8) gives (3,5,10,8).
CRect NormalRect(CPoint a, CPoint b)
{
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Cells [min, max + 1) of the two cells in both axes.
CRect CellSpan(const CPoint& a, const CPoint& b)
{
    // The +1 makes the far cells inclusive: cells (4,2) and (1,6) give (1,2,5,7), 4 cells wide and
    // 5 high. A single cell gives width 1 and height 1, which OnLButtonUp tests for.
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
}

// A selection exists as soon as any port is listed as selected; the lamps' own selection state is
// not consulted.
bool HasSelection(const CLayoutData& model)
{
    return !model.m_selectedPorts.empty();
}

} // namespace

// --- Geometry of the gesture feedback -----------------------------------------

namespace {

// The pixel square of a cell (grid-aligned form, or centred on the lamp's
// normalised position when not aligned).
CRect CellSquare(const CPannexView& view, const CLPoint& cell, bool aligned)
{
    // Aligned: left = L.left + x * z, so with L.left 100, cell x 3 and zoom 8 the square starts at
    // pixel 124. Unaligned: the normalised position is scaled to the layout rectangle and shifted
    // back by half a zoom step, so the square centres on the lamp.
    const CRect L = view.LayoutRectInClient();
    const double z = view.m_zoom;
    int left = 0;
    int top = 0;
    if (aligned) {
        left = static_cast<int>(L.left + cell.x * z);
        top = static_cast<int>(L.top + cell.y * z);
    } else {
        left = static_cast<int>(L.Width() * cell.m_normX + L.left - z / 2);
        top = static_cast<int>(L.Height() * cell.m_normY + L.top - z / 2);
    }
    // The side never drops below one pixel, so at a zoom of 0.5 the marker is still a 1-pixel
    // square.
    const int side = std::max(static_cast<int>(z), 1);
    return CRect(left, top, left + side, top + side);
}

CPoint CellCentre(const CPannexView& view, const CLPoint& cell)
{
    // This follows the global AlignToGrid setting, so rubber lines end at the centres of the same
    // squares the markers use.
    return CellSquare(view, cell, AlignToGrid != 0).CenterPoint();
}

} // namespace

// --- Pointer tracking ------------------------------------------------------------

CRect CPannexView::TemplateDragOutline() const
{
    // The floating copy moved by (current cell - pressed cell), at the zoom
    // of the moment.
    const double z = m_zoom;
    // The outline starts at the copy's stored origin plus the drag offset. With m_left 5, pressed
    // x 2 and current x 6, left is L.left + 9 * z.
    const CRect L = LayoutRectInClient();
    CRect outline;
    if (AlignToGrid) {
        outline.left = static_cast<int>(L.left + (m_copyBuffer.m_left + m_currentCell.x - m_pressCell.x) * z);
        outline.top = static_cast<int>(L.top + (m_copyBuffer.m_top + m_currentCell.y - m_pressCell.y) * z);
    } else {
        outline.left = static_cast<int>(
            (m_copyBuffer.m_leastNormX + m_currentCell.m_normX - m_pressCell.m_normX) * L.Width() + L.left - z / 2);
        outline.top = static_cast<int>(
            (m_copyBuffer.m_leastNormY + m_currentCell.m_normY - m_pressCell.m_normY) * L.Height() + L.top - z / 2);
    }
    // The size is the copy's cell extent times the zoom, truncated to whole pixels.
    outline.right = outline.left + static_cast<int>(m_copyBuffer.m_width * z);
    outline.bottom = outline.top + static_cast<int>(m_copyBuffer.m_height * z);
    return outline;
}

void CPannexView::RestoreDragOutline()
{
    // XOR drawing erases by drawing the same frame again, so m_prevDragRect must always hold
    // exactly the frame now on screen.
    if (!m_dragRectShown)
        return;
    // The paint covered the XOR outline. The floating copy's is drawn again
    // where the copy is now (the zoom may have changed); a band comes back
    // with the next move.
    if (m_leftDown && m_templateHit) {
        m_prevDragRect = TemplateDragOutline();
        CXorPainter xor_(*this, RGB(255, 255, 255));
        xor_.Frame(m_prevDragRect);
    } else {
        // With no floating-copy drag the flag is cleared, so the next move draws the band fresh
        // instead of XORing a frame that the paint already removed.
        m_dragRectShown = 0;
    }
}

void CPannexView::OnMouseMove(UINT, CPoint point)
{
    if (GetSafeHwnd() != nullptr && ::GetFocus() != m_hWnd)
        SetFocus();
    m_lastMouse = point;
    // Any move marks the right press as a drag, so its release pans instead of opening a menu.
    m_movedSinceRight = 1;
    // The previous cell is kept so the XOR marker and rubber lines drawn there can be erased.
    const CLPoint previous = m_currentCell;
    m_currentCell = PointFromClient(point);
    // Wiring previews only run when the pointer enters another cell, not on every pixel of
    // movement.
    const bool newCell = !m_currentCell.SameCell(previous);
    CLayoutData* model = GetModel();
    if (model == nullptr)
        return;
    const bool portValid = model->IsValidPort(m_currentPort);

    // Status: the 1-based cell, in mode 1 also the offset from the port's
    // last lamp, and the lamp's own type when it has one.
    CString status;
    // The status is 1-based, but the offset is a plain difference: last lamp (4,7) and cursor cell
    // (10,5) show X:11 Y:6 and Offset(X:6 Y:-2).
    if (m_editMode == 1 && portValid && model->GetPort(m_currentPort).GetCount() > 0) {
        const LayoutPort& port = model->GetPort(m_currentPort);
        const CLPoint& last = port.GetPoint(port.GetCount() - 1);
        status.Format(L"X:%d   Y:%d    Offset(X:%d   Y:%d)", m_currentCell.x + 1, m_currentCell.y + 1,
            m_currentCell.x - last.x, m_currentCell.y - last.y);
    } else {
        status.Format(L"X:%d   Y:%d", m_currentCell.x + 1, m_currentCell.y + 1);
    }
    // The lamp format is a 1-based index into LampTypeList; 0 or a value past the list adds no
    // name.
    const int type = m_currentCell.m_lampFormat;
    if (type > 0 && type <= LampTypeList.GetSize())
        status += L"    " + LampTypeList.GetAt(type - 1);
    SetStatusText(1, status);

    // Panning adds the pointer's movement since m_lastPan: last (100,100) and now (110,95) shifts
    // the view by (10,-5). It redraws only when the pointer really moved.
    auto pan = [&] {
        if (point != m_lastPan) {
            m_pan.x += point.x - m_lastPan.x;
            m_pan.y += point.y - m_lastPan.y;
            m_lastPan = point;
            Redraw();
        }
    };

    // Modes 2 and 3 show the floating grid or the fast rectangle under the cursor and wire nothing
    // during the move.
    if (m_editMode == 2 || m_editMode == 3) {
        if (m_rightDown)
            pan();
        else
            Redraw(); // the floating grid or the fast rectangle follows the cursor
    } else if (m_leftDown) {
        // The floating copy's outline is erased at its old place and drawn at the new one.
        if (m_templateHit) {
            const CRect outline = TemplateDragOutline();
            CXorPainter xor_(*this, RGB(255, 255, 255));
            if (m_dragRectShown)
                xor_.Frame(m_prevDragRect);
            xor_.Frame(outline);
            m_prevDragRect = outline;
            m_dragRectShown = 1;
        } else {
            // The band from the pressed cell to the current one; the drag
            // direction, measured against the pressed cell's top-left pixel,
            // picks the corner the wiring starts from.
            const CRect here = CellSquare(*this, m_currentCell, true);
            // Both squares are taken grid-aligned, so the band snaps to cell edges even when lamps
            // are drawn unaligned.
            const CRect pressed = CellSquare(*this, m_pressCell, true);
            CRect band = m_dragRect;
            // The comparisons are strict: when the pointer is level with the pressed cell's
            // top-left pixel in either axis, no branch matches and both the band and the start
            // corner keep their last values.
            if (point.x > m_pressOrigin.x && point.y > m_pressOrigin.y) {
                m_startCorner = kCornerTopLeft;
                band = NormalRect(pressed.TopLeft(), here.BottomRight());
            } else if (point.x < m_pressOrigin.x && point.y < m_pressOrigin.y) {
                m_startCorner = kCornerBottomRight;
                band = NormalRect(pressed.BottomRight(), here.TopLeft());
            } else if (point.x < m_pressOrigin.x && point.y > m_pressOrigin.y) {
                m_startCorner = kCornerTopRight;
                band = NormalRect(CPoint(pressed.right, pressed.top), CPoint(here.left, here.bottom));
            } else if (point.x > m_pressOrigin.x && point.y < m_pressOrigin.y) {
                m_startCorner = kCornerBottomLeft;
                band = NormalRect(CPoint(pressed.left, pressed.bottom), CPoint(here.right, here.top));
            }
            m_dragRect = band;
            // Erase is skipped after a Redraw, because the paint already covered the old frame and
            // XORing it again would draw it back.
            auto drawBand = [&](bool erase) {
                CXorPainter xor_(*this, RGB(255, 255, 255));
                if (erase && m_dragRectShown)
                    xor_.Frame(m_prevDragRect);
                xor_.Frame(band);
                m_prevDragRect = band;
                m_dragRectShown = 1;
            };
            // Selecting in mode 0 and any Shift drag only show the band; the line preview comes
            // from the Shift key itself.
            if ((m_editMode == 0 && !m_movingLamp) || m_shiftHeld) {
                drawBand(true);
            } else if (m_editMode == 1 && !m_movingLamp && newCell) {
                // Manual tracing extends the stroke begun at the press; m_strokePort is negative
                // when no stroke began.
                if (ManualTracing) {
                    if (m_strokePort >= 0
                        && ContinuePointStroke(*model, m_settings.m_allowOverlap != 0, m_currentCell, m_strokePort) > 0)
                        Redraw();
                } else {
                    // The rectangle is wired only as a preview into m_previewBuffer; the model
                    // gains lamps at the release.
                    const CRect span = CellSpan(m_pressCell, m_currentCell);
                    m_previewCount = AddRectangleWiring(*model, m_wiringDirection, m_wiringAlternation, m_startCorner,
                        m_currentPort, m_settings.m_allowOverlap != 0, &m_previewBuffer, span.left, span.top,
                        span.right, span.bottom);
                    // Two lamps in a column switch later rectangles to
                    // columns; two in a row switch them back to rows.
                    if (m_previewCount == 2)
                        m_wiringDirection = m_previewBuffer[0].y != m_previewBuffer[1].y ? 1 : 0;
                    // Redraw shows the preview lamps but wipes the band, so the shown flag is
                    // reset and the band drawn without erasing.
                    if (m_previewCount > 0) {
                        Redraw();
                        m_dragRectShown = 0;
                        drawBand(false);
                    } else {
                        drawBand(true);
                    }
                }
            }
        }
    } else if (m_rightDown) {
        // In modes 0 and 1 a right-button drag pans the view.
        pan();
    } else if ((m_shiftHeld || m_tabHeld) && m_editMode == 1) {
        // The Shift or Tab line preview is recounted on each move, and its count is what the right
        // release offers.
        m_previewCount = AddLineOfPoints(
            *model, m_currentPort, m_settings.m_allowOverlap != 0, 0, &m_previewBuffer, m_currentCell);
        if (m_previewCount > 0)
            Redraw();
    } else if (m_rotationRunning) {
        // The turn is measured from the angle of the click that started it, and only
        // m_rotationPreview receives the turned lamps; the model changes at the release.
        const double angle = AngleTo(m_rotationCentre, m_currentCell, AlignToGrid != 0) - m_rotationStartAngle;
        model->RotateSelection(&m_rotationPreview, angle, m_rotationCentre);
        Redraw();
    }

    // Cursor feedback: the marker on the current cell, and the line from
    // the wired port's last lamp to the cursor.
    if (!m_rightDown && !m_shiftHeld) {
        // While lamps are dragged away from the pressed cell, the repaint draws the selection at
        // its new place.
        if (m_editMode == 0 && m_movingLamp && !m_currentCell.SameCell(m_pressCell) && HasSelection(*model))
            Redraw(); // shows the selection at its new place
        const bool yellow = m_movingLamp || m_insertArmed;
        CXorPainter xor_(*this, yellow ? kMarkerYellow : kMarkerRed);
        // The marker is XORed off at the old cell before it is drawn at the new one.
        if (m_cursorMarkerShown)
            xor_.Ellipse(CellSquare(*this, previous, AlignToGrid != 0));
        xor_.Ellipse(CellSquare(*this, m_currentCell, AlignToGrid != 0));
        m_cursorMarkerShown = 1;
        // The rubber line from the port's last lamp shows only outside a press and an insert,
        // where it would clash with the band or the insert lines.
        if (m_editMode == 1 && !m_leftDown && !m_insertArmed && portValid
            && model->GetPort(m_currentPort).GetCount() > 0) {
            const LayoutPort& port = model->GetPort(m_currentPort);
            const CPoint last = CellCentre(*this, port.GetPoint(port.GetCount() - 1));
            CXorPainter line(*this, port.m_colour);
            if (m_rubberLineShown)
                line.Line(CellCentre(*this, previous), last);
            line.Line(CellCentre(*this, m_currentCell), last);
            m_rubberLineShown = 1;
        }
        // m_insertPort and m_insertLamp are 1-based. With m_insertLamp 3, lines run to the lamps
        // at 0-based indices 2 and 1, each drawn only if that index lies within the port.
        if (m_insertArmed && model->IsValidPort(m_insertPort - 1)) {
            // The new lamp between its neighbours-to-be.
            const LayoutPort& port = model->GetPort(m_insertPort - 1);
            CXorPainter line(*this, kMarkerYellow);
            auto draw = [&](const CLPoint& at) {
                if (m_insertLamp - 1 >= 0 && m_insertLamp - 1 < port.GetCount())
                    line.Line(CellCentre(*this, at), CellCentre(*this, port.GetPoint(m_insertLamp - 1)));
                if (m_insertLamp >= 2 && m_insertLamp - 2 < port.GetCount())
                    line.Line(CellCentre(*this, at), CellCentre(*this, port.GetPoint(m_insertLamp - 2)));
            };
            if (m_rubberLineShown)
                draw(previous);
            draw(m_currentCell);
            m_rubberLineShown = 1;
        }
        // After the first measuring click, a line follows the cursor from the clicked cell.
        if (m_measureArmed && m_measureClicks == 1) {
            CXorPainter line(*this, kMarkerRed);
            if (m_rubberLineShown)
                line.Line(CellCentre(*this, previous), CellCentre(*this, m_pressCell));
            line.Line(CellCentre(*this, m_currentCell), CellCentre(*this, m_pressCell));
            m_rubberLineShown = 1;
        }
    }
    UpdateCoordinateTip(point);
}

// --- Left button -----------------------------------------------------------------

void CPannexView::OnLButtonDown(UINT, CPoint point)
{
    // A click in the view gives it the keys (shortcuts, Delete, Esc) even
    // when the pointer came from elsewhere without a move over the view.
    if (GetSafeHwnd() != nullptr && ::GetFocus() != m_hWnd)
        SetFocus();
    // A locked layout ignores the press entirely; m_leftDown stays 0, so the matching release does
    // nothing.
    if (LayoutLock)
        return;
    m_lastMouse = point;
    m_currentCell = PointFromClient(point);
    // The pressed cell's top-left pixel becomes m_pressOrigin, against which OnMouseMove judges
    // the drag direction.
    const CRect pressed = CellSquare(*this, m_currentCell, true);
    m_dragRect = pressed;
    m_prevDragRect = pressed;
    m_pressOrigin = pressed.TopLeft();
    m_dragRectShown = 0;
    CLayoutData* model = GetModel();
    if (model == nullptr)
        return;

    // Measuring takes two clicks, neither of which starts a press. The first stores the cell; the
    // second shows the distance text and disarms.
    if (m_measureArmed) {
        ++m_measureClicks;
        if (m_measureClicks == 1) {
            m_pressCell = m_currentCell;
            m_rubberLineShown = 0;
            return;
        }
        const CString text = MeasureText(m_pressCell, m_currentCell);
        m_measureArmed = 0;
        m_measureClicks = 0;
        AfxGetUiHost().MessageBox(GetSafeHwnd(), text, GetLangText(L"LAYOUT", 162), MB_OK);
        Redraw();
        return;
    }

    m_pressCell = m_currentCell;
    m_templateHit = 0;
    // A press in any mode is a gesture until its release (or until a key, a
    // command or another window ends it, EndPress); the view keeps the mouse
    // meanwhile.
    m_leftDown = 1;
    if (GetSafeHwnd() != nullptr)
        SetCapture();
    // The template rectangle is in cells; PtInRect excludes the right and bottom edges, so it
    // covers exactly m_width by m_height cells.
    if (m_editMode == 0 || m_editMode == 1) {
        const CRect templ(m_copyBuffer.m_left, m_copyBuffer.m_top, m_copyBuffer.m_left + m_copyBuffer.m_width,
            m_copyBuffer.m_top + m_copyBuffer.m_height);
        if (m_templateShown && templ.PtInRect(m_pressCell)) {
            m_templateHit = 1;
        } else if (!m_insertArmed) {
            int port = 0;
            int lamp = 0;
            // FindPointAt reports a 1-based port and lamp, and port 0 means the cell holds no
            // lamp.
            model->FindPointAt(m_pressCell, port, lamp);
            m_hitPort = port;
            m_hitLamp = lamp;
            if (port == 0) {
                m_movingLamp = 0;
                // Any earlier stroke is ended first, so each stroke is its own undo step. A new
                // one is kept only when BeginPointStroke reports 1.
                if (m_editMode == 1 && ManualTracing && !m_shiftHeld) {
                    EndTracingStroke();
                    if (BeginPointStroke(*model, m_currentPort, m_settings.m_allowOverlap != 0, m_pressCell) == 1) {
                        m_strokePort = m_currentPort;
                        UpdateAfterEdit();
                    }
                }
            } else {
                // Pressing on a lamp starts a move unless a turn or a straighten is waiting for
                // this click.
                m_movingLamp = (m_rotationRunning || m_straightenArmed) ? 0 : 1;
            }
        }
    }

    // Every lamp on the pressed cell as [controller, port, lamp].
    CDWordArray hits;
    // Each entry packs a 1-based bar port in the high word and the lamp in the low word. The port
    // is turned into controller and port numbers for status pane 0.
    model->CollectPortsAtPoint(m_pressCell, hits);
    CString list;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i) {
        const DWORD entry = hits.GetAt(i);
        int controller = 0;
        int portInController = 0;
        BarToCardPort(static_cast<int>(HIWORD(entry)) - 1, controller, portInController);
        CString item;
        item.Format(L"[%d, %d, %d]    ", controller, portInController, static_cast<int>(LOWORD(entry)));
        list += item;
    }
    SetStatusText(0, list);
}

void CPannexView::OnLButtonUp(UINT, CPoint point)
{
    m_lastMouse = point;
    m_currentCell = PointFromClient(point);
    // A release always drops the preview, whichever branch follows.
    m_previewCount = 0;
    CLayoutData* model = GetModel();
    if (model == nullptr)
        return;
    const bool overlap = m_settings.m_allowOverlap != 0;
    // ClickSelect sets this flag on a Shift range selection, which keeps the range anchor below
    // from moving.
    m_rangeSelected = 0;
    // Only the release of a press that is still under way acts: one that a
    // key, a command or another window ended (EndPress) does nothing more,
    // whatever the layout became meanwhile.
    const bool pressed = m_leftDown != 0;
    m_leftDown = 0;
    if (GetSafeHwnd() != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();

    if (!pressed) {
        // Nothing of the gesture is left to do.
    } else if (m_editMode == 2) {
        // A locked layout takes no lamps, whichever button event comes.
        if (!LayoutLock && DropTemplate(true, m_currentCell) != 0) {
            SetEditMode(0);
            UpdateAfterEdit();
        }
    } else if (m_editMode == 3) {
        if (!LayoutLock)
            FillFastRectangle(m_currentCell);
    } else if (m_editMode == 0 || m_editMode == 1) {
        bool later = false;
        if (m_templateHit) {
            if (m_dragRectShown) {
                CXorPainter xor_(*this, RGB(255, 255, 255));
                xor_.Frame(m_prevDragRect);
                m_dragRectShown = 0;
            }
            // The copy moves in cells and in normalised units both, so it is drawn at the same
            // place with or without grid alignment.
            m_copyBuffer.m_left += m_currentCell.x - m_pressCell.x;
            m_copyBuffer.m_top += m_currentCell.y - m_pressCell.y;
            m_copyBuffer.m_leastNormX += m_currentCell.m_normX - m_pressCell.m_normX;
            m_copyBuffer.m_leastNormY += m_currentCell.m_normY - m_pressCell.m_normY;
            Redraw();
        } else if (m_insertArmed) {
            // The stored port and lamp are 1-based and are passed 0-based. A failed insert still
            // redraws to clear the insert lines.
            if (InsertPointAt(*model, m_insertLamp - 1, m_currentCell, m_insertPort - 1) > 0)
                UpdateAfterEdit();
            else
                Redraw();
        } else if (m_movingLamp || m_rotationRunning || m_straightenArmed) {
            // A move or turn that would take lamps off the grid is refused
            // whole; the user is told why once the view shows them back.
            int refusal = 0;
            if (m_rotationRunning) {
                if (HasSelection(*model)) {
                    const double angle
                        = AngleTo(m_rotationCentre, m_currentCell, AlignToGrid != 0) - m_rotationStartAngle;
                    // A failed turn raises a message only when the model names a refusal; a
                    // failure reporting Ok stays silent.
                    if (!model->RotateSelection(nullptr, angle, m_rotationCentre)
                        && model->GetEditRefusal() != LampPlacement::Ok)
                        refusal = kTurnLeavesGridKey;
                    // Lamps that moved can start or stop sharing a cell, so the overlap markers
                    // are recomputed.
                    FindOverlapCells();
                }
                m_rotationPreview.clear();
                m_rotationArmed = 0;
                m_rotationRunning = 0;
            } else if (!m_currentCell.SameCell(m_pressCell)) {
                if (!HasSelection(*model)) {
                    // A single lamp keeps its format and mask from the pressed cell and its layer
                    // from the model's lamp, so only its place changes.
                    CLPoint moved = m_currentCell;
                    moved.m_lampFormat = m_pressCell.m_lampFormat;
                    moved.m_masked = m_pressCell.m_masked;
                    if (model->IsValidPort(m_hitPort - 1)) {
                        const CLPoint& old = model->GetPort(m_hitPort - 1).GetPoint(m_hitLamp - 1);
                        moved.m_layer = old.m_layer;
                    }
                    if (!model->MovePoint(m_hitPort - 1, m_hitLamp - 1, moved)
                        && model->GetEditRefusal() != LampPlacement::Ok)
                        refusal = kMoveLeavesGridKey;
                } else {
                    if (!model->MoveSelectedPoints(m_pressCell, m_currentCell)
                        && model->GetEditRefusal() != LampPlacement::Ok)
                        refusal = kMoveLeavesGridKey;
                    m_movingLamp = 0;
                }
                FindOverlapCells();
            } else {
                if (m_editMode == 0)
                    ClickSelect();
                m_movingLamp = 0;
                if (m_rotationArmed) {
                    // The click's angle becomes the zero of the turn; later moves preview against
                    // it and the next release applies it.
                    m_rotationStartAngle = AngleTo(m_rotationCentre, m_currentCell, AlignToGrid != 0);
                    m_rotationArmed = 0;
                    m_rotationRunning = 1;
                } else if (m_straightenArmed) {
                    m_straightenArmed = 0;
                    if (HasSelection(*model)
                        && !model->StraightenPointRange(m_currentPort, m_straightenAnchor, m_currentCell)
                        && model->GetEditRefusal() != LampPlacement::Ok)
                        refusal = kMoveLeavesGridKey;
                    FindOverlapCells();
                }
            }
            // The view is repainted before the message so the user sees the lamps back where they
            // were.
            Redraw();
            if (refusal != 0)
                AfxGetUiHost().MessageBox(GetSafeHwnd(), GetLangText(L"LAYOUT", refusal), L"Solvane", MB_OK);
            later = true;
        } else {
            if (m_dragRectShown) {
                CXorPainter xor_(*this, RGB(255, 255, 255));
                xor_.Frame(m_prevDragRect);
                m_dragRectShown = 0;
            }
            if (m_editMode == 0) {
                const bool hadSelection = HasSelection(*model);
                // Ctrl adds the rectangle's lamps to the selection instead of replacing it.
                if (!m_ctrlHeld)
                    model->ClearSelection();
                const int n = SelectPointsInRect(CellSpan(m_pressCell, m_currentCell), *model);
                // The repaint happens only when lamps were selected now or before, since otherwise
                // nothing on screen changed.
                if (n > 0 || hadSelection)
                    Redraw();
            }
            later = true;
        }

        if (later && m_editMode == 1 && !m_movingLamp) {
            int added = 0;
            if (!m_shiftHeld) {
                if (!ManualTracing) {
                    const CRect span = CellSpan(m_pressCell, m_currentCell);
                    // A one-cell drag without grid alignment adds one lamp at the exact pointer
                    // position; anything larger is wired as a rectangle, this time into the model.
                    if (span.Width() == 1 && span.Height() == 1 && !AlignToGrid)
                        added = AddPointToPort(*model, m_currentPort, overlap, m_currentCell);
                    else
                        added = AddRectangleWiring(*model, m_wiringDirection, m_wiringAlternation, m_startCorner,
                            m_currentPort, overlap, nullptr, span.left, span.top, span.right, span.bottom);
                } else if (m_strokePort >= 0) {
                    EndTracingStroke();
                }
            } else {
                // A stroke under way is its own step, before the line; one
                // taken back for want of memory adds no line either.
                if (EndTracingStroke())
                    added = AddLineOfPoints(*model, m_currentPort, overlap, 0, nullptr, m_currentCell);
            }
            if (added > 0)
                UpdateAfterEdit();
            // After wiring, the rubber line starts fresh from the port's new last lamp.
            m_rubberLineShown = 0;
        }
    }

    // Move, insert and template flags last one gesture, so every release clears them.
    m_movingLamp = 0;
    m_insertArmed = 0;
    m_templateHit = 0;
    // m_prevClickCell is the anchor for Shift range selection, and it stays put after a range so
    // further Shift-clicks extend from the same place.
    if (!m_rangeSelected)
        m_prevClickCell = m_currentCell;
}

void CPannexView::ClickSelect()
{
    CLayoutData* model = GetModel();
    if (model == nullptr)
        return;
    // Ctrl selects at the cell without clearing. Shift selects the range from the previous click
    // and falls back to a single lamp when the range is empty.
    if (m_ctrlHeld) {
        SelectPointAt(*model, m_currentCell);
    } else if (m_shiftHeld) {
        if (SelectPointRange(*model, m_prevClickCell, m_currentCell) > 0)
            m_rangeSelected = 1;
        else
            SelectPointAt(*model, m_currentCell);
    } else if (!IsPointSelected(*model, m_currentCell.x, m_currentCell.y)) {
        // A plain click on an unselected lamp replaces the selection. One on a selected lamp keeps
        // it, so a following drag moves the whole selection.
        model->ClearSelection();
        SelectPointAt(*model, m_currentCell);
    }
    Redraw();
}

void CPannexView::OnLButtonDblClk(UINT, CPoint point)
{
    m_currentCell = PointFromClient(point);
    if (m_templateShown) {
        m_templateShown = 0;
        Redraw();
    }
    CLayoutData* model = GetModel();
    if (model == nullptr || m_editMode != 0)
        return;
    int port = 0;
    int lamp = 0;
    // A double click on a lamp makes its port, converted from 1-based, the current port, and
    // selects the whole port.
    if (model->FindPointAt(m_currentCell, port, lamp)) {
        m_currentPort = port - 1;
        NotifyTree(false);
        SelectPort(*model, m_currentPort);
        Redraw();
    }
}

// --- Right and middle buttons ------------------------------------------------------

void CPannexView::OnRButtonDown(UINT, CPoint point)
{
    m_rightDown = 1;
    // Each right press starts as a click until a move sets the flag again.
    m_movedSinceRight = 0;
    if (GetSafeHwnd() != nullptr)
        SetCapture();
    // Panning is measured from the press point.
    m_lastPan = point;
}

CPannexView::RightReleaseMenu CPannexView::FinishRightRelease(CPoint point)
{
    // Shared by the right and middle buttons: ends the pan, gives the mouse back, then decides
    // which menu, if any, opens.
    m_rightDown = 0;
    if (GetSafeHwnd() != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CLayoutData* model = GetModel();
    if (model == nullptr)
        return RightReleaseMenu::None;
    const CRect templ(m_copyBuffer.m_left, m_copyBuffer.m_top, m_copyBuffer.m_left + m_copyBuffer.m_width,
        m_copyBuffer.m_top + m_copyBuffer.m_height);
    // A still click on the shown template offers its menu unless the layout is locked; a drag over
    // it only pans.
    if (m_templateShown && templ.PtInRect(m_currentCell)) {
        m_templateHit = 0;
        if (m_movedSinceRight) {
            m_rubberLineShown = 0;
            return RightReleaseMenu::None;
        }
        return LayoutLock ? RightReleaseMenu::None : RightReleaseMenu::Template;
    }
    const bool overlap = m_settings.m_allowOverlap != 0;
    // A locked layout takes no counted line either.
    const int n = LayoutLock ? 0 : m_previewCount;
    if (m_shiftHeld && m_editMode == 1 && n >= 1) {
        int v = n;
        // The user picks how many of the n previewed lamps to keep, at most n. The difference, 6
        // when 4 of 10 are kept, goes where the preview calls pass 0.
        if (AskUnitNumber(this, n, v) && v > 0) {
            if (AddLineOfPoints(*model, m_currentPort, overlap, std::max(0, n - v), nullptr, m_currentCell) > 0)
                UpdateAfterEdit();
        }
        // The Shift state and preview are cleared so this counted line is not offered again by the
        // same release or move.
        m_shiftHeld = 0;
        m_previewCount = 0;
        Redraw();
        return RightReleaseMenu::None;
    }
    if (m_tabHeld && m_editMode == 1 && n >= 1) {
        int v = n;
        // Tab asks for any count and places that many lamps along the line to the cursor,
        // independent of the previewed count.
        if (AskUnitNumber(this, 16777215, v)) {
            if (AddPointsAlongLine(*model, m_currentPort, overlap, v, m_currentCell) > 0)
                UpdateAfterEdit();
        }
        m_tabHeld = 0;
        m_previewCount = 0;
        Redraw();
        return RightReleaseMenu::None;
    }
    (void)point;
    // A moved right press was a pan, so no menu opens.
    if (m_movedSinceRight) {
        m_rubberLineShown = 0;
        return RightReleaseMenu::None;
    }
    return RightReleaseMenu::Context;
}

void CPannexView::OnRButtonUp(UINT, CPoint point)
{
    const RightReleaseMenu menu = FinishRightRelease(point);
    if (menu == RightReleaseMenu::None)
        return;
    // Menus need screen coordinates, while the button message gives client ones.
    CPoint screen = point;
    if (GetSafeHwnd() != nullptr)
        ::ClientToScreen(m_hWnd, &screen);
    if (menu == RightReleaseMenu::Template)
        ShowTemplateMenu(screen);
    else
        OnContextMenu(this, screen);
}

void CPannexView::OnMButtonUp(UINT, CPoint point)
{
    // The middle button pans like the right one but never opens a menu.
    FinishRightRelease(point);
}
