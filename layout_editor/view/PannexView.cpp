// The layout view's state and coordinates (see PannexView.h).
#include "PannexView.h"

#include <algorithm>
#include <cmath>

#include "ControllerType.h"
#include "EditorSettings.h"
#include "LampTypeList.h"
#include "LayoutFileFormat.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "MainFrm.h"
#include "PannexApp.h"
#include "PannexEditResource.h"
#include "PannexResource.h"

// MFC creates the view at run time through this entry. The map below sends several commands to one
// shared update handler (OnUpdateLayoutEdit, OnUpdateSelectionEdit, OnUpdateSelectionTool), so
// each such group is enabled by the same rule.
IMPLEMENT_DYNCREATE(CPannexView, CView)

BEGIN_MESSAGE_MAP(CPannexView, CView)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CAPTURECHANGED()
ON_WM_KILLFOCUS()
ON_WM_CONTEXTMENU()
ON_WM_INITMENUPOPUP()
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
ON_COMMAND(ID_EDIT_CLEAR, OnEditDelete)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateLayoutEdit)
ON_COMMAND(ID_EDIT_PREVIEW, OnEditPreview)
ON_COMMAND(ID_EDIT_LAMP_NUMBERS, OnLampNumbers)
ON_UPDATE_COMMAND_UI(ID_EDIT_LAMP_NUMBERS, OnUpdateLampNumbers)
ON_COMMAND(ID_EDIT_CONNECTION_LINES, OnConnectionLines)
ON_UPDATE_COMMAND_UI(ID_EDIT_CONNECTION_LINES, OnUpdateConnectionLines)
ON_COMMAND(ID_EDIT_BACKGROUND, OnImportBackground)
ON_COMMAND(ID_EDIT_DELETE_BACKGROUND, OnDeleteBackground)
ON_COMMAND(ID_EDIT_PORT, OnEditPort)
ON_COMMAND(ID_EDIT_FINISH, OnFinish)
ON_COMMAND(ID_EDIT_INSERT_LAMP, OnInsert)
ON_UPDATE_COMMAND_UI(ID_EDIT_INSERT_LAMP, OnUpdateLayoutEdit)
ON_COMMAND(ID_EDIT_ROTATE, OnRotate)
ON_UPDATE_COMMAND_UI(ID_EDIT_ROTATE, OnUpdateSelectionEdit)
ON_COMMAND(ID_EDIT_SMOOTH_LINE, OnStraighten)
ON_UPDATE_COMMAND_UI(ID_EDIT_SMOOTH_LINE, OnUpdateSelectionEdit)
ON_COMMAND(ID_EDIT_MEASURE, OnMeasure)
ON_COMMAND(ID_EDIT_OVERLAP_POINTS, OnOverlapPoints)
ON_UPDATE_COMMAND_UI(ID_EDIT_OVERLAP_POINTS, OnUpdateSelectionEdit)
ON_COMMAND(ID_EDIT_HIDE_LAMPS, OnHideLamps)
ON_UPDATE_COMMAND_UI(ID_EDIT_HIDE_LAMPS, OnUpdateSelectionEdit)
ON_COMMAND(ID_EDIT_SHOW_LAMPS, OnShowLamps)
ON_UPDATE_COMMAND_UI(ID_EDIT_SHOW_LAMPS, OnUpdateSelectionEdit)
ON_COMMAND(ID_EDIT_LAYER, OnLayer)
ON_UPDATE_COMMAND_UI(ID_EDIT_LAYER, OnUpdateSelectionEdit)
ON_COMMAND(ID_EDIT_REVERSE_LAMPS, OnReverseLamps)
ON_UPDATE_COMMAND_UI(ID_EDIT_REVERSE_LAMPS, OnUpdateSelectionEdit)
ON_UPDATE_COMMAND_UI(ID_EDIT_ADJUST_TOOL, OnUpdateNotYetAvailable)
ON_COMMAND(ID_EDIT_LAMP_TYPE, OnChangeLampType)
ON_UPDATE_COMMAND_UI(ID_EDIT_LAMP_TYPE, OnUpdateSelectionEdit)
ON_COMMAND(ID_FILE_IMPORT_DXF, OnImportDxf)
ON_UPDATE_COMMAND_UI(ID_FILE_IMPORT_DXF, OnUpdateLayoutEdit)
ON_COMMAND(ID_FILE_EXPORT_DXF, OnExportDxf)
ON_COMMAND(ID_HELP_PROJECT_INFO, OnProjectInfo)
ON_COMMAND(ID_FILE_PROJECT_SETTINGS, OnProjectSettings)
ON_UPDATE_COMMAND_UI(ID_FILE_PROJECT_SETTINGS, OnUpdateLayoutEdit)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateSelectionTool)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateSelectionEdit)
ON_COMMAND(ID_EDIT_SAVE_TEMPLATE, OnSaveAsTemplate)
ON_UPDATE_COMMAND_UI(ID_EDIT_SAVE_TEMPLATE, OnUpdateSelectionTool)
ON_COMMAND_RANGE(ID_TEMPLATE_ROTATE_CW, ID_TEMPLATE_CLOSE, OnTemplateCommand)
ON_COMMAND(ID_EDIT_RULERS, OnRulers)
ON_UPDATE_COMMAND_UI(ID_EDIT_RULERS, OnUpdateLayoutEdit)
END_MESSAGE_MAP()

