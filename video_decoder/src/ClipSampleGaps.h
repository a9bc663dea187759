// CSampleGaps: tells a packet cut short in a file that stores its samples
// back to back, as MP4 and MOV do (each sample's bytes at the place its
// index gives, of its size). A writer that cut a sample short left the rest
// of its bytes where they were: the sample ends before the next sample of
// any stream starts. Bytes of no sample between two samples are rare in
// clean files (a writer's padding), and telling one cut where it was not
// costs a decode only, never a picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct AVFormatContext;

class CSampleGaps {
public:
    // Where each sample of the file starts, in any order.
    explicit CSampleGaps(std::vector<int64_t> starts);
    // Null unless `format` is an MP4 or MOV whose index the demuxer read.
    static std::unique_ptr<CSampleGaps> Of(const AVFormatContext* format);
    // Whether the packet at `pos` of `size` bytes ends before the next
    // sample starts (false after the last sample the index holds, where the
    // file's other boxes may follow).
    bool CutShort(int64_t pos, int64_t size) const;

private:
    std::vector<int64_t> m_starts; // sorted, each once
};
