// CPictureIndex: the pictures of a clip in the order they are shown, found
// from its packets without decoding them. Picture k of a clip is the picture
// shown on step k: stepping, seeking and the clip's length all read it here.
//
// Every packet of the played stream is listed in file order when the clip is
// opened. A packet stored twice (same time stamp, same data) is one picture.
// Pictures are put in the order of their time stamps where the codec shows
// them in another order than it decodes them (B-frames), else in file order;
// a stamp that would move a picture further than any codec reorders is a
// wrong one, and the picture keeps its place in file order. Each picture gets
// the next step, or a later one where its stamp says pictures are missing
// from the file and the picture after it goes on from that stamp (a single
// stamp that jumps ahead is not trusted).
//
// Each packet is sent to the decoder with its picture's step as its time
// stamp; the decoder hands the stamp on to the picture it decodes from it,
// so that whatever the decoder drops or repeats, a picture goes to its own
// step on every path.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SPacketMark {
    static constexpr int64_t kNoStamp = INT64_MIN;
    int64_t pos = -1; // in the file; -1 where the demuxer does not say
    int64_t pts = kNoStamp; // in the stream's time base
    int64_t dts = kNoStamp;
    uint32_t size = 0;
    uint32_t hash = 0; // of the packet's first and last bytes
    bool key = false;
};

class CPictureIndex {
public:
    static constexpr int64_t kNoStamp = SPacketMark::kNoStamp;
    // The most packets listed: a hostile file of tiny packets must not fill
    // a 32-bit process (at 60 pictures a second this is over four hours).
    static constexpr size_t kMaxPackets = size_t { 1 } << 20;

    void Clear();
    // The next packet in file order; false when the index is full.
    bool Add(const SPacketMark& mark);
    // Places the pictures on their steps. `stepsPerTick`: steps per unit of
    // the stream's time base (0 when the frame rate is not known); `start`:
    // the stream's first stamp; `reorders`: the codec may show pictures in
    // another order than it decodes them; `declared`: the container's own
    // count of pictures (0 when it has none).
    void Build(double stepsPerTick, int64_t start, bool reorders, int64_t declared);

    size_t Count() const { return m_packets.size(); }
    // Steps of the clip: each picture's and those of the pictures missing
    // between them.
    int64_t Total() const { return m_total; }
    // The listed packet that `mark` (read from the file) is, looking first at
    // `hint`; -1 when it is none of them.
    int Find(const SPacketMark& mark, int hint) const;
    // A packet that is not a picture of its own (empty, or stored twice).
    bool Skipped(int packet) const { return m_slots[size_t(packet)] < 0; }
    int64_t SlotOf(int packet) const { return m_slots[size_t(packet)]; }
    // The packet to decode from to show step `slot`: the last key packet
    // before it after which no picture of an earlier step comes; 0 when
    // there is none.
    int StartFor(int64_t slot) const;
    // The start before the start `packet` (0 at the first).
    int StartBefore(int packet) const;
    const SPacketMark& Mark(int packet) const { return m_packets[size_t(packet)]; }

private:
    static uint64_t KeyOf(const SPacketMark& mark);
    static bool Same(const SPacketMark& a, const SPacketMark& b);
    // The order pictures are shown in (packet numbers).
    std::vector<int> ShowOrder(const std::vector<int>& pictures, bool reorders) const;
    void FindStarts();

    std::vector<SPacketMark> m_packets;
    std::vector<int64_t> m_slots; // per packet, -1 when skipped
    std::vector<int> m_starts; // packet numbers, in file order
    std::unordered_multimap<uint64_t, int> m_byKey;
    std::unordered_map<int64_t, int> m_lastWithPts; // for packets stored twice
    int64_t m_total = 0;
};
