// The document's commands in the running program: the main frame, its real
// panels and the program's own document host. Only the outermost UI (message
// boxes, pickers) is answered by the scripted UI host, and the program's own
// dialogs are driven live, so a host call without the program's answer fails
// here.
#include "document_commands_support.h"

#include "AppPaths.h"
#include "DlgExportAvi.h"
#include "color_animation_render.h"
#include "dlg_color_template.h"
#include "dlg_video_chioce.h"
#include "input_dialogs.h"
#include "panel_resource.h"
#include "player_panel.h"
#include "program_color_effect.h"
#include "property_panel.h"
#include "resource.h"
#include "screen_recorder_dlg.h"
#include "segment.h"
#include "show_messages.h"
#include "time_trigger_dialog.h"
#include "tree_panel.h"
#include "vantrel_doc_host.h"

#include <cstring>
#include <functional>
#include <vector>

using shelltest::CDialogInitHook;
using shelltest::CFakeServices;
using shelltest::ClickRowValue;
using shelltest::CShellSession;
using shelltest::CTempProgramFolder;
using shelltest::ItemOf;
using shelltest::TypeIntoRow;

using doccommands::BuildProject;
using doccommands::Click;
using doccommands::DocumentCommands;
using doccommands::Is;
using doccommands::NewEffect;
using doccommands::SaveLayout;
using doccommands::Tree;

