// The XOR pen the layout view draws its gesture feedback with (the cursor
// marker, rubber bands, the outline of a dragged copy): drawn twice, a
// shape is gone again.
#pragma once

#include <afxwin.h>

// An XOR painter on the view's client area; does nothing without a window.
class CXorPainter {
public:
    CXorPainter(CWnd& wnd, COLORREF colour)
        : m_hWnd(wnd.GetSafeHwnd())
    {
        if (m_hWnd == nullptr)
            return;
        m_dc = ::GetDC(m_hWnd);
        m_pen = ::CreatePen(PS_SOLID, 1, colour);
        m_oldPen = ::SelectObject(m_dc, m_pen);
        m_oldBrush = ::SelectObject(m_dc, ::GetStockObject(BLACK_BRUSH));
        m_oldRop = ::SetROP2(m_dc, R2_XORPEN);
    }
    ~CXorPainter()
    {
        if (m_dc == nullptr)
            return;
        ::SetROP2(m_dc, m_oldRop);
        ::SelectObject(m_dc, m_oldBrush);
        ::SelectObject(m_dc, m_oldPen);
        ::DeleteObject(m_pen);
        ::ReleaseDC(m_hWnd, m_dc);
    }
    CXorPainter(const CXorPainter&) = delete;
    CXorPainter& operator=(const CXorPainter&) = delete;

    void Ellipse(const CRect& r) const
    {
        if (m_dc != nullptr)
            ::Ellipse(m_dc, r.left, r.top, r.right, r.bottom);
    }
    void Line(CPoint a, CPoint b) const
    {
        if (m_dc == nullptr)
            return;
        ::MoveToEx(m_dc, a.x, a.y, nullptr);
        ::LineTo(m_dc, b.x, b.y);
    }
    void Frame(const CRect& r) const
    {
        if (m_dc == nullptr || r.IsRectEmpty())
            return;
        HGDIOBJ old = ::SelectObject(m_dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(m_dc, r.left, r.top, r.right, r.bottom);
        ::SelectObject(m_dc, old);
    }

private:
    HWND m_hWnd = nullptr;
    HDC m_dc = nullptr;
    HPEN m_pen = nullptr;
    HGDIOBJ m_oldPen = nullptr;
    HGDIOBJ m_oldBrush = nullptr;
    int m_oldRop = 0;
};
