// Layouts read for the preview (both formats, from files and from the copy
// inside a show file) and frames drawn raw and on a layout, checked pixel by
// pixel.
#include <gtest/gtest.h>

#include <string>

#include "FileScrambler.h"
#include "FrameRender.h"
#include "LayoutLimits.h"
#include "PreviewLayout.h"
#include "ShowFile.h"
#include "ShowFileWriter.h"

using namespace tavisk_test;
using namespace preview;

namespace {

// Shorthand that keeps the nested layout initialisers short.
CLPoint Lamp(int x, int y)
{
    return CLPoint(x, y);
}

// The colour of a picture pixel, y counted from the top.
COLORREF Pixel(const std::vector<BYTE>& picture, CSize size, int x, int y)
{
    // Rows are stored bottom-up, 4 bytes per pixel with blue first; pixel (0,5) of a 171 x 6
    // picture is the first pixel in memory.
    const BYTE* p = picture.data() + (static_cast<std::size_t>(size.cy - 1 - y) * size.cx + x) * 4;
    // Every pixel a test checks must also have a zero fourth byte.
    EXPECT_EQ(p[3], 0);
    return RGB(p[2], p[1], p[0]);
}

// Opens a show file written from `show` and returns its first frame.
std::vector<BYTE> OpenFrame(const TestShow& show, ShowGeometry& geometry)
{
    CScratchFolder folder;
    const CString path = folder.Path(L"OFF001.arm");
    WriteBytes(path, ShowBytes(show));
    std::vector<BYTE> a, b, frame;
    // EXPECT rather than ASSERT, so on failure the caller gets whatever frame holds and the test
    // reports further mismatches.
    EXPECT_EQ(ReadShowFile(path, a, b, frame, geometry), ShowOpenResult::Ok);
    return frame;
}

} // namespace

// Controller 0's port 1 has no lamps, so only two outputs are kept; they keep port indices 0 and
// 2, and m_ports still counts up to the third port.
TEST(PreviewLayoutRead, CurrentFormatGroupsKeepTheirOutputNumbers)
{
    TestLayout layout;
    layout.width = 20;
    layout.height = 10;
    layout.lampTypes = { L"RGB", L"GRB" };
    // Controller 0: port 0 with two lamps, an empty port 1, port 2 with one lamp of type index 1
    // (GRB); controller 1: one port with one lamp.
    layout.controllers
        = { { { { Lamp(1, 1), Lamp(2, 1) } }, {}, { { Lamp(5, 5) }, L"GRB", 1 } }, { { { Lamp(0, 0) } } } };
    PreviewLayout read;
    ASSERT_TRUE(ReadPreviewLayoutBytes(CurrentLayoutBytes(layout), read));
    EXPECT_EQ(read.width, 20);
    EXPECT_EQ(read.height, 10);
    ASSERT_EQ(read.records.size(), 2u);
    const ControllerLayout& first = read.records[0];
    ASSERT_EQ(first.m_outputs.size(), 2u);
    EXPECT_EQ(first.m_outputs[0].m_portIndex, 0);
    EXPECT_EQ(first.m_outputs[1].m_portIndex, 2);
    EXPECT_EQ(first.m_ports, 3);
    // The largest output holds two lamps (port 0).
    EXPECT_EQ(first.m_largestLampCount, 2);
    // G, R, B: three bytes per lamp, values 1, 2, 0.
    EXPECT_EQ(first.m_outputs[1].m_channelCount, 3);
    EXPECT_EQ(first.m_outputs[1].m_codes, (std::vector<std::uint32_t> { 1, 2, 0 }));
    // typeText is expected to be the first lamp type of the list.
    EXPECT_EQ(read.typeText, CString(L"RGB"));
}

