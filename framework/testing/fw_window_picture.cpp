// Pictures of windows for the dialog galleries.
#include "fw_window_picture.h"

#include "fw_testing.h"

namespace fwtest {

namespace {

// Enumeration callback: on the first visible child that still has an update region, it sets the
// bool that lParam points to and stops the walk.
BOOL CALLBACK NoteUnpainted(HWND child, LPARAM unpainted)
{
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(unpainted) = true;
        return FALSE;
    }
    return TRUE;
}

// The window and every child of it have painted what they show.
bool HasPainted(HWND wnd)
{
    // A hidden window counts as unpainted, so a wait on HasPainted goes on until the window is
    // shown.
    if (!::IsWindowVisible(wnd) || ::GetUpdateRect(wnd, nullptr, FALSE))
        return false;
    bool unpainted = false;
    ::EnumChildWindows(wnd, NoteUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

} // namespace

// Copies the client area from the window's own device context into a top-down 32-bit DIB. On a
// null window, an empty client area or a failed DIB, no pixels are kept. GdiFlush makes sure the
// copy has finished before the bits are read.
CWindowPixels::CWindowPixels(HWND wnd)
{
    RECT client {};
    if (wnd == nullptr || !::GetClientRect(wnd, &client) || client.right <= 0 || client.bottom <= 0)
        return;
    const int w = client.right;
    const int h = client.bottom;
    HDC dc = ::GetDC(wnd);
    HDC mem = ::CreateCompatibleDC(dc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h; // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp != nullptr && bits != nullptr) {
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        ::GdiFlush();
        ::SelectObject(mem, old);
        const auto* p = static_cast<const BYTE*>(bits);
        m_pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (size_t i = 0; i < m_pixels.size(); ++i)
            m_pixels[i] = RGB(p[i * 4 + 2], p[i * 4 + 1], p[i * 4]);
        m_size = CSize(w, h);
    }
    if (bmp != nullptr)
        ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(wnd, dc);
}

COLORREF CWindowPixels::At(int x, int y) const
{
    // Coordinates are client coordinates; anything outside the picture reads as CLR_INVALID.
    if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy)
        return CLR_INVALID;
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_size.cx) + static_cast<size_t>(x)];
}

int CWindowPixels::Count(const CRect& rect, COLORREF colour) const
{
    CRect inside;
    // The rectangle is clipped to the picture first: on a 100 by 100 picture, (-5, -5, 10, 10)
    // counts at most the 10 by 10 pixels inside.
    inside.IntersectRect(rect, CRect(CPoint(0, 0), m_size));
    int count = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            count += At(x, y) == colour ? 1 : 0;
    return count;
}

// The same capture, taken from the screen at the rectangle's screen position; an empty rectangle
// keeps no pixels.
CScreenPicture::CScreenPicture(const RECT& r)
    : m_rect(r)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0)
        return;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h; // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp != nullptr && bits != nullptr) {
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(mem, 0, 0, w, h, screen, m_rect.left, m_rect.top, SRCCOPY);
        ::GdiFlush();
        ::SelectObject(mem, old);
        const auto* p = static_cast<const BYTE*>(bits);
        m_pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (size_t i = 0; i < m_pixels.size(); ++i)
            m_pixels[i] = RGB(p[i * 4 + 2], p[i * 4 + 1], p[i * 4]);
    }
    if (bmp != nullptr)
        ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
}

COLORREF CScreenPicture::At(int x, int y) const
{
    // Takes screen coordinates; PtInRect leaves out the right and bottom edges, which matches the
    // captured size.
    if (m_pixels.empty() || !m_rect.PtInRect(CPoint(x, y)))
        return CLR_INVALID;
    const auto row = static_cast<size_t>(y - m_rect.top);
    return m_pixels[row * static_cast<size_t>(m_rect.Width()) + static_cast<size_t>(x - m_rect.left)];
}

double ShownOnScreen(HWND wnd)
{
    // Compares what the window draws for itself with what the screen shows at its client area. A
    // 200 by 100 client with 15000 matching pixels gives 0.75.
    const CWindowPixels own(wnd);
    const CSize size = own.Size();
    if (size.cx <= 0 || size.cy <= 0)
        return 0.0;
    POINT origin {};
    ::ClientToScreen(wnd, &origin);
    const CScreenPicture screen(CRect(origin, size));
    long long same = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            same += own.At(x, y) == screen.At(origin.x + x, origin.y + y) ? 1 : 0;
    return static_cast<double>(same) / (static_cast<double>(size.cx) * static_cast<double>(size.cy));
}

