// Frame drawing speed: a frame of 200 solid shapes (100 circles of curved
// edges, 100 rectangles) drawn by Flossar into a 512 x 256 target, against
// GDI+ alone filling the same circles and rectangles into a picture of the
// same size, in the same run.
#include "Flossar.h"
#include "bench.h"
#include "canvas.h"
#include "swf_writer.h"
#include "swf_movie.h"
#include "swf_player.h"
#include "swf_render.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace swftest;

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 256;

struct Item {
    bool circle;
    int x, y, w, h; // pixels; circles: centre and radius in x, y, w
    Color color;
};

std::vector<Item> Items()
{
    std::mt19937 random(7);
    std::vector<Item> items;
    for (int i = 0; i < 200; ++i) {
        Item it;
        it.circle = i % 2 == 0;
        it.x = static_cast<int>(random() % kWidth);
        it.y = static_cast<int>(random() % kHeight);
        it.w = 8 + static_cast<int>(random() % 40);
        it.h = 8 + static_cast<int>(random() % 40);
        it.color
            = Color { static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()) };
        items.push_back(it);
    }
    return items;
}

Bytes FrameOf(const std::vector<Item>& items)
{
    Movie m(kWidth, kHeight);
    m.Background(Color { 0, 0, 0 });
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        Shape s;
        const int fill = s.Solid(it.color);
        if (it.circle)
            s.Circle(it.x * 20, it.y * 20, it.w * 20, fill);
        else
            s.Rect(it.x * 20, it.y * 20, it.w * 20, it.h * 20, fill);
        m.Shape(static_cast<uint16_t>(i + 1), s);
        Place p;
        p.depth = static_cast<uint16_t>(i + 1);
        p.charId = static_cast<int>(i + 1);
        m.Place(p);
    }
    m.ShowFrame();
    return m.Fws();
}

} // namespace

LS_BENCHMARK(flossar_frame_of_200_shapes_vs_gdiplus_fills)
{
    const std::vector<Item> items = Items();
    const std::wstring path = WriteTemp(L"bench.swf", FrameOf(items));
    Canvas canvas(kWidth, kHeight);
    const int handle = SWFFileOpen(path.c_str(), canvas.Dc(), 0, 0, kWidth, kHeight);
    if (!bench::Check(handle >= 0, "the frame did not open"))
        return;
    // The last rectangle lies over everything: its colour shows inside it.
    const Item* top = nullptr;
    for (const Item& it : items)
        if (!it.circle && it.x + 1 < kWidth && it.y + 1 < kHeight)
            top = &it;
    if (!bench::Check(top != nullptr, "the frame has no rectangle to look at"))
        return;
    const COLORREF topColour = RGB(top->color.r, top->color.g, top->color.b);
    // One frame: every Forward starts the timeline again and draws it.
    const COLORREF unpainted = RGB(3, 251, 7);
    canvas.Fill(unpainted);
    const bench::Times flossar = bench::MeasureTimes([&] { SWFFileForward(handle); }, 2.0);
    SWFFileClose(handle);
    bench::Check(canvas.Count(unpainted, 0) == 0 && Canvas::Near(canvas.At(top->x + 1, top->y + 1), topColour, 8),
        "the frame was not drawn over the whole target");

    // The renderer alone, without the blit to the target, and the display
    // list stepping alone.
    flossar::Movie movie;
    movie.Load(path);
    flossar::Player player(movie);
    flossar::Renderer renderer(movie);
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    flossar::PixelTarget target { pixels.data(), kWidth, kHeight };
    const flossar::Matrix toDevice { 0.05, 0, 0, 0.05, 0, 0 };
    player.Next();
    const uint32_t mark = 0x00FE01FD;
    std::fill(pixels.begin(), pixels.end(), mark);
    const double drawing = bench::Measure([&] { renderer.Draw(target, player.List(), toDevice); }, 1.0);
    const uint32_t at = pixels[static_cast<size_t>(top->y + 1) * kWidth + static_cast<size_t>(top->x + 1)];
    bench::Check(std::count(pixels.begin(), pixels.end(), mark) < static_cast<std::ptrdiff_t>(pixels.size())
            && Canvas::Near(RGB((at >> 16) & 0xFF, (at >> 8) & 0xFF, at & 0xFF), topColour, 8),
        "the renderer did not draw the list");
    const double stepping = bench::Measure([&] { player.GoTo(1); }, 0.5);
    bench::Check(!player.List().empty(), "the stepping left no display list");

    // GDI+ alone: the same figures as paths made beforehand, filled into a
    // picture of the same size cleared first.
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    bench::Times gdiplus;
    {
        std::vector<std::unique_ptr<Gdiplus::GraphicsPath>> paths;
        std::vector<std::unique_ptr<Gdiplus::SolidBrush>> brushes;
        for (const Item& it : items) {
            auto p = std::make_unique<Gdiplus::GraphicsPath>(Gdiplus::FillModeWinding);
            if (it.circle)
                p->AddEllipse(it.x - it.w, it.y - it.w, 2 * it.w, 2 * it.w);
            else
                p->AddRectangle(Gdiplus::Rect(it.x, it.y, it.w, it.h));
            paths.push_back(std::move(p));
            brushes.push_back(
                std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(255, it.color.r, it.color.g, it.color.b)));
        }
        Gdiplus::Bitmap picture(kWidth, kHeight, PixelFormat32bppPARGB);
        Gdiplus::Graphics g(&picture);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        gdiplus = bench::MeasureTimes(
            [&] {
                g.Clear(Gdiplus::Color(255, 0, 0, 0));
                for (size_t i = 0; i < paths.size(); ++i)
                    g.FillPath(brushes[i].get(), paths[i].get());
                g.Flush(Gdiplus::FlushIntentionSync);
            },
            2.0);
        Gdiplus::Color inside;
        picture.GetPixel(top->x + 1, top->y + 1, &inside);
        bench::Check(Canvas::Near(RGB(inside.GetR(), inside.GetG(), inside.GetB()), topColour, 8),
            "GDI+ did not fill the figures");
    }
    Gdiplus::GdiplusShutdown(token);
    ::DeleteFileW(path.c_str());

    bench::Report("Flossar frame (200 shapes, 512x256)", 1.0 / flossar.wall, "frames/s");
    bench::Report("  of which drawing the list", drawing * 1e3, "ms");
    bench::Report("  of which stepping the list", stepping * 1e3, "ms");
    bench::Report("GDI+ alone filling the same figures", 1.0 / gdiplus.wall, "frames/s");
    bench::ReportRatio("Flossar / GDI+ alone", flossar, gdiplus, "ratio (time)");
}

