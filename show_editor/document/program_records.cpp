// The colour-effect element: also the texture of a colourful text and the
// colour effect of an older project's segment.
#include "program_records.h"

#include "program_record_values.h"
#include "xml_values.h"

using tinyxml2::XMLElement;

// A null program writes nothing, so no empty Program element is left in the output.
void WriteColorEffectProgram(CXmlStreamWriter& out, ProgramColorEffect* program)
{
    if (program == nullptr)
        return;
    out.Open("Program");
    // The kind number is written first so that ReadColorEffectProgram can turn away another kind's
    // element before it takes any value.
    out.Attribute("ProgramType", static_cast<int>(PROGRAM_TYPE_COLOR_EFFECT));
    out.Attribute("PTYPE_EFFECT", program->m_style);
    SetFixed2Attribute(out, "PROP_VIEW_FACTOR", program->m_zoomFactor);
    SetProgramFrameAttributes(out, program);
    out.Attribute("PROP_PROG_FADEIN_TIME", program->m_fadeInTime);
    out.Attribute("PROP_PROG_FADEOUT_TIME", program->m_fadeOutTime);
    out.Attribute("PROP_PROG_MIRROR", program->m_mirror);
    // Without a node record NodeNameOf gives an empty text, so the attribute is still written,
    // empty.
    SetStringAttribute(out, "PROP_NODE_NAME", NodeNameOf(program->m_pNode));
    // Each colour template becomes its own ColorContent child that holds its change mode and one
    // Content element per colour; ReadColorEffectProgram turns each one back into a new template,
    // in the same order.
    for (INT_PTR i = 0; i < program->m_templates.GetSize(); ++i) {
        const ColorTemplate* colorTemplate = program->m_templates[i];
        out.Open("ColorContent");
        out.Attribute("PROP_COLOR_CHANGEMODE", colorTemplate->m_changeMode);
        AppendColorContents(out, colorTemplate->m_colors);
        out.Close();
    }
    out.Close();
}

void ReadColorEffectProgram(const XMLElement* element, ProgramColorEffect* program)
{
    if (element == nullptr || program == nullptr)
        return;
    const char* type = NonEmptyAttribute(element, "ProgramType");
    if (type == nullptr || XmlTextToInt(type) != PROGRAM_TYPE_COLOR_EFFECT)
        return; // another kind's element: the program stays as it was
    program->m_programType = PROGRAM_TYPE_COLOR_EFFECT;
    ReadIntAttribute(element, "PTYPE_EFFECT", program->m_style);
    ReadFloatAttribute(element, "PROP_VIEW_FACTOR", program->m_zoomFactor);
    ReadProgramFrameAttributes(element, program);
    // Unlike the style and zoom, which keep their earlier values when missing, the fade times and
    // the mirror flag fall back to 0.
    if (!ReadIntAttribute(element, "PROP_PROG_FADEIN_TIME", program->m_fadeInTime))
        program->m_fadeInTime = 0;
    if (!ReadIntAttribute(element, "PROP_PROG_FADEOUT_TIME", program->m_fadeOutTime))
        program->m_fadeOutTime = 0;
    if (!ReadIntAttribute(element, "PROP_PROG_MIRROR", program->m_mirror))
        program->m_mirror = 0;
    if (program->m_pNode != nullptr)
        ReadStringAttribute(element, "PROP_NODE_NAME", program->m_pNode->m_name);
    // Clamped only after every frame attribute is read, so a missing attribute is checked with the
    // value it kept.
    ClampProgramFrames(program);

    for (const XMLElement* child = element->FirstChildElement("ColorContent"); child != nullptr;
         child = child->NextSiblingElement("ColorContent")) {
        // Templates are appended after any the program already holds; a ColorContent without a
        // change mode keeps the ColorTemplate default.
        auto* colorTemplate = new ColorTemplate;
        ReadIntAttribute(child, "PROP_COLOR_CHANGEMODE", colorTemplate->m_changeMode);
        ReadColorContents(child, colorTemplate->m_colors);
        program->m_templates.Add(colorTemplate);
    }
}
