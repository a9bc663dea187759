// Reading the ".LEDX" project file into a fresh model that replaces nothing
// until the whole file has been read.
#include "project_file.h"

#include "AnsiText.h"
#include "Base64.h"
#include "ExeFolder.h"
#include "ce_flicker_star.h"
#include "program_color_effect.h"
#include "program_color_effect_plus.h"
#include "program_image_show.h"
#include "program_records.h"
#include "project_file_elements.h"
#include "project_file_io.h"
#include "project_resources.h"
#include "xml_values.h"

#include <cmath>
#include <cstring>
#include <vector>

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

namespace {

// Exact, case-sensitive match: "prop_proj_width" does not match "PROP_PROJ_WIDTH". Both names come
// from tinyxml2 elements and attributes or from literals here.
bool NameIs(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

// A program without a node gets no name. The node name is only ever set through this helper, never
// on the program itself.
void SetNodeName(NodeInfo* node, const tinyxml2::XMLElement* element)
{
    if (node != nullptr)
        ReadStringAttribute(element, "PROP_NODE_NAME", node->m_name);
}

// Brings what a file says about a program's frames, tiles and speeds into
// ranges the frame counting and the renderers can work with.
void ClampProgramBase(Program* program)
{
    // Runs after the kind-specific reader (see ReadProgramView), so it also covers values those
    // readers set. A stored tile count of 0 becomes 1 and 5000 becomes 1024; a negative start
    // frame becomes 0. The speeds are not limited here.
    program->m_orgFrames = ClampInt(program->m_orgFrames, 0, kMaxFrameCount);
    program->m_startFrame = ClampInt(program->m_startFrame, 0, kMaxFrameCount);
    program->m_endFrame = ClampInt(program->m_endFrame, 0, kMaxFrameCount);
    program->m_vTiles = ClampInt(program->m_vTiles, 1, kMaxTiles);
    program->m_hTiles = ClampInt(program->m_hTiles, 1, kMaxTiles);
    program->m_fadeInTime = ClampInt(program->m_fadeInTime, 0, kMaxFrameCount);
    program->m_fadeOutTime = ClampInt(program->m_fadeOutTime, 0, kMaxFrameCount);
}

// Reads the frame, tile and speed attributes that the video and words programs share. Ranges are
// left to ClampProgramBase, and the words reader uses the raw end and original frame counts before
// that clamp.
void ReadCommonFrames(const XMLElement* element, Program* program)
{
    ReadIntAttribute(element, "PROP_PROG_ORGFRAME", program->m_orgFrames);
    ReadIntAttribute(element, "PROP_PROG_VTILE", program->m_vTiles);
    ReadIntAttribute(element, "PROP_PROG_HTILE", program->m_hTiles);
    ReadIntAttribute(element, "PROP_PROG_SFRAME", program->m_startFrame);
    ReadIntAttribute(element, "PROP_PROG_EFRAME", program->m_endFrame);
    ReadFloatAttribute(element, "PROP_PROG_SSPEED", program->m_startSpeed);
    ReadFloatAttribute(element, "PROP_PROG_ESPEED", program->m_endSpeed);
}

// A margin that is present but empty reads as 0.
void ReadMargin(const XMLElement* element, const char* name, int& field)
{
    // Attribute() gives null only when the attribute is absent, so an absent margin keeps the
    // field's value. A stored "-70000" becomes -65536.
    const char* value = element->Attribute(name);
    if (value != nullptr)
        field = ClampInt(XmlTextToInt(value), -kMaxCoordinate, kMaxCoordinate);
}

// A new program of the kind a stored "ProgramType" names, or null.
Program* NewProgramOfType(int type)
{
    // The caller owns the returned program. Null makes ReadProgramView skip the element without
    // counting it against the per-view limit.
    switch (type) {
    case PROGRAM_TYPE_COLOR_EFFECT:
        return new ProgramColorEffect;
    case PROGRAM_TYPE_MEDIA:
        return new ProgramVideo;
    case PROGRAM_TYPE_COLORFUL_WORDS:
        return new ProgramColorFulWords;
    case PROGRAM_TYPE_IMAGE_SHOW:
        return new ProgramImageShow;
    case PROGRAM_TYPE_COLOR_PLUS:
        return new ProgramColorEffectPlusArray;
    case PROGRAM_TYPE_FLICKER_STAR:
        return new CEFlickerStar;
    default:
        return nullptr;
    }
}

// Used twice. First it seeds the fresh settings from the caller's, so anything the file does not
// name survives. Then it hands the finished settings back once the whole read succeeded.
void CopySettings(ProjSet& target, const ProjSet& source)
{
    target.CopyFrom(source);
}

// The tree's numbering: segment number and node index = position + 1, a
// view's parent is its segment's number, a program's parent its view's index.
void Renumber(SegmentList& segments)
{
    // Discards the numbers the file stored: PROP_SEG_NAME and the parents given while reading are
    // overwritten. For example, the third segment becomes number 3, its second view gets parent 3
    // and index 2, and that view's programs get parent 2 and indexes 1, 2, and so on.
    for (INT_PTR s = 0; s < segments.GetSize(); ++s) {
        QvSegmentGourp* segment = segments[s];
        const int number = static_cast<int>(s) + 1;
        segment->m_pSegmentInfo->m_number = number;
        // Nodes are created only where a segment, view or program has none, so names already read
        // into existing nodes stay.
        if (segment->m_pNode == nullptr)
            segment->SetNode(new NodeInfo(-1, number, CString(), NODE_SEGMENT));
        segment->m_pNode->m_parent = -1;
        segment->m_pNode->m_index = number;
        segment->m_pNode->m_kind = NODE_SEGMENT;
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            ProgramView* view = segment->m_views[v];
            const int index = static_cast<int>(v) + 1;
            if (view->m_pNode == nullptr)
                view->SetNode(new NodeInfo(number, index, CString(), NODE_VIEW));
            view->m_pNode->m_parent = number;
            view->m_pNode->m_index = index;
            view->m_pNode->m_kind = NODE_VIEW;
            // A program's parent is its view's index within the segment, so views of different
            // segments share these numbers.
            for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p) {
                Program* program = view->m_programs[p];
                if (program->m_pNode == nullptr)
                    program->SetNode(new NodeInfo(index, 0, CString(), NODE_PROGRAM));
                program->m_pNode->m_parent = index;
                program->m_pNode->m_index = static_cast<int>(p) + 1;
                program->m_pNode->m_kind = NODE_PROGRAM;
            }
        }
    }
}

