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

// Sends `packet` (null: the input's end); whether pictures may be taken now.
// `sent`, if given, receives the decoder's answer.
inline bool FeedDecoder(AVCodecContext* decoder, const AVPacket* packet, int* sent = nullptr)
{
    const int answer = avcodec_send_packet(decoder, packet);
    if (sent != nullptr)
        *sent = answer;
    return answer >= 0 || packet == nullptr;
}
