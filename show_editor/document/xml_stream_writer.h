// Writing the show editor's XML files element by element, straight into
// their output, with no document built first. The text is the one tinyxml2's
// printer gives for the same elements (the declaration, four spaces of
// indent per level, attributes in the order written, the same escapes and
// number formats), with every line end as CR LF when the file wants it; the
// files are read back with tinyxml2.
#pragma once

#include <afx.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Where the text goes: pieces of at most the writer's buffer size, every
// piece but the last exactly that size.
class IXmlOutput {
public:
    // False stops the writing: nothing more is put.
    virtual bool Put(const char* data, size_t size) = 0;

protected:
    ~IXmlOutput() = default;
};

class CXmlStreamWriter {
public:
    // A replacing file writes pieces of this size straight to the disk.
    static constexpr size_t kBufferBytes = 256 * 1024;
    enum class LineEnd { Lf, CrLf };

    explicit CXmlStreamWriter(IXmlOutput& out, LineEnd lineEnd = LineEnd::CrLf, size_t bufferBytes = kBufferBytes);
    CXmlStreamWriter(const CXmlStreamWriter&) = delete;
    CXmlStreamWriter& operator=(const CXmlStreamWriter&) = delete;

    // <?xml version="1.0" encoding="UTF-8"?>
    void Declaration();
    // Starts an element inside the one opened last. The name is kept until
    // the element is closed: it must stay valid that long (a literal).
    void Open(const char* name);
    // Attributes of the element just opened (before its text or children).
    void Attribute(const char* name, const char* value);
    void Attribute(const char* name, const char* value, size_t length);
    void Attribute(const char* name, int value); // %d
    void Attribute(const char* name, unsigned value); // %u
    void Attribute(const char* name, float value); // %.8g
    void Attribute(const char* name, double value); // %.17g
    // Other types would pick one of these silently: callers convert.
    void Attribute(const char* name, bool value) = delete;
    void Attribute(const char* name, long value) = delete;
    void Attribute(const char* name, unsigned long value) = delete;
    void Attribute(const char* name, long long value) = delete;
    void Attribute(const char* name, unsigned long long value) = delete;
    // Text of the element opened last; "&", "<" and ">" are escaped.
    void Text(const char* text, size_t length);
    // Text known to hold no character that is escaped and no line end
    // (Base64), written as it is.
    void PlainText(const char* text, size_t length);
    // Closes the element opened last.
    void Close();

    // Puts what is held into the output: false once a piece was refused.
    bool Flush();
    bool Failed() const { return m_failed; }

private:
    void Put(char c)
    {
        if (m_used == m_buffer.size())
            Flush();
        m_buffer[m_used++] = c;
    }
    void Raw(const char* data, size_t size);
    void Raw(const char* text);
    void Escaped(const char* text, size_t length, const unsigned char* table);
    void LineBreak();
    void Indent(int depth);
    void PrepareForNewNode();
    void SealElementIfJustOpened();
    void NumberAttribute(const char* name, const char* digits, size_t length);

    IXmlOutput& m_out;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    bool m_failed = false;
    const bool m_crlf;
    std::vector<const char*> m_open;
    int m_depth = 0;
    int m_textDepth = -1;
    bool m_elementJustOpened = false;
    bool m_firstNode = true;
};

// The text collected in a string (tests, and files built in memory).
class CXmlStringOutput : public IXmlOutput {
public:
    bool Put(const char* data, size_t size) override
    {
        m_text.append(data, size);
        return true;
    }
    std::string m_text;
};

// Replaces path with what `write` writes (lines end in CR LF): a temporary
// file beside the target takes its place only when every piece was written.
// False, the target untouched and no temporary left, when any step fails.
bool WriteXmlFileReplacing(const CString& path, const std::function<void(CXmlStreamWriter&)>& write);
