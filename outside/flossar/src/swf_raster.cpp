// The scan converter and painter (see swf_raster.h). Every coordinate is
// clamped into the drawing box before it becomes an index, and segments with
// coordinates that are not finite are dropped, so no outline can write
// outside the cells or the picture.
#include "swf_raster.h"

#include <algorithm>
#include <cmath>

namespace flossar {

namespace {

// Work of painting one pixel with a paint, beside summing its cell: a
// smoothed bitmap pixel or a radial one takes about eight times a solid one.
double PaintWeight(const Paint& paint)
{
    switch (paint.kind) {
    case Paint::Kind::Solid:
    case Paint::Kind::Linear:
        return 1;
    case Paint::Kind::Bitmap:
    case Paint::Kind::Radial:
        return 8;
    }
    return 8;
}

} // namespace

void Rasterizer::Begin(int x0, int y0, int x1, int y1)
{
    m_bx0 = x0;
    m_by0 = y0;
    m_bx1 = x1;
    m_by1 = y1;
    m_segments.clear();
}

// Returns 1 for a deviation that is not finite, else the root of deviation over the tolerance
// rounded up and held to 1..kMaxCurvePieces; for example 0.4 gives sqrt(4) = 2 pieces, 0.05 gives
// 1, and 1000 is held to 64.
int Rasterizer::CurvePieces(double deviation)
{
    if (!std::isfinite(deviation))
        return 1;
    return static_cast<int>(
        std::clamp(std::ceil(std::sqrt(deviation / kCurveTolerance)), 1.0, static_cast<double>(kMaxCurvePieces)));
}

void Rasterizer::Line(double x0, double y0, double x1, double y1)
{
    ++m_linesDone;
    // Every call is counted as work, even one that is dropped. A horizontal segment adds no area
    // to any cell, so it is never stored.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) || y0 == y1
        || m_segments.size() >= kMaxSegments)
        return;
    m_segments.push_back({ x0, y0, x1, y1 });
}

void Rasterizer::Quad(double x0, double y0, double cx, double cy, double x1, double y1)
{
    // The curve strays from its chord by at most a quarter of this distance.
    const double dx = x0 - 2 * cx + x1;
    const double dy = y0 - 2 * cy + y1;
    // For (0,0), (1,2), (2,0) the distance is |(0,-4)| = 4, so the deviation is 1 and CurvePieces
    // gives ceil(sqrt(10)) = 4 lines.
    const double deviation = std::sqrt(dx * dx + dy * dy) / 4;
    if (!std::isfinite(deviation))
        return;
    const int n = CurvePieces(deviation);
    double px = x0;
    double py = y0;
    // At i = n, s is 0 and the last point is exactly (x1, y1), so consecutive curves and lines
    // join without a gap.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double s = 1 - t;
        const double x = s * s * x0 + 2 * s * t * cx + t * t * x1;
        const double y = s * s * y0 + 2 * s * t * cy + t * t * y1;
        Line(px, py, x, y);
        px = x;
        py = y;
    }
}

void Rasterizer::Polygon(const std::vector<double>& xy)
{
    const size_t n = xy.size() / 2;
    if (n < 3)
        return;
    // The shoelace sum is twice the signed area. For the square (0,0), (1,0), (1,1), (0,1) it is
    // 2, so that square keeps its order.
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        area += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // A polygon with negative area is walked backwards, so all polygons end up with the same
        // sign. Their covers then add where they overlap and never cancel.
        if (area >= 0)
            Line(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1]);
        else
            Line(xy[2 * j], xy[2 * j + 1], xy[2 * i], xy[2 * i + 1]);
    }
}

void Rasterizer::AddCell(float* row, double xs, double xe, double d, int width)
{
    if (xs > xe)
        std::swap(xs, xe);
    // Clamping to width sends x = width to column width, so index i0 + 1 reaches at most width +
    // 1. That is still inside the width + 2 floats of a row.
    const int i0 = std::min(width, static_cast<int>(xs));
    const int i1 = std::min(width, static_cast<int>(xe));
    // The segment stays in one column, so d is split there by where its middle lies. The part d *
    // (1 - xm) shows in this pixel, and d shows in every pixel to the right of it once the row is
    // summed. For example, a vertical edge at 2.25 with d = 1 puts 0.75 into cell 2 and 0.25 into
    // cell 3, giving cover 0.75 at pixel 2 and 1 from pixel 3 on.
    if (i0 == i1 || xe - xs < 1e-9) {
        ++m_cellsDone;
        const double xm = (xs + xe) / 2 - i0;
        row[i0] += static_cast<float>(d * (1 - xm));
        row[i0 + 1] += static_cast<float>(d * xm);
        return;
    }
    // Each column gets the share of d that matches its part of the x span. That share is then
    // split around the column's own midpoint, as in the single-cell case.
    const double k = d / (xe - xs);
    m_cellsDone += static_cast<uint64_t>(i1 - i0) + 1;
    for (int c = i0; c <= i1; ++c) {
        const double s = std::max(xs, static_cast<double>(c));
        const double e = std::min(xe, static_cast<double>(c + 1));
        // This skips the empty slice that appears when xe lies exactly on a column boundary.
        if (e <= s)
            continue;
        const double dd = (e - s) * k;
        const double xm = (s + e) / 2 - c;
        row[c] += static_cast<float>(dd * (1 - xm));
        row[c + 1] += static_cast<float>(dd * xm);
    }
}