CPannexView::CPannexView()
    : m_previewBuffer(kMaxPortPoints)
{
    // The grid dots' colour.
    m_settings.m_swatchColour = RGB(0, 0, 255);
    // The project's lamp formats start with the default colour order, which
    // the settings dialogs list.
    if (LampTypeList.IsEmpty())
        LampTypeList.Add(L"RGB");
}

// Releases the background memory DC and its bitmap, the GDI handles the view keeps itself.
CPannexView::~CPannexView()
{
    ClearBackgroundImage();
}

// When the view belongs to a CPannexDoc, the document's layout is used; otherwise m_pDetachedModel
// is used, which may be null. Callers below therefore check for null.
CLayoutData* CPannexView::GetModel() const
{
    if (auto* doc = dynamic_cast<CPannexDoc*>(GetDocument()))
        return &doc->GetLayout();
    return m_pDetachedModel;
}

// False when there is no model; otherwise FindPointAt decides, and fills port and lamp with the
// indices it finds.
bool CPannexView::LampAtCurrentCell(int& port, int& lamp) const
{
    CLayoutData* model = GetModel();
    return model != nullptr && model->FindPointAt(m_currentCell, port, lamp);
}

namespace {

// A pixel or cell coordinate, truncated and held inside the range a
// rectangle can carry (with room for the arithmetic of its users).
int ClampToInt(double v)
{
    // Half the int range, so the sum of two clamped values still fits an int. C++ casts truncate
    // toward zero: 2.7 gives 2 and -2.7 gives -2.
    constexpr double kLimit = 0x3FFFFFFF;
    // Written as a negated comparison so a NaN also falls to the lower end.
    if (!(v > -kLimit))
        return -0x3FFFFFFF;
    return v < kLimit ? static_cast<int>(v) : 0x3FFFFFFF;
}

} // namespace

// The grid is zoom pixels per cell, centred in the client area and then shifted by pan. Example:
// client 800x600, zoom 10, layout 40x30 give a 400x300 grid at left 200, top 150, so the rect is
// (200,150,600,450).
CRect CPannexView::LayoutRectInClient(int clientWidth, int clientHeight, double zoom, CPoint pan)
{
    // Worked out in doubles: a large zoom on the largest grid, or a pan far
    // off, must not overflow the pixel coordinates.
    const int wp = ClampToInt(zoom * LayoutWidth);
    const int hp = ClampToInt(zoom * LayoutHeight);
    const long long left = pan.x + (static_cast<long long>(clientWidth) - wp) / 2;
    const long long top = pan.y + (static_cast<long long>(clientHeight) - hp) / 2;
    const int l = ClampToInt(static_cast<double>(left));
    const int t = ClampToInt(static_cast<double>(top));
    return CRect(l, t, ClampToInt(static_cast<double>(l) + wp), ClampToInt(static_cast<double>(t) + hp));
}

