// The packet-slot readers: first port, port runs, gathering and the chunks
// of one output, on slots laid out by hand (plain and scrambled).
#include <gtest/gtest.h>

#include <vector>

#include "ShowFileWriter.h"
#include "ShowSlots.h"

using namespace tavisk_test;
using namespace preview;

namespace {

constexpr std::size_t kSlotsBlock = 1048576;

// A frame (header sector and slots) of these slots.
std::vector<BYTE> FrameOf(const std::vector<TestSlot>& slots, int& sectors)
{
    // One header sector plus 3 sectors (1536 bytes) per slot; 4 slots give 13 sectors, 6656 bytes.
    sectors = 1 + 3 * static_cast<int>(slots.size());
    std::vector<BYTE> frame(static_cast<std::size_t>(sectors) * 512, 0);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::vector<BYTE> bytes = SlotBytes(slots[i]);
        // Slot i starts after the 512-byte header sector, at 512 + i x 1536.
        std::copy(bytes.begin(), bytes.end(), frame.begin() + static_cast<long>(512 + i * 1536));
    }
    return frame;
}

// Block B of the written show file, bytes from one block up to two blocks.
std::vector<BYTE> CommandBlockOf(const TestShow& show)
{
    const std::vector<BYTE> file = ShowBytes(show);
    return std::vector<BYTE>(file.begin() + kSlotsBlock, file.begin() + 2 * kSlotsBlock);
}

// k defaults to 0, which gives a plain slot.
TestSlot DataSlot(int port, std::vector<TestChunk> chunks, BYTE k = 0)
{
    TestSlot slot;
    slot.port = port;
    slot.chunks = std::move(chunks);
    slot.k = k;
    return slot;
}

} // namespace

TEST(ShowSlots, FirstPortFromTheStartCommand)
{
    TestShow show;
    show.firstPort = 5;
    EXPECT_EQ(FindFirstPort(CommandBlockOf(show).data()), 5);
    show.commandK = 0x5A; // scrambled commands read the same
    EXPECT_EQ(FindFirstPort(CommandBlockOf(show).data()), 5);
    // Six sectors yields -1; the next case sets the length back to 7.
    show.commandSectors = 6; // too short: no slot is read
    EXPECT_EQ(FindFirstPort(CommandBlockOf(show).data()), -1);
    show.commandSectors = 7;
    show.firstPort = -1; // only a sync command
    // firstPort -1 leaves only the sync command, so no port is found.
    EXPECT_EQ(FindFirstPort(CommandBlockOf(show).data()), -1);
}

// A command length far beyond the block must not send the reader past the block's end.
TEST(ShowSlots, HostileCommandLengthStaysInsideTheBlock)
{
    TestShow show;
    show.firstPort = -1;
    show.commandSectors = 0xFFFF; // 21844 slots claimed, 682 fit
    std::vector<BYTE> block = CommandBlockOf(show);
    EXPECT_EQ(FindFirstPort(block.data()), -1);
    // A start command in the block's last slot is still found.
    TestSlot start;
    // The same code 14 that the port-run test uses as a command slot.
    start.code = 14;
    std::vector<BYTE> slot = SlotBytes(start);
    // Byte 56 of this plain slot is set to 9, and the test expects 9 back as the first port.
    slot[56] = 9;
    // The last slot index that fits: 512 + 681 x 1536 ends 512 bytes short of the block's end.
    std::copy(slot.begin(), slot.end(), block.begin() + static_cast<long>(512 + (kMaxCommandSlots - 1) * 1536));
    EXPECT_EQ(FindFirstPort(block.data()), 9);
}

// Slots for ports 3, 3, 4, 3 make three runs; the different value on the second slot does not
// split the first run.
TEST(ShowSlots, PortRunsAreCounted)
{
    int sectors = 0;
    auto chunk = std::vector<TestChunk> { { 0, { 1, 2, 3 } } };
    std::vector<BYTE> frame
        = FrameOf({ DataSlot(3, chunk), DataSlot(3, chunk, 7), DataSlot(4, chunk), DataSlot(3, chunk) }, sectors);
    EXPECT_EQ(CountFramePorts(sectors, frame.data()), 3);

    // Leading slots of port 0 are no port; command slots are skipped.
    TestSlot command;
    command.code = 14;
    command.port = 9;
    // The two leading port-0 slots are not counted and the command slot is skipped, which leaves
    // port 5 as the only run.
    frame = FrameOf({ DataSlot(0, chunk), DataSlot(0, chunk), command, DataSlot(5, chunk) }, sectors);
    EXPECT_EQ(CountFramePorts(sectors, frame.data()), 1);
}

