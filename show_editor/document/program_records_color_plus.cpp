// The Zazez Urad elements: the program with its items, each item's colour
// stops, and the random-block settings of style 36.
#include "program_records.h"

#include "program_record_values.h"
#include "project_file.h"
#include "xml_values.h"

#include <cstring>

using tinyxml2::XMLElement;

void WriteColorPlusProgram(CXmlStreamWriter& out, ProgramColorEffectPlusArray* program, const CString&)
{
    if (program == nullptr)
        return;
    out.Open("Program");
    out.Attribute("ProgramType", static_cast<int>(PROGRAM_TYPE_COLOR_PLUS));
    // The original frame count, tiles and start and end frames are written one by one instead of
    // through SetProgramFrameAttributes, so this kind gets no speed attributes.
    SetUnsignedAttribute(out, "PROP_PROG_ORGFRAME", program->m_orgFrames);
    // A preset's working copy has no node record.
    SetStringAttribute(out, "PROP_NODE_NAME",
        program->m_pNode != nullptr ? program->m_pNode->m_name : CString(L"ColorEffectPlusArray"));
    SetUnsignedAttribute(out, "PROP_PROG_VTILE", program->m_vTiles);
    SetUnsignedAttribute(out, "PROP_PROG_HTILE", program->m_hTiles);
    SetUnsignedAttribute(out, "PROP_PROG_SFRAME", program->m_startFrame);
    SetUnsignedAttribute(out, "PROP_PROG_EFRAME", program->m_endFrame);
    // Items go in as nested Program elements in array order; ReadColorPlusProgram reads them back
    // from the Program children.
    for (INT_PTR i = 0; i < program->m_items.GetSize(); ++i)
        WriteColorPlusItem(out, program->m_items[i], CString());
    out.Close();
}

void ReadColorPlusProgram(const CString&, ProgramColorEffectPlusArray* program, const XMLElement* element)
{
    if (element == nullptr || program == nullptr)
        return;
    const char* type = NonEmptyAttribute(element, "ProgramType");
    if (type == nullptr)
        return;
    // This is set as soon as the element has a ProgramType, before its kind is checked, so an
    // element of another kind still leaves the type at 0 and adds no items.
    program->m_programType = 0; // Zazez Urad programs carry 0 in memory
    if (XmlTextToInt(type) != PROGRAM_TYPE_COLOR_PLUS)
        return;
    ReadIntAttribute(element, "PROP_PROG_ORGFRAME", program->m_orgFrames);
    if (program->m_pNode != nullptr)
        ReadStringAttribute(element, "PROP_NODE_NAME", program->m_pNode->m_name);
    ReadIntAttribute(element, "PROP_PROG_SFRAME", program->m_startFrame);
    ReadIntAttribute(element, "PROP_PROG_EFRAME", program->m_endFrame);
    ReadIntAttribute(element, "PROP_PROG_HTILE", program->m_hTiles);
    ReadIntAttribute(element, "PROP_PROG_VTILE", program->m_vTiles);
    ClampProgramFrames(program);

    // The program's length is the sum of its items' frames: items that would
    // take it past the frame limit are left out, as are items past the count limit.
    long long totalFrames = 0;
    // The frames of items already present count too, so repeated reads into one program share one
    // limit; the sum is a long long so that adding many items cannot overflow.
    for (INT_PTR i = 0; i < program->m_items.GetSize(); ++i)
        totalFrames += program->m_items[i]->m_orgFrames;
    for (const XMLElement* child = element->FirstChildElement("Program"); child != nullptr;
         child = child->NextSiblingElement("Program")) {
        // Checked before each item is made, so the program ends with at most kMaxColorPlusItems
        // items, counting the ones it already had.
        if (program->m_items.GetSize() >= kMaxColorPlusItems)
            break;
        auto* item = new ProgramColorEffectPlus;
        item->m_programType = 0;
        ReadColorPlusItem(child, item, CString());
        // The first item that does not fit is deleted and ends the reading, so later and shorter
        // items are not read either. For example, with 100 frames already held, an item is kept
        // only while 100 plus its frames stay within kMaxFrameCount.
        if (totalFrames + item->m_orgFrames > kMaxFrameCount) {
            delete item;
            break;
        }
        totalFrames += item->m_orgFrames;
        program->m_items.Add(item);
    }
}

void WriteColorPlusItem(CXmlStreamWriter& out, ProgramColorEffectPlus* item, const CString&)
{
    if (item == nullptr)
        return;
    out.Open("Program");
    out.Attribute("ProgramType", static_cast<int>(PROGRAM_TYPE_COLOR_PLUS_ITEM));
    out.Attribute("PTYPE_EFFECT", item->m_style);
    SetProgramFrameAttributes(out, item);
    out.Attribute("PROP_PROG_FADEIN_TIME", item->m_fadeInTime);
    out.Attribute("PROP_PROG_FADEOUT_TIME", item->m_fadeOutTime);
    out.Attribute("PROP_PROG_MIRROR", item->m_mirror);
    SetUnsignedAttribute(out, "PROP_COLOR_COUNT", item->m_colorCount);
    out.Attribute("PROP_STEP_LEN", item->m_stepLength);
    out.Attribute("PROP_REPEATE_COUNT", item->m_repeatCount);
    if (item->m_pNode != nullptr)
        SetStringAttribute(out, "PROP_NODE_NAME", item->m_pNode->m_name);
    // The strips are stored as one run of stops: their boundaries and names are not kept.
    for (INT_PTR s = 0; s < item->m_strips.GetSize(); ++s) {
        const ColorTemplateArrayEx* strip = item->m_strips[s];
        for (INT_PTR i = 0; i < strip->m_stops.GetSize(); ++i) {
            const ColorTemplateEx* stop = strip->m_stops[i];
            out.Open("ColorContent");
            out.Attribute("PROP_COLOR_CHANGEMODE", stop->m_mode);
            // Each stop's width goes in its own PROP_COLOR_COUNT, which is separate from the
            // item's colour count written above.
            out.Attribute("PROP_COLOR_COUNT", stop->m_width);
            AppendColorContents(out, stop->m_colors);
            out.Close();
        }
    }
    // Only random-block items carry a RandomAnimation child; a null record from GetRandomAnimation
    // writes nothing.
    if (item->m_style == ProgramColorEffectPlus::STYLE_RANDOM_BLOCKS)
        WriteRandomAnimation(item->GetRandomAnimation(), out);
    out.Close();
}

