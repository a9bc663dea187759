// Every kind of editor that opens on a program (the kinds the program's
// editor factory makes), opened as the user opens it on a program of a
// saved project: a double-click on the program in the project tree of the
// project just opened. The player previews the program at once, as the same
// editor previews a new program once it has something to show: play is on,
// the counter leaves 0/0 for the program's frames, the frame shown moves on
// and the picture is not black.
#include "editor_windows_session.h"

#include "../effect_plus/one_stop_strip.h"

#include "color_template.h"
#include "dlg_effect_plus.h"
#include "effect_editor_factory.h"
#include "effect_editors_resource.h"
#include "effect_plus_resource.h"
#include "frame_engine.h"
#include "player_panel.h"
#include "resource.h"
#include "show_messages.h"
#include "tree_panel.h"
#include "words_editor_resource.h"

#include <functional>
#include <string>

using fwtest::PumpFor;
using fwtest::PumpPending;
using mediatest::Choose;

namespace {

struct EditorsOnSavedPrograms;

// How a program of a kind is made as the user makes it: the command of its
// editor, what the command asks first, and what is done in the editor before
// its OK.
struct KindRow {
    int dialogId;
    const char* name;
    UINT command;
    CEffectEditor* CDornelDoc::*slot;
    std::function<void(EditorsOnSavedPrograms&)> ask;
    std::function<void(EditorsOnSavedPrograms&, CWnd& editor)> compose;
};

struct EditorsOnSavedPrograms : editortest::EditorWindows {
    CViewpanel& Player() const { return *static_cast<CViewpanel*>(doc->m_pViewPanel); }

    CString Counter() const
    {
        CString text;
        Player().GetCounter().GetWindowText(text);
        text.Replace(L" ", L"");
        return text;
    }

    // Lamps of the engine's picture that are not black.
    int LitPixels() const
    {
        CCanvasContainer& engine = Player().GetEngine();
        const DWORD* bits = engine.GetOutputBits();
        if (bits == nullptr)
            return 0;
        const size_t count = static_cast<size_t>(engine.GetFrameWidth()) * engine.GetFrameHeight();
        int lit = 0;
        for (size_t i = 0; i < count; ++i)
            lit += (bits[i] & 0xFFFFFF) != 0 ? 1 : 0;
        return lit;
    }

    // The preview plays the editor's program from the moment the editor is
    // up: play is on, the counter reads the frames of the preview (more than
    // one), the frame shown moves on and some frame shown is not black.
    void ExpectPreviewPlays(const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(doc->m_listSelector, 0);
        EXPECT_EQ(doc->m_playState, PLAY_PLAYING) << "the preview does not play";
        const int frames = doc->m_previewSettings.m_playFrames;
        EXPECT_GT(frames, 1);
        CString total;
        total.Format(L"/%d", frames);
        EXPECT_TRUE(fwtest::PumpUntil([&] { return Counter().Find(total) > 0; }, 3000))
            << "the counter reads " << CStringA(Counter()).GetString();
        EXPECT_NE(Counter(), CString(L"0/0"));
        const int first = Player().GetEngine().GetShownFrame();
        bool lit = false;
        const bool moved = fwtest::PumpUntil(
            [&] {
                lit = lit || LitPixels() > 0;
                return Player().GetEngine().GetShownFrame() != first && lit;
            },
            5000);
        EXPECT_TRUE(moved) << "the frame shown stays " << first << (lit ? "" : ", and every frame is black");
    }
};

// A gradient of two colours, 64 lamps wide, as the palette gives it.
void GiveTwoColours(CWnd& editor)
{
    auto& plus = static_cast<CDlgEffectPlus&>(editor);
    plus.ChangeColors([](ColorStripList& list) {
        FreeColorStrips(list);
        list.Add(OneStopStrip(ColorTemplateEx::MODE_GRADIENT, 64, { RGB(255, 0, 0), RGB(0, 0, 255) }));
    });
    EXPECT_TRUE(fwtest::PumpUntil([&] { return plus.CurrentItem()->m_colorCount == 64; }, 3000));
}

std::vector<KindRow> Rows()
{
    return {
        { IDD_EDITOR_COLOR_EFFECT, "colour effect", ID_COLOR_EFFECT_BUTTON, &CDornelDoc::m_pColourEffectEditor, nullptr,
            [](EditorsOnSavedPrograms&, CWnd& editor) {
                Choose(editor, IDC_CE_STYLE, 0);
                editor.SendMessage(WM_TILE_SELECTED, 0, 0);
            } },
        { IDD_EDITOR_SCAN_LINE, "scan line", ID_DOC_ADD_SCAN_LINE, &CDornelDoc::m_pScanLineEditor, nullptr, nullptr },
        { IDD_EDITOR_COLORFUL_WORDS, "colourful text", ID_DOC_ADD_COLORFUL_WORDS, &CDornelDoc::m_pWordsEditor, nullptr,
            [](EditorsOnSavedPrograms&, CWnd& editor) {
                // Typed over the box's prompt, as the user types.
                const HWND box = ::GetDlgItem(editor.m_hWnd, IDC_CW_TEXT);
                ::SetFocus(box);
                ::SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
                ::SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(30, 5));
                for (const wchar_t* c = L"Hello"; *c != L'\0'; ++c)
                    ::SendMessageW(box, WM_CHAR, *c, 1);
            } },
        { IDD_EDITOR_VIDEO, "video import", ID_DOC_ADD_VIDEO, &CDornelDoc::m_pVideoEditor,
            [](EditorsOnSavedPrograms& t) { t.ui.ExpectFileOpen({ t.WriteClip(L"fountain.avi", 50) }); }, nullptr },
        { IDD_EDITOR_IMAGE_SHOW, "image show", ID_DOC_ADD_IMAGE_SHOW, &CDornelDoc::m_pImageShowEditor,
            [](EditorsOnSavedPrograms& t) {
                t.ui.ExpectFileOpen({ t.WritePicture(L"stage left.jpg", RGB(220, 40, 40)),
                    t.WritePicture(L"stage right.png", RGB(40, 40, 220)) });
            },
            nullptr },
        { IDD_EDITOR_COLOR_PLUS, "Zazez Urad", ID_DOC_ADD_COLOR_PLUS, &CDornelDoc::m_pColorPlusEditor, nullptr,
            [](EditorsOnSavedPrograms&, CWnd& editor) {
                GiveTwoColours(editor);
                fwtest::ClickButton(editor, IDC_EP_ADD_CURRENT);
            } },
        { IDD_EDITOR_FLICKER_DOT, "flicker dot", ID_DOC_ADD_FLICKER_STAR, &CDornelDoc::m_pFlickerEditor, nullptr,
            nullptr },
    };
}

