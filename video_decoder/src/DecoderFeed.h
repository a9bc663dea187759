// How every decode of the library feeds its decoder, as ffmpeg's own decoding
// does: a packet the decoder refuses (damaged, or sent while it has no room)
// is dropped, and no picture is taken from the decoder until it takes a
// packet again (or the input ends). Which pictures come depends on it: a VP9
// superframe whose first frame is refused keeps its other frames inside the
// decoder, which a call for a picture would decode; left there, they make the
// decoder refuse the packets after them, often up to the clip's end.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

// Sends `packet` (null: the input's end) as avcodec_send_packet does; a
// paletted raw picture cut short (RawShortSpacing) laid out as a whole one.
int SendToDecoder(AVCodecContext* decoder, const AVPacket* packet);

// Sends `packet` (null: the input's end); whether pictures may be taken now.
// `sent`, if given, receives the decoder's answer.
inline bool FeedDecoder(AVCodecContext* decoder, const AVPacket* packet, int* sent = nullptr)
{
    const int answer = SendToDecoder(decoder, packet);
    if (sent != nullptr)
        *sent = answer;
    return answer >= 0 || packet == nullptr;
}

// FFmpeg's raw video decoder takes a paletted picture of 8 bits of any size
// of at least a byte a row: it spaces the rows by the packet's size over the
// picture's height, and where that is less than a row it lays row r at r
// times the least multiple of the spacing that is a whole row or more. What
// lies past the packet's end it takes from its own buffer as an earlier
// picture left it: ffmpeg's own command, in a fresh process, finds zeros
// there (the rows from there change under a perturbed allocator), a
// library that keeps decoding the pictures before. The feed lays such a
// packet out itself, with zeros past its end, as a whole picture the
// decoder reads as it is. The spacing of such a packet, else 0 (a picture
// of no palette, one of a row or more a row, one the decoder refuses).
int RawShortSpacing(const AVCodecContext* decoder, int packetSize);
