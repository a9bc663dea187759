// Shared pieces of the engine tests.
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include "gdiplus_session.h"
#include "picture_files.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace enginetest {

namespace {

// Starts GDI+ before the first test and removes the generated files after the
// last one.
class GdiplusEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // GDI+ starts before any test runs; a failed start stops every test.
        m_gdiplus.emplace();
        ASSERT_TRUE(m_gdiplus->Ok());
    }
    void TearDown() override
    {
        // Each recorded file is deleted first, because RemoveDirectoryW removes only an empty
        // folder. GDI+ ends last.
        for (const std::wstring& file : Files())
            ::DeleteFileW(file.c_str());
        ::RemoveDirectoryW(Folder().c_str());
        m_gdiplus.reset();
    }

    static std::vector<std::wstring>& Files()
    {
        // A function-local static exists whenever WriteImage is first called, whatever the order
        // of static setup.
        static std::vector<std::wstring> files;
        return files;
    }
    static const std::wstring& Folder()
    {
        // Created once per run. The folder name holds the process id, so test processes running
        // side by side write to separate folders.
        static const std::wstring folder = [] {
            wchar_t temp[MAX_PATH] = {};
            ::GetTempPathW(MAX_PATH, temp);
            std::wstring path = std::wstring(temp) + L"engine_test_" + std::to_wstring(::GetCurrentProcessId());
            ::CreateDirectoryW(path.c_str(), nullptr);
            return path;
        }();
        return folder;
    }

private:
    std::optional<CGdiplusSession> m_gdiplus;
};

// Registered during static setup; Google Test owns the environment and runs it around all tests.
testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

} // namespace

Canvas::Canvas(int w, int h, COLORREF fill)
    : width(w)
    , height(h)
{
    m_dc.Attach(::CreateCompatibleDC(nullptr));
    void* bits = nullptr;
    m_bitmap = CreateDib32(w, h, &bits);
    m_bits = static_cast<DWORD*>(bits);
    // The previous object is kept so the destructor can select it back before deleting the bitmap,
    // since a bitmap still selected into a DC cannot be deleted.
    m_old = ::SelectObject(m_dc, m_bitmap);
    Fill(fill);
}

Canvas::~Canvas()
{
    ::SelectObject(m_dc, m_old);
    m_dc.DeleteDC();
    ::DeleteObject(m_bitmap);
}

void Canvas::Fill(COLORREF color)
{
    ::GdiFlush();
    // COLORREF keeps red in the low byte, but the DIB stores 0x00RRGGBB: RGB(255, 0, 0) becomes
    // 0xFF0000.
    const DWORD v = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    for (int i = 0; i < width * height; ++i)
        m_bits[i] = v;
}

DWORD Canvas::Raw(int x, int y) const
{
    ::GdiFlush();
    return m_bits[(height - 1 - y) * width + x]; // bottom-up rows
}

COLORREF Canvas::At(int x, int y) const
{
    const DWORD v = Raw(x, y);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

std::vector<COLORREF> Canvas::Row(int y) const
{
    std::vector<COLORREF> row;
    for (int x = 0; x < width; ++x)
        row.push_back(At(x, y));
    return row;
}

DWORD GdiObjectCount()
{
    return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
}

std::wstring WriteImage(
    const wchar_t* name, int width, int height, ImageFormat format, const std::function<COLORREF(int, int)>& color)
{
    const std::wstring path = GdiplusEnvironment::Folder() + L"\\" + name;
    // Indexed by ImageFormat's value, so this order must follow that enum's order.
    const testpictures::Format formats[] = { testpictures::Format::Bmp, testpictures::Format::Png,
        testpictures::Format::Jpeg, testpictures::Format::Gif, testpictures::Format::Tiff };
    EXPECT_TRUE(testpictures::WritePicture(path, width, height, formats[static_cast<int>(format)], color));
    GdiplusEnvironment::Files().push_back(path);
    return path;
}

COLORREF Quadrant(int x, int y, int width, int height)
{
    // With width 8, x 4 and up is the right half. Top-left is red, top-right green, bottom-left
    // blue and bottom-right yellow.
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom)
        return right ? RGB(0, 255, 0) : RGB(255, 0, 0);
    return right ? RGB(255, 255, 0) : RGB(0, 0, 255);
}

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    // Each channel may differ by up to and including `tolerance`.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance
        && std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string Show(COLORREF c)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

} // namespace enginetest
