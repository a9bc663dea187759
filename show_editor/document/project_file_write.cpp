// Writing the ".LEDX" project file.
#include "project_file.h"

#include "ce_flicker_star.h"
#include "program_color_effect.h"
#include "program_color_effect_plus.h"
#include "program_image_show.h"
#include "program_record_values.h"
#include "program_records.h"
#include "program_trans_effect.h"
#include "project_file_elements.h"
#include "project_file_io.h"
#include "project_resources.h"
#include "xml_values.h"

namespace {

// Writes the nested ProjectSet / PROP_PROJ_SET pair that ReadProjSet expects. merger is null when
// resources are not merged; a failed copy clears copiesOk but the save continues.
void WriteProjectSettings(CXmlStreamWriter& out, ProjSet& settings, CResourceMerger* merger, bool& copiesOk)
{
    out.Open("ProjectSet");
    out.Open("PROP_PROJ_SET");
    // Counts are written unsigned; ReadProjSet clamps whatever comes back.
    SetUnsignedAttribute(out, "PROP_PROJ_WIDTH", settings.m_width);
    SetUnsignedAttribute(out, "PROP_PROJ_HEIGHT", settings.m_height);
    SetUnsignedAttribute(out, "PROP_PROJ_SPEED", settings.m_frameRate);
    SetUnsignedAttribute(out, "PROP_PROJ_TFRAME", settings.m_totalFrames);
    SetUnsignedAttribute(out, "PROP_PROJ_PLAYTFRAME", settings.m_playFrames);
    out.Attribute("PROP_PROJ_LTYPE", settings.m_layoutType);
    out.Attribute("PROP_PROJ_WITHRES", settings.m_withResource);
    out.Attribute("PROP_PROJ_COLORMODE", settings.m_colorMode);
    out.Attribute("PROP_FC_WHITENESS", static_cast<int>(settings.m_whiteValue));
    SetBase64Attribute(out, "PROP_PROJ_CHIPSET", settings.m_hardwareRecord, sizeof(settings.m_hardwareRecord));

    if (!settings.m_backgroundImage.IsEmpty()) {
        // Merge runs before the attribute is written, so the file names the copy when the copy
        // succeeded and the original path when it failed.
        if (merger != nullptr && !merger->Merge(settings.m_backgroundImage))
            copiesOk = false;
        SetStringAttribute(out, "PROP_PROJ_BKIMG", settings.m_backgroundImage);
    }
    if (!settings.m_layoutFile.IsEmpty()) {
        // Only the name travels; the file itself is embedded as "LPX".
        const int slash = settings.m_layoutFile.ReverseFind(L'\\');
        SetStringAttribute(
            out, "PROP_PROJ_LAYOUTFILE", slash >= 1 ? settings.m_layoutFile.Mid(slash + 1) : settings.m_layoutFile);
    }
    // Two closes match the two opens above, leaving the writer at the root.
    out.Close();
    out.Close();
}

// Claims the names of media that already lie in the resource folder (a
// project saved before with merged resources), so that no other file's copy
// replaces them during this save.
void ReserveMergedMedia(CResourceMerger& merger, const SegmentList& segments, const ProjSet& settings)
{
    // Covers the same media that get merged while writing: the background, video paths, and an
    // image show's images and background. It runs before any Merge, so every claim precedes every
    // copy.
    merger.Reserve(settings.m_backgroundImage);
    for (INT_PTR s = 0; s < segments.GetSize(); ++s) {
        const QvSegmentGourp* segment = segments[s];
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            const ProgramView* view = segment->m_views[v];
            for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p) {
                Program* program = view->m_programs[p];
                // IsKindOf is also true for classes derived from these, so their media are claimed
                // as well.
                if (program->IsKindOf(RUNTIME_CLASS(ProgramVideo))) {
                    merger.Reserve(static_cast<ProgramVideo*>(program)->m_filePath);
                } else if (program->IsKindOf(RUNTIME_CLASS(ProgramImageShow))) {
                    const auto* show = static_cast<ProgramImageShow*>(program);
                    for (INT_PTR i = 0; i < show->m_imagePaths.GetSize(); ++i)
                        merger.Reserve(show->m_imagePaths[i]);
                    merger.Reserve(show->m_backgroundImage);
                }
            }
        }
    }
}

