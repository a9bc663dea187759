// Hostile SWF files: every one opens to a negative handle or plays with the
// broken tag skipped; none crashes, hangs or takes memory without bound.
#include "Flossar.h"
#include "canvas.h"
#include "swf_writer.h"

#include <gtest/gtest.h>

using namespace swftest;

namespace {

Movie SmallMovie()
{
    Movie m(40, 30);
    m.Background(Color { 0, 0, 128 });
    Shape s;
    s.Circle(300, 300, 200, s.Solid(Color { 255, 0, 0 }), s.Line(20, Color { 0, 0, 0 }));
    m.Shape(1, s);
    for (int f = 1; f <= 3; ++f) {
        Place p;
        p.charId = f == 1 ? 1 : -1;
        p.move = f > 1;
        p.hasMatrix = true;
        p.matrix = Translate(f * 40, 0);
        m.Place(p);
        m.ShowFrame();
    }
    return m;
}

// Opens the bytes; when they open, plays every frame and one more. Returns
// the handle it got (closed again).
int Exercise(const std::wstring& name, const Bytes& bytes, Canvas& canvas)
{
    const std::wstring path = WriteTemp(name, bytes);
    const int handle = SWFFileOpen(path.c_str(), canvas.Dc(), 0, 0, canvas.Width(), canvas.Height());
    if (handle >= 0) {
        const int frames = SWFFileGetFrames(handle);
        EXPECT_GE(frames, 1) << "an opened file has a frame";
        SWFFileSeekTo(handle, frames / 2);
        for (int i = 0; i <= frames && i < 20; ++i)
            SWFFileForward(handle);
        EXPECT_EQ(0, SWFFileClose(handle));
    }
    ::DeleteFileW(path.c_str());
    return handle;
}

} // namespace

TEST(FlossarHostile, TruncatedAtEveryLength)
{
    const Movie movie = SmallMovie();
    Canvas canvas(40, 30);
    for (const Bytes& whole : { movie.Fws(), movie.Cws() }) {
        int opened = 0;
        for (size_t n = 0; n < whole.size(); ++n) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            if (Exercise(L"cut.swf", cut, canvas) >= 0)
                ++opened;
        }
        EXPECT_GT(opened, 0) << "cuts after the header still play what they hold";
        EXPECT_GE(Exercise(L"whole.swf", whole, canvas), 0);
    }
}

