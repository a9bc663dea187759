// Layout files of both formats, written by the layout editor's writers,
// read into screens: per-controller records, outputs with their port
// indexes and byte maps, double-sided mirroring, the white mask and the
// user curves; and hostile files refused with the screen unchanged.
#include "ColourProcessing.h"
#include "Corvane.h"
#include "CorvaneLibrary.h"
#include "FileScrambler.h"
#include "PixelMapFile.h"
#include "LayoutReadLimits.h"
#include "LayoutTestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

namespace {

using namespace corvane_test;

// Fixture giving each test a scratch folder. Write stores the given bytes there under the name and
// returns the full path as the CString that ReadLayout and LEDSetLayout take. Tests reuse names
// such as cell.lpx, so each Write overwrites the previous file of that name.
class ScreenLayoutRead : public testing::Test {
protected:
    // Joins folder and name with a backslash without touching the disk, so it can also name a file
    // that is never written, as the missing-file refusal needs.
    std::wstring FilePath(const wchar_t* name) const { return m_folder.Path() + L"\\" + name; }
    CString Write(const wchar_t* name, const std::vector<BYTE>& bytes)
    {
        const std::wstring path = FilePath(name);
        WriteBytes(path, bytes);
        return CString(path.c_str());
    }

    CScratchFolder m_folder;
};

// Builds one controller's ports. Port p gets p % 3 + 1 lamps in column p, on rows row, row + 1 and
// onward, except emptyPort, which gets none. With row 4, port 5 gets (5, 4), (5, 5), (5, 6) and
// port 4 gets (4, 4), (4, 5).
std::vector<TestPort> PortsWithLamps(int ports, int emptyPort, int row)
{
    std::vector<TestPort> list(static_cast<size_t>(ports));
    for (int p = 0; p < ports; ++p)
        if (p != emptyPort)
            for (int i = 0; i <= p % 3; ++i)
                list[static_cast<size_t>(p)].lamps.push_back(Lamp(p, row + i));
    return list;
}

TEST_F(ScreenLayoutRead, ControllersKeepPortIndexesAcrossEmptyPorts)
{
    TestLayout layout;
    layout.width = 20;
    layout.height = 10;
    // Two controllers of eight ports, each with port 2 empty; the second starts at row 4 so its
    // lamps differ from the first's.
    layout.controllers = { PortsWithLamps(8, 2, 0), PortsWithLamps(8, 2, 4) };
    layout.controllers[0][0].format = L"GRB";
    layout.projectFormat = L"RGBW";
    layout.channelsPerPort = 1536;
    const CString path = Write(L"two.lpx", CurrentLayoutBytes(layout));

    CLEDScreen screen;
    // Set to 1 before the read so that the expectation of 0 below shows ReadLayout resets it.
    screen.m_groupMode = 1;
    ASSERT_EQ(screen.ReadLayout(path), 1);
    EXPECT_EQ(screen.m_portCount, 2);
    // 16 counts every port the file lists across both controllers, the empty ones included, while
    // m_portCount counts controllers.
    EXPECT_EQ(screen.m_layoutPortTotal, 16);
    EXPECT_EQ(screen.m_channelsPerPort, 1536);
    EXPECT_EQ(screen.m_width, 20);
    EXPECT_EQ(screen.m_height, 10);
    EXPECT_EQ(screen.m_lampFormat, L"GRB"); // the first port with lamps
    EXPECT_EQ(screen.m_groupMode, 0);
    EXPECT_EQ(screen.m_layoutPath, path);
    ASSERT_EQ(screen.m_ports.size(), 2u);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const ControllerLayout& controller = screen.m_ports[static_cast<size_t>(c)];
        EXPECT_EQ(controller.m_ports, 8);
        // The empty port makes no output, so eight ports give seven outputs, and the port indexes
        // skip 2 instead of being renumbered.
        ASSERT_EQ(controller.OutputCount(), 7);
        const int indexes[] = { 0, 1, 3, 4, 5, 6, 7 };
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(controller.m_outputs[static_cast<size_t>(i)].m_portIndex, indexes[i]);
        EXPECT_EQ(controller.m_lampCounts[2], 0);
        EXPECT_EQ(controller.m_lampCounts[5], 3);
        EXPECT_EQ(controller.m_largestLampCount, 3);
        // Port 4 has 4 % 3 + 1 = 2 lamps; its second sits one row below the controller's start
        // row, 0 or 4.
        EXPECT_EQ(controller.m_lampLists[4][1], CPoint(4, 4 * c + 1));
        // Port 1 names no format and reads RGB, not the project's RGBW.
        EXPECT_EQ(controller.m_lampFormats[1], L"RGB");
    }
    // The output of port 5 of controller 2 maps lamps (5, 4), (5, 5), (5, 6).
    const PortOutput& output = screen.m_ports[1].m_outputs[4];
    EXPECT_EQ(output.m_portIndex, 5);
    // Map entries are byte offsets into a frame of 4 bytes per pixel, one entry per unit, so 3 RGB
    // lamps give 9. A unit's offset is (x + width * y) * 4 plus its byte, 2 for red and 0 for
    // blue: red of (5, 4) is (5 + 80) * 4 + 2 = 342 and blue of (5, 6) is (5 + 120) * 4 = 500.
    ASSERT_EQ(output.m_mapLength, 9);
    EXPECT_EQ(output.m_map[0], (5u + 20 * 4) * 4 + 2);
    EXPECT_EQ(output.m_map[8], (5u + 20 * 6) * 4 + 0);
}