// Each host call is answered by the running frame, panels or a live dialog, and every answer is
// compared with what that part of the program gives when asked directly.
TEST_F(DocumentCommands, EveryHostCallGetsTheProgramsAnswer)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    CDornelDocHost& host = doc->Host();
    // Comparing addresses shows the document's host is the program's own host object, so every
    // check below exercises that one object.
    ASSERT_EQ(&host, static_cast<CDornelDocHost*>(&VantrelDocHost()));

    // The main window and frame.
    EXPECT_EQ(host.GetMainWindow(), s.m_frame->GetSafeHwnd());
    EXPECT_EQ(host.GetMainFrameScreen(), s.m_frame->GetScreen());
    EXPECT_EQ(host.GetLangText(L"HINT", 19), s.m_frame->GetLangText(L"HINT", 19));
    // A non-empty text rules out the equality above holding only because both sides came back
    // empty.
    EXPECT_FALSE(host.GetLangText(L"HINT", 19).IsEmpty());

    // The main frame's own answers.
    host.SetStatusText(L"x:1  y:2  w:3  h:4");
    // The text reaches the status bar exactly as given, double spaces included.
    EXPECT_EQ(s.m_frame->m_wndStatusBar.GetStatusText(), CString(L"x:1  y:2  w:3  h:4"));
    host.SetMainFrameFourColorMode(8);
    EXPECT_EQ(s.m_frame->FourColorMode, 8);
    // Clearing the recorded calls first means the count of 1 below belongs to this single
    // SetFourColor call and not to calls made while the session started.
    services.m_calls.clear();
    host.SetFourColor(host.GetMainFrameScreen(), 8, 0);
    EXPECT_EQ(services.CountOf(L"SetFourColor"), 1);
    // The buffer is zeroed and sized by the record size, so the memcmp below covers the whole
    // record the host wrote.
    BYTE record[ProjSet::kHardwareRecordSize] {};
    host.SaveHardwareRecord(record);
    EXPECT_EQ(std::memcmp(record, &s.m_frame->m_hardwareConfig.GetRecord(), sizeof(record)), 0);
    EXPECT_EQ(host.GetProductTitle(), CString(L"Vantrel"));
    // Submenu 0 of the main window's menu is the one the export item is looked up in, by command
    // id.
    HMENU file = ::GetSubMenu(::GetMenu(s.m_frame->GetSafeHwnd()), 0);
    ASSERT_NE(file, nullptr);
    // Disabling and then enabling checks both directions: MF_GRAYED is set after FALSE and cleared
    // again after TRUE.
    host.EnableFileMenuItem(ID_DOC_EXPORT_AVI, FALSE);
    EXPECT_NE(::GetMenuState(file, ID_DOC_EXPORT_AVI, MF_BYCOMMAND) & MF_GRAYED, 0u);
    host.EnableFileMenuItem(ID_DOC_EXPORT_AVI, TRUE);
    EXPECT_EQ(::GetMenuState(file, ID_DOC_EXPORT_AVI, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Cleared again so the SetLayout count below comes from ApplyLayoutFile alone.
    services.m_calls.clear();
    // An opened project holds the bytes of its layout, which the library is
    // given to read.
    doc->m_projectSettings.m_layoutBytes = "the opened layout";
    doc->m_projectSettings.m_layoutHeld = true;
    // The answer is queued before the call; if the box never shows, the PendingCount check at the
    // end of the test fails.
    ui.ExpectMessageBox(IDOK, L" 0 "); // the document counts the lamps it read
    host.ApplyLayoutFile(folder.Path() + L"TF\\LEDScreen1.lpx");
    EXPECT_EQ(services.CountOf(L"SetLayout"), 1);
    EXPECT_EQ(doc->m_projectSettings.m_layoutFile, folder.Path() + L"TF\\LEDScreen1.lpx");

    // A colour effect's pass comes from the colour renderer, not from what
    // the program held before.
    std::unique_ptr<ProgramColorEffect> effect(NewEffect(12345, 4));
    effect->m_startSpeed = 2.0f;
    effect->m_endSpeed = 2.0f;
    // The expected pass comes from a separate renderer for the same 320 x 64 size the host is
    // asked about.
    const int pass = CCColorAnimationRender().PassFrameCount(*effect, 320, 64);
    ASSERT_NE(pass, 12345);
    EXPECT_EQ(host.PassFrameCount(effect.get(), 320, 64), pass);

    // The modal dialogs of the program: each host call runs its real dialog.
    struct Modal {
        const char* name;
        bool (*isDialog)(CDialog&);
        std::function<BOOL()> call;
        UINT button;
        BOOL result;
    };
    // These locals are captured by reference, so each call edits the same text, schedule and
    // template pointer.
    CString text = L"Before";
    SegmentTimePlay schedule;
    ColorTemplate* chosen = nullptr;
    // InputString appears twice so that both outcomes are covered: OK returns TRUE and Cancel
    // returns FALSE.
    const Modal modals[] = {
        { "InputString", &Is<CDlgInputString>, [&] { return host.InputString(text); }, IDOK, TRUE },
        { "InputString cancelled", &Is<CDlgInputString>, [&] { return host.InputString(text); }, IDCANCEL, FALSE },
        { "InputStringWithCaption", &Is<CDlgInputString>,
            [&] { return host.InputStringWithCaption(text, L"Input Number"); }, IDOK, TRUE },
        { "EditTimeTrigger", &Is<CDlgTimeTrigerSetting>, [&] { return host.EditTimeTrigger(schedule); }, IDOK, TRUE },
        { "ChooseColorTemplate", &Is<CDlgColorTemplate>, [&] { return host.ChooseColorTemplate(chosen); }, IDCANCEL,
            FALSE },
        { "RunVideoEditorModal", &Is<CDlgVideoChioce>,
            [&] {
                // This call's own result is not checked; the lambda returns TRUE, so the row rests
                // on the dialog having been shown once.
                host.RunVideoEditorModal(-1);
                return TRUE;
            },
            IDCANCEL, TRUE },
        { "RunScreenRecorder", &Is<CDlgRecordCtrl>,
            [&] {
                host.RunScreenRecorder(folder.Path() + L"clip.avi");
                return TRUE;
            },
            IDCANCEL, TRUE },
    };
    for (const Modal& m : modals) {
        int shown = 0;
        // The hook sees every dialog that initialises while it lives; dialogs of another type are
        // ignored, so only the expected dialog is counted and closed.
        CDialogInitHook hook([&](CDialog& live) {
            if (!m.isDialog(live))
                return;
            ++shown;
            // Pressing the button from the init handler ends the modal loop, which lets m.call()
            // return.
            fwtest::ClickButton(live, m.button);
        });
        EXPECT_EQ(m.call(), m.result) << m.name;
        // One showing is required: zero means the host answered without its dialog, two means the
        // dialog ran twice.
        EXPECT_EQ(shown, 1) << m.name;
    }

    // The modeless editors the program has are made, owned by the main frame
    // (each new editor joins this list when it comes into the program).
    const CStringArray noImages;
    // Every editor id listed must yield an editor; an id added to the program and missing here
    // goes untested.
    for (int id : { IDD_EDITOR_COLOR_EFFECT, IDD_EDITOR_COLORFUL_WORDS, IDD_EDITOR_SCAN_LINE, IDD_EDITOR_FLICKER_DOT,
             IDD_EDITOR_COLOR_PLUS, IDD_EDITOR_VIDEO, IDD_EDITOR_IMAGE_SHOW }) {
        EffectEditorRequest request;
        request.dialogId = id;
        // Only the dialog id and an empty image list are set; the rest of the request keeps its
        // defaults.
        request.imageFiles = &noImages;
        CEffectEditor* editor = host.CreateEffectEditor(request);
        ASSERT_NE(editor, nullptr) << id;
        EXPECT_EQ(editor->GetDialogId(), id);
        // The editor must also be a CDialog, or the owner check below cannot be made.
        auto* dialog = dynamic_cast<CDialog*>(editor);
        ASSERT_NE(dialog, nullptr) << id;
        EXPECT_EQ(dialog->GetOwner(), s.m_frame) << id;
        // The editor window is destroyed before the object is deleted; the test deletes each
        // editor it was handed.
        editor->DestroyEditor();
        delete editor;
    }
    // Zero pending answers shows that every queued answer was used, including the message box
    // queued for the layout.
    EXPECT_EQ(ui.PendingCount(), 0u);
}

// Each row selects a node, clears the modified flag and runs one edit; the flag must be set
// afterwards only when the edit changed something.
TEST_F(DocumentCommands, EditingCommandsMarkTheProjectModified)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    // Two segments: the first view holds programs with end frames 10, 20 and 30, the second view
    // one of 40.
    BuildProject(*doc, { { 10, 20, 30 }, { 40 } });
    // Looked up anew on every call, because moving segments changes which segment sits at index 0.
    auto view = [&] { return CDornelDoc::GetSegmentView(0, doc->GetSegment(0)); };
    // n counts from 1, so program(1) is the first program of the view.
    auto program = [&](int n) { return view()->m_programs.GetAt(n - 1); };

    struct Row {
        const char* name;
        std::function<void()> select;
        std::function<void()> act;
        bool modified;
    };
    // The rows run in order and lean on each other: "the same name again" repeats the rename
    // before it, "move it back" selects the segment that was just moved down, and each unchanged
    // row repeats the value set earlier.
    const Row rows[] = {
        { "move a program down", [&] { Click(*doc, program(1)->m_pNode); }, [&] { doc->OnMoveNodeDown(); }, true },
        { "move the first program up: nothing moves", [&] { Click(*doc, program(1)->m_pNode); },
            [&] { doc->OnMoveNodeUp(); }, false },
        { "move a segment down", [&] { Click(*doc, doc->GetSegment(0)->m_pNode); }, [&] { doc->OnMoveNodeDown(); },
            true },
        { "move it back", [&] { Click(*doc, doc->GetSegment(1)->m_pNode); }, [&] { doc->OnMoveNodeUp(); }, true },
        { "rename a view on its page", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->SetNodeName(1, L"Front"); },
            true },
        { "the same name again", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->SetNodeName(1, L"Front"); }, false },
        { "transparent mode", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->SetViewTransparentMode(2); }, true },
        { "transparency", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->SetViewTransparency(128); }, true },
        { "repeat count", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->SetViewRepeatCount(3); }, true },
        { "area lock", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->SetViewAreaLocked(1); }, true },
        { "area lock unchanged", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->SetViewAreaLocked(1); }, false },
        { "view left", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->OnViewPropertyChanged(52, 10); }, true },
        { "view width", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->OnViewPropertyChanged(54, 60); }, true },
        { "view left unchanged", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->OnViewPropertyChanged(52, 10); },
            false },
        { "whole project", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->OnViewPropertyChanged(80, 0); }, true },
        { "brightness", [&] { Click(*doc, view()->m_pNode); }, [&] { doc->OnViewPropertyChanged(93, 50); }, true },
        { "dragged rectangle", [&] { Click(*doc, view()->m_pNode); },
            [&] {
                CRect canvas;
                // The project rectangle (20,5)-(60,25) becomes canvas pixels with the document's
                // current zoom, layout type and dot gap, as a mouse drag would give them.
                CDornelDoc::ProjectRectToCanvas(doc->m_zoomPercent, CRect(20, 5, 60, 25), canvas,
                    doc->m_projectSettings.m_layoutType, doc->m_dotGap);
                doc->ApplyTrackedViewRect(canvas, 0);
            },
            true },
        { "start speed",
            [&] {
                Click(*doc, program(2)->m_pNode);
                // The selected program is set directly as well as by the click, so the property
                // change acts on program 2.
                doc->m_pSelectedProgram = program(2);
            },
            [&] { doc->OnProgramPropertyChanged(1, 19, L"2.0x"); }, true },
    };
    for (const Row& row : rows) {
        row.select();
        // The flag is cleared after the selection, so only the edit itself can set it.
        doc->SetModifiedFlag(FALSE);
        row.act();
        // IsModified returns a BOOL; comparing it with FALSE turns it into a bool for the match.
        EXPECT_EQ(doc->IsModified() != FALSE, row.modified) << row.name;
    }
    // The view keeps the last value each row set: the name Front, transparent mode 2 and
    // brightness 50.
    EXPECT_EQ(view()->m_pNode->m_name, CString(L"Front"));
    EXPECT_EQ(view()->m_transparentMode, 2);
    EXPECT_EQ(view()->m_brightness, 50);
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(DocumentCommands, ASpeedChangeRefitsTheEffectThroughTheColourRenderer)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    doc->m_projectSettings.m_width = 320;
    doc->m_projectSettings.m_height = 64;
    // One segment with one program of 7777 frames; the last check requires that number to have
    // been replaced.
    BuildProject(*doc, { { 7777 } });
    // The program built by BuildProject is used here as a colour effect.
    auto* effect = static_cast<ProgramColorEffect*>(doc->GetSegment(0)->m_views.GetAt(0)->m_programs.GetAt(0));
    Click(*doc, effect->m_pNode);
    doc->m_pSelectedProgram = effect;

    for (LPCWSTR speed : { L"2.0x", L"0.5x" }) {
        doc->OnProgramPropertyChanged(1, 20, speed);
        // The expected count is taken after each change, so it reflects the speed just set.
        const int expected = CCColorAnimationRender().PassFrameCount(*effect, 320, 64);
        // With a single program, its frame counts, the segment's total and the project's total
        // must all equal the renderer's pass.
        EXPECT_EQ(effect->m_orgFrames, expected) << speed;
        EXPECT_EQ(effect->m_endFrame, expected);
        EXPECT_EQ(doc->GetSegment(0)->m_pSegmentInfo->m_totalFrames, expected);
        EXPECT_EQ(doc->m_projectSettings.m_totalFrames, expected);
    }
    EXPECT_NE(effect->m_orgFrames, 7777);
}

