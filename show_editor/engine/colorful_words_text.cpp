// Text image pieces of the colourful-words renderer: the text extent, and the
// plain, mask and outline glyph drawings, horizontal and vertical.
#include "colorful_words_render.h"

#include "colorful_words_support.h"
#include "drawing_helpers.h"

#include <cstdlib>
#include <vector>

namespace wordsrender {

CWordsFontSelection::CWordsFontSelection(HDC hDC, const LOGFONTW& font)
    : m_hDC(hDC)
{
    LOGFONTW description = font;
    // Non-antialiased quality keeps glyph edges in the text colour alone, with no blended edge
    // pixels in the images that the raster steps later combine.
    description.lfQuality = NONANTIALIASED_QUALITY;
    m_font = ::CreateFontIndirectW(&description);
    // The font is selected only when both the device context and the new font exist, so a failed
    // font creation leaves the device context's font unchanged.
    if (m_hDC != nullptr && m_font != nullptr)
        m_old = ::SelectObject(m_hDC, m_font);
}

// The previous font is put back before the created font is deleted, because GDI does not free a
// font while it is still selected into a device context.
CWordsFontSelection::~CWordsFontSelection()
{
    if (m_old != nullptr)
        ::SelectObject(m_hDC, m_old);
    if (m_font != nullptr)
        ::DeleteObject(m_font);
}

CWordsImage::CWordsImage(int width, int height)
{
    // A zero or negative size returns before the width and height are set.
    if (width <= 0 || height <= 0)
        return;
    if (!m_dc.CreateCompatibleDC(nullptr))
        return;
    m_bitmap = CreateDib32(width, height);
    // If the bitmap cannot be made, the memory device context just created is deleted again, so
    // nothing is left half-built.
    if (m_bitmap == nullptr) {
        m_dc.DeleteDC();
        return;
    }
    m_old = ::SelectObject(m_dc, m_bitmap);
    m_width = width;
    m_height = height;
}

CWordsImage::~CWordsImage()
{
    // No bitmap means the constructor stopped early and there is nothing to unselect or free;
    // otherwise the original bitmap is selected back before the device context and the bitmap are
    // deleted.
    if (m_bitmap == nullptr)
        return;
    ::SelectObject(m_dc, m_old);
    m_dc.DeleteDC();
    ::DeleteObject(m_bitmap);
}

CString WordsInOrder(const CString& text, BOOL reverse)
{
    if (!reverse)
        return text;
    // Reversal works on characters, so "ABC" becomes "CBA".
    CString reversed = text;
    reversed.MakeReverse();
    return reversed;
}

int WordsYFix(const LOGFONTW& font)
{
    // A negative lfHeight is a character height, hence the absolute value: -48 gives 1 and -16
    // gives 0. Callers subtract the result from y, so glyphs of fonts taller than 20 pixels are
    // drawn one pixel higher.
    return std::abs(font.lfHeight) > 20 ? 1 : 0;
}

} // namespace wordsrender

using namespace wordsrender;