// Turns a client pixel into a cell plus a position normalised to the layout rect. It then snaps to
// a lamp lying within half a cell on both normalised axes. The first such lamp, in port order, is
// returned whole, with its own cell.
CLPoint CPannexView::PointFromClient(CPoint client) const
{
    const CRect rect = LayoutRectInClient();
    const double dx = static_cast<double>(client.x) - rect.left;
    const double dy = static_cast<double>(client.y) - rect.top;
    const double z = m_zoom > 0 ? m_zoom : 1.0;
    const double wp = static_cast<double>(rect.right) - rect.left;
    const double hp = static_cast<double>(rect.bottom) - rect.top;
    CLPoint result;
    // Subtracting 1 left of or above the grid stops truncation from folding small negative offsets
    // onto cell 0. Example: dx -3 at zoom 10 gives 0 - 1 = -1.
    result.x = ClampToInt(dx / z) - (dx < 0 ? 1 : 0);
    result.y = ClampToInt(dy / z) - (dy < 0 ? 1 : 0);
    // A collapsed rect leaves the normalised position at 0 and skips the lamp search.
    result.m_normX = wp > 0 ? dx / wp : 0.0;
    result.m_normY = hp > 0 ? dy / hp : 0.0;
    const CLayoutData* model = GetModel();
    if (model == nullptr || wp <= 0 || hp <= 0)
        return result;
    // Half a cell in normalised units. At zoom 10 with a 400-pixel-wide grid, one cell is 1/40, so
    // tx is 0.0125.
    const double tx = 0.5 * z / wp;
    const double ty = 0.5 * z / hp;
    for (int p = 0; p < model->GetPortCount(); ++p) {
        const LayoutPort& port = model->GetPort(p);
        // A lamp within half a cell lies in a neighbouring cell at most, so
        // a port whose cells are all further away is passed over.
        const CRect& b = port.GetBounds();
        const long long x = result.x;
        const long long y = result.y;
        // Empty ports are skipped, and so are ports whose bounds, widened by two cells, miss the
        // cell under the pixel. Long long keeps the widening from overflowing.
        if (port.GetCount() == 0 || x < b.left - 2LL || x > b.right + 2LL || y < b.top - 2LL || y > b.bottom + 2LL)
            continue;
        for (int i = 0; i < port.GetCount(); ++i) {
            const CLPoint& lamp = port.GetPoint(i);
            if (std::fabs(lamp.m_normX - result.m_normX) < tx && std::fabs(lamp.m_normY - result.m_normY) < ty)
                return lamp;
        }
    }
    return result;
}

// The cell at the top-left corner of the visible part of the layout. When the layout starts left
// of or above the client area, the client origin is used instead.
CLPoint CPannexView::FirstVisibleCell() const
{
    const CRect rect = LayoutRectInClient();
    // rect.left and rect.top are LONG, hence 0L.
    CLPoint cell = PointFromClient(CPoint(std::max(0L, rect.left), std::max(0L, rect.top)));
    // A layout panned wholly out of sight: its nearest cell.
    const int lastX = std::max(LayoutWidth - 1, 0);
    const int lastY = std::max(LayoutHeight - 1, 0);
    // Example: LayoutWidth 40 and cell.x 45 give cell 39 with m_normX 39.5/40 = 0.9875, the cell's
    // centre.
    if (cell.x < 0 || cell.x > lastX) {
        cell.x = std::clamp(static_cast<int>(cell.x), 0, lastX);
        cell.m_normX = LayoutWidth > 0 ? (cell.x + 0.5) / LayoutWidth : 0.0;
    }
    if (cell.y < 0 || cell.y > lastY) {
        cell.y = std::clamp(static_cast<int>(cell.y), 0, lastY);
        cell.m_normY = LayoutHeight > 0 ? (cell.y + 0.5) / LayoutHeight : 0.0;
    }
    return cell;
}

// Sets pan so that the given cell lies under the client point, then redraws. This is the same
// centring that ZoomStep does after a zoom change.
void CPannexView::PanToPoint(const CPoint& cell, CPoint client, bool moveCursor)
{
    const double z = m_zoom;
    const int wp = static_cast<int>(z * LayoutWidth);
    const int hp = static_cast<int>(z * LayoutHeight);
    const int ox = (m_clientWidth - wp) / 2;
    const int oy = (m_clientHeight - hp) / 2;
    // Puts the cell's left and top edge at the client point; truncation can leave it one pixel
    // off.
    m_pan.x = client.x - static_cast<int>(cell.x * z + ox);
    m_pan.y = client.y - static_cast<int>(cell.y * z + oy);
    const CLPoint under = PointFromClient(client);
    // When truncation leaves the point one cell past the target, the layout moves one cell
    // further.
    if (under.x > cell.x)
        m_pan.x = static_cast<int>(m_pan.x + z);
    if (under.y > cell.y)
        m_pan.y = static_cast<int>(m_pan.y + z);
    // Moving the layout back half a cell puts the point at the cell's centre rather than its edge.
    m_pan.x = static_cast<int>(m_pan.x - z / 2);
    m_pan.y = static_cast<int>(m_pan.y - z / 2);
    Redraw();
    // The mouse follows only on request and only when the window exists.
    if (moveCursor && GetSafeHwnd() != nullptr) {
        POINT screen = client;
        ::ClientToScreen(m_hWnd, &screen);
        ::SetCursorPos(screen.x, screen.y);
    }
}

