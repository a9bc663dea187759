// The horizontal colourful-words effects: cell drawing, moving in and out,
// typing, dropping, scrolling, flashing and the scattered fragments.
#include "colorful_words_effects.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The rectangle starts empty, so a failed GetClipBox leaves an empty clip.
CRect EffectsClipOf(CDC* pDC)
{
    CRect clip(0, 0, 0, 0);
    pDC->GetClipBox(&clip);
    return clip;
}

// Divides in float and rounds up: 10 and 3 give 4, and 0 gives 0.
int CeilQuotient(int numerator, int denominator)
{
    return static_cast<int>(std::ceil(static_cast<float>(numerator) / static_cast<float>(denominator)));
}

// Block side of the fragment effects: a tenth of the text height, rounded up.
int FragmentUnit(const CRect& text)
{
    // A text height of 25 gives 3; a height of 0 gives 0, which the scatter functions treat as
    // having no blocks to draw.
    return CeilQuotient(text.Height(), 10);
}

// Stretches cell i of the text image to (x, y), dw wide.
void StretchCell(CDC* pView, CDC* pText, const CRect& text, const WordsLayout& layout, int i, int x, int y)
{
    // The source cell is cellWidth wide from text.left + i * cellWidth; the destination is
    // displayWidth wide at full text height.
    pView->StretchBlt(x, y, layout.displayWidth, text.Height(), pText, text.left + i * layout.cellWidth, text.top,
        layout.cellWidth, text.Height(), SRCCOPY);
}

// Cells [from, to) with cell 0 at (x, y), skipping those far outside the view.
int DrawCellRange(CDC* pView, CDC* pText, const ProgramColorFulWords& program, int x, int y, int from, int to)
{
    // Cell i goes to x + i * step, with the range clamped to [0, n); cells more than a cellWidth
    // outside the view are skipped. Returns 0 only for empty text or a null context, otherwise 1
    // even if nothing was drawn.
    const int n = program.m_text.GetLength();
    if (n == 0 || pView == nullptr || pText == nullptr)
        return 0;
    const CRect view = EffectsClipOf(pView);
    const CRect text = EffectsClipOf(pText);
    const WordsLayout layout = HorizontalWordsLayout(view, text, program);
    for (int i = std::max(from, 0); i < std::min(to, n); ++i) {
        const int xi = x + i * layout.step;
        if (xi >= view.left - layout.cellWidth && xi <= view.right + layout.cellWidth)
            StretchCell(pView, pText, text, layout, i, xi, y);
    }
    return 1;
}

// Cell k - 1 at its column, somewhere between y0 and y1.
void DrawFallingCell(
    CDC* pView, CDC* pText, const ProgramColorFulWords& program, int x, int k, int y0, int y1, int per, int f)
{
    // The cell's y runs linearly from y0 to y1 over per frames: y0 -40, y1 60, per 10 and f 3 give
    // -40 + 100 * 3 / 10 = -10.
    const int n = program.m_text.GetLength();
    // Only an existing cell can fall, and only over a fall of some frames.
    if (k < 1 || k > n || per <= 0)
        return;
    const CRect view = EffectsClipOf(pView);
    const CRect text = EffectsClipOf(pText);
    const WordsLayout layout = HorizontalWordsLayout(view, text, program);
    const int i = k - 1;
    StretchCell(pView, pText, text, layout, i, x + i * layout.step, y0 + (y1 - y0) * f / per);
}

// In-range values are truncated toward zero.
int ClampRealToInt(double value)
{
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// Copies block columns [0, cols) and rows [0, rows) of the text image to
// random places of the area, the generator seeded with the area's width.
void Scatter(CDC* pView, CDC* pText, int size, CRect area, int cols, int rows)
{
    // Reseeding with the area width makes every call with the same area width scatter the blocks
    // to the same places, so the scatter holds still while the area is unchanged. Each block
    // column gets one random x, and each block in it a random y.
    const CRect view = EffectsClipOf(pView);
    const CRect text = EffectsClipOf(pText);
    if (area.IsRectEmpty())
        return;
    CRect meet;
    if (!meet.IntersectRect(&area, &view))
        return;
    if (view.Width() < text.Width())
        area.right = view.right;
    if (view.Height() < text.Height())
        area.bottom = view.bottom;
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    std::srand(static_cast<unsigned>(area.right - area.left));
    for (int x = text.left; x < text.left + cols; x += size) {
        const int rx = std::rand() % area.Width();
        for (int y = text.top; y < text.top + rows; y += size)
            pView->BitBlt(area.left + rx, area.top + std::rand() % area.Height(), size, size, pText, x, y, SRCCOPY);
    }
}

} // namespace

