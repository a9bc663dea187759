// The colour-effect and scan-line editors, whose fields give no count of
// their own: OK hands over no program that would make the project longer
// than it can play, says how long it would be, and leaves the editor open.
#include "editors_test_support.h"

#include "dlg_color_chioce.h"
#include "dlg_scan_line.h"
#include "frame_limits.h"
#include "program_color_effect.h"

#include <functional>

using namespace edtest;

namespace {

class ProjectRoomTest : public EditorTest {
protected:
    // The project's only view holds a colour effect of the given frames.
    ProgramColorEffect* FillProject(int frames)
    {
        auto* effect = new ProgramColorEffect;
        effect->m_startFrame = 1;
        effect->m_endFrame = frames;
        effect->m_orgFrames = frames;
        AddProjectProgram(effect);
        return effect;
    }
    // The project counted again after its program changed.
    void Recount()
    {
        QvSegmentGourp* segment = m_doc->GetSegment(0);
        m_doc->RecountViewFrames(segment->m_views.GetAt(0));
        m_doc->RecountSegmentFrames(segment);
    }
};

TEST_F(ProjectRoomTest, OkRefusesAProgramTheProjectHasNoRoomFor)
{
    AddLibraryTemplate(0, { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255) });
    struct Case {
        const char* name;
        std::function<CEffectEditorDialog*()> open;
        CEffectEditor* const* slot;
    };
    const Case cases[] = {
        { "scan line",
            [&]() -> CEffectEditorDialog* {
                m_doc->AddColorEffect(21, TRUE);
                return dynamic_cast<CDlgScanLine*>(m_doc->m_pScanLineEditor);
            },
            &m_doc->m_pScanLineEditor },
        { "colour effect",
            [&]() -> CEffectEditorDialog* {
                m_doc->AddColorEffect(4, FALSE);
                auto* editor = dynamic_cast<CDlgColorChioce*>(m_doc->m_pColourEffectEditor);
                for (int i = 0; editor != nullptr && i < 3; ++i)
                    ::SendMessageW(editor->m_hWnd, WM_TILE_SELECTED, 0, 0);
                return editor;
            },
            &m_doc->m_pColourEffectEditor },
    };
    for (const Case& c : cases) {
        m_doc->OnNewDocument();
        ProgramColorEffect* content = FillProject(1000);
        CEffectEditorDialog* editor = c.open();
        ASSERT_NE(editor, nullptr) << c.name;
        const long long frames = editor->GetWorkingCopy()->m_orgFrames;
        ASSERT_GT(frames, 0) << c.name;

        // Meanwhile the project grew: the program would pass the limit by
        // one frame.
        content->m_endFrame = static_cast<int>(kMaxFrameCount - frames + 1);
        Recount();
        CString message;
        message.Format(L"This change would make the project %lld frames long, 1 frames more than a project can play "
                       L"(100000000 frames). Nothing was changed.",
            kMaxFrameCount + 1LL);
        m_ui.ExpectMessageBox(IDOK, message);
        fwtest::ClickButton(*editor, IDOK);
        EXPECT_EQ(m_ui.PendingCount(), 0u) << c.name;
        EXPECT_EQ(*c.slot, editor) << c.name;
        EXPECT_TRUE(editor->IsWindowVisible()) << c.name;
        ProgramView* view = m_doc->GetSegment(0)->m_views.GetAt(0);
        EXPECT_EQ(view->m_programs.GetSize(), 1) << c.name;
        EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount - frames + 1) << c.name;

        // With room for it the program is added.
        content->m_endFrame = static_cast<int>(kMaxFrameCount - frames);
        Recount();
        fwtest::ClickButton(*editor, IDOK);
        EXPECT_TRUE(WaitClosed(*c.slot)) << c.name;
        EXPECT_EQ(view->m_programs.GetSize(), 2) << c.name;
        EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount) << c.name;
    }
}

} // namespace
