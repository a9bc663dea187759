// The XML stream writer (see xml_stream_writer.h).
#include "xml_stream_writer.h"

#include <fw_replacefile.h>
#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// What a byte becomes: itself (0), an entity, or a CR LF line end.
enum Escape : unsigned char { kPlain, kQuot, kAmp, kApos, kLt, kGt, kCrLf };

// One replacement text with its byte count, so Raw can copy it without measuring it.
struct EscapeText {
    const char* text;
    size_t length;
};
// Indexed by an Escape value, so the entries must stay in the enum's order. For example, '&' maps
// to kAmp, which is 2, and entry 2 gives "&amp;" of 5 bytes. The kPlain entry is never copied,
// because Escaped writes plain bytes itself.
constexpr EscapeText kEscapes[]
    = { { "", 0 }, { "&quot;", 6 }, { "&amp;", 5 }, { "&apos;", 6 }, { "&lt;", 4 }, { "&gt;", 4 }, { "\r\n", 2 } };

// Attribute values escape the five characters XML names, texts only the
// three that could start markup; other bytes (controls, any byte of a
// multi-byte character) stay as they are.
constexpr std::array<unsigned char, 256> EscapeTable(bool attribute, bool crlf)
{
    // Value-initialized to zero, so every byte not set below maps to kPlain.
    std::array<unsigned char, 256> table {};
    table['&'] = kAmp;
    table['<'] = kLt;
    table['>'] = kGt;
    if (attribute) {
        table['"'] = kQuot;
        table['\''] = kApos;
    }
    // Only '\n' is mapped; a '\r' already in the text is a plain byte and goes out as it is.
    if (crlf)
        table['\n'] = kCrLf;
    return table;
}

constexpr std::array<unsigned char, 256> kAttributeLf = EscapeTable(true, false);
constexpr std::array<unsigned char, 256> kAttributeCrLf = EscapeTable(true, true);
constexpr std::array<unsigned char, 256> kTextLf = EscapeTable(false, false);
constexpr std::array<unsigned char, 256> kTextCrLf = EscapeTable(false, true);

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr char kIndent[] = "                                                                ";

// Adapts a CReplacingFile to IXmlOutput; it holds a reference, so the file must outlive it.
class CReplacingFileOutput : public IXmlOutput {
public:
    explicit CReplacingFileOutput(CReplacingFile& file)
        : m_file(file)
    {
    }
    // Write returns a BOOL: any nonzero value counts as success, and FALSE stops the writer.
    bool Put(const char* data, size_t size) override { return m_file.Write(data, size) != FALSE; }

private:
    CReplacingFile& m_file;
};

} // namespace

// The buffer has at least one byte, because with none Raw would find no room to copy into and
// would loop forever.
CXmlStreamWriter::CXmlStreamWriter(IXmlOutput& out, LineEnd lineEnd, size_t bufferBytes)
    : m_out(out)
    , m_buffer(std::max<size_t>(bufferBytes, 1))
    , m_crlf(lineEnd == LineEnd::CrLf)
{
}

// After the first refused piece, every later flush drops what is held without calling Put, so the
// output never gets a piece past a gap. m_used is reset either way, so writing goes on in the same
// buffer while the result stays false.
bool CXmlStreamWriter::Flush()
{
    if (m_used > 0 && !m_failed)
        m_failed = !m_out.Put(m_buffer.data(), m_used);
    m_used = 0;
    return !m_failed;
}

void CXmlStreamWriter::Raw(const char* data, size_t size)
{
    // The buffer is filled to its end before it goes out, so that the
    // output gets pieces of one size.
    while (size > 0) {
        // Flushing only on a full buffer is what keeps every piece but the last at exactly the
        // buffer size.
        if (m_used == m_buffer.size())
            Flush();
        // Example with a 4-byte buffer holding 3 bytes and 6 to write: 1 byte fills it and it goes
        // out, 4 bytes fill it again and go out, and the last byte stays held.
        const size_t n = std::min(size, m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, data, n);
        m_used += n;
        data += n;
        size -= n;
    }
}

void CXmlStreamWriter::Raw(const char* text)
{
    Raw(text, std::strlen(text));
}

// Copies each longest run of plain bytes with one Raw call, then the replacement for the byte that
// ended the run; "a<b" with a text table gives "a", "&lt;", "b".
void CXmlStreamWriter::Escaped(const char* text, size_t length, const unsigned char* table)
{
    const char* p = text;
    const char* end = text + length;
    while (p < end) {
        const char* run = p;
        // The cast makes bytes from 0x80 up index 128 to 255 instead of a negative position.
        while (p < end && table[static_cast<unsigned char>(*p)] == kPlain)
            ++p;
        Raw(run, static_cast<size_t>(p - run));
        if (p == end)
            break;
        const EscapeText& escape = kEscapes[table[static_cast<unsigned char>(*p)]];
        Raw(escape.text, escape.length);
        ++p;
    }
}

void CXmlStreamWriter::LineBreak()
{
    if (m_crlf)
        Put('\r');
    Put('\n');
}

// Four spaces per level; a negative depth writes nothing. Each pass copies at most the length of
// kIndent, so a deep level takes several passes.
void CXmlStreamWriter::Indent(int depth)
{
    for (size_t left = static_cast<size_t>(std::max(depth, 0)) * 4; left > 0;) {
        const size_t n = std::min(left, sizeof kIndent - 1);
        Raw(kIndent, n);
        left -= n;
    }
}

