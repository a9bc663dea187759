// Image files drawn in each placement (images made here with the GDI+
// encoders, larger and smaller than the target), the fitted rectangle, the
// constant-alpha blend and the text-size estimate.
#include "drawing_helpers.h"
#include "engine_test_support.h"
#include "picture_probe.h"
#include "renderers1/colour_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using enginetest::Canvas;
using enginetest::ImageFormat;
using enginetest::Near;
using enginetest::Quadrant;
using enginetest::Show;

namespace {

using colourtest::kBlue;
using colourtest::kGreen;
using colourtest::kMarker;
using colourtest::kRed;
// Bottom-right quadrant colour, the one of the four that colourtest does not supply.
const COLORREF kYellow = RGB(255, 255, 0);

// Writes a w x h picture of the four quadrants and returns its path as the CString the engine
// functions take. PNG is the default because it is lossless, so probes can demand exact colours.
CString QuadrantImage(const wchar_t* name, int w, int h, ImageFormat format = ImageFormat::Png)
{
    return CString(
        enginetest::WriteImage(name, w, h, format, [w, h](int x, int y) { return Quadrant(x, y, w, h); }).c_str());
}

// Prints a rectangle's four edges, so a failed EXPECT_EQ shows them. %ld matches CRect's LONG
// fields, and 64 bytes holds four of them with the separators.
std::string Rect(const CRect& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%ld, %ld, %ld, %ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Expected colours at points of the canvas.
struct Probe {
    // Canvas coordinates of the pixel to check.
    int x, y;
    // Colour expected there, compared channel by channel through Near.
    COLORREF color;
};

// A tolerance of 0 demands the exact colour. A failure names the point, the colour found and the
// colour expected.
void ExpectProbes(const Canvas& canvas, std::initializer_list<Probe> probes, int tolerance = 0)
{
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(canvas.At(p.x, p.y), p.color, tolerance))
            << "(" << p.x << ", " << p.y << ") is " << Show(canvas.At(p.x, p.y)) << ", expected " << Show(p.color);
}

} // namespace

// Worked case: a 400 x 100 image in 200 x 200 has shape 4:1, so it fills the width and takes 50 of
// the height, centred at y (200 - 50) / 2 = 75. For 1 x 1 in 201 x 100 the height of 100 fills,
// and x starts at (201 - 100) / 2 = 50.
TEST(FitRectToImage, LargestRectangleOfTheImagesShape)
{
    // Target rectangle, image width and height in pixels, and the rectangle FitRectToImage must
    // return.
    struct Case {
        CRect rect;
        int iw, ih;
        CRect expected;
    } cases[] = {
        { CRect(0, 0, 200, 200), 400, 100, CRect(0, 75, 200, 125) }, // wider
        { CRect(0, 0, 200, 200), 100, 400, CRect(75, 0, 125, 200) }, // taller
        { CRect(0, 0, 200, 200), 200, 200, CRect(0, 0, 200, 200) }, // same shape
        { CRect(0, 0, 200, 100), 3, 1, CRect(0, 17, 200, 83) }, // g = 1 * (200 / 3) = 66
        { CRect(0, 0, 201, 100), 1, 1, CRect(50, 0, 150, 100) },
        // The filled axis starts at 0 whatever the origin; equal shapes keep it.
        { CRect(10, 10, 210, 210), 400, 100, CRect(0, 75, 200, 125) },
        { CRect(10, 10, 210, 210), 50, 50, CRect(10, 10, 210, 210) },
    };
    // A failing case is named by its image size.
    for (const Case& c : cases)
        EXPECT_EQ(Rect(FitRectToImage(c.rect, c.iw, c.ih)), Rect(c.expected)) << c.iw << " x " << c.ih;
}