// Owns the segments read so far until they are handed to the caller.
struct CReadSegments {
    // Anything still in the list when the reader returns early is freed by the destructor.
    // ReadProjectFile empties the list after handing it over, so handed-over segments are not
    // freed.
    SegmentList list;
    ~CReadSegments() { FreeSegments(list); }
};

// An "LPX" or "PIX" element to unpack only after the whole read succeeded. The element points into
// the parsed document, so it is used before that document goes out of scope. layoutPath is the
// layout file known when the element was met: a ProjectSet that comes later in the file does not
// change it.
struct CPendingUnpack {
    const XMLElement* element;
    CString layoutPath;
    bool pixelMap;
};

} // namespace

// Without a ProjectSet or a PROP_PROJ_SET child, the settings are left exactly as they came in,
// unclamped.
void ReadProjSet(const XMLElement* projectSet, ProjSet& settings, const CString& resourceFolder)
{
    const XMLElement* element = projectSet != nullptr ? projectSet->FirstChildElement("PROP_PROJ_SET") : nullptr;
    if (element == nullptr)
        return;
    CString storedBackground;
    // Attributes are taken in file order. The stored background is kept aside because
    // PROP_PROJ_WITHRES may come after PROP_PROJ_BKIMG.
    for (const XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        const char* name = a->Name();
        const char* value = a->Value();
        const bool empty = value == nullptr || *value == '\0';
        // Whiteness is handled before the empty check, so an empty value gives 0 rather than
        // keeping the old one. Only the low byte is kept: "300" gives 44.
        if (NameIs(name, "PROP_FC_WHITENESS")) {
            settings.m_whiteValue = empty ? 0 : static_cast<BYTE>(XmlTextToInt(value) & 0xFF);
            continue;
        }
        // Every other empty attribute keeps the value the settings already had.
        if (empty)
            continue;
        if (NameIs(name, "PROP_PROJ_WIDTH"))
            settings.m_width = XmlTextToInt(value);
        else if (NameIs(name, "PROP_PROJ_HEIGHT"))
            settings.m_height = XmlTextToInt(value);
        else if (NameIs(name, "PROP_PROJ_SPEED"))
            settings.m_frameRate = XmlTextToInt(value);
        else if (NameIs(name, "PROP_PROJ_TFRAME"))
            settings.m_totalFrames = XmlTextToInt(value);
        else if (NameIs(name, "PROP_PROJ_PLAYTFRAME"))
            settings.m_playFrames = XmlTextToInt(value);
        else if (NameIs(name, "PROP_PROJ_LTYPE"))
            settings.m_layoutType = XmlTextToInt(value);
        else if (NameIs(name, "PROP_PROJ_WITHRES"))
            settings.m_withResource = XmlTextToInt(value);
        else if (NameIs(name, "PROP_PROJ_COLORMODE"))
            settings.m_colorMode = XmlTextToInt(value);
        else if (NameIs(name, "PROP_PROJ_BKIMG")) {
            // The stored path replaces the background only when a file exists there; otherwise the
            // previous background stays for now.
            storedBackground = AnsiToWide(value);
            if (FileExistsAt(storedBackground))
                settings.m_backgroundImage = storedBackground;
        } else if (NameIs(name, "PROP_PROJ_LAYOUTFILE")) {
            // The name comes from the file: it must not lead out of "TF".
            CString fileName;
            // Only the last path component survives, so a stored "C:\x\gate.lpx" becomes
            // "gate.lpx" inside the program folder's TF folder. A rejected name keeps the previous
            // layout file.
            if (SafeLayoutFileName(AnsiToWide(value), fileName))
                settings.m_layoutFile = GetExeFolder() + L"\\TF\\" + fileName;
        } else if (NameIs(name, "PROP_PROJ_CHIPSET"))
            DecodeBase64Record(value, settings.m_hardwareRecord, sizeof(settings.m_hardwareRecord));
    }
    // With merged resources the copy in the resource folder wins. When that copy does not exist,
    // the background is cleared, even if the stored path exists.
    if (settings.m_withResource != 0 && !storedBackground.IsEmpty()) {
        settings.m_backgroundImage = ResourcePathOf(storedBackground, resourceFolder);
        if (!FileExistsAt(settings.m_backgroundImage))
            settings.m_backgroundImage.Empty();
    }
    // A stored width of 0 becomes 1; one beyond the suite's largest grid becomes that grid's side.
    settings.m_width = ClampInt(settings.m_width, 1, kMaxProjectSide);
    settings.m_height = ClampInt(settings.m_height, 1, kMaxProjectSide);
    // The default is applied before clamping, so a stored 0 or -5 becomes 25 rather than 1; 5000
    // becomes 1000.
    if (settings.m_frameRate <= 0)
        settings.m_frameRate = kDefaultFrameRate;
    settings.m_frameRate = ClampInt(settings.m_frameRate, 1, kMaxFrameRate);
    settings.m_totalFrames = ClampInt(settings.m_totalFrames, 0, kMaxFrameCount);
    settings.m_playFrames = ClampInt(settings.m_playFrames, 0, kMaxFrameCount);
}