// The '>' of a start tag is held back until something follows it, so Close can still turn an empty
// element into "/>".
void CXmlStreamWriter::SealElementIfJustOpened()
{
    if (!m_elementJustOpened)
        return;
    m_elementJustOpened = false;
    Put('>');
}

void CXmlStreamWriter::PrepareForNewNode()
{
    SealElementIfJustOpened();
    // A node starts a line of its own, unless it stands in an element's text.
    if (m_firstNode) {
        // The first node gets its indent with no line end before it, so the text does not start
        // with an empty line.
        Indent(m_depth);
    } else if (m_textDepth < 0) {
        LineBreak();
        Indent(m_depth);
    }
    m_firstNode = false;
}

void CXmlStreamWriter::Declaration()
{
    PrepareForNewNode();
    Raw(kDeclaration, sizeof kDeclaration - 1);
}

void CXmlStreamWriter::Open(const char* name)
{
    PrepareForNewNode();
    // Only the pointer is kept, and Close writes the end tag from it.
    m_open.push_back(name);
    Put('<');
    Raw(name);
    // Depth grows after the indent, so this element's children indent one level deeper.
    m_elementJustOpened = true;
    ++m_depth;
}

void CXmlStreamWriter::Attribute(const char* name, const char* value)
{
    Attribute(name, value, value != nullptr ? std::strlen(value) : 0);
}

// A null value gives an empty pair of quotes; the length, not a NUL, ends the value.
void CXmlStreamWriter::Attribute(const char* name, const char* value, size_t length)
{
    Put(' ');
    Raw(name);
    Raw("=\"", 2);
    if (value != nullptr)
        Escaped(value, length, m_crlf ? kAttributeCrLf.data() : kAttributeLf.data());
    Put('"');
}

void CXmlStreamWriter::NumberAttribute(const char* name, const char* digits, size_t length)
{
    Put(' ');
    Raw(name);
    Raw("=\"", 2);
    Raw(digits, length);
    Put('"');
}

void CXmlStreamWriter::Attribute(const char* name, unsigned value)
{
    char digits[16];
    // Digits are written from the buffer's end backwards; 305 gives '5', '0', '3', leaving "305"
    // of length 3, and the do-while makes 0 give "0".
    char* p = digits + sizeof digits;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    NumberAttribute(name, p, static_cast<size_t>(digits + sizeof digits - p));
}

void CXmlStreamWriter::Attribute(const char* name, int value)
{
    // The magnitude in unsigned arithmetic: the most negative value too.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char digits[16];
    char* p = digits + sizeof digits;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // Example -42: the magnitude 42 gives "42", then the sign goes before it; the most negative
    // int gives a magnitude of 2147483648 without overflow.
    if (value < 0)
        *--p = '-';
    NumberAttribute(name, p, static_cast<size_t>(digits + sizeof digits - p));
}

void CXmlStreamWriter::Attribute(const char* name, float value)
{
    // tinyxml2's own conversion: the same digits as its documents print.
    char text[64];
    tinyxml2::XMLUtil::ToStr(value, text, static_cast<int>(sizeof text));
    NumberAttribute(name, text, std::strlen(text));
}

void CXmlStreamWriter::Attribute(const char* name, double value)
{
    char text[64];
    tinyxml2::XMLUtil::ToStr(value, text, static_cast<int>(sizeof text));
    NumberAttribute(name, text, std::strlen(text));
}

void CXmlStreamWriter::Text(const char* text, size_t length)
{
    // Records the depth of the element holding the text (Open already counted it, hence minus
    // one). Until that element closes, PrepareForNewNode and Close add no line ends or indents
    // inside it.
    m_textDepth = m_depth - 1;
    SealElementIfJustOpened();
    Escaped(text, length, m_crlf ? kTextCrLf.data() : kTextLf.data());
}

void CXmlStreamWriter::PlainText(const char* text, size_t length)
{
    m_textDepth = m_depth - 1;
    SealElementIfJustOpened();
    Raw(text, length);
}

void CXmlStreamWriter::Close()
{
    if (m_open.empty())
        return;
    --m_depth;
    const char* name = m_open.back();
    m_open.pop_back();
    // Nothing was written since Open, so the element closes itself.
    if (m_elementJustOpened) {
        Raw("/>", 2);
    } else {
        if (m_textDepth < 0) {
            LineBreak();
            Indent(m_depth);
        }
        Raw("</", 2);
        Raw(name);
        Put('>');
    }
    // Example: Open a, Text, Open b, Close b, Close a. Text sets m_textDepth to 0, b closes inline
    // at depth 1, a closes inline at depth 0, and only then is m_textDepth reset to -1.
    if (m_textDepth == m_depth)
        m_textDepth = -1;
    // The root's end gets a line end, so the text ends with one.
    if (m_depth == 0)
        LineBreak();
    m_elementJustOpened = false;
}

bool WriteXmlFileReplacing(const CString& path, const std::function<void(CXmlStreamWriter&)>& write)
{
    CReplacingFile file;
    // If the file cannot be opened, no writer is made and the callback never runs.
    if (!file.Open(path))
        return false;
    CReplacingFileOutput output(file);
    CXmlStreamWriter writer(output, CXmlStreamWriter::LineEnd::CrLf);
    write(writer);
    // Flush puts out the last partial piece; the && makes Commit run only when every piece was
    // accepted.
    return writer.Flush() && file.Commit();
}