TEST_F(ScreenLayoutRead, DoubleSidedLampsAreFollowedByTheirMirror)
{
    TestLayout layout;
    layout.width = 10;
    layout.height = 4;
    layout.doubleSided = 1;
    layout.controllers = { { TestPort {} } };
    layout.controllers[0][0].lamps = { Lamp(0, 3, 0, 1, 5), Lamp(2, 1) };
    CLEDScreen screen;
    ASSERT_EQ(screen.ReadLayout(Write(L"double.lpx", CurrentLayoutBytes(layout))), 1);
    const ControllerLayout& controller = screen.m_ports[0];
    EXPECT_EQ(controller.m_lampCounts[0], 4);
    // Each lamp is followed by its mirror at width - 1 - x on the same row: (0, 3) gives (9, 3)
    // and (2, 1) gives (7, 1), so two lamps count four.
    EXPECT_EQ(controller.m_lampLists[0], (std::vector<CPoint> { { 0, 3 }, { 9, 3 }, { 2, 1 }, { 7, 1 } }));
    const PortOutput& output = controller.m_outputs[0];
    ASSERT_EQ(output.m_lampCount, 4);
    EXPECT_EQ(output.m_lamps[1].m_masked, 1); // the mirror keeps the flags
    EXPECT_EQ(output.m_lamps[1].m_layer, 5);
    // Four lamps of three units give 12 entries; entry 3 * 3 + 2 is the last unit of the fourth
    // lamp, the mirror (7, 1), at (7 + 10) * 4 + 0 = 68.
    EXPECT_EQ(output.m_mapLength, 12);
    EXPECT_EQ(output.m_map[3 * 3 + 2], (7u + 10 * 1) * 4);

    // A lamp far outside the grid has its mirror outside too (a lamp on a
    // negative cell is refused, as the layout editor refuses it).
    layout.controllers[0][0].lamps = { Lamp(kMaxLayoutSide - 1, 1), Lamp(12, 1) };
    // The mirror is not clamped to the grid: kMaxLayoutSide - 1 mirrors to 10 - kMaxLayoutSide and
    // 12 mirrors to 9 - 12 = -3, and the read still succeeds with those negative columns.
    ASSERT_EQ(screen.ReadLayout(Write(L"far.lpx", CurrentLayoutBytes(layout))), 1);
    EXPECT_EQ(screen.m_ports[0].m_lampLists[0],
        (std::vector<CPoint> { { kMaxLayoutSide - 1, 1 }, { 10 - kMaxLayoutSide, 1 }, { 12, 1 }, { -3, 1 } }));
}