TEST(FlossarHostile, BrokenTagsAreSkipped)
{
    // A shape tag whose length runs far past the end of the file.
    Movie pastEnd = SmallMovie();
    Bytes longTag = pastEnd.Fws();
    {
        BitWriter w;
        w.U16(static_cast<uint16_t>((2 << 6) | 0x3F));
        w.U32(0x7FFFFFF0);
        w.U16(7);
        Bytes& tail = w.Data();
        longTag.insert(longTag.end() - 2, tail.begin(), tail.end());
    }

    // Fill style counts far beyond the tag's bytes.
    Movie hugeCounts = SmallMovie();
    {
        BitWriter w;
        w.U16(9);
        WriteRect(w, 0, 100, 0, 100);
        w.U8(0xFF);
        w.U16(0xFFFF);
        w.U8(0);
        hugeCounts.Tag(22, w.Data());
        Place p;
        p.depth = 5;
        p.charId = 9;
        hugeCounts.Place(p);
        hugeCounts.ShowFrame();
    }

    // Bitmaps of 65535 x 65535 pixels, lossless and JPEG, used as a fill.
    Movie hugeBitmaps = SmallMovie();
    {
        BitWriter lossless;
        lossless.U16(20);
        lossless.U8(5);
        lossless.U16(0xFFFF);
        lossless.U16(0xFFFF);
        lossless.Append(Bytes { 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01 });
        hugeBitmaps.Tag(36, lossless.Data());
        BitWriter jpeg;
        jpeg.U16(21);
        jpeg.Append(Bytes { 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x01, 0x22, 0x00,
            0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9 });
        hugeBitmaps.Tag(21, jpeg.Data());
        Shape s;
        s.Rect(0, 0, 400, 400, s.BitmapFill(20, ScaleAt(20, 20, 0, 0)));
        s.Rect(0, 0, 400, 400, s.BitmapFill(21, ScaleAt(20, 20, 0, 0)));
        hugeBitmaps.Shape(22, s);
        Place p;
        p.depth = 6;
        p.charId = 22;
        hugeBitmaps.Place(p);
        hugeBitmaps.ShowFrame();
    }

    // A sprite that places itself, and sprites nested four deep with 200
    // copies each (1.6 billion objects if nothing stopped them).
    Movie recursive = SmallMovie();
    {
        Place self;
        self.charId = 30;
        recursive.Sprite(30, 1, TagRecord(26, PlaceObject2(self)) + TagRecord(1, {}));
        Place p;
        p.depth = 7;
        p.charId = 30;
        recursive.Place(p);
        recursive.ShowFrame();
    }
    Movie explosion = SmallMovie();
    {
        Shape dot;
        dot.Rect(0, 0, 20, 20, dot.Solid(Color { 255, 255, 0 }));
        explosion.Shape(2, dot);
        for (int level = 0; level < 4; ++level) {
            Bytes tags;
            for (int i = 1; i <= 200; ++i) {
                Place p;
                p.depth = static_cast<uint16_t>(i);
                p.charId = level == 0 ? 2 : 40 + level - 1;
                tags = tags + TagRecord(26, PlaceObject2(p));
            }
            explosion.Sprite(static_cast<uint16_t>(40 + level), 1, tags + TagRecord(1, {}));
        }
        Place p;
        p.depth = 8;
        p.charId = 43;
        explosion.Place(p);
        explosion.ShowFrame();
    }

    // A zlib body that claims 4 GB.
    Bytes bigClaim = SmallMovie().Cws();
    bigClaim[4] = bigClaim[5] = bigClaim[6] = bigClaim[7] = 0xFF;

    // A morph whose end edges lie past the tag, and a text with a font that
    // does not exist.
    Movie badMorph = SmallMovie();
    {
        BitWriter w;
        w.U16(50);
        WriteRect(w, 0, 100, 0, 100);
        WriteRect(w, 0, 100, 0, 100);
        w.U32(0x7FFFFFFF);
        w.U8(0);
        w.U8(0);
        badMorph.Tag(46, w.Data());
        Place p;
        p.depth = 9;
        p.charId = 50;
        p.ratio = 100;
        badMorph.Place(p);
        badMorph.ShowFrame();
    }

    struct Case {
        const wchar_t* name;
        Bytes bytes;
        int frames;
    } cases[] = {
        { L"past_end.swf", longTag, 3 },
        { L"huge_counts.swf", hugeCounts.Fws(), 4 },
        { L"huge_bitmaps.swf", hugeBitmaps.Fws(), 4 },
        { L"recursive.swf", recursive.Fws(), 4 },
        { L"explosion.swf", explosion.Fws(), 4 },
        { L"big_claim.swf", bigClaim, 3 },
        { L"bad_morph.swf", badMorph.Fws(), 4 },
    };
    Canvas canvas(80, 60);
    for (const Case& c : cases) {
        const std::wstring path = WriteTemp(c.name, c.bytes);
        const int handle = SWFFileOpen(path.c_str(), canvas.Dc(), 0, 0, 80, 60);
        ASSERT_GE(handle, 0) << c.name;
        EXPECT_EQ(c.frames, SWFFileGetFrames(handle)) << c.name;
        for (int i = 0; i < 6; ++i)
            SWFFileForward(handle);
        SWFFileSeekTo(handle, 4);
        EXPECT_EQ(RGB(0, 0, 128), canvas.At(79, 59)) << c.name << ": the frame was drawn";
        SWFFileClose(handle);
    }
}

