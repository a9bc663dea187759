// Channel orders and the byte maps of port outputs on small frames: every
// output byte is checked against the frame byte it must take. Frames carry
// four zero bytes after the last pixel, which unmapped lamps read.
#include "ChannelOrder.h"
#include "PortOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Short names for the channel flags, so an expected code reads as a flag ORed with a pixel number:
// W | 3 is the white channel of the unit's third pixel.
constexpr std::uint32_t W = kChannelWhite;
constexpr std::uint32_t N = kChannelWhite2;
constexpr std::uint32_t Y = kChannelFifth;

// One parse case: the lamp format text, the bytes per pixel it is parsed with, the codes it must
// yield and the pixels per lamp unit it must report.
struct OrderCase {
    const wchar_t* format;
    int stride;
    std::vector<std::uint32_t> codes;
    int pixelsPerLamp;
};

TEST(ChannelOrder, ParsesEveryFormOfLampFormat)
{
    // Plain codes are byte offsets into the frame. With stride 4 a pixel is stored blue, green,
    // red, fourth, so R is 2, G 1 and B 0, and pixel n of a unit adds 4 (n - 1): B12 is 0 + 4 x 11
    // = 44. Flagged letters keep the pixel number instead of an offset. The highest pixel named
    // sets the pixels per lamp, and text without a letter yields no codes and one pixel.
    const OrderCase cases[] = {
        { L"RGB", 4, { 2, 1, 0 }, 1 },
        { L"GRB", 4, { 1, 2, 0 }, 1 },
        { L"R1G1B1R2G2B2W3", 4, { 2, 1, 0, 6, 5, 4, W | 3 }, 3 },
        { L"RGBW", 4, { 2, 1, 0, W | 1 }, 1 },
        { L"rgbn", 4, { 2, 1, 0, N | 1 }, 1 },
        { L"RGBY", 4, { 2, 1, 0, Y | 1 }, 1 },
        { L"R-G B,x", 4, { 2, 1, 0 }, 1 }, // other characters are skipped
        { L"R2G2B2W", 4, { 6, 5, 4, W | 2 }, 2 }, // W takes the current pixel
        { L"R2G2B2BW", 4, { 6, 5, 4, 0, W | 1 }, 2 }, // a plain letter goes back to pixel 1
        { L"W2R1", 4, { W | 2, 2 }, 2 },
        { L"R0W", 4, { 2, W | 0 }, 1 }, // number 0: base code, pixel 0
        { L"R1G1B1R2G2B2", 3, { 2, 1, 0, 5, 4, 3 }, 2 },
        { L"B12", 4, { 44 }, 12 },
        { L"R99999999", 4, { 2 + 4 * (kMaxChannelPixel - 1) }, kMaxChannelPixel }, // cut, not wrapped
        { L"", 4, {}, 1 },
        { L"12", 4, {}, 1 },
    };
    for (const OrderCase& c : cases) {
        // The conversion to a narrow string is only for the failure message.
        SCOPED_TRACE(testing::Message() << CStringA(c.format).GetString());
        ChannelOrder order;
        ParseChannelCodes(c.format, c.stride, order);
        EXPECT_EQ(order.codes, c.codes);
        // channelCount must match the number of codes, so an empty or letter-free format reports
        // zero channels.
        EXPECT_EQ(order.channelCount, c.codes.size());
        EXPECT_EQ(order.pixelsPerLamp, c.pixelsPerLamp);
    }
    // The form without a stride parses for 4-byte pixels, so its codes match the stride-4 case
    // above, and it must report success.
    ChannelOrder order;
    EXPECT_TRUE(ParseChannelOrder(L"R1G1B1R2G2B2", order));
    EXPECT_EQ(order.codes, (std::vector<std::uint32_t> { 2, 1, 0, 6, 5, 4 }));
}