// Turns a flat port index into a 1-based controller number and port number by subtracting each
// controller's port count. Example: counts {8,8,4} and index 10 give 10-8 = 2 at the second
// controller, so controller 2, port 3. Index 25 passes the first two controllers, is left with 9
// at the last, and gives controller 4, port 10. An empty list gives controller 1, port index+1.
void CPannexView::BarToCardPort(int portIndex, int& controller, int& port) const
{
    const CControllerList& counts = m_settings.m_controllers;
    const int n = static_cast<int>(counts.GetSize());
    int remaining = portIndex;
    int passed = 0;
    // An index beyond the last controller is counted from the last
    // controller's first port.
    while (passed < n && remaining >= counts.GetAt(passed)) {
        if (passed == n - 1) {
            ++passed;
            break;
        }
        remaining -= counts.GetAt(passed);
        ++passed;
    }
    controller = passed + 1;
    port = remaining + 1;
}

// Sets the global grid size, moves the lamps, fits the zoom and clears the pan. It does not write
// model->m_width or m_height; the callers shown set those afterwards.
void CPannexView::ResizeLayout(int width, int height)
{
    CLayoutData* model = GetModel();
    if (model == nullptr)
        return;
    // A layout without width or height has no fit zoom; a side beyond the
    // largest grid no reader or dialog lets through.
    if (width < 1 || height < 1 || width > kMaxLayoutSide || height > kMaxLayoutSide)
        return;
    LayoutWidth = width;
    LayoutHeight = height;
    // The project settings refuse a scaling that would take lamps where no
    // layout can keep them; should another caller ask for one, the lamps
    // keep their cells.
    if (model->ResizeLamps(width, height, m_scaleToPage != 0) != LampPlacement::Ok)
        model->ResizeLamps(width, height, false);
    // The fit zoom is the smaller of the two ratios, so the whole grid shows. Example: client
    // 800x600 with a 100x30 grid gives zx 8, zy 20, so zoom 8.
    const double zx = static_cast<double>(m_clientWidth) / width;
    const double zy = static_cast<double>(m_clientHeight) / height;
    m_zoom = std::min(zy, zx);
    if (m_zoom <= 0)
        m_zoom = 1.0; // no client area yet
    // ZoomStep uses this as the point where zooming out stops on its way down from a larger zoom.
    m_fitZoom = m_zoom;
    m_pan = CPoint(0, 0);
}

void CPannexView::OnLayoutLoaded()
{
    // Makes OnInitialUpdate skip the new-project set-up. OnInitialUpdate sets the flag back to 0
    // at its end.
    m_loadedFile = 1;
    SetEditMode(0);
    // The list panel and the overview show the new layout.
    if (CMainFrame* frame = GetPannexFrame())
        frame->OnLayoutLoaded();
}

void CPannexView::ZoomAt(short delta, int x, int y)
{
    // The cursor marker is drawn only while AlignToGrid is non-zero.
    ZoomStep(delta, x, y, AlignToGrid != 0);
}