// The target is the whole canvas. For 400 x 100 in 200 x 200 the image sits at x (200 - 400) / 2 =
// -100, y 50. The returned rectangle is the part of it that lands on the canvas.
TEST(DrawImageInRect, CentredAtNaturalSize)
{
    // Larger than the target: 400 x 100 in 200 x 200 sits at x -100, y 50.
    const CString wide = QuadrantImage(L"wide.png", 400, 100);
    // The canvas starts in the marker colour, so any pixel the draw leaves alone still shows it.
    Canvas canvas(200, 200, kMarker);
    // Canvas x shows image x + 100. Image column 199 is still red and 200 is green, so the
    // quadrant split falls at canvas x 100.
    EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), IMAGE_CENTERED, wide)), Rect(CRect(0, 50, 200, 150)));
    ExpectProbes(canvas,
        {
            { 0, 50, kRed }, // image pixel (100, 0)
            { 99, 99, kRed }, // image (199, 49)
            { 100, 50, kGreen }, // image (200, 0)
            { 0, 100, kBlue }, // image (100, 50)
            { 199, 149, kYellow }, // image (299, 99)
            { 100, 49, kMarker },
            { 100, 150, kMarker },
        });

    // Smaller: 60 x 40 at (70, 80).
    const CString small = QuadrantImage(L"small.png", 60, 40);
    // Refilled so pixels left over from the wide image cannot pass for the small one's.
    canvas.Fill(kMarker);
    // (200 - 60) / 2 = 70 and (200 - 40) / 2 = 80, so the image covers 70..129 by 80..119.
    EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), IMAGE_CENTERED, small)), Rect(CRect(70, 80, 130, 120)));
    // The quadrant edges fall at canvas (100, 100), which is image (30, 20). The last four probes
    // are one pixel outside each side.
    ExpectProbes(canvas,
        {
            { 70, 80, kRed },
            { 99, 99, kRed },
            { 100, 80, kGreen },
            { 70, 100, kBlue },
            { 129, 119, kYellow },
            { 69, 100, kMarker },
            { 130, 100, kMarker },
            { 100, 79, kMarker },
            { 100, 120, kMarker },
        });
}

// 400 x 100 is scaled by half to 200 x 50 and centred at y 75. The probes keep a few pixels away
// from the split, where scaling blends neighbours.
TEST(DrawImageInRect, FittedKeepsTheAspectRatio)
{
    const CString wide = QuadrantImage(L"fit_wide.png", 400, 100);
    Canvas canvas(200, 200, kMarker);
    EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), IMAGE_FITTED, wide)), Rect(CRect(0, 75, 200, 125)));
    ExpectProbes(canvas,
        {
            { 10, 80, kRed },
            { 190, 80, kGreen },
            { 10, 120, kBlue },
            { 190, 120, kYellow },
            { 100, 70, kMarker },
            { 100, 130, kMarker },
        });

    // Smaller and taller: 10 x 40 grows to 50 x 200 at x 75.
    const CString tall = QuadrantImage(L"fit_tall.png", 10, 40);
    canvas.Fill(kMarker);
    // The scale is 200 / 40 = 5, giving 50 x 200, and x is (200 - 50) / 2 = 75.
    EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), IMAGE_FITTED, tall)), Rect(CRect(75, 0, 125, 200)));
    ExpectProbes(canvas,
        {
            { 80, 10, kRed },
            { 120, 10, kGreen },
            { 80, 190, kBlue },
            { 120, 190, kYellow },
            { 70, 100, kMarker },
            { 130, 100, kMarker },
        });

    const CString square = QuadrantImage(L"fit_square.png", 20, 20);
    canvas.Fill(kMarker);
    // A square image in a square target fills it all.
    EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), IMAGE_FITTED, square)), Rect(CRect(0, 0, 200, 200)));
    // (Ten times enlarged: the outer pixels blend with the image's border.)
    ExpectProbes(canvas, { { 15, 15, kRed }, { 185, 185, kYellow }, { 185, 15, kGreen } });
}