// Mirrors WriteVideoProgram. Fade times are clamped later by ClampProgramBase, margins here by
// ReadMargin.
void ReadVideoProgram(
    const XMLElement* element, ProgramVideo* program, const CString& resourceFolder, bool withResource)
{
    ReadCommonFrames(element, program);
    ReadIntAttribute(element, "MT", program->m_mediaKind);
    ReadIntAttribute(element, "PROP_PROG_FADEIN_TIME", program->m_fadeInTime);
    ReadIntAttribute(element, "PROP_PROG_FADEOUT_TIME", program->m_fadeOutTime);
    ReadMargin(element, "PROP_PROG_MARGIN_LEFT", program->m_marginLeft);
    ReadMargin(element, "PROP_PROG_MARGIN_TOP", program->m_marginTop);
    ReadMargin(element, "PROP_PROG_MARGIN_RIGHT", program->m_marginRight);
    ReadMargin(element, "PROP_PROG_MARGIN_BOTTOM", program->m_marginBottom);
    SetNodeName(program->m_pNode, element);
    const XMLElement* content = element->FirstChildElement("Content");
    // The resource lookup runs only when a path was actually read and the project merges
    // resources. An empty path makes ReadProgramView drop the program.
    if (content != nullptr && ReadStringAttribute(content, "PTYPE_VIDEO", program->m_filePath) && withResource)
        program->m_filePath = ExistingCopyOrStored(program->m_filePath, resourceFolder);
}