TEST_F(DocumentCommands, TheCurrentSegmentFollowsTheSelectionAcrossTreeRebuilds)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    BuildProject(*doc, { { 1, 2, 3 }, { 4, 5, 6 } });
    // Reads the end frames of the first view's programs in a segment given from 1.
    auto lengths = [&](int segment) {
        std::vector<int> found;
        ProgramView* view = CDornelDoc::GetSegmentView(0, doc->GetSegment(segment - 1));
        for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p)
            found.push_back(view->m_programs.GetAt(p)->m_endFrame);
        return found;
    };

    // Two moves in a row of the first program of segment 1: each move
    // rebuilds the tree, and the second still acts on segment 1.
    Click(*doc, CDornelDoc::GetSegmentView(0, doc->GetSegment(0))->m_programs.GetAt(0)->m_pNode);
    doc->OnMoveNodeDown();
    // m_currentSegment counts from 1, so 1 is the first segment even after the tree was rebuilt.
    EXPECT_EQ(doc->m_currentSegment, 1);
    doc->OnMoveNodeDown();
    // The first program moves down twice: {1,2,3} becomes {2,1,3} and then {2,3,1}; segment 2
    // unchanged shows the second move stayed in segment 1.
    EXPECT_EQ(lengths(1), (std::vector<int> { 2, 3, 1 }));
    EXPECT_EQ(lengths(2), (std::vector<int> { 4, 5, 6 }));

    // Delete on a selected segment deletes that one, after a rebuild too.
    Click(*doc, doc->GetSegment(0)->m_pNode);
    // A rebuild between the selection and the delete, which must not lose the current segment.
    doc->RefreshPanels();
    EXPECT_EQ(doc->m_currentSegment, 1);
    // The confirmation names the segment and is answered Yes.
    ui.ExpectMessageBox(IDYES, doc->GetSegment(0)->m_pNode->m_name);
    doc->OnDeleteNode();
    ASSERT_EQ(doc->m_segments.GetSize(), 1);
    // The segment that remains is the former second one, so the selected first segment was the one
    // deleted.
    EXPECT_EQ(lengths(1), (std::vector<int> { 4, 5, 6 }));
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(DocumentCommands, AProgramHandedOverWithoutACurrentViewGetsOne)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);

    // Nothing in the project: a segment with a view is made for it.
    std::unique_ptr<ProgramColorEffect> work(NewEffect(25, 4));
    // Clearing the current view node forces AddProgram to find or make a view itself.
    doc->m_pCurrentViewNode = nullptr;
    doc->AddProgram(work.get());
    ASSERT_EQ(doc->m_segments.GetSize(), 1);
    ASSERT_EQ(doc->GetSegment(0)->m_views.GetSize(), 1);
    EXPECT_EQ(CDornelDoc::GetSegmentView(0, doc->GetSegment(0))->m_programs.GetSize(), 1);
    // The project's total is the single program's 25 frames.
    EXPECT_EQ(doc->m_projectSettings.m_totalFrames, 25);

    // The current view went away (its node cleared) while a segment is
    // current: a new view in that segment takes the program.
    doc->m_currentSegment = 1;
    doc->m_pCurrentViewNode = nullptr;
    doc->SetModifiedFlag(FALSE);
    doc->AddProgram(work.get());
    ASSERT_EQ(doc->m_segments.GetSize(), 1);
    ASSERT_EQ(doc->GetSegment(0)->m_views.GetSize(), 2);
    EXPECT_EQ(CDornelDoc::GetSegmentView(1, doc->GetSegment(0))->m_programs.GetSize(), 1);
    EXPECT_TRUE(doc->IsModified());
    // The segment's total stays 25 with the same 25-frame program in each of its two views.
    EXPECT_EQ(doc->GetSegment(0)->m_pSegmentInfo->m_totalFrames, 25);
    // The tree is pumped for up to 2000 ms until it shows 5 items: one segment, its two views and
    // one program in each.
    EXPECT_TRUE(fwtest::PumpUntil([&] { return Tree(*doc)->GetTree().GetCount() == 5; }, 2000));
}

