// ReadGifPicture and CGifCount: see ClipGif.h.
#include "ClipGif.h"
#include "ClipBytes.h"

#include <climits>
#include <cstring>

namespace {
constexpr size_t kGifSignature = 6;
constexpr size_t kGifScreenHeader = 13;
constexpr size_t kGifDescriptor = 9;
constexpr uint8_t kGifImage = 0x2C;
constexpr uint8_t kGifExtension = 0x21;
constexpr uint8_t kGifControl = 0xF9;
constexpr uint8_t kGifControlLength = 4;
constexpr uint8_t kGifTrailer = 0x3B;
// The largest LZW code size the decoder takes, plus one.
constexpr uint8_t kGifCodeSizeLimit = 12;

// Whether FFmpeg takes a screen of `width` x `height` (its check of a
// picture's size before it knows the pixel format: rows of eight bytes a
// pixel and 1024 more, with 128 rows more, below the largest int).
bool ScreenTaken(uint32_t width, uint32_t height)
{
    const uint64_t stride = uint64_t { 8 } * width + 128 * 8;
    return width > 0 && height > 0 && stride * (uint64_t { height } + 128) < INT_MAX;
}

bool GifSigned(const uint8_t* data, size_t size)
{
    return size >= kGifSignature
        && (std::memcmp(data, "GIF87a", kGifSignature) == 0 || std::memcmp(data, "GIF89a", kGifSignature) == 0);
}

// A packet that ends before any picture: the decoder tells its caller that
// it has given its last picture, and gives none again.
EGifPicture Ended(SGifScreen& screen)
{
    screen.ended = true;
    return EGifPicture::Refused;
}

// The blocks of a packet from `at` on, up to and with the first picture.
EGifPicture ReadGifBlocks(const uint8_t* data, size_t size, size_t at, SGifScreen& screen)
{
    while (at < size) {
        const uint8_t block = data[at++];
        if (block == kGifImage) {
            if (size - at < kGifDescriptor)
                return EGifPicture::Refused;
            const uint32_t left = Le16(data + at);
            const uint32_t top = Le16(data + at + 2);
            const uint8_t flags = data[at + 8];
            at += kGifDescriptor;
            if ((flags & 0x80) != 0) {
                const size_t palette = size_t { 3 } << ((flags & 7) + 1);
                if (size - at < palette)
                    return EGifPicture::Refused;
                at += palette;
            } else if (!screen.globalPalette) {
                return EGifPicture::Refused;
            }
            if (left >= screen.width || top >= screen.height || size - at < 2)
                return EGifPicture::Refused;
            const uint8_t codeSize = data[at];
            return codeSize >= 1 && codeSize < kGifCodeSizeLimit ? EGifPicture::Taken : EGifPicture::Refused;
        }
        if (block == kGifTrailer)
            return Ended(screen);
        if (block != kGifExtension)
            return EGifPicture::Refused; // a block the decoder does not know
        if (size - at < 2)
            return EGifPicture::Refused;
        const uint8_t label = data[at];
        size_t length = data[at + 1];
        at += 2;
        if (label == kGifControl && length == kGifControlLength) {
            if (size - at < kGifControlLength + 1)
                return EGifPicture::Refused;
            at += kGifControlLength;
            length = data[at++];
        }
        // Sub-blocks, each its length and bytes, up to one of no bytes.
        while (length > 0) {
            if (size - at < length + 1)
                return EGifPicture::Refused;
            at += length;
            length = data[at++];
        }
    }
    return Ended(screen); // no picture before the packet's end
}
} // namespace

EGifPicture ReadGifPicture(const uint8_t* data, size_t size, SGifScreen& screen)
{
    // An empty packet never reaches the decoder.
    if (screen.ended || size == 0)
        return EGifPicture::Refused;
    size_t at = 0;
    if (GifSigned(data, size)) {
        screen.set = false;
        if (size < kGifScreenHeader)
            return EGifPicture::Refused;
        // Taken up to the palette's room: the decoder keeps what it read
        // before it finds the palette cut short.
        screen.width = Le16(data + 6);
        screen.height = Le16(data + 8);
        const uint8_t fields = data[10];
        screen.globalPalette = (fields & 0x80) != 0;
        at = kGifScreenHeader;
        if (screen.globalPalette) {
            const size_t palette = size_t { 3 } << ((fields & 7) + 1);
            if (size - at < palette)
                return EGifPicture::Refused;
            at += palette;
        }
        if (!ScreenTaken(screen.width, screen.height))
            return EGifPicture::Refused;
        if (uint64_t { screen.width } * screen.height > kMostSurePixels)
            return EGifPicture::Doubt;
        screen.set = true;
    } else if (!screen.set) {
        return EGifPicture::Refused;
    }
    return ReadGifBlocks(data, size, at, screen);
}

CGifCount::CGifCount(const AVCodecParameters* parameters)
    : m_decoder(parameters)
{
}

bool CGifCount::Read(const uint8_t* head, size_t size, bool damaged, SRead& read)
{
    const bool key = GifSigned(head, size);
    // Set up by a key whose packet was decoded: what for is not known until
    // a key is read again.
    if (m_setUpUnknown && !key && !m_screen.ended)
        return false;
    SGifScreen screen = m_screen;
    const EGifPicture picture = ReadGifPicture(head, size, screen);
    if ((damaged && !m_screen.ended) || picture == EGifPicture::Doubt) {
        m_setUpUnknown = m_setUpUnknown || key;
        return false;
    }
    m_screen = screen;
    m_setUpUnknown = false;
    if (key) {
        m_lastKey.assign(head, head + size);
        m_keySince = true;
    }
    read.pictures = picture == EGifPicture::Taken ? 1 : 0;
    read.key = read.pictures > 0 && key;
    return true;
}

int CGifCount::Decode(const uint8_t* data, size_t size, bool discarded)
{
    // Set up as the last key read left the decoder: the packets after it
    // that are no keys change nothing of that.
    if (m_keySince && !m_decoder.RenewAfter(m_lastKey))
        return 0;
    m_keySince = false;
    const int pictures = m_decoder.Decode(data, size, discarded);
    m_screen.ended = m_screen.ended || m_decoder.Ended();
    return pictures;
}
