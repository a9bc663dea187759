// The picture headers of H.263 and of FLV's Sorenson H.263 as FFmpeg's
// decoders read them, for the count of a clip's pictures (ClipLowDelay.h).
// Each packet holds one picture, given as soon as it is decoded.
//
// H.263: the decoder looks for the picture start code in the packet, and
// refuses a header without it, with a marker or identity bit wrong, of a
// forbidden source format, with arithmetic coding (the first version), a
// reserved update or coding type (the second), a custom size or clock of
// nothing, a picture larger than FFmpeg's limit or with fewer bits left than
// an eighth of a bit for each 16 pixels, and an extra insertion or a slice
// marker that runs past the packet. What a second-version header turns on
// (and the B picture's flag of the first) stays for the pictures after it,
// refused ones too, and a header that does not update them takes the size
// of the picture before. A B picture (the second version's) turns the
// decoder to holding its pictures back for good: the count leaves it a
// doubt.
//
// FLV: the decoder refuses a header without its start code, of another
// format or a size past FFmpeg's limit, or whose extra insertion runs past
// the packet. A disposable picture wants the picture before it: a decoder
// that has none (just after the clip's first picture, or a change of size,
// or started at a key) skips it.
//
// A picture past the library's size limit (a damaged header can claim one)
// is left to the decoder: a doubt.
#pragma once

#include "ClipLowDelay.h"

#include <cstddef>
#include <cstdint>

class CH263Headers {
public:
    // Pictures of `width` x `height` as the stream says (the decoder's size
    // before its first header).
    CH263Headers(int width, int height);

    SLowDelayPacket Take(const uint8_t* data, size_t size);
    // A count going on from a key: what the headers before it left is not
    // known.
    void Resume() { m_known = false; }
    bool operator==(const CH263Headers& other) const;

private:
    bool m_known = true;
    int m_width = 0;
    int m_height = 0;
    // What a second-version header turns on, kept for the pictures after.
    bool m_customClock = false;
    bool m_unlimitedVectors = false;
    bool m_advancedIntra = false;
    bool m_loopFilter = false;
    bool m_slices = false;
    bool m_alternativeInter = false;
    bool m_modifiedQuantiser = false;
    bool m_chromaQuantiserTable = false; // once turned on, for good
    bool m_noRounding = false;
    bool m_overlapped = false;
    bool m_longVectors = false;
    int m_bPart = 0; // a P picture with a B picture's part
};

class CFlvHeaders {
public:
    CFlvHeaders(int width, int height);

    SLowDelayPacket Take(const uint8_t* data, size_t size);
    void Resume() { m_known = false; }
    bool operator==(const CFlvHeaders& other) const
    {
        return m_known == other.m_known && m_width == other.m_width && m_height == other.m_height
            && m_last == other.m_last && m_next == other.m_next;
    }

private:
    bool m_known = true;
    // The size the decoder has its pictures at.
    int m_width = 0;
    int m_height = 0;
    // The references it holds: the picture a P picture predicts from, and
    // the one it will predict from next.
    bool m_last = false;
    bool m_next = false;
};