TEST(FlossarHostile, OutlinesOfAnySizeDrawInBoundedWork)
{
    // Edges out to a billion twips, a line 65535 twips wide, placed scaled
    // by the largest factor a matrix holds.
    Movie huge(40, 30);
    {
        Shape s;
        const int fill = s.Solid(Color { 255, 0, 0 });
        const int line = s.Line(65535, Color { 0, 255, 0 });
        s.Style(0, fill, line);
        s.MoveTo(-(1 << 29), -(1 << 29));
        s.LineTo((1 << 29), -(1 << 29));
        s.CurveTo((1 << 29), 0, 100, 100);
        s.LineTo(-(1 << 29), -(1 << 29));
        huge.Shape(1, s);
        Place p;
        p.charId = 1;
        p.hasMatrix = true;
        p.matrix = ScaleAt(32767, -32767, 0, 0);
        huge.Place(p);
        huge.ShowFrame();
    }
    // One line of 5000 edges back and forth across the stage.
    Movie longLine(40, 30);
    {
        Shape s;
        s.Style(-1, -1, s.Line(40, Color { 255, 255, 255 }));
        s.MoveTo(0, 0);
        for (int i = 0; i < 5000; ++i)
            s.LineTo(i % 2 == 0 ? 800 : 0, (i * 7) % 600);
        longLine.Shape(1, s);
        Place p;
        p.charId = 1;
        longLine.Place(p);
        longLine.ShowFrame();
    }
    // A thousand clip layers, each masking every depth above it.
    Movie clips(40, 30);
    {
        Shape s;
        s.Rect(0, 0, 400, 400, s.Solid(Color { 255, 0, 0 }));
        clips.Shape(1, s);
        for (int i = 1; i <= 1000; ++i) {
            Place p;
            p.depth = static_cast<uint16_t>(i);
            p.charId = 1;
            p.hasMatrix = true;
            p.matrix = Translate(i % 40, i % 30);
            p.clipDepth = i % 2 == 0 ? 65535 : -1;
            clips.Place(p);
        }
        clips.ShowFrame();
    }
    struct Case {
        const wchar_t* name;
        Bytes bytes;
    } cases[] = {
        { L"huge_geometry.swf", huge.Fws() },
        { L"long_line.swf", longLine.Fws() },
        { L"many_clips.swf", clips.Fws() },
    };
    Canvas canvas(320, 240);
    for (const Case& c : cases)
        EXPECT_GE(Exercise(c.name, c.bytes, canvas), 0) << c.name;
}

// A movie with every kind of tag this library reads, damaged at random
// places (seeded, so a failure repeats): each copy opens to -1 or plays.
TEST(FlossarHostile, RandomDamageToEveryKindOfTag)
{
    Movie rich(60, 40);
    rich.Background(Color { 0, 0, 128 });
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.push_back(i % 3 == 0 ? 0xFFFF0000u : 0x80FFFFFFu);
    rich.Tag(36, LosslessBody(2, 4, 4, pixels, true));
    rich.Tag(20, LosslessPaletteBody(3, 4, 4, pixels, false));
    Shape s;
    s.Circle(400, 400, 300,
        s.Radial(ScaleAt(0.02, 0.02, 400, 400), { { 0, Color { 255, 255, 255 } }, { 255, Color { 0, 0, 0 } } }),
        s.Line(40, Color { 0, 255, 0 }));
    s.Rect(800, 100, 300, 300,
        s.Linear(ScaleAt(0.01, 0.01, 950, 250), { { 0, Color { 255, 0, 0 } }, { 255, Color { 0, 0, 255 } } }));
    s.Rect(100, 500, 300, 200, s.BitmapFill(2, ScaleAt(20, 20, 100, 500), 0x40));
    rich.Shape(1, s, 4);
    Shape start;
    start.Rect(0, 0, 200, 200, 1);
    Shape end;
    end.MoveTo(100, 100);
    end.LineTo(500, 100);
    end.LineTo(500, 500);
    end.LineTo(100, 500);
    end.LineTo(100, 100);
    rich.Tag(46, MorphBody(4, start, end, { { Color { 255, 0, 0 }, Color { 0, 255, 0 } } }));
    Shape glyph;
    glyph.Rect(100, -800, 800, 800, 1);
    rich.Tag(48, FontBody(5, 2, { glyph, glyph }));
    rich.Tag(
        11, TextBody(6, 1, Matrix {}, { { 5, Color { 255, 255, 0 }, 100, 700, 200, { { 0, 300 }, { 1, 300 } } } }));
    Place inSprite;
    inSprite.charId = 4;
    inSprite.ratio = 30000;
    rich.Sprite(7, 2, TagRecord(26, PlaceObject2(inSprite)) + TagRecord(1, {}) + TagRecord(1, {}));
    Place p;
    p.depth = 1;
    p.charId = 1;
    p.clipDepth = 2;
    rich.Place(p);
    p = Place {};
    p.depth = 2;
    p.charId = 7;
    rich.Place(p);
    p.depth = 3;
    p.charId = 6;
    rich.Place(p);
    rich.ShowFrame();
    p = Place {};
    p.depth = 1;
    p.move = true;
    p.hasMatrix = true;
    p.matrix = ScaleAt(1.5, 0.5, 100, 100);
    p.hasColorTransform = true;
    p.colorTransform.mr = 0.5;
    rich.Place(p);
    rich.ShowFrame();

    Canvas canvas(60, 40);
    for (const Bytes& whole : { rich.Fws(), rich.Cws() }) {
        ASSERT_GE(Exercise(L"rich.swf", whole, canvas), 0);
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        for (int copy = 0; copy < 300; ++copy) {
            Bytes damaged = whole;
            const int flips = 1 + static_cast<int>(next() % 6);
            for (int f = 0; f < flips; ++f)
                damaged[8 + next() % (damaged.size() - 8)] ^= static_cast<uint8_t>(1 + next() % 255);
            Exercise(L"damaged.swf", damaged, canvas);
        }
    }
}