// A width x height frame of 4-byte pixels: blue = 10 x pixel + 1, green
// + 2, red + 3, fourth byte + 4 (all below 256 for small grids), and four
// zero bytes after it.
std::vector<BYTE> NumberedFrame(int width, int height, int bytesPerPixel = 4)
{
    std::vector<BYTE> frame(static_cast<size_t>(width * height * bytesPerPixel) + 4, 0);
    // The cast wraps a value mod 256 once 10 p + b + 1 passes 255, from pixel 26 on with 4-byte
    // pixels. Tests on larger frames therefore compare against the frame's own bytes, not these
    // formulas.
    for (int p = 0; p < width * height; ++p)
        for (int b = 0; b < bytesPerPixel; ++b)
            frame[static_cast<size_t>(p * bytesPerPixel + b)] = static_cast<BYTE>(10 * p + b + 1);
    return frame;
}

// These helpers give the byte that a 4-byte numbered frame holds for a channel of a pixel. Red
// sits at offset 2, hence 10 p + 3. They hold only up to pixel 25, before the values wrap.
BYTE Red(int pixel)
{
    return static_cast<BYTE>(10 * pixel + 3);
}
BYTE Green(int pixel)
{
    return static_cast<BYTE>(10 * pixel + 2);
}
BYTE Blue(int pixel)
{
    return static_cast<BYTE>(10 * pixel + 1);
}
BYTE Fourth(int pixel)
{
    return static_cast<BYTE>(10 * pixel + 4);
}

// Parses each text into the list in order; the parse result is ignored. The port's format index
// counts entries from 0, while a lamp override counts them from 1, as the override and refusal
// tests use them.
std::vector<ChannelOrder> Formats(std::initializer_list<const wchar_t*> texts)
{
    std::vector<ChannelOrder> formats;
    for (const wchar_t* text : texts) {
        formats.emplace_back();
        ParseChannelOrder(text, formats.back());
    }
    return formats;
}

// Runs a whole extraction and copies the first m_mapLength bytes of the result. A null result, as
// for a missing frame or a port without a map, becomes an empty vector, so the comparison fails
// instead of reading through null.
std::vector<BYTE> Extract(PortOutput& port, const std::vector<BYTE>& frame, int whiteMode = 0,
    const BYTE* fifth = nullptr, int fifthEnable = 0)
{
    // Static and zeroed, so every call here passes the same curve tables; the curve tests call
    // ExtractOutput themselves.
    static const UserCurveTables curves {};
    const BYTE* out = port.ExtractOutput(frame.data(), whiteMode, fifth, fifthEnable, curves);
    if (out == nullptr)
        return {};
    return std::vector<BYTE>(out, out + port.m_mapLength);
}

// An override of 0 keeps the lamp on the port's format, and a non-zero value names a list entry
// counting from 1. A non-zero masked makes the lamp read black.
CLPoint LampAt(int x, int y, BYTE formatOverride = 0, BYTE masked = 0)
{
    CLPoint lamp(x, y);
    lamp.m_lampFormat = formatOverride;
    lamp.m_masked = masked;
    return lamp;
}

// Grid 4 x 2: pixel = x + 4 y.
TEST(PortOutputMap, SendsRedGreenBlueAfterTheDataOffset)
{
    // On a 4-wide grid these lamps sit on pixels 1, 6 and 0, and they are sent in the listed
    // order, not in pixel order.
    const CLPoint lamps[] = { LampAt(1, 0), LampAt(2, 1), LampAt(0, 0) };
    PortOutput port;
    // After the format list come format index 0, a data offset of 2 bytes, then the grid's width
    // and height.
    ASSERT_TRUE(port.BuildPortOutputMap(lamps, 3, Formats({ L"RGB" }), 0, 2, 4, 2));
    // 2 offset bytes + 3 lamps x 3 channels = 11; the offset bytes stay 0.
    EXPECT_EQ(port.m_mapLength, 11);
    EXPECT_EQ(port.m_outputLength, 11);
    EXPECT_EQ(port.m_lampCount, 3);
    // The black position is the first pad byte: 4 x 2 pixels x 4 bytes = 32.
    EXPECT_EQ(port.m_blackPosition, 32u);
    EXPECT_EQ(Extract(port, NumberedFrame(4, 2)),
        (std::vector<BYTE> { 0, 0, Red(1), Green(1), Blue(1), Red(6), Green(6), Blue(6), Red(0), Green(0), Blue(0) }));
}