TEST_F(ScreenLayoutRead, TheLargestGridsTheLayoutEditorMakesAreRead)
{
    // Every grid of the suite's largest side: its frames map, and the far
    // corner's white-channel cell is marked.
    for (const auto& [width, height] : { std::pair { kMaxSuiteGridSide, kMaxSuiteGridSide },
             std::pair { kMaxSuiteGridSide, 1 }, std::pair { 1, kMaxSuiteGridSide } }) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // Checks the sizes against the suite's rule before reading, so a failure here points at
        // the sizes rather than at ReadLayout.
        ASSERT_TRUE(IsSuiteGrid(width, height));
        TestLayout layout;
        layout.width = width;
        layout.height = height;
        layout.lampTypes = { L"RGBW" };
        layout.controllers = { { TestPort {} } };
        layout.controllers[0][0].format = L"RGBW";
        layout.controllers[0][0].lamps = { Lamp(0, 0), Lamp(width - 1, height - 1) };
        // Each size is written in both formats under one file name, the later write replacing the
        // earlier.
        for (bool archive : { false, true }) {
            SCOPED_TRACE(archive ? "archive" : "current");
            CLEDScreen screen;
            ASSERT_EQ(screen.ReadLayout(
                          Write(L"largest.lpx", archive ? ArchiveLayoutBytes(layout) : CurrentLayoutBytes(layout))),
                1);
            EXPECT_EQ(screen.m_width, width);
            EXPECT_EQ(screen.m_height, height);
            // The mask has one entry per grid cell in row order, so its last entry is the far
            // corner (width - 1, height - 1), whose lamp is on an RGBW port.
            ASSERT_EQ(screen.m_whiteMask.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
            EXPECT_EQ(screen.m_whiteMask.back(), 1u);
            ASSERT_EQ(screen.m_ports.size(), 1u);
            EXPECT_EQ(screen.m_ports[0].m_lampLists[0].back(), CPoint(width - 1, height - 1));
        }
    }
}

TEST_F(ScreenLayoutRead, WhiteMaskMarksLampsOfWhiteChannelPorts)
{
    TestLayout layout;
    layout.width = 4;
    layout.height = 3;
    layout.lampTypes = { L"RGB", L"RGBW" };
    layout.controllers = { { TestPort {}, TestPort {}, TestPort {} } };
    layout.controllers[0][0].lamps = { Lamp(0, 0), Lamp(1, 0) };
    // The lower-case rgbw still counts as a white-channel format.
    layout.controllers[0][0].format = L"rgbw";
    layout.controllers[0][1].lamps = { Lamp(2, 2), Lamp(7, 7) }; // the second lies outside
    // RGBN marks as well: its in-grid lamp (2, 2) sets cell 2 + 4 * 2 = 10.
    layout.controllers[0][1].format = L"RGBN";
    layout.controllers[0][2].lamps = { Lamp(3, 1) };
    layout.controllers[0][2].format = L"RGB";
    CLEDScreen screen;
    ASSERT_EQ(screen.ReadLayout(Write(L"mask.lpx", CurrentLayoutBytes(layout))), 1);
    std::vector<std::uint32_t> expected(12, 0);
    // Cells are x + 4 * y: (0, 0) and (1, 0) give 0 and 1, and (2, 2) gives 10. The RGB port's (3,
    // 1), cell 7, stays 0, and (7, 7) lies beyond the 12 cells and sets none.
    expected[0] = expected[1] = expected[10] = 1;
    EXPECT_EQ(screen.m_whiteMask, expected);

    // Mode 8 then treats exactly those pixels.
    std::vector<BYTE> frame(12 * 4 + 4, 0);
    // Twelve pixels of 10, 20, 30 and a zero fourth byte, followed by four spare bytes.
    for (int p = 0; p < 12; ++p) {
        frame[static_cast<size_t>(4 * p)] = 10;
        frame[static_cast<size_t>(4 * p + 1)] = 20;
        frame[static_cast<size_t>(4 * p + 2)] = 30;
    }
    // 48 is the twelve pixels' bytes only; the four spare bytes are not passed.
    ApplyWhiteChannel(8, frame.data(), screen, 48);
    // Masked pixel 0 gets 10 in byte 3 and 0 in byte 0, while unmasked pixel 7 keeps 10 in byte 0
    // and 0 in byte 3.
    EXPECT_EQ(frame[3], 10);
    EXPECT_EQ(frame[0], 0);
    EXPECT_EQ(frame[4 * 7 + 3], 0);
    EXPECT_EQ(frame[4 * 7], 10);
}

