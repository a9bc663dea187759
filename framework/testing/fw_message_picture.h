// Pictures of real message boxes for the galleries: tests answer messages
// through the scripted UI host without a window, so a gallery that wants to
// show what the user reads opens the real box and pictures it.
#pragma once

#include <afxwin.h>

namespace fwtest {

// For a message box about to open on this thread: once its loop runs,
// pictures the box into path (a BMP file) and ends it with the button
// nAnswer (IDOK, IDYES, ...). Call it just before the box is shown.
void SaveMessageBoxPictureSoon(const CString& path, int nAnswer);

} // namespace fwtest
