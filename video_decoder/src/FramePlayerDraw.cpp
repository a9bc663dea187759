// CFramePlayer's drawing: DrawNext takes the oldest queued picture and
// stretches its cropped source rectangle onto the caller's target rectangle.
#include "FramePlayer.h"

#include <algorithm>
#include <chrono>
#include <utility>

void CFramePlayer::ReleaseDrawing()
{
    m_pictureInfo = {};
    m_drawingReady = false;
}

void CFramePlayer::PrepareDrawing()
{
    std::lock_guard<std::mutex> lock(m_playerLock);
    ReleaseDrawing();
    int width = 0;
    int height = 0;
    {
        std::lock_guard<CTimedLock> stateLock(m_state->stateLock);
        width = m_state->pictureWidth;
        height = m_state->pictureHeight;
    }
    if (IsRectEmpty(&m_targetRect) || width <= 0 || height <= 0)
        return;

    BITMAPINFOHEADER& header = m_pictureInfo.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    // The rows' length as the pictures were converted; the source rectangle
    // keeps to the picture's own width.
    header.biWidth = ScaledRowPixels(width);
    header.biHeight = -height; // top-down, as FFmpeg writes the rows
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    m_drawingReady = true;

    m_sourceRect = { 0, 0, width, height };
    RECT cropped = { m_cropLeft, m_cropTop, width - m_cropRight, height - m_cropBottom };
    IntersectRect(&cropped, &cropped, &m_sourceRect);
    // A crop that leaves nothing draws the whole frame.
    if (!IsRectEmpty(&cropped))
        m_sourceRect = cropped;
}

void CFramePlayer::Show(const CFrameRecord& record)
{
    if (m_targetDC != nullptr)
        StretchOnto(m_targetDC, m_targetRect, record);
}

void CFramePlayer::StretchOnto(HDC dc, const RECT& rect, const CFrameRecord& record)
{
    const int saved = SaveDC(dc);
    const int targetWidth = rect.right - rect.left;
    const int targetHeight = rect.bottom - rect.top;
    const int sourceWidth = m_sourceRect.right - m_sourceRect.left;
    const int sourceHeight = m_sourceRect.bottom - m_sourceRect.top;
    // Shrinking both ways can drop lines; anything else is smoothed. At the
    // picture's own size nothing is stretched: the plain copy gives the same
    // pixels, where smoothing would cost several times as much.
    const bool shrinking = targetWidth < sourceWidth && targetHeight < sourceHeight;
    const bool sameSize = targetWidth == sourceWidth && targetHeight == sourceHeight;
    const bool smoothing = !shrinking && !sameSize;
    SetStretchBltMode(dc, smoothing ? HALFTONE : COLORONCOLOR);
    if (smoothing)
        SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, rect.left, rect.top, targetWidth, targetHeight, m_sourceRect.left,
        -m_pictureInfo.bmiHeader.biHeight - m_sourceRect.bottom, sourceWidth, sourceHeight, record.pixels.get(),
        &m_pictureInfo, DIB_RGB_COLORS, SRCCOPY);
    RestoreDC(dc, saved);
}

SRecentPicture::SRecentPicture(SRecentPicture&& other) noexcept
    : frame(other.frame)
    , bitmap(std::exchange(other.bitmap, nullptr))
    , bytes(std::exchange(other.bytes, 0))
{
}

SRecentPicture& SRecentPicture::operator=(SRecentPicture&& other) noexcept
{
    if (this != &other) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        frame = other.frame;
        bitmap = std::exchange(other.bitmap, nullptr);
        bytes = std::exchange(other.bytes, 0);
    }
    return *this;
}

SRecentPicture::~SRecentPicture()
{
    if (bitmap != nullptr)
        DeleteObject(bitmap);
}

