// CMpeg4Count: see ClipMpeg4.h.
#include "ClipMpeg4.h"
#include "ClipBits.h"

#include <algorithm>

namespace {

constexpr uint32_t CodecTag(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// The first layer header that starts before `end`, read; false for none or
// one not read whole.
bool LayerBefore(const uint8_t* data, size_t size, size_t end, SMpeg4Layer& layer)
{
    for (size_t at = NextStartCode(data, size, 0); at < end; at = NextStartCode(data, size, at + 4)) {
        if (data[at + 3] >= kMpeg4FirstLayerCode && data[at + 3] <= kMpeg4LastLayerCode)
            return ReadMpeg4Layer(data + at + 4, NextStartCode(data, size, at + 4) - at - 4, 0, 0, layer);
    }
    return false;
}

} // namespace

CMpeg4Count::CMpeg4Count(int width, int height, const uint8_t* config, size_t configSize, uint32_t tag)
    : m_width(width)
    , m_height(height)
{
    // Tags whose time fields the decoder reads otherwise.
    m_refused = tag == CodecTag('U', 'M', 'P', '4') || tag == CodecTag('3', 'I', 'V', '1');
    if (config != nullptr && configSize > 0) {
        SMpeg4Packet headers;
        m_refused = m_refused || !ReadMpeg4Packet(config, configSize, width, height, nullptr, headers)
            || headers.vop.coding != EPictureCoding::None;
        m_layer = std::move(headers.layer);
        m_configured = m_layer.has_value();
        m_userData = CMpeg4UserDataState(headers.said);
    }
}

void CMpeg4Count::StartAt(int64_t picture)
{
    m_order.Restart(picture);
    m_started = false;
    m_clock = CMpeg4Clock();
    m_candidates.clear();
    m_userData.Restart();
}

bool CMpeg4Count::Add(
    const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded, std::vector<SKeyPicture>& keys)
{
    if (m_refused || discarded || EarliestStamp(mark) == SPacketMark::kNoStamp || data == nullptr)
        return false;
    SMpeg4Packet packet;
    // Anything after the picture leaves a doubt: without packing a second
    // picture is one the decoder leaves; with it, a B picture packed behind
    // is kept for the next packet only where the picture's data before it
    // decodes without an error, which no header shows.
    if (!ReadMpeg4Packet(data, size, m_width, m_height, m_layer ? &*m_layer : nullptr, packet)
        || packet.vop.coding == EPictureCoding::None)
        return false;
    const bool buildChanged = m_userData.After(packet.said).xvidBuild != m_userData.Now().xvidBuild;
    if ((packet.layer && m_layer && packet.layer->bytes != m_layer->bytes) || (m_started && buildChanged))
        return false;
    const SMpeg4Layer& layer = m_layer ? *m_layer : *packet.layer;
    const EPictureCoding coding = packet.vop.coding;
    if ((!m_started && coding != EPictureCoding::I) || packet.vop.increment >= int64_t(layer.resolution)
        || (coding == EPictureCoding::B && layer.lowDelay))
        return false;
    // Taken on a copy: a doubt changes nothing.
    CMpeg4Clock clock = m_clock;
    const EVopFate fate = clock.Take(packet, layer, m_configured);
    if (!m_started && fate != EVopFate::Anchor)
        return false;
    m_clock = clock;
    m_userData.Take(packet.said);
    FollowRuns(packet, fate);
    if (fate == EVopFate::ShownB) {
        m_order.ShowB();
    } else if (fate == EVopFate::Anchor) {
        // A key: a fresh decoder knows the layer (from the configuration or
        // the packet), and packs and knows the XviD build as the decode does
        // (what the configuration and the packet say).
        const bool key
            = coding == EPictureCoding::I && (m_configured || packet.layer) && m_userData.FreshAlike(packet.said);
        std::vector<SKeyPicture> shown;
        m_order.Hold(key ? std::optional(SKeyPicture { mark, 0, true }) : std::nullopt, shown);
        Place(shown);
        if (key) {
            SCandidate candidate;
            candidate.mark = mark;
            // Only the field times of interlaced B pictures can differ.
            candidate.sure = !layer.interlaced || layer.lowDelay;
            candidate.run.Take(packet, layer, m_configured);
            m_candidates.push_back(std::move(candidate));
        }
    }
    if (!m_layer)
        m_layer = std::move(packet.layer);
    m_started = true;
    Release(keys);
    return true;
}

void CMpeg4Count::FollowRuns(const SMpeg4Packet& packet, EVopFate fate)
{
    const SMpeg4Layer& layer = m_layer ? *m_layer : *packet.layer;
    const bool b = packet.vop.coding == EPictureCoding::B;
    for (auto candidate = m_candidates.begin(); candidate != m_candidates.end();) {
        if (candidate->sure || (!candidate->pastLeading && b && packet.lonePicture)) {
            ++candidate;
            continue;
        }
        const bool leading = !candidate->pastLeading;
        candidate->pastLeading = candidate->pastLeading || !b;
        const int stepBefore = candidate->run.FieldStep();
        const EVopFate runs = candidate->run.Take(packet, layer, m_configured);
        // A leading B picture the run keeps is shown before the key's own
        // in the decode from the start: only the step it may set counts.
        bool same = leading && b ? true : runs == fate;
        if (same && b && stepBefore == 0 && candidate->run.FieldStep() != 0) {
            // The run's first B picture set its step: from here on the run
            // and the decode take every picture alike, or may not.
            const int step = candidate->run.FieldStep();
            const int64_t apart = m_clock.LastAnchorTime() - candidate->run.LastAnchorTime();
            same = step == m_clock.FieldStep() && apart % step == 0;
            candidate->sure = same;
        }
        if (same)
            ++candidate;
        else
            candidate = m_candidates.erase(candidate);
    }
}

void CMpeg4Count::Place(const std::vector<SKeyPicture>& shown)
{
    // The first candidate of the packet not yet shown: a sample an MP4's
    // index lists twice is read twice, at the same place, and each read is
    // a picture of its own.
    for (const SKeyPicture& placed : shown) {
        for (SCandidate& candidate : m_candidates) {
            if (!candidate.picture && SamePacket(candidate.mark, placed.mark)) {
                candidate.picture = placed.picture;
                break;
            }
        }
    }
}

void CMpeg4Count::Release(std::vector<SKeyPicture>& keys)
{
    size_t released = 0;
    for (; released < m_candidates.size(); ++released) {
        const SCandidate& candidate = m_candidates[released];
        if (!candidate.sure || !candidate.picture)
            break;
        keys.push_back(SKeyPicture { candidate.mark, *candidate.picture, true });
    }
    m_candidates.erase(m_candidates.begin(), m_candidates.begin() + std::ptrdiff_t(released));
}

void CMpeg4Count::Finish(std::vector<SKeyPicture>& keys)
{
    std::vector<SKeyPicture> shown;
    m_order.ShowHeld(shown);
    Place(shown);
    // No B picture after them told the runs from the decode.
    for (SCandidate& candidate : m_candidates)
        candidate.sure = true;
    Release(keys);
}

bool StartsWithMpeg4Key(const uint8_t* data, size_t size, const uint8_t* config, size_t configSize)
{
    if (data == nullptr)
        return false;
    for (size_t at = NextStartCode(data, size, 0); at < size; at = NextStartCode(data, size, at + 4)) {
        if (data[at + 3] != kMpeg4VopCode)
            continue;
        SMpeg4Layer layer;
        const bool known = LayerBefore(data, size, at, layer)
            || (config != nullptr && LayerBefore(config, configSize, configSize, layer));
        return known && (!layer.interlaced || layer.lowDelay) && at + 4 < size && (data[at + 4] >> 6) == 0;
    }
    return false;
}