namespace {

// Seconds of one open, first frame and close of a movie at the target size;
// the canvas holds the frame afterwards.
bench::Times FirstFrame(const std::wstring& path, Canvas& canvas)
{
    return bench::MeasureTimes(
        [&] {
            const int handle = SWFFileOpen(path.c_str(), canvas.Dc(), 0, 0, canvas.Width(), canvas.Height());
            SWFFileForward(handle);
            SWFFileClose(handle);
        },
        2.0);
}

// Seconds of one more frame of an open movie (its outlines already joined).
bench::Times NextFrame(const std::wstring& path, Canvas& canvas)
{
    const int handle = SWFFileOpen(path.c_str(), canvas.Dc(), 0, 0, canvas.Width(), canvas.Height());
    SWFFileForward(handle);
    const bench::Times seconds = bench::MeasureTimes([&] { SWFFileForward(handle); }, 2.0);
    SWFFileClose(handle);
    return seconds;
}

} // namespace

LS_BENCHMARK(flossar_shape_of_200000_edges_sharing_four_points_vs_drawing_it_joined)
{
    constexpr int kEdges = 200000;
    const std::wstring path = WriteTemp(L"bench_zigzag.swf", ZigZagMovie(kWidth, kHeight, kEdges));
    Canvas canvas(kWidth, kHeight);
    const bench::Times first = FirstFrame(path, canvas);
    // The edges cover two triangles of the square between its corners.
    const bool drawn = canvas.At(kWidth / 2 - kHeight / 8, kHeight / 2) == RGB(255, 255, 0)
        && canvas.At(kWidth / 2, kHeight / 2 - kHeight / 8) == RGB(0, 0, 0);
    const bench::Times again = NextFrame(path, canvas);
    ::DeleteFileW(path.c_str());
    if (!bench::Check(drawn, "the shape was not drawn"))
        return;
    bench::Report("Flossar first frame of 200000 edges (open, join, draw)", first.wall * 1e3, "ms");
    bench::Report("Drawing the same frame again, outlines joined", again.wall * 1e3, "ms");
    bench::ReportRatio("First frame / drawing again", first, again, "ratio (time)");
}