// Zoom steps by whole units above 1 and by 0.1 below, between a floor of 0.2 and a ceiling of 151.
// The cell under the mouse is then kept at (x, y), as PanToPoint does.
void CPannexView::ZoomStep(short delta, int x, int y, bool marker)
{
    const double z = m_zoom;
    double next = z;
    if (delta > 0) {
        if (z >= 151)
            return;
        next = z >= 1 ? z + 1 : z + 0.1;
        // Past the fit zoom, zoom lands on odd whole values. With a fit of 3.5: 4 goes to 5, then
        // 5 goes to 6, which becomes 7.
        if (next > m_fitZoom && next > 1) {
            const int t = static_cast<int>(next);
            next = (t % 2 != 0) ? t : t + 1;
        }
    } else {
        if (z <= 0.2)
            return;
        next = z > 1.9 ? z - 1 : z - 0.1;
        // Zooming out across the fit zoom stops on it. Example: zoom 3.8 with a fit of 3.5 would
        // step to 2.8 but gives 3.5.
        if (z > m_fitZoom && next < m_fitZoom)
            next = m_fitZoom;
    }
    m_zoom = next;
    // The layout's origin at the new zoom with no pan, as the base for the pan below.
    const CRect origin = LayoutRectInClient(m_clientWidth, m_clientHeight, next, CPoint(0, 0));
    // m_currentCell is used, not a fresh hit test at (x, y), so the cell last tracked stays under
    // the mouse.
    const CLPoint cell = m_currentCell;
    m_pan.x = x - static_cast<int>(cell.x * next + origin.left);
    m_pan.y = y - static_cast<int>(cell.y * next + origin.top);
    const CLPoint under = PointFromClient(CPoint(x, y));
    if (under.x > cell.x)
        m_pan.x = static_cast<int>(m_pan.x + next);
    if (under.y > cell.y)
        m_pan.y = static_cast<int>(m_pan.y + next);
    m_pan.x = static_cast<int>(m_pan.x - next / 2);
    m_pan.y = static_cast<int>(m_pan.y - next / 2);
    Redraw();
    if (marker)
        DrawCursorMarker();
}

// Draws a red-outlined circle at least one pixel wide on the current cell, at once through a
// client DC. The flag is set even when there is no window yet.
void CPannexView::DrawCursorMarker()
{
    m_cursorMarkerShown = 1;
    if (GetSafeHwnd() == nullptr)
        return;
    const CRect L = LayoutRectInClient();
    const int left = static_cast<int>(L.left + m_currentCell.x * m_zoom);
    const int top = static_cast<int>(L.top + m_currentCell.y * m_zoom);
    const int side = std::max(static_cast<int>(m_zoom), 1);
    CClientDC dc(this);
    HDC h = dc.GetSafeHdc();
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(h, pen);
    HGDIOBJ oldBrush = ::SelectObject(h, ::GetStockObject(BLACK_BRUSH));
    // In XOR mode a second draw at the same place erases the marker. The black brush XORs to no
    // change, so only the outline shows.
    const int oldRop = ::SetROP2(h, R2_XORPEN);
    ::Ellipse(h, left, top, left + side, top + side);
    ::SetROP2(h, oldRop);
    ::SelectObject(h, oldBrush);
    ::SelectObject(h, oldPen);
    ::DeleteObject(pen);
}

// Mode numbers outside 0 .. kEditModeCount-1 are ignored. Modes 0 and 1 reset the ports' wiring
// marks, and mode 1 marks the current port. Mode 0 also disarms rotation and straightening. Modes
// 2 and 3 hide the template. Every accepted mode clears the selection, the lamp move and the armed
// insert, then redraws.
void CPannexView::SetEditMode(int mode)
{
    if (mode < 0 || mode >= kEditModeCount)
        return;
    // A click means something else from here: a press under way ends.
    EndPress();
    m_editMode = static_cast<BYTE>(mode);
    CLayoutData* model = GetModel();
    if (mode == 0 || mode == 1) {
        if (model != nullptr) {
            for (int p = 0; p < model->GetPortCount(); ++p)
                model->GetPort(p).m_wiringMark = 0;
            if (mode == 1 && model->IsValidPort(m_currentPort))
                model->GetPort(m_currentPort).m_wiringMark = 1;
        }
        if (mode == 0) {
            m_rotationArmed = 0;
            m_rotationRunning = 0;
            m_rotationPreview.clear();
            m_straightenArmed = 0;
        }
    } else if (mode == 2 || mode == 3) {
        m_templateShown = 0;
    }
    if (model != nullptr)
        model->ClearSelection();
    m_movingLamp = 0;
    m_insertArmed = 0;
    Redraw();
}

// The port is recorded as current even outside mode 0 or when it is invalid. Only mode 0 with a
// valid port selects it and makes it the model's active port. Nothing is recorded without a
// document.
void CPannexView::SelectBar(int port)
{
    CLayoutData* model = GetModel();
    if (model == nullptr || GetDocument() == nullptr)
        return;
    m_currentPort = port;
    if (m_editMode != 0 || !model->IsValidPort(port))
        return;
    model->ClearSelection();
    SelectPort(*model, port);
    model->m_activePort = port;
    RedrawSelection();
}

