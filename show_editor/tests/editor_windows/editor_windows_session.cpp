// The running program for the tests of the effect editors' windows.
#include "editor_windows_session.h"

#include "fw_window_picture.h"
#include "tree_panel.h"

#include <cstdlib>

namespace editortest {

// Each entry pairs the Windows language code the session reports through Language() with a
// readable name and the tag appended to gallery picture names; Shown() picks entry 0 unless a
// derived fixture overrides it.
const ShownLanguage kLanguages[3] = {
    { L"1033", "English", L"_eng" },
    { L"1036", "French", L"_fra" },
    { L"2052", "SimplifiedChinese", L"_chs" },
};

using mediatest::GalleryFolder;

void EditorWindows::SetUp()
{
    // The shipped language folders are copied before the base session starts, so the program finds
    // every language's texts when it opens; the early return stops the rest of SetUp once the base
    // has failed fatally.
    ASSERT_TRUE(folder.CopyShippedLanguageFolders());
    MediaSession::SetUp();
    if (HasFatalFailure())
        return;
    // The frame's handle is kept for the status-bar point, the gallery pictures and the foreground
    // check below.
    frame = session->m_frame->m_hWnd;
    // Large enough that an editor in its middle leaves the status bar and
    // the project tree free to click.
    ::SetWindowPos(frame, nullptr, 0, 0, 1000, 720, SWP_NOZORDER);
    session->m_frame->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(frame);
    // Clicks and keys sent as real input reach only the foreground window, so the test waits up to
    // 5 seconds for the frame to come to the front.
    ASSERT_TRUE(fwtest::PumpUntil([&] { return ::GetForegroundWindow() == frame; }, 5000))
        << "the main window did not come to the front";
}

void EditorWindows::TearDown()
{
    if (doc != nullptr) {
        // Each listed slot that still holds an editor is closed with IDCANCEL before the base
        // session ends, so no dialog outlives the document it edits.
        for (CEffectEditor** slot : { &doc->m_pColourEffectEditor, &doc->m_pScanLineEditor, &doc->m_pWordsEditor,
                 &doc->m_pColorPlusEditor, &doc->m_pFlickerEditor }) {
            if (*slot != nullptr)
                CloseWith(*slot, IDCANCEL);
        }
    }
    MediaSession::TearDown();
}

POINT EditorWindows::MainWindowPoint() const
{
    CRect bar;
    ::GetWindowRect(::GetDlgItem(frame, AFX_IDW_STATUS_BAR), &bar);
    // The point lies 40 pixels in from the status bar's left edge, at its vertical centre, in
    // screen coordinates.
    return { bar.left + 40, bar.CenterPoint().y };
}

POINT EditorWindows::TreeItemPoint(const NodeInfo* node) const
{
    CTreeCtrl& tree = static_cast<CManagerPanel*>(doc->m_pTreePanel)->GetTree();
    HTREEITEM item = shelltest::ItemOf(tree, node);
    CRect rect;
    // Passing TRUE asks for the rectangle of the item's text only; an item missing from the tree
    // or without a rectangle gives (-1, -1), which callers check with x >= 0.
    if (item == nullptr || !tree.GetItemRect(item, &rect, TRUE))
        return { -1, -1 };
    tree.ClientToScreen(&rect);
    return rect.CenterPoint();
}

void EditorWindows::Picture(const CString& name) const
{
    // With no gallery folder named, no picture is taken.
    if (GalleryFolder().IsEmpty())
        return;
    CRect all;
    ::GetWindowRect(frame, &all);
    fwtest::SaveScreenPicture(all, GalleryFolder() + L"\\vantrel_" + name + Shown().tag + L".bmp");
}

} // namespace editortest
