// The running program for the media editor tests: the application with its
// main frame, document and the program's own document host in a private
// program folder, the libraries the loader fills emptied, a 200 x 50
// project at 25 frames per second, and generated clips.
#pragma once

#include "../shell/shell_test_support.h"

#include <functional>
#include <memory>

namespace mediatest {

struct MediaSession : shelltest::ProgramFixture {
    void TearDown() override;

    // An uncompressed AVI of frames frames of 8 x 8 pixels in the folder.
    CString WriteClip(LPCWSTR name, int frames) const;
    // H.264 in Matroska, 6144 pictures of 320 x 240: its length takes a while
    // to count.
    CString WriteLongClip(LPCWSTR name) const;
    // H.264 in Matroska, 48 pictures of 3840 x 2160 at 50 a second.
    CString Write4KClip(LPCWSTR name) const;
    // A clip the test program carries as a resource, written to the folder.
    CString WriteClipResource(LPCWSTR resource, LPCWSTR name) const;
    // The debug video library waits ms milliseconds at each packet while it
    // counts a clip's length (the shipped one never waits): a count then
    // takes at least that long a picture on any machine, so that a test
    // that needs the length window (shown after a quiet 400 ms) gets it
    // however fast the machine counts. Until the end of the test.
    void CountSlowly(LPCWSTR ms) const;
    // A file that no decoder takes.
    CString WriteJunk(LPCWSTR name) const;
    // A picture of one colour in the folder, 1080p unless told otherwise.
    CString WritePicture(LPCWSTR name, COLORREF color, int width = 1920, int height = 1080) const;
    // Files named as pictures that are none: a text named notapic.jpg and six
    // bytes named fake.png.
    CString WriteTextAsPicture() const;
    CString WriteSixBytesAsPicture() const;
    // The animation browser previews the clip alone: the library the program
    // loaded is replaced by it.
    void PreviewOnlyInTheBrowser(const CString& clip) const;
    // Sends a command to the main frame as the menu does.
    void Command(UINT id) const;
    // Ends an open editor with a button and waits for the document to drop it.
    bool CloseWith(CEffectEditor*& slot, int button) const;
    // Selects program number index (from 1) of view 1 of segment 1 for Edit.
    void SelectProgram(int index) const;
    Program* ProjectProgram(int segment, int view, int index) const;
    // Whether the project tree shows an item named as the program's node.
    bool TreeShows(const Program* program) const;
};

// Hands the window that waits for a video's length to drive while it lives
// (the framework's dialog driver does not get it); counts the windows.
class CLengthWaitDriver {
public:
    explicit CLengthWaitDriver(std::function<void(CDialog&)> drive = {});
    ~CLengthWaitDriver();
    CLengthWaitDriver(const CLengthWaitDriver&) = delete;
    CLengthWaitDriver& operator=(const CLengthWaitDriver&) = delete;
    int Count() const { return m_count; }

private:
    std::function<void(CDialog&)> m_drive;
    int m_count = 0;
};

using shelltest::Choose;
// Types text into an edit or an editable combo box; notice is the control's
// change notification (EN_CHANGE, CBN_EDITCHANGE).
void Type(CWnd& dialog, int id, LPCWSTR text, UINT notice);
int ItemInt(CWnd& dialog, int id);
// The folder named by VANTREL_GALLERY, where pictures of the windows go;
// empty when unset.
CString GalleryFolder();

} // namespace mediatest