TEST_F(ScreenLayoutRead, PortTablesAndUserCurvesShapeTheOutput)
{
    TestLayout layout;
    layout.width = 2;
    layout.height = 1;
    // Two leading zero bytes precede the lamp data in the output, as the start of the expected
    // bytes shows.
    layout.dataOffset = 2;
    layout.curveCount = 1;
    // Curve 0 inverts: entry i holds 255 - i, so 40 maps to 215 and 0 maps to 255.
    for (int i = 0; i < 256; ++i)
        layout.curves[0][i] = static_cast<BYTE>(255 - i);
    layout.controllers = { { TestPort {} } };
    TestPort& port = layout.controllers[0][0];
    port.lamps = { Lamp(1, 0), Lamp(0, 0) };
    port.gamma[0] = 1; // red of the first lamp through user curve 0
    port.brightness[2] = 50; // blue of the first lamp halved

    CLEDScreen screen;
    screen.m_curves[3].fill(9); // a curve the file does not carry reads 0 after the read
    ASSERT_EQ(screen.ReadLayout(Write(L"tables.lpx", CurrentLayoutBytes(layout))), 1);
    EXPECT_EQ(screen.m_curves[0][0], 255);
    EXPECT_EQ(screen.m_curves[3][0], 0);
    // Pixel 0 is 1, 2, 3, 4 and pixel 1 is 100, 60, 40, 8, followed by four spare bytes.
    std::vector<BYTE> frame = { 1, 2, 3, 4, 100, 60, 40, 8, 0, 0, 0, 0 };
    PortOutput& output = screen.m_ports[0].m_outputs[0];
    const BYTE* out = output.ExtractOutput(frame.data(), 0, nullptr, 0, screen.m_curves);
    ASSERT_NE(out, nullptr);
    // Two offset zeros, then lamp (1, 0): red from byte 2 is 40, which curve 0 turns into 215;
    // green is 60; blue from byte 0 is 100, halved to 50. Lamp (0, 0) follows untouched as 3, 2,
    // 1.
    EXPECT_EQ(std::vector<BYTE>(out, out + output.m_mapLength), (std::vector<BYTE> { 0, 0, 215, 60, 50, 3, 2, 1 }));
}

TEST_F(ScreenLayoutRead, LampFormatOverridesChooseTheirUnitsOrder)
{
    TestLayout layout;
    layout.width = 3;
    layout.height = 1;
    layout.lampTypes = { L"RGB", L"GRB" };
    layout.controllers = { { TestPort {} } };
    // The middle lamp's third argument picks GRB from the listed types, while the other two keep
    // RGB.
    layout.controllers[0][0].lamps = { Lamp(0, 0), Lamp(1, 0, 2), Lamp(2, 0) };
    CLEDScreen screen;
    ASSERT_EQ(screen.ReadLayout(Write(L"override.lpx", CurrentLayoutBytes(layout))), 1);
    const PortOutput& output = screen.m_ports[0].m_outputs[0];
    // Per lamp, the entries follow its format's units. RGB at x = 0 gives 2, 1, 0; GRB at x = 1
    // gives base 4 plus 1, 2, 0, that is 5, 6, 4; RGB at x = 2 gives 10, 9, 8.
    EXPECT_EQ(std::vector<std::uint32_t>(output.m_map.begin(), output.m_map.begin() + 9),
        (std::vector<std::uint32_t> { 2, 1, 0, 5, 6, 4, 10, 9, 8 }));
}

TEST_F(ScreenLayoutRead, VersionFourFilesReadEveryLayerAsZero)
{
    TestLayout layout;
    layout.controllers = { { TestPort {} } };
    // A lamp with layer 7, which the current format carries through the read.
    layout.controllers[0][0].lamps = { Lamp(1, 1, 0, 0, 7) };
    std::vector<BYTE> bytes = CurrentLayoutBytes(layout);
    CLEDScreen screen;
    ASSERT_EQ(screen.ReadLayout(Write(L"v6.lpx", bytes)), 1);
    EXPECT_EQ(screen.m_ports[0].m_outputs[0].m_lamps[0].m_layer, 7);
    // Setting byte 10 to 4 turns the same bytes into a version-four file, whose lamps then read
    // layer 0.
    bytes[10] = 4;
    ASSERT_EQ(screen.ReadLayout(Write(L"v4.lpx", bytes)), 1);
    EXPECT_EQ(screen.m_ports[0].m_outputs[0].m_lamps[0].m_layer, 0);
}