TEST_F(EditorsOnSavedPrograms, EveryEditorOpenedOnASavedProgramPreviewsItAtOnce)
{
    // The colour effect's tile takes a gradient of two colours.
    auto* gradient = new ColorTemplate;
    gradient->m_colors.Add(RGB(255, 0, 0));
    gradient->m_colors.Add(RGB(0, 0, 255));
    doc->m_colourTemplates.Add(gradient);

    const std::vector<KindRow> rows = Rows();
    std::string lacking;
    for (const EffectEditorKind& kind : EffectEditorKinds()) {
        if (kind.edits == nullptr)
            continue;
        const KindRow* row = nullptr;
        for (const KindRow& r : rows)
            row = r.dialogId == kind.dialogId ? &r : row;
        if (row == nullptr) {
            lacking += ' ';
            lacking += std::to_string(kind.dialogId);
            continue;
        }
        SCOPED_TRACE(row->name);

        // A new program of the kind, made in its editor and added.
        Command(ID_FILE_NEW);
        if (row->ask)
            row->ask(*this);
        Command(row->command);
        auto* made = dynamic_cast<CWnd*>(doc->*row->slot);
        ASSERT_NE(made, nullptr) << "no editor for a new program";
        if (row->compose)
            row->compose(*this, *made);
        PumpPending();
        ExpectPreviewPlays("the new program");
        ASSERT_TRUE(CloseWith(doc->*row->slot, IDOK));
        ASSERT_EQ(doc->m_segments.GetSize(), 1);
        ASSERT_EQ(doc->GetSegment(0)->m_views.GetAt(0)->m_programs.GetSize(), 1);

        // Saved, opened again through the menu: the player stands still.
        CString path;
        path.Format(L"%ssaved %d.LEDX", folder.Path().GetString(), row->dialogId);
        ASSERT_TRUE(doc->OnSaveDocument(path));
        ui.ExpectFileOpen({ path });
        Command(ID_FILE_OPEN);
        EXPECT_EQ(ui.PendingCount(), 0u);
        ASSERT_EQ(doc->m_projectPath, path);
        EXPECT_NE(doc->m_playState, PLAY_PLAYING);

        // A double-click on the program in the tree opens its editor.
        Program* saved = doc->GetSegment(0)->m_views.GetAt(0)->m_programs.GetAt(0);
        CTreeCtrl& tree = static_cast<CManagerPanel*>(doc->m_pTreePanel)->GetTree();
        HTREEITEM item = shelltest::ItemOf(tree, saved->m_pNode);
        ASSERT_NE(item, nullptr);
        tree.EnsureVisible(item);
        PumpPending();
        const POINT at = TreeItemPoint(saved->m_pNode);
        ASSERT_GE(at.x, 0);
        fwtest::ClickAt(at);
        fwtest::ClickAt(at);
        ASSERT_TRUE(fwtest::PumpUntil([&] { return doc->*row->slot != nullptr; }, 5000))
            << "the double-click opened no editor";
        EXPECT_GT(doc->m_editSegment, 0) << "no edit under way";
        ExpectPreviewPlays("the saved program");
        ASSERT_TRUE(CloseWith(doc->*row->slot, IDCANCEL));
        EXPECT_EQ(doc->m_listSelector, 1);
        doc->SetModifiedFlag(FALSE);
    }
    EXPECT_TRUE(lacking.empty()) << "editor kinds of the factory without a row:" << lacking;
    for (const KindRow& r : rows) {
        bool made = false;
        for (const EffectEditorKind& kind : EffectEditorKinds())
            made = made || (kind.dialogId == r.dialogId && kind.edits != nullptr);
        EXPECT_TRUE(made) << r.name << ": the factory makes no editor of programs with dialog " << r.dialogId;
    }
}

} // namespace
