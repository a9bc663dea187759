// The picture headers of MS-MPEG-4 (versions 1 to 3), WMV 7 and WMV 8 as
// FFmpeg's decoders read them, for the count of a clip's pictures
// (ClipLowDelay.h). Each packet is one I or P picture, given as soon as it
// is decoded. The decoder refuses a packet of fewer bits than an eighth of
// its macroblocks, a header with another coding type or a quantiser of 0,
// and an I picture's slice code out of range (version 1: a slice height of
// 0 or past the picture's; later versions: below one slice). WMV 8 reads a
// second header after the first (what its extension header in the stream's
// configuration says it carries): it skips a P picture whose every
// macroblock it is told to skip, and refuses a map of skipped macroblocks
// or a second header that runs past the packet. Nothing a header says
// stays for the pictures after it but what each I picture says again: the
// decode from any I picture gives what the decode from the start gives
// (version 3 takes its rounding from the extension after an I picture's
// data, which a damaged picture can leave unread; that is no header's).
#pragma once

#include "ClipLowDelay.h"

#include <cstddef>
#include <cstdint>

class CMsmpeg4Headers {
public:
    // Version 1, 2, 3 (MS-MPEG-4), 4 (WMV 7) or 5 (WMV 8), pictures of
    // `width` x `height`, the stream's configuration (WMV 8's extension
    // header).
    CMsmpeg4Headers(int version, int width, int height, const uint8_t* config, size_t configSize);

    SLowDelayPacket Take(const uint8_t* data, size_t size);
    // A count going on from a key: nothing is kept from picture to picture.
    void Resume() { }
    bool operator==(const CMsmpeg4Headers&) const { return true; }

private:
    SLowDelayPacket TakeWmv2(const uint8_t* data, size_t size) const;

    int m_version = 0;
    int m_blocksWide = 0; // macroblocks
    int m_blocksHigh = 0;
    // WMV 8's extension header: what the second header carries.
    bool m_halfPelBit = false;
    bool m_transformBit = false;
    bool m_intraFrameBit = false;
    bool m_tableBit = false;
};