void ReadColorPlusItem(const XMLElement* element, ProgramColorEffectPlus* item, const CString&)
{
    if (element == nullptr || item == nullptr)
        return;
    // The style is read first because the child loop below takes a RandomAnimation only for the
    // random-block style.
    ReadIntAttribute(element, "PTYPE_EFFECT", item->m_style);
    ReadProgramFrameAttributes(element, item);
    // Fade times and mirror fall back to 0 when missing; the style and frame values keep what the
    // item had.
    if (!ReadIntAttribute(element, "PROP_PROG_FADEIN_TIME", item->m_fadeInTime))
        item->m_fadeInTime = 0;
    if (!ReadIntAttribute(element, "PROP_PROG_FADEOUT_TIME", item->m_fadeOutTime))
        item->m_fadeOutTime = 0;
    if (!ReadIntAttribute(element, "PROP_PROG_MIRROR", item->m_mirror))
        item->m_mirror = 0;
    // Truncated reads, so "12.7" gives 12 and "1e2" gives 100; of these three, only the colour
    // count is then limited to 0..kMaxStripWidth.
    ReadTruncatedAttribute(element, "PROP_COLOR_COUNT", item->m_colorCount);
    ReadTruncatedAttribute(element, "PROP_STEP_LEN", item->m_stepLength);
    ReadTruncatedAttribute(element, "PROP_REPEATE_COUNT", item->m_repeatCount);
    item->m_colorCount = ClampInt(item->m_colorCount, 0, kMaxStripWidth);
    ClampProgramFrames(item);

    auto* strip = new ColorTemplateArrayEx;
    // Every child is visited in document order; children with other names are skipped.
    for (const XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const char* name = child->Name();
        if (std::strcmp(name, "ColorContent") == 0) {
            auto* stop = new ColorTemplateEx;
            ReadIntAttribute(child, "PROP_COLOR_CHANGEMODE", stop->m_mode);
            // The stop's width is read as a plain integer, not truncated, and is then limited to
            // 0..kMaxStripWidth.
            ReadIntAttribute(child, "PROP_COLOR_COUNT", stop->m_width);
            stop->m_width = ClampInt(stop->m_width, 0, kMaxStripWidth);
            ReadColorContents(child, stop->m_colors);
            strip->m_stops.Add(stop);
        } else if (std::strcmp(name, "RandomAnimation") == 0
            && item->m_style == ProgramColorEffectPlus::STYLE_RANDOM_BLOCKS) {
            // A local record is filled from the child and handed to SetRandomAnimation, which
            // applies it to the item.
            RandomAnimation record;
            ReadRandomAnimation(&record, child);
            ProgramColorEffectPlus::SetRandomAnimation(item, &record);
        }
    }
    // Always one strip, also an empty one.
    item->m_strips.Add(strip);
}

void WriteRandomAnimation(const RandomAnimation* record, CXmlStreamWriter& out)
{
    if (record == nullptr)
        return;
    // These six attributes are read back by ReadRandomAnimation, which replaces non-positive
    // sizes, span and count with 1.
    out.Open("RandomAnimation");
    out.Attribute("PROP_RANDANI_BLOCKW", record->m_blockWidth);
    out.Attribute("PROP_RANDANI_BLOCKH", record->m_blockHeight);
    out.Attribute("PROP_RANDANI_LIGTENTYPE", record->m_lightingType);
    out.Attribute("PROP_RANDANI_CHANGESPAN", record->m_changeSpan);
    out.Attribute("PROP_RANDANI_DOTSHAPE", record->m_dotShape);
    out.Attribute("PROP_RANDANI_DOTCNT", record->m_dotCount);
    out.Close();
}

void ReadRandomAnimation(RandomAnimation* record, const XMLElement* element)
{
    if (record == nullptr || element == nullptr)
        return;
    // Sizes, span and count must be positive: the renderer divides by them.
    auto positive = [element](const char* name) {
        // The value starts at 1, so a missing attribute gives 1, and so do 0 and negative values
        // such as "-3".
        int value = 1;
        ReadIntAttribute(element, name, value);
        return value > 0 ? value : 1;
    };
    // A missing attribute gives 0 instead of the record's earlier value, because every field of
    // the record is overwritten.
    auto orZero = [element](const char* name) {
        int value = 0;
        ReadIntAttribute(element, name, value);
        return value;
    };
    record->m_blockWidth = positive("PROP_RANDANI_BLOCKW");
    record->m_blockHeight = positive("PROP_RANDANI_BLOCKH");
    record->m_lightingType = orZero("PROP_RANDANI_LIGTENTYPE");
    record->m_changeSpan = positive("PROP_RANDANI_CHANGESPAN");
    record->m_dotShape = orZero("PROP_RANDANI_DOTSHAPE");
    // Clamped to 1..kMaxRandomDots, so "250000" reads as 100000 and "0" as 1.
    record->m_dotCount = ClampInt(positive("PROP_RANDANI_DOTCNT"), 1, kMaxRandomDots);
}
