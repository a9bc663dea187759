// The frame engine's open video decoders and what each was opened for.
#include "open_videos.h"

#include "program_video.h"

#include <algorithm>
#include <chrono>

COpenVideos::SOpened COpenVideos::OpenedFor(const ProgramVideo& video)
{
    SOpened opened;
    // Margins are stored in the order left, top, right, bottom, and Holds compares them position
    // by position.
    opened.path = video.m_filePath;
    opened.margins[0] = video.m_marginLeft;
    opened.margins[1] = video.m_marginTop;
    opened.margins[2] = video.m_marginRight;
    opened.margins[3] = video.m_marginBottom;
    return opened;
}

bool COpenVideos::Holds(const ProgramVideo& video) const
{
    const auto found = m_open.find(video.m_decoderHandle);
    // A negative handle is never held. A program whose file or any margin changed since Add is not
    // held either, although its handle stays in the map until it is removed or taken.
    if (video.m_decoderHandle < 0 || found == m_open.end())
        return false;
    const SOpened now = OpenedFor(video);
    return found->second.path == now.path
        && std::equal(std::begin(now.margins), std::end(now.margins), std::begin(found->second.margins));
}

void COpenVideos::Add(const ProgramVideo& video)
{
    // A second Add for the same handle replaces what it was opened for; negative handles are not
    // recorded.
    if (video.m_decoderHandle >= 0)
        m_open[video.m_decoderHandle] = OpenedFor(video);
}

void COpenVideos::Remove(int handle)
{
    m_open.erase(handle);
    m_drawn.erase(handle);
    m_waits.erase(handle);
}

DWORD COpenVideos::WaitedMs(int handle, int frame)
{
    const auto now = std::chrono::steady_clock::now();
    const auto found = m_waits.find(handle);
    if (found == m_waits.end() || found->second.frame != frame) {
        // The first ask, or an ask for a different frame, restarts the wait and returns 0.
        // Example: asking for frame 12 and again 120 ms later returns 120; asking then for frame
        // 13 returns 0. The result is clamped to 0 through 0x7FFFFFFF.
        m_waits[handle] = SWait { frame, now };
        return 0;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - found->second.since).count();
    return static_cast<DWORD>(std::clamp<long long>(waited, 0, 0x7FFFFFFF));
}

void COpenVideos::EndWait(int handle)
{
    m_waits.erase(handle);
}

std::vector<int> COpenVideos::TakeAll()
{
    std::vector<int> all;
    // Handles come back in ascending order, and all three maps are emptied.
    for (const auto& entry : m_open)
        all.push_back(entry.first);
    m_open.clear();
    m_drawn.clear();
    m_waits.clear();
    return all;
}

void COpenVideos::BeginPass()
{
    m_drawn.clear();
}

void COpenVideos::MarkDrawn(int handle)
{
    // Only handles that are open are recorded as drawn.
    if (m_open.count(handle) != 0)
        m_drawn.insert(handle);
}

std::vector<int> COpenVideos::TakeUndrawn()
{
    std::vector<int> undrawn;
    // Undrawn handles are removed from the open map and their waits are dropped; drawn ones stay.
    // Example: open {3, 5, 8} with 5 drawn returns [3, 8] and leaves only 5 open. The drawn set is
    // then emptied, so each pass starts from nothing.
    for (auto entry = m_open.begin(); entry != m_open.end();) {
        if (m_drawn.count(entry->first) == 0) {
            undrawn.push_back(entry->first);
            m_waits.erase(entry->first);
            entry = m_open.erase(entry);
        } else {
            ++entry;
        }
    }
    m_drawn.clear();
    return undrawn;
}