void ReadWordsProgram(const XMLElement* element, ProgramColorFulWords* program)
{
    ReadCommonFrames(element, program);
    ReadStringAttribute(element, "PROP_PROG_CONTENT_TEXT", program->m_text);
    // NonEmptyAttribute gives null for an absent or empty attribute, so the font keeps its
    // previous value then.
    if (const char* font = NonEmptyAttribute(element, "PROP_PROG_LOGFNT")) {
        DecodeBase64Record(font, &program->m_font, sizeof(program->m_font));
        // The face name is used as a C string: it must end inside its field.
        program->m_font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    }
    ReadColorAttribute(element, "PROP_PROG_TEXT_BACKGROUD", program->m_backgroundColor);
    ReadColorAttribute(element, "PROP_PROG_TEXT_COLOR", program->m_textColor);
    ReadIntAttribute(element, "PROP_PROG_TEXT_WIDTH", program->m_textWidth);
    ReadIntAttribute(element, "PROP_PROG_TEXT_SPACE", program->m_textSpacing);
    ReadIntAttribute(element, "PROP_PROG_USE_TEXT_COLOR", program->m_useTextColor);
    ReadIntAttribute(element, "PROP_PROG_TEXTURE_SPEED", program->m_textureSpeed);
    ReadIntAttribute(element, "PROP_PROG_STROKE_TYPE", program->m_strokeType);
    ReadColorAttribute(element, "PROP_PROG_STROKE_COLOR", program->m_strokeColor);
    ReadIntAttribute(element, "PROP_PROG_STROKE_WIDTH", program->m_strokeWidth);
    ReadIntAttribute(element, "PROP_PROG_ENTER_EFFECT", program->m_enterEffect);
    ReadFloatAttribute(element, "PROP_PROG_ENTER_TIME", program->m_enterTime);
    ReadIntAttribute(element, "PROP_PROG_ENTER_FRAMES", program->m_enterFrames);
    ReadIntAttribute(element, "PROP_PROG_SHOWWORD_EFFECT", program->m_showWordEffect);
    ReadFloatAttribute(element, "PROP_PROG_SHOWWORD_TIME", program->m_showWordTime);
    ReadIntAttribute(element, "PROP_PROG_SHOWWORD_FRAMES", program->m_showWordFrames);
    ReadIntAttribute(element, "PROP_PROG_LEAVE_EFFECT", program->m_leaveEffect);
    ReadFloatAttribute(element, "PROP_PROG_LEAVE_TIME", program->m_leaveTime);
    ReadIntAttribute(element, "PROP_PROG_LEAVE_FRAMES", program->m_leaveFrames);
    ReadIntAttribute(element, "PROP_PROG_TEXT_ORIENTATION", program->m_orientation);
    ReadIntAttribute(element, "PROP_PROG_TEXT_TEXTURE_IDX", program->m_textureIndex);
    ReadIntAttribute(element, "PROP_PROG_TEXT_REVERSE", program->m_reverse);
    ReadIntAttribute(element, "PROP_PROG_TEXT_MIRROR", program->m_mirror);
    SetNodeName(program->m_pNode, element);
    // An absent count keeps the program's value; only a present one, even if empty, is clamped.
    if (const char* repeat = element->Attribute("PROP_PROG_WORD_REPEAT_COUNT")) {
        if (*repeat != '\0') {
            program->m_wordRepeatCount = XmlTextToInt(repeat);
        } else {
            // No count stored: as many passes as the program's frames hold.
            const unsigned end = static_cast<unsigned>(program->m_endFrame);
            const unsigned pass = static_cast<unsigned>(program->m_orgFrames);
            const unsigned passes = pass == 0 ? 0 : (end + pass - 1) / pass;
            program->m_wordRepeatCount = passes == 0 ? 1 : static_cast<int>(passes);
        }
        program->m_wordRepeatCount = ClampInt(program->m_wordRepeatCount, 0, kMaxFrameCount);
    }
    if (const XMLElement* content = element->FirstChildElement("Content")) {
        // The texture gets a node with parent -1 and index 0, outside the numbered tree, so
        // Renumber never touches it. Only the first child element of Content is read as the
        // texture.
        auto* texture = new ProgramColorEffect;
        texture->SetNode(new NodeInfo(-1, 0, CString(), NODE_PROGRAM));
        program->SetTexture(texture);
        ReadColorEffectProgram(content->FirstChildElement(), texture);
    }
    // Reached without a texture only when there is no Content element; WriteWordsProgram writes an
    // empty Content for a program with no texture.
    if (program->m_pTexture == nullptr) {
        // The renderer and the writer need a texture: the colour-effect defaults.
        auto* texture = new ProgramColorEffect;
        texture->SetNode(new NodeInfo(-1, 0, CString(), NODE_PROGRAM));
        program->SetTexture(texture);
    }
}