namespace {

// A memory DC with a bitmap selected, given back as it goes.
class CSelectedBitmap {
public:
    CSelectedBitmap(HDC like, HBITMAP bitmap)
        : m_dc(CreateCompatibleDC(like))
    {
        if (m_dc != nullptr)
            m_old = SelectObject(m_dc, bitmap);
    }
    ~CSelectedBitmap()
    {
        if (m_dc == nullptr)
            return;
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    CSelectedBitmap(const CSelectedBitmap&) = delete;
    CSelectedBitmap& operator=(const CSelectedBitmap&) = delete;
    HDC Dc() const { return m_old != nullptr && m_old != HGDI_ERROR ? m_dc : nullptr; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace

void CFramePlayer::KeepLastDrawn()
{
    std::lock_guard<std::mutex> lock(m_playerLock);
    const size_t pictureSize = size_t(m_pictureInfo.bmiHeader.biWidth) * 4 * size_t(-m_pictureInfo.bmiHeader.biHeight);
    if (m_lastDrawn.pixels && m_lastDrawn.size == pictureSize)
        KeepRecent(m_lastDrawn.slot + 1, m_lastDrawn);
}

void CFramePlayer::KeepRecent(int64_t frame, const CFrameRecord& record)
{
    const int width = m_targetRect.right - m_targetRect.left;
    const int height = m_targetRect.bottom - m_targetRect.top;
    if (m_targetDC == nullptr || !m_drawingReady || width <= 0 || height <= 0)
        return;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (bytes > kRecentBytes)
        return;
    const auto same = std::find_if(
        m_recent.begin(), m_recent.end(), [frame](const SRecentPicture& kept) { return kept.frame == frame; });
    if (same != m_recent.end()) {
        // Kept already (the target's size and crop are the open's): it
        // becomes the newest, without being drawn again.
        SRecentPicture again = std::move(*same);
        m_recent.erase(same);
        m_recent.push_back(std::move(again));
        return;
    }
    size_t total = bytes;
    for (const SRecentPicture& kept : m_recent)
        total += kept.bytes;
    // The oldest go first, but not the one on the target (which may then
    // hold the kept pictures one over their bounds).
    for (auto oldest = m_recent.begin();
         oldest != m_recent.end() && (m_recent.size() >= kRecentPictures || total > kRecentBytes);) {
        if (oldest->frame == m_onTargetRecent) {
            ++oldest;
            continue;
        }
        total -= oldest->bytes;
        oldest = m_recent.erase(oldest);
    }
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    SRecentPicture kept;
    kept.frame = frame;
    kept.bytes = bytes;
    kept.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (kept.bitmap == nullptr)
        return;
    {
        const CSelectedBitmap memory(m_targetDC, kept.bitmap);
        if (memory.Dc() == nullptr)
            return;
        StretchOnto(memory.Dc(), RECT { 0, 0, width, height }, record);
    }
    m_recent.push_back(std::move(kept));
}

bool CFramePlayer::ShowRecent(int64_t frame, bool lockHeld)
{
    std::unique_lock<std::mutex> lock(m_playerLock, std::defer_lock);
    if (!lockHeld)
        lock.lock();
    const auto kept = std::find_if(
        m_recent.begin(), m_recent.end(), [frame](const SRecentPicture& picture) { return picture.frame == frame; });
    if (kept == m_recent.end() || m_targetDC == nullptr)
        return false;
    const CSelectedBitmap memory(m_targetDC, kept->bitmap);
    if (memory.Dc() == nullptr)
        return false;
    const bool drawn = BitBlt(m_targetDC, m_targetRect.left, m_targetRect.top, m_targetRect.right - m_targetRect.left,
                           m_targetRect.bottom - m_targetRect.top, memory.Dc(), 0, 0, SRCCOPY)
        != FALSE;
    if (drawn)
        m_onTargetRecent = frame;
    return drawn;
}

void CFramePlayer::DropRecent()
{
    std::deque<SRecentPicture> recent;
    std::lock_guard<std::mutex> lock(m_playerLock);
    recent.swap(m_recent);
    m_onTargetRecent = 0;
}

void CFramePlayer::DropLastDrawn()
{
    CFrameRecord last;
    {
        std::lock_guard<std::mutex> lock(m_playerLock);
        last = std::move(m_lastDrawn);
    }
    if (!last.pixels)
        return;
    std::lock_guard<CTimedLock> queueLock(m_state->queueLock);
    if (m_state->spareRecords.size() < kSpareRecords)
        m_state->spareRecords.push_back(std::move(last));
}

void CFramePlayer::ShowLastDrawn()
{
    std::lock_guard<std::mutex> lock(m_playerLock);
    ShowOnTargetAgain();
}

void CFramePlayer::ShowOnTargetAgain()
{
    if (m_onTargetRecent != 0 && ShowRecent(m_onTargetRecent, true))
        return;
    m_onTargetRecent = 0;
    const size_t pictureSize = size_t(m_pictureInfo.bmiHeader.biWidth) * 4 * size_t(-m_pictureInfo.bmiHeader.biHeight);
    if (m_drawingReady && m_lastDrawn.pixels && m_lastDrawn.size == pictureSize)
        Show(m_lastDrawn);
}

void CFramePlayer::DrawNext(bool count, bool ownOnly)
{
    SPlayerState& s = *m_state;
    CFrameRecord record;
    // Nothing newer to show: the step shows the picture drawn last again.
    bool again = false;
    // A step past the clip's known end whose last picture has been drawn
    // shows nothing more, as stepping through the decoder's pictures does:
    // not that picture again while the decoding thread has not yet found the
    // end of its input. A decoder still behind the end shows its late
    // pictures there as anywhere, except to a caller that waits for each
    // step's own picture: past the end it has none, and a late picture
    // there (a seek's, come after the seek had drawn) would be drawn a step
    // after its own.
    const std::shared_ptr<CClipScan> clip = Clip();
    const int64_t total = clip ? clip->KnownTotal() : 0;
    bool endShown = count && ownOnly && total >= 0 && m_wanted >= total;
    if (count && !endShown && total >= 0 && m_wanted >= total) {
        std::lock_guard<std::mutex> lock(m_playerLock);
        endShown = m_lastDrawn.pixels && m_lastDrawn.slot >= total - 1;
    }
    {
        std::unique_lock<CTimedLock> lock(s.queueLock, std::chrono::milliseconds(200));
        if (lock.owns_lock() && !endShown) {
            // The newest picture not past the step's number is at the front.
            if (DropPassed())
                m_wakeEvent.Set();
            // The length not known yet, but the input read to its end with
            // nothing of this step's queued: the step is past the end.
            const bool pastLast = count && ownOnly && m_inputDone && !HoldsPictureFromNextStep();
            if (pastLast) {
                // Nothing drawn.
            } else if (!s.queue.empty() && s.queue.front().slot <= m_wanted) {
                record = std::move(s.queue.front());
                s.queue.pop_front();
            } else {
                // A lost picture's step (a later one waits), or a late one.
                again = !s.queue.empty() || (!m_inputDone && !m_stopped);
            }
        } else if (!endShown) {
            // The queue could not be looked at in time (the decoding thread
            // held it on a loaded machine): the caller's part, cleared for
            // this step, shows the picture drawn last, never nothing.
            again = true;
        }
    }
    const bool taken = record.pixels != nullptr;
    // Room in the queue: the decoding thread goes on at once. The wake-up of
    // Forward may have found the queue still full and been spent, and the
    // thread would then sit idle while this picture is drawn.
    if (taken)
        m_wakeEvent.Set();

    if (taken || again) {
        std::lock_guard<std::mutex> lock(m_playerLock);
        const size_t pictureSize
            = size_t(m_pictureInfo.bmiHeader.biWidth) * 4 * size_t(-m_pictureInfo.bmiHeader.biHeight);
        if (taken && record.size == pictureSize) {
            std::swap(record, m_lastDrawn);
            m_onTargetRecent = 0;
        }
        // Where no picture before is known (the clip's first pictures lost,
        // or none since a seek), the step draws nothing.
        ShowOnTargetAgain();
    }
    if (record.pixels) {
        std::lock_guard<CTimedLock> queueLock(s.queueLock);
        KeepSpare(record);
    }

    // Past the last picture the steps count on up to the clip's length;
    // while it is not known (the decoding thread finds it as it reaches the
    // end), a step counts. Counting the clip here would read it on the
    // caller's thread.
    std::lock_guard<CTimedLock> stateLock(s.stateLock);
    if (!s.open)
        return;
    if (!count) {
        // A seek's picture, drawn or not: the next step shows the one after.
        ++m_wanted;
        return;
    }
    if (total < 0 || s.frameCounter < total) {
        ++s.frameCounter;
        ++m_wanted;
    }
}
