// An editor ended without a program leaves the project as the user had it:
// the segment and view made for the new program go again whether the user
// presses Escape, clicks Cancel or closes the editor with Alt+F4, the tree
// shows what it showed before, with the same item selected, and a saved
// project is not marked modified (closing it asks nothing).
#include "editor_windows_session.h"

#include "color_template.h"
#include "effect_editors_resource.h"
#include "player_panel.h"
#include "project_names_code_page.h"
#include "property_panel.h"
#include "resource.h"
#include "show_messages.h"
#include "tree_panel.h"

using editortest::EditorWindows;
using editortest::kLanguages;
using editortest::ShownLanguage;
using fwtest::PumpFor;
using fwtest::PumpUntil;

namespace {

struct EditorCancel : EditorWindows, ::testing::WithParamInterface<ShownLanguage> {
    const ShownLanguage& Shown() const override { return GetParam(); }

    int TreeSegments() const
    {
        CTreeCtrl& tree = static_cast<CManagerPanel*>(doc->m_pTreePanel)->GetTree();
        int count = 0;
        for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
            ++count;
        return count;
    }
};

enum class Ending { EscapeKey, CancelButton, CloseKeys };

struct CancelCase {
    const char* name;
    Ending ending;
    // Segment 1 clicked in the tree first; otherwise a project with nothing.
    bool segmentSelected;
};

TEST_P(EditorCancel, TheSegmentMadeForTheProgramGoesAgainAndTheSavedProjectStaysUnmodified)
{
    const CancelCase cases[] = {
        { "new project, Escape", Ending::EscapeKey, false },
        { "segment selected, Escape", Ending::EscapeKey, true },
        { "segment selected, Cancel", Ending::CancelButton, true },
        { "segment selected, Alt+F4", Ending::CloseKeys, true },
    };
    const CString path = folder.Path() + L"show.LEDX";
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.segmentSelected && doc->m_segments.GetSize() == 0)
            doc->NewSegment(TRUE, TRUE);
        // Names a Western code page cannot hold are shown before the save.
        if (!TextsChangedBySave(doc->m_segments, doc->m_projectSettings).empty())
            ui.ExpectMessageBox(IDOK, L"\x2192");
        ASSERT_TRUE(doc->OnSaveDocument(path));
        ASSERT_FALSE(doc->IsModified());
        NodeInfo* segmentNode = nullptr;
        if (c.segmentSelected) {
            segmentNode = doc->GetSegment(0)->m_pNode;
            fwtest::ClickAt(TreeItemPoint(segmentNode));
            ASSERT_TRUE(PumpUntil([&] { return doc->m_pSelectedNode == segmentNode; }, 3000))
                << "the click did not select the segment";
            ASSERT_EQ(doc->m_pCurrentViewNode, nullptr);
        }
        const INT_PTR segments = doc->m_segments.GetSize();

