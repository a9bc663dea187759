// Helpers of the program-record tests.
#include "records_test_support.h"

#include <gtest/gtest.h>

std::string CompactText(const tinyxml2::XMLElement* element)
{
    // A null element gives a readable placeholder, so a failed comparison prints a message instead
    // of crashing.
    if (element == nullptr)
        return "(none)";
    // A printer without a file writes into memory, and true selects compact output with no
    // indentation or line breaks.
    tinyxml2::XMLPrinter printer(nullptr, true);
    element->Accept(&printer);
    return printer.CStr();
}

const tinyxml2::XMLElement* ParseElement(tinyxml2::XMLDocument& doc, const char* text)
{
    // EXPECT is used rather than ASSERT so the test goes on and the failing text is printed.
    // Parsing replaces whatever doc held before.
    EXPECT_EQ(doc.Parse(text), tinyxml2::XML_SUCCESS) << text;
    return doc.FirstChildElement();
}

const tinyxml2::XMLElement* WrittenElement(
    tinyxml2::XMLDocument& doc, const std::function<void(CXmlStreamWriter& out)>& write)
{
    CXmlStringOutput text;
    CXmlStreamWriter out(text, CXmlStreamWriter::LineEnd::Lf);
    write(out);
    EXPECT_TRUE(out.Flush());
    // A writer that wrote nothing gives null instead of a parse failure.
    if (text.m_text.empty())
        return nullptr;
    return ParseElement(doc, text.m_text.c_str());
}

std::string ReadFileBytes(const CString& path)
{
    std::string bytes;
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened reads as empty, just like an empty file.
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD read = 0;
    // Reads 64 KiB at a time until a read fails or returns no bytes.
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    ::CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const CString& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // CREATE_ALWAYS truncates an existing file. If opening fails, the assertion returns from this
    // function without writing.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

bool PathExists(const CString& path)
{
    // Any attribute result counts as existing, so folders exist too.
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}
