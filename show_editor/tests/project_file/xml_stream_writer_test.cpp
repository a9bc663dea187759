// The stream writer of the project and template files against tinyxml2's
// printer: the same elements, written through the writer and built as a
// document that tinyxml2 prints, give the same bytes, with LF and with CR LF
// line ends and whatever size the writer's buffer has. Files written before
// were the printer's text, and are read back with tinyxml2: the two must
// not drift apart.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include "xml_stream_writer.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives a tinyxml2 document and a stream writer with the same calls.
class CBothWriters {
public:
    explicit CBothWriters(CXmlStreamWriter& out)
        : m_out(out)
    {
    }
    void Declaration()
    {
        m_doc.InsertEndChild(m_doc.NewDeclaration());
        m_out.Declaration();
    }
    void Open(const char* name)
    {
        tinyxml2::XMLElement* element = m_doc.NewElement(name);
        if (m_open.empty())
            m_doc.InsertEndChild(element);
        else
            m_open.back()->InsertEndChild(element);
        m_open.push_back(element);
        m_out.Open(name);
    }
    template <class T> void Attribute(const char* name, T value)
    {
        m_open.back()->SetAttribute(name, value);
        m_out.Attribute(name, value);
    }
    void Text(const char* text)
    {
        m_open.back()->InsertEndChild(m_doc.NewText(text));
        m_out.Text(text, std::strlen(text));
    }
    void Close()
    {
        m_open.pop_back();
        m_out.Close();
    }
    // The document as tinyxml2 prints it (not compact).
    std::string Printed() const
    {
        tinyxml2::XMLPrinter printer;
        m_doc.Print(&printer);
        return printer.CStr();
    }

private:
    CXmlStreamWriter& m_out;
    tinyxml2::XMLDocument m_doc;
    std::vector<tinyxml2::XMLElement*> m_open;
};

std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// Every byte that needs care: markup, quotes, controls, line ends and the
// bytes of multi-byte characters (UTF-8 and the Chinese code page).
const char kTricky[] = "a&b<c>d\"e'f \x01\x1f\t\r\nline2\n\xE4\xB8\xAD \xD6\xD0 \xE9 &amp; ]]> end";

struct Script {
    const char* name;
    std::function<void(CBothWriters&)> write;
};

const Script kScripts[] = {
    { "escaped attributes",
        [](CBothWriters& w) {
            w.Declaration();
            w.Open("Root");
            w.Attribute("tricky", kTricky);
            w.Attribute("empty", "");
            w.Attribute("quotes", "\"\"''");
            w.Close();
        } },
    { "escaped texts",
        [](CBothWriters& w) {
            w.Declaration();
            w.Open("Root");
            w.Open("Text");
            w.Text(kTricky);
            w.Close();
            w.Open("Empty");
            w.Text("");
            w.Close();
            w.Close();
        } },
    { "empty elements and nesting",
        [](CBothWriters& w) {
            w.Declaration();
            w.Open("Root");
            w.Open("Empty");
            w.Close();
            w.Open("WithAttribute");
            w.Attribute("a", 1);
            w.Close();
            for (int i = 0; i < 20; ++i)
                w.Open("Deep");
            for (int i = 0; i < 20; ++i)
                w.Close();
            w.Open("Last");
            w.Close();
            w.Close();
        } },
    { "text among children",
        [](CBothWriters& w) {
            w.Declaration();
            w.Open("Root");
            w.Open("Mixed");
            w.Text("before ");
            w.Open("Child");
            w.Attribute("x", "1");
            w.Open("Grandchild");
            w.Close();
            w.Close();
            w.Text(" after");
            w.Open("Child");
            w.Text("inner");
            w.Close();
            w.Close();
            w.Open("Sibling");
            w.Open("Nested");
            w.Close();
            w.Close();
            w.Close();
        } },
    { "numbers",
        [](CBothWriters& w) {
            w.Declaration();
            w.Open("Root");
            w.Attribute("zero", 0);
            w.Attribute("minus", -1);
            w.Attribute("int_min", INT_MIN);
            w.Attribute("int_max", INT_MAX);
            w.Attribute("unsigned_max", UINT_MAX);
            w.Attribute("unsigned", 4000000000u);
            w.Attribute("float", 1.25f);
            w.Attribute("float_tenth", 0.1f);
            w.Attribute("float_small", 1e-7f);
            w.Attribute("float_large", 3.4e38f);
            w.Attribute("double", 0.1);
            w.Attribute("double_third", 1.0 / 3.0);
            w.Attribute("double_large", 1e300);
            w.Attribute("double_negative_zero", -0.0);
            w.Close();
        } },
    { "elements without a declaration, two at the top",
        [](CBothWriters& w) {
            w.Open("First");
            w.Text("x");
            w.Close();
            w.Open("Second");
            w.Open("Child");
            w.Close();
            w.Close();
        } },
};

TEST(XmlStreamWriter, WritesWhatTinyxml2PrintsForTheSameElements)
{
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.name);
        for (const auto lineEnd : { CXmlStreamWriter::LineEnd::Lf, CXmlStreamWriter::LineEnd::CrLf }) {
            for (size_t buffer : { size_t(1), size_t(2), size_t(7), size_t(4096), CXmlStreamWriter::kBufferBytes }) {
                SCOPED_TRACE(buffer);
                CXmlStringOutput text;
                CXmlStreamWriter out(text, lineEnd, buffer);
                CBothWriters both(out);
                script.write(both);
                ASSERT_TRUE(out.Flush());
                const std::string printed = both.Printed();
                EXPECT_EQ(text.m_text, lineEnd == CXmlStreamWriter::LineEnd::Lf ? printed : WithCrLf(printed));
            }
        }
    }
}

// Hands out pieces to a limit, then refuses.
class CFillingOutput : public IXmlOutput {
public:
    explicit CFillingOutput(size_t limit)
        : m_limit(limit)
    {
    }
    bool Put(const char* data, size_t size) override
    {
        m_sizes.push_back(size);
        if (m_text.size() + size > m_limit)
            return false;
        m_text.append(data, size);
        return true;
    }
    size_t m_limit;
    std::string m_text;
    std::vector<size_t> m_sizes;
};

TEST(XmlStreamWriter, PutsWholeBuffersAndStopsAtTheFirstRefusal)
{
    CFillingOutput output(250);
    CXmlStreamWriter out(output, CXmlStreamWriter::LineEnd::CrLf, 100);
    out.Declaration();
    out.Open("Root");
    for (int i = 0; i < 50; ++i) {
        out.Open("Item");
        out.Attribute("n", i);
        out.Close();
    }
    out.Close();
    EXPECT_FALSE(out.Flush());
    EXPECT_TRUE(out.Failed());
    // Two whole pieces went out; the third was refused and nothing followed.
    ASSERT_EQ(output.m_sizes.size(), 3u);
    EXPECT_EQ(output.m_sizes[0], 100u);
    EXPECT_EQ(output.m_sizes[1], 100u);
    EXPECT_EQ(output.m_text.size(), 200u);
}

} // namespace