        Command(ID_COLOR_EFFECT_BUTTON);
        auto* editor = dynamic_cast<CDialog*>(doc->m_pColourEffectEditor);
        ASSERT_NE(editor, nullptr);
        // The program would go into a new segment of one view.
        EXPECT_EQ(doc->m_segments.GetSize(), segments + 1);
        EXPECT_EQ(TreeSegments(), segments + 1);
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == editor->m_hWnd; }, 3000));
        PumpFor(200);
        switch (c.ending) {
        case Ending::EscapeKey:
            fwtest::PressKeys({ VK_ESCAPE });
            break;
        case Ending::CancelButton: {
            CRect button;
            ::GetWindowRect(::GetDlgItem(editor->m_hWnd, IDCANCEL), &button);
            fwtest::ClickAt(button.CenterPoint());
            break;
        }
        case Ending::CloseKeys:
            fwtest::PressKeys({ VK_MENU, VK_F4 });
            break;
        }
        ASSERT_TRUE(PumpUntil([&] { return doc->m_pColourEffectEditor == nullptr; }, 3000)) << "the editor did not end";
        PumpUntil([&] { return doc->m_segments.GetSize() == segments && TreeSegments() == segments; }, 3000);

        EXPECT_EQ(doc->m_segments.GetSize(), segments) << "the segment made for the program stayed";
        EXPECT_EQ(TreeSegments(), segments);
        EXPECT_FALSE(doc->IsModified()) << "closing the project would ask to save what did not change";
        EXPECT_EQ(doc->m_pSelectedNode, segmentNode);
        EXPECT_EQ(doc->m_pCurrentViewNode, nullptr);
        EXPECT_EQ(doc->m_currentSegment, c.segmentSelected ? 1 : -1);
        if (c.segmentSelected) {
            CTreeCtrl& tree = static_cast<CManagerPanel*>(doc->m_pTreePanel)->GetTree();
            EXPECT_EQ(tree.GetSelectedItem(), shelltest::ItemOf(tree, segmentNode));
            auto* props = dynamic_cast<CPropertypanel*>(doc->m_pPropertyPanel);
            ASSERT_NE(props, nullptr);
            EXPECT_TRUE(props->m_segmentGroup->IsVisible()) << "the segment's page is not shown again";
        }
    }
    Picture(L"tree_after_cancel");

    // OK still puts the program into a new segment, and the project changed:
    // colour change with one gradient of two colours.
    auto* gradient = new ColorTemplate;
    gradient->m_colors.Add(RGB(255, 0, 0));
    gradient->m_colors.Add(RGB(0, 0, 255));
    doc->m_colourTemplates.Add(gradient);
    Command(ID_COLOR_EFFECT_BUTTON);
    auto* editor = dynamic_cast<CDialog*>(doc->m_pColourEffectEditor);
    ASSERT_NE(editor, nullptr);
    mediatest::Choose(*editor, IDC_CE_STYLE, 0);
    editor->SendMessage(WM_TILE_SELECTED, 0, 0);
    fwtest::ClickButton(*editor, IDOK);
    ASSERT_TRUE(PumpUntil([&] { return doc->m_pColourEffectEditor == nullptr; }, 3000));
    ASSERT_EQ(doc->m_segments.GetSize(), 2);
    EXPECT_EQ(doc->GetSegment(1)->m_views.GetAt(0)->m_programs.GetSize(), 1);
    EXPECT_TRUE(doc->IsModified());
}

// Pixels of the preview's last frame that are not black (-1 without one).
int LitPixels(CCanvasContainer& engine)
{
    CDC* frame = engine.GetOutputDC();
    if (frame == nullptr)
        return -1;
    BITMAP bitmap {};
    ::GetObjectW(::GetCurrentObject(frame->GetSafeHdc(), OBJ_BITMAP), sizeof bitmap, &bitmap);
    int lit = 0;
    for (int y = 0; y < bitmap.bmHeight; ++y)
        for (int x = 0; x < bitmap.bmWidth; ++x)
            lit += (::GetPixel(frame->GetSafeHdc(), x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return lit;
}

// Ctrl+S in an open editor does not save the project without the editor's
// program and says why, in the program's language; after the editor's
// Cancel the preview shows the project's frame (dark: the project has none
// yet), not the editor's last picture.
TEST_P(EditorCancel, CtrlSInAnEditorSaysWhyAndCancelShowsTheProjectsFrame)
{
    const CString path = folder.Path() + L"show.LEDX";
    ASSERT_TRUE(doc->OnSaveDocument(path));
    WIN32_FILE_ATTRIBUTE_DATA saved {};
    ASSERT_TRUE(::GetFileAttributesExW(path, GetFileExInfoStandard, &saved));
    // A colour change of red and blue, which the editor's preview plays.
    auto* gradient = new ColorTemplate;
    gradient->m_colors.Add(RGB(255, 0, 0));
    gradient->m_colors.Add(RGB(0, 0, 255));
    doc->m_colourTemplates.Add(gradient);
    Command(ID_COLOR_EFFECT_BUTTON);
    auto* editor = dynamic_cast<CDialog*>(doc->m_pColourEffectEditor);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == editor->m_hWnd; }, 3000));
    mediatest::Choose(*editor, IDC_CE_STYLE, 0);
    editor->SendMessage(WM_TILE_SELECTED, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == editor->m_hWnd; }, 3000));
    CCanvasContainer& engine = static_cast<CViewpanel*>(doc->m_pViewPanel)->GetEngine();
    ASSERT_TRUE(PumpUntil([&] { return LitPixels(engine) > 0; }, 3000)) << "the editor's preview shows nothing";

    const CString why = doc->Host().GetLangText(L"HINT", 162);
    ASSERT_FALSE(why.IsEmpty());
    ui.ExpectMessageBox(IDOK, why);
    fwtest::PressKeys({ VK_CONTROL, 'S' });
    EXPECT_TRUE(PumpUntil([&] { return ui.PendingCount() == 0; }, 3000)) << "Ctrl+S said nothing";
    WIN32_FILE_ATTRIBUTE_DATA after {};
    ASSERT_TRUE(::GetFileAttributesExW(path, GetFileExInfoStandard, &after));
    EXPECT_EQ(::CompareFileTime(&saved.ftLastWriteTime, &after.ftLastWriteTime), 0) << "the project was written";
    EXPECT_EQ(doc->m_pColourEffectEditor, dynamic_cast<CEffectEditor*>(editor));

    fwtest::ClickButton(*editor, IDCANCEL);
    ASSERT_TRUE(PumpUntil([&] { return doc->m_pColourEffectEditor == nullptr; }, 3000)) << "the editor did not end";
    EXPECT_TRUE(PumpUntil([&] { return LitPixels(engine) == 0; }, 3000)) << "the preview keeps the editor's picture";
}