// An empty result means the window is shown in front. The checks run in order: shown with a
// nonempty frame, above every window in under, found by hit testing, and changing the screen from
// before. before needs to cover the frame, because pixels outside it read as CLR_INVALID and count
// as changed.
CString WhyNotShownInFront(HWND wnd, const std::vector<HWND>& under, const CScreenPicture& before)
{
    CString why;
    CRect rect;
    if (!::IsWindowVisible(wnd) || !::GetWindowRect(wnd, &rect) || rect.IsRectEmpty())
        return L"it is not shown";
    for (HWND other : under) {
        if (!IsAbove(wnd, other)) {
            WCHAR title[128] = L"";
            ::GetWindowTextW(other, title, 128);
            why.Format(L"\"%ls\" lies above it in the window order", title);
            return why;
        }
    }
    // A grid of points inside its frame: the window system must find it (or
    // a control of it) at each.
    for (int i = 1; i < 8; ++i) {
        for (int j = 1; j < 4; ++j) {
            // Seven columns at eighths of the width and three rows at quarters of the height give
            // 21 points; on an 800-pixel-wide frame the columns lie 100 to 700 pixels in.
            const CPoint at(rect.left + rect.Width() * i / 8, rect.top + rect.Height() * j / 4);
            HWND found = ::WindowFromPoint(at);
            if (found != nullptr && ::GetAncestor(found, GA_ROOT) != wnd) {
                WCHAR title[128] = L"";
                ::GetWindowTextW(::GetAncestor(found, GA_ROOT), title, 128);
                why.Format(L"the window system finds \"%ls\" at (%ld, %ld)", title, at.x, at.y);
                return why;
            }
        }
    }
    // What the screen shows: a window covered there leaves the picture of
    // what lay under it as it was; one shown changes nearly all of it (a
    // few pixels of its text may match what was there).
    const CScreenPicture now(rect);
    long long changed = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            changed += now.At(x, y) != before.At(x, y) ? 1 : 0;
    const double share = static_cast<double>(changed) / (static_cast<double>(rect.Width()) * rect.Height());
    // With 10000 pixels of which 7000 changed, the share is 0.7 and the message says over 30%.
    if (share < 0.8)
        why.Format(
            L"the screen shows over %d%% of it what it showed there before", static_cast<int>(100 * (1 - share)));
    return why;
}

// The window is made topmost and stays so afterward. The wait for painting is scaled by the time
// factor, and the capture is taken from the screen at the window's frame.
BOOL SaveWindowPicture(HWND wnd, const CString& path)
{
    // A modal dialog is asked for its picture from its first message, before
    // its loop has shown and painted it: the picture waits for both.
    ::SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpUntil([wnd] { return HasPainted(wnd); }, 3000);
    // What was painted reaches the screen once the thread has been idle.
    for (int round = 0; round < 3; ++round) {
        ::Sleep(100);
        PumpPending();
    }
    RECT r;
    ::GetWindowRect(wnd, &r);
    return SaveScreenPicture(r, path);
}

BOOL SaveScreenPicture(const RECT& r, const CString& path)
{
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return FALSE;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A positive height makes the DIB bottom-up, which is the row order a BMP file stores, so the
    // bits are written out unchanged.
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    BOOL written = FALSE;
    if (bmp != nullptr && bits != nullptr) {
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        ::SelectObject(mem, old);
        // Rows are padded to whole 4-byte units: a width of 101 takes 303 bytes and is stored in
        // 304.
        const DWORD stride = ((w * 3 + 3) / 4) * 4;
        const DWORD size = stride * h;
        BITMAPFILEHEADER fh = {};
        fh.bfType = 0x4D42;
        // The pixels follow the two headers directly, because a 24-bit picture has no color table.
        fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
        fh.bfSize = fh.bfOffBits + size;
        CFile file;
        if (file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
            file.Write(&fh, sizeof(fh));
            file.Write(&bi.bmiHeader, sizeof(bi.bmiHeader));
            file.Write(bits, size);
            file.Close();
            written = TRUE;
        }
    }
    if (bmp != nullptr)
        ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return written;
}

namespace {

// The path is shared with the timer procedure; a second request before the timer fires replaces
// the first path.
CString g_openMenuPicture;

// A timer procedure is __stdcall on 32-bit Windows, which a lambda is not.
void CALLBACK SaveOpenMenuPicture(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    // The timer is killed first so that the save runs once. EndMenu then closes the menu, so the
    // menu's own loop returns to the test.
    if (HWND open = ::FindWindowW(L"#32768", nullptr))
        SaveWindowPicture(open, g_openMenuPicture);
    ::EndMenu();
}

} // namespace

// A thread timer, with no window, fires about 300 ms later. It has to be set on the thread that
// then opens the menu, whose loop dispatches the timer's message while the menu is open.
void SaveOpenMenuPictureSoon(const CString& path)
{
    g_openMenuPicture = path;
    ::SetTimer(nullptr, 0, 300, SaveOpenMenuPicture);
}

} // namespace fwtest