void Rasterizer::AddPiece(double xa, double ya, double xb, double yb, double dir, int width, int height)
{
    // xa, xb within 0..width; ya < yb within 0..height.
    const double dxdy = (xb - xa) / (yb - ya);
    const int first = static_cast<int>(ya);
    // The range holds every row the piece touches; for example, ya = 1.5 and yb = 3 give rows 1
    // and 2. It is held below height so the row index stays inside m_cells.
    const int last = std::min(height - 1, static_cast<int>(std::ceil(yb)) - 1);
    const size_t stride = static_cast<size_t>(width) + 2;
    if (last >= first)
        m_cellsDone += static_cast<uint64_t>(last - first) + 1;
    for (int row = first; row <= last; ++row) {
        const double top = std::max(ya, static_cast<double>(row));
        const double bottom = std::min(yb, static_cast<double>(row + 1));
        if (bottom <= top)
            continue;
        const double xt = std::clamp(xa + (top - ya) * dxdy, 0.0, static_cast<double>(width));
        const double xbm = std::clamp(xa + (bottom - ya) * dxdy, 0.0, static_cast<double>(width));
        // The cover added is the piece's height within this row. dir is -1 for a segment that ran
        // upwards, and that sign is what makes the winding non-zero.
        AddCell(&m_cells[static_cast<size_t>(row) * stride], xt, xbm, dir * (bottom - top), width);
    }
}

void Rasterizer::AddSegment(double x0, double y0, double x1, double y1, int width, int height)
{
    double dir = 1;
    // The segment is turned to run downwards, and dir keeps its first direction.
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    if (y1 <= 0 || y0 >= height || y0 == y1)
        return;
    const double dxdy = (x1 - x0) / (y1 - y0);
    // The ends are clipped to rows 0..height along the segment's own slope, so the x values stay
    // on the line.
    if (y0 < 0) {
        x0 += (0 - y0) * dxdy;
        y0 = 0;
    }
    if (y1 > height) {
        x1 -= (y1 - height) * dxdy;
        y1 = height;
    }
    // Split where the segment leaves the box sideways: left of it the cover
    // is whole (a vertical edge at 0), right of it nothing shows.
    double ys[4] = { y0, y0, y0, y1 };
    int count = 1;
    // A vertical segment never crosses x = 0 or x = width partway along. The test also keeps the
    // division below from dividing by zero.
    if (x0 != x1) {
        for (double edge : { 0.0, static_cast<double>(width) }) {
            const double t = (edge - x0) / (x1 - x0);
            // Only crossings strictly inside the segment are added, so an endpoint is never listed
            // twice.
            if (t > 0 && t < 1)
                ys[count++] = y0 + t * (y1 - y0);
        }
    }
    ys[count++] = y1;
    for (int i = 1; i < count; ++i) // at most four values: insertion order
        for (int j = i; j > 0 && ys[j - 1] > ys[j]; --j)
            std::swap(ys[j - 1], ys[j]);
    for (int i = 0; i + 1 < count; ++i) {
        const double ya = ys[i];
        const double yb = ys[i + 1];
        if (yb <= ya)
            continue;
        const double xa = x0 + (ya - y0) * dxdy;
        const double xb = x0 + (yb - y0) * dxdy;
        const double mid = (xa + xb) / 2;
        // Each piece lies wholly on one side of the box. For example, with width 10, (-2,0) to
        // (4,6) is split at y = 2. The part from y = 0 to 2 goes in as a vertical edge at 0, and
        // the rest goes in as it is.
        if (mid <= 0)
            AddPiece(0, ya, 0, yb, dir, width, height);
        else if (mid >= width)
            continue;
        else
            AddPiece(std::clamp(xa, 0.0, static_cast<double>(width)), ya,
                std::clamp(xb, 0.0, static_cast<double>(width)), yb, dir, width, height);
    }
}