namespace {

// The eight neighbours an outline is drawn at; a shadow uses the first two.
const POINT kStrokeOffsets[8]
    = { { 1, 0 }, { 1, 1 }, { 0, 1 }, { -1, 1 }, { -1, 0 }, { -1, -1 }, { 0, -1 }, { 1, -1 } };

int StrokeOffsetCount(int strokeType)
{
    // Type 2 uses only the offsets (1, 0) and (1, 1); every other type uses all eight.
    return strokeType == 2 ? 2 : 8;
}

CRect TextClipOf(CDC* pDC)
{
    CRect clip(0, 0, 0, 0);
    pDC->GetClipBox(&clip);
    return clip;
}

// The whole string in one call, every character advanced by one cell width.
void TextRow(CDC* pDC, int x, int y, const CString& text, int cellWidth)
{
    // Each character is advanced by the same cell width whatever its own width. For example, a
    // 300-pixel image with 3 characters gives 100 pixels per character.
    std::vector<INT> advances(static_cast<size_t>(text.GetLength()), cellWidth);
    // No rectangle is given, so nothing is filled behind the glyphs.
    ::ExtTextOutW(
        pDC->GetSafeHdc(), x, y, 0, nullptr, text.GetString(), static_cast<UINT>(text.GetLength()), advances.data());
}

// One character per cell down the column: ASCII characters centred in the
// column, every other character at the stroke's inset.
void TextColumn(CDC* pDC, const CRect& clip, int stroke, int dx, int dy, const CString& text)
{
    const int n = text.GetLength();
    // The text must not be empty, since it divides by its length; every caller returns earlier on
    // empty text.
    const int cellHeight = clip.Height() / n;
    for (int i = 0; i < n; ++i) {
        const wchar_t ch = text[i];
        int x = stroke;
        if (ch < 128) {
            SIZE own {};
            ::GetTextExtentPoint32W(pDC->GetSafeHdc(), &ch, 1, &own);
            // For example, a 60-pixel column and a 20-pixel-wide 'A' put the glyph at x = 20.
            x = (clip.Width() - own.cx) / 2;
        }
        ::TextOutW(pDC->GetSafeHdc(), x + dx, stroke + i * cellHeight + dy, &ch, 1);
    }
}

// The plain glyphs, horizontal or vertical.
int DrawPlain(const CString& text, const LOGFONTW& font, int stroke, COLORREF textColor, BOOL reverse,
    COLORREF background, CDC* pDC, bool vertical)
{
    if (text.IsEmpty() || pDC == nullptr)
        return 0;
    const CString order = WordsInOrder(text, reverse);
    const CRect clip = TextClipOf(pDC);
    // With a white background and a stroke, the image is not filled, so the glyphs land on
    // whatever the image already holds.
    if (!(background == RGB(255, 255, 255) && stroke != 0))
        pDC->FillSolidRect(&clip, background);
    const CWordsFontSelection selection(pDC->GetSafeHdc(), font);
    pDC->SetTextColor(textColor);
    // A transparent background mode changes only the glyph pixels, not the cell around them.
    pDC->SetBkMode(TRANSPARENT);
    if (vertical)
        TextColumn(pDC, clip, stroke, 0, 0, order);
    else
        TextRow(pDC, stroke, stroke - WordsYFix(font), order, clip.Width() / order.GetLength());
    return 1;
}

int DrawMask(const CString& text, const LOGFONTW& font, int stroke, BOOL reverse, CDC* pDC, bool vertical)
{
    if (text.IsEmpty() || pDC == nullptr)
        return 0;
    const CString order = WordsInOrder(text, reverse);
    const CRect clip = TextClipOf(pDC);
    const CWordsFontSelection selection(pDC->GetSafeHdc(), font);
    // The glyphs are drawn black with no fill. In a later OR step (SRCPAINT), these black glyphs
    // take the pixels of the other image, while the areas around them keep their own colour.
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    if (vertical)
        TextColumn(pDC, clip, stroke, 0, 0, order);
    else
        TextRow(
            pDC, stroke > 0 ? stroke - 1 : stroke, stroke - WordsYFix(font), order, clip.Width() / order.GetLength());
    return 1;
}

// Widens the one-pixel outline to the stroke: the union of the picture
// shifted 1 .. stroke - 1 pixels along every outline direction. The picture
// itself is not part of the union, so where no shifted copy reaches the
// result is black.
void ThickenStroke(CDC* pDC, const CRect& clip, int stroke, int offsets)
{
    CWordsImage thick(clip.Width(), clip.Height());
    if (!thick.IsValid())
        return;
    // A stroke of 3 with eight offsets ORs 16 copies, at distances 1 and 2 in each direction; a
    // shadow with a stroke of 3 uses 4 copies.
    for (int o = 0; o < offsets; ++o)
        for (int k = 1; k <= stroke - 1; ++k)
            thick.DC()->BitBlt(k * kStrokeOffsets[o].x, k * kStrokeOffsets[o].y, clip.Width(), clip.Height(), pDC,
                clip.left, clip.top, SRCPAINT);
    pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), thick.DC(), 0, 0, SRCCOPY);
}

