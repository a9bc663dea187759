// The texts of a project that the project file cannot keep as they are:
// the file holds names, the colourful text's content and the paths of
// videos, images and backgrounds in the system's ANSI code page (other
// programs read it so), where a character the code page lacks is saved as
// its default character.
#pragma once

#include "proj_set.h"
#include "segment.h"

#include <afx.h>

#include <vector>

struct NameChangedBySave {
    CString name; // as the project holds it
    CString saved; // as the file will hold it, and as an open reads it back
};

// Each distinct text of the settings and the list whose saved form differs:
// the project's background image and layout file name first, then in the
// order of the list (segments, their views, their programs with their
// texts, paths and items).
std::vector<NameChangedBySave> TextsChangedBySave(const SegmentList& segments, const ProjSet& settings);