// The static empty string gives a reference that stays valid after the call for nodes that are
// null.
const CString& NodeName(const NodeInfo* node)
{
    static const CString kNone;
    return node != nullptr ? node->m_name : kNone;
}

} // namespace

void WriteShowTimeAttribute(CXmlStreamWriter& out, double showTime)
{
    // Kept as its own function so that every writer of a "ProgramView" element uses the same
    // attribute name.
    out.Attribute("PROP_VIEW_SHOW_TIME", showTime);
}

void WriteVideoProgram(CXmlStreamWriter& out, ProgramVideo* program, const CString& resourceFolder, bool withResource)
{
    out.Open("Program");
    out.Attribute("ProgramType", static_cast<int>(PROGRAM_TYPE_MEDIA));
    SetProgramFrameAttributes(out, program);
    out.Attribute("PROP_PROG_FADEIN_TIME", program->m_fadeInTime);
    out.Attribute("PROP_PROG_FADEOUT_TIME", program->m_fadeOutTime);
    out.Attribute("MT", program->m_mediaKind);
    out.Attribute("PROP_PROG_MARGIN_LEFT", program->m_marginLeft);
    out.Attribute("PROP_PROG_MARGIN_TOP", program->m_marginTop);
    out.Attribute("PROP_PROG_MARGIN_RIGHT", program->m_marginRight);
    out.Attribute("PROP_PROG_MARGIN_BOTTOM", program->m_marginBottom);
    SetStringAttribute(out, "PROP_NODE_NAME", NodeName(program->m_pNode));
    // Merging before Content is written means the file names the resource copy when the copy
    // succeeded. With a failed copy, the original path is written.
    if (withResource)
        MergeMediaPath(program->m_filePath, resourceFolder);
    out.Open("Content");
    SetStringAttribute(out, "PTYPE_VIDEO", program->m_filePath);
    out.Close();
    out.Close();
}

void WriteWordsProgram(CXmlStreamWriter& out, ProgramColorFulWords* program)
{
    out.Open("Program");
    out.Attribute("ProgramType", static_cast<int>(PROGRAM_TYPE_COLORFUL_WORDS));
    SetProgramFrameAttributes(out, program);
    SetStringAttribute(out, "PROP_PROG_CONTENT_TEXT", program->m_text);
    SetBase64Attribute(out, "PROP_PROG_LOGFNT", &program->m_font, sizeof(program->m_font));
    out.Attribute("PROP_PROG_TEXT_BACKGROUD", static_cast<unsigned>(program->m_backgroundColor));
    out.Attribute("PROP_PROG_TEXT_COLOR", static_cast<unsigned>(program->m_textColor));
    out.Attribute("PROP_PROG_TEXT_WIDTH", program->m_textWidth);
    out.Attribute("PROP_PROG_TEXT_SPACE", program->m_textSpacing);
    out.Attribute("PROP_PROG_USE_TEXT_COLOR", program->m_useTextColor);
    out.Attribute("PROP_PROG_TEXTURE_SPEED", program->m_textureSpeed);
    out.Attribute("PROP_PROG_STROKE_TYPE", program->m_strokeType);
    out.Attribute("PROP_PROG_STROKE_COLOR", static_cast<unsigned>(program->m_strokeColor));
    out.Attribute("PROP_PROG_STROKE_WIDTH", program->m_strokeWidth);
    out.Attribute("PROP_PROG_ENTER_EFFECT", program->m_enterEffect);
    out.Attribute("PROP_PROG_ENTER_TIME", program->m_enterTime);
    out.Attribute("PROP_PROG_ENTER_FRAMES", program->m_enterFrames);
    out.Attribute("PROP_PROG_SHOWWORD_EFFECT", program->m_showWordEffect);
    out.Attribute("PROP_PROG_SHOWWORD_TIME", program->m_showWordTime);
    out.Attribute("PROP_PROG_SHOWWORD_FRAMES", program->m_showWordFrames);
    out.Attribute("PROP_PROG_LEAVE_EFFECT", program->m_leaveEffect);
    out.Attribute("PROP_PROG_LEAVE_TIME", program->m_leaveTime);
    out.Attribute("PROP_PROG_LEAVE_FRAMES", program->m_leaveFrames);
    out.Attribute("PROP_PROG_TEXT_ORIENTATION", program->m_orientation);
    out.Attribute("PROP_PROG_TEXT_TEXTURE_IDX", program->m_textureIndex);
    out.Attribute("PROP_PROG_TEXT_REVERSE", program->m_reverse);
    out.Attribute("PROP_PROG_TEXT_MIRROR", program->m_mirror);
    SetStringAttribute(out, "PROP_NODE_NAME", NodeName(program->m_pNode));
    // Written unsigned; ReadWordsProgram clamps it to 0..kMaxFrameCount.
    SetUnsignedAttribute(out, "PROP_PROG_WORD_REPEAT_COUNT", program->m_wordRepeatCount);
    out.Open("Content");
    // A program without a texture gets an empty Content; ReadWordsProgram then gives it a default
    // colour-effect texture.
    if (program->m_pTexture != nullptr)
        WriteColorEffectProgram(out, program->m_pTexture);
    out.Close();
    out.Close();
}