// Cells are text width / n wide, stretched by m_textWidth percent and spaced by m_textSpacing.
// Text 400 wide with 4 cells, width 150 and spacing 10 gives cell 100, display 150, step 160 and
// text width 640, and a view 800 wide gives restX (800 - 640) / 2 = 80. restY is half of view
// height less text height. Empty text returns a default-constructed layout.
WordsLayout HorizontalWordsLayout(const CRect& view, const CRect& text, const ProgramColorFulWords& program)
{
    WordsLayout layout;
    const int n = program.m_text.GetLength();
    if (n == 0)
        return layout;
    const int width = program.m_textWidth;
    const int space = program.m_textSpacing;
    layout.cellWidth = text.Width() / n;
    layout.displayWidth = layout.cellWidth * width / 100;
    layout.step = layout.displayWidth + space;
    layout.textWidth = text.Width() * width / 100 + n * space;
    layout.restX
        = layout.textWidth < view.right - view.left ? (view.right - layout.textWidth - view.left) / 2 : view.left;
    layout.restY = (text.top + view.bottom - text.bottom - view.top) / 2;
    return layout;
}

int DrawWordCells(CDC* pView, CDC* pText, const ProgramColorFulWords& program, int x, int y)
{
    // INT_MAX means no upper bound; DrawCellRange clamps it to the cell count.
    return DrawCellRange(pView, pText, program, x, y, 0, INT_MAX);
}

int DrawFirstWordCells(CDC* pView, CDC* pText, const ProgramColorFulWords& program, int x, int y, int count)
{
    return DrawCellRange(pView, pText, program, x, y, 0, count);
}

int DrawWordCellsFrom(CDC* pView, CDC* pText, const ProgramColorFulWords& program, int x, int y, int first)
{
    return DrawCellRange(pView, pText, program, x, y, first, INT_MAX);
}

int DrawWordsDropIn(
    CDC* pView, CDC* pText, const ProgramColorFulWords& program, int x, int y, int k, int y0, int y1, int per, int f)
{
    // Cells 0 to k - 2 stand at rest while cell k - 1 falls.
    if (DrawFirstWordCells(pView, pText, program, x, y, k - 1) == 0)
        return 0;
    DrawFallingCell(pView, pText, program, x, k, y0, y1, per, f);
    return 1;
}

int DrawWordsDropOut(
    CDC* pView, CDC* pText, const ProgramColorFulWords& program, int x, int y, int k, int y0, int y1, int per, int f)
{
    // Cells from index k stay at rest, cell k - 1 falls, and earlier cells have already gone.
    if (DrawWordCellsFrom(pView, pText, program, x, y, k) == 0)
        return 0;
    DrawFallingCell(pView, pText, program, x, k, y0, y1, per, f);
    return 1;
}

int ScatterFragmentsIn(
    CDC* pView, CDC* pText, int blockSize, const ProgramColorFulWords& program, const CRect& area, int h, int frame)
{
    if (program.m_text.IsEmpty() || pView == nullptr || pText == nullptr)
        return 0;
    const int ef = program.m_enterFrames;
    if (blockSize <= 0 || ef <= 0)
        return 1;
    const CRect text = EffectsClipOf(pText);
    // Whole blocks grow linearly with frame: h 300, block 10, ef 30 and frame 15 give 30 * 15 / 30
    // = 15 blocks, so 150 pixels.
    const int cols = blockSize * (frame * (h / blockSize) / ef);
    const int rows = blockSize * (frame * (text.Height() / blockSize) / ef);
    Scatter(pView, pText, blockSize, area, cols, rows);
    return 1;
}