TEST(PortOutputMap, MaskedAndOutsideLampsReadTheZeroPad)
{
    // The second lamp is masked, and (4,0), (-1,1) and (0,2) fall outside the 4 x 2 grid. Only
    // (0,0) and (3,1), which is pixel 7, read the frame.
    const CLPoint lamps[]
        = { LampAt(0, 0), LampAt(1, 0, 0, 1), LampAt(4, 0), LampAt(-1, 1), LampAt(0, 2), LampAt(3, 1) };
    PortOutput port;
    ASSERT_TRUE(port.BuildPortOutputMap(lamps, 6, Formats({ L"RGBW" }), 0, 0, 4, 2));
    std::vector<BYTE> frame = NumberedFrame(4, 2);
    // whiteMode 1 lets W take the pixel's fourth byte. Masked and outside lamps give zero in all
    // four channels, white included.
    EXPECT_EQ(Extract(port, frame, 1),
        (std::vector<BYTE> { Red(0), Green(0), Blue(0), Fourth(0), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            Red(7), Green(7), Blue(7), Fourth(7) }));
}

TEST(PortOutputMap, LampOverrideUsesItsOwnChannelOrderForItsUnit)
{
    // The port's format is entry 1 ("RGB"); the second lamp names entry 2.
    const CLPoint lamps[] = { LampAt(0, 0), LampAt(1, 0, 2), LampAt(2, 0) };
    PortOutput port;
    // Entry 2, "GRB", swaps red and green for the second lamp only.
    ASSERT_TRUE(port.BuildPortOutputMap(lamps, 3, Formats({ L"RGB", L"GRB" }), 0, 0, 4, 1));
    EXPECT_EQ(Extract(port, NumberedFrame(4, 1)),
        (std::vector<BYTE> { Red(0), Green(0), Blue(0), Green(1), Red(1), Blue(1), Red(2), Green(2), Blue(2) }));
}

TEST(PortOutputMap, IncompleteLastUnitReadsBlack)
{
    // Two pixels per unit: 5 lamps make three units, the last with one pixel.
    std::vector<CLPoint> lamps;
    for (int i = 0; i < 5; ++i)
        lamps.push_back(LampAt(i, 0));
    PortOutput port;
    // Width 8 puts lamp i on pixel i, and 3 units x 6 channels = 18 bytes.
    ASSERT_TRUE(port.BuildPortOutputMap(lamps.data(), 5, Formats({ L"R1G1B1R2G2B2" }), 0, 0, 8, 1));
    EXPECT_EQ(port.m_mapLength, 18);
    EXPECT_EQ(port.m_pixelsPerLamp, 2);
    // The third unit's second pixel has no lamp, so its three bytes read black.
    EXPECT_EQ(Extract(port, NumberedFrame(8, 1)),
        (std::vector<BYTE> { Red(0), Green(0), Blue(0), Red(1), Green(1), Blue(1), Red(2), Green(2), Blue(2), Red(3),
            Green(3), Blue(3), Red(4), Green(4), Blue(4), 0, 0, 0 }));
}

TEST(PortOutputMap, UnitsReachingFarPastTheLampsReadBlack)
{
    // A pixel number far beyond the port's lamps, and pixel 0.
    const CLPoint lamps[] = { LampAt(0, 0), LampAt(1, 0) };
    PortOutput port;
    // "R1B40" groups both lamps into one 40-pixel unit. Its R takes pixel 1, which is lamp 0,
    // while pixel 40 has no lamp and reads black. The list's second entry is unused here.
    ASSERT_TRUE(port.BuildPortOutputMap(lamps, 2, Formats({ L"R1B40", L"R0W" }), 0, 0, 2, 1));
    EXPECT_EQ(Extract(port, NumberedFrame(2, 1), 1), (std::vector<BYTE> { Red(0), 0 }));
    PortOutput zero;
    // With "R0W" each lamp is its own unit. Its white code names pixel 0, which reads black even
    // with white on.
    ASSERT_TRUE(zero.BuildPortOutputMap(lamps, 2, Formats({ L"R0W" }), 0, 0, 2, 1));
    EXPECT_EQ(Extract(zero, NumberedFrame(2, 1), 1), (std::vector<BYTE> { Red(0), 0, Red(1), 0 }));
}