int DrawStroke(const CString& text, int stroke, int strokeType, COLORREF background, COLORREF strokeColor, BOOL reverse,
    const LOGFONTW& font, CDC* pDC, bool vertical)
{
    if (text.IsEmpty() || pDC == nullptr)
        return 0;
    const CString order = WordsInOrder(text, reverse);
    const CRect clip = TextClipOf(pDC);
    // The glyph is drawn only at the offset positions, never at the centre, so the result is a
    // one-pixel ring in the stroke colour around each glyph shape.
    pDC->FillSolidRect(&clip, background);
    const int offsets = StrokeOffsetCount(strokeType);
    {
        const CWordsFontSelection selection(pDC->GetSafeHdc(), font);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(strokeColor);
        const int yfix = WordsYFix(font);
        for (int o = 0; o < offsets; ++o) {
            const int dx = kStrokeOffsets[o].x;
            const int dy = kStrokeOffsets[o].y;
            if (vertical)
                TextColumn(pDC, clip, stroke, dx, dy, order);
            else
                TextRow(pDC, stroke + dx, stroke + dy - yfix, order, clip.Width() / order.GetLength());
        }
    }
    // A stroke of 1 keeps the one-pixel ring as it is.
    if (stroke > 1)
        ThickenStroke(pDC, clip, stroke, offsets);
    return 1;
}

// The extent of the glyph U+4F60 in the font, on a screen device context.
CSize CellGlyphExtent(const LOGFONTW& font)
{
    // One fixed character is measured, and that size serves as the cell for every character, ASCII
    // or not.
    SIZE glyph {};
    const HDC screen = ::GetDC(nullptr);
    // Without a screen device context, the cell is 0 by 0.
    if (screen == nullptr)
        return CSize(0, 0);
    {
        const CWordsFontSelection selection(screen, font);
        const wchar_t wide = 0x4F60;
        ::GetTextExtentPoint32W(screen, &wide, 1, &glyph);
    }
    ::ReleaseDC(nullptr, screen);
    return CSize(glyph.cx, glyph.cy);
}

} // namespace

int WordsStrokeWidth(const ProgramColorFulWords& program)
{
    // Stroke type 0 means no outline, so the stored width is then ignored.
    return program.m_strokeType != 0 ? program.m_strokeWidth : 0;
}

CSize GetWordsTextExtent(const LOGFONTW& font, const CString& text, int stroke)
{
    if (text.IsEmpty())
        return CSize(10, 10);
    const CSize g = CellGlyphExtent(font);
    // For example, a 48 by 48 glyph with a stroke of 2 and 3 characters gives a 156 by 52 image;
    // empty text gives 10 by 10.
    return CSize((g.cx + 2 * stroke) * text.GetLength(), g.cy + 2 * stroke);
}

CSize GetWordsTextExtentVertical(const LOGFONTW& font, const CString& text, int stroke)
{
    if (text.IsEmpty())
        return CSize(10, 10);
    const CSize g = CellGlyphExtent(font);
    // With the same numbers, the column is 52 wide and 156 high.
    return CSize(g.cx + 2 * stroke, (g.cy + 2 * stroke) * text.GetLength());
}

int DrawWordsPlain(const CString& text, const LOGFONTW& font, int stroke, COLORREF textColor, BOOL reverse,
    COLORREF background, CDC* pDC)
{
    // The public drawings differ only in the orientation flag; their signatures match the
    // WordsPrimitives table that the renderer picks from.
    return DrawPlain(text, font, stroke, textColor, reverse, background, pDC, false);
}

int DrawWordsPlainVertical(const CString& text, const LOGFONTW& font, int stroke, COLORREF textColor, BOOL reverse,
    COLORREF background, CDC* pDC)
{
    return DrawPlain(text, font, stroke, textColor, reverse, background, pDC, true);
}

int DrawWordsMask(const CString& text, const LOGFONTW& font, int stroke, BOOL reverse, CDC* pDC)
{
    return DrawMask(text, font, stroke, reverse, pDC, false);
}

int DrawWordsMaskVertical(const CString& text, const LOGFONTW& font, int stroke, BOOL reverse, CDC* pDC)
{
    return DrawMask(text, font, stroke, reverse, pDC, true);
}

int DrawWordsStroke(const CString& text, int stroke, int strokeType, COLORREF background, COLORREF strokeColor,
    BOOL reverse, const LOGFONTW& font, CDC* pDC)
{
    return DrawStroke(text, stroke, strokeType, background, strokeColor, reverse, font, pDC, false);
}

int DrawWordsStrokeVertical(const CString& text, int stroke, int strokeType, COLORREF background, COLORREF strokeColor,
    BOOL reverse, const LOGFONTW& font, CDC* pDC)
{
    return DrawStroke(text, stroke, strokeType, background, strokeColor, reverse, font, pDC, true);
}