void CPannexView::ShowTemplate(bool show)
{
    // Showing goes through SetEditMode(0), which leaves m_templateShown set, because only modes 2
    // and 3 clear it.
    m_templateShown = show ? 1 : 0;
    if (show)
        SetEditMode(0);
    else
        Redraw();
}

void CPannexView::Redraw()
{
    RepaintNow(false);
}

void CPannexView::RedrawSelection()
{
    RepaintNow(true);
}

// Paints at once through a client DC, with no invalidation and no wait for WM_PAINT. A full paint
// also notifies the frame, which the selection-only path does too.
void CPannexView::RepaintNow(bool selectionOnly)
{
    if (GetSafeHwnd() != nullptr) {
        CClientDC dc(this);
        if (selectionOnly)
            DrawSelectionChange(&dc);
        else
            DrawLayout(&dc);
        if (CMainFrame* frame = GetPannexFrame())
            frame->OnViewRedrawn();
    }
    // The paint covered the cursor marker and the rubber line.
    m_cursorMarkerShown = 0;
    m_rubberLineShown = 0;
    // The drag outline is restored only after a full paint.
    if (!selectionOnly)
        RestoreDragOutline();
}

void CPannexView::OnDraw(CDC* pDC)
{
    if (GetModel() == nullptr)
        return;
    DrawLayout(pDC);
    if (CMainFrame* frame = GetPannexFrame())
        frame->OnViewRedrawn();
    RestoreDragOutline();
}

BOOL CPannexView::OnEraseBkgnd(CDC*)
{
    // The drawing covers the whole client area.
    return TRUE;
}

// The client size feeds every zoom and pan calculation. The layout is fitted only while zoom and
// fit zoom both still hold 1.0 and the window has an area.
void CPannexView::OnSize(UINT, int cx, int cy)
{
    m_clientWidth = cx;
    m_clientHeight = cy;
    CLayoutData* model = GetModel();
    // The first size of the window fits the layout into it.
    if (model != nullptr && m_zoom == 1.0 && m_fitZoom == 1.0 && cx > 0 && cy > 0)
        ResizeLayout(model->m_width, model->m_height);
}

void CPannexView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Only this start's set-up dialog counts: a Cancel at an earlier one
    // says nothing of this layout.
    m_startSetupCancelled = false;
    CLayoutData* model = GetModel();
    CPannexApp* app = GetPannexApp();
    if (model == nullptr || app == nullptr)
        return;
    // The hidden run takes its grid, port and channel counts from the command-line values kept by
    // the app, and builds the ports at once without showing a dialog.
    if (app->m_bHidden) {
        // The generated-grid run: the project comes from the command line,
        // the display and wiring options from the settings dialog's defaults.
        const CProjSetDlg& defaults = m_projSetDlg;
        m_scaleToPage = defaults.m_bScaleToPage;
        AlignToGrid = defaults.m_bAlignToGrid;
        m_settings.m_showGrid = defaults.m_bShowGrid;
        m_settings.m_allowOverlap = defaults.m_bOverlap;
        m_settings.m_allowMaxLamps = defaults.m_bAllowMax;
        m_settings.m_randomColours = defaults.m_bRandomColours;
        m_settings.m_swatchColour = defaults.m_crColour;
        m_settings.m_doubleSided = defaults.m_bDoubleSided;
        m_settings.m_dataOffset = defaults.m_nDataOffset;
        const int width = app->m_nWidth;
        const int height = app->m_nHeight;
        ResizeLayout(width, height);
        LampTypeList.RemoveAll();
        LampTypeList.Add(L"RGB");
        m_settings.m_lampFormat = L"RGB";
        model->m_width = width;
        model->m_height = height;
        const int ports = std::max(app->m_nPortsPerController, 1);
        m_settings.m_portsPerController = ports;
        m_settings.m_channelsPerPort = app->m_nChannelsPerPort;
        m_settings.m_lampsPerPort = app->m_nChannelsPerPort;
        // One controller for each block of ports rows, capped and at least 1. Example: height 100
        // with 8 ports gives (100+7)/8 = 13, capped at 5, so 40 ports.
        int controllers = (height + ports - 1) / ports;
        controllers = std::min(controllers, app->m_nControllerCap);
        controllers = std::max(controllers, 1);
        CString type;
        type.Format(L"%d%s %d%s", ports, GetLangText(L"LAYOUT", 169).GetString(), app->m_nChannelsPerPort,
            GetLangText(L"LAYOUT", 170).GetString());
        m_settings.m_controllerModel = type;
        m_controllerTypes.Add(type);
        // The controller list is set only when the ports could be made.
        if (model->ResetPorts(controllers * ports, std::max(m_settings.m_lampsPerPort, 1), L"RGB", 0))
            m_settings.SetControllers(controllers, ports);
        return;
    }
    if (!m_coordinateTip && GetSafeHwnd() != nullptr) {
        // The coordinate tip lives as long as the view; mouse moves show it
        // while the project asks for it.
        auto tip = std::make_unique<CShowPointDlg>();
        if (tip->CreateIn(this)) {
            POINT centre = { m_clientWidth / 2, m_clientHeight / 2 };
            ::ClientToScreen(m_hWnd, &centre);
            tip->SetWindowPos(nullptr, centre.x, centre.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_coordinateTip = std::move(tip);
        }
    }
    // A fresh project is set up only when nothing was loaded and no file was named.
    if (!m_loadedFile && !app->m_bFileNamed) {
        // The command line's size applies to the first start only.
        if (app->m_nWidth != 0 && app->m_nHeight != 0) {
            LayoutWidth = app->m_nWidth;
            LayoutHeight = app->m_nHeight;
            // Zeroing makes a later new document keep the current grid size.
            app->m_nWidth = 0;
            app->m_nHeight = 0;
        }
        m_settings.m_controllerModel = FormatControllerType(app->m_nPortsPerController, GetLangText(L"LAYOUT", 169),
            app->m_nChannelsPerPort, GetLangText(L"LAYOUT", 170));
        m_currentPort = 0;
        if (LightBoxMode)
            SetupLightBoxProject();
        else
            SetupProject(false);
    }
    if (!m_loadedFile && !app->m_bFileNamed && !app->m_strDxfPath.IsEmpty()) {
        // A drawing named on the command line is imported once.
        const CString dxf = app->m_strDxfPath;
        app->m_strDxfPath.Empty();
        ImportDxf(dxf);
    }
    m_loadedFile = 0;
}

