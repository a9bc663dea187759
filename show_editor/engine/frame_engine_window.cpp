// The frame engine's window: creation of the preview canvas, start-up
// sizing, the output image, the canvas's size and place at the current zoom,
// the canvas commands of the document, panning with the right button and the
// view rectangle tracker.
#include "frame_engine.h"

#include "proj_set.h"
#include "show_messages.h"

#include <algorithm>

namespace {
constexpr UINT WM_ENGINE_UNUSED = WM_USER + 1008;
constexpr UINT kCanvasControlId = 0xFFFF;
} // namespace

// Routes the container's window messages to its handlers; WM_CANVAS_COMMAND carries a sub-command
// in wParam and its value in lParam, and the tracker messages arrive while the view rectangle is
// dragged or released.
BEGIN_MESSAGE_MAP(CCanvasContainer, CStatic)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_MESSAGE(WM_CANVAS_COMMAND, OnCanvasCommand)
ON_MESSAGE(WM_EXPORT_AVI, OnExportAvi)
ON_MESSAGE(WM_RECORD_OFFLINE, OnRecordOffline)
ON_MESSAGE(WM_NEXT_FRAME, OnNextFrame)
ON_MESSAGE(WM_STILL_PICTURE, OnStillPicture)
ON_MESSAGE(WM_TRACKER_DONE, OnTrackerDone)
ON_MESSAGE(WM_TRACKER_MOVED, OnTrackerMoved)
ON_MESSAGE(WM_ENGINE_UNUSED, OnUnusedCommand)
END_MESSAGE_MAP()

int CCanvasContainer::OnCreate(LPCREATESTRUCT create)
{
    if (CStatic::OnCreate(create) == -1)
        return -1;
    // The canvas starts at a placeholder rectangle; Relayout later moves and sizes it to the
    // zoomed frame. It is given m_frameMutex, the same lock RebuildFrameBuffers holds while the
    // output buffers are replaced. A failed creation returns -1, which aborts the container's own
    // creation; a null m_canvas lets creation go on without one.
    if (m_canvas != nullptr && !m_canvas->CreateCanvas(this, CRect(20, 20, 220, 220), kCanvasControlId, &m_frameMutex))
        return -1;
    return 0;
}

void CCanvasContainer::OnSize(UINT type, int cx, int cy)
{
    CStatic::OnSize(type, cx, cy);
    // Start-up sizing covers the first size messages only: calls with counts 0 to 5 just recentre,
    // count 6 also builds the output and loads the view, and the next call after the count reaches
    // 7 switches the sizing off for good.
    if (m_startupSizing == 0)
        return;
    if (m_startupSizeCount >= 7) {
        m_startupSizing = 0;
        return;
    }
    RelayoutCentred();
    if (m_startupSizeCount == 6 && m_document != nullptr) {
        RebuildFrameBuffers();
        {
            // The document lock is held only while the path is read and is released before the
            // background file is loaded.
            CSingleLock lock(&m_document->Mutex(), TRUE);
            if (ProjSet* settings = m_document->GetActiveSettings())
                m_backgroundPath = settings->m_backgroundImage;
        }
        if (m_canvas != nullptr)
            m_canvas->LoadBackground(m_backgroundPath);
        m_document->RefreshWindowTitle();
        m_document->BroadcastLanguageChanged();
        // The tracker starts out covering the canvas's whole client area.
        if (m_canvas != nullptr && m_canvas->GetWindow() != nullptr) {
            CRect client;
            m_canvas->GetWindow()->GetClientRect(&client);
            m_canvas->SetTrackerRect(client);
        }
    }
    ++m_startupSizeCount;
}

void CCanvasContainer::OnTimer(UINT_PTR id)
{
    if (id == kPlayTimerId)
        StepFrame();
    if (id == kComingSignTimerId) {
        // The coming-sign timer is killed first so it fires once; if the show is at rest, the
        // frame already shown is sought again.
        KillTimer(kComingSignTimerId);
        if (IsAtRest())
            SeekToFrame(m_shownFrame, false);
    }
    CStatic::OnTimer(id);
}