bool ReadProgramView(ProgramView* view, const XMLElement* element, const CString& resourceFolder, bool withResource)
{
    // Absent and empty attributes both give the fallback. For example, a missing
    // PROP_VIEW_TRANSPARENCY reads as 255 and a missing PROP_VIEW_BRIGHTNESS as 100.
    auto intOr = [element](const char* name, int fallback) {
        const char* value = NonEmptyAttribute(element, name);
        return value != nullptr ? XmlTextToInt(value) : fallback;
    };
    view->m_loopPlay = intOr("PROP_VIEW_LOOPPLAY", 1);
    view->m_frames = ClampInt(intOr("PROP_VIEW_FRAMES", 0), 0, kMaxFrameCount);
    const int left = ClampInt(intOr("PROP_VIEW_LEFT", 0), -kMaxCoordinate, kMaxCoordinate);
    const int top = ClampInt(intOr("PROP_VIEW_TOP", 0), -kMaxCoordinate, kMaxCoordinate);
    const int width = ClampInt(intOr("PROP_VIEW_WIDTH", 0), -kMaxCoordinate, kMaxCoordinate);
    const int height = ClampInt(intOr("PROP_VIEW_HEIGHT", 0), -kMaxCoordinate, kMaxCoordinate);
    // Width and height are stored, not the right and bottom edges. For example, left 10 and width
    // 40 give right 50. A negative width is kept as it stands.
    view->m_projectRect.SetRect(left, top, left + width, top + height);
    // A stored repeat count decides the loop flag: none or less means loop.
    if (const char* repeat = element->Attribute("PROP_REPEATE_COUNT")) {
        view->m_repeatCount = XmlTextToInt(repeat);
        view->m_loopPlay = view->m_repeatCount <= 0 ? 1 : 0;
    } else {
        view->m_repeatCount = 0;
    }
    // The index is the one ReadSegment gave the node, its position + 1. An unnamed third view is
    // called "View_03".
    const int index = view->m_pNode != nullptr ? view->m_pNode->m_index : 0;
    if (view->m_pNode != nullptr && !ReadStringAttribute(element, "PROP_NODE_NAME", view->m_pNode->m_name))
        view->m_pNode->m_name.Format(L"View_%02d", index);
    view->m_transparentMode = intOr("PROP_VIEW_TRANSPARENT", 0);
    // Only the low byte is kept: 256 reads as 0 and 300 as 44.
    view->m_transparency = static_cast<BYTE>(intOr("PROP_VIEW_TRANSPARENCY", 255) & 0xFF);
    view->m_areaLocked = intOr("PROP_VIEW_AREALOCKED", 0);
    view->m_brightness = static_cast<BYTE>(intOr("PROP_VIEW_BRIGHTNESS", 100) & 0xFF);
    const char* showTime = NonEmptyAttribute(element, "PROP_VIEW_SHOW_TIME");
    const double seconds = showTime != nullptr ? XmlTextToDouble(showTime) : 0.0;
    // A negative show time becomes 0, and one above a million seconds becomes a million.
    view->m_showTime = seconds < 0.0 ? 0.0 : (seconds > kMaxShowTimeSeconds ? kMaxShowTimeSeconds : seconds);
    view->m_timeBase = intOr("PROP_VIEW_SET_TIME_BASE", 0);

    // Only "Program" children are read; other child elements are ignored.
    for (const XMLElement* child = element->FirstChildElement("Program"); child != nullptr;
         child = child->NextSiblingElement("Program")) {
        const char* typeText = NonEmptyAttribute(child, "ProgramType");
        if (typeText == nullptr)
            continue;
        const int type = XmlTextToInt(typeText);
        Program* program = NewProgramOfType(type);
        if (program == nullptr)
            continue; // no kind of that number: skipped
        // Checked only for programs of a known kind, so skipped elements never hit the limit.
        // Returning false leaves the view and the programs already added in the segment, where the
        // caller's owner frees them.
        if (view->m_programs.GetSize() >= kMaxProgramsPerView) {
            delete program;
            return false;
        }
        // Zazez Urad programs carry 0 in memory; the others their stored number.
        program->m_programType = type == PROGRAM_TYPE_COLOR_PLUS ? 0 : type;
        // The index is the position the program takes once added. A media program dropped below
        // does not use up an index, and Renumber sets them all again anyway.
        program->SetNode(
            new NodeInfo(index, static_cast<int>(view->m_programs.GetSize()) + 1, CString(), NODE_PROGRAM));
        switch (type) {
        case PROGRAM_TYPE_MEDIA: {
            auto* video = static_cast<ProgramVideo*>(program);
            ReadVideoProgram(child, video, resourceFolder, withResource);
            // Dropped without a trace, and its index is reused by the next program.
            if (video->m_filePath.IsEmpty()) {
                delete program; // no file was ever named
                continue;
            }
            break;
        }
        case PROGRAM_TYPE_COLORFUL_WORDS:
            ReadWordsProgram(child, static_cast<ProgramColorFulWords*>(program));
            break;
        case PROGRAM_TYPE_COLOR_EFFECT:
            ReadColorEffectProgram(child, static_cast<ProgramColorEffect*>(program));
            break;
        case PROGRAM_TYPE_IMAGE_SHOW:
            ReadImageShowProgram(child, static_cast<ProgramImageShow*>(program), resourceFolder, withResource);
            break;
        case PROGRAM_TYPE_COLOR_PLUS: {
            auto* plus = static_cast<ProgramColorEffectPlusArray*>(program);
            ReadColorPlusProgram(resourceFolder, plus, child);
            // Recomputes the totals from the entries just read, before the frame clamp.
            plus->UpdateTotalFrames();
            break;
        }
        case PROGRAM_TYPE_FLICKER_STAR:
            ReadFlickerStarProgram(child, static_cast<CEFlickerStar*>(program), resourceFolder);
            break;
        default:
            break;
        }
        // Clamping after the kind-specific read covers any frame or tile values those readers set.
        ClampProgramBase(program);
        view->m_programs.Add(program);
    }
    return true;
}