bool Rasterizer::Accumulate(int& left, int& top, int& width, int& height, double perCell)
{
    if (m_segments.empty())
        return false;
    double minX = m_segments[0].x0, maxX = minX, minY = m_segments[0].y0, maxY = minY;
    for (const Segment& s : m_segments) {
        minX = std::min({ minX, s.x0, s.x1 });
        maxX = std::max({ maxX, s.x0, s.x1 });
        minY = std::min({ minY, s.y0, s.y1 });
        maxY = std::max({ maxY, s.y0, s.y1 });
    }
    // Coordinates are held within ±1e9 before the cast, so a huge coordinate cannot overflow int.
    const int x0 = std::max(m_bx0, static_cast<int>(std::floor(std::max(minX, -1e9))));
    const int x1 = std::min(m_bx1, static_cast<int>(std::ceil(std::min(maxX, 1e9))));
    const int y0 = std::max(m_by0, static_cast<int>(std::floor(std::max(minY, -1e9))));
    const int y1 = std::min(m_by1, static_cast<int>(std::ceil(std::min(maxY, 1e9))));
    // Everything left of the box still covers it; right of it, nothing.
    const int from = maxX < m_bx0 ? m_bx0 : x0;
    if (x1 <= m_bx0 || from >= x1 || y1 <= y0)
        return false;
    left = from;
    top = y0;
    width = x1 - from;
    height = y1 - y0;
    if (m_budget != nullptr) {
        // Each segment is passed over three times, then visits every row it
        // crosses and, in each, the one or two cells it touches there and
        // every column it crosses. Measured against painting: a segment
        // costs about 32 pixels painted, a row six more and a column three.
        double work = (static_cast<double>(width) + 2) * height * perCell;
        for (const Segment& s : m_segments)
            work += 32 + 6 * std::min(std::fabs(s.y1 - s.y0) + 2, static_cast<double>(height))
                + 3 * std::min(std::fabs(s.x1 - s.x0), static_cast<double>(width));
        // When the budget cannot pay, nothing is summed, and the caller paints nothing for this
        // outline.
        if (!m_budget->Spend(work))
            return false;
    }
    // The whole grid is zeroed for each outline, because the cells of the previous outline are
    // still in it.
    m_cells.assign((static_cast<size_t>(width) + 2) * static_cast<size_t>(height), 0.0f);
    m_cellsDone += m_cells.size();
    for (const Segment& s : m_segments)
        AddSegment(s.x0 - left, s.y0 - top, s.x1 - left, s.y1 - top, width, height);
    return true;
}

void Rasterizer::Fill(PixelTarget& target, const Paint& paint, const uint8_t* mask)
{
    int left = 0, top = 0, width = 0, height = 0;
    // Each cell is summed once and painted at the paint's weight.
    if (!Accumulate(left, top, width, height, 1 + PaintWeight(paint)))
        return;
    const size_t stride = static_cast<size_t>(width) + 2;
    m_cellsDone += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    for (int row = 0; row < height; ++row) {
        const int y = top + row;
        if (y < 0 || y >= target.height)
            continue;
        const float* cells = &m_cells[static_cast<size_t>(row) * stride];
        uint32_t* out = target.pixels + static_cast<size_t>(y) * target.width;
        const uint8_t* maskRow = mask != nullptr ? mask + static_cast<size_t>(y) * target.width : nullptr;
        const PaintRow colours(paint, left, y, width);
        // The running sum along the row turns the cell deltas into the signed cover of each pixel.
        float acc = 0;
        for (int col = 0; col < width; ++col) {
            acc += cells[col];
            const int x = left + col;
            // The absolute value counts winding in either direction as inside, which gives the
            // non-zero rule. Cover below 1/512 would round to 0 of 256, so it is skipped.
            float cover = std::fabs(acc);
            if (cover < 1.0f / 512 || x < 0 || x >= target.width)
                continue;
            // For example, cover 0.5 gives 128 of 256.
            uint32_t c256 = cover >= 1.0f ? 256u : static_cast<uint32_t>(cover * 256.0f + 0.5f);
            if (maskRow != nullptr)
                c256 = (c256 * (maskRow[x] + (maskRow[x] >> 7))) >> 8;
            if (c256 == 0)
                continue;
            uint32_t colour = colours.At(col);
            // A fully covered pixel keeps its colour without being scaled.
            if (c256 < 256)
                colour = Scale(colour, c256);
            out[x] = Over(colour, out[x]);
        }
    }
}

void Rasterizer::Cover(uint8_t* mask, int maskWidth, int maskHeight)
{
    int left = 0, top = 0, width = 0, height = 0;
    if (!Accumulate(left, top, width, height, 2))
        return;
    const size_t stride = static_cast<size_t>(width) + 2;
    m_cellsDone += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    for (int row = 0; row < height; ++row) {
        const int y = top + row;
        if (y < 0 || y >= maskHeight)
            continue;
        const float* cells = &m_cells[static_cast<size_t>(row) * stride];
        float acc = 0;
        for (int col = 0; col < width; ++col) {
            acc += cells[col];
            const int x = left + col;
            if (x < 0 || x >= maskWidth)
                continue;
            // Mask values run 0..255 and are rounded; for example, cover 0.5 gives 128.
            const float cover = std::min(1.0f, std::fabs(acc));
            const uint8_t v = static_cast<uint8_t>(cover * 255.0f + 0.5f);
            uint8_t& m = mask[static_cast<size_t>(y) * maskWidth + x];
            // The larger value is kept, so overlapping outlines of one clip layer join together
            // instead of adding up past full.
            m = std::max(m, v);
        }
    }
}

} // namespace flossar
