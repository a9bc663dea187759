// The thread that fetches the pictures of videos at rest: one picture at a
// time, the first wanted that has not come, each drawn by the video library
// into a bitmap of its own at the view's size.
#include "still_video_fetch.h"

#include <process.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>

namespace {

// How long a stop waits for the thread: the fetch it ends returns as soon as
// its video is closed.
constexpr DWORD kStillThreadStopWaitMs = 5000;

// A 32-bit bottom-up bitmap selected into a memory device context of its
// own, for the library to draw a still into.
class CStillBitmap {
public:
    // Creates a memory DC compatible with the screen and a 32-bit DIB section of width x height.
    // The bitmap is selected into the DC only when both were made. Otherwise Ready stays false, so
    // callers must check it before drawing. A positive height makes the rows run bottom-up.
    CStillBitmap(int width, int height)
    {
        m_dc = ::CreateCompatibleDC(nullptr);
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height; // bottom-up, as the views' buffers
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        if (m_dc != nullptr && m_bitmap != nullptr)
            m_old = ::SelectObject(m_dc, m_bitmap);
    }
    // Puts the DC's previous object back before deleting the bitmap and then the DC, because GDI
    // does not delete a bitmap that is still selected into a DC.
    ~CStillBitmap()
    {
        if (m_old != nullptr)
            ::SelectObject(m_dc, m_old);
        if (m_bitmap != nullptr)
            ::DeleteObject(m_bitmap);
        if (m_dc != nullptr)
            ::DeleteDC(m_dc);
    }
    CStillBitmap(const CStillBitmap&) = delete;
    CStillBitmap& operator=(const CStillBitmap&) = delete;

    // Both checks are needed: selection alone does not prove that the DIB section gave out its
    // bits pointer, which the thread reads directly.
    bool Ready() const { return m_old != nullptr && m_bits != nullptr; }
    HDC DC() const { return m_dc; }
    const void* Bits() const { return m_bits; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
};

// Computed in size_t so that width times height cannot overflow int. For example, 1920x1080 gives
// 8,294,400 bytes. Rows of 32-bit pixels need no padding, so this is exactly the DIB section's
// size.
size_t StillPictureBytes(const CStillVideo& still)
{
    return static_cast<size_t>(still.width) * static_cast<size_t>(still.height) * sizeof(DWORD);
}

bool HoldsStill(const std::vector<CStillVideo>& stills, const CStillVideo& still)
{
    return std::find(stills.begin(), stills.end(), still) != stills.end();
}

} // namespace

// Two stills are the same only when path, frame, size and all four crops match, so a changed size
// or crop counts as a new still that is fetched anew.
bool CStillVideo::operator==(const CStillVideo& other) const
{
    return path == other.path && frame == other.frame && width == other.width && height == other.height
        && cropLeft == other.cropLeft && cropTop == other.cropTop && cropRight == other.cropRight
        && cropBottom == other.cropBottom;
}

// Refusing once End has run keeps a handle from being published where End can no longer close it.
bool CStillWait::Publish(int handle)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_ended)
        return false;
    m_handle = handle;
    return true;
}

// Compares with the handle given, so a handle that End already closed (and reset to -1) is never
// handed back to be closed twice.
bool CStillWait::Retire(int handle)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_handle != handle)
        return false;
    m_handle = -1;
    return true;
}

// Marking the wait ended and closing the published handle under one lock means a racing Publish
// either sees m_ended or has its handle closed here. Neither case can slip through.
void CStillWait::End(CEngineDecoders& decoders)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_ended = true;
    if (m_handle >= 0)
        decoders.VideoClose(m_handle); // the library's wait on it returns at once
    m_handle = -1;
}

bool CStillWait::Ended()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ended;
}

// Shared by the owner and the fetch thread, with every field guarded by lock. The changed
// condition wakes the thread after wanted, decoders or quit change. The fields fetching, current
// and wait describe the one fetch under way, so that Want and Stop can end it.
struct CStillVideoFetch::SState {
    struct SPicture {
        CStillVideo still;
        std::vector<BYTE> bits;
    };

    std::mutex lock;
    std::condition_variable changed;
    HWND window = nullptr;
    UINT message = 0;
    CEngineDecoders* decoders = nullptr;
    std::vector<CStillVideo> wanted;
    std::vector<SPicture> pictures; // come, each still wanted
    std::vector<CStillVideo> failed; // not to be had (the file did not open); each still wanted
    bool fetching = false;
    CStillVideo current;
    std::shared_ptr<CStillWait> wait;
    bool quit = false;

    // The first still wanted that has neither come nor failed.
    const CStillVideo* Next() const
    {
        for (const CStillVideo& still : wanted) {
            const bool come = std::any_of(
                pictures.begin(), pictures.end(), [&](const SPicture& picture) { return picture.still == still; });
            if (!come && !HoldsStill(failed, still))
                return &still;
        }
        return nullptr;
    }
};

// The thread is not started here but by the first Want that asks for at least one still.
CStillVideoFetch::CStillVideoFetch()
    : m_state(std::make_shared<SState>())
{
}

CStillVideoFetch::~CStillVideoFetch()
{
    Stop();
}

void CStillVideoFetch::Attach(HWND window, UINT message)
{
    std::lock_guard<std::mutex> lock(m_state->lock);
    m_state->window = window;
    m_state->message = message;
}