TEST(DrawImageInRect, StretchedAndTiled)
{
    const CString small = QuadrantImage(L"stretch.png", 60, 40);
    Canvas canvas(200, 100, kMarker);
    EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), IMAGE_STRETCHED, small)), Rect(CRect(0, 0, 200, 100)));
    ExpectProbes(canvas, { { 5, 5, kRed }, { 194, 5, kGreen }, { 5, 94, kBlue }, { 194, 94, kYellow } });

    // Shrinking (400 x 300 onto 200 x 100) must keep the quadrants too. Only the pixels are
    // checked here, not the returned rectangle.
    const CString large = QuadrantImage(L"shrink.png", 400, 300);
    canvas.Fill(kMarker);
    DrawImageInRect(canvas.dc(), IMAGE_STRETCHED, large);
    ExpectProbes(canvas, { { 5, 5, kRed }, { 194, 5, kGreen }, { 5, 94, kBlue }, { 194, 94, kYellow } });

    // Tiled from (0, 0): pixel (x, y) shows image pixel (x mod 60, y mod 40).
    canvas.Fill(kMarker);
    // 200 / 60 gives four tiles across, the last cut at 20 pixels. 100 / 40 gives three rows, the
    // last cut at 20.
    EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), IMAGE_TILED, small)), Rect(CRect(0, 0, 200, 100)));
    ExpectProbes(canvas,
        {
            { 65, 45, kRed }, // (5, 5)
            { 95, 65, kYellow }, // (35, 25)
            { 185, 5, kRed }, // (5, 5) of the fourth tile
            { 150, 90, kGreen }, // (30, 10)
            { 130, 70, kBlue }, // (10, 30)
        });
}

// The three inputs behave differently. An empty path gives an empty rectangle and blacks out the
// canvas. A missing file and an unknown placement (7) return the full area and leave the marker
// untouched.
TEST(DrawImageInRect, EmptyMissingAndUnknown)
{
    Canvas canvas(50, 40, kMarker);
    EXPECT_TRUE(DrawImageInRect(canvas.dc(), IMAGE_CENTERED, L"").IsRectEmpty());
    // Black at both corners shows the whole area was painted, not just a part.
    ExpectProbes(canvas, { { 0, 0, RGB(0, 0, 0) }, { 49, 39, RGB(0, 0, 0) } });

    canvas.Fill(kMarker);
    // The missing file still returns the full target.
    EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), IMAGE_FITTED, L"C:\\no\\such\\image.png")), Rect(CRect(0, 0, 50, 40)));
    const CString image = QuadrantImage(L"unknown_mode.png", 10, 10);
    EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), 7, image)), Rect(CRect(0, 0, 50, 40)));
    ExpectProbes(canvas, { { 0, 0, kMarker }, { 25, 20, kMarker }, { 49, 39, kMarker } });
}

TEST(DrawImageFileToDC, EveryFormatStretchedOverTheClipBox)
{
    // The tolerance is per channel. JPEG is lossy and the GIF encoder may shift colours, while BMP
    // and PNG must match exactly.
    struct Format {
        ImageFormat format;
        const wchar_t* name;
        int tolerance;
    } formats[] = {
        { ImageFormat::Bmp, L"quad.bmp", 0 },
        { ImageFormat::Png, L"quad.png", 0 },
        { ImageFormat::Jpeg, L"quad.jpg", 40 },
        { ImageFormat::Gif, L"quad.gif", 8 },
    };
    for (const Format& f : formats) {
        // Labels every failure in the loop with the file name.
        SCOPED_TRACE(testing::Message() << CStringA(f.name).GetString());
        // A 64 x 48 image stretched over a 128 x 96 canvas doubles. The probes sit 20 pixels away
        // from the split at (64, 48).
        const CString path = QuadrantImage(f.name, 64, 48, f.format);
        Canvas canvas(128, 96, kMarker);
        DrawImageFileToDC(canvas.dc(), path);
        ExpectProbes(
            canvas, { { 20, 20, kRed }, { 108, 20, kGreen }, { 20, 76, kBlue }, { 108, 76, kYellow } }, f.tolerance);
        // Drawn through DrawImageInRect too, centred at natural size.
        canvas.Fill(kMarker);
        // Centred at natural size: (128 - 64) / 2 = 32 and (96 - 48) / 2 = 24.
        EXPECT_EQ(Rect(DrawImageInRect(canvas.dc(), IMAGE_CENTERED, path)), Rect(CRect(32, 24, 96, 72)));
        ExpectProbes(canvas, { { 40, 30, kRed }, { 88, 66, kYellow }, { 20, 20, kMarker } }, f.tolerance);
    }

    // A missing file leaves the canvas untouched, but an empty path paints it black, as
    // DrawImageInRect does.
    Canvas canvas(30, 20, kMarker);
    DrawImageFileToDC(canvas.dc(), L"C:\\no\\such\\image.bmp");
    ExpectProbes(canvas, { { 0, 0, kMarker }, { 29, 19, kMarker } });
    DrawImageFileToDC(canvas.dc(), L"");
    ExpectProbes(canvas, { { 0, 0, RGB(0, 0, 0) }, { 29, 19, RGB(0, 0, 0) } });
}