TEST_F(ScreenLayoutRead, ArchiveFilesUseTheDisplayStrideAndStayScrambled)
{
    TestLayout layout;
    layout.width = 10;
    layout.height = 4;
    layout.dataOffset = 3;
    layout.doubleSided = 1;
    layout.projectFormat = L"GRB";
    // Controller 1's first port is empty, so its only output is port index 1. Controller 2 adds
    // one port with a lamp, for three ports listed across two controllers.
    layout.controllers = { { TestPort {}, TestPort {} }, { TestPort {} } };
    layout.controllers[0][1].lamps = { Lamp(1, 2), Lamp(2, 2) };
    layout.controllers[0][1].format = L"RGBW";
    layout.controllers[1][0].lamps = { Lamp(0, 0) };
    const std::vector<BYTE> plain = ArchiveLayoutBytes(layout);
    std::vector<BYTE> scrambled = plain;
    // ScrambleBytes gives the reference for what ReadLayout writes back over a plain archive.
    ScrambleBytes(scrambled);

    // A plain archive is scrambled in place once read.
    const CString path = Write(L"archive.lpx", plain);
    CLEDScreen screen;
    ASSERT_EQ(screen.ReadLayout(path), 1);
    // The read rewrote the plain file on disk in its scrambled form.
    EXPECT_EQ(ReadFileBytes(path.GetString()), scrambled);
    EXPECT_EQ(screen.m_portCount, 2);
    EXPECT_EQ(screen.m_layoutPortTotal, 3);
    // The first port with lamps is RGBW, and it wins over the project's GRB.
    EXPECT_EQ(screen.m_lampFormat, L"RGBW");
    ASSERT_EQ(screen.m_ports[0].OutputCount(), 1);
    const PortOutput& output = screen.m_ports[0].m_outputs[0];
    EXPECT_EQ(output.m_portIndex, 1);
    EXPECT_EQ(output.m_lampCount, 4);
    EXPECT_EQ(output.m_dataOffset, 3);
    // Three offset entries, then four lamps of four RGBW units each.
    EXPECT_EQ(output.m_mapLength, 3 + 4 * 4);
    // 24-bit display: 3 bytes per pixel; lamp 2 is the mirror (8, 2) of (1, 2).
    EXPECT_EQ(output.m_blackPosition, 10u * 4 * 3);
    EXPECT_EQ(output.m_map[3 + 4 + 0], (8u + 10 * 2) * 3 + 2);
    // The white unit is the pixel's base offset with kChannelWhite set, rather than a byte offset
    // within the pixel.
    EXPECT_EQ(output.m_map[3 + 4 + 3], ((8u + 10 * 2) * 3) | kChannelWhite);
    EXPECT_EQ(screen.m_whiteMask[1 + 10 * 2], 1u);
    // Both the lamp and its mirror set the mask: cells 1 + 20 = 21 and 8 + 20 = 28.
    EXPECT_EQ(screen.m_whiteMask[8 + 10 * 2], 1u);

    // A scrambled archive is read as it stands and left alone.
    ASSERT_EQ(screen.ReadLayout(path), 1);
    EXPECT_EQ(ReadFileBytes(path.GetString()), scrambled);

    // 32-bit display: 4 bytes per pixel.
    CLEDScreen deep;
    deep.m_displayBits = 32;
    ASSERT_EQ(deep.ReadLayout(path), 1);
    // The first lamp (1, 2) now has red at (1 + 20) * 4 + 2 = 86, where three bytes per pixel gave
    // (1 + 20) * 3 + 2 = 65.
    EXPECT_EQ(deep.m_ports[0].m_outputs[0].m_map[3], (1u + 10 * 2) * 4 + 2);
}

TEST_F(ScreenLayoutRead, ArchiveOnAnOddDisplayDepthIsRefusedAndTheFileKept)
{
    TestLayout layout;
    layout.controllers = { { TestPort {} } };
    layout.controllers[0][0].lamps = { Lamp(1, 2) };
    const std::vector<BYTE> plain = ArchiveLayoutBytes(layout);
    const CString path = Write(L"odd.lpx", plain);
    CLEDScreen screen;
    // 16 is neither of the two depths read above; the refusal leaves the plain bytes on disk,
    // unscrambled.
    screen.m_displayBits = 16;
    EXPECT_EQ(screen.ReadLayout(path), 0);
    EXPECT_TRUE(screen.m_ports.empty());
    EXPECT_EQ(ReadFileBytes(path.GetString()), plain);
}

// What a refused read must leave as it was.
struct ScreenPrint {
    int ports, total, width, height, channels;
    CString format, path;
    std::vector<std::uint32_t> firstMap;
    std::vector<std::uint32_t> mask;
    // Defaulted equality compares every field, so one == checks counts, sizes, format, path, first
    // map and mask together.
    bool operator==(const ScreenPrint&) const = default;
};

ScreenPrint PrintOf(const CLEDScreen& s)
{
    ScreenPrint print { s.m_portCount, s.m_layoutPortTotal, s.m_width, s.m_height, s.m_channelsPerPort, s.m_lampFormat,
        s.m_layoutPath, {}, s.m_whiteMask };
    // A screen with no ports or no outputs gives an empty first map instead of indexing past the
    // vectors.
    if (!s.m_ports.empty() && !s.m_ports[0].m_outputs.empty())
        print.firstMap = s.m_ports[0].m_outputs[0].m_map;
    return print;
}