// Only the slots of port 2 (the first and third) are gathered; each is written with the new port
// number 0x0102 and keeps its own scrambling.
TEST(ShowSlots, GatheringKeepsTheStoredFormWithTheNewPortNumber)
{
    int sectors = 0;
    auto chunk = std::vector<TestChunk> { { 0, { 10, 20, 30 } } };
    const std::vector<BYTE> frame
        = FrameOf({ DataSlot(2, chunk, 0x33), DataSlot(3, chunk), DataSlot(2, chunk, 0x44) }, sectors);
    std::vector<BYTE> gathered(frame.size());
    int bytes = 0;
    // bytes receives the size gathered: 2 slots x 1536.
    GatherPortSlots(sectors, frame.data(), 2, 0x0102, gathered.data(), bytes);
    ASSERT_EQ(bytes, 2 * 1536);
    // SlotByte returns the unscrambled value; the port number is stored low byte first at bytes 46
    // and 47.
    EXPECT_EQ(SlotByte(gathered.data(), 46), 0x02);
    EXPECT_EQ(SlotByte(gathered.data(), 47), 0x01);
    EXPECT_EQ(gathered[46], 0x02 ^ 0x33); // stored form
    // The second gathered slot is the frame's third, the one written with 0x44.
    EXPECT_EQ(SlotByte(gathered.data() + 1536, 19), 0x44);
    std::vector<BYTE> output(kOutputBufferSize);
    // Output 0 of the two slots: 3 + 3 = 6 bytes; byte 3 is the first byte of the second slot's
    // chunk.
    EXPECT_EQ(ParseOutputChunks(gathered.data(), 2, 0, output.data()), 6);
    EXPECT_EQ(output[3], 10);
}

TEST(ShowSlots, ChunkParsingRules)
{
    struct Case {
        const char* name;
        TestSlot slot;
        int output;
        int length;
    };
    // Chunk sizes 5, 7 and 3 make each case's total tell which chunks were taken.
    const std::vector<BYTE> a(5, 0xA1);
    const std::vector<BYTE> b(7, 0xB2);
    const std::vector<BYTE> c(3, 0xC3);
    TestSlot capped = DataSlot(1, { { 0, a }, { 0, b }, { 0, c } });
    // Caps the slot at its first two chunks, so c is never read: 5 + 7 = 12.
    capped.chunkCount = 2;
    const Case cases[] = {
        { "outputs in order", DataSlot(1, { { 0, a }, { 1, b }, { 0, c } }), 0, 8 },
        { "second output", DataSlot(1, { { 0, a }, { 1, b }, { 0, c } }), 1, 7 },
        { "output 8 ends the slot", DataSlot(1, { { 0, a }, { 8, b }, { 0, c } }), 0, 5 },
        { "length 0 ends the slot", DataSlot(1, { { 0, a }, { 0, {} }, { 0, c } }), 0, 5 },
        { "chunk count caps the chunks", capped, 0, 12 },
        { "scrambled", DataSlot(1, { { 0, a }, { 1, b }, { 0, c } }, 0xE7), 0, 8 },
        { "missing output", DataSlot(1, { { 0, a }, { 2, b } }), 1, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<BYTE> slot = SlotBytes(test.slot);
        std::vector<BYTE> output(kOutputBufferSize, 0);
        EXPECT_EQ(ParseOutputChunks(slot.data(), 1, test.output, output.data()), test.length);
    }
    // The data come back unscrambled and in chunk order.
    const std::vector<BYTE> slot = SlotBytes(DataSlot(1, { { 0, a }, { 1, b }, { 0, c } }, 0xE7));
    std::vector<BYTE> output(kOutputBufferSize, 0);
    ParseOutputChunks(slot.data(), 1, 0, output.data());
    // Byte 4 is the last of a and byte 5 the first of c; byte 8 lies past the 8 bytes returned and
    // stays 0.
    EXPECT_EQ(output[4], 0xA1);
    EXPECT_EQ(output[5], 0xC3);
    EXPECT_EQ(output[8], 0);
}

TEST(ShowSlots, ChunkRunningPastThePayloadEndsTheSlot)
{
    std::vector<BYTE> slot = SlotBytes(DataSlot(1, { { 0, { 1, 2, 3 } } }));
    // A hostile length of 60000 bytes for a chunk that starts at byte 50.
    slot[54] = 60000 & 0xFF;
    slot[55] = 60000 >> 8;
    std::vector<BYTE> output(kOutputBufferSize, 0);
    // A chunk that overruns the payload is not taken, and no later chunk is read.
    EXPECT_EQ(ParseOutputChunks(slot.data(), 1, 0, output.data()), 0);
    // A chunk that fills the payload exactly is taken.
    slot = SlotBytes(DataSlot(1, { { 0, std::vector<BYTE>(1464 - 6, 9) } }));
    EXPECT_EQ(ParseOutputChunks(slot.data(), 1, 0, output.data()), 1458);
}

TEST(ShowSlots, LongOutputKeeps4096Bytes)
{
    const std::vector<BYTE> data = Ramp(4500, 0);
    const std::vector<TestSlot> slots = PackPort(1, { data });
    // 4500 bytes need four slots.
    ASSERT_EQ(slots.size(), 4u);
    int sectors = 0;
    const std::vector<BYTE> frame = FrameOf(slots, sectors);
    std::vector<BYTE> gathered(frame.size());
    int bytes = 0;
    GatherPortSlots(sectors, frame.data(), 1, 1, gathered.data(), bytes);
    // Padded with 0xEE past the buffer to catch writes beyond it.
    std::vector<BYTE> output(kOutputBufferSize + 16, 0xEE);
    // The full 4500 bytes are counted, while only the first kOutputBufferSize are stored.
    EXPECT_EQ(ParseOutputChunks(gathered.data(), bytes / 1536, 0, output.data()), 4500);
    EXPECT_TRUE(std::equal(output.begin(), output.begin() + kOutputBufferSize, data.begin()));
    EXPECT_EQ(output[kOutputBufferSize], 0xEE); // nothing stored past the buffer
}