TEST_F(DocumentCommands, AnAviExportLongerThanTheShowEndsWithItsDialog)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    // An 8 x 4 project with a 3-frame program keeps the written video small.
    doc->m_projectSettings.m_width = 8;
    doc->m_projectSettings.m_height = 4;
    BuildProject(*doc, { { 3 } });
    doc->m_projectSettings.m_playFrames = 50; // more than the show has
    // The player is the pane at row 0, column 1 of the main frame's splitter.
    auto* player = dynamic_cast<CViewpanel*>(s.m_frame->m_wndSplitter.GetPane(0, 1));
    ASSERT_NE(player, nullptr);
    const CString path = folder.Path() + L"short.avi";
    // The save picker is answered with this path, and a shell open is expected once the export has
    // finished.
    ui.ExpectFileSave(path);
    ui.ExpectShellOpen();
    int dialogs = 0;
    {
        // The braces limit the hook's life to the export, so later dialogs are not clicked.
        CDialogInitHook hook([&](CDialog& live) {
            if (dynamic_cast<CDlgExportAvi*>(&live) == nullptr)
                return;
            ++dialogs;
            fwtest::ClickButton(live, IDOK); // asks for the file and starts the export
        });
        // SendMessage returns only after the handler is done, including the modal dialog and the
        // export it starts.
        player->GetEngine().SendMessage(WM_EXPORT_AVI, 0, 0);
    }
    EXPECT_EQ(dialogs, 1);
    // After the export the engine must be back in preview mode.
    EXPECT_EQ(player->GetEngine().GetMode(), ENGINE_MODE_PREVIEW);
    EXPECT_NE(::GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ui.PendingCount(), 0u) << "the folder of the finished file opens";
}

