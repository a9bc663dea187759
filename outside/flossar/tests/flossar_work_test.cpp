// The work of a frame stays within its bound wherever its shapes lie. The
// work is counted where it is done (objects looked at, edges joined and
// transformed, cells summed and painted), not by the budget's own prices,
// so that work the budget is never told of shows.
#include "Flossar.h"
#include "canvas.h"
#include "swf_writer.h"

#include "swf_movie.h"
#include "swf_player.h"
#include "swf_render.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

using namespace swftest;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kEdges = 200000;
constexpr int kPlacements = 3000;

// The first frame of bytes drawn by the library's renderer within the
// library's frame bound: the work done and the picture (0xRRGGBB).
struct Frame {
    uint64_t work = 0;
    int width = 0;
    std::vector<uint32_t> pixels;
    COLORREF At(int x, int y) const
    {
        const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

// Drawn at width x height pixels, the stage's twips scaled by sx and sy.
Frame FirstFrame(const Bytes& bytes, int width = kWidth, int height = kHeight, double sx = 0.05, double sy = 0.05)
{
    flossar::Movie movie;
    EXPECT_TRUE(movie.LoadBytes(bytes));
    flossar::Player player(movie);
    player.Next();
    flossar::Renderer renderer(movie);
    Frame frame;
    frame.width = width;
    frame.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    flossar::PixelTarget target { frame.pixels.data(), width, height };
    const flossar::Matrix toDevice { sx, 0, 0, sy, 0, 0 };
    flossar::WorkBudget budget(flossar::kFrameWork);
    renderer.Draw(target, player.List(), toDevice, &budget);
    frame.work = renderer.WorkDone();
    return frame;
}

} // namespace

// 3,000 placements of a shape of 200,000 edges: off the stage on every side
// they cost next to nothing and the square above them is drawn; across the
// stage they cost far more than a frame may take, so the frame ends at its
// bound and shows the layers drawn within it (the stage and some of the
// shape), not the square.
TEST(FlossarWork, AFrameOfManyLargeShapesStaysWithinItsBound)
{
    const int away = 100000; // twips: 5,000 pixels
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> offsets;
        bool squareDrawn;
    } cases[] = {
        { "off the stage", { { away, 0 }, { -away, 0 }, { 0, away }, { 0, -away }, { away, away } }, true },
        { "across the stage", { { 0, 0 }, { 20, 20 } }, false },
    };
    for (const Case& c : cases) {
        const Frame frame = FirstFrame(PlacementsMovie(kWidth, kHeight, kEdges, kPlacements, c.offsets));
        EXPECT_LE(frame.work, flossar::kFrameWork) << c.name;
        if (c.squareDrawn) {
            EXPECT_LT(frame.work, flossar::kFrameWork / 50)
                << c.name << ": placements off the stage cost next to nothing";
        }
        EXPECT_EQ(c.squareDrawn ? RGB(255, 0, 0) : RGB(0, 0, 255), frame.At(10, 10)) << c.name;
        // The stage below the shapes, and the shape's left triangle where
        // it lies on the stage.
        EXPECT_EQ(RGB(0, 0, 255), frame.At(190, 140)) << c.name;
        EXPECT_EQ(c.squareDrawn ? RGB(0, 0, 255) : RGB(255, 255, 0), frame.At(80, 75)) << c.name;
    }
}

// One placement of a shape whose edges all start at four points (joining
// them into outlines once took the square of the edges sharing a point):
// 200,000 edges are joined and drawn within the frame's bound, with the
// square above them; a shape of more edges than the bound can join (about a
// million) is never joined or drawn, and the frame ends there, at a small
// part of its work.
TEST(FlossarWork, AShapeIsDrawnOnlyWhenJoiningItsEdgesFitsTheFrame)
{
    struct Case {
        int edges;
        bool drawn;
    } cases[] = { { 200000, true }, { 1100000, false } };
    for (const Case& c : cases) {
        const Bytes bytes = PlacementsMovie(kWidth, kHeight, c.edges, 1, { { 0, 0 } });
        flossar::Movie read;
        ASSERT_TRUE(read.LoadBytes(bytes));
        EXPECT_NE(nullptr, read.Find(2)) << c.edges << ": the reader keeps the shape";
        const Frame frame = FirstFrame(bytes);
        EXPECT_LE(frame.work, flossar::kFrameWork) << c.edges;
        if (!c.drawn) {
            EXPECT_LT(frame.work, flossar::kFrameWork / 50) << c.edges << ": the joining was never started";
        }
        EXPECT_EQ(c.drawn ? RGB(255, 255, 0) : RGB(0, 0, 255), frame.At(80, 75)) << c.edges;
        EXPECT_EQ(c.drawn ? RGB(255, 0, 0) : RGB(0, 0, 255), frame.At(10, 10)) << c.edges;
    }
}

// Forty layers of a 2048 x 1024 bitmap stretched over the largest target
// (4096 x 4096) and a red square above them: the frame paints the target
// over about three times, stays within its bound and leaves the rest out.
TEST(FlossarWork, BitmapLayersOverTheLargestTargetStayWithinTheBound)
{
    constexpr int kSide = 4096;
    Movie movie = BitmapStage(2048, 1024, 2048, 1024, 40);
    Shape red;
    red.Rect(0, 0, 2000, 2000, red.Solid(Color { 255, 0, 0 })); // stage pixels 0..100
    movie.Shape(3, red);
    Place p;
    p.depth = 41;
    p.charId = 3;
    movie.Place(p);
    movie.ShowFrame();
    const Frame frame = FirstFrame(movie.Cws(), kSide, kSide, kSide / (2048.0 * 20), kSide / (1024.0 * 20));
    EXPECT_LE(frame.work, flossar::kFrameWork);
    // A layer sums and paints every pixel of the target.
    const uint64_t layer = 2ull * kSide * kSide;
    EXPECT_GE(frame.work, 2 * layer) << "at least two layers drawn";
    EXPECT_LT(frame.work, 4 * layer) << "at most about three layers drawn";
    EXPECT_NE(RGB(255, 0, 0), frame.At(150, 300)) << "the square above the layers is left out";
    EXPECT_NE(RGB(0, 0, 0), frame.At(150, 300)) << "the bitmap is drawn";
}

// The frame's bound is set for the largest target a file may be opened on:
// 16 million pixels (4096 x 4096, or 8192 x 2048), no side over 8192. A
// larger target is refused at the open.
TEST(FlossarWork, ATargetLargerThanTheLargestIsRefused)
{
    const std::wstring path = WriteTemp(L"target.swf", FlatFrames(64, 32, { Color { 0, 0, 255 } }));
    Canvas canvas(16, 16);
    const struct {
        int width, height;
        bool opens;
    } cases[] = {
        { 4096, 4096, true },
        { 8192, 2048, true },
        { 4097, 4096, false },
        { 8192, 2049, false },
        { 8193, 16, false },
        { 16, 8193, false },
    };
    for (const auto& c : cases) {
        const int handle = SWFFileOpen(path.c_str(), canvas.Dc(), 0, 0, c.width, c.height);
        EXPECT_EQ(c.opens, handle >= 0) << c.width << " x " << c.height;
        if (handle >= 0)
            SWFFileClose(handle);
    }
    ::DeleteFileW(path.c_str());
}