TEST(PortOutputMap, WhiteAndFifthColourFollowTheirSwitches)
{
    const CLPoint lamps[] = { LampAt(1, 0), LampAt(0, 0) };
    PortOutput port;
    // Each lamp sends six bytes: red, green, blue, then W, N and Y.
    ASSERT_TRUE(port.BuildPortOutputMap(lamps, 2, Formats({ L"RGBWNY" }), 0, 0, 2, 1));
    const std::vector<BYTE> frame = NumberedFrame(2, 1);
    // The fifth-colour buffer is indexed like the frame, by the pixel's first byte, so pixel 1 is
    // at byte 4.
    std::vector<BYTE> fifth(frame.size(), 0);
    fifth[0] = 77; // pixel 0
    fifth[4] = 66; // pixel 1
    // With whiteMode 0 and fifthEnable 0, all three extra channels are zero.
    EXPECT_EQ(Extract(port, frame, 0, fifth.data(), 0),
        (std::vector<BYTE> { Red(1), Green(1), Blue(1), 0, 0, 0, Red(0), Green(0), Blue(0), 0, 0, 0 }));
    // whiteMode 3 fills both W and N from the fourth byte, and fifthEnable 1 sends Y from the
    // fifth buffer.
    EXPECT_EQ(Extract(port, frame, 3, fifth.data(), 1),
        (std::vector<BYTE> { Red(1), Green(1), Blue(1), Fourth(1), Fourth(1), 66, Red(0), Green(0), Blue(0), Fourth(0),
            Fourth(0), 77 }));
}

// `count` lamps from (from, y), each `dx` pixels further on.
std::vector<CLPoint> Row(int from, int count, int dx, int y)
{
    std::vector<CLPoint> lamps;
    // A negative dx gives a row that runs backwards, as the snakes need.
    for (int i = 0; i < count; ++i)
        lamps.push_back(LampAt(from + i * dx, y));
    return lamps;
}

// Long ports map through runs of lamps side by side; whatever the shape of
// the port, every byte must be what the map names, flags and all.
TEST(PortOutputMap, LongPortsTakeWhatTheMapNamesByteForByte)
{
    constexpr int kWidth = 16;
    constexpr int kHeight = 8;
    std::vector<CLPoint> column;
    for (int y = 0; y < kHeight; ++y)
        column.push_back(LampAt(3, y));
    // Lamp 5 is masked, lamp 9 moves to x 40 outside the 16-wide grid, and lamp 12 switches to
    // entry 2 ("GRB").
    std::vector<CLPoint> broken = Row(0, 16, 1, 2); // masked, outside and overridden lamps inside a row
    broken[5].m_masked = 1;
    broken[9] = LampAt(40, 2);
    broken[12].m_lampFormat = 2;
    // Row 4 left to right, then row 5 right to left, all in one port.
    std::vector<CLPoint> snake = Row(0, 16, 1, 4);
    const std::vector<CLPoint> back = Row(15, 16, -1, 5);
    snake.insert(snake.end(), back.begin(), back.end());
    const struct {
        const char* name;
        std::vector<CLPoint> lamps;
        const wchar_t* format;
        int dataOffset;
    } cases[] = {
        { "row RGB", Row(0, 16, 1, 0), L"RGB", 0 },
        { "row GRB after an offset", Row(2, 14, 1, 1), L"GRB", 5 },
        { "row backwards BGR", Row(15, 16, -1, 3), L"BGR", 0 },
        { "row backwards to the first pixel", Row(13, 14, -1, 0), L"RGB", 0 },
        { "row to the last pixel", Row(1, 15, 1, 7), L"RBG", 2 },
        { "lamps every other pixel", Row(0, 8, 2, 6), L"RGB", 0 },
        { "column RGB", column, L"RGB", 0 },
        { "row RGBW", Row(0, 16, 1, 6), L"RGBW", 0 },
        { "row RGBWNY", Row(0, 16, 1, 7), L"RGBWNY", 0 },
        { "two pixels a unit", Row(0, 15, 1, 0), L"R1G1B1R2G2B2W3", 0 },
        { "masked, outside and overridden", broken, L"RGB", 0 },
        { "snake", snake, L"BRG", 1 },
    };
    const std::vector<BYTE> frame = NumberedFrame(kWidth, kHeight);
    std::vector<BYTE> fifth(frame.size());
    // Values unlike the frame's, so a Y byte read from the wrong buffer fails the comparison; the
    // cast wraps them mod 256.
    for (size_t i = 0; i < fifth.size(); ++i)
        fifth[i] = static_cast<BYTE>(200 - i);
    bool anyRun = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortOutput port;
        // Entry 2 of every list is "GRB", for the overridden lamp in the broken row.
        ASSERT_TRUE(port.BuildPortOutputMap(c.lamps.data(), static_cast<int>(c.lamps.size()),
            Formats({ c.format, L"GRB" }), 0, c.dataOffset, kWidth, kHeight));
        // At least one case must give a run with a non-zero period.
        for (const PortOutput::MapRun& run : port.Runs())
            anyRun = anyRun || run.period != 0;
        for (int white : { 0, 1 }) {
            // The expected bytes come from the map itself, and those before the data offset stay
            // 0.
            std::vector<BYTE> expected(static_cast<size_t>(port.m_mapLength), 0);
            for (int i = c.dataOffset; i < port.m_mapLength; ++i) {
                const std::uint32_t entry = port.m_map[static_cast<size_t>(i)];
                // Entries below N are frame offsets, the black position of masked and outside
                // lamps included. Above N, a Y entry reads the fifth buffer at the pixel offset in
                // its low bits. A W or N entry reads that pixel's fourth byte only when white is
                // on, and otherwise stays 0.
                if (entry < N)
                    expected[static_cast<size_t>(i)] = frame[entry];
                else if ((entry & Y) != 0)
                    expected[static_cast<size_t>(i)] = fifth[entry & kChannelPixelMask];
                else if (white != 0)
                    expected[static_cast<size_t>(i)] = frame[(entry & kChannelPixelMask) + 3];
            }
            // whiteMode 1 fills W and N alike, as the expectation above assumes.
            EXPECT_EQ(Extract(port, frame, white, fifth.data(), 1), expected) << "white " << white;
        }
    }
    EXPECT_TRUE(anyRun) << "the rows are mapped as runs";
}

