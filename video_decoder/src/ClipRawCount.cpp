// CRawCount: see ClipRawCount.h.
#include "ClipRawCount.h"

CRawCount::CRawCount(const AVCodecParameters* parameters)
    : m_decoder(parameters)
    , m_paletted(m_decoder.Paletted())
{
}

bool CRawCount::Read(const uint8_t*, size_t size, bool damaged, SRead& read)
{
    if (damaged || (size > m_largestRefused && size < m_smallestTaken))
        return false;
    read.pictures = size >= m_smallestTaken ? 1 : 0;
    read.key = read.pictures > 0 && !m_paletted;
    return true;
}

int CRawCount::Decode(const uint8_t* data, size_t size, bool discarded)
{
    // The decoder keeps nothing of one packet for the next that changes
    // whether a picture comes.
    const int pictures = m_decoder.Decode(data, size, discarded);
    if (discarded)
        return pictures;
    if (pictures > 0 && size < m_smallestTaken)
        m_smallestTaken = size;
    if (pictures == 0 && size > m_largestRefused && size < m_smallestTaken)
        m_largestRefused = size;
    return pictures;
}