TEST(PreviewLayoutRead, GridsOfAsManyCellsAsTheLargestOfTheSuiteAreReadAndNoLarger)
{
    // The suite's largest grid, and the longer, narrower grids of as many
    // cells that show files recorded before the suite held every side to it
    // may hold, in both formats; one row or column more is a picture larger
    // than the preview draws.
    struct Row {
        int width;
        int height;
        bool read;
    };
    // Integer division, so across x kMaxLayoutSide never exceeds kMaxSuiteGridCells.
    const int across = static_cast<int>(kMaxSuiteGridCells / kMaxLayoutSide);
    // The square suite grid and the long narrow grids in both orientations are accepted; one more
    // column on the square, or one more row on the narrow grid, is refused.
    const Row rows[] = {
        { kMaxSuiteGridSide, kMaxSuiteGridSide, true },
        { kMaxLayoutSide, across, true },
        { across, kMaxLayoutSide, true },
        { kMaxSuiteGridSide + 1, kMaxSuiteGridSide, false },
        { kMaxLayoutSide, across + 1, false },
    };
    for (const Row& row : rows) {
        for (bool archive : { false, true }) {
            SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height) + (archive ? " archive" : ""));
            TestLayout layout;
            layout.width = row.width;
            layout.height = row.height;
            // Lamps at opposite corners make the layout reach its full width and height.
            layout.controllers = { { { { Lamp(0, 0), Lamp(row.width - 1, row.height - 1) } } } };
            PreviewLayout read;
            // Both the current format and the archive format must give the same answer for each
            // size.
            EXPECT_EQ(ReadPreviewLayoutBytes(archive ? ArchiveLayoutBytes(layout) : CurrentLayoutBytes(layout), read),
                row.read);
            if (row.read) {
                EXPECT_EQ(read.width, row.width);
                EXPECT_EQ(read.height, row.height);
            }
        }
    }
}

// With a grid 100 wide, the lamp at x = 10 is followed by a mirror at 100 - 1 - 10 = 89 on the
// same row.
TEST(PreviewLayoutRead, DoubleSidedLampsAreFollowedByTheirMirrors)
{
    TestLayout layout;
    layout.width = 100;
    layout.doubleSided = 1;
    layout.controllers = { { { { Lamp(10, 3) } } } };
    for (bool archive : { false, true }) {
        SCOPED_TRACE(archive ? "archive" : "current");
        PreviewLayout read;
        ASSERT_TRUE(ReadPreviewLayoutBytes(archive ? ArchiveLayoutBytes(layout) : CurrentLayoutBytes(layout), read));
        const auto& lamps = read.records[0].m_outputs[0].m_lamps;
        ASSERT_EQ(lamps.size(), 2u);
        EXPECT_EQ(lamps[0].x, 10);
        EXPECT_EQ(lamps[1].x, 89);
        EXPECT_EQ(lamps[1].y, 3);
    }
}

// Both the plain and the scrambled archive bytes are read from the same path, and the file on disk
// must be unchanged afterwards.
TEST(PreviewLayoutRead, ArchiveFilesAreReadInMemoryAndNeverWritten)
{
    CScratchFolder folder;
    TestLayout layout;
    layout.controllers = { { { { Lamp(1, 2), Lamp(3, 4) } } } };
    const std::vector<BYTE> plain = ArchiveLayoutBytes(layout);
    std::vector<BYTE> scrambled = plain;
    // Scrambles the copy in place; plain keeps the original bytes.
    ScrambleBytes(scrambled);
    // The user's layout is read, whether plain or scrambled, and left
    // byte for byte as it was.
    for (const auto& bytes : { plain, scrambled }) {
        const CString path = folder.Path(L"old.lpx");
        WriteBytes(path, bytes);
        PreviewLayout read;
        ASSERT_TRUE(ReadPreviewLayout(path, read));
        EXPECT_EQ(ReadBytes(path), bytes);
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_EQ(read.records[0].m_outputs[0].m_lamps[1].y, 4);
    }
}

