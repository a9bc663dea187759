// CPoint, CSize and CRect: the Win32 POINT, SIZE and RECT with the
// framework's members. Rectangle operations use the user32 functions, so
// empty and normalised rectangles behave exactly as Windows defines them.
#pragma once

#include <windows.h>

class CSize;
class CRect;

// Derives from the Win32 POINT struct, so a CPoint can be passed wherever an API takes POINT or
// POINT*, and its x and y are the struct's own fields.
class CPoint : public tagPOINT {
public:
    CPoint() noexcept
        : tagPOINT { 0, 0 }
    {
    }
    CPoint(int initX, int initY) noexcept
        : tagPOINT { initX, initY }
    {
    }
    CPoint(POINT initPt) noexcept
        : tagPOINT(initPt)
    {
    }
    CPoint(SIZE initSize) noexcept
        : tagPOINT { initSize.cx, initSize.cy }
    {
    }
    // From a packed mouse-message LPARAM (signed 16-bit x and y). windowsx.h
    // is not used: its macros clash with member names such as SubclassWindow.
    explicit CPoint(LPARAM dwPoint) noexcept
        : tagPOINT { static_cast<short>(LOWORD(dwPoint)), static_cast<short>(HIWORD(dwPoint)) }
    {
    }

    void Offset(int xOffset, int yOffset) noexcept
    {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) noexcept { Offset(point.x, point.y); }
    void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) noexcept
    {
        x = X;
        y = Y;
    }

    bool operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const noexcept { return !(*this == point); }
    void operator+=(SIZE size) noexcept { Offset(size); }
    void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) noexcept { Offset(point); }
    void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }
    CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
    // Declared here but defined at the end of the file, because returning a CSize or CRect by
    // value needs those classes to be complete.
    inline CSize operator-(POINT point) const noexcept;
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CSize : public tagSIZE {
public:
    CSize() noexcept
        : tagSIZE { 0, 0 }
    {
    }
    CSize(int initCX, int initCY) noexcept
        : tagSIZE { initCX, initCY }
    {
    }
    CSize(SIZE initSize) noexcept
        : tagSIZE(initSize)
    {
    }
    CSize(POINT initPt) noexcept
        : tagSIZE { initPt.x, initPt.y }
    {
    }
    // Low word cx, high word cy, both signed 16-bit.
    explicit CSize(DWORD dwSize) noexcept
        : tagSIZE { static_cast<short>(LOWORD(dwSize)), static_cast<short>(HIWORD(dwSize)) }
    {
    }

    bool operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const noexcept { return !(*this == size); }
    void operator+=(SIZE size) noexcept
    {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size) noexcept
    {
        cx -= size.cx;
        cy -= size.cy;
    }
    void SetSize(int CX, int CY) noexcept
    {
        cx = CX;
        cy = CY;
    }
    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    CPoint operator+(POINT point) const noexcept { return CPoint(cx + point.x, cy + point.y); }
    CPoint operator-(POINT point) const noexcept { return CPoint(cx - point.x, cy - point.y); }
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CRect : public tagRECT {
public:
    CRect() noexcept
        : tagRECT { 0, 0, 0, 0 }
    {
    }
    CRect(int l, int t, int r, int b) noexcept
        : tagRECT { l, t, r, b }
    {
    }
    CRect(const RECT& srcRect) noexcept
        : tagRECT(srcRect)
    {
    }
    // Dereferences lpSrcRect straight away, so it must point to a valid RECT.
    CRect(LPCRECT lpSrcRect) noexcept
        : tagRECT(*lpSrcRect)
    {
    }
    // The size is added to the point, so a negative size gives right < left or bottom < top, which
    // IsRectEmpty then reports as empty.
    CRect(POINT point, SIZE size) noexcept
        : tagRECT { point.x, point.y, point.x + size.cx, point.y + size.cy }
    {
    }
    CRect(POINT topLeft, POINT bottomRight) noexcept
        : tagRECT { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y }
    {
    }

    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(right - left, bottom - top); }
    // Returns a reference that aliases left and top as one CPoint, relying on RECT placing them in
    // the same order as POINT's x and y, so assigning through it moves the corner in place.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division truncates toward zero: left = -3, right = 0 gives x = -1, not -2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void SwapLeftRight() noexcept { SwapLeftRight(this); }
    static void SwapLeftRight(LPRECT lpRect) noexcept
    {
        LONG temp = lpRect->left;
        lpRect->left = lpRect->right;
        lpRect->right = temp;
    }

    // These conversions let a CRect be handed directly to Win32 functions that take RECT* or const
    // RECT*.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // Windows counts a rectangle as empty when right <= left or bottom <= top, so (5,5,5,5) is
    // empty while IsRectNull is false for it.
    BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Follows the Windows rule: points on the left and top edges are inside, points on the right
    // and bottom edges are not.
    BOOL PtInRect(POINT point) const noexcept { return ::PtInRect(this, point); }

    // Stores the coordinates as given without normalising them.
    void SetRect(int x1, int y1, int x2, int y2) noexcept { ::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept
    {
        ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) noexcept { ::CopyRect(this, lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const noexcept { return ::EqualRect(this, lpRect); }

    void InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) noexcept { ::InflateRect(this, size.cx, size.cy); }
    // The RECT's fields are read as four per-side amounts, not as a rectangle: left and top push
    // those sides outward, right and bottom grow those sides.
    void InflateRect(LPCRECT lpRect) noexcept { InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    void InflateRect(int l, int t, int r, int b) noexcept
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Shrinks both sides on each axis by the same amount, so a width of 10 deflated by x = 3
    // leaves 4.
    void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) noexcept { ::InflateRect(this, -size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect) noexcept { DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    void DeflateRect(int l, int t, int r, int b) noexcept
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
    void OffsetRect(SIZE size) noexcept { ::OffsetRect(this, size.cx, size.cy); }
    void OffsetRect(POINT point) noexcept { ::OffsetRect(this, point.x, point.y); }
    void MoveToY(int y) noexcept
    {
        // Height() must be read before top changes: top = 10, bottom = 30, MoveToY(5) gives bottom
        // 25; assigning top first would measure height 25 and leave bottom at 30.
        bottom = Height() + y;
        top = y;
    }
    void MoveToX(int x) noexcept
    {
        // Width() is taken before left is overwritten, for the same reason as in MoveToY.
        right = Width() + x;
        left = x;
    }
    void MoveToXY(int x, int y) noexcept
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }

    // Swaps sides so that left <= right and top <= bottom.
    void NormalizeRect() noexcept
    {
        if (left > right)
            SwapLeftRight();
        if (top > bottom) {
            LONG temp = top;
            top = bottom;
            bottom = temp;
        }
    }

    // When the rectangles do not overlap, Windows sets this to the empty rectangle (0,0,0,0) and
    // returns FALSE.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::IntersectRect(this, lpRect1, lpRect2); }
    // Windows ignores an empty source here, so the union with an empty rectangle is just the other
    // one.
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::UnionRect(this, lpRect1, lpRect2); }
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept
    {
        // Windows only cuts a piece away when the result is still one rectangle, that is when
        // lpRectSrc2 spans a whole side of lpRectSrc1; otherwise this becomes a copy of
        // lpRectSrc1.
        return ::SubtractRect(this, lpRectSrc1, lpRectSrc2);
    }

    CRect& operator=(const RECT& srcRect) noexcept
    {
        ::CopyRect(this, &srcRect);
        return *this;
    }
    // All four coordinates must match; two differently placed empty rectangles still compare
    // unequal.
    bool operator==(const RECT& rect) const noexcept { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const RECT& rect) const noexcept { return !(*this == rect); }
    void operator+=(POINT point) noexcept { OffsetRect(point); }
    void operator+=(SIZE size) noexcept { OffsetRect(size); }
    // Like InflateRect(LPCRECT), this treats the right-hand rectangle as per-side margins, and -=
    // removes the same margins.
    void operator+=(LPCRECT lpRect) noexcept { InflateRect(lpRect); }
    void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) noexcept { DeflateRect(lpRect); }
    // Passing this as both destination and source lets Windows intersect in place; no overlap
    // leaves (0,0,0,0).
    void operator&=(const RECT& rect) noexcept { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) noexcept { ::UnionRect(this, this, &rect); }

    CRect operator+(POINT pt) const noexcept
    {
        CRect rect(*this);
        rect.OffsetRect(pt);
        return rect;
    }
    CRect operator-(POINT pt) const noexcept
    {
        CRect rect(*this);
        rect.OffsetRect(-pt.x, -pt.y);
        return rect;
    }
    CRect operator+(SIZE size) const noexcept
    {
        CRect rect(*this);
        rect.OffsetRect(size);
        return rect;
    }
    CRect operator-(SIZE size) const noexcept
    {
        CRect rect(*this);
        rect.OffsetRect(-size.cx, -size.cy);
        return rect;
    }
    CRect operator+(LPCRECT lpRect) const noexcept
    {
        CRect rect(*this);
        rect.InflateRect(lpRect);
        return rect;
    }
    CRect operator-(LPCRECT lpRect) const noexcept
    {
        CRect rect(*this);
        rect.DeflateRect(lpRect);
        return rect;
    }
    // The result starts as (0,0,0,0), so it stays null when the two rectangles do not overlap.
    CRect operator&(const RECT& rect2) const noexcept
    {
        CRect rect;
        ::IntersectRect(&rect, this, &rect2);
        return rect;
    }
    CRect operator|(const RECT& rect2) const noexcept
    {
        CRect rect;
        ::UnionRect(&rect, this, &rect2);
        return rect;
    }
};

inline CSize CPoint::operator-(POINT point) const noexcept
{
    return CSize(x - point.x, y - point.y);
}
// Copies the rectangle, then moves it by the point's x and y, so point + &rect shifts rect without
// changing it.
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept
{
    CRect rect(lpRect);
    rect.OffsetRect(x, y);
    return rect;
}
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept
{
    CRect rect(lpRect);
    rect.OffsetRect(-x, -y);
    return rect;
}
// The size acts as an offset here, exactly as in the CPoint overloads above.
inline CRect CSize::operator+(const RECT* lpRect) const noexcept
{
    CRect rect(lpRect);
    rect.OffsetRect(cx, cy);
    return rect;
}
inline CRect CSize::operator-(const RECT* lpRect) const noexcept
{
    CRect rect(lpRect);
    rect.OffsetRect(-cx, -cy);
    return rect;
}