TEST(PortOutputMap, GammaCurvesThenBrightnessApplyByChannel)
{
    const CLPoint lamps[] = { LampAt(0, 0), LampAt(1, 0) };
    PortOutput port;
    // With data offset 1 the map length is 1 + 2 x 3 = 7. The tables index the bytes after the
    // offset, so table entry 0 is output byte 1.
    ASSERT_TRUE(port.BuildPortOutputMap(lamps, 2, Formats({ L"RGB" }), 0, 1, 2, 1));
    // A brightness of 100 leaves a byte unchanged, and other values scale it as a percentage. A
    // gamma value of 0 means no curve, and value v selects user curve v - 1.
    std::vector<BYTE> brightness(kPortOutputTableSize, 100);
    std::vector<BYTE> gamma(kPortOutputTableSize, 0);
    gamma[0] = 1; // red of lamp 1 through curve 0
    gamma[1] = 2; // green of lamp 1 through curve 1, then halved
    brightness[1] = 50;
    gamma[2] = 9; // curve 8 does not exist: the curve step ends here...
    gamma[3] = 1; // ...so red of lamp 2 keeps its value
    brightness[4] = 150; // green of lamp 2: 150 % of 200 saturates
    brightness[5] = 200; // blue of lamp 2 doubled: saturates, never wraps
    port.SetPortTables(brightness.data(), gamma.data());
    ASSERT_EQ(port.m_gammaCurves.size(), 4u);
    // Each curve entry pairs an output byte position with a curve number.
    EXPECT_EQ(port.m_gammaCurves[0], (std::pair<std::uint16_t, std::uint16_t>(1, 0))); // after the data offset
    // Only the three brightness entries that are not 100 are kept.
    ASSERT_EQ(port.m_brightness.size(), 3u);

    UserCurveTables curves {};
    // Curve 0 inverts a value and curve 1 halves it.
    for (int i = 0; i < 256; ++i) {
        curves[0][static_cast<size_t>(i)] = static_cast<BYTE>(255 - i);
        curves[1][static_cast<size_t>(i)] = static_cast<BYTE>(i / 2);
    }
    std::vector<BYTE> frame = NumberedFrame(2, 1);
    // Pixel 1's blue and green are raised to 200 so that brightness above 100 % must clip.
    frame[4] = 200; // blue of pixel 1
    frame[5] = 200; // green of pixel 1
    const BYTE* out = port.ExtractOutput(frame.data(), 0, nullptr, 0, curves);
    ASSERT_NE(out, nullptr);
    // Traced: red of pixel 0 is 3 and curve 0 inverts it to 252. Green 2 halves to 1 by curve 1,
    // then to 0 at 50 %. Blue 1 is untouched, and red of pixel 1 keeps 13. 200 at 150 % and at 200
    // % both clip to 255.
    EXPECT_EQ(std::vector<BYTE>(out, out + port.m_mapLength),
        (std::vector<BYTE> {
            0, static_cast<BYTE>(255 - Red(0)), static_cast<BYTE>(Green(0) / 2 / 2), Blue(0), Red(1), 255, 255 }));
}

