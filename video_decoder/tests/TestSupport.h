// Helpers of the video library's tests and benchmark: a temporary folder,
// a memory DC canvas whose pixels can be read, and ready-made test clips.
#pragma once

#include "ClipFrames.h"
#include "ClipWriters.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace clipgen {

// A fresh folder under the temporary folder, deleted with what is in it.
class CTempFolder {
public:
    explicit CTempFolder(const std::wstring& leaf = L"");
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

// A memory DC with a 32-bit top-down DIB section selected.
// The header of a top-down 32-bit BGRA picture of width x height.
BITMAPINFO TopDownBgraInfo(int width, int height);

class CCanvas {
public:
    CCanvas(int width, int height);
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;
    HDC DC() const { return m_dc; }
    Rgb At(int x, int y) const;
    void Fill(Rgb colour);
    // One pixel only: a mark whose change shows that something was drawn,
    // at no cost a measurement would count.
    void Put(int x, int y, Rgb colour);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixels, 0x00RRGGBB top-down, once GDI has finished drawing.
    const uint32_t* Bits() const
    {
        GdiFlush();
        return m_bits;
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// An environment variable of the process set (or, given null, removed)
// for the object's life, then put back as it was: the library's test
// settings are read from there.
class CScopedSetting {
public:
    CScopedSetting(const wchar_t* name, const wchar_t* value);
    ~CScopedSetting();
    CScopedSetting(const CScopedSetting&) = delete;
    CScopedSetting& operator=(const CScopedSetting&) = delete;

private:
    std::wstring m_name;
    std::wstring m_old;
    bool m_had = false;
};

bool Near(Rgb a, Rgb b, int tolerance = 12);

// Where the segment of `marker` lies in a JPEG (its marker's first byte),
// the segments walked from the start of image up to the scan; 0 for none.
size_t JpegSegmentAt(const std::vector<uint8_t>& jpeg, uint8_t marker);

// The value a new kernel handle gets. Handle tables hand out the lowest free
// slot, so a handle leaked in between shows as a different value; this works
// where the process's handle count is not kept (Wine answers 0 to it).
uintptr_t NextHandleSlot();

// The bytes of an RCDATA resource of the test program; empty when it has
// none of that name.
std::vector<uint8_t> ResourceBytes(const wchar_t* name);

// The middle pixel of each picture Debian's ffmpeg decodes from the coded
// clip `source`, in its order: its line of the program's EXPECTED_PICTURES
// resource (clips/expected-pictures.txt); empty when it has none.
std::vector<Rgb> ExpectedPictures(const char* source);

// JPEG images of flat frames FrameColour(first + i).
std::vector<std::vector<uint8_t>> FlatJpegs(int width, int height, int frames, int first = 0);

// Overwrites a packet's bytes with noise that holds no JPEG marker: a
// damaged packet the decoder refuses.
void Scramble(std::vector<uint8_t>& packet);

// Clips whose frame i is flat FrameColour(first + i).
std::vector<uint8_t> FlatRawAvi(int width, int height, int frames, int fps, int first = 0, bool withIndex = true);
std::vector<uint8_t> FlatMjpegAvi(int width, int height, int frames, int fps, int first = 0);
std::vector<uint8_t> FlatMjpegMkv(int width, int height, int frames, int fps, int first = 0);

} // namespace clipgen