// After Stop (quit) this does nothing, so the object cannot be restarted. An empty wanted list
// clears the pictures and failures and starts no thread. A fetch under way is ended only when its
// still is no longer wanted. Its wait is ended with the decoders that fetch was given (endedBy),
// not the new ones, and outside the state lock, so that lock is never held while the video is
// closed.
void CStillVideoFetch::Want(const std::vector<CStillVideo>& wanted, CEngineDecoders& decoders)
{
    std::shared_ptr<CStillWait> ended;
    CEngineDecoders* endedBy = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        SState& s = *m_state;
        if (s.quit)
            return;
        s.wanted = wanted;
        s.pictures.erase(std::remove_if(s.pictures.begin(), s.pictures.end(),
                             [&](const SState::SPicture& picture) { return !HoldsStill(wanted, picture.still); }),
            s.pictures.end());
        s.failed.erase(std::remove_if(s.failed.begin(), s.failed.end(),
                           [&](const CStillVideo& still) { return !HoldsStill(wanted, still); }),
            s.failed.end());
        if (s.fetching && !HoldsStill(wanted, s.current)) {
            ended = s.wait;
            endedBy = s.decoders;
        }
        s.decoders = &decoders;
    }
    if (ended && endedBy != nullptr)
        ended->End(*endedBy);
    m_state->changed.notify_all();
    if (m_thread == nullptr && !wanted.empty()) {
        // The thread takes ownership of this heap-held share in ThreadEntry, so the state lives as
        // long as either side holds it. If the thread does not start, the share is deleted here,
        // m_thread stays null, and the next Want tries again.
        auto* argument = new std::shared_ptr<SState>(m_state);
        m_thread = reinterpret_cast<HANDLE>(
            _beginthreadex(nullptr, 0, &CStillVideoFetch::ThreadEntry, argument, 0, nullptr));
        if (m_thread == nullptr)
            delete argument;
    }
}

// The caller's buffer must hold StillPictureBytes(still) bytes. The size check means a picture
// whose byte count does not match is never copied.
bool CStillVideoFetch::CopyPicture(const CStillVideo& still, void* bits) const
{
    std::lock_guard<std::mutex> lock(m_state->lock);
    for (const SState::SPicture& picture : m_state->pictures) {
        if (picture.still == still && picture.bits.size() == StillPictureBytes(still)) {
            std::memcpy(bits, picture.bits.data(), picture.bits.size());
            return true;
        }
    }
    return false;
}

// Setting quit makes Want refuse and makes Run return at its next wait. Clearing window means a
// picture finished after this point is not announced. Calling this twice is harmless, because
// m_thread is null the second time.
void CStillVideoFetch::Stop()
{
    std::shared_ptr<CStillWait> ended;
    CEngineDecoders* endedBy = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->quit = true;
        m_state->window = nullptr;
        if (m_state->fetching) {
            ended = m_state->wait;
            endedBy = m_state->decoders;
        }
    }
    if (ended && endedBy != nullptr)
        ended->End(*endedBy);
    m_state->changed.notify_all();
    if (m_thread != nullptr) {
        // A thread that does not end in time keeps its own share of the
        // state and ends by itself.
        ::WaitForSingleObject(m_thread, kStillThreadStopWaitMs);
        ::CloseHandle(m_thread);
        m_thread = nullptr;
    }
}

// The unique_ptr releases the thread's share of the state when Run returns.
unsigned __stdcall CStillVideoFetch::ThreadEntry(void* argument)
{
    std::unique_ptr<std::shared_ptr<SState>> state(static_cast<std::shared_ptr<SState>*>(argument));
    Run(*state);
    return 0;
}

// Each pass waits under the lock for quit or for a next still with decoders set, and marks that
// still as current with a fresh wait. It draws the still outside the lock, then records the result
// under the lock. A result is kept only if its still is still wanted and its wait was not ended.
// For example, a still dropped and then wanted again during its fetch finds Ended true, is
// discarded, and is picked again by Next.
void CStillVideoFetch::Run(const std::shared_ptr<SState>& state)
{
    SState& s = *state;
    for (;;) {
        CStillVideo still;
        CEngineDecoders* decoders = nullptr;
        // A fresh wait is made for each fetch, because an ended wait stays ended and would end the
        // next fetch at once.
        std::shared_ptr<CStillWait> wait = std::make_shared<CStillWait>();
        {
            std::unique_lock<std::mutex> lock(s.lock);
            s.changed.wait(lock, [&] { return s.quit || (s.decoders != nullptr && s.Next() != nullptr); });
            if (s.quit)
                return;
            still = *s.Next();
            decoders = s.decoders;
            s.current = still;
            s.wait = wait;
            s.fetching = true;
        }
        std::vector<BYTE> bits;
        bool drawn = false;
        // A still with zero or negative size is never drawn, so it lands in failed and is not
        // tried again while it stays wanted.
        if (still.width > 0 && still.height > 0) {
            CStillBitmap bitmap(still.width, still.height);
            drawn = bitmap.Ready() && decoders->VideoDrawStill(still, bitmap.DC(), *wait);
            if (drawn) {
                ::GdiFlush();
                const auto* from = static_cast<const BYTE*>(bitmap.Bits());
                bits.assign(from, from + StillPictureBytes(still));
            }
        }
        HWND window = nullptr;
        UINT message = 0;
        {
            std::lock_guard<std::mutex> lock(s.lock);
            s.fetching = false;
            s.wait.reset();
            // An ended fetch of a still wanted again meanwhile starts anew.
            if (HoldsStill(s.wanted, still) && !wait->Ended()) {
                if (drawn) {
                    s.pictures.push_back({ still, std::move(bits) });
                    window = s.window;
                    message = s.message;
                } else {
                    // Next skips a failed still until a Want that no longer holds it removes it
                    // from failed.
                    s.failed.push_back(still);
                }
            }
        }
        // Posted after the lock is released. The window is null before Attach and after Stop.
        if (window != nullptr)
            ::PostMessage(window, message, 0, 0);
    }
}
