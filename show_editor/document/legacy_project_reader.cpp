// Reading project files of the older format into legacy segment records.
#include "legacy_project_reader.h"

#include "ExeFolder.h"
#include "program_color_effect.h"
#include "program_colorful_words.h"
#include "program_record_values.h"
#include "program_records.h"
#include "program_video.h"
#include "project_file.h"
#include "project_file_elements.h"
#include "project_file_io.h"
#include "xml_values.h"

#include <cstring>
#include <string>

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

namespace {

// Exact, case-sensitive match: strcmp gives 0 only when both texts are the same, so "segment" does
// not match "Segment".
bool NameIs(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

// Counts every Segment element under every Segments element of the root. Example: two Segments
// groups holding 3 and 4 give 7. ReadLegacyProjectFile checks this sum before it makes any record.
int CountSegmentElements(const XMLElement* root)
{
    int count = 0;
    for (const XMLElement* child = root->FirstChildElement("Segments"); child != nullptr;
         child = child->NextSiblingElement("Segments")) {
        for (const XMLElement* segment = child->FirstChildElement("Segment"); segment != nullptr;
             segment = segment->NextSiblingElement("Segment"))
            ++count;
    }
    return count;
}

// A later program of the same role replaces the earlier one.
template <class Slot, class Kind> void PutInSlot(Slot*& slot, Kind* program)
{
    // The slot owns its program, so the earlier one is deleted before it is replaced. On an empty
    // slot, deleting null does nothing.
    delete slot;
    slot = program;
}

// Fills the record's segment info from the element's attributes, then its programs from the
// Program children. The project settings come in too, because a media program without a file takes
// its frames off the project's total.
void ReadLegacySegment(SegmentGourp* record, const XMLElement* element, ProjSet& settings, const CString& folder)
{
    SegmentInfo* info = record->m_pSegmentInfo;
    for (const XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        const char* name = a->Name();
        const char* value = a->Value();
        // An empty attribute is skipped, so its field keeps the value it had and "" is never read
        // as a number.
        if (value == nullptr || *value == '\0')
            continue;
        // The segment's total is held to 0..kMaxFrameCount, the same bound every count of the file
        // is held to.
        if (NameIs(name, "PROP_SEG_NAME"))
            info->m_number = XmlTextToInt(value);
        else if (NameIs(name, "PROP_SEG_TFRAME"))
            info->m_totalFrames = ClampInt(XmlTextToInt(value), 0, kMaxFrameCount);
        else if (NameIs(name, "PROP_SEG_TIMEPLAY")) {
            // The decoded bytes are bounded by the size of m_timePlay. The flag records that the
            // file carried the field.
            DecodeBase64Record(value, &info->m_timePlay, sizeof(info->m_timePlay));
            record->m_timePlayRead = true;
        }
    }
    const bool withResource = settings.m_withResource != 0;
    for (const XMLElement* child = element->FirstChildElement("Program"); child != nullptr;
         child = child->NextSiblingElement("Program")) {
        // A Program element without a ProgramType is skipped.
        const char* typeText = NonEmptyAttribute(child, "ProgramType");
        if (typeText == nullptr)
            continue;
        switch (XmlTextToInt(typeText)) {
        case PROGRAM_TYPE_MEDIA: {
            auto* video = new ProgramVideo;
            video->m_programType = PROGRAM_TYPE_MEDIA;
            ReadVideoProgram(child, video, folder, withResource);
            // The frames are bounded before the subtraction below uses them.
            ClampProgramFrames(video);
            // Example: a segment of 500 frames holding a fileless video of 200 drops to 300. A
            // fileless video of 800 leaves 0, not a negative count.
            if (video->m_filePath.IsEmpty()) {
                // Nothing to play: its frames go from the segment and the project.
                info->m_totalFrames = ClampInt(info->m_totalFrames - video->m_orgFrames, 0, kMaxFrameCount);
                settings.m_totalFrames = ClampInt(settings.m_totalFrames - video->m_orgFrames, 0, kMaxFrameCount);
                delete video;
            } else {
                PutInSlot(record->m_pProgram, video);
            }
            break;
        }
        // This effect goes into the same slot as a media program, so of the two, the one later in
        // the file stays.
        case PROGRAM_TYPE_COLOR_EFFECT: {
            auto* effect = new ProgramColorEffect;
            ReadColorEffectProgram(child, effect);
            PutInSlot(record->m_pProgram, effect);
            break;
        }
        case PROGRAM_TYPE_COLORFUL_WORDS: {
            auto* words = new ProgramColorFulWords;
            words->m_programType = PROGRAM_TYPE_COLORFUL_WORDS;
            ReadWordsProgram(child, words);
            ClampProgramFrames(words);
            // Words have a slot of their own, so they sit beside a video or an effect.
            PutInSlot(record->m_pWords, words);
            break;
        }
        default:
            break; // no kind of the older format
        }
    }
}

} // namespace

// The folder beside the project, named after the file up to its first dot. Example:
// "C:\Shows\gala.v2.prj" gives "C:\Shows\gala\". A path without a backslash gives slash = -1, so
// "gala.prj" gives "gala\".
CString LegacyResourceFolder(const CString& projectPath)
{
    const int slash = projectPath.ReverseFind(L'\\');
    CString name = projectPath.Mid(slash + 1);
    const int dot = name.Find(L'.');
    if (dot >= 0)
        name = name.Left(dot);
    return projectPath.Left(slash + 1) + name + L"\\";
}

// Any failure to read or parse returns before settings or segments change.
void ReadLegacyProjectFile(LegacySegmentList& segments, const CString& path, ProjSet& settings)
{
    tinyxml2::XMLDocument doc;
    {
        // The inner block frees the file's bytes once parsed; the tinyxml2 document keeps its own
        // copy.
        std::string bytes;
        if (!ReadWholeFile(path, bytes, kMaxProjectFileBytes))
            return;
        if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
            return;
    }
    const XMLElement* root = doc.FirstChildElement();
    // Files with too many segments are refused whole, before the settings are touched.
    if (root == nullptr || CountSegmentElements(root) > kMaxSegments)
        return;
    const CString folder = LegacyResourceFolder(path);
    // The layout is the file's: what it carries, or none.
    settings.m_layoutBytes.clear();
    settings.m_pixelMapText.clear();
    settings.m_layoutHeld = true;

    // Children are handled in file order. An LPX or PIX element finds a layout file name only when
    // a ProjectSet before it gave one.
    for (const XMLElement* child = root->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        const char* name = child->Name();
        if (NameIs(name, "ProjectSet")) {
            ReadProjSet(child, settings, folder);
        } else if (NameIs(name, "Segments")) {
            for (const XMLElement* element = child->FirstChildElement("Segment"); element != nullptr;
                 element = element->NextSiblingElement("Segment")) {
                // The record is added before it is filled, so each Segment element gives exactly
                // one record.
                auto* record = new SegmentGourp;
                segments.Add(record);
                ReadLegacySegment(record, element, settings, folder);
            }
        } else if (NameIs(name, "LPX") || NameIs(name, "PIX")) {
            if (settings.m_layoutFile.IsEmpty())
                continue;
            ::CreateDirectoryW(GetExeFolder() + L"\\TF", nullptr); // an existing folder is fine
            (NameIs(name, "PIX") ? settings.m_pixelMapText : settings.m_layoutBytes) = DecodedText(child);
            // The decoded text stays in the settings and is also unpacked to the layout file. When
            // that write fails, reading stops: later elements stay unread, and the segments read
            // so far stay in the list.
            const bool written = NameIs(name, "PIX") ? UnpackPixFile(child, settings.m_layoutFile)
                                                     : UnpackLayoutFile(child, settings.m_layoutFile);
            if (!written)
                return;
        }
    }
}