// Each test starts from a screen that has read a good 6 x 5 layout, so a refused read that cleared
// or half-filled the screen shows up as a changed print.
class HostileLayouts : public ScreenLayoutRead {
protected:
    void SetUp() override
    {
        TestLayout good;
        good.width = 6;
        good.height = 5;
        good.controllers = { { TestPort {} } };
        good.controllers[0][0].lamps = { Lamp(1, 1), Lamp(2, 1) };
        good.controllers[0][0].format = L"RGBW";
        ASSERT_EQ(m_screen.ReadLayout(Write(L"good.lpx", CurrentLayoutBytes(good))), 1);
        m_before = PrintOf(m_screen);
    }
    // Refusals return 0 unless a named code is passed, and the print must still match the one
    // taken after the good read.
    void ExpectRefused(const CString& path, int result = 0)
    {
        EXPECT_EQ(m_screen.ReadLayout(path), result);
        EXPECT_TRUE(PrintOf(m_screen) == m_before);
    }

    CLEDScreen m_screen;
    ScreenPrint m_before;
};

TEST_F(HostileLayouts, MissingEmptyAndTruncatedFiles)
{
    ExpectRefused(CString(FilePath(L"missing.lpx").c_str()));
    ExpectRefused(m_folder.Path().c_str()); // a folder
    ExpectRefused(Write(L"empty.lpx", {}));

    TestLayout layout;
    layout.controllers = { { TestPort {}, TestPort {} } };
    layout.controllers[0][0].lamps = { Lamp(1, 1), Lamp(2, 1) };
    layout.controllers[0][1].lamps = { Lamp(3, 1) };
    const std::vector<BYTE> bytes = CurrentLayoutBytes(layout);
    // Every prefix of the current-format file, from one byte up to one short of the whole, must be
    // refused.
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        ExpectRefused(Write(L"cut.lpx", std::vector<BYTE>(bytes.begin(), bytes.begin() + cut)));
    }
    const std::vector<BYTE> archive = ArchiveLayoutBytes(layout);
    // The archive is cut at every seventh byte, and each cut is tried both plain and scrambled,
    // since ReadLayout takes archives in either form.
    for (size_t cut = 1; cut < archive.size(); cut += 7) {
        SCOPED_TRACE(cut);
        std::vector<BYTE> part(archive.begin(), archive.begin() + cut);
        ExpectRefused(Write(L"cut-archive.lpx", part));
        ScrambleBytes(part);
        ExpectRefused(Write(L"cut-archive.lpx", part));
    }
}

TEST_F(HostileLayouts, CountsBeyondTheScreenLimits)
{
    // 17 ports on one controller.
    TestLayout wide;
    // The lamp sits on the seventeenth port so that this port is not empty.
    wide.controllers = { std::vector<TestPort>(17) };
    wide.controllers[0][16].lamps = { Lamp(0, 0) };
    // Well formed: refused for its ports, which the show editor names.
    ExpectRefused(Write(L"ports.lpx", CurrentLayoutBytes(wide)), CLEDScreen::kLayoutPortsTooMany);
    // The archive form of the same layout gives the same named code.
    ExpectRefused(Write(L"ports-archive.lpx", ArchiveLayoutBytes(wide)), CLEDScreen::kLayoutPortsTooMany);

    // 2049 lamps double-sided make 4098 lamps on one port; 2048 are fine.
    TestLayout many;
    // With double-siding, 2049 lamps make 4098 on the port.
    many.width = 100;
    many.height = 100;
    many.doubleSided = 1;
    many.controllers = { { TestPort {} } };
    // Lamp i sits at (i % 100, i / 100), inside the 100 x 100 grid, so only the lamp count is at
    // issue.
    for (int i = 0; i < 2049; ++i)
        many.controllers[0][0].lamps.push_back(Lamp(i % 100, i / 100));
    ExpectRefused(Write(L"lamps.lpx", CurrentLayoutBytes(many)));
    ExpectRefused(Write(L"lamps-archive.lpx", ArchiveLayoutBytes(many)));
    many.controllers[0][0].lamps.pop_back();
    CLEDScreen other;
    // 2048 lamps doubled give exactly 4096, which is read, so the per-port limit lies at 4096.
    EXPECT_EQ(other.ReadLayout(Write(L"lamps-ok.lpx", CurrentLayoutBytes(many))), 1);
    EXPECT_EQ(other.m_ports[0].m_lampCounts[0], 4096);

    // Lamp formats the file does not list.
    TestLayout formats;
    formats.lampTypes = { L"RGB", L"GRB" };
    formats.controllers = { { TestPort {} } };
    formats.controllers[0][0].lamps = { Lamp(0, 0), Lamp(1, 0, 3) };
    // With two lamp types listed, a lamp override of 3 and, below, a port format index of 2 are
    // both refused.
    ExpectRefused(Write(L"override.lpx", CurrentLayoutBytes(formats)));
    formats.controllers[0][0].lamps = { Lamp(0, 0) };
    formats.controllers[0][0].formatIndex = 2;
    ExpectRefused(Write(L"index.lpx", CurrentLayoutBytes(formats)));

    // A grid whose frames cannot be addressed, an output too long to send.
    TestLayout huge;
    huge.width = 20000;
    huge.height = 20000;
    huge.controllers = { { TestPort {} } };
    huge.controllers[0][0].lamps = { Lamp(0, 0) };
    // 20000 x 20000 is refused with the grid code, not with plain 0.
    ExpectRefused(Write(L"grid.lpx", CurrentLayoutBytes(huge)), CLEDScreen::kLayoutGridTooLarge);
    TestLayout longest;
    // One lamp type of 1000 units, so 70 lamps need 70,000 map entries for a single output.
    longest.lampTypes = { CString(L'R', 1000) };
    longest.controllers = { { TestPort {} } };
    for (int i = 0; i < 70; ++i)
        longest.controllers[0][0].lamps.push_back(Lamp(i % 16, i / 16));
    ExpectRefused(Write(L"long.lpx", CurrentLayoutBytes(longest)));
}

