// The process's kept clip scans: see ClipCache.h.
#include "ClipCache.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

namespace {

// Clips kept: each holds at most CClipIndex::kMaxKeys keys (about 2 MB on
// the 32-bit build) and, while its scan is under way, an open file.
constexpr size_t kKeptClips = 8;
// Bytes of a file's head and of its tail read for its key: where a clip's
// headers, first pictures, index and last pictures lie, which a file
// replaced by another of the same size and time (a copy that keeps the
// time) almost surely differs in.
constexpr DWORD kEndBytes = 64 * 1024;

struct SKeptClip {
    std::wstring path;
    uint64_t size = 0;
    uint64_t changed = 0;
    int streamIndex = 0;
    int codec = 0;
    uint64_t ends = 0; // hash of the head's and the tail's bytes
    std::shared_ptr<CClipScan> scan;
};

// FNV-1a of `count` bytes of the file from `offset` on, folded into `hash`;
// false when they cannot be read.
bool HashBytes(HANDLE file, uint64_t offset, DWORD count, std::vector<uint8_t>& buffer, uint64_t& hash)
{
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD read = 0;
    buffer.resize(count);
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !ReadFile(file, buffer.data(), count, &read, nullptr)
        || read != count)
        return false;
    for (const uint8_t byte : buffer)
        hash = (hash ^ byte) * 1099511628211ull;
    return true;
}

// The hash of the head and tail of a file of `size` bytes; false when the
// file cannot be read.
bool HashEnds(const std::wstring& path, uint64_t size, uint64_t& hash)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<uint8_t> buffer;
    hash = 14695981039346656037ull;
    const DWORD head = static_cast<DWORD>(std::min<uint64_t>(size, kEndBytes));
    const uint64_t tailStart = std::max<uint64_t>(size - std::min<uint64_t>(size, kEndBytes), head);
    const bool read = HashBytes(file, 0, head, buffer, hash)
        && HashBytes(file, tailStart, static_cast<DWORD>(size - tailStart), buffer, hash);
    CloseHandle(file);
    return read;
}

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
    if (!HashEnds(path, wanted.size, wanted.ends))
        return std::make_shared<CClipScan>(utf8, streamIndex, codec);

    std::lock_guard<std::mutex> lock(CacheLock());
    std::list<SKeptClip>& kept = Kept();
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->path != wanted.path || it->streamIndex != streamIndex || it->codec != codec) {
            ++it;
        } else if (it->size == wanted.size && it->changed == wanted.changed && it->ends == wanted.ends) {
            kept.splice(kept.begin(), kept, it); // the latest used first
            return kept.front().scan;
        } else {
            it = kept.erase(it); // the file was replaced: its old scan is of no use
        }
    }
    wanted.scan = std::make_shared<CClipScan>(utf8, streamIndex, codec);
    kept.push_front(wanted);
    if (kept.size() > kKeptClips)
        kept.pop_back();
    return kept.front().scan;
}