TEST_F(DocumentCommands, ACancelledEditorGivesThePlayerTheProjectsCountBack)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    doc->m_projectSettings.m_width = 8;
    doc->m_projectSettings.m_height = 4;
    BuildProject(*doc, { { 37 } });
    auto* player = dynamic_cast<CViewpanel*>(s.m_frame->m_wndSplitter.GetPane(0, 1));
    ASSERT_NE(player, nullptr);
    // The counter window's text, such as "1/37" for frame 1 of 37.
    auto counter = [&] {
        CString text;
        player->GetCounter().GetWindowText(text);
        return text;
    };
    ASSERT_EQ(counter(), CString(L"1/37"));

    struct Case {
        UINT command;
        // The document field that holds the open editor; it goes back to null once the editor has
        // ended.
        CEffectEditor* CDornelDoc::*slot;
        UINT close; // the button, or WM_CLOSE for the close box
    };
    const Case cases[] = {
        { ID_DOC_ADD_SCAN_LINE, &CDornelDoc::m_pScanLineEditor, IDCANCEL },
        { ID_DOC_ADD_COLORFUL_WORDS, &CDornelDoc::m_pWordsEditor, IDCANCEL },
        { ID_DOC_ADD_FLICKER_STAR, &CDornelDoc::m_pFlickerEditor, WM_CLOSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Sent to the main frame, as a menu command would be.
        fwtest::SendCommand(*s.m_frame, c.command);
        auto* editor = dynamic_cast<CDialog*>(doc->*c.slot);
        ASSERT_NE(editor, nullptr);
        fwtest::PumpPending();
        // While the editor is open, the document plays the preview settings rather than the
        // project's.
        EXPECT_EQ(doc->GetActiveProjSet(), &doc->m_previewSettings);
        // While it previews, the player counts the editor's frames.
        const int previewFrames = doc->m_previewSettings.m_playFrames;
        ASSERT_GT(previewFrames, 0);
        // The preview count has to differ from 37, or the later "1/37" would not show a switch
        // back.
        ASSERT_NE(previewFrames, 37);
        doc->OnPlay();
        // The slider counts from 0, so n frames give a maximum of n − 1.
        EXPECT_EQ(player->GetSlider().GetRangeMax(), previewFrames - 1);
        if (c.close == WM_CLOSE)
            editor->SendMessage(WM_CLOSE);
        else
            fwtest::ClickButton(*editor, static_cast<int>(c.close));
        // The editor slot is pumped for up to 3000 ms until it is cleared.
        EXPECT_TRUE(fwtest::PumpUntil([&] { return doc->*c.slot == nullptr; }, 3000));
        EXPECT_EQ(counter(), CString(L"1/37"));
        // 36 is the project's 37 frames less one.
        EXPECT_EQ(player->GetSlider().GetRangeMax(), 36);
        EXPECT_EQ(doc->m_projectSettings.m_playFrames, 37);
    }
}

