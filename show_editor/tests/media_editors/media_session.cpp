// The running program for the media editor tests.
#include "media_session.h"

#include "AppPaths.h"
#include "ClipWriters.h"
#include "picture_files.h"
#include "tree_panel.h"
#include "vantrel_doc_host.h"
#include "video_length_wait.h"

#include <cstdlib>

namespace mediatest {

// Closes whichever of the video and image-show editors is still open with Cancel, so neither
// outlives the session that is reset next; then removes the scan delay so the next test starts
// without it.
void MediaSession::TearDown()
{
    if (doc != nullptr) {
        // Each slot is passed by address because CloseWith waits for the document to set that very
        // slot back to null.
        for (CEffectEditor** slot : { &doc->m_pVideoEditor, &doc->m_pImageShowEditor }) {
            if (*slot != nullptr)
                CloseWith(*slot, IDCANCEL);
        }
    }
    session.reset();
    // A null value makes SetEnvironmentVariableW delete the variable rather than set it empty.
    CountSlowly(nullptr);
}

void MediaSession::CountSlowly(LPCWSTR ms) const
{
    ::SetEnvironmentVariableW(L"LEDSUITE_REELCORE_SCAN_DELAY_MS", ms);
}

// Frame i is a flat 8 x 8 picture of colour i % 7, so neighbouring frames differ and frame 7
// repeats frame 0. A failed write is recorded as a test failure, yet the path is still returned.
CString MediaSession::WriteClip(LPCWSTR name, int frames) const
{
    clipgen::AviStream stream;
    stream.width = 8;
    stream.height = 8;
    for (int i = 0; i < frames; ++i)
        stream.chunks.push_back(clipgen::DibRows24(clipgen::FlatPicture(8, 8, clipgen::FrameColour(i % 7))));
    CString path = folder.Path() + name;
    EXPECT_TRUE(clipgen::WriteFileBytes(path.GetString(), clipgen::BuildAvi({ stream }, 25)));
    return path;
}

CLengthWaitDriver::CLengthWaitDriver(std::function<void(CDialog&)> drive)
    : m_drive(std::move(drive))
{
    // The hook keeps the this pointer, which is why the class cannot be copied and why the
    // destructor takes the hook away again.
    SetVideoLengthWaitHook([this](CDialog& wait) {
        // Counted before the drive runs, and also when no drive was given.
        ++m_count;
        if (m_drive)
            m_drive(wait);
    });
}

CLengthWaitDriver::~CLengthWaitDriver()
{
    SetVideoLengthWaitHook(nullptr);
}

CString MediaSession::WriteLongClip(LPCWSTR name) const
{
    return WriteClipResource(L"H264_LONG_MKV", name);
}

CString MediaSession::Write4KClip(LPCWSTR name) const
{
    return WriteClipResource(L"H264_2160P_MKV", name);
}

// The resource is looked up as raw data in the running executable. When it is missing, the failure
// is reported, nothing is written and the path is still returned, so the caller's own checks on
// the file fail next.
CString MediaSession::WriteClipResource(LPCWSTR resource, LPCWSTR name) const
{
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const HRSRC found = ::FindResourceW(module, resource, reinterpret_cast<LPCWSTR>(RT_RCDATA));
    const auto* bytes
        = found != nullptr ? static_cast<const uint8_t*>(::LockResource(::LoadResource(module, found))) : nullptr;
    EXPECT_NE(bytes, nullptr);
    CString path = folder.Path() + name;
    if (bytes != nullptr) {
        EXPECT_TRUE(clipgen::WriteFileBytes(
            path.GetString(), std::vector<uint8_t>(bytes, bytes + ::SizeofResource(module, found))));
    }
    return path;
}

CString MediaSession::WriteJunk(LPCWSTR name) const
{
    CString path = folder.Path() + name;
    // Ten plain letters with no container header, which a decoder cannot take.
    EXPECT_TRUE(clipgen::WriteFileBytes(path.GetString(), { 'n', 'o', 't', ' ', 'a', ' ', 'c', 'l', 'i', 'p' }));
    return path;
}

CString MediaSession::WritePicture(LPCWSTR name, COLORREF color, int width, int height) const
{
    CString path = folder.Path() + name;
    // Takes the text after the last dot, lowered, so "Stage.PNG" gives png; a name with no dot
    // gives ReverseFind -1, Mid(0) the whole name, and thus Jpeg.
    const CString extension = CString(name).Mid(CString(name).ReverseFind(L'.') + 1).MakeLower();
    // Anything other than bmp, png or gif, such as jpg or jpeg, is written as Jpeg.
    const testpictures::Format format = extension == L"bmp" ? testpictures::Format::Bmp
        : extension == L"png"                               ? testpictures::Format::Png
        : extension == L"gif"                               ? testpictures::Format::Gif
                                                            : testpictures::Format::Jpeg;
    EXPECT_TRUE(testpictures::WriteFlatPicture(path.GetString(), width, height, format, color)) << CStringA(name);
    return path;
}

// Readable text under a .jpg name, for checks that judge a file by its content rather than its
// extension.
CString MediaSession::WriteTextAsPicture() const
{
    CString path = folder.Path() + L"notapic.jpg";
    const std::string text = "Running order for Saturday: fountain at 21:00, finale at 21:40.\r\n";
    EXPECT_TRUE(clipgen::WriteFileBytes(path.GetString(), std::vector<uint8_t>(text.begin(), text.end())));
    return path;
}

CString MediaSession::WriteSixBytesAsPicture() const
{
    CString path = folder.Path() + L"fake.png";
    // Six bytes only, far too few to hold a picture.
    EXPECT_TRUE(clipgen::WriteFileBytes(path.GetString(), { 0x89, 'P', 'N', 'G', '\r', '\n' }));
    return path;
}

void MediaSession::PreviewOnlyInTheBrowser(const CString& clip) const
{
    // Each entry and its thumbnail are deleted before the list is emptied, so only the new entry
    // remains.
    for (INT_PTR i = 0; i < doc->m_animationPreviews.GetSize(); ++i) {
        delete doc->m_animationPreviews.GetAt(i)->m_pThumb;
        delete doc->m_animationPreviews.GetAt(i);
    }
    doc->m_animationPreviews.RemoveAll();
    auto* entry = new S_AniPreView;
    entry->m_pThumb = new CBitmap;
    // A 4 x 4 bitmap of 32 bits per pixel with no initial bits; its contents do not matter, only
    // that the entry has a thumbnail.
    entry->m_pThumb->Attach(::CreateBitmap(4, 4, 1, 32, nullptr));
    entry->m_path = clip;
    doc->m_animationPreviews.Add(entry);
}

void MediaSession::Command(UINT id) const
{
    fwtest::SendCommand(*session->m_frame, id);
}

bool MediaSession::CloseWith(CEffectEditor*& slot, int button) const
{
    // Returns false at once when the slot is null or does not hold a dialog.
    auto* dialog = dynamic_cast<CDialog*>(slot);
    if (dialog == nullptr)
        return false;
    fwtest::ClickButton(*dialog, button);
    // True only when the document clears the slot before PumpUntil gives up at 3000; the click
    // alone does not prove the editor closed.
    return fwtest::PumpUntil([&] { return slot == nullptr; }, 3000);
}

// Segment, view and index all count from 1 and become 0-based positions here; a missing segment or
// view, an index of 0, or one past the view's count gives null.
Program* MediaSession::ProjectProgram(int segment, int view, int index) const
{
    QvSegmentGourp* s = doc->GetSegment(segment - 1);
    ProgramView* v = s != nullptr ? CDornelDoc::GetSegmentView(view - 1, s) : nullptr;
    if (v == nullptr || index < 1 || index > v->m_programs.GetSize())
        return nullptr;
    return v->m_programs.GetAt(index - 1);
}

namespace {

bool TreeHasLabel(HWND tree, HTREEITEM item, const CString& label)
{
    // Walks the siblings and, depth first, each item's children, so a program node nested under
    // segment and view nodes is found.
    for (; item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
        // Item text longer than MAX_PATH - 1 characters is cut off and then no longer matches the
        // label.
        wchar_t text[MAX_PATH] = L"";
        TVITEMW data {};
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = MAX_PATH;
        TreeView_GetItem(tree, &data);
        if (label == text || TreeHasLabel(tree, TreeView_GetChild(tree, item), label))
            return true;
    }
    return false;
}

} // namespace

bool MediaSession::TreeShows(const Program* program) const
{
    auto* panel = dynamic_cast<CManagerPanel*>(doc->m_pTreePanel);
    if (panel == nullptr || program == nullptr || program->m_pNode == nullptr)
        return false;
    // Queued messages run first so the tree reflects changes made just before the call.
    fwtest::PumpPending();
    HWND tree = panel->GetTree().GetSafeHwnd();
    return TreeHasLabel(tree, TreeView_GetRoot(tree), program->m_pNode->m_name);
}

void MediaSession::SelectProgram(int index) const
{
    Program* program = ProjectProgram(1, 1, index);
    // On failure the ASSERT returns from this function before GetSegment(0) is dereferenced below.
    ASSERT_NE(program, nullptr);
    doc->m_currentSegment = 1;
    // Makes view 1 of segment 1 the current view and the program's node the selection, the state
    // that Edit reads.
    doc->m_pCurrentViewNode = doc->GetSegment(0)->m_views.GetAt(0)->m_pNode;
    doc->m_pSelectedNode = program->m_pNode;
}

void Type(CWnd& dialog, int id, LPCWSTR text, UINT notice)
{
    // For EN_CHANGE nothing more is sent, since the edit box's own notice would otherwise arrive
    // twice.
    HWND box = ::GetDlgItem(dialog.m_hWnd, id);
    ::SetWindowTextW(box, text);
    // An edit box tells its parent by itself; a combo box's edit does not.
    if (notice != EN_CHANGE)
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, notice), reinterpret_cast<LPARAM>(box));
}

int ItemInt(CWnd& dialog, int id)
{
    // Empty or non-numeric text reads as 0, the same as "0".
    return _wtoi(fwtest::GetItemText(dialog, id));
}

CString GalleryFolder()
{
    const wchar_t* folder = _wgetenv(L"VANTREL_GALLERY");
    return folder != nullptr ? CString(folder) : CString();
}

} // namespace mediatest
