// The names of a project's segments, views and programs that the project
// file cannot keep as they are: the file holds names in the system's ANSI
// code page (other programs read it so), where a character the code page
// lacks is saved as its default character.
#pragma once

#include "segment.h"

#include <afx.h>

#include <vector>

struct NameChangedBySave {
    CString name; // as the project holds it
    CString saved; // as the file will hold it, and as an open reads it back
};

// Each distinct node name of the list whose saved form differs, in the
// order of the list (segments, their views, their programs).
std::vector<NameChangedBySave> NamesChangedBySave(const SegmentList& segments);
