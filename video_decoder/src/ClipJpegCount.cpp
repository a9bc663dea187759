// CJpegCount: see ClipJpegCount.h.
#include "ClipJpegCount.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

CJpegCount::CJpegCount(const AVCodecParameters* parameters)
    : m_parameters(parameters)
    , m_decoder(parameters)
{
}

bool CJpegCount::Read(const uint8_t* head, size_t size, bool damaged, SRead& read)
{
    // `m_tables` gathers what every earlier packet may have defined, doubtful ones included, so
    // `standsAlone` holds only when this packet defines all of them again.
    const SJpegPicture picture = ReadJpegPicture(head, size, m_parameters->width, m_parameters->height, m_tables);
    m_tables.Add(picture.defines);
    if (!picture.sure || damaged)
        return false;
    // Only the first sure packet is kept, whole, since HeadBytes asks for every byte; Decode
    // starts a decoder again from it.
    if (m_firstSure.empty())
        m_firstSure.assign(head, head + size);
    m_sureSince = true;
    read.pictures = 1;
    read.key = picture.standsAlone;
    return true;
}

// Renewal fails: zero pictures are reported for the doubtful packet.
int CJpegCount::Decode(const uint8_t* data, size_t size, bool discarded)
{
    // The first sure picture was counted already.
    if (m_sureSince && !m_decoder.RenewAfter(m_firstSure))
        return 0;
    m_sureSince = false;
    return m_decoder.Decode(data, size, discarded);
}
