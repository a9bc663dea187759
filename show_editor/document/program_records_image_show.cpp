// The image-show element, with the copies of its images under merged resources.
#include "program_records.h"

#include "AnsiText.h"
#include "program_record_values.h"
#include "project_file.h"
#include "project_file_io.h"
#include "project_resources.h"
#include "xml_values.h"

using tinyxml2::XMLElement;

void WriteImageShowProgram(
    const CString& resourceFolder, bool withResource, CXmlStreamWriter& out, ProgramImageShow* program)
{
    if (program == nullptr)
        return;
    // The merge changes the program's own paths, so the element written below, and the program
    // afterwards, name the resource-folder copies.
    if (withResource) {
        // A failed copy keeps the original path; the project writer's merger
        // reports it to the caller of the save.
        for (INT_PTR i = 0; i < program->m_imagePaths.GetSize(); ++i)
            MergeMediaPath(program->m_imagePaths[i], resourceFolder);
        // An empty background has nothing to copy and stays empty.
        if (!program->m_backgroundImage.IsEmpty())
            MergeMediaPath(program->m_backgroundImage, resourceFolder);
    }
    out.Open("Program");
    out.Attribute("ProgramType", static_cast<int>(PROGRAM_TYPE_IMAGE_SHOW));
    SetProgramFrameAttributes(out, program);
    out.Attribute("PROP_PROG_FADEIN_TIME", program->m_fadeInTime);
    out.Attribute("PROP_PROG_FADEOUT_TIME", program->m_fadeOutTime);
    SetStringAttribute(out, "PROP_PROG_BKIMG", program->m_backgroundImage);
    out.Attribute("PROP_PROG_BKTYPE", program->m_backgroundKind);
    out.Attribute("PROP_PROG_BKCOLOR", static_cast<unsigned>(program->m_backgroundColor));
    out.Attribute("PROP_PROG_BKIMG_ALIGN", program->m_backgroundAlign);
    out.Attribute("PROP_PROG_IMG_ALIGN", program->m_imageAlign);
    out.Attribute("PROP_PROG_ENTER_EFFECT", program->m_enterEffect);
    out.Attribute("PROP_PROG_LEAVE_EFFECT", program->m_leaveEffect);
    out.Attribute("PROP_PROG_ENTER_TIME", program->m_enterTime);
    out.Attribute("PROP_PROG_LEAVE_TIME", program->m_leaveTime);
    out.Attribute("PROP_PROG_SHOWING_TIME", program->m_showingTime);
    out.Attribute("PROP_PROG_ENTER_FRAMES", program->m_enterFrames);
    out.Attribute("PROP_PROG_LEAVE_FRAMES", program->m_leaveFrames);
    out.Attribute("PROP_PROG_SHOWING_FRAMES", program->m_showingFrames);
    SetStringAttribute(out, "PROP_NODE_NAME", NodeNameOf(program->m_pNode));
    // Each image path is converted to ANSI text and written as the text of a Content element; the
    // reader converts it back with AnsiToWide.
    for (INT_PTR i = 0; i < program->m_imagePaths.GetSize(); ++i) {
        const CStringA path = WideToAnsi(program->m_imagePaths[i]);
        out.Open("Content");
        out.Text(path.GetString(), static_cast<size_t>(path.GetLength()));
        out.Close();
    }
    out.Close();
}

void ReadImageShowProgram(
    const XMLElement* element, ProgramImageShow* program, const CString& resourceFolder, bool withResource)
{
    if (element == nullptr || program == nullptr)
        return;
    ReadProgramFrameAttributes(element, program);
    // Unlike in the colour-effect reader, missing fade times keep the values the program had.
    ReadIntAttribute(element, "PROP_PROG_FADEIN_TIME", program->m_fadeInTime);
    ReadIntAttribute(element, "PROP_PROG_FADEOUT_TIME", program->m_fadeOutTime);
    if (program->m_pNode != nullptr)
        ReadStringAttribute(element, "PROP_NODE_NAME", program->m_pNode->m_name);

    // Files of older versions hold one image in an attribute instead of
    // "Content" children. Its image is kept when the file is there, also
    // without merged resources.
    const bool singleImage = element->Attribute("PROP_PROG_IMG") != nullptr;
    CString image;
    if (ReadStringAttribute(element, "PROP_PROG_IMG", image)) {
        // With merged resources the stored path is mapped into the resource folder before its file
        // is checked; an image whose file is missing is dropped.
        if (withResource)
            image = ResourcePathOf(image, resourceFolder);
        if (FileExistsAt(image))
            program->m_imagePaths.Add(image);
    }

    CString background;
    // Under merged resources ExistingCopyOrStored chooses the background's path; without them the
    // stored text is taken as it is.
    if (ReadStringAttribute(element, "PROP_PROG_BKIMG", background))
        program->m_backgroundImage = withResource ? ExistingCopyOrStored(background, resourceFolder) : background;
    ReadIntAttribute(element, "PROP_PROG_BKTYPE", program->m_backgroundKind);
    ReadColorAttribute(element, "PROP_PROG_BKCOLOR", program->m_backgroundColor);
    ReadIntAttribute(element, "PROP_PROG_BKIMG_ALIGN", program->m_backgroundAlign);
    ReadIntAttribute(element, "PROP_PROG_IMG_ALIGN", program->m_imageAlign);
    ReadIntAttribute(element, "PROP_PROG_ENTER_EFFECT", program->m_enterEffect);
    ReadIntAttribute(element, "PROP_PROG_LEAVE_EFFECT", program->m_leaveEffect);
    ReadFloatAttribute(element, "PROP_PROG_ENTER_TIME", program->m_enterTime);
    ReadFloatAttribute(element, "PROP_PROG_LEAVE_TIME", program->m_leaveTime);
    ReadFloatAttribute(element, "PROP_PROG_SHOWING_TIME", program->m_showingTime);
    ReadIntAttribute(element, "PROP_PROG_ENTER_FRAMES", program->m_enterFrames);
    ReadIntAttribute(element, "PROP_PROG_LEAVE_FRAMES", program->m_leaveFrames);
    ReadIntAttribute(element, "PROP_PROG_SHOWING_FRAMES", program->m_showingFrames);
    // The three phase lengths are limited to 0..kMaxFrameCount before the shared frame clamp, so a
    // file cannot set negative or oversized phases.
    program->m_enterFrames = ClampInt(program->m_enterFrames, 0, kMaxFrameCount);
    program->m_leaveFrames = ClampInt(program->m_leaveFrames, 0, kMaxFrameCount);
    program->m_showingFrames = ClampInt(program->m_showingFrames, 0, kMaxFrameCount);
    ClampProgramFrames(program);

    if (singleImage)
        return;
    for (const XMLElement* content = element->FirstChildElement("Content"); content != nullptr;
         content = content->NextSiblingElement("Content")) {
        // A Content element without text gives an empty path, which is skipped and takes no place
        // in the show.
        const char* text = content->GetText();
        CString path = text != nullptr ? AnsiToWide(text) : CString();
        // A picture whose copy is gone keeps its place in the show, as a
        // video does: the show keeps its frames and the open names it.
        if (withResource && !path.IsEmpty())
            path = ExistingCopyOrStored(path, resourceFolder);
        if (!path.IsEmpty())
            program->m_imagePaths.Add(path);
    }
}