// With alpha 128 each channel is about half source, half target: red 200 * 128 / 255 ≈ 100, blue
// 200 * 127 / 255 ≈ 100. The tolerance of 2 absorbs the rounding.
TEST(AlphaBlendDC, ConstantAlphaScaledOntoTheTarget)
{
    Canvas source(10, 10, RGB(200, 100, 0));
    // The three alphas cover the full source, none of it, and the midpoint.
    for (auto [alpha, expected] : { std::pair { 255, RGB(200, 100, 0) }, std::pair { 0, RGB(0, 0, 200) },
             std::pair { 128, RGB(100, 50, 100) } }) {
        // A fresh target for each alpha, so blends do not build up on each other.
        Canvas target(40, 40, RGB(0, 0, 200));
        // The blend covers (5, 5) to (24, 24), and the probes at 4 and 25 check that nothing
        // spills past it.
        AlphaBlendDC(alpha, source.dc(), target.dc(), 5, 5, 25, 25); // 10 x 10 scaled to 20 x 20
        ExpectProbes(target,
            { { 5, 5, expected }, { 24, 24, expected }, { 4, 4, RGB(0, 0, 200) }, { 25, 25, RGB(0, 0, 200) } }, 2);
    }
}

TEST(GetTextExtentForFont, OneWideCharacterPerCharacterPlusMargins)
{
    // With no text and a margin of 5 the size is twice the margin in each direction, (10, 10), and
    // no glyph is measured.
    EXPECT_EQ(GetTextExtentForFont(L"", 5, LOGFONTW {}), CSize(10, 10));

    LOGFONTW font {};
    font.lfHeight = -20;
    wcscpy(font.lfFaceName, L"Tahoma");
    // The expected glyph size, measured the same way in a memory DC.
    LOGFONTW plain = font;
    // The reference glyph is measured with non-antialiased quality. The expectations below hold
    // only if the engine's measurement gives the same size.
    plain.lfQuality = NONANTIALIASED_QUALITY;
    const HFONT hFont = ::CreateFontIndirectW(&plain);
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, hFont);
    SIZE glyph {};
    // One fixed wide character is measured, and its cell is charged to every character of the
    // text.
    const wchar_t wide = 0x4F60;
    ::GetTextExtentPoint32W(dc, &wide, 1, &glyph);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(hFont);
    // Stops the test if the font or the measurement failed, since a zero glyph would make the
    // expectations meaningless.
    ASSERT_GT(glyph.cy, 0);

    // Each character takes the glyph width plus twice the margin, and the height adds the margin
    // twice. For a 20 x 24 glyph with margin 2 that is (72, 28).
    const CSize expected((glyph.cx + 4) * 3, glyph.cy + 4);
    EXPECT_EQ(GetTextExtentForFont(L"abc", 2, font), expected);
    EXPECT_EQ(GetTextExtentForFont(L"iii", 2, font), expected); // the text's own glyphs are not measured
    // With margin 0, one character measures exactly one glyph.
    EXPECT_EQ(GetTextExtentForFont(L"x", 0, font), CSize(glyph.cx, glyph.cy));
}

namespace {

// A file of these bytes beside the pictures the tests write.
std::wstring WriteBytes(const std::wstring& folder, const wchar_t* name, const std::string& bytes)
{
    // Binary mode keeps the "\r\n" in the test strings exactly as written.
    const std::wstring path = folder + name;
    if (FILE* file = _wfopen(path.c_str(), L"wb")) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return path;
}

// Reads the whole file in 64 KiB chunks, stopping when fread returns 0. A file that cannot be
// opened gives an empty string.
std::string FileBytes(const std::wstring& path)
{
    std::string bytes;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char chunk[65536];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, n);
        fclose(file);
    }
    return bytes;
}

} // namespace

