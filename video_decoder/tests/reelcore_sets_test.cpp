// The parameter sets a decoder from a clip's start has read by each place of
// the file (ClipSets.h), which a run from a key gives its fresh decoder: the
// latest set of each type and number read before the key's packet, in the
// stream's own NAL format, whether the sets come once or change on the way.
#include "ClipSets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// H.264 units (header byte first): sets whose number is read from their
// first bits (a sequence set's after its profile, constraints and level),
// the rest of their bytes only told apart.
const Bytes kSequence0A { 0x67, 0x42, 0x00, 0x1e, 0x80, 0x11 }; // number 0
const Bytes kSequence0B { 0x67, 0x42, 0x00, 0x1e, 0x80, 0x22 };
const Bytes kPicture0 { 0x68, 0x80, 0x33 }; // number 0
const Bytes kPicture1 { 0x68, 0x40, 0x44 }; // number 1 (bits 010)
const Bytes kIdrSlice { 0x65, 0x88, 0x80 };
const Bytes kSlice { 0x41, 0x9a, 0x02 };
const Bytes kDelimiter { 0x09, 0xf0 };

// A packet of units after start codes (`lengthSize` 0) or length prefixes.
Bytes PacketOf(const std::vector<Bytes>& units, int lengthSize = 0)
{
    Bytes packet;
    for (const Bytes& unit : units) {
        if (lengthSize == 0) {
            packet.insert(packet.end(), { 0, 0, 0, 1 });
        } else {
            for (int i = lengthSize - 1; i >= 0; --i)
                packet.push_back(uint8_t(unit.size() >> (8 * i)));
        }
        packet.insert(packet.end(), unit.begin(), unit.end());
    }
    return packet;
}