TEST(PreviewLayoutRead, RefusedFilesLeaveTheLayoutAndTheFileAlone)
{
    CScratchFolder folder;
    PreviewLayout read;
    // A marker value: a refused read must leave it at 7, showing that nothing was written into the
    // result.
    read.width = 7;
    TestLayout tooMany;
    tooMany.controllers = { std::vector<TestPort>(17, TestPort { { Lamp(0, 0) } }) };
    std::vector<BYTE> truncated = CurrentLayoutBytes(tooMany);
    // Cut to half its length, so the file ends partway through.
    truncated.resize(truncated.size() / 2);
    TestLayout big;
    big.width = 5000;
    big.height = 5000;
    big.controllers = { { { { Lamp(0, 0) } } } };
    std::vector<BYTE> brokenArchive = ArchiveLayoutBytes(big);
    // The archive of a 5000 x 5000 grid is cut to its first 400 bytes.
    brokenArchive.resize(400);
    // The first entry is an empty file.
    const std::vector<std::vector<BYTE>> files = {
        {},
        CurrentLayoutBytes(tooMany), // 17 ports in one controller
        truncated,
        CurrentLayoutBytes(big), // a grid beyond the largest picture
        brokenArchive,
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const CString path = folder.Path(L"bad.lpx");
        WriteBytes(path, files[i]);
        EXPECT_FALSE(ReadPreviewLayout(path, read));
        EXPECT_EQ(read.width, 7);
        EXPECT_EQ(ReadBytes(path), files[i]); // not scrambled when refused
    }
    // A path with no file is refused as well.
    EXPECT_FALSE(ReadPreviewLayout(folder.Path(L"missing.lpx"), read));
}

// The layout bytes stored in a show file come back unchanged and parse like a layout file.
TEST(PreviewLayoutRead, TheLayoutCopyInsideAShowFile)
{
    TestLayout layout;
    layout.width = 12;
    layout.height = 6;
    layout.controllers = { { { { Lamp(4, 2), Lamp(5, 2) } } } };
    TestShow show;
    // One port, one output of two RGB lamps.
    show.frames.push_back(PackPort(1, { Lamps({ RGB(9, 8, 7), RGB(1, 2, 3) }) }));
    show.layout = CurrentLayoutBytes(layout);
    CScratchFolder folder;
    WriteBytes(folder.Path(L"OFF001.arm"), ShowBytes(show));
    std::vector<BYTE> copy;
    ASSERT_TRUE(ReadEmbeddedLayout(folder.Path(L"OFF001.arm"), copy));
    EXPECT_EQ(copy, show.layout);
    PreviewLayout read;
    ASSERT_TRUE(ReadPreviewLayoutBytes(copy, read));
    EXPECT_EQ(read.width, 12);
    EXPECT_EQ(read.records[0].m_outputs[0].m_lamps.size(), 2u);
}

// Raw pictures have one row per output, bottom row first, and one pixel per 3 bytes of output
// data.
TEST(FrameRender, RawPictureHasOneRowPerOutput)
{
    // 2 ports of 3 outputs, the largest 512 bytes: 171 x 6 pixels.
    TestShow show;
    show.firstPort = 1;
    std::vector<TestSlot> slots = PackPort(1, { Lamps({ RGB(10, 20, 30) }), Ramp(512, 0), Lamps({ RGB(1, 1, 1) }) });
    const std::vector<TestSlot> second = PackPort(
        2, { Lamps({ RGB(200, 0, 0), RGB(0, 200, 0) }), Lamps({ RGB(5, 5, 5) }), Lamps({ RGB(0, 0, 99) }) }, 0x6B);
    slots.insert(slots.end(), second.begin(), second.end());
    show.frames.push_back(slots);
    ShowGeometry geometry;
    const std::vector<BYTE> frame = OpenFrame(show, geometry);
    const CSize size = PictureSize(geometry, nullptr);
    // 512 bytes / 3 rounds up to 171 pixels; 2 ports x 3 outputs gives 6 rows.
    ASSERT_EQ(size, CSize(171, 6));
    std::vector<BYTE> picture;
    RenderPicture(frame.data(), geometry, nullptr, size, picture);
    // 4 bytes per pixel.
    ASSERT_EQ(picture.size(), 171u * 6 * 4);
    // The bottom row is output 0 of the first port.
    EXPECT_EQ(Pixel(picture, size, 0, 5), RGB(10, 20, 30));
    EXPECT_EQ(Pixel(picture, size, 1, 5), RGB(0, 0, 0)); // not carried: black
    // Pixel 170 covers bytes 510 to 512; byte 512 is past the output, so blue stays 0.
    EXPECT_EQ(Pixel(picture, size, 170, 4), RGB(254, 255, 0)); // bytes 510, 511 of the ramp
    EXPECT_EQ(Pixel(picture, size, 0, 3), RGB(1, 1, 1));
    // Row 2 is the second port's output 0; its bytes must come out unscrambled.
    EXPECT_EQ(Pixel(picture, size, 1, 2), RGB(0, 200, 0)); // second port, scrambled
    EXPECT_EQ(Pixel(picture, size, 0, 0), RGB(0, 0, 99));
}