TEST_F(DocumentCommands, ThePropertyPanelStaysOnTheRowTheUserEdits)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    s.m_frame->ShowWindow(SW_SHOW);
    s.m_frame->SetWindowPos(nullptr, 0, 0, 1000, 640, SWP_NOZORDER);
    fwtest::PumpPending();
    BuildProject(*doc, { { 10, 20 } });
    auto* props = dynamic_cast<CPropertypanel*>(doc->m_pPropertyPanel);
    ASSERT_NE(props, nullptr);
    CMFCPropertyGridCtrl& grid = props->GetGrid();
    // The second program of the first view, whose end frame starts at 20.
    Program* program = CDornelDoc::GetSegmentView(0, doc->GetSegment(0))->m_programs.GetAt(1);
    Click(*doc, program->m_pNode);
    ASSERT_TRUE(props->m_materialGroup->IsVisible());

    // The user scrolls down to the program's rows, clicks a value and types
    // over it; Enter ends the edit.
    for (int line = 0; line < 40; ++line)
        grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // The scroll position reached after 40 line-downs, which each later edit must keep.
    const int scrolled = grid.GetScrollPos(SB_VERT);
    ASSERT_GT(scrolled, 0) << "the grid is taller than its pane";
    auto type = [&](CMFCPropertyGridProperty* row, LPCTSTR text) { TypeIntoRow(grid, row, text); };
    type(props->m_endFrame, L"15");
    EXPECT_EQ(program->m_endFrame, 15);
    // Every page that was open stays open after the edit.
    EXPECT_TRUE(props->m_materialGroup->IsVisible());
    EXPECT_TRUE(props->m_viewGroup->IsVisible());
    EXPECT_TRUE(props->m_segmentGroup->IsVisible());
    // The edited row stays selected and the grid does not scroll.
    EXPECT_EQ(grid.GetCurSel(), props->m_endFrame);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), scrolled);
    // The rows show the new state of the model.
    EXPECT_EQ(RowText(props->m_endFrame), CString(L"15"));
    // 25 equals 10 + 15, the end frames of the two programs after the edit.
    EXPECT_EQ(RowText(props->m_segmentFrames), CString(L"25"));

    // The next edit goes on from the same place.
    type(props->m_startFrame, L"3");
    EXPECT_EQ(program->m_startFrame, 3);
    EXPECT_EQ(grid.GetCurSel(), props->m_startFrame);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), scrolled);
    EXPECT_TRUE(props->m_materialGroup->IsVisible());

    // A node that is gone leaves only the project's rows.
    ui.ExpectMessageBox(IDYES, program->m_pNode->m_name);
    // Deleting the program's node leaves nothing selected for its page.
    doc->OnDeleteNode();
    EXPECT_FALSE(props->m_materialGroup->IsVisible());
    EXPECT_TRUE(props->m_projectGroup->IsVisible());
}