// File > Save Project As (and Save, and the save asked on Exit) in the main
// window while a new program's editor is open waits for the editor, as
// Ctrl+S in the editor does: the file would hold the segment made for the
// program, which the editor's Cancel takes away again. Nothing is written,
// and after Cancel the project is as it was, unmodified: Exit asks nothing.
TEST_P(EditorCancel, TheMainWindowsSaveWaitsForANewProgramsEditor)
{
    const CString path = folder.Path() + L"d.LEDX";
    if (doc->IsModified())
        ui.ExpectMessageBox(IDNO);
    Command(ID_FILE_NEW);
    ASSERT_FALSE(doc->IsModified());
    Command(ID_COLOR_EFFECT_BUTTON);
    auto* editor = dynamic_cast<CDialog*>(doc->m_pColourEffectEditor);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(doc->m_segments.GetSize(), 1);
    const CString why = doc->Host().GetLangText(L"HINT", 162);
    ASSERT_FALSE(why.IsEmpty());
    // No file dialog comes: the script fails on one it does not expect.
    for (const UINT command : { ID_FILE_SAVE_AS, ID_FILE_SAVE }) {
        ui.ExpectMessageBox(IDOK, why);
        Command(command);
        EXPECT_EQ(ui.PendingCount(), 0u) << command;
    }
    // Exit asks to save the project as it stands; Yes is refused the same
    // way, and the program stays.
    ui.ExpectMessageBox(IDYES);
    ui.ExpectMessageBox(IDOK, why);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_EQ(::GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES) << "the project was written";
    EXPECT_EQ(doc->m_pColourEffectEditor, dynamic_cast<CEffectEditor*>(editor));

    fwtest::ClickButton(*editor, IDCANCEL);
    ASSERT_TRUE(PumpUntil([&] { return doc->m_pColourEffectEditor == nullptr; }, 3000)) << "the editor did not end";
    EXPECT_EQ(doc->m_segments.GetSize(), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->SaveModified()) << "Exit asks about a project that did not change";
    // Once the editor has gone the project saves as usual.
    ui.ExpectFileSave(path);
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_NE(::GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EditorCancel, ::testing::Values(kLanguages[0], kLanguages[2]),
    [](const ::testing::TestParamInfo<ShownLanguage>& info) { return std::string(info.param.name); });

} // namespace