// The old bitmap is selected back before the DC is deleted, and the bitmap is deleted only after
// it leaves the DC. Nulling the handles makes a second call do nothing.
void CPannexView::ClearBackgroundImage()
{
    if (m_bkDC != nullptr) {
        ::SelectObject(m_bkDC, m_bkOldBitmap);
        ::DeleteDC(m_bkDC);
        m_bkDC = nullptr;
    }
    if (m_bkBitmap != nullptr) {
        ::DeleteObject(m_bkBitmap);
        m_bkBitmap = nullptr;
    }
    m_bkWidth = m_bkHeight = 0;
}

// The background is replaced by a DIB-section copy, so the caller's bitmap stays its own. A
// failure leaves no background at all, because the old one is cleared first.
bool CPannexView::SetBackgroundImage(HBITMAP bitmap)
{
    ClearBackgroundImage();
    BITMAP info = {};
    if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof(info), &info) == 0)
        return false;
    auto copy = static_cast<HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (copy == nullptr)
        return false;
    m_bkDC = ::CreateCompatibleDC(nullptr);
    if (m_bkDC == nullptr) {
        ::DeleteObject(copy);
        return false;
    }
    m_bkBitmap = copy;
    m_bkOldBitmap = ::SelectObject(m_bkDC, m_bkBitmap);
    m_bkWidth = info.bmWidth;
    // A top-down bitmap reports a negative height.
    m_bkHeight = std::abs(info.bmHeight);
    return true;
}

namespace {

// Where the crop puts each lamp: moved by the smallest normalised x and y
// over all lamps to the grid's first cell, its cell following.
struct CropPlan {
    // Starting values far above any normalised position, so the first lamp sets the minimum.
    double minX = 100000.0;
    double minY = 100000.0;
    double w = 1;
    double h = 1;

    explicit CropPlan(const CLayoutData& model)
        : w(LayoutWidth)
        , h(LayoutHeight)
    {
        for (int p = 0; p < model.GetPortCount(); ++p) {
            const LayoutPort& port = model.GetPort(p);
            for (int i = 0; i < port.GetCount(); ++i) {
                minX = std::min(minX, port.GetPoint(i).m_normX);
                minY = std::min(minY, port.GetPoint(i).m_normY);
            }
        }
    }
    // The lamp with the smallest x goes to the centre of cell 0. Example: w 40 and min 0.3 move a
    // lamp at 0.55 to 0.2625, which is cell 10.
    double X(const CLPoint& lamp) const { return lamp.m_normX - minX + 0.5 / w; }
    double Y(const CLPoint& lamp) const { return lamp.m_normY - minY + 0.5 / h; }
};

} // namespace