LS_BENCHMARK(flossar_bitmap_fill_2048x1024_at_4096x4096_vs_solid_fill)
{
    constexpr int kSide = 4096;
    Movie stage = BitmapStage(2048, 1024, 2048, 1024);
    stage.ShowFrame();
    const std::wstring bitmapPath = WriteTemp(L"bench_bitmap.swf", stage.Cws());
    const std::wstring solidPath = WriteTemp(L"bench_solid.swf", FlatFrames(2048, 1024, { Color { 0, 0, 255 } }));
    Canvas canvas(kSide, kSide);
    const bench::Times bitmap = NextFrame(bitmapPath, canvas);
    // Stage pixel (1000, 750) of the pattern, and the last corner: the
    // whole stage was drawn.
    const COLORREF middle = canvas.At(2000, 3000);
    const COLORREF corner = canvas.At(kSide - 1, kSide - 1);
    const bool drawn = std::abs(GetRValue(middle) - 125) <= 2 && std::abs(GetGValue(middle) - 187) <= 2
        && GetRValue(corner) >= 253 && GetGValue(corner) >= 253;
    const bench::Times solid = NextFrame(solidPath, canvas);
    const bool solidDrawn = canvas.At(kSide - 1, kSide - 1) == RGB(0, 0, 255);
    ::DeleteFileW(bitmapPath.c_str());
    ::DeleteFileW(solidPath.c_str());
    if (!bench::Check(drawn && solidDrawn, "the stage was not drawn whole"))
        return;
    bench::Report("Flossar frame of a 2048x1024 bitmap over 4096x4096", bitmap.wall * 1e3, "ms");
    bench::Report("The same stage filled solid", solid.wall * 1e3, "ms");
    bench::ReportRatio("Bitmap / solid", bitmap, solid, "ratio (time)");
}

// Frames of hostile weight: 3,000 placements of a shape of 200,000 edges off
// the stage (passed over by their boxes) and across it (ended at the frame's
// bound by the edges they transform), against the frame the bound was set
// by: forty layers of a 2048x1024 bitmap over a 4096x4096 target.
LS_BENCHMARK(flossar_3000_placements_of_200000_edges_vs_bitmap_layers_at_the_bound)
{
    constexpr int away = 100000; // twips
    const std::wstring offPath = WriteTemp(L"bench_off.swf",
        PlacementsMovie(200, 150, 200000, 3000, { { away, 0 }, { -away, 0 }, { 0, away }, { 0, -away } }));
    const std::wstring acrossPath
        = WriteTemp(L"bench_across.swf", PlacementsMovie(200, 150, 200000, 3000, { { 0, 0 }, { 20, 20 } }));
    Movie layers = BitmapStage(2048, 1024, 2048, 1024, 40);
    layers.ShowFrame();
    const std::wstring layersPath = WriteTemp(L"bench_layers.swf", layers.Cws());

    Canvas small(200, 150);
    const bench::Times off = NextFrame(offPath, small);
    const bool offDrawn = small.At(10, 10) == RGB(255, 0, 0) && small.At(190, 140) == RGB(0, 0, 255);
    const bench::Times across = NextFrame(acrossPath, small);
    const bool acrossDrawn = small.At(10, 10) == RGB(0, 0, 255) && small.At(80, 75) == RGB(255, 255, 0);
    Canvas large(4096, 4096);
    const bench::Times bitmap = NextFrame(layersPath, large);
    // Stage pixel (75, 75) of the pattern.
    const bool layersDrawn = Canvas::Near(RGB(9, 18, 149), large.At(150, 300), 3);
    for (const std::wstring& path : { offPath, acrossPath, layersPath })
        ::DeleteFileW(path.c_str());
    if (!bench::Check(offDrawn && acrossDrawn && layersDrawn, "a frame was not drawn"))
        return;
    bench::Report("3000 placements off the stage", off.wall * 1e3, "ms");
    bench::Report("3000 placements across the stage (to the bound)", across.wall * 1e3, "ms");
    bench::Report("40 bitmap layers over 4096x4096 (to the bound)", bitmap.wall * 1e3, "ms");
    bench::ReportRatio("Across / bitmap layers", across, bitmap, "ratio (time)");
}
