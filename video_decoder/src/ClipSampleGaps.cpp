// CSampleGaps: see ClipSampleGaps.h.
#include "ClipSampleGaps.h"

#include <algorithm>
#include <cstring>
#include <utility>

extern "C" {
#include <libavformat/avformat.h>
}

CSampleGaps::CSampleGaps(std::vector<int64_t> starts)
    : m_starts(std::move(starts))
{
    // Sorted and each start kept once, as CutShort searches with upper_bound. Duplicates can come
    // from several streams' indexes.
    std::sort(m_starts.begin(), m_starts.end());
    m_starts.erase(std::unique(m_starts.begin(), m_starts.end()), m_starts.end());
}

std::unique_ptr<CSampleGaps> CSampleGaps::Of(const AVFormatContext* format)
{
    // FFmpeg's MP4 and MOV demuxer: its index holds every sample's place
    // and size, read from the file's sample tables at open.
    if (format == nullptr || format->iformat == nullptr
        || std::strcmp(format->iformat->name, "mov,mp4,m4a,3gp,3g2,mj2") != 0)
        return nullptr;
    std::vector<int64_t> starts;
    // Starts from every stream count, since a cut sample ends before the next sample of any
    // stream.
    for (unsigned stream = 0; stream < format->nb_streams; ++stream) {
        AVStream* st = format->streams[stream];
        const int count = avformat_index_get_entries_count(st);
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(st, i);
            // An entry with a negative pos has no place in the file and is skipped.
            if (entry != nullptr && entry->pos >= 0)
                starts.push_back(entry->pos);
        }
    }
    // With no known starts, the result is null, as for a file that is not MP4 or MOV.
    if (starts.empty())
        return nullptr;
    return std::make_unique<CSampleGaps>(std::move(starts));
}

bool CSampleGaps::CutShort(int64_t pos, int64_t size) const
{
    if (pos < 0 || size < 0)
        return false;
    // With starts {0,100,250}, pos 100 and size 120 end at 220, which is below 250: cut short.
    // Size 150 ends at 250 exactly: not cut.
    const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
    return next != m_starts.end() && *next > pos + size;
}