std::string Described(const CParameterTrail::CSets& sets)
{
    if (!sets)
        return "none";
    std::string text;
    for (const uint8_t byte : *sets) {
        static const char kHex[] = "0123456789abcdef";
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

std::string Described(const Bytes& bytes)
{
    return Described(std::make_shared<const Bytes>(bytes));
}

// Sets once before the first picture, then a sequence set changed and a
// second picture set on the way: before each packet, the latest of each
// number read before it (sequence sets before picture sets); the units of
// a packet after its slice are no sets of it.
TEST(ParameterTrailTest, BeforeEachPacketTheLatestSetsReadBeforeIt)
{
    for (const int lengthSize : { 0, 4, 2 }) {
        SCOPED_TRACE("length prefix " + std::to_string(lengthSize));
        CParameterTrail trail(lengthSize, false);
        const struct {
            int64_t pos;
            std::vector<Bytes> units;
        } packets[] = {
            { 0, { kDelimiter, kSequence0A, kPicture0, kIdrSlice } },
            { 100, { kSlice } },
            { 200, { kSequence0B, kSlice, kPicture1 } },
            { 300, { kPicture1, kSlice } },
            { 400, { kSequence0B, kPicture0, kSlice } },
        };
        for (const auto& packet : packets) {
            const Bytes bytes = PacketOf(packet.units, lengthSize);
            trail.Take(bytes.data(), bytes.size(), packet.pos);
        }
        const struct {
            int64_t pos;
            std::vector<Bytes> sets;
        } cases[] = {
            { 0, {} },
            { 100, { kSequence0A, kPicture0 } },
            { 200, { kSequence0A, kPicture0 } },
            { 300, { kSequence0B, kPicture0 } },
            { 400, { kSequence0B, kPicture0, kPicture1 } },
            { 500, { kSequence0B, kPicture0, kPicture1 } },
            { -1, { kSequence0B, kPicture0, kPicture1 } },
        };
        for (const auto& c : cases) {
            const std::string wanted = c.sets.empty() ? "none" : Described(PacketOf(c.sets, lengthSize));
            EXPECT_EQ(Described(trail.Before(c.pos)), wanted) << "before " << c.pos;
        }
    }
}

// Supplemental information naming x264's version (a user data message):
// the decoder decodes every later picture by the version it names, so the
// text read last is kept after the sets; other supplemental information
// is not, nor anything in an HEVC stream.
TEST(ParameterTrailTest, TheEncodersVersionTextGoesWithTheSets)
{
    const auto unitOf = [](const std::string& text) {
        Bytes unit { 0x06, 0x05, uint8_t(16 + text.size()) };
        unit.insert(unit.end(), 16, 0x5a); // the message's identifier
        unit.insert(unit.end(), text.begin(), text.end());
        unit.push_back(0x80);
        return unit;
    };
    const Bytes version164 = unitOf("x264 - core 164 r3095 - H.264/MPEG-4 AVC codec");
    const Bytes version16 = unitOf("x264 - core 16\x01 r3095 - H.264/MPEG-4 AVC codec");
    const Bytes otherText = unitOf("made by another encoder");
    for (const int lengthSize : { 0, 4 }) {
        SCOPED_TRACE("length prefix " + std::to_string(lengthSize));
        CParameterTrail trail(lengthSize, false);
        const Bytes first = PacketOf({ kSequence0A, kPicture0, version164, otherText, kIdrSlice }, lengthSize);
        trail.Take(first.data(), first.size(), 0);
        const Bytes second = PacketOf({ version16, kSlice }, lengthSize);
        trail.Take(second.data(), second.size(), 100);
        EXPECT_EQ(
            Described(trail.Before(100)), Described(PacketOf({ kSequence0A, kPicture0, version164 }, lengthSize)));
        EXPECT_EQ(Described(trail.Before(200)), Described(PacketOf({ kSequence0A, kPicture0, version16 }, lengthSize)));
    }
    CParameterTrail hevc(0, true);
    const Bytes hevcPacket = PacketOf({ Bytes { 0x4e, 0x01, 0x05, 0x10 }, version164 });
    hevc.Take(hevcPacket.data(), hevcPacket.size(), 0);
    EXPECT_EQ(hevc.Before(100), nullptr);
}

// A pass resumed at a key starts from the sets kept with the key: those
// are in force up to the next change, which counts from there.
TEST(ParameterTrailTest, APassResumedAtAKeyGoesOnFromItsSets)
{
    CParameterTrail trail(0, false);
    const auto kept = std::make_shared<const Bytes>(PacketOf({ kSequence0A, kPicture0 }));
    trail.Restart(kept, 1000);
    EXPECT_EQ(trail.Before(1000), kept);
    const Bytes changing = PacketOf({ kPicture0, kPicture1, kSlice });
    trail.Take(changing.data(), changing.size(), 1200);
    EXPECT_EQ(trail.Before(1200), kept);
    EXPECT_EQ(Described(trail.Before(1300)), Described(PacketOf({ kSequence0A, kPicture0, kPicture1 })));
    trail.Restart();
    EXPECT_EQ(trail.Before(1300), nullptr);
}

// HEVC's video, sequence and picture sets, told apart by type and number;
// a trail for another codec follows nothing.
TEST(ParameterTrailTest, HevcSetsAreKeptByTypeAndNumber)
{
    const Bytes video { 0x40, 0x01, 0x0c, 0x01 }; // number 0
    // Number 0, one sub-layer, a profile of zeros, then the number.
    Bytes sequence { 0x42, 0x01, 0x01 };
    sequence.insert(sequence.end(), 12, 0);
    sequence.push_back(0xa0);
    const Bytes picture0 { 0x44, 0x01, 0xc0 };
    const Bytes picture1 { 0x44, 0x01, 0x40, 0x01 };
    const Bytes slice { 0x26, 0x01, 0xaf };
    CParameterTrail trail(4, true);
    const Bytes first = PacketOf({ picture1, sequence, video, picture0, slice }, 4);
    trail.Take(first.data(), first.size(), 0);
    EXPECT_EQ(Described(trail.Before(10)), Described(PacketOf({ video, sequence, picture0, picture1 }, 4)));

    CParameterTrail none;
    const Bytes any = PacketOf({ kSequence0A });
    none.Take(any.data(), any.size(), 0);
    EXPECT_FALSE(none.Follows());
    EXPECT_EQ(none.Before(10), nullptr);
}

} // namespace