// Pictures of every kind the program reads, at a camera's and a screen's
// sizes, are pictures; a file that is gone, a folder, an empty path and files
// that only carry a picture's name are none.
TEST(IsReadablePicture, PicturesOfEveryKindAndFilesThatOnlyLookLikeThem)
{
    struct Picture {
        const wchar_t* name;
        int width, height;
        ImageFormat format;
    };
    const Picture pictures[] = {
        { L"stage.jpg", 1920, 1080, ImageFormat::Jpeg },
        { L"camera still.jpg", 4000, 3000, ImageFormat::Jpeg },
        { L"stage.png", 1920, 1080, ImageFormat::Png },
        { L"stage.bmp", 1920, 1080, ImageFormat::Bmp },
        { L"stage.gif", 640, 480, ImageFormat::Gif },
        { L"one pixel.png", 1, 1, ImageFormat::Png },
    };
    // Each picture is written with the GDI+ encoders, then checked.
    for (const Picture& p : pictures) {
        const CString path = QuadrantImage(p.name, p.width, p.height, p.format);
        EXPECT_TRUE(IsReadablePicture(path)) << CStringA(p.name).GetString();
    }
    // A kind the chooser does not list, which the renderer draws all the same.
    const std::wstring scan
        = enginetest::WriteImage(L"scan.tif", 320, 200, ImageFormat::Tiff, [](int, int) { return kRed; });
    // TIFF counts as a picture too.
    EXPECT_TRUE(IsReadablePicture(scan.c_str()));
    // The folder, trailing backslash included, comes from the TIFF's path, so the refused files
    // are written next to the real pictures.
    const std::wstring folder = scan.substr(0, scan.rfind(L'\\') + 1);
    // A picture cut short after its header is none either.
    const std::string png = FileBytes(folder + L"stage.png");
    // The picture must be longer than 64 bytes, or the cut copy below would be the whole file.
    ASSERT_GT(png.size(), 64u);

    struct Refused {
        const wchar_t* name;
        std::string bytes;
    };
    // Text files with picture extensions, a six-byte PNG start, an empty file, text that opens
    // with a GIF signature, and a real PNG cut after 64 bytes. All of them must be refused.
    const Refused refused[] = {
        { L"notapic.jpg", "Running order for Saturday: fountain at 21:00, finale at 21:40.\r\n" },
        { L"fake.png", std::string("\x89PNG\r\n", 6) },
        { L"empty.bmp", "" },
        { L"letter.bmp", "BMW and Benz brought the trucks; the rigging starts at eight.\r\n" },
        { L"note.gif", "GIF89a is the format; this is a note about it, not a picture.\r\n" },
        { L"cut.png", png.substr(0, 64) },
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(IsReadablePicture(WriteBytes(folder, r.name, r.bytes).c_str())) << CStringA(r.name).GetString();
    // Empty and missing paths are refused.
    EXPECT_FALSE(IsReadablePicture(L""));
    EXPECT_FALSE(IsReadablePicture(L"C:\\no\\such\\picture.png"));
    // A folder whose name ends in .jpg. It is created for the check and removed after it.
    const std::wstring album = folder + L"album.jpg";
    ::CreateDirectoryW(album.c_str(), nullptr);
    EXPECT_FALSE(IsReadablePicture(album.c_str()));
    ::RemoveDirectoryW(album.c_str());

    // Two readable and two unreadable files, interleaved.
    CStringArray chosen;
    for (const wchar_t* name : { L"stage.jpg", L"notapic.jpg", L"stage.png", L"fake.png" })
        chosen.Add(CString(folder.c_str()) + name);
    CStringArray left;
    // Splits the list in place and keeps the original order. The readable files stay in chosen and
    // the rest move to left.
    LeaveOutUnreadablePictures(chosen, left);
    ASSERT_EQ(chosen.GetSize(), 2);
    // Only the ends of the paths are compared, because the folder changes from run to run:
    // "stage.jpg" is 9 characters, "notapic.jpg" 11, "fake.png" 8.
    EXPECT_EQ(chosen[0].Right(9), CString(L"stage.jpg"));
    EXPECT_EQ(chosen[1].Right(9), CString(L"stage.png"));
    ASSERT_EQ(left.GetSize(), 2);
    EXPECT_EQ(left[0].Right(11), CString(L"notapic.jpg"));
    EXPECT_EQ(left[1].Right(8), CString(L"fake.png"));
}