// True when a crop would change any lamp's cell or stored normalised position, or the grid size.
// Positions are compared as EncodeNormalised writes them, so differences finer than the file keeps
// do not count. With no lamps, only a 1x1 grid counts as unchanged.
bool CropChangesLayout(const CLayoutData& model)
{
    const CropPlan plan(model);
    int maxX = 0;
    int maxY = 0;
    for (int p = 0; p < model.GetPortCount(); ++p) {
        const LayoutPort& port = model.GetPort(p);
        for (int i = 0; i < port.GetCount(); ++i) {
            const CLPoint& lamp = port.GetPoint(i);
            const double fx = plan.X(lamp);
            const double fy = plan.Y(lamp);
            const int x = static_cast<int>(fx * plan.w);
            const int y = static_cast<int>(fy * plan.h);
            // What a save writes of the lamp: its cell and its normalised
            // position as stored.
            if (x != lamp.x || y != lamp.y || EncodeNormalised(fx) != EncodeNormalised(lamp.m_normX)
                || EncodeNormalised(fy) != EncodeNormalised(lamp.m_normY))
                return true;
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    return maxX + 1 != model.m_width || maxY + 1 != model.m_height || maxX + 1 != LayoutWidth
        || maxY + 1 != LayoutHeight;
}

// False, with nothing changed, when a lamp's new cell would lie outside 0 .. kMaxSuiteGridSide-1.
// Otherwise the lamps move to the top-left and the grid shrinks to fit them.
bool CropLayoutToLamps(CPannexView& view, CLayoutData& model)
{
    // A layout already cropped keeps its history and its mark.
    if (!CropChangesLayout(model))
        return true;
    const CropPlan plan(model);
    const double w = plan.w;
    const double h = plan.h;
    // Lamps far off the grid would give a grid the show editor and the
    // preview cannot load: every new cell is checked before any lamp moves.
    auto croppedX = [&](const CLPoint& lamp) { return plan.X(lamp); };
    auto croppedY = [&](const CLPoint& lamp) { return plan.Y(lamp); };
    auto onSuiteGrid = [](double cell) { return cell >= 0.0 && cell < kMaxSuiteGridSide; };
    for (int p = 0; p < model.GetPortCount(); ++p) {
        const LayoutPort& port = model.GetPort(p);
        for (int i = 0; i < port.GetCount(); ++i) {
            const CLPoint& lamp = port.GetPoint(i);
            if (!onSuiteGrid(croppedX(lamp) * w) || !onSuiteGrid(croppedY(lamp) * h))
                return false;
        }
    }
    // The crop is not undone, and the steps before it would put lamps back
    // on cells it moved: the history ends here, as a resize ends it.
    model.ClearUndoHistory();
    int maxX = 0;
    int maxY = 0;
    for (int p = 0; p < model.GetPortCount(); ++p) {
        LayoutPort& port = model.GetPort(p);
        for (int i = 0; i < port.GetCount(); ++i) {
            CLPoint& lamp = port.EditPoint(i);
            lamp.m_normX = croppedX(lamp);
            lamp.m_normY = croppedY(lamp);
            // Cells come from the grid size before the crop, held in the plan.
            lamp.x = static_cast<int>(lamp.m_normX * w);
            lamp.y = static_cast<int>(lamp.m_normY * h);
            maxX = std::max<int>(maxX, lamp.x);
            maxY = std::max<int>(maxY, lamp.y);
        }
        // The bounds that PointFromClient's hit test relies on follow the moved lamps.
        port.UpdateBounds();
    }
    // With scaling off, ResizeLayout leaves the cropped lamps on their cells instead of scaling
    // them again.
    view.m_scaleToPage = 0;
    view.ResizeLayout(maxX + 1, maxY + 1);
    // ResizeLayout does not write the model's size, so it is set here.
    model.m_width = maxX + 1;
    model.m_height = maxY + 1;
    // The lamps moved and the size changed: the layout needs saving.
    model.SetModified(true);
    view.Redraw();
    return true;
}