// The output claims 9000 bytes, yet only 4096 are kept: ceil(4096 / 3) = 1366 pixels.
TEST(FrameRender, RawWidthStopsAtTheBytesKeptOfAnOutput)
{
    TestShow show;
    show.frames.push_back(PackPort(1, { Ramp(9000, 0) }));
    ShowGeometry geometry;
    const std::vector<BYTE> frame = OpenFrame(show, geometry);
    EXPECT_EQ(geometry.largestOutputLength, 9000);
    const CSize size = PictureSize(geometry, nullptr);
    EXPECT_EQ(size, CSize(1366, 1));
    std::vector<BYTE> picture;
    RenderPicture(frame.data(), geometry, nullptr, size, picture);
    // Pixel 1364 holds bytes 4092 to 4094; pixel 1365 holds only byte 4095, so its green and blue
    // stay 0.
    EXPECT_EQ(Pixel(picture, size, 1364, 0), RGB(4092 & 0xFF, 4093 & 0xFF, 4094 & 0xFF));
    EXPECT_EQ(Pixel(picture, size, 1365, 0), RGB(4095 & 0xFF, 0, 0));
}

// Only lamps with both a layout record and a cell inside the grid light up: the lamp at (12,1)
// lies outside the 10-wide grid, and show port 3 has no record.
TEST(FrameRender, LampsLightTheirGridCellsInTheirColourOrder)
{
    TestLayout layout;
    layout.width = 10;
    layout.height = 5;
    layout.lampTypes = { L"RGB", L"GRB" };
    // Controller 0: port 0 RGB with two lamps (one outside the grid), port 1
    // GRB. Controller 1 serves show port 2; there is no record for port 3.
    layout.controllers
        = { { { { Lamp(0, 0), Lamp(12, 1), Lamp(9, 4) } }, { { Lamp(3, 2) }, L"GRB", 1 } }, { { { Lamp(5, 0) } } } };
    PreviewLayout read;
    ASSERT_TRUE(ReadPreviewLayoutBytes(CurrentLayoutBytes(layout), read));

    TestShow show;
    std::vector<TestSlot> slots
        = PackPort(1, { Lamps({ RGB(11, 12, 13), RGB(99, 99, 99), RGB(21, 22, 23) }), Lamps({ RGB(31, 32, 33) }) });
    for (int port : { 2, 3 }) {
        // Ports 2 and 3 are written scrambled with the same lamp colour.
        const std::vector<TestSlot> more = PackPort(port, { Lamps({ RGB(41, 42, 43) }) }, 0x21);
        slots.insert(slots.end(), more.begin(), more.end());
    }
    show.frames.push_back(slots);
    ShowGeometry geometry;
    const std::vector<BYTE> frame = OpenFrame(show, geometry);
    ASSERT_EQ(geometry.portCount, 3);
    // With a layout, the picture is the layout's grid, whatever the number of ports.
    const CSize size = PictureSize(geometry, &read);
    ASSERT_EQ(size, CSize(10, 5));
    std::vector<BYTE> picture;
    RenderPicture(frame.data(), geometry, &read, size, picture);
    EXPECT_EQ(Pixel(picture, size, 0, 0), RGB(11, 12, 13));
    EXPECT_EQ(Pixel(picture, size, 9, 4), RGB(21, 22, 23));
    // GRB: the first byte goes to green.
    EXPECT_EQ(Pixel(picture, size, 3, 2), RGB(32, 31, 33));
    EXPECT_EQ(Pixel(picture, size, 5, 0), RGB(41, 42, 43));
    int lit = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            lit += Pixel(picture, size, x, y) != 0 ? 1 : 0;
    // Exactly four cells are lit: (0,0), (9,4), (3,2) and (5,0).
    EXPECT_EQ(lit, 4);
}
