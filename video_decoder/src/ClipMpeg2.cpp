// CMpeg2Count: see ClipMpeg2.h.
#include "ClipMpeg2.h"
#include "ClipBits.h"

#include <algorithm>

namespace {

constexpr uint8_t kPictureCode = 0x00;
constexpr uint8_t kLastSliceCode = 0xAF;
constexpr uint8_t kUserDataCode = 0xB2;
constexpr uint8_t kSequenceCode = 0xB3;
constexpr uint8_t kExtensionCode = 0xB5;
constexpr uint8_t kSequenceEndCode = 0xB7;
constexpr uint8_t kGroupCode = 0xB8;
constexpr int kSequenceExtension = 1;
constexpr int kPictureCodingExtension = 8;
constexpr int kFramePicture = 3;

// What one packet holds, read from its start codes.
struct SPacketHeaders {
    int pictures = 0;
    EPictureCoding coding = EPictureCoding::None;
    bool group = false; // a group header before the picture
    bool closed = false;
    bool coded = false; // the picture's coding extension, of a frame picture
    bool sliced = false;
    bool ended = false; // a sequence end, last in the packet
    // The sequence header's and its extension's bytes, if the packet has one.
    std::vector<uint8_t> sequence;
    // Rows of blocks of a frame picture (0 while not known): from the
    // sequence's height, in pairs where the sequence is not progressive.
    int rows = 0;
    int lastRow = -1; // of the slices read
};

// The rows of blocks FFmpeg's decoder gives a frame picture of `height`.
int RowsOf(int height, bool progressive)
{
    return progressive ? (height + 15) / 16 : 2 * ((height + 31) / 32);
}

// Reads the start codes of one packet; false when they leave a doubt.
bool ReadHeaders(const uint8_t* data, size_t size, int width, int height, bool mpeg1, int rows, SPacketHeaders& headers)
{
    headers.rows = rows;
    // The packet starts with a start code: nothing before it.
    if (NextStartCode(data, size, 0) != 0)
        return false;
    for (size_t at = 0; at < size;) {
        const size_t next = NextStartCode(data, size, at + 4);
        const uint8_t code = data[at + 3];
        const uint8_t* body = data + at + 4;
        const size_t left = next - at - 4;
        if (headers.ended)
            return false;
        if (code == kSequenceCode) {
            if (left < 8 || headers.pictures > 0)
                return false;
            const int w = (body[0] << 4) | (body[1] >> 4);
            const int h = ((body[1] & 0x0F) << 8) | body[2];
            if (w != (width & 0xFFF) || h != (height & 0xFFF))
                return false;
            headers.sequence.assign(body, body + left);
            // MPEG-1 is progressive; an MPEG-2 sequence says so in its
            // extension.
            headers.rows = RowsOf(h, true);
        } else if (code == kGroupCode) {
            if (left < 4 || headers.pictures > 0)
                return false;
            headers.group = true;
            headers.closed = (body[3] & 0x40) != 0;
        } else if (code == kPictureCode) {
            if (left < 2 || ++headers.pictures > 1)
                return false;
            switch ((body[1] >> 3) & 7) {
            case 1:
                headers.coding = EPictureCoding::I;
                break;
            case 2:
                headers.coding = EPictureCoding::P;
                break;
            case 3:
                headers.coding = EPictureCoding::B;
                break;
            default:
                return false;
            }
            // An MPEG-1 picture's slices follow its header.
            headers.coded = mpeg1;
        } else if (code == kExtensionCode) {
            if (left < 3 || mpeg1)
                return false;
            const int id = body[0] >> 4;
            if (id == kSequenceExtension) {
                if (headers.sequence.empty() || headers.pictures > 0)
                    return false;
                headers.sequence.insert(headers.sequence.end(), body, body + left);
                headers.rows = RowsOf(height & 0xFFF, (body[1] & 0x08) != 0);
            } else if (id == kPictureCodingExtension) {
                if (headers.pictures == 0 || headers.coded || headers.sliced || (body[2] & 3) != kFramePicture)
                    return false;
                headers.coded = true;
            }
        } else if (code >= 0x01 && code <= kLastSliceCode) {
            if (!headers.coded)
                return false;
            // The decoder refuses the picture of a slice below its last row
            // of blocks, or of one whose packet ends within two bytes of its
            // start code; the row of a picture taller than 2800 lines has
            // three more bits.
            int row = code - 1;
            if (headers.rows > 175 && left > 0)
                row += (body[0] & 0xE0) << 2;
            if (size - at - 4 < 2 || (headers.rows > 0 && row >= headers.rows))
                return false;
            headers.lastRow = std::max(headers.lastRow, row);
            headers.sliced = true;
        } else if (code == kSequenceEndCode) {
            headers.ended = true;
        } else if (code != kUserDataCode) {
            return false;
        }
        at = next;
    }
    // An MPEG-2 picture has a slice on each row: one without its last row
    // is cut short (the decoder conceals the rest from the picture before,
    // which a decode from its key does not have).
    if (!mpeg1 && headers.rows > 0 && headers.lastRow != headers.rows - 1)
        return false;
    return headers.pictures == 1 && headers.sliced;
}

} // namespace

CMpeg2Count::CMpeg2Count(int width, int height, bool mpeg1)
    : m_width(width)
    , m_height(height)
    , m_mpeg1(mpeg1)
{
}

void CMpeg2Count::StartAt(int64_t picture)
{
    m_order.Restart(picture);
    m_started = false;
    m_fromKey = true;
    m_dropLeading = false;
    m_ended = false;
}

bool CMpeg2Count::Add(
    const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded, std::vector<SKeyPicture>& keys)
{
    SPacketHeaders headers;
    if (discarded || m_ended || data == nullptr || EarliestStamp(mark) == SPacketMark::kNoStamp
        || !ReadHeaders(data, size, m_width, m_height, m_mpeg1, m_rows, headers))
        return false;
    if (!headers.sequence.empty() && !m_sequence.empty() && headers.sequence != m_sequence)
        return false;
    // A key must be found again by a seek, and a count starts at one.
    if (headers.coding == EPictureCoding::I && !headers.group)
        return false;
    if (!m_started && headers.coding != EPictureCoding::I)
        return false;
    if (m_sequence.empty()) {
        m_sequence = headers.sequence;
        m_rows = headers.rows;
    }
    if (headers.coding == EPictureCoding::B) {
        if (!m_dropLeading)
            m_order.ShowB();
    } else {
        // An I or P picture: the one held before is shown now.
        const bool intra = headers.coding == EPictureCoding::I;
        m_order.Hold(intra ? std::optional(SKeyPicture { mark, 0, true }) : std::nullopt, keys);
        // Dropped by a fresh decoder at an open group's first I; from a key
        // they were counted before it.
        m_dropLeading = intra && !m_started && (m_fromKey || !headers.closed);
    }
    m_started = true;
    if (headers.ended) {
        // The decoder shows the held picture at a sequence end; what
        // would follow it is decoded.
        m_order.ShowHeld(keys);
        m_ended = true;
    }
    return true;
}

void CMpeg2Count::Finish(std::vector<SKeyPicture>& keys)
{
    m_order.ShowHeld(keys);
}

bool StartsWithMpeg2Group(const uint8_t* data, size_t size)
{
    bool group = false;
    for (size_t at = NextStartCode(data, size, 0); at < size; at = NextStartCode(data, size, at + 4)) {
        const uint8_t code = data[at + 3];
        if (code == kGroupCode)
            group = true;
        else if (code == kPictureCode)
            return group && at + 5 < size && ((data[at + 5] >> 3) & 7) == 1;
    }
    return false;
}
