// The process's kept clip scans: see ClipCache.h.
#include "ClipCache.h"

#include <windows.h>

#include <list>
#include <mutex>

namespace {

// Clips kept: each holds at most CClipIndex::kMaxKeys keys (about 2 MB on
// the 32-bit build) and, while its scan is under way, an open file.
constexpr size_t kKeptClips = 8;

struct SKeptClip {
    std::wstring path;
    uint64_t size = 0;
    uint64_t changed = 0;
    int streamIndex = 0;
    int codec = 0;
    std::shared_ptr<CClipScan> scan;
};

std::mutex& CacheLock()
{
    static std::mutex lock;
    return lock;
}

std::list<SKeptClip>& Kept()
{
    static std::list<SKeptClip> kept;
    return kept;
}

} // namespace

std::shared_ptr<CClipScan> ClipScanOf(const std::wstring& path, const std::string& utf8, int streamIndex, int codec)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return std::make_shared<CClipScan>(utf8, streamIndex, codec);
    SKeptClip wanted;
    wanted.path = path;
    wanted.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    wanted.changed = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    wanted.streamIndex = streamIndex;
    wanted.codec = codec;

    std::lock_guard<std::mutex> lock(CacheLock());
    std::list<SKeptClip>& kept = Kept();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->path == wanted.path && it->size == wanted.size && it->changed == wanted.changed
            && it->streamIndex == streamIndex && it->codec == codec) {
            kept.splice(kept.begin(), kept, it); // the latest used first
            return kept.front().scan;
        }
    }
    wanted.scan = std::make_shared<CClipScan>(utf8, streamIndex, codec);
    kept.push_front(wanted);
    if (kept.size() > kKeptClips)
        kept.pop_back();
    return kept.front().scan;
}