bool ReadSegment(QvSegmentGourp* segment, const XMLElement* element, const CString& resourceFolder, bool withResource)
{
    // Segment attributes mostly go into the segment info; the colour mode and whiteness go into
    // the segment itself.
    SegmentInfo* info = segment->m_pSegmentInfo;
    for (const XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        const char* name = a->Name();
        const char* value = a->Value();
        const bool empty = value == nullptr || *value == '\0';
        // Same rule as the project's whiteness: empty gives 0, and only the low byte is kept.
        if (NameIs(name, "PROP_FC_WHITENESS")) {
            segment->m_whiteValue = empty ? 0 : static_cast<BYTE>(XmlTextToInt(value) & 0xFF);
            continue;
        }
        if (empty)
            continue;
        if (NameIs(name, "PROP_SEG_NAME"))
            info->m_number = XmlTextToInt(value);
        else if (NameIs(name, "PROP_SEG_TFRAME"))
            info->m_totalFrames = ClampInt(XmlTextToInt(value), 0, kMaxFrameCount);
        else if (NameIs(name, "PROP_SEG_FCMODE"))
            segment->m_fourColorMode = XmlTextToInt(value);
        else if (NameIs(name, "PROP_SEG_TIMEPLAY"))
            DecodeBase64Record(value, &info->m_timePlay, sizeof(info->m_timePlay));
        else if (NameIs(name, "PROP_NODE_NAME") && segment->m_pNode != nullptr)
            segment->m_pNode->m_name = AnsiToWide(value);
    }
    for (const XMLElement* child = element->FirstChildElement("ProgramView"); child != nullptr;
         child = child->NextSiblingElement("ProgramView")) {
        // The limit is checked before the view is created, so 1000 views pass and the 1001st fails
        // the whole read.
        if (segment->m_views.GetSize() >= kMaxViewsPerSegment)
            return false;
        auto* view = new ProgramView;
        // Added before it is read, so the segment owns it and frees it even when its read fails.
        segment->m_views.Add(view);
        // The view's index is the list size after the add, its position + 1; ReadProgramView uses
        // it for its programs and for the default name.
        view->SetNode(new NodeInfo(info->m_number, static_cast<int>(segment->m_views.GetSize()), CString(), NODE_VIEW));
        if (!ReadProgramView(view, child, resourceFolder, withResource))
            return false;
    }
    return true;
}

