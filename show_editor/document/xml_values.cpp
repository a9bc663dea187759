// Value conversions of the show editor's XML files.
#include "xml_values.h"

#include "AnsiText.h"
#include "Base64.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The same set isspace has in the C locale: space, tab, line feed, vertical tab, form feed and
// carriage return.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

int XmlTextToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    while (IsBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967295" gives
    // 0xFFFFFFFF, which reads back as -1, so a field written with "%u" returns to its signed
    // value.
    uint32_t value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10u + static_cast<uint32_t>(*text - '0');
        ++text;
    }
    // Example "-5": 5 becomes 0xFFFFFFFB, which converts to -5.
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

double XmlTextToDouble(const char* text)
{
    if (text == nullptr)
        return 0.0;
    const double value = std::strtod(text, nullptr);
    // Rejects "inf", "nan" and the HUGE_VAL that strtod gives on overflow.
    return std::isfinite(value) ? value : 0.0;
}

COLORREF XmlTextToColor(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    // Each hex digit shifts in four bits, so "0xFF00" gives 65280. Past eight digits the high ones
    // fall off, and "0x" with no digits gives 0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        uint32_t value = 0;
        for (p += 2;; ++p) {
            int digit;
            if (*p >= '0' && *p <= '9')
                digit = *p - '0';
            else if (*p >= 'a' && *p <= 'f')
                digit = *p - 'a' + 10;
            else if (*p >= 'A' && *p <= 'F')
                digit = *p - 'A' + 10;
            else
                break;
            value = (value << 4) | static_cast<uint32_t>(digit);
        }
        return value;
    }
    // Without the prefix the text is read as decimal; XmlTextToInt skips the blanks itself.
    return static_cast<COLORREF>(XmlTextToInt(text));
}

const char* NonEmptyAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    // A null element reads as a missing attribute, so callers can pass a child lookup that found
    // nothing.
    if (element == nullptr)
        return nullptr;
    const char* value = element->Attribute(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

bool ReadIntAttribute(const tinyxml2::XMLElement* element, const char* name, int& field)
{
    const char* value = NonEmptyAttribute(element, name);
    if (value == nullptr)
        return false;
    field = XmlTextToInt(value);
    return true;
}

bool ReadFloatAttribute(const tinyxml2::XMLElement* element, const char* name, float& field)
{
    const char* value = NonEmptyAttribute(element, name);
    if (value == nullptr)
        return false;
    const double number = XmlTextToDouble(value);
    // 3.0e38 stays under the largest float, so the cast cannot overflow; anything larger becomes
    // 0.
    field = std::fabs(number) <= 3.0e38 ? static_cast<float>(number) : 0.0f;
    return true;
}

bool ReadColorAttribute(const tinyxml2::XMLElement* element, const char* name, COLORREF& field)
{
    const char* value = NonEmptyAttribute(element, name);
    if (value == nullptr)
        return false;
    field = static_cast<COLORREF>(XmlTextToInt(value));
    return true;
}

bool ReadStringAttribute(const tinyxml2::XMLElement* element, const char* name, CString& field)
{
    const char* value = NonEmptyAttribute(element, name);
    if (value == nullptr)
        return false;
    field = AnsiToWide(value);
    return true;
}

bool ReadByteAttribute(const tinyxml2::XMLElement* element, const char* name, BYTE& field)
{
    const char* value = NonEmptyAttribute(element, name);
    if (value == nullptr)
        return false;
    // Keeps the low 8 bits: "257" gives 1 and "-1" gives 255.
    field = static_cast<BYTE>(XmlTextToInt(value) & 0xFF);
    return true;
}

void SetStringAttribute(CXmlStreamWriter& out, const char* name, const CString& value)
{
    // Names and paths fit a buffer on the stack; a longer text converts
    // through the heap. Either way the text ends at its first NUL.
    const wchar_t* text = value.GetString();
    const int length = static_cast<int>(std::wcslen(text));
    char ansi[1024];
    // WideCharToMultiByte returns 0 when the bytes do not fit the buffer, which sends a long text
    // to the heap path below. The explicit length means no NUL is written, so bytes is the exact
    // count.
    const int bytes
        = length > 0 ? ::WideCharToMultiByte(CP_ACP, 0, text, length, ansi, sizeof ansi, nullptr, nullptr) : 0;
    // An empty string writes an empty value of length zero, so the unfilled buffer is never read.
    if (bytes > 0 || length == 0) {
        out.Attribute(name, ansi, static_cast<size_t>(bytes));
        return;
    }
    const CStringA converted = WideToAnsi(text);
    out.Attribute(name, converted.GetString(), static_cast<size_t>(converted.GetLength()));
}

void DecodeBase64Record(const char* text, void* record, size_t size)
{
    // Zeroing first leaves the tail of the record zero when the text is missing or decodes short.
    std::memset(record, 0, size);
    if (text == nullptr)
        return;
    const std::string bytes = Base64Decode(text, std::strlen(text));
    // Decoded bytes past size are dropped.
    std::memcpy(record, bytes.data(), bytes.size() < size ? bytes.size() : size);
}

void SetBase64Attribute(CXmlStreamWriter& out, const char* name, const void* record, size_t size)
{
    const std::string text = Base64Encode(static_cast<const unsigned char*>(record), size);
    out.Attribute(name, text.data(), text.size());
}