TEST_F(DocumentCommands, TheStatusBarShowsTheSelectedViewAfterTheProjectSizeChanged)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    s.m_frame->ShowWindow(SW_SHOW);
    s.m_frame->SetWindowPos(nullptr, 0, 0, 1000, 640, SWP_NOZORDER);
    BuildProject(*doc, { { 10 } });
    auto* props = dynamic_cast<CPropertypanel*>(doc->m_pPropertyPanel);
    ASSERT_NE(props, nullptr);
    auto status = [&] { return s.m_frame->m_wndStatusBar.GetStatusText(); };
    NodeInfo* first = CDornelDoc::GetSegmentView(0, doc->GetSegment(0))->m_pNode;
    Click(*doc, first);
    // The view built by BuildProject starts at the origin, 200 x 50.
    EXPECT_EQ(status(), CString(L"x:0  y:0  w:200  h:50"));

    // The project's size through its rows: the selected view keeps its place.
    TypeIntoRow(props->GetGrid(), props->m_width, L"320");
    TypeIntoRow(props->GetGrid(), props->m_height, L"96");
    ASSERT_EQ(doc->m_projectSettings.m_width, 320);
    ASSERT_EQ(doc->m_projectSettings.m_height, 96);
    // A new project size leaves the selected view's rectangle as it was.
    EXPECT_EQ(status(), CString(L"x:0  y:0  w:200  h:50"));

    // A new segment's view fills the new size and is selected: the status
    // says so.
    doc->m_pTreePanel->SendMessage(WM_COMMAND, ID_TREE_NEW_SEGMENT);
    EXPECT_EQ(doc->m_pSelectedNode, CDornelDoc::GetSegmentView(0, doc->GetSegment(1))->m_pNode);
    EXPECT_EQ(status(), CString(L"x:0  y:0  w:320  h:96"));

    // The first view made full size takes the project's new size.
    Click(*doc, first);
    EXPECT_EQ(status(), CString(L"x:0  y:0  w:200  h:50"));
    // Clicking the full-size value stretches the view to the project's 320 x 96.
    ClickRowValue(props->GetGrid(), props->m_fullSize);
    EXPECT_EQ(status(), CString(L"x:0  y:0  w:320  h:96"));
}