int ScatterFragmentsOut(CDC* pView, CDC* pText, int blockSize, const ProgramColorFulWords& program, const CRect& area,
    int h, int leaveFrame)
{
    if (program.m_text.IsEmpty() || pView == nullptr || pText == nullptr)
        return 0;
    const int lf = program.m_leaveFrames;
    if (blockSize <= 0 || lf <= 0)
        return 1;
    const CRect text = EffectsClipOf(pText);
    // Blocks shrink from all at leaveFrame 0 to none at lf: h 300, block 10, lf 30 and leaveFrame
    // 10 give 30 * 20 / 30 = 20 blocks.
    const int cols = blockSize * ((h / blockSize) * (lf - leaveFrame) / lf);
    const int rows = blockSize * ((text.Height() / blockSize) * (lf - leaveFrame) / lf);
    Scatter(pView, pText, blockSize, area, cols, rows);
    return 1;
}

int DrawWordsEnter(CDC* pView, CDC* pText, const ProgramColorFulWords& program, int frame)
{
    const int n = program.m_text.GetLength();
    if (n == 0 || pView == nullptr || pText == nullptr)
        return 0;
    const int ef = program.m_enterFrames;
    if (ef <= 0)
        return 1;
    const CRect view = EffectsClipOf(pView);
    const CRect text = EffectsClipOf(pText);
    const WordsLayout layout = HorizontalWordsLayout(view, text, program);
    const int t = layout.restX;
    const int yc = layout.restY;
    switch (program.m_enterEffect) {
    case WORDS_EFFECT_MOVE:
        // Cell 0 slides from the view's right edge at frame 0 to restX at frame ef.
        DrawWordCells(pView, pText, program, view.right - frame * (view.right - view.left - t) / ef - view.left, yc);
        break;
    case WORDS_EFFECT_TYPING: {
        // Each cell takes ceil(ef / n) frames: ef 30 and 4 cells give 8, so frame 9 shows 2 cells.
        const int per = CeilQuotient(ef, n);
        DrawFirstWordCells(pView, pText, program, t, yc, CeilQuotient(frame, per));
        break;
    }
    case WORDS_EFFECT_DROP: {
        const int per = CeilQuotient(ef, n);
        // Frame 9 with per 8 gives k = 2: cell 0 at rest, and cell 1 one frame into its fall from
        // a text height above the view.
        const int k = CeilQuotient(frame, per);
        if (k != 0)
            DrawWordsDropIn(pView, pText, program, t, yc, k, text.top + view.top - text.bottom, yc, per, frame % per);
        break;
    }
    case WORDS_EFFECT_FRAGMENTS_SMALL:
    case WORDS_EFFECT_FRAGMENTS_MEDIUM:
    case WORDS_EFFECT_FRAGMENTS_LARGE: {
        const int effect = program.m_enterEffect;
        // Codes 4, 5 and 6 give blocks of 1, 2 and 4 units; any other code in these cases gets 4.
        const int size = FragmentUnit(text) * (effect == 4 ? 1 : effect == 5 ? 2 : 4);
        int g = effect == 6 ? (text.top + view.bottom - text.bottom - view.top) / 3 - view.top : yc - view.top;
        g = std::max(g, 0);
        const int dx = frame * std::max<int>(t - view.left, 0) / ef;
        const int dy = frame * g / ef;
        // The area closes in from the view's edges, by up to restX horizontally and g vertically
        // at frame ef.
        const CRect area(view.left + dx, view.top + dy, view.right - dx, view.bottom - dy);
        const int h = text.Width() < view.right - t - view.left ? text.Width() : view.right - view.left;
        if (!area.IsRectEmpty())
            ScatterFragmentsIn(pView, pText, size, program, area, h, frame);
        break;
    }
    default:
        break;
    }
    return 1;
}

int DrawWordsShow(CDC* pView, CDC* pText, const ProgramColorFulWords& program, int frame)
{
    if (program.m_text.IsEmpty() || pView == nullptr || pText == nullptr)
        return 0;
    const WordsLayout layout = HorizontalWordsLayout(EffectsClipOf(pView), EffectsClipOf(pText), program);
    const int effect = program.m_showWordEffect;
    // Flash draws on one frame in four, counted from the first frame after entering.
    if (effect == WORDS_SHOW_STILL || (effect == WORDS_SHOW_FLASH && (frame - program.m_enterFrames) % 4 == 0))
        DrawWordCells(pView, pText, program, layout.restX, layout.restY);
    return 1;
}