void WriteProgramView(CXmlStreamWriter& out, ProgramView* view, const CString& resourceFolder, bool withResource)
{
    out.Open("ProgramView");
    out.Attribute("PROP_VIEW_LOOPPLAY", view->m_loopPlay);
    out.Attribute("PROP_VIEW_FRAMES", view->m_frames);
    out.Attribute("PROP_VIEW_LEFT", static_cast<int>(view->m_projectRect.left));
    out.Attribute("PROP_VIEW_TOP", static_cast<int>(view->m_projectRect.top));
    // Width and height rather than edges; ReadProgramView rebuilds right and bottom from them.
    out.Attribute("PROP_VIEW_WIDTH", static_cast<int>(view->m_projectRect.right - view->m_projectRect.left));
    out.Attribute("PROP_VIEW_HEIGHT", static_cast<int>(view->m_projectRect.bottom - view->m_projectRect.top));
    // Always written, so on reading this count, not PROP_VIEW_LOOPPLAY, decides the loop flag.
    out.Attribute("PROP_REPEATE_COUNT", view->m_repeatCount);
    SetStringAttribute(out, "PROP_NODE_NAME", NodeName(view->m_pNode));
    out.Attribute("PROP_VIEW_TRANSPARENT", view->m_transparentMode);
    out.Attribute("PROP_VIEW_TRANSPARENCY", static_cast<int>(view->m_transparency));
    out.Attribute("PROP_VIEW_AREALOCKED", view->m_areaLocked);
    out.Attribute("PROP_VIEW_BRIGHTNESS", static_cast<int>(view->m_brightness));
    WriteShowTimeAttribute(out, view->m_showTime);
    out.Attribute("PROP_VIEW_SET_TIME_BASE", view->m_timeBase);

    for (INT_PTR i = 0; i < view->m_programs.GetSize(); ++i) {
        Program* program = view->m_programs[i];
        // Transitions are never stored; neither is any kind without an element.
        if (program->IsKindOf(RUNTIME_CLASS(ProgramColorEffect)))
            WriteColorEffectProgram(out, static_cast<ProgramColorEffect*>(program));
        else if (program->IsKindOf(RUNTIME_CLASS(ProgramVideo)))
            WriteVideoProgram(out, static_cast<ProgramVideo*>(program), resourceFolder, withResource);
        else if (program->IsKindOf(RUNTIME_CLASS(ProgramColorFulWords)))
            WriteWordsProgram(out, static_cast<ProgramColorFulWords*>(program));
        else if (program->IsKindOf(RUNTIME_CLASS(ProgramImageShow)))
            WriteImageShowProgram(resourceFolder, withResource, out, static_cast<ProgramImageShow*>(program));
        else if (program->IsKindOf(RUNTIME_CLASS(ProgramColorEffectPlusArray)))
            WriteColorPlusProgram(out, static_cast<ProgramColorEffectPlusArray*>(program), resourceFolder);
        else if (program->IsKindOf(RUNTIME_CLASS(CEFlickerStar)))
            WriteFlickerStarProgram(out, static_cast<CEFlickerStar*>(program), resourceFolder);
    }
    out.Close();
}