TEST(PortOutputMap, RefusesEmptyPortsUnlistedFormatsAndOverlongOutputs)
{
    // Override values count from 1, so 3 points past a two-entry list and the whole map is
    // refused.
    const CLPoint lamp[] = { LampAt(0, 0, 3) };
    PortOutput port;
    // A port with zero lamps is refused.
    EXPECT_FALSE(port.BuildPortOutputMap(lamp, 0, Formats({ L"RGB" }), 0, 0, 2, 1));
    EXPECT_FALSE(port.BuildPortOutputMap(lamp, 1, Formats({ L"RGB", L"GRB" }), 0, 0, 2, 1)); // override 3
    // The port's format index counts from 0, so index 1 lies past a one-entry list.
    const CLPoint plain[] = { LampAt(0, 0) };
    EXPECT_FALSE(port.BuildPortOutputMap(plain, 1, Formats({ L"RGB" }), 1, 0, 2, 1)); // format index 1
    // The output length is the data offset plus the map bytes: 65533 + 3 = 65536 is refused, and
    // 65532 + 3 = 65535 is the largest accepted.
    EXPECT_FALSE(port.BuildPortOutputMap(plain, 1, Formats({ L"RGB" }), 0, 65533, 2, 1)); // 65536 bytes
    EXPECT_TRUE(port.BuildPortOutputMap(plain, 1, Formats({ L"RGB" }), 0, 65532, 2, 1));
    EXPECT_EQ(port.m_outputLength, 65535);
    EXPECT_FALSE(port.BuildPortOutputMap(plain, 1, Formats({ L"RGB" }), 0, 0, 8192, 8192)); // offsets hit the flags
    // A null frame and a port that never built a map both give null rather than output.
    EXPECT_EQ(port.ExtractOutput(nullptr, 0, nullptr, 0, UserCurveTables {}), nullptr);
    PortOutput empty;
    const std::vector<BYTE> frame = NumberedFrame(2, 1);
    EXPECT_EQ(empty.ExtractOutput(frame.data(), 0, nullptr, 0, UserCurveTables {}), nullptr);
}

