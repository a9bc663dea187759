// Reading and writing the colour template files.
#include "template_files.h"

#include "program_record_values.h"
#include "program_records.h"
#include "project_file_io.h"
#include "xml_stream_writer.h"
#include "xml_values.h"

#include <tinyxml2.h>

#include <string>

using tinyxml2::XMLElement;

namespace {

bool LoadXmlFile(const CString& path, tinyxml2::XMLDocument& doc)
{
    std::string bytes;
    // Files over kMaxTemplateFileBytes, unreadable files and files that fail to parse all yield
    // false.
    if (!ReadWholeFile(path, bytes, kMaxTemplateFileBytes))
        return false;
    return doc.Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS;
}

// Replaces path with the declaration and the root of the given name, whose
// content `write` writes.
bool WriteTemplateFile(const CString& path, const char* rootName, const std::function<void(CXmlStreamWriter&)>& write)
{
    return WriteXmlFileReplacing(path, [&](CXmlStreamWriter& out) {
        out.Declaration();
        out.Open(rootName);
        write(out);
        out.Close();
    });
}

int ElementTextToInt(const XMLElement* element)
{
    // A null element passes null text on to XmlTextToInt.
    return XmlTextToInt(element != nullptr ? element->GetText() : nullptr);
}

} // namespace

// The format is read by position, not by name: the root's first child holds the change mode, its
// next sibling holds one child per colour. The function returns the number of templates added, 0
// or 1. The list takes the new template.
int ParseColorTemplateFile(const CString& path, ColorTemplateList& templates)
{
    tinyxml2::XMLDocument doc;
    if (!LoadXmlFile(path, doc))
        return 0;
    const XMLElement* root = doc.FirstChildElement();
    const XMLElement* mode = root != nullptr ? root->FirstChildElement() : nullptr;
    if (mode == nullptr)
        return 0;
    auto* colorTemplate = new ColorTemplate;
    colorTemplate->m_changeMode = ElementTextToInt(mode);
    // Without a colours element, the template is still added, with no colours.
    if (const XMLElement* colors = mode->NextSiblingElement()) {
        for (const XMLElement* color = colors->FirstChildElement(); color != nullptr;
             color = color->NextSiblingElement())
            colorTemplate->m_colors.Add(XmlTextToColor(color->GetText()));
    }
    templates.Add(colorTemplate);
    return 1;
}

// Adds one template per ColorContent element, after those already in the list. A file that cannot
// be loaded adds nothing and reports nothing.
void ReadColorTemplateFile(const CString& path, ColorTemplateList& templates)
{
    tinyxml2::XMLDocument doc;
    if (!LoadXmlFile(path, doc))
        return;
    const XMLElement* root = doc.FirstChildElement();
    if (root == nullptr)
        return;
    for (const XMLElement* content = root->FirstChildElement("ColorContent"); content != nullptr;
         content = content->NextSiblingElement("ColorContent")) {
        auto* colorTemplate = new ColorTemplate;
        ReadIntAttribute(content, "PROP_COLOR_CHANGEMODE", colorTemplate->m_changeMode);
        ReadColorContents(content, colorTemplate->m_colors);
        templates.Add(colorTemplate);
    }
}

bool WriteColorTemplateFile(const CString& path, const ColorTemplateList& templates)
{
    // An empty list writes no file. A list holding only null entries writes a root with no
    // content.
    if (templates.GetSize() == 0)
        return false;
    return WriteTemplateFile(path, "ColorTemplate", [&](CXmlStreamWriter& out) {
        for (INT_PTR i = 0; i < templates.GetSize(); ++i) {
            const ColorTemplate* colorTemplate = templates[i];
            if (colorTemplate == nullptr)
                continue;
            out.Open("ColorContent");
            out.Attribute("PROP_COLOR_CHANGEMODE", colorTemplate->m_changeMode);
            AppendColorContents(out, colorTemplate->m_colors);
            out.Close();
        }
    });
}

bool WriteColorPlusFile(const CString& path, ProgramColorEffectPlusArray* program)
{
    if (program == nullptr || program->m_items.GetSize() == 0)
        return false;
    // The plus program is written under its own root name. The empty CString is passed through to
    // WriteColorPlusProgram.
    return WriteTemplateFile(
        path, "ColorEffectPlusArray", [&](CXmlStreamWriter& out) { WriteColorPlusProgram(out, program, CString()); });
}

bool ReadColorPlusFile(const CString& path, ProgramColorEffectPlusArray* program)
{
    if (program == nullptr)
        return false;
    tinyxml2::XMLDocument doc;
    if (!LoadXmlFile(path, doc))
        return false;
    const XMLElement* root = doc.FirstChildElement();
    // Without a root this still returns true. The root's first child element is handed on even
    // when it is null.
    if (root != nullptr)
        ReadColorPlusProgram(CString(), program, root->FirstChildElement());
    return true;
}

bool WriteCustomBarFile(const CString& path, const ColorTemplateArrayEx* strip)
{
    if (strip == nullptr || strip->m_stops.GetSize() == 0)
        return false;
    // The strip file shares the root name of the plus file. Its entries carry PROP_COLOR_COUNT
    // beside the mode.
    return WriteTemplateFile(path, "ColorEffectPlusArray", [&](CXmlStreamWriter& out) {
        for (INT_PTR i = 0; i < strip->m_stops.GetSize(); ++i) {
            const ColorTemplateEx* stop = strip->m_stops[i];
            if (stop == nullptr)
                continue;
            out.Open("ColorContent");
            out.Attribute("PROP_COLOR_CHANGEMODE", stop->m_mode);
            out.Attribute("PROP_COLOR_COUNT", stop->m_width);
            AppendColorContents(out, stop->m_colors);
            out.Close();
        }
    });
}

bool ReadCustomBarFile(const CString& path, ColorTemplateArrayEx* strip)
{
    if (strip == nullptr)
        return false;
    tinyxml2::XMLDocument doc;
    if (!LoadXmlFile(path, doc))
        return false;
    const XMLElement* root = doc.FirstChildElement();
    // A document without a root counts as read, with no stops added.
    if (root == nullptr)
        return true;
    for (const XMLElement* content = root->FirstChildElement("ColorContent"); content != nullptr;
         content = content->NextSiblingElement("ColorContent")) {
        auto* stop = new ColorTemplateEx;
        ReadIntAttribute(content, "PROP_COLOR_CHANGEMODE", stop->m_mode);
        ReadIntAttribute(content, "PROP_COLOR_COUNT", stop->m_width);
        // Example: a stored width of -5 becomes 0, and anything above kMaxStripWidth becomes
        // kMaxStripWidth.
        stop->m_width = ClampInt(stop->m_width, 0, kMaxStripWidth);
        ReadColorContents(content, stop->m_colors);
        // Stops are appended after any the strip already holds, and the strip takes ownership of
        // each new stop.
        strip->m_stops.Add(stop);
    }
    return true;
}