void WriteSegment(CXmlStreamWriter& out, QvSegmentGourp* segment, const CString& resourceFolder, bool withResource)
{
    out.Open("Segment");
    const SegmentInfo* info = segment->m_pSegmentInfo;
    // A segment without info is written with a default schedule and with number and frame count 0.
    const SegmentTimePlay schedule = info != nullptr ? info->m_timePlay : SegmentTimePlay();
    SetUnsignedAttribute(out, "PROP_SEG_NAME", info != nullptr ? info->m_number : 0);
    SetUnsignedAttribute(out, "PROP_SEG_TFRAME", info != nullptr ? info->m_totalFrames : 0);
    SetBase64Attribute(out, "PROP_SEG_TIMEPLAY", &schedule, sizeof(schedule));
    SetStringAttribute(out, "PROP_NODE_NAME", NodeName(segment->m_pNode));
    // Whiteness is written as an int; readers keep only its low byte.
    out.Attribute("PROP_SEG_FCMODE", segment->m_fourColorMode);
    out.Attribute("PROP_FC_WHITENESS", static_cast<int>(segment->m_whiteValue));
    for (INT_PTR i = 0; i < segment->m_views.GetSize(); ++i)
        WriteProgramView(out, segment->m_views[i], resourceFolder, withResource);
    out.Close();
}

bool WriteProjectFile(SegmentList& segments, const CString& path, ProjSet& settings)
{
    // Computed even when resources are not merged: media writers receive it in both cases.
    const CString resourceFolder = ProjectResourceFolder(path);
    const bool withResource = settings.m_withResource != 0;
    CResourceMerger merger(resourceFolder);
    bool copiesOk = true;
    // The elements go into the file as they are made: no document of the
    // whole project is built first. Nothing is copied when the file cannot
    // be created.
    const bool saved = WriteXmlFileReplacing(path, [&](CXmlStreamWriter& out) {
        // Inside the callback, so the folder is made and the merger activated only once the file
        // could be created.
        if (withResource) {
            ::CreateDirectoryW(resourceFolder, nullptr); // an existing folder is fine
            merger.Activate();
            // Claims the existing names before WriteProjectSettings merges the background and the
            // segment writers merge the media.
            ReserveMergedMedia(merger, segments, settings);
        }
        out.Declaration();
        out.Open("Dornel");
        // ReadProjectFile returns this number; 0 or absent would send the file to the legacy
        // reader.
        out.Attribute("PROP_DOC_VER", kProjectFileVersion);
        WriteProjectSettings(out, settings, withResource ? &merger : nullptr, copiesOk);
        out.Open("Segments");
        for (INT_PTR i = 0; i < segments.GetSize(); ++i)
            WriteSegment(out, segments[i], resourceFolder, withResource);
        out.Close();
        // The blobs follow the segments; ReadProjectFile only unpacks them when a layout file name
        // is known by then.
        if (!settings.m_layoutFile.IsEmpty())
            WriteLayoutBlobs(out, settings);
        out.Close();
    });
    // A failed media copy still leaves a complete file but returns false, as the header states.
    return saved && copiesOk && merger.AllCopiesSucceeded();
}