TEST_F(HostileLayouts, GridsBeyondTheEditorsLargestAndLayoutsBeyondTheLampLimit)
{
    // A side the layout editor cannot hold, in a grid small enough for the
    // screen's frames.
    for (const auto& [width, height] : { std::pair { kMaxLayoutSide + 1, 1 }, std::pair { 1, kMaxLayoutSide + 1 } }) {
        // Each grid has one side one past kMaxLayoutSide and the other a single cell, and is
        // refused with plain 0 rather than kLayoutGridTooLarge.
        TestLayout wide;
        wide.width = width;
        wide.height = height;
        wide.controllers = { { TestPort {} } };
        wide.controllers[0][0].lamps = { Lamp(0, 0) };
        ExpectRefused(Write(L"side.lpx", CurrentLayoutBytes(wide)));
        ExpectRefused(Write(L"side-archive.lpx", ArchiveLayoutBytes(wide)));
    }

    // More lamps than this process holds.
    struct LimitGuard {
        // Calls SetMaxOpenLampsForTests(0) however the test ends, ASSERT failures included, so the
        // caps of 2 and 3 set below do not outlive the test.
        ~LimitGuard() { SetMaxOpenLampsForTests(0); }
    } guard;
    TestLayout three;
    three.controllers = { { TestPort {} } };
    three.controllers[0][0].lamps = { Lamp(0, 0), Lamp(1, 0), Lamp(2, 0) };
    SetMaxOpenLampsForTests(2);
    ExpectRefused(Write(L"limit.lpx", CurrentLayoutBytes(three)));
    ExpectRefused(Write(L"limit-archive.lpx", ArchiveLayoutBytes(three)));
    // A cap of 3 reads the three-lamp layout, so a layout of exactly the cap is accepted.
    SetMaxOpenLampsForTests(3);
    CLEDScreen other;
    EXPECT_EQ(other.ReadLayout(Write(L"limit-ok.lpx", CurrentLayoutBytes(three))), 1);
}

TEST_F(HostileLayouts, GridsPastTheSuitesLargestSideAreToldApartAndLeaveTheScreen)
{
    // Layouts the layout editor still opens (made before it held grids to
    // the suite's largest), however few their cells: no show editor project
    // is as large, so no screen takes them.
    for (const auto& [width, height] : { std::pair { kMaxSuiteGridSide + 1, 1 }, std::pair { 1, kMaxSuiteGridSide + 1 },
             std::pair { kMaxLayoutSide, 256 }, std::pair { kMaxSuiteGridSide + 1, kMaxSuiteGridSide } }) {
        // The third pair stays within kMaxLayoutSide, and the last is one past the suite's side by
        // the suite's side.
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        TestLayout wide;
        wide.width = width;
        wide.height = height;
        wide.controllers = { { TestPort {} } };
        // Lamps at both corners, so each grid's full extent is used by its lamps and not only
        // declared.
        wide.controllers[0][0].lamps = { Lamp(0, 0), Lamp(width - 1, height - 1) };
        // The grid code tells these apart from the sides past kMaxLayoutSide, which the test above
        // refuses with 0.
        ExpectRefused(Write(L"wide.lpx", CurrentLayoutBytes(wide)), CLEDScreen::kLayoutGridTooLarge);
        ExpectRefused(Write(L"wide-archive.lpx", ArchiveLayoutBytes(wide)), CLEDScreen::kLayoutGridTooLarge);
    }
}