void CCanvasContainer::OnDestroy()
{
    CStatic::OnDestroy();
    // A recording or export that is still running would have its worker
    // post frames to a window that is gone: it ends here, its files closed.
    EndRunOnDestroy();
    StopPlay();
}

void CCanvasContainer::ReleaseOutput()
{
    // The old bitmap goes back into the memory DC before the DC is deleted, so the DIB section is
    // no longer selected when it is deleted.
    if (m_outputDC.GetSafeHdc() != nullptr) {
        if (m_oldOutputBitmap != nullptr)
            ::SelectObject(m_outputDC.GetSafeHdc(), m_oldOutputBitmap);
        m_outputDC.DeleteDC();
    }
    if (m_outputBitmap != nullptr)
        ::DeleteObject(m_outputBitmap);
    if (m_windowDC != nullptr)
        ::ReleaseDC(m_hWnd, m_windowDC);
    // The handles and the pixel pointer are reset so a second call does nothing and m_outputBits
    // never points into a freed section.
    m_outputBitmap = nullptr;
    m_oldOutputBitmap = nullptr;
    m_windowDC = nullptr;
    m_outputBits = nullptr;
    m_outputValid = false;
}

void CCanvasContainer::RebuildFrameBuffers()
{
    if (m_document == nullptr)
        return;
    {
        // The frame size is read under the document's lock and the buffers are replaced under the
        // frame lock, so the two locks are never held together here.
        CSingleLock lock(&m_document->Mutex(), TRUE);
        ProjSet& project = m_document->GetProjectSettings();
        m_frameWidth = project.m_width;
        m_frameHeight = project.m_height;
    }
    {
        CSingleLock lock(&m_frameMutex, TRUE);
        ReleaseOutput();
        // A zero or negative width or height leaves no output at all and m_outputValid false.
        if (m_frameWidth > 0 && m_frameHeight > 0) {
            m_windowDC = ::GetDC(m_hWnd);
            HDC memory = ::CreateCompatibleDC(m_windowDC);
            BITMAPINFO info {};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = m_frameWidth;
            // With a positive height the section is bottom-up: row 0 of m_outputBits is the bottom
            // line of the image, and each 32-bit pixel is one DWORD, so the buffer holds width ×
            // height DWORDs.
            info.bmiHeader.biHeight = m_frameHeight; // bottom-up
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* bits = nullptr;
            m_outputBitmap = ::CreateDIBSection(m_windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            // The window DC from GetDC stays in m_windowDC until ReleaseOutput. If the section
            // could not be made, the memory DC is deleted and the output stays invalid.
            if (memory != nullptr && m_outputBitmap != nullptr) {
                m_outputDC.Attach(memory);
                m_oldOutputBitmap = ::SelectObject(memory, m_outputBitmap);
                m_outputBits = static_cast<DWORD*>(bits);
                m_outputValid = true;
                ClearOutput(RGB(0, 0, 0));
            } else if (memory != nullptr) {
                ::DeleteDC(memory);
            }
        }
    }
    // A new frame size always recentres the canvas and marks the canvas's frame stale so it is
    // drawn again.
    m_fitOnRelayout = 1;
    RelayoutCentred();
    Invalidate();
    if (m_canvas != nullptr)
        m_canvas->SetFrameStale(TRUE);
}

void CCanvasContainer::Relayout(bool centred)
{
    if (m_document == nullptr)
        return;
    unsigned zoom = 400;
    int width = 0;
    int height = 0;
    {
        CSingleLock lock(&m_document->Mutex(), TRUE);
        if (ProjSet* settings = m_document->GetActiveSettings()) {
            width = settings->m_width;
            height = settings->m_height;
        }
        zoom = m_document->GetZoomPercent();
        // Layout types 0 to 3 force a one-pixel gap; any other type keeps the gap already set.
        if (m_dotLayoutType >= 0 && m_dotLayoutType <= 3)
            m_dotGap = 1;
        // Canvas size is the frame size at the zoom percent, plus above 100% one gap per dot: type
        // 2 only in height, type 3 only in width, others in both. Example: a 64×32 frame at 400%
        // with gap 1 and type 0 gives 256+64 = 320 by 128+32 = 160; type 2 gives 256 by 160.
        // Negative frame sizes count as 0.
        unsigned w = zoom * static_cast<unsigned>(std::max(0, width)) / 100;
        unsigned h = zoom * static_cast<unsigned>(std::max(0, height)) / 100;
        if (zoom > 100) {
            if (m_dotLayoutType == 2) {
                h += static_cast<unsigned>(m_dotGap * height);
            } else if (m_dotLayoutType == 3) {
                w += static_cast<unsigned>(m_dotGap * width);
            } else {
                w += static_cast<unsigned>(m_dotGap * width);
                h += static_cast<unsigned>(m_dotGap * height);
            }
        }
        m_canvasWidth = static_cast<int>(w);
        m_canvasHeight = static_cast<int>(h);
        m_frameWidth = width;
        m_frameHeight = height;
        m_document->SetDotGap(m_dotGap);
        m_document->RecomputeViewCanvasRects();
    }
    CWnd* canvas = m_canvas != nullptr ? m_canvas->GetWindow() : nullptr;
    if (canvas != nullptr && ::IsWindow(canvas->GetSafeHwnd())) {
        // Centred placement uses the container's client area and is skipped while the container is
        // hidden; a canvas larger than the client gets a negative left or top and overflows
        // equally on both sides.
        if (centred) {
            if (IsWindowVisible()) {
                CRect client;
                GetClientRect(&client);
                const int left = client.left + (client.Width() - m_canvasWidth) / 2;
                const int top = client.top + (client.Height() - m_canvasHeight) / 2;
                canvas->MoveWindow(left, top, m_canvasWidth, m_canvasHeight);
            }
        } else {
            // In-place placement keeps the canvas's present centre: the new rectangle is centred
            // on the old one.
            CRect present;
            canvas->GetWindowRect(&present);
            ScreenToClient(&present);
            const int left = present.left + (present.Width() - m_canvasWidth) / 2;
            const int top = present.top + (present.Height() - m_canvasHeight) / 2;
            if (present.Width() == m_canvasWidth && present.Height() == m_canvasHeight) {
                // The canvas must always see a size change.
                const int shrink = std::max(static_cast<int>(zoom / 100), 1);
                canvas->MoveWindow(
                    left, top, std::max(0, m_canvasWidth - shrink), std::max(0, m_canvasHeight - shrink));
            }
            canvas->MoveWindow(left, top, m_canvasWidth, m_canvasHeight);
        }
    }
    // The frame is handed to the canvas after it has its new size, and the canvas is then
    // repainted without erasing its background.
    HandFrameToCanvas();
    if (canvas != nullptr && ::IsWindow(canvas->GetSafeHwnd()))
        canvas->Invalidate(FALSE);
}

void CCanvasContainer::RelayoutCentred()
{
    Relayout(true);
}

void CCanvasContainer::RelayoutInPlace()
{
    Relayout(false);
}

LRESULT CCanvasContainer::OnCanvasCommand(WPARAM subCommand, LPARAM value)
{
    // Each command starts from in-place relayout; only CANVAS_ZOOM_CENTRE sets the flag back to 1
    // before relaying out. Width and height changes go through RebuildFrameBuffers, which always
    // recentres.
    m_fitOnRelayout = 0;
    auto relayout = [this] {
        if (m_fitOnRelayout != 0)
            RelayoutCentred();
        else
            RelayoutInPlace();
        Invalidate();
    };
    switch (static_cast<int>(subCommand)) {
    case CANVAS_SET_WIDTH:
    case CANVAS_SET_HEIGHT:
        RebuildFrameBuffers();
        break;
    case CANVAS_SET_FRAME_RATE:
        // The frame rate is changed only when the play state is 0. The old timer is killed and a
        // new one set at 1000/rate ms: 25 gives 40 ms, 30 gives 33 ms (truncated), and a rate of 0
        // or less falls back to 25.
        if (m_document != nullptr && m_document->GetPlayState() == 0) {
            KillTimer(kPlayTimerId);
            const int rate = static_cast<int>(value) > 0 ? static_cast<int>(value) : 25;
            m_playTimerId = SetTimer(kPlayTimerId, static_cast<UINT>(1000 / rate), nullptr);
        }
        break;
    case CANVAS_SET_DOT_LAYOUT:
        m_dotLayoutType = static_cast<int>(value);
        relayout();
        break;
    case CANVAS_SET_BACKGROUND:
        // A non-zero lParam points to a CString that is copied into m_backgroundPath; 0 reloads
        // the path already stored.
        if (value != 0)
            m_backgroundPath = *reinterpret_cast<const CString*>(value);
        if (m_canvas != nullptr)
            m_canvas->LoadBackground(m_backgroundPath);
        break;
    // A zoom step keeps the canvas centred where it is, which may be where a right-button drag
    // left it; the centre zoom puts it back in the middle.
    case CANVAS_ZOOM_STEP:
        m_zoomPercent = static_cast<int>(value);
        relayout();
        break;
    case CANVAS_ZOOM_CENTRE:
        m_zoomPercent = static_cast<int>(value);
        m_fitOnRelayout = 1;
        relayout();
        break;
    case CANVAS_REBUILD_DOT_MASK:
        if (m_canvas != nullptr)
            m_canvas->RebuildDotMask();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CCanvasContainer::OnUnusedCommand(WPARAM, LPARAM)
{
    return 0;
}

void CCanvasContainer::ResetCanvas()
{
    // Nothing is reset unless the container and the canvas window are both visible and there is a
    // document; the reset then reloads layout type and background from the project, returns to
    // 400% and recentres.
    if (!IsWindowVisible() || m_canvas == nullptr || m_canvas->GetWindow() == nullptr
        || !m_canvas->GetWindow()->IsWindowVisible() || m_document == nullptr)
        return;
    RebuildFrameBuffers();
    {
        CSingleLock lock(&m_document->Mutex(), TRUE);
        m_dotLayoutType = m_document->GetProjectSettings().m_layoutType;
        if (ProjSet* settings = m_document->GetActiveSettings())
            m_backgroundPath = settings->m_backgroundImage;
    }
    m_zoomPercent = 400;
    m_fitOnRelayout = 1;
    m_canvas->LoadBackground(m_backgroundPath);
    RelayoutCentred();
    Invalidate();
}

void CCanvasContainer::UpdateTrackerVisibility()
{
    if (m_document == nullptr || m_canvas == nullptr)
        return;
    bool locked = false;
    if (const NodeInfo* node = m_document->GetCurrentViewNode()) {
        SegmentList& segments = m_document->GetProjectSegments();
        // The node's parent and index are 1-based positions in the segment list and the segment's
        // views; out-of-range values, or no current node, leave the tracker shown. A view whose
        // area is locked hides it.
        if (node->m_parent >= 1 && node->m_parent <= segments.GetSize()) {
            QvSegmentGourp* segment = segments.GetAt(node->m_parent - 1);
            if (node->m_index >= 1 && node->m_index <= segment->m_views.GetSize())
                locked = segment->m_views.GetAt(node->m_index - 1)->m_areaLocked != 0;
        }
    }
    m_canvas->SetTrackerVisible(locked ? FALSE : TRUE);
    Invalidate();
}

// ---------------------------------------------------------------------------
// Mouse

void CCanvasContainer::OnRButtonDown(UINT flags, CPoint point)
{
    CWnd* canvas = m_canvas != nullptr ? m_canvas->GetWindow() : nullptr;
    if (canvas != nullptr) {
        CRect rect;
        canvas->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // A drag starts only when the press falls inside the canvas, measured in the container's
        // client coordinates. The tracker is hidden for the drag, and capture keeps mouse moves
        // arriving when the pointer leaves the container.
        if (rect.PtInRect(point)) {
            m_canvas->SetTrackerVisible(FALSE);
            Invalidate();
            m_dragOriginX = point.x;
            m_dragOriginY = point.y;
            m_rightDragging = 1;
            m_fitOnRelayout = 0;
            SetCapture();
        }
    }
    CStatic::OnRButtonDown(flags, point);
}

void CCanvasContainer::OnMouseMove(UINT flags, CPoint point)
{
    CWnd* canvas = m_canvas != nullptr ? m_canvas->GetWindow() : nullptr;
    if (m_rightDragging != 0 && canvas != nullptr) {
        CRect rect;
        canvas->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The canvas moves by the distance since the last move and the origin is then reset, so
        // each step adds only its own delta. Example: origin (100, 50), pointer at (110, 45)
        // shifts the canvas by 10 right and 5 up.
        rect.OffsetRect(point.x - m_dragOriginX, point.y - m_dragOriginY);
        canvas->MoveWindow(&rect);
        m_dragOriginX = point.x;
        m_dragOriginY = point.y;
    }
    CStatic::OnMouseMove(flags, point);
}

void CCanvasContainer::OnRButtonUp(UINT flags, CPoint point)
{
    // Every right-button release ends the drag and releases capture, also when no drag was
    // started.
    m_rightDragging = 0;
    ::ReleaseCapture();
    CStatic::OnRButtonUp(flags, point);
}

void CCanvasContainer::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd* canvas = m_canvas != nullptr ? m_canvas->GetWindow() : nullptr;
    if (canvas != nullptr && m_document != nullptr) {
        CPoint local = point;
        // Tracker hit tests work in the canvas's client coordinates, so the point is mapped from
        // the container into the canvas first.
        MapWindowPoints(m_hWnd, canvas->GetSafeHwnd(), &local, 1);
        // A press on the tracker turns on region editing, which OnTrackerMoved requires before it
        // shows the rectangle's text.
        if (m_canvas->TrackerHitTest(local) != -1)
            m_document->RegionEditing() = 1;
        const int handle = m_canvas->TrackerHandleHitTest(local);
        // Hit codes 0 to 8 are tracker handles and start a handle drag; -1 and other codes do not.
        // The window handle is copied first because the member cannot be read once the window is
        // gone.
        if (handle >= 0 && handle <= 8) {
            const HWND self = m_hWnd;
            m_canvas->TrackHandle(handle, local, TRUE);
            // The drag dispatches messages; should one have destroyed this
            // window, nothing of it is touched any more.
            if (!::IsWindow(self))
                return;
        }
        Invalidate();
    }
    CStatic::OnLButtonDown(flags, point);
}

BOOL CCanvasContainer::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    // Only the container's own window gets the tracker's cursor, and only when the canvas reports
    // that it set one.
    if (window == this && m_canvas != nullptr && m_canvas->SetTrackerCursor(this, hitTest))
        return TRUE;
    return CStatic::OnSetCursor(window, hitTest, message);
}

namespace {
CRect ClippedToCanvas(CPreviewCanvas* canvas)
{
    // The tracker rectangle is cut to the canvas's client area. Example: a tracker at (-10, 5,
    // 300, 200) on a 256×160 canvas becomes (0, 5, 256, 160). Without a canvas window the client
    // is (0, 0, 0, 0).
    CRect rect = canvas->GetTrackerTrueRect();
    CRect client(0, 0, 0, 0);
    if (canvas->GetWindow() != nullptr)
        canvas->GetWindow()->GetClientRect(&client);
    rect.left = std::max(rect.left, client.left);
    rect.top = std::max(rect.top, client.top);
    rect.right = std::min(rect.right, client.right);
    rect.bottom = std::min(rect.bottom, client.bottom);
    return rect;
}
} // namespace

LRESULT CCanvasContainer::OnTrackerMoved(WPARAM, LPARAM)
{
    if (m_document != nullptr && m_canvas != nullptr && m_document->RegionEditing() != 0)
        m_document->ShowTrackedRectText(ClippedToCanvas(m_canvas));
    return 0;
}

LRESULT CCanvasContainer::OnTrackerDone(WPARAM, LPARAM)
{
    if (m_document == nullptr || m_canvas == nullptr)
        return 0;
    // The document receives the clipped rectangle with the handle code of the drag. Region editing
    // then ends, the output is cleared to white, and the canvas is relaid out at its present
    // centre.
    m_document->ApplyTrackedViewRect(ClippedToCanvas(m_canvas), m_canvas->GetTrackerHandleCode());
    m_document->RegionEditing() = 0;
    ClearOutput(RGB(255, 255, 255));
    RelayoutInPlace();
    return 0;
}
