// The element functions of the project file, one per element kind, used by
// WriteProjectFile and ReadProjectFile and by the template files that reuse
// some of them.
#pragma once

#include <afx.h>

#include <tinyxml2.h>

#include "proj_set.h"
#include "program_colorful_words.h"
#include "program_video.h"
#include "segment.h"
#include "xml_stream_writer.h"

// Writing. Each function writes its element where the writer stands.
void WriteSegment(CXmlStreamWriter& out, QvSegmentGourp* segment, const CString& resourceFolder, bool withResource);
void WriteProgramView(CXmlStreamWriter& out, ProgramView* view, const CString& resourceFolder, bool withResource);
void WriteVideoProgram(CXmlStreamWriter& out, ProgramVideo* program, const CString& resourceFolder, bool withResource);
void WriteWordsProgram(CXmlStreamWriter& out, ProgramColorFulWords* program);
// An attribute of the "ProgramView" element just opened.
void WriteShowTimeAttribute(CXmlStreamWriter& out, double showTime);
// Writes "LPX" and "PIX": the project's own layout bytes when the settings
// hold them, else the layout file (and its pixel map) when it can be read.
void WriteLayoutBlobs(CXmlStreamWriter& out, const ProjSet& settings);

// Reading. Missing or empty attributes keep the documented defaults.
void ReadProjSet(const tinyxml2::XMLElement* projectSet, ProjSet& settings, const CString& resourceFolder);
// False when the segment holds more views or programs than the limits allow.
bool ReadSegment(
    QvSegmentGourp* segment, const tinyxml2::XMLElement* element, const CString& resourceFolder, bool withResource);
bool ReadProgramView(
    ProgramView* view, const tinyxml2::XMLElement* element, const CString& resourceFolder, bool withResource);
void ReadVideoProgram(
    const tinyxml2::XMLElement* element, ProgramVideo* program, const CString& resourceFolder, bool withResource);
void ReadWordsProgram(const tinyxml2::XMLElement* element, ProgramColorFulWords* program);
// Write the decoded text of an "LPX" or "PIX" element beside the program:
// the layout bytes unchanged, the pixel map with each LF as CR LF. Nothing
// happens for an empty layout path. False when the file could not be written.
bool UnpackLayoutFile(const tinyxml2::XMLElement* element, const CString& layoutPath);
// The Base64-decoded text of an "LPX" or "PIX" element.
std::string DecodedText(const tinyxml2::XMLElement* element);
bool UnpackPixFile(const tinyxml2::XMLElement* element, const CString& layoutPath);
