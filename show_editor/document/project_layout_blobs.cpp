// The layout file and its pixel map inside the project file ("LPX", "PIX"),
// and the paths they travel under.
#include "project_file.h"

#include "Base64.h"
#include "project_file_elements.h"
#include "project_file_io.h"

#include <algorithm>
#include <cstring>

CString ProjectResourceFolder(const CString& projectPath)
{
    // Only the file name's extension goes; a dot in a folder name stays.
    const int slash = projectPath.ReverseFind(L'\\');
    const int dot = projectPath.ReverseFind(L'.');
    const CString base = dot > slash ? projectPath.Left(dot) : projectPath;
    return base + L"\\";
}

CString PixPathOfLayout(const CString& layoutPath)
{
    // Both separators count here, so "dir/lay.out" gives "dir/lay.pix", and a name without an
    // extension such as "lay" gives "lay.pix".
    const int slash = std::max(layoutPath.ReverseFind(L'\\'), layoutPath.ReverseFind(L'/'));
    const int dot = layoutPath.ReverseFind(L'.');
    return (dot > slash ? layoutPath.Left(dot) : layoutPath) + L".pix";
}

// Keeps only the last path component of a stored name. Example: "C:\a\b.lpx" yields "b.lpx". "C:"
// has no separator, keeps ":" and is refused, and "dir\" leaves an empty last part and is refused.
// On false, name is not touched.
bool SafeLayoutFileName(const CString& stored, CString& name)
{
    const int slash = std::max(stored.ReverseFind(L'\\'), stored.ReverseFind(L'/'));
    const CString last = stored.Mid(slash + 1);
    if (last.IsEmpty() || last == L"." || last == L".." || last.FindOneOf(L"\\/:") >= 0)
        return false;
    name = last;
    return true;
}

namespace {

// Base64 in pieces of whole three-byte groups: the text of the whole file
// is never held at once. An empty text is still the element's text.
void WriteBase64Text(CXmlStreamWriter& out, const std::string& bytes)
{
    // 49152 bytes is a multiple of three, so only the last piece can carry padding, and the
    // encoded pieces joined equal the encoding of the whole. Each full piece gives 65536
    // characters.
    constexpr size_t kPiece = 3 * 16 * 1024;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    out.PlainText("", 0);
    for (size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::string text = Base64Encode(data + at, std::min(kPiece, bytes.size() - at));
        out.PlainText(text.data(), text.size());
    }
}

} // namespace

// A CR is dropped only when an LF follows it, so "\r\r\n" becomes "\r\n" and a lone CR stays.
// Example: "a\r\nb\0c" gives "a\nb".
std::string PixelMapTextOf(const std::string& fileBytes)
{
    // Read as a text-mode stream reads it: CR LF as LF, up to the first NUL.
    std::string text;
    text.reserve(fileBytes.size());
    for (size_t i = 0; i < fileBytes.size() && fileBytes[i] != '\0'; ++i) {
        if (fileBytes[i] == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n')
            continue;
        text.push_back(fileBytes[i]);
    }
    return text;
}

// A missing or empty layout fails. A missing pixel map does not fail: pixelMap is then empty. Both
// reads are capped at kMaxEmbeddedFileBytes.
bool ReadLayoutFiles(const CString& layoutPath, const CString& pixPath, std::string& layout, std::string& pixelMap)
{
    if (!ReadWholeFile(layoutPath, layout, kMaxEmbeddedFileBytes) || layout.empty())
        return false;
    std::string pix;
    pixelMap = ReadWholeFile(pixPath, pix, kMaxEmbeddedFileBytes) ? PixelMapTextOf(pix) : std::string();
    return true;
}

std::string ProjectLayoutBytes(const ProjSet& settings)
{
    // Held bytes take priority over the file on disk. An unreadable file yields an empty string,
    // not a failure.
    if (settings.m_layoutHeld)
        return settings.m_layoutBytes;
    std::string layout;
    if (!ReadWholeFile(settings.m_layoutFile, layout, kMaxEmbeddedFileBytes))
        layout.clear();
    return layout;
}

void WriteLayoutBlobs(CXmlStreamWriter& out, const ProjSet& settings)
{
    std::string layout;
    std::string pixelMap;
    // Held pixel-map text is used as it stands, while a file read from disk goes through
    // PixelMapTextOf, so both sources reach PIX in the same text form.
    if (settings.m_layoutHeld) {
        layout = settings.m_layoutBytes;
        pixelMap = settings.m_pixelMapText;
    } else if (!ReadLayoutFiles(settings.m_layoutFile, PixPathOfLayout(settings.m_layoutFile), layout, pixelMap)) {
        return;
    }
    // An empty layout writes neither element. PIX is written only after LPX, and only when there
    // is a pixel map.
    if (layout.empty())
        return;
    out.Open("LPX");
    WriteBase64Text(out, layout);
    out.Close();
    if (pixelMap.empty())
        return;
    out.Open("PIX");
    WriteBase64Text(out, pixelMap);
    out.Close();
}

// A null element, or one without text, decodes to an empty string.
std::string DecodedText(const tinyxml2::XMLElement* element)
{
    const char* text = element != nullptr ? element->GetText() : nullptr;
    if (text == nullptr)
        return std::string();
    return Base64Decode(text, std::strlen(text));
}

bool UnpackLayoutFile(const tinyxml2::XMLElement* element, const CString& layoutPath)
{
    // An empty target path means there is nothing to place, and it counts as success without
    // writing.
    if (layoutPath.IsEmpty())
        return true;
    // A missing element still writes the file, as an empty one.
    const std::string bytes = DecodedText(element);
    return AfxWriteFileReplacing(layoutPath, bytes.data(), bytes.size()) != FALSE;
}

bool UnpackPixFile(const tinyxml2::XMLElement* element, const CString& layoutPath)
{
    if (layoutPath.IsEmpty())
        return true;
    const std::string bytes = DecodedText(element);
    // The pixel map goes beside the layout, at the path PixPathOfLayout derives from it.
    return WriteTextFileReplacing(PixPathOfLayout(layoutPath), bytes.data(), bytes.size());
}

bool WriteHeldLayoutFiles(const ProjSet& settings, const CString& layoutPath)
{
    // This returns false when nothing is held, the held layout is empty, or there is no target. In
    // each of these cases neither file is touched.
    if (!settings.m_layoutHeld || settings.m_layoutBytes.empty() || layoutPath.IsEmpty())
        return false;
    const CString pixPath = PixPathOfLayout(layoutPath);
    // The layout is written first. If it fails, the pixel-map file is left as it was.
    if (!AfxWriteFileReplacing(layoutPath, settings.m_layoutBytes.data(), settings.m_layoutBytes.size()))
        return false;
    if (settings.m_pixelMapText.empty()) {
        ::DeleteFileW(pixPath);
        return true;
    }
    return WriteTextFileReplacing(pixPath, settings.m_pixelMapText.data(), settings.m_pixelMapText.size());
}