TEST(PortOutputMapArchive, UsesTheScreenStrideAndBlackForMissingLamps)
{
    const CPoint cells[] = { CPoint(1, 0), CPoint(0, 1), CPoint(3, 0) };
    PortOutput port;
    // The data offset is set before the archive map is built, and the map length counts it.
    port.m_dataOffset = 1;
    // 24 bits per pixel gives a stride of 3, so R1 is byte 2 and R2 is byte 5.
    ASSERT_TRUE(port.ParseChannelOrderArchive(L"R1G1B1R2G2B2", 24));
    EXPECT_EQ(port.m_pixelsPerLamp, 2);
    EXPECT_EQ(port.m_channelCount, 6);
    // The cells land on pixels 1, 4 and 3 of the 4 x 2 grid.
    ASSERT_EQ(port.BuildPortOutputMapArchive(cells, 3, 24, 4, 2), ArchiveMapResult::Ok);
    EXPECT_EQ(port.m_mapLength, 1 + 2 * 6);
    // 4 x 2 pixels x 3 bytes = 24, the first pad byte of a 3-byte frame.
    EXPECT_EQ(port.m_blackPosition, 24u);
    // 3 bytes per pixel: pixel p starts at 3 p.
    const std::vector<BYTE> frame = NumberedFrame(4, 2, 3);
    // byte(p, b) is byte b of pixel p, and red is b = 2.
    auto byte = [](int pixel, int b) { return static_cast<BYTE>(10 * pixel + b + 1); };
    // The second unit has only one lamp, so its last three bytes read black.
    EXPECT_EQ(Extract(port, frame),
        (std::vector<BYTE> { 0, byte(1, 2), byte(1, 1), byte(1, 0), byte(4, 2), byte(4, 1), byte(4, 0), byte(3, 2),
            byte(3, 1), byte(3, 0), 0, 0, 0 }));

    PortOutput other;
    EXPECT_EQ(other.BuildPortOutputMapArchive(nullptr, 3, 24, 4, 2), ArchiveMapResult::NoPositions);
    EXPECT_EQ(other.BuildPortOutputMapArchive(cells, 0, 24, 4, 2), ArchiveMapResult::NoLamps);
    // 16 bits per pixel is refused at parse time, and the build then reports BadBitsPerPixel.
    EXPECT_FALSE(other.ParseChannelOrderArchive(L"RGB", 16));
    EXPECT_EQ(other.BuildPortOutputMapArchive(cells, 3, 16, 4, 2), ArchiveMapResult::BadBitsPerPixel);
    // At 32 bits the stride is 4, so the bytes match the Red, Green and Blue helpers.
    ASSERT_TRUE(other.ParseChannelOrderArchive(L"RGB", 32));
    ASSERT_EQ(other.BuildPortOutputMapArchive(cells, 3, 32, 4, 2), ArchiveMapResult::Ok);
    EXPECT_EQ(Extract(other, NumberedFrame(4, 2)),
        (std::vector<BYTE> { Red(1), Green(1), Blue(1), Red(4), Green(4), Blue(4), Red(3), Green(3), Blue(3) }));
}