int ReadProjectFile(SegmentList& segments, const CString& path, ProjSet& settings)
{
    tinyxml2::XMLDocument doc;
    {
        std::string bytes;
        // A file that cannot be read, or is larger than the cap, fails before any parsing.
        if (!ReadWholeFile(path, bytes, kMaxProjectFileBytes))
            return -1;
        // tinyxml2 parses its own copy of the bytes, so the buffer can be released at the end of
        // this block.
        if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
            return -1;
    }
    // The root's name is not checked; only its version attribute decides.
    const XMLElement* root = doc.FirstChildElement();
    if (root == nullptr)
        return -1;
    const char* versionText = NonEmptyAttribute(root, "PROP_DOC_VER");
    // An absent, empty or "0" version gives 0, so the caller falls back to the legacy reader and
    // nothing has been changed. "2" gives 2; a version above kProjectFileVersion is read the same
    // way.
    const int version = versionText != nullptr ? XmlTextToInt(versionText) : 0;
    if (version == 0)
        return 0;
    if (version < 0)
        return -1;

    const CString resourceFolder = ProjectResourceFolder(path);
    ProjSet fresh;
    // All reading goes into this copy, so on any failure the caller's settings are untouched.
    CopySettings(fresh, settings);
    // The layout is the file's: what it carries, or none.
    fresh.m_layoutBytes.clear();
    fresh.m_pixelMapText.clear();
    // Held even when the file carries no LPX, so a later save stores none rather than reading the
    // layout file from disk.
    fresh.m_layoutHeld = true;
    CReadSegments read;
    std::vector<CPendingUnpack> unpacks;

    // Children are handled in document order and unknown names are ignored. A second ProjectSet
    // overrides the first attribute by attribute.
    for (const XMLElement* child = root->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        const char* name = child->Name();
        if (NameIs(name, "ProjectSet")) {
            ReadProjSet(child, fresh, resourceFolder);
        } else if (NameIs(name, "Segments")) {
            for (const XMLElement* element = child->FirstChildElement("Segment"); element != nullptr;
                 element = element->NextSiblingElement("Segment")) {
                // The 10001st segment fails the read; the segments read so far are freed by the
                // owner.
                if (read.list.GetSize() >= kMaxSegments)
                    return -1;
                auto* segment = new QvSegmentGourp;
                read.list.Add(segment);
                segment->m_pNode->m_index = static_cast<int>(read.list.GetSize());
                // Resource paths follow PROP_PROJ_WITHRES from the ProjectSet read so far, so a
                // Segments element before ProjectSet reads its media without the resource folder.
                if (!ReadSegment(segment, element, resourceFolder, fresh.m_withResource != 0))
                    return -1;
            }
        } else if (NameIs(name, "LPX") || NameIs(name, "PIX")) {
            // Recorded even without a layout file; the empty path is skipped when unpacking. A
            // second LPX or PIX replaces the bytes the first one left in the settings.
            unpacks.push_back({ child, fresh.m_layoutFile, NameIs(name, "PIX") });
            if (!fresh.m_layoutFile.IsEmpty())
                (NameIs(name, "PIX") ? fresh.m_pixelMapText : fresh.m_layoutBytes) = DecodedText(child);
        }
    }
    // Runs before the handover, so the caller never sees the file's own numbers.
    Renumber(read.list);

    // Everything was read: hand it over, then unpack the layout files.
    CopySettings(settings, fresh);
    // Append copies the pointers; RemoveAll then keeps the owner's destructor from freeing
    // segments the caller now owns.
    segments.Append(read.list);
    read.list.RemoveAll();
    // Unpack failures are ignored: the project has already been handed over and the version is
    // still returned.
    for (const CPendingUnpack& unpack : unpacks) {
        if (unpack.layoutPath.IsEmpty())
            continue;
        ::CreateDirectoryW(GetExeFolder() + L"\\TF", nullptr);
        if (unpack.pixelMap)
            UnpackPixFile(unpack.element, unpack.layoutPath);
        else
            UnpackLayoutFile(unpack.element, unpack.layoutPath);
    }
    return version;
}