// Takes the text context first, unlike the other functions here. Cell 0 starts at the view's right
// edge and moves travel pixels over m_orgFrames frames: travel 1000, frame 250, m_orgFrames 1000
// and a view 0 to 800 give x = 800 - 250 = 550.
int DrawWordsScroll(CDC* pText, CDC* pView, const ProgramColorFulWords& program, int frame)
{
    const int n = program.m_text.GetLength();
    if (n == 0 || pView == nullptr || pText == nullptr)
        return 0;
    // A program without a pass has nowhere to scroll to.
    if (program.m_orgFrames == 0)
        return 1;
    const CRect view = EffectsClipOf(pView);
    const CRect text = EffectsClipOf(pText);
    const WordsLayout layout = HorizontalWordsLayout(view, text, program);
    const int travel = text.Width() * program.m_textWidth / 100 + (text.Width() / n) / 2 + n * program.m_textSpacing
        - view.left + view.right;
    const float distance = static_cast<float>(travel) * static_cast<float>(static_cast<unsigned>(frame))
        / static_cast<float>(static_cast<unsigned>(program.m_orgFrames));
    const double x = static_cast<double>(view.right) - std::ceil(static_cast<double>(distance)) - view.left;
    DrawWordCells(pView, pText, program, ClampRealToInt(x), layout.restY);
    return 1;
}

int DrawWordsLeave(CDC* pView, CDC* pText, const ProgramColorFulWords& program, int frame)
{
    const int n = program.m_text.GetLength();
    if (n == 0 || pView == nullptr || pText == nullptr)
        return 0;
    const int lf = program.m_leaveFrames;
    if (lf <= 0)
        return 1;
    const CRect view = EffectsClipOf(pView);
    const CRect text = EffectsClipOf(pText);
    const WordsLayout layout = HorizontalWordsLayout(view, text, program);
    const int t = layout.restX;
    const int yc = layout.restY;
    // a counts the frames since leaving began, after the enter and show frames.
    const int a = frame - program.m_enterFrames - program.m_showWordFrames;
    switch (program.m_leaveEffect) {
    case WORDS_EFFECT_MOVE:
        // Cell 0 moves from restX at a = 0 to -textWidth at a = lf, off the view's left.
        DrawWordCells(pView, pText, program, t - (layout.textWidth + t) * a / lf, yc);
        break;
    case WORDS_EFFECT_TYPING: {
        const int per = CeilQuotient(lf, n);
        // Cells vanish from the left, one every ceil(lf / n) frames.
        DrawWordCellsFrom(pView, pText, program, t, yc, CeilQuotient(a, per));
        break;
    }
    case WORDS_EFFECT_DROP: {
        const int per = CeilQuotient(lf, n);
        // With lf 30 and 4 cells, per is 8; a = 0 gives k = 1, so cell 0 starts to fall from restY
        // to the view's bottom while cells 1 onward stay.
        DrawWordsDropOut(pView, pText, program, t, yc, CeilQuotient(a + 1, per), yc, view.bottom, per, a % per);
        break;
    }
    case WORDS_EFFECT_FRAGMENTS_SMALL:
    case WORDS_EFFECT_FRAGMENTS_MEDIUM:
    case WORDS_EFFECT_FRAGMENTS_LARGE: {
        const int effect = program.m_leaveEffect;
        // Unlike entering, codes 4, 5 and 6 give 1, 2 and 3 units.
        const int size = FragmentUnit(text) * (effect - 3);
        const int mx = std::max<int>(t - view.left, 0);
        const int my = std::max<int>(yc - view.top, 0);
        const int dx = mx * a / lf;
        const int dy = my * a / lf;
        // The area spreads beyond the view as a grows, reaching restX and restY beyond each edge
        // at a = lf.
        const CRect area(view.left - dx, view.top - dy, view.right + dx, view.bottom + dy);
        const int h = text.Width() < view.right - t - view.left ? text.Width() : view.right - view.left;
        if (!area.IsRectEmpty())
            ScatterFragmentsOut(pView, pText, size, program, area, h, a);
        break;
    }
    default:
        break;
    }
    return 1;
}