// The recorder maps each chunk of an output where it is stored: any piece
// of an output, cut anywhere (inside a lamp, inside a group of four lamps,
// past the end of a run), is those bytes of the whole output, corrections
// included, and nothing beside the piece is written.
TEST(PortOutputMap, PiecesCutAnywhereAreThoseBytesOfTheWholeOutput)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 6;
    // Two 40-lamp rows run in opposite directions.
    std::vector<CLPoint> snake = Row(0, kWidth, 1, 0);
    const std::vector<CLPoint> back = Row(kWidth - 1, kWidth, -1, 1);
    snake.insert(snake.end(), back.begin(), back.end());
    std::vector<CLPoint> column;
    for (int y = 0; y < kHeight; ++y)
        column.push_back(LampAt(7, y));
    std::vector<CLPoint> broken = Row(0, 30, 1, 2);
    broken[5].m_masked = 1;
    broken[17] = LampAt(-3, 2);
    broken[22].m_lampFormat = 2;
    const struct {
        const char* name;
        std::vector<CLPoint> lamps;
        const wchar_t* format;
        int dataOffset;
        bool tables;
    } cases[] = {
        { "rows both ways", snake, L"RGB", 0, false },
        { "odd data offset", Row(1, 37, 1, 3), L"GRB", 5, false },
        { "to the first pixel backwards", Row(36, 37, -1, 0), L"BGR", 2, false },
        { "to the last pixel", Row(3, 37, 1, kHeight - 1), L"RBG", 0, false },
        { "column", column, L"RGB", 1, false },
        { "period 4", Row(0, 33, 1, 4), L"RGBW", 3, false },
        { "period 6 with white and fifth", Row(0, 33, 1, 4), L"RGBWNY", 0, false },
        { "two pixels a unit", Row(0, 31, 1, 5), L"R1G1B1R2G2B2W3", 1, false },
        { "masked, outside and overridden", broken, L"RGB", 0, false },
        { "gamma curves and brightness", snake, L"RGB", 3, true },
    };
    // Curves 0 and 2 are set. Curve 1 stays zero, but gamma values 1 and 3 below never select it.
    UserCurveTables curves {};
    for (int i = 0; i < 256; ++i) {
        curves[0][static_cast<size_t>(i)] = static_cast<BYTE>(255 - i);
        curves[2][static_cast<size_t>(i)] = static_cast<BYTE>(i / 3);
    }
    std::vector<BYTE> frame = NumberedFrame(kWidth, kHeight);
    std::vector<BYTE> fifth(frame.size());
    // 7 i wraps mod 256, which keeps the fifth bytes unlike the frame's.
    for (size_t i = 0; i < fifth.size(); ++i)
        fifth[i] = static_cast<BYTE>(7 * i);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortOutput port;
        ASSERT_TRUE(port.BuildPortOutputMap(c.lamps.data(), static_cast<int>(c.lamps.size()),
            Formats({ c.format, L"GRB" }), 0, c.dataOffset, kWidth, kHeight));
        if (c.tables) {
            std::vector<BYTE> brightness(kPortOutputTableSize, 100);
            std::vector<BYTE> gamma(kPortOutputTableSize, 0);
            // Every seventh byte gets a brightness between 40 and 189.
            for (int i = 0; i < port.m_mapLength; i += 7)
                brightness[static_cast<size_t>(i)] = static_cast<BYTE>(40 + i % 150);
            // Every fifth byte gets a curve, alternating between curve 0 and curve 2.
            for (int i = 0; i < port.m_mapLength; i += 5)
                gamma[static_cast<size_t>(i)] = i % 2 == 0 ? 1 : 3;
            gamma[200] = 9; // no curve 8: no curve applies from here on
            port.SetPortTables(brightness.data(), gamma.data());
        }
        // The whole output, with white and fifth colour on, is the reference every piece must
        // match.
        const BYTE* whole = port.ExtractOutput(frame.data(), 1, fifth.data(), 1, curves);
        ASSERT_NE(whole, nullptr);
        const std::vector<BYTE> expected(whole, whole + port.m_mapLength);
        const int length = port.m_mapLength;
        // 16 guard bytes precede the piece, and count never exceeds length, so at least 16 guard
        // bytes follow it.
        std::vector<BYTE> piece(static_cast<size_t>(length) + 32);
        for (int from = 0; from < length; ++from) {
            // The counts cut inside a lamp, inside a group of four lamps and at the rest of the
            // output; a count past the end is skipped.
            for (int count : { 1, 2, 3, 4, 5, 7, 11, 12, 13, 16, 17, 28, 49, 100, length - from }) {
                if (count > length - from)
                    continue;
                // The guards are refilled before each call, so a stray write by one call cannot
                // hide behind another's.
                std::fill(piece.begin(), piece.end(), BYTE(0xA5));
                // MapRange writes count bytes of the output, starting at byte from, to the
                // destination. It uses the same white, fifth and curve settings as the reference.
                port.MapRange(piece.data() + 16, from, count, frame.data(), 1, fifth.data(), 1, curves);
                ASSERT_TRUE(std::equal(expected.begin() + from, expected.begin() + from + count, piece.begin() + 16))
                    << count << " bytes from " << from;
                ASSERT_TRUE(std::all_of(piece.begin(), piece.begin() + 16, [](BYTE b) { return b == 0xA5; }))
                    << count << " bytes from " << from;
                ASSERT_TRUE(std::all_of(piece.begin() + 16 + count, piece.end(), [](BYTE b) { return b == 0xA5; }))
                    << count << " bytes from " << from;
            }
        }
    }
}

TEST(PortOutputMap, ClearFreesTheMap)
{
    const CLPoint lamps[] = { LampAt(0, 0) };
    PortOutput port;
    ASSERT_TRUE(port.BuildPortOutputMap(lamps, 1, Formats({ L"RGB" }), 0, 0, 1, 1));
    // Clear empties the map, its lengths and the lamp list, so a later extraction returns null, as
    // for a port never built.
    port.Clear();
    EXPECT_EQ(port.m_mapLength, 0);
    EXPECT_EQ(port.m_outputLength, 0);
    EXPECT_TRUE(port.m_lamps.empty());
    const std::vector<BYTE> frame = NumberedFrame(1, 1);
    EXPECT_EQ(port.ExtractOutput(frame.data(), 0, nullptr, 0, UserCurveTables {}), nullptr);
}

} // namespace
