// Test helpers: see TestSupport.h.
#include "TestSupport.h"
#include "JpegEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace clipgen {

namespace {

// Deletes the folder's files, recursing into subfolders, then removes the emptied folder itself;
// failures are ignored and leave behind what could not be removed.
void DeleteTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // The listing includes the folder itself and its parent, which must not be followed.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

CTempFolder::CTempFolder(const std::wstring& leaf)
{
    // The counter tells apart folders made by one process within the same tick count.
    static LONG serial = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    m_path = std::wstring(temp) + L"reelcore-" + std::to_wstring(GetCurrentProcessId()) + L"-"
        + std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(InterlockedIncrement(&serial));
    CreateDirectoryW(m_path.c_str(), nullptr);
    // With a leaf, Path is the leaf folder inside the fresh one.
    if (!leaf.empty()) {
        m_path += L"\\" + leaf;
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
}

CTempFolder::~CTempFolder()
{
    std::wstring top = m_path;
    DeleteTree(top);
    // Finds the fresh folder's name. For ...\reelcore-12-345-1\out, end points at the backslash
    // before out, so the whole fresh folder is deleted too; with no leaf there is no later
    // backslash, and the first delete was enough.
    const size_t slash = top.rfind(L"\\reelcore-");
    if (slash != std::wstring::npos) {
        const size_t end = top.find(L'\\', slash + 1);
        if (end != std::wstring::npos)
            DeleteTree(top.substr(0, end));
    }
}

BITMAPINFO TopDownBgraInfo(int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so row 0 is the picture's top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

CCanvas::CCanvas(int width, int height)
    : m_width(width)
    , m_height(height)
{
    m_dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = TopDownBgraInfo(width, height);
    void* bits = nullptr;
    // The bitmap owns the section's bits, which are written directly as 0x00RRGGBB per pixel.
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<uint32_t*>(bits);
    // The DC's original bitmap is kept so the destructor can select it back before deleting this
    // one.
    m_previous = SelectObject(m_dc, m_bitmap);
    Fill({ 0, 0, 0 });
}

CCanvas::~CCanvas()
{
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

Rgb CCanvas::At(int x, int y) const
{
    // Waits for GDI drawing still batched for this thread, so the read sees it.
    GdiFlush();
    const uint32_t v = m_bits[size_t(y) * size_t(m_width) + size_t(x)];
    return { int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF) };
}

void CCanvas::Fill(Rgb colour)
{
    GdiFlush();
    const uint32_t v = uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | uint32_t(colour.b);
    for (size_t i = 0; i < size_t(m_width) * size_t(m_height); ++i)
        m_bits[i] = v;
}

void CCanvas::Put(int x, int y, Rgb colour)
{
    GdiFlush();
    m_bits[size_t(y) * size_t(m_width) + size_t(x)]
        = uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | uint32_t(colour.b);
}

size_t JpegSegmentAt(const std::vector<uint8_t>& jpeg, uint8_t marker)
{
    // Starts past the 2-byte start-of-image marker and follows each segment's big-endian length,
    // which counts its own 2 bytes: an APP0 at 2 with length 16 leads to the next marker at 20.
    // The walk stops where a byte isn't 0xFF.
    for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF;) {
        if (jpeg[at + 1] == marker)
            return at;
        // Entropy-coded data follows the start of scan, so no segment header can be read past it.
        if (jpeg[at + 1] == 0xDA)
            break;
        at += 2 + ((size_t(jpeg[at + 2]) << 8) | jpeg[at + 3]);
    }
    // 0 is the start-of-image position and never a segment's, so it means none.
    return 0;
}

bool Near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

uintptr_t NextHandleSlot()
{
    // The event is closed at once; its value is only compared and never used as a handle.
    HANDLE probe = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(probe);
    return reinterpret_cast<uintptr_t>(probe);
}

std::vector<uint8_t> ResourceBytes(const wchar_t* name)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, name, reinterpret_cast<LPCWSTR>(RT_RCDATA));
    if (found == nullptr)
        return {};
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    if (bytes == nullptr)
        return {};
    // The bytes are copied out of the loaded module's image.
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(module, found));
}

std::vector<Rgb> ExpectedPictures(const char* source)
{
    const std::vector<uint8_t> bytes = ResourceBytes(L"EXPECTED_PICTURES");
    const std::string text(bytes.begin(), bytes.end());
    // The trailing space keeps a source name from matching a longer one that starts with it.
    const std::string start = std::string(source) + " ";
    size_t line = 0;
    while (line < text.size() && text.compare(line, start.size(), start) != 0) {
        const size_t end = text.find('\n', line);
        line = end == std::string::npos ? text.size() : end + 1;
    }
    std::vector<Rgb> pictures;
    if (line >= text.size())
        return pictures;
    // A last line without a newline ends at the text's end.
    const size_t end = std::min(text.find('\n', line), text.size());
    size_t at = line + start.size();
    while (at < end) {
        Rgb c;
        int used = 0;
        // Each entry is r,g,b, and %n gives the characters used, so a line clip 16,32,48 200,0,0
        // yields two colours; text that doesn't parse ends the list.
        if (sscanf(text.c_str() + at, "%d,%d,%d%n", &c.r, &c.g, &c.b, &used) != 3)
            break;
        pictures.push_back(c);
        at += size_t(used);
        while (at < end && text[at] == ' ')
            ++at;
    }
    return pictures;
}

std::vector<uint8_t> FlatRawAvi(int width, int height, int frames, int fps, int first, bool withIndex)
{
    // Frame i is flat FrameColour(first + i), stored as bottom-up 24-bit DIB rows.
    AviStream stream { StreamKind::RawVideo, width, height, {} };
    for (int i = 0; i < frames; ++i)
        stream.chunks.push_back(DibRows24(FlatPicture(width, height, FrameColour(first + i))));
    return BuildAvi({ stream }, fps, withIndex);
}

std::vector<std::vector<uint8_t>> FlatJpegs(int width, int height, int frames, int first)
{
    CJpegEncoder encoder;
    std::vector<std::vector<uint8_t>> jpegs;
    for (int i = 0; i < frames; ++i)
        jpegs.push_back(encoder.Encode(FlatPicture(width, height, FrameColour(first + i))));
    return jpegs;
}

CScopedSetting::CScopedSetting(const wchar_t* name, const wchar_t* value)
    : m_name(name)
{
    wchar_t old[256] = {};
    const DWORD length = GetEnvironmentVariableW(name, old, 256);
    // The old value is remembered only when it fit the buffer; a length of 0 means the variable
    // was unset.
    m_had = length > 0 && length < 256;
    if (m_had)
        m_old = old;
    SetEnvironmentVariableW(name, value);
}

CScopedSetting::~CScopedSetting()
{
    // A null value removes the variable, which is how an unset variable is put back.
    SetEnvironmentVariableW(m_name.c_str(), m_had ? m_old.c_str() : nullptr);
}

void Scramble(std::vector<uint8_t>& packet)
{
    for (size_t b = 0; b < packet.size(); ++b)
        packet[b] = uint8_t(b * 37 % 127);
}

std::vector<uint8_t> FlatMjpegAvi(int width, int height, int frames, int fps, int first)
{
    return BuildAvi({ AviStream { StreamKind::Mjpeg, width, height, FlatJpegs(width, height, frames, first) } }, fps);
}

std::vector<uint8_t> FlatMjpegMkv(int width, int height, int frames, int fps, int first)
{
    return BuildMkvMjpeg(width, height, fps, FlatJpegs(width, height, frames, first));
}

} // namespace clipgen
