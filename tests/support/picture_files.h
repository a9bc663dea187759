// Picture files for the tests, written with the system's own GDI+ encoders
// (whose decoders the programs read pictures with).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace testpictures {

enum class Format { Bmp, Png, Jpeg, Gif, Tiff };

// Writes a width x height picture whose pixel (x, y) is color(x, y) to path;
// false when it could not be written. Starts GDI+ for the process when
// nothing has started it yet.
bool WritePicture(
    const std::wstring& path, int width, int height, Format format, const std::function<COLORREF(int, int)>& color);
// A picture of one colour.
bool WriteFlatPicture(const std::wstring& path, int width, int height, Format format, COLORREF color);

} // namespace testpictures
