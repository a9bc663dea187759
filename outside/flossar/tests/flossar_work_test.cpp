// The work of a frame stays within its bound wherever its shapes lie. The
// work is counted where it is done (objects looked at, edges joined and
// transformed, cells summed and painted), not by the budget's own prices,
// so that work the budget is never told of shows.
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
    std::vector<uint32_t> pixels;
    COLORREF At(int x, int y) const
    {
        const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

Frame FirstFrame(const Bytes& bytes)
{
    flossar::Movie movie;
    EXPECT_TRUE(movie.LoadBytes(bytes));
    flossar::Player player(movie);
    player.Next();
    flossar::Renderer renderer(movie);
    Frame frame;
    frame.pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0xFF000000u);
    flossar::PixelTarget target { frame.pixels.data(), kWidth, kHeight };
    const flossar::Matrix toDevice { 0.05, 0, 0, 0.05, 0, 0 }; // stage twips to pixels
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
