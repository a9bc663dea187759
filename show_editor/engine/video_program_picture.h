// What a video program's part of a view shows apart from its decoder's own
// drawing: the program's last own picture (unprocessed, as its decoder drew
// it) put back before each draw at rest, black where it has none, and the
// signs drawn over its part in the preview: its picture is coming, or its
// file is missing or no longer opens.
#pragma once

#include <afxwin.h>

class ProgramVideo;
class CCanvasContainer;

// The program's last own picture at its view's size, kept with the file and
// margins it was drawn for.
struct SVideoKeptPicture {
    SVideoKeptPicture() = default;
    SVideoKeptPicture(const SVideoKeptPicture&) = delete;
    SVideoKeptPicture& operator=(const SVideoKeptPicture&) = delete;
    ~SVideoKeptPicture();
    CString path;
    int margins[4] = {};
    CSize size;
    HBITMAP bitmap = nullptr;
};

// Before a video program draws into its view's buffer (clip box of pDC):
// the program's kept picture when it was drawn for the program's present
// file and margins at this size (at rest only), else black. A picture
// drawn before into the buffer (another program's, or one the view has
// processed) never stays under it.
void PutOwnPicture(ProgramVideo* video, CDC* pDC, bool atRest);
// The program's own picture has just been drawn into the buffer: kept.
void KeepOwnPicture(ProgramVideo* video, CDC* pDC);

// A sign over a program's part of the preview.
enum class VideoSign {
    None,
    Coming, // its picture is being decoded, for longer than kComingSignMs
    Missing, // its file is missing or does not open
};
// How long a picture may take at rest before the sign says it is coming.
constexpr UINT kComingSignMs = 500;
// The colours of the signs' boxes: the tests find them there.
constexpr COLORREF kComingSignColour = RGB(255, 176, 0);
constexpr COLORREF kMissingSignColour = RGB(208, 0, 0);
// Language texts (section HINT) of the signs.
constexpr int kHintPictureComing = 300;
constexpr int kHintVideoMissing = 301;

// Draws the sign into the engine's output image at the top left of place
// (the view's part), clipped to it; the text names the program's file.
void DrawVideoSign(CCanvasContainer* engine, const CRect& place, VideoSign sign, const CString& path);
