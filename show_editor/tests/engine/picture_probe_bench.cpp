// What the image-show editor's check of a chosen picture costs: whether a
// 1080p JPEG and a camera's 24-megapixel JPEG are pictures, against the
// renderer drawing the same file into a 200 x 50 view (what every frame of
// an image show does with its picture).
#include "bench.h"
#include "drawing_helpers.h"
#include "gdiplus_session.h"
#include "picture_files.h"
#include "picture_probe.h"

#include <string>

namespace {

std::wstring TempPicture(const wchar_t* name, int width, int height)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + name;
    // Colours that change across the picture, as a photograph's do.
    bench::Check(testpictures::WritePicture(path, width, height, testpictures::Format::Jpeg,
                     [](int x, int y) { return RGB(x * 7 % 256, y * 5 % 256, (x + y) % 256); }),
        "the picture was not written");
    return path;
}

void CompareWithAFrame(const char* what, const std::wstring& path)
{
    const CString file = path.c_str();
    bool readable = true;
    const bench::Times checked = bench::MeasureTimes([&] { readable = readable && IsReadablePicture(file); });
    bench::Check(readable, "a picture was not taken as one");

    CDC dc;
    dc.Attach(::CreateCompatibleDC(nullptr));
    DWORD* bits = nullptr;
    HBITMAP dib = CreateDib32(200, 50, reinterpret_cast<void**>(&bits));
    HGDIOBJ old = ::SelectObject(dc, dib);
    const bench::Times drawn = bench::MeasureTimes([&] { DrawImageInRect(&dc, IMAGE_FITTED, file); });
    ::GdiFlush();
    bool lit = false;
    for (int i = 0; bits != nullptr && i < 200 * 50; ++i)
        lit = lit || (bits[i] & 0xFFFFFF) != 0;
    bench::Check(lit, "the frame drew nothing of the picture");
    ::SelectObject(dc, old);
    ::DeleteObject(dib);
    dc.DeleteDC();

    const std::string name(what);
    bench::ReportTimes((name + ": is a picture").c_str(), checked, 1000, "ms");
    bench::ReportTimes((name + ": one frame of it drawn").c_str(), drawn, 1000, "ms");
    bench::ReportRatio((name + ": check / frame").c_str(), checked, drawn, "ratio");
    ::DeleteFileW(path.c_str());
}

} // namespace

LS_BENCHMARK(picture_check_vs_a_frame_of_it)
{
    CGdiplusSession gdiplus;
    if (!bench::Check(gdiplus.Ok(), "GDI+ did not start"))
        return;
    CompareWithAFrame("1080p JPEG", TempPicture(L"bench_stage_1080p.jpg", 1920, 1080));
    CompareWithAFrame("24-megapixel JPEG", TempPicture(L"bench_camera_still.jpg", 6000, 4000));
}
