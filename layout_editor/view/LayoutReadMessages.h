// What the user is told when a layout or template file is not opened, and
// when an opened layout has lamps outside its grid, in the chosen language.
#pragma once

#include <afx.h>

#include "LayoutFileFormat.h"
#include "LayoutReadLimits.h"

// The reason a read was refused: the grid's or a lamp's position beyond the
// largest grid, more lamps than this computer's limit (naming it), memory
// that ran out, else the plain "cannot be opened" text (LAYOUT 168).
CString LayoutReadFailureText(LayoutReadResult why, const LayoutReadDetails& details);

// The same for a layout file the user opened: the file's path on a line of
// its own, then why it was not opened; beyond the reasons above, there is no
// such file, the file is no layout, it is damaged, or it cannot be read.
CString LayoutOpenFailureText(const CString& path, LayoutReadResult why, const LayoutReadDetails& details);

// Some lamps of the opened layout lie outside its grid and were kept there.
CString LampsOffGridText();
// The opened layout's controllers have more ports than the rest of the
// suite takes: what that means and what to do.
CString ControllersBeyondSuiteText();