// Frames whose work once grew without bound: a shape of 200,000 edges that
// all start at four points (joining them into outlines took the square of
// the edges sharing a point, over 400 s), and a bitmap stretched over the
// largest target. No time is asked of them here (the emulated build takes
// about a minute for one, and a loaded machine longer): a frame whose work
// grew without bound again would not end, and the program's time limit
// ends it. tools/bench.sh gives the real figures.
namespace {

Bytes Shown(Movie movie)
{
    movie.ShowFrame();
    return movie.Cws();
}

} // namespace

TEST(FlossarHostile, HeavyFramesDrawWithoutHanging)
{
    struct Case {
        const wchar_t* name;
        Bytes bytes;
        int side;
        // A pixel of the finished frame and its colour.
        int x, y;
        COLORREF colour;
    } cases[] = {
        // Stage 200 x 150 drawn at 200 x 150: the edges fill the left and
        // right triangles of the square from (62, 37) to (137, 112).
        { L"zigzag.swf", ZigZagMovie(200, 150, 200000), 0, 80, 75, RGB(255, 255, 0) },
        { L"zigzag_top.swf", ZigZagMovie(200, 150, 200000), 0, 100, 45, RGB(0, 0, 0) },
        // Stage 2048 x 1024 drawn at 4096 x 4096: the last pixel shows the
        // pattern's last colours, so the whole stage was drawn.
        { L"bitmap.swf", Shown(BitmapStage(2048, 1024, 2048, 1024)), 4096, 4095, 4095, RGB(255, 255, 0xFE) },
    };
    for (const Case& c : cases) {
        const std::wstring path = WriteTemp(c.name, c.bytes);
        const int width = c.side > 0 ? c.side : 200;
        const int height = c.side > 0 ? c.side : 150;
        Canvas canvas(width, height);
        const int handle = SWFFileOpen(path.c_str(), canvas.Dc(), 0, 0, width, height);
        ASSERT_GE(handle, 0) << c.name;
        EXPECT_EQ(1, SWFFileForward(handle)) << c.name;
        EXPECT_TRUE(Canvas::Near(c.colour, canvas.At(c.x, c.y), 2)) << c.name;
        SWFFileClose(handle);
        ::DeleteFileW(path.c_str());
    }
}

// Forty layers of a bitmap over the largest target and a red square above
// them: more than one frame's work. The frame shows the layers drawn within
// it and leaves the rest out.
TEST(FlossarHostile, AFrameBeyondItsWorkShowsWhatWasDrawnWithinIt)
{
    Movie movie = BitmapStage(2048, 1024, 2048, 1024, 40);
    Shape red;
    red.Rect(0, 0, 2000, 2000, red.Solid(Color { 255, 0, 0 })); // stage pixels 0..100
    movie.Shape(3, red);
    Place p;
    p.depth = 41;
    p.charId = 3;
    movie.Place(p);
    const std::wstring path = WriteTemp(L"layers.swf", Shown(movie));
    Canvas canvas(4096, 4096);
    const int handle = SWFFileOpen(path.c_str(), canvas.Dc(), 0, 0, 4096, 4096);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(1, SWFFileForward(handle));
    // Stage pixel (75, 75) of the bitmap, under where the square would be.
    EXPECT_TRUE(Canvas::Near(RGB(9, 18, 149), canvas.At(150, 300), 3))
        << std::hex << canvas.At(150, 300) << ": the bitmap, not the square";
    SWFFileClose(handle);
    ::DeleteFileW(path.c_str());
}
