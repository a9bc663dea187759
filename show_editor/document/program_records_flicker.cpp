// The flicker-star element and the stars rebuilt after reading it.
#include "program_records.h"

#include "program_record_values.h"
#include "xml_values.h"

#include <cstdlib>

using tinyxml2::XMLElement;

void WriteFlickerStarProgram(CXmlStreamWriter& out, CEFlickerStar* program, const CString&)
{
    if (program == nullptr)
        return;
    out.Open("Program");
    out.Attribute("ProgramType", static_cast<int>(PROGRAM_TYPE_FLICKER_STAR));
    // The frame count goes in CE_FRAMES instead of the shared frame attributes;
    // ReadFlickerStarProgram takes it as both the original frame count and the end frame.
    SetUnsignedAttribute(out, "CE_FRAMES", program->m_orgFrames);
    // Both colours are written as unsigned integers and read back with ReadColorAttribute.
    out.Attribute("FLICKERSTAR_BACKCOLOR", static_cast<unsigned>(program->m_backgroundColor));
    out.Attribute("FLICKERSTAR_STARTCOLOR", static_cast<unsigned>(program->m_starColor));
    out.Attribute("FLICKERSTAR_SPEED", program->m_speed);
    out.Attribute("FLICKERSTAR_PLAYTIME", program->m_playTime);
    SetUnsignedAttribute(out, "FLICKERSTAR_STARNUMS", program->m_starCount);
    out.Attribute("FLICKERSTAR_SHAPE", static_cast<int>(program->m_shape));
    out.Attribute("FLICKERSTAR_SIZE", static_cast<int>(program->m_size));
    out.Attribute("FLICKERSTAR_RAND_START_COLOR", program->m_randomStartColor);
    out.Attribute("FLICKERSTAR_MIN_BRIGHT", static_cast<int>(program->m_minBrightness));
    out.Attribute("FLICKERSTAR_MAX_BRIGHT", static_cast<int>(program->m_maxBrightness));
    out.Close();
}

void ReadFlickerStarProgram(const XMLElement* element, CEFlickerStar* program, const CString&)
{
    if (element == nullptr || program == nullptr)
        return;
    // The end frame follows the frame count only when CE_FRAMES is present; without it, both keep
    // their values.
    if (ReadIntAttribute(element, "CE_FRAMES", program->m_orgFrames))
        program->m_endFrame = program->m_orgFrames;
    ReadColorAttribute(element, "FLICKERSTAR_BACKCOLOR", program->m_backgroundColor);
    ReadColorAttribute(element, "FLICKERSTAR_STARTCOLOR", program->m_starColor);
    ReadFloatAttribute(element, "FLICKERSTAR_SPEED", program->m_speed);
    ReadFloatAttribute(element, "FLICKERSTAR_PLAYTIME", program->m_playTime);
    ReadIntAttribute(element, "FLICKERSTAR_STARNUMS", program->m_starCount);
    // A missing attribute gives the fallback, not the program's earlier value: shape 0, size 1,
    // brightness 0.
    auto byteOr = [element](const char* name, BYTE fallback) {
        BYTE value = fallback;
        ReadByteAttribute(element, name, value);
        return value;
    };
    program->m_shape = byteOr("FLICKERSTAR_SHAPE", 0);
    program->m_size = byteOr("FLICKERSTAR_SIZE", 1);
    if (!ReadIntAttribute(element, "FLICKERSTAR_RAND_START_COLOR", program->m_randomStartColor))
        program->m_randomStartColor = 0;
    program->m_minBrightness = byteOr("FLICKERSTAR_MIN_BRIGHT", 0);
    program->m_maxBrightness = byteOr("FLICKERSTAR_MAX_BRIGHT", 0);
    program->m_starCount = ClampInt(program->m_starCount, 0, kMaxFlickerStars);
    ClampProgramFrames(program);
    // The stars depend on the star count and the random-colour flag, so they are rebuilt only
    // after both are read and the count is clamped.
    RebuildFlickerStars(program);
}

void RebuildFlickerStars(CEFlickerStar* program)
{
    if (program == nullptr)
        return;
    // The count is clamped here as well, so a star count set outside the reader is bounded too.
    const int count = ClampInt(program->m_starCount, 0, kMaxFlickerStars);
    program->m_phases.RemoveAll();
    program->m_startPoints.RemoveAll();
    // MFC's SetSize(0, count) leaves the arrays empty and sets their growth step to count, so the
    // Adds below allocate once.
    program->m_phases.SetSize(0, count);
    program->m_startPoints.SetSize(0, count);

    // A fixed seed gives every program the same phase for its star at each index; each phase is
    // rand() % 255, in 0..254.
    std::srand(255);
    for (int i = 0; i < count; ++i)
        program->m_phases.Add(static_cast<WORD>(std::rand() % 255));

    // A second fixed seed is used for the points; with random start colours, three extra draws per
    // star shift the sequence, so stars after the first get other positions than without them.
    std::srand(250);
    for (int i = 0; i < count; ++i) {
        StartPoint point;
        // x falls in 0..199 and y in 0..49.
        point.m_x = std::rand() % 200;
        point.m_y = std::rand() % 50;
        if (program->m_randomStartColor != 0) {
            const int r1 = std::rand() % 255;
            const int r2 = std::rand() % 255;
            const int r3 = std::rand() % 255;
            // The first draw goes to the high byte and the third to the low byte: r1 = 1, r2 = 2,
            // r3 = 3 give 0x010203, which a COLORREF reads as red 3, green 2, blue 1.
            point.m_color = static_cast<COLORREF>(r3 + r2 * 256 + r1 * 65536);
        } else {
            point.m_color = program->m_starColor;
        }
        program->m_startPoints.Add(point);
    }
}