TEST_F(DocumentCommands, AfterALayoutEditWidenedTheProjectANewViewShowsTheNewSize)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    auto* props = dynamic_cast<CPropertypanel*>(doc->m_pPropertyPanel);
    ASSERT_NE(props, nullptr);
    // The first pair of the layout text is the size the project takes: 64 here, then 80 after the
    // edit.
    auto saveLayout = [&](const char* text) { SaveLayout(folder, services, text); };
    saveLayout("64,32,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n63,31,0,0\r\n");
    // Each load of a layout shows a message with " 2 " that is answered OK.
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_DESIGN);
    ASSERT_EQ(doc->m_projectSettings.m_width, 64);
    // A segment is made so that a first view exists before the layout changes.
    doc->m_pTreePanel->SendMessage(WM_COMMAND, ID_TREE_NEW_SEGMENT);
    NodeInfo* first = CDornelDoc::GetSegmentView(0, doc->GetSegment(0))->m_pNode;
    Click(*doc, first);
    EXPECT_EQ(RowText(props->m_viewWidth), CString(L"64"));

    // Edit Layout widens the layout to 80 pixels.
    saveLayout("80,32,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n79,31,0,0\r\n");
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_EDIT);
    ASSERT_EQ(doc->m_projectSettings.m_width, 80);
    ASSERT_EQ(doc->m_projectSettings.m_height, 32);

    // A new view, from the tree's menu and as a new segment's view: it is
    // 80 x 32, and the selected view's rows show that, not the old view's.
    for (UINT command : { ID_TREE_NEW_VIEW, ID_TREE_NEW_SEGMENT }) {
        doc->m_pTreePanel->SendMessage(WM_COMMAND, command);
        ASSERT_NE(doc->m_pSelectedNode, nullptr);
        ASSERT_NE(doc->m_pSelectedNode, first);
        ProgramView* made
            = CDornelDoc::GetSegmentView(doc->m_pSelectedNode->m_index - 1, doc->GetSegment(doc->m_currentSegment - 1));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_pNode, doc->m_pSelectedNode);
        // The new view covers the whole 80 x 32 project.
        EXPECT_EQ(made->m_projectRect, CRect(0, 0, 80, 32)) << command;
        EXPECT_TRUE(props->m_viewGroup->IsVisible()) << command;
        EXPECT_EQ(RowText(props->m_viewName), made->m_pNode->m_name) << command;
        EXPECT_EQ(RowText(props->m_viewWidth), CString(L"80")) << command;
        EXPECT_EQ(RowText(props->m_viewHeight), CString(L"32")) << command;
    }
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(DocumentCommands, AfterALayoutEditGrewTheProjectAViewThatFilledItFillsItStill)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    s.m_frame->ShowWindow(SW_SHOW);
    s.m_frame->SetWindowPos(nullptr, 0, 0, 1000, 640, SWP_NOZORDER);
    auto* props = dynamic_cast<CPropertypanel*>(doc->m_pPropertyPanel);
    ASSERT_NE(props, nullptr);
    SaveLayout(folder, services, "64,32,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n63,31,0,0\r\n");
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_DESIGN);
    ASSERT_EQ(doc->m_projectSettings.m_width, 64);
    // View_01 fills the project; View_02 is made half as wide.
    doc->m_pTreePanel->SendMessage(WM_COMMAND, ID_TREE_NEW_SEGMENT);
    doc->m_pTreePanel->SendMessage(WM_COMMAND, ID_TREE_NEW_VIEW);
    ProgramView* full = CDornelDoc::GetSegmentView(0, doc->GetSegment(0));
    ProgramView* half = CDornelDoc::GetSegmentView(1, doc->GetSegment(0));
    ASSERT_NE(half, nullptr);
    Click(*doc, half->m_pNode);
    // Typing 32 into the width makes the second view half as wide as the 64-pixel project.
    TypeIntoRow(props->GetGrid(), props->m_viewWidth, L"32");
    ASSERT_EQ(half->m_projectRect, CRect(0, 0, 32, 32));
    Click(*doc, full->m_pNode);
    // The first view still fills the project, so its full-size box is ticked.
    ASSERT_TRUE(props->m_fullSize->IsChecked());

    // Edit Layout grows the layout to 80 x 40.
    SaveLayout(folder, services, "80,40,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n79,39,0,0\r\n");
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_EDIT);
    ASSERT_EQ(doc->m_projectSettings.m_width, 80);
    ASSERT_EQ(doc->m_projectSettings.m_height, 40);

    // View_01 follows the project, and its rows say so at once.
    EXPECT_EQ(full->m_projectRect, CRect(0, 0, 80, 40));
    EXPECT_EQ(RowText(props->m_viewWidth), CString(L"80"));
    EXPECT_EQ(RowText(props->m_viewHeight), CString(L"40"));
    EXPECT_TRUE(props->m_fullSize->IsChecked()) << "the full-size box went unticked";
    // Clicking again reads the view's page and status anew, not the values shown before the edit.
    Click(*doc, full->m_pNode);
    EXPECT_EQ(s.m_frame->m_wndStatusBar.GetStatusText(), CString(L"x:0  y:0  w:80  h:40"));
    EXPECT_TRUE(props->m_fullSize->IsChecked());
    CRect canvas;
    // The expected canvas rectangle is computed from the view's new project rectangle with the
    // document's zoom, layout type and dot gap.
    CDornelDoc::ProjectRectToCanvas(
        doc->m_zoomPercent, full->m_projectRect, canvas, doc->m_projectSettings.m_layoutType, doc->m_dotGap);
    EXPECT_EQ(full->m_canvasRect, canvas);
    // A view the user made smaller keeps its place and size.
    EXPECT_EQ(half->m_projectRect, CRect(0, 0, 32, 32));
    Click(*doc, half->m_pNode);
    EXPECT_FALSE(props->m_fullSize->IsChecked());
    EXPECT_EQ(ui.PendingCount(), 0u);
}
