// Picture files for the tests.
#include "picture_files.h"

#include <objidl.h>

#include <gdiplus.h>

#include <vector>

namespace testpictures {

namespace {

CLSID EncoderOf(Format format)
{
    // The built-in GDI+ encoders: image/bmp, image/jpeg, image/gif, image/tiff, image/png.
    CLSID id = { 0x557CF400, 0x1A04, 0x11D3, { 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };
    switch (format) {
    case Format::Bmp:
        break;
    case Format::Jpeg:
        id.Data1 = 0x557CF401;
        break;
    case Format::Gif:
        id.Data1 = 0x557CF402;
        break;
    case Format::Tiff:
        id.Data1 = 0x557CF405;
        break;
    case Format::Png:
        id.Data1 = 0x557CF406;
        break;
    }
    return id;
}

bool GdiplusRuns()
{
    static const bool runs = [] {
        // Started here only where nothing has started it: a second start is
        // counted and harmless, and it stays for the process.
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return runs;
}

} // namespace

bool WritePicture(
    const std::wstring& path, int width, int height, Format format, const std::function<COLORREF(int, int)>& color)
{
    using namespace Gdiplus::DllExports;
    if (width <= 0 || height <= 0 || !GdiplusRuns())
        return false;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = color(x, y);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(
            width, height, width * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(pixels.data()), &bitmap)
        != Gdiplus::Ok)
        return false;
    if (format == Format::Gif) {
        // Some GIF encoders take only palette images: hand over an 8-bit copy.
        Gdiplus::GpBitmap* indexed = nullptr;
        if (GdipCloneBitmapAreaI(0, 0, width, height, PixelFormat8bppIndexed, bitmap, &indexed) == Gdiplus::Ok) {
            GdipDisposeImage(bitmap);
            bitmap = indexed;
        }
    }
    const CLSID encoder = EncoderOf(format);
    const bool saved = GdipSaveImageToFile(bitmap, path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
    GdipDisposeImage(bitmap);
    return saved;
}

bool WriteFlatPicture(const std::wstring& path, int width, int height, Format format, COLORREF color)
{
    return WritePicture(path, width, height, format, [color](int, int) { return color; });
}

} // namespace testpictures