// The layout editor refuses a lamp on a negative cell or at 65535 and beyond
// and keeps one outside the layout's own grid (left there when the grid was
// made smaller): the library reads the same files, in both formats, and says
// so through LEDSetLayout's result.
struct LampCellRow {
    const char* name;
    CLPoint lamp;
    // Whether a file holding this lamp should be read; the refused rows must leave the screen as
    // it was.
    bool read;
};
// Only the last row is read: a lamp outside the default grid but inside the largest side is kept.
const LampCellRow kLampCellRows[] = {
    { "left of the grid", Lamp(-1, 0), false },
    { "above the grid", Lamp(0, -1), false },
    { "at the largest grid's side", Lamp(kMaxLayoutSide, 0), false },
    { "below the largest grid", Lamp(2, kMaxLayoutSide), false },
    { "at the extremes", Lamp(INT_MIN, INT_MAX), false },
    { "outside the layout's own grid", Lamp(kMaxLayoutSide - 1, 3), true },
};

std::vector<BYTE> LampCellLayout(const CLPoint& lamp, bool archive)
{
    TestLayout layout;
    layout.controllers = { { TestPort {} } };
    // A valid lamp (1, 1) comes first, so a refusal can only come from the lamp under test.
    layout.controllers[0][0].lamps = { Lamp(1, 1), lamp };
    return archive ? ArchiveLayoutBytes(layout) : CurrentLayoutBytes(layout);
}

TEST_F(HostileLayouts, LampsTheLayoutEditorRefusesAreRefused)
{
    for (const LampCellRow& row : kLampCellRows) {
        for (bool archive : { false, true }) {
            SCOPED_TRACE(std::string(row.name) + (archive ? " (archive)" : ""));
            const CString path = Write(L"cell.lpx", LampCellLayout(row.lamp, archive));
            if (!row.read) {
                ExpectRefused(path);
                continue;
            }
            // Accepted rows read into a separate screen, so m_screen keeps the print that the
            // later refused rows are checked against.
            CLEDScreen other;
            ASSERT_EQ(other.ReadLayout(path), 1);
            // Both the valid lamp and the out-of-grid lamp are counted.
            EXPECT_EQ(other.m_ports[0].m_lampCounts[0], 2);
        }
    }
}

TEST_F(ScreenLayoutRead, LEDSetLayoutAnswersARefusedLampWithItsLayoutResult)
{
    LEDSetScreenNum(0);
    SetProgramFolderOverride(m_folder.Path().c_str());
    // Puts the screen number back to 0 and clears the folder override when the test ends, however
    // it ends.
    struct Reset {
        ~Reset()
        {
            LEDSetScreenNum(0);
            SetProgramFolderOverride(CString());
        }
    } reset;
    // The new screen is number 1, the one LEDSetLayout addresses below.
    ASSERT_EQ(LEDNewScreen(), 1);
    const CString good = Write(L"good.lpx", LampCellLayout(Lamp(2, 2), false));
    // A good layout first answers 0, so later answers come from a screen that already has a
    // layout.
    ASSERT_EQ(LEDSetLayout(1, good), 0);
    for (const LampCellRow& row : kLampCellRows) {
        for (bool archive : { false, true }) {
            SCOPED_TRACE(std::string(row.name) + (archive ? " (archive)" : ""));
            const CString path = Write(L"cell.lpx", LampCellLayout(row.lamp, archive));
            // Each refused lamp answers -2 and the accepted row answers 0, in both formats.
            EXPECT_EQ(LEDSetLayout(1, path), row.read ? 0 : -2);
        }
    }
}

TEST_F(HostileLayouts, GarbageIsNeitherReadNorScrambled)
{
    std::vector<BYTE> garbage(5000);
    // A deterministic pattern, the same 5000 bytes on every run.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<BYTE>(i * 7919 >> 3);
    const CString path = Write(L"garbage.lpx", garbage);
    ExpectRefused(path);
    // Unlike a plain archive, refused garbage is not rewritten in scrambled form.
    EXPECT_EQ(ReadFileBytes(path.GetString()), garbage);
}

} // namespace
