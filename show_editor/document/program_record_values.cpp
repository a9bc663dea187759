// Shared pieces of the program elements and template files.
#include "program_record_values.h"

#include "project_file.h"
#include "xml_values.h"

#include <cmath>
#include <cstdio>

// Writes the same attribute names that ReadProgramFrameAttributes reads, so a program survives a
// save and an open.
void SetProgramFrameAttributes(CXmlStreamWriter& out, const Program* program)
{
    SetUnsignedAttribute(out, "PROP_PROG_ORGFRAME", program->m_orgFrames);
    SetUnsignedAttribute(out, "PROP_PROG_VTILE", program->m_vTiles);
    SetUnsignedAttribute(out, "PROP_PROG_HTILE", program->m_hTiles);
    SetUnsignedAttribute(out, "PROP_PROG_SFRAME", program->m_startFrame);
    SetUnsignedAttribute(out, "PROP_PROG_EFRAME", program->m_endFrame);
    out.Attribute("PROP_PROG_SSPEED", program->m_startSpeed);
    out.Attribute("PROP_PROG_ESPEED", program->m_endSpeed);
}

void ReadProgramFrameAttributes(const tinyxml2::XMLElement* element, Program* program)
{
    ReadIntAttribute(element, "PROP_PROG_ORGFRAME", program->m_orgFrames);
    ReadIntAttribute(element, "PROP_PROG_VTILE", program->m_vTiles);
    ReadIntAttribute(element, "PROP_PROG_HTILE", program->m_hTiles);
    ReadIntAttribute(element, "PROP_PROG_SFRAME", program->m_startFrame);
    ReadIntAttribute(element, "PROP_PROG_EFRAME", program->m_endFrame);
    ReadFloatAttribute(element, "PROP_PROG_SSPEED", program->m_startSpeed);
    ReadFloatAttribute(element, "PROP_PROG_ESPEED", program->m_endSpeed);
}

// Holds the counts read from a file: frames and fades to 0..kMaxFrameCount, tiles to 1..kMaxTiles.
// Example: a start frame of -5 becomes 0, and 0 tiles become 1.
void ClampProgramFrames(Program* program)
{
    program->m_orgFrames = ClampInt(program->m_orgFrames, 0, kMaxFrameCount);
    program->m_startFrame = ClampInt(program->m_startFrame, 0, kMaxFrameCount);
    program->m_endFrame = ClampInt(program->m_endFrame, 0, kMaxFrameCount);
    program->m_vTiles = ClampInt(program->m_vTiles, 1, kMaxTiles);
    program->m_hTiles = ClampInt(program->m_hTiles, 1, kMaxTiles);
    program->m_fadeInTime = ClampInt(program->m_fadeInTime, 0, kMaxFrameCount);
    program->m_fadeOutTime = ClampInt(program->m_fadeOutTime, 0, kMaxFrameCount);
}

CString NodeNameOf(const NodeInfo* node)
{
    // A program without a node gives an empty name.
    return node != nullptr ? node->m_name : CString();
}

void SetFixed2Attribute(CXmlStreamWriter& out, const char* name, float value)
{
    char buffer[64];
    // Two decimals: 0.5 is written as "0.50".
    std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
    out.Attribute(name, buffer);
}

void AppendColorContents(CXmlStreamWriter& out, const ColorList& colors)
{
    for (INT_PTR i = 0; i < colors.GetSize(); ++i) {
        char text[16];
        // Six hex digits at least: 255 gives "0x0000FF". Any 32-bit value, "0xFFFFFFFF" at most,
        // fits in 16 bytes.
        const int length = std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colors[i]));
        out.Open("Content");
        out.Text(text, static_cast<size_t>(length));
        out.Close();
    }
}

void ReadColorContents(const tinyxml2::XMLElement* parent, ColorList& colors)
{
    // Appends to colors without clearing them first.
    for (const tinyxml2::XMLElement* content = parent->FirstChildElement("Content"); content != nullptr;
         content = content->NextSiblingElement("Content"))
        colors.Add(XmlTextToColor(content->GetText()));
}

// False, with field unchanged, when the attribute is missing or empty. Otherwise the number is
// truncated toward zero and held to int's range. Example: "2.9" gives 2, "-2.9" gives -2, and
// "1e12" gives 2147483647.
bool ReadTruncatedAttribute(const tinyxml2::XMLElement* element, const char* name, int& field)
{
    const char* value = NonEmptyAttribute(element, name);
    if (value == nullptr)
        return false;
    const double number = std::trunc(XmlTextToDouble(value));
    field = number >= 2147483647.0 ? 2147483647 : (number <= -2147483648.0 ? (-2147483647 - 1) : int(number));
    return true;
}
