// The length of a video, asked off the user-interface thread. The video
// library decodes a clip it has not counted before to its end to count it,
// which takes seconds for a long clip: a thread of its own opens, counts and
// closes, while the caller waits a moment for it and then shows a progress
// window with Cancel. Cancel closes the handle, which stops the library's
// count, and the window goes as soon as the thread has ended. A clip this
// program has counted before, its file unchanged, is answered at once.
#pragma once

#include <afxwin.h>

#include "fw_labels.h"

#include <functional>

// The frames of the video at path (0 when it cannot be opened) in frames;
// false when the user cancelled, or when the clip is refused (its pictures
// are too large, or the count failed: a message has said so), and frames is
// left as it was. The window
// is owned by owner (the main window when null) and takes its texts from
// text.
bool AskVideoFrameCount(CWnd* owner, const CString& path, const LabelTextSource& text, int& frames);

// For tests: called with the progress window once its loop runs. The
// window goes by itself when the count is done, so it is not handed to the
// framework's dialog driver, which a test arms for a dialog it must answer
// (the editor run modally after a screen capture, a box): a count that
// happens to run long would take its turn. Empty: none.
void SetVideoLengthWaitHook(std::function<void(CDialog&)> hook);
