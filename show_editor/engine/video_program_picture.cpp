// A video program's own kept picture, and the signs over its part.
#include "video_program_picture.h"

#include "frame_engine.h"
#include "program_video.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace {

// A memory DC with a bitmap selected, given back as it goes.
class CSelected {
public:
    // Dc gives null when selection failed (null or HGDI_ERROR), and callers then fall back instead
    // of drawing.
    CSelected(HDC like, HBITMAP bitmap)
        : m_dc(::CreateCompatibleDC(like))
    {
        if (m_dc != nullptr)
            m_old = ::SelectObject(m_dc, bitmap);
    }
    // Putting the previous object back before deleting the DC leaves the bitmap unselected, so its
    // owner can delete it.
    ~CSelected()
    {
        if (m_dc == nullptr)
            return;
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    CSelected(const CSelected&) = delete;
    CSelected& operator=(const CSelected&) = delete;
    HDC Dc() const { return m_old != nullptr && m_old != HGDI_ERROR ? m_dc : nullptr; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

CRect ClipOf(CDC* pDC)
{
    CRect clip(0, 0, 0, 0);
    pDC->GetClipBox(&clip);
    return clip;
}

// A kept picture serves only when its bitmap exists and its size, file path and all four margins
// (left, top, right, bottom) match the program's present ones.
bool KeptFor(const SVideoKeptPicture& kept, const ProgramVideo& video, const CSize& size)
{
    return kept.bitmap != nullptr && kept.size == size && kept.path == video.m_filePath
        && kept.margins[0] == video.m_marginLeft && kept.margins[1] == video.m_marginTop
        && kept.margins[2] == video.m_marginRight && kept.margins[3] == video.m_marginBottom;
}

// The kept pictures, oldest kept first (user-interface thread): the oldest
// are let go beyond a few 1080p views' worth, so that a project of many
// video programs does not hold a picture of each.
constexpr size_t kKeptBytes = size_t { 64 } << 20;

// Held as weak pointers, so a picture its program has let go drops out at the next NoteKept. The
// 64 MiB budget is about eight 1920x1080 views of 8,294,400 bytes each.
std::deque<std::weak_ptr<SVideoKeptPicture>>& KeptPictures()
{
    static std::deque<std::weak_ptr<SVideoKeptPicture>> kept;
    return kept;
}

// Counts nothing once the bitmap has been let go, so a let-go picture no longer weighs on the
// budget.
size_t BytesOf(const SVideoKeptPicture& kept)
{
    return kept.bitmap != nullptr ? size_t(kept.size.cx) * size_t(kept.size.cy) * 4 : 0;
}

// First drops expired entries and any earlier entry for newest, summing the rest. Newest is then
// appended as the newest entry, and the oldest bitmaps are let go until the total fits. The newest
// is never let go. For example, eight 1080p pictures total 66,355,200 bytes, and a ninth brings
// 74,649,600, over 67,108,864, so the oldest is let go. A let-go object keeps existing with a null
// bitmap, so KeptFor fails for it.
void NoteKept(const std::shared_ptr<SVideoKeptPicture>& newest)
{
    auto& all = KeptPictures();
    size_t total = 0;
    for (auto entry = all.begin(); entry != all.end();) {
        const std::shared_ptr<SVideoKeptPicture> kept = entry->lock();
        if (!kept || kept == newest) {
            entry = all.erase(entry);
            continue;
        }
        total += BytesOf(*kept);
        ++entry;
    }
    all.push_back(newest);
    total += BytesOf(*newest);
    while (total > kKeptBytes && all.size() > 1) {
        if (const std::shared_ptr<SVideoKeptPicture> oldest = all.front().lock()) {
            total -= BytesOf(*oldest);
            ::DeleteObject(oldest->bitmap);
            oldest->bitmap = nullptr;
        }
        all.pop_front();
    }
}

// Cuts after whichever comes last, backslash or slash, and returns the whole path when neither
// occurs.
CString FileNameOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

} // namespace

// The bitmap may already be null when NoteKept has let it go.
SVideoKeptPicture::~SVideoKeptPicture()
{
    if (bitmap != nullptr)
        ::DeleteObject(bitmap);
}

// The kept picture is copied to the clip box's top left only at rest and when KeptFor matches. A
// failed selection or BitBlt falls through to black, and an empty clip box draws nothing.
void PutOwnPicture(ProgramVideo* video, CDC* pDC, bool atRest)
{
    const CRect clip = ClipOf(pDC);
    if (clip.IsRectEmpty())
        return;
    const SVideoKeptPicture* kept = video->m_keptPicture.get();
    if (atRest && kept != nullptr && KeptFor(*kept, *video, clip.Size())) {
        const CSelected memory(pDC->GetSafeHdc(), kept->bitmap);
        if (memory.Dc() != nullptr
            && ::BitBlt(
                pDC->GetSafeHdc(), clip.left, clip.top, clip.Width(), clip.Height(), memory.Dc(), 0, 0, SRCCOPY))
            return;
    }
    pDC->FillSolidRect(&clip, RGB(0, 0, 0));
}

// The kept bitmap is reused when its size matches, even if the file or margins changed, since it
// is overwritten. Any failure drops the program's kept picture, so black is shown next time.
void KeepOwnPicture(ProgramVideo* video, CDC* pDC)
{
    const CRect clip = ClipOf(pDC);
    if (clip.IsRectEmpty())
        return;
    std::shared_ptr<SVideoKeptPicture> kept = video->m_keptPicture;
    if (!kept || kept->size != clip.Size() || kept->bitmap == nullptr) {
        kept = std::make_shared<SVideoKeptPicture>();
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = clip.Width();
        info.bmiHeader.biHeight = clip.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        kept->bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        kept->size = clip.Size();
        if (kept->bitmap == nullptr) {
            video->m_keptPicture.reset();
            return;
        }
    }
    {
        const CSelected memory(pDC->GetSafeHdc(), kept->bitmap);
        if (memory.Dc() == nullptr
            || !::BitBlt(
                memory.Dc(), 0, 0, clip.Width(), clip.Height(), pDC->GetSafeHdc(), clip.left, clip.top, SRCCOPY)) {
            video->m_keptPicture.reset();
            return;
        }
    }
    // File and margins are recorded only after the copy succeeded, so KeptFor matches only a
    // complete picture.
    kept->path = video->m_filePath;
    kept->margins[0] = video->m_marginLeft;
    kept->margins[1] = video->m_marginTop;
    kept->margins[2] = video->m_marginRight;
    kept->margins[3] = video->m_marginBottom;
    NoteKept(kept);
    video->m_keptPicture = std::move(kept);
}

// Draws nothing without an output DC, with VideoSign::None, or with an empty place. Format gets
// the file name as its only argument, so a missing-file text is expected to hold one %s.
void DrawVideoSign(CCanvasContainer* engine, const CRect& place, VideoSign sign, const CString& path)
{
    CDC* output = engine != nullptr ? engine->GetOutputDC() : nullptr;
    if (output == nullptr || sign == VideoSign::None || place.IsRectEmpty())
        return;
    const bool coming = sign == VideoSign::Coming;
    CString text;
    if (CEngineDocument* document = engine->GetDocument())
        text = document->GetLangText(L"HINT", coming ? kHintPictureComing : kHintVideoMissing);
    if (text.IsEmpty())
        text = coming ? L"Picture coming\x2026" : L"%s: the video file is missing or cannot be opened.";
    if (!coming) {
        CString named;
        named.Format(text, static_cast<LPCWSTR>(FileNameOf(path)));
        text = named;
    }
    // RestoreDC undoes the clip intersection. The font is put back separately just before it.
    const int saved = output->SaveDC();
    output->IntersectClipRect(&place);
    HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ oldFont = ::SelectObject(output->GetSafeHdc(), font);
    // For example, a place 200 wide wraps the text at 192. Text measured at 150x13 gets a box of
    // 158x19 at the top left, clipped to place, with the text inset 4 and 3.
    CRect measured(0, 0, std::max(1, place.Width() - 8), 0);
    output->DrawText(text, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    CRect box(place.left, place.top, place.left + measured.Width() + 8, place.top + measured.Height() + 6);
    box.IntersectRect(&box, &place);
    output->FillSolidRect(&box, coming ? kComingSignColour : kMissingSignColour);
    output->SetBkMode(TRANSPARENT);
    output->SetTextColor(coming ? RGB(0, 0, 0) : RGB(255, 255, 255));
    CRect inner(box.left + 4, box.top + 3, box.right - 4, box.bottom - 3);
    output->DrawText(text, &inner, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(output->GetSafeHdc(), oldFont);
    output->RestoreDC(saved);
    ::GdiFlush();
}
