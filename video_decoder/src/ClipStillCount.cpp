// CStillCount: see ClipStillCount.h.
#include "ClipStillCount.h"

CStillCount::CStillCount(const AVCodecParameters* parameters, Reader reader)
    : m_decoder(parameters)
    , m_reader(reader)
{
}

bool CStillCount::Read(const uint8_t* head, size_t size, bool damaged, SRead& read)
{
    const SStillPicture picture = m_reader(head, size);
    if (damaged || picture.picture == EPacketPicture::Doubt)
        return false;
    read.pictures = picture.picture == EPacketPicture::Taken ? 1 : 0;
    read.key = read.pictures > 0 && picture.standsAlone;
    return true;
}

int CStillCount::Decode(const uint8_t* data, size_t size, bool discarded)
{
    // An empty packet would end the decoder; it never reaches it.
    return size > 0 ? m_decoder.Decode(data, size, discarded) : 0;
}
