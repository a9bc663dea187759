// The video and animation import editor as the running program makes it:
// command 32854 (after the file dialog), Edit on a video program and the
// screen capture, each through the program's own document host. Frames,
// tiles, fades and crops reach the working copy and the preview; OK adds the
// program to the project, which then plays.
#include "media_session.h"

#include "dlg_video_chioce.h"
#include "media_editors_resource.h"
#include "program_image_show.h"
#include "program_video.h"
#include "property_panel.h"
#include "screen_recorder_dlg.h"
#include "tile_view.h"
#include "show_messages.h"

#include "ClipWriters.h"
#include "fw_dialog_driver.h"
#include "fw_window_texts.h"
#include "swf_writer.h"

using namespace mediatest;

namespace {

struct VideoImport : MediaSession {
    // Queues the answer to the file dialog before the command, because the command shows that
    // dialog and takes the queued clip from it; null when no video editor opened.
    CDlgVideoChioce* Open(const CString& clip)
    {
        ui.ExpectFileOpen({ clip });
        Command(ID_DOC_ADD_VIDEO);
        return dynamic_cast<CDlgVideoChioce*>(doc->m_pVideoEditor);
    }
};

TEST_F(VideoImport, ANewProgramFromA250FrameClipIsAddedAndPlays)
{
    const CString clip = WriteClip(L"clip.avi", 250);
    CDlgVideoChioce* editor = Open(clip);
    ASSERT_NE(editor, nullptr);
    // The editor belongs to the main frame and is shown while the test goes on, so this path does
    // not wait for it to close.
    EXPECT_EQ(editor->GetOwner(), session->m_frame);
    EXPECT_TRUE(editor->IsWindowVisible());
    EXPECT_EQ(fwtest::GetItemText(*editor, IDC_VC_PATH), clip);
    EXPECT_EQ(ItemInt(*editor, IDC_VC_START), 1);
    // Start and end default to the whole clip, 1 to 250.
    EXPECT_EQ(ItemInt(*editor, IDC_VC_END), 250);
    EXPECT_EQ(ItemInt(*editor, IDC_VC_TOTAL), 250);
    // English labels from the language file; the tile of the clip.
    EXPECT_EQ(fwtest::GetItemText(*editor, IDC_VC_LABEL_TOTAL), CString(L"Total frames"));
    EXPECT_EQ(fwtest::GetItemText(*editor, IDC_VC_LABEL_START), CString(L"Start frame"));
    EXPECT_EQ(fwtest::GetItemText(*editor, IDC_VC_LABEL_CROP_RIGHT), CString(L"Crop right"));
    ASSERT_NE(editor->m_pTileView, nullptr);
    // One clip opened gives one tile.
    EXPECT_EQ(editor->m_pTileView->m_tiles.GetCount(), 1);
    // The preview plays the working copy, never the project.
    EXPECT_EQ(doc->m_listSelector, 0);
    EXPECT_EQ(doc->m_previewSettings.m_playFrames, 250);
    EXPECT_EQ(doc->m_previewSegments.GetAt(0)->m_pSegmentInfo->m_totalFrames, 250);
    // Until OK, the project's own play length stays at 0.
    EXPECT_EQ(doc->m_projectSettings.m_playFrames, 0);

    // A typed crop above the list's 10 counts; an end before the start plays
    // the start frame alone but is refused at OK.
    Type(*editor, IDC_VC_CROP_TOP, L"25", CBN_EDITCHANGE);
    // Going by the checks after OK: crop position 3 gives a left margin of 3, tile position 2
    // gives 3 tiles and fade position 4 a fade of 5.
    Choose(*editor, IDC_VC_CROP_LEFT, 3);
    Choose(*editor, IDC_VC_HTILES, 2);
    Choose(*editor, IDC_VC_FADE_OUT, 4);
    Type(*editor, IDC_VC_START, L"30", EN_CHANGE);
    Type(*editor, IDC_VC_END, L"20", EN_CHANGE);
    // Start 30 with end 20 plays 1 frame, the start frame alone.
    EXPECT_EQ(doc->m_previewSettings.m_playFrames, 1);
    ui.ExpectMessageBox(IDOK, L"end frame");
    fwtest::ClickButton(*editor, IDOK);
    // A refusal keeps the same editor open and adds nothing.
    ASSERT_EQ(doc->m_pVideoEditor, editor);
    EXPECT_EQ(ProjectProgram(1, 1, 1), nullptr);

    // Numbers far outside any clip are held to a range that cannot overflow.
    Type(*editor, IDC_VC_START, L"-2147483647", EN_CHANGE);
    Type(*editor, IDC_VC_END, L"2147483647", EN_CHANGE);
    // Taken as they stand, -2147483647 to 2147483647 is over 4 billion frames, more than an int
    // holds; the preview is held at 100000000.
    EXPECT_EQ(doc->m_previewSettings.m_playFrames, 100000000);
    Type(*editor, IDC_VC_START, L"30", EN_CHANGE);
    Type(*editor, IDC_VC_END, L"129", EN_CHANGE);
    // 129 - 30 + 1 = 100 frames.
    EXPECT_EQ(doc->m_previewSettings.m_playFrames, 100);
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    auto* added = dynamic_cast<ProgramVideo*>(ProjectProgram(1, 1, 1));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_filePath, clip);
    EXPECT_EQ(added->m_mediaKind, MEDIA_VIDEO);
    // The program keeps the clip's full 250 frames beside the chosen part, 30 to 129.
    EXPECT_EQ(added->m_orgFrames, 250);
    EXPECT_EQ(added->m_startFrame, 30);
    EXPECT_EQ(added->m_endFrame, 129);
    EXPECT_EQ(added->m_hTiles, 3);
    EXPECT_EQ(added->m_fadeOutTime, 5);
    EXPECT_EQ(added->m_marginTop, 25);
    EXPECT_EQ(added->m_marginLeft, 3);
    EXPECT_TRUE(doc->IsModified());
    // The new program's node appears in the project tree.
    EXPECT_TRUE(TreeShows(added));

    // The project list is active again and plays the new program.
    EXPECT_EQ(doc->m_listSelector, 1);
    // The project now plays the added part's 100 frames.
    EXPECT_EQ(doc->m_projectSettings.m_playFrames, 100);
    Command(ID_DOC_PLAY);
    // Stopped again so that the test ends with playback idle.
    EXPECT_EQ(doc->m_playState, PLAY_PLAYING);
    Command(ID_DOC_STOP);
}

TEST_F(VideoImport, FramesOutsideTheClipAreRefusedAtTheirFieldAndNothingIsAdded)
{
    CDlgVideoChioce* editor = Open(WriteClip(L"clip.avi", 100));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(ItemInt(*editor, IDC_VC_TOTAL), 100);
    // Every refused start names the clip's whole range, 1 to 100.
    const CString start = L"\"Start frame\" takes a whole number from 1 to 100.";
    // Each row holds a start and an end typed in turn and the message OK must show; an end is held
    // to the typed start up to the clip's 100 frames, as the row 30 to 101 shows.
    const struct {
        LPCWSTR start;
        LPCWSTR end;
        CString message;
        int field; // the field that takes the focus, 0 for none
    } refused[] = {
        { L"1", L"999999", L"\"End frame\" takes a whole number from 1 to 100.", IDC_VC_END },
        { L"1", L"2147483647", L"\"End frame\" takes a whole number from 1 to 100.", IDC_VC_END },
        { L"1", L"999999991", L"\"End frame\" takes a whole number from 1 to 100.", IDC_VC_END },
        { L"30", L"101", L"\"End frame\" takes a whole number from 30 to 100.", IDC_VC_END },
        { L"1", L"", L"\"End frame\" takes a whole number from 1 to 100.", IDC_VC_END },
        { L"0", L"50", start, IDC_VC_START },
        { L"-5", L"50", start, IDC_VC_START },
        { L"2147483647", L"50", start, IDC_VC_START },
        { L"101", L"150", start, IDC_VC_START },
        { L"20", L"10", L"The end frame must not come before the start frame.", 0 },
    };
    // Both boxes are typed again on each row, so an earlier row leaves nothing behind.
    for (const auto& c : refused) {
        Type(*editor, IDC_VC_START, c.start, EN_CHANGE);
        Type(*editor, IDC_VC_END, c.end, EN_CHANGE);
        ui.ExpectMessageBox(IDOK, c.message);
        fwtest::ClickButton(*editor, IDOK);
        // No queued answer may remain: the message box was shown and matched.
        EXPECT_EQ(ui.PendingCount(), 0u) << fwtest::Utf8(c.start) << " " << fwtest::Utf8(c.end);
        ASSERT_EQ(doc->m_pVideoEditor, editor);
        EXPECT_EQ(ProjectProgram(1, 1, 1), nullptr);
        // The project stays empty after each refusal.
        EXPECT_EQ(doc->m_projectSettings.m_totalFrames, 0);
        // The last row refuses the pair as a whole, so no single field is checked for focus.
        if (c.field != 0) {
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(editor->m_hWnd, c.field));
        }
    }
    Type(*editor, IDC_VC_START, L"1", EN_CHANGE);
    Type(*editor, IDC_VC_END, L"100", EN_CHANGE);
    // A valid 1 to 100 is then taken, and the project holds 100 frames.
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    ASSERT_NE(ProjectProgram(1, 1, 1), nullptr);
    EXPECT_EQ(doc->m_projectSettings.m_totalFrames, 100);
}

TEST_F(VideoImport, APartLongerThanTheProjectHasRoomForIsRefused)
{
    // A segment of all but 50 frames of what a project plays.
    QvSegmentGourp* full = doc->NewSegment(TRUE, FALSE);
    // 50 frames short of 100000000, the most a project plays, as the checks below show.
    shelltest::AddVideoFrames(*doc, *full->m_views.GetAt(0), 100000000 - 50);
    // No view is current when the editor opens.
    doc->m_pCurrentViewNode = nullptr;

    CDlgVideoChioce* editor = Open(WriteClip(L"clip.avi", 100));
    ASSERT_NE(editor, nullptr);
    Type(*editor, IDC_VC_START, L"11", EN_CHANGE);
    Type(*editor, IDC_VC_END, L"100", EN_CHANGE);
    // 50 frames of room from start 11 end at 11 + 50 - 1 = 60.
    ui.ExpectMessageBox(IDOK, L"\"End frame\" takes a whole number from 11 to 60.");
    fwtest::ClickButton(*editor, IDOK);
    ASSERT_EQ(doc->m_pVideoEditor, editor);
    // The refused OK adds nothing to the project.
    EXPECT_EQ(doc->m_projectSettings.m_totalFrames, 100000000 - 50);
    Type(*editor, IDC_VC_END, L"60", EN_CHANGE);
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    // 99999950 + 50 reaches the ceiling exactly.
    EXPECT_EQ(doc->m_projectSettings.m_totalFrames, 100000000);
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(VideoImport, AClipForARepeatedViewCountsEveryPass)
{
    // The view plays its 1-frame program 1,000,000 times: a clip added to it
    // plays as often, so 99 of its frames fit and 100 do not.
    QvSegmentGourp* segment = doc->NewSegment(TRUE, FALSE);
    ProgramView* view = segment->m_views.GetAt(0);
    shelltest::AddVideoFrames(*doc, *view, 1);
    // Looping is switched off so that the view plays its repeat count.
    view->m_loopPlay = 0;
    view->m_repeatCount = 1000000;
    // The view is recounted before its segment, and the project total then reads 1 x 1000000.
    doc->RecountViewFrames(view);
    doc->RecountSegmentFrames(segment);
    ASSERT_EQ(doc->m_projectSettings.m_totalFrames, 1000000);
    doc->m_currentSegment = 1;
    // The clip added next goes into this view, as the program count below shows.
    doc->SelectNode(view->m_pNode);

    CDlgVideoChioce* editor = Open(WriteClip(L"clip.avi", 100));
    ASSERT_NE(editor, nullptr);
    Type(*editor, IDC_VC_END, L"100", EN_CHANGE);
    // With n frames added the view plays (1 + n) x 1000000: 100 gives 101000000, past the ceiling,
    // while 99 gives exactly 100000000.
    ui.ExpectMessageBox(IDOK, L"\"End frame\" takes a whole number from 1 to 99.");
    fwtest::ClickButton(*editor, IDOK);
    ASSERT_EQ(doc->m_pVideoEditor, editor);
    EXPECT_EQ(view->m_programs.GetSize(), 1);
    Type(*editor, IDC_VC_END, L"99", EN_CHANGE);
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    EXPECT_EQ(view->m_programs.GetSize(), 2);
    EXPECT_EQ(view->m_frames, 100000000);
    EXPECT_EQ(doc->m_projectSettings.m_totalFrames, 100000000);
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(VideoImport, AVideoAddedToAViewThatFillsTheProjectLeavesItFilling)
{
    // A project of another size than the editor's preview list has.
    doc->m_projectSettings.m_width = 320;
    doc->m_projectSettings.m_height = 240;
    // The view made here fills the project, as the full-size check below confirms.
    ASSERT_NE(doc->NewSegment(TRUE, TRUE), nullptr);
    ProgramView* view = CDornelDoc::GetSegmentView(0, doc->GetSegment(0));
    ASSERT_NE(view, nullptr);
    auto* panel = dynamic_cast<CPropertypanel*>(doc->m_pPropertyPanel);
    ASSERT_NE(panel, nullptr);
    // Showing the view's page fills the property rows, the full-size check among them.
    panel->OnShowProperties(view->m_pNode);
    ASSERT_TRUE(panel->m_fullSize->IsChecked());

    ASSERT_NE(Open(WriteClip(L"clip.avi", 40)), nullptr);
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    ASSERT_NE(ProjectProgram(1, 1, 1), nullptr);
    // After the add the view still covers 320 x 240, not the size of the editor's preview list.
    EXPECT_EQ(view->m_projectRect, CRect(0, 0, 320, 240));
    EXPECT_TRUE(panel->m_fullSize->IsChecked()) << "the view's page no longer shows it filling the project";
    // Shown again from scratch, the page still reads the view as filling the project.
    panel->OnShowProperties(view->m_pNode);
    EXPECT_TRUE(panel->m_fullSize->IsChecked());

    // While an editor is open the view rows still take the project's size.
    panel->OnShowProperties(view->m_pNode);
    ASSERT_NE(Open(WriteClip(L"other.avi", 40)), nullptr);
    panel->m_viewWidth->SetValue(COleVariant(L"300"));
    // The changed row is passed on as the grid would pass it, and the view takes width 300 at
    // once.
    panel->OnPropertyChanged(panel->m_viewWidth);
    EXPECT_EQ(view->m_projectRect, CRect(0, 0, 300, 240));
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDCANCEL));
}

TEST_F(VideoImport, EditingKeepsTheOwnEndFrameAndAnotherFileResetsIt)
{
    const CString first = WriteClip(L"first.avi", 250);
    const CString second = WriteClip(L"second.avi", 40);
    CDlgVideoChioce* editor = Open(second);
    ASSERT_NE(editor, nullptr);
    // Cancelled, yet its clip stays in the editor's media list, as the two tiles later show.
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDCANCEL));
    EXPECT_EQ(ProjectProgram(1, 1, 1), nullptr);
    editor = Open(first);
    ASSERT_NE(editor, nullptr);
    Type(*editor, IDC_VC_END, L"120", EN_CHANGE);
    // OK adds first.avi as program 1 with end frame 120.
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    auto* program = dynamic_cast<ProgramVideo*>(ProjectProgram(1, 1, 1));
    ASSERT_NE(program, nullptr);

    SelectProgram(1);
    // Edit opens the editor on the selected program.
    Command(ID_DOC_EDIT_MATERIAL);
    editor = dynamic_cast<CDlgVideoChioce*>(doc->m_pVideoEditor);
    ASSERT_NE(editor, nullptr);
    // editSegment 1 marks an edit under way on segment 1; media index 1 is first.avi's tile.
    EXPECT_EQ(doc->m_editSegment, 1);
    EXPECT_EQ(editor->m_mediaIndex, 1);
    EXPECT_EQ(ItemInt(*editor, IDC_VC_END), 120);
    EXPECT_EQ(ItemInt(*editor, IDC_VC_TOTAL), 250);
    // Two tiles: second.avi from the cancelled editor and first.avi.
    ASSERT_EQ(editor->m_pTileView->m_tiles.GetCount(), 2);

    struct Case {
        int tile;
        int end;
        int total;
    };
    // Tile 1 is the program's own file and keeps its end of 120; tile 0 is another file and resets
    // the end to its whole 40 frames; tile 7 does not exist and leaves tile 0's values.
    const Case cases[] = { { 1, 120, 250 }, { 0, 40, 40 }, { 7, 40, 40 } };
    for (const Case& c : cases) {
        // The tile number travels in WPARAM.
        editor->SendMessage(WM_TILE_SELECTED, static_cast<WPARAM>(c.tile), 0);
        EXPECT_EQ(ItemInt(*editor, IDC_VC_END), c.end) << c.tile;
        EXPECT_EQ(ItemInt(*editor, IDC_VC_TOTAL), c.total) << c.tile;
    }
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    // Changed in place: no second program.
    EXPECT_EQ(ProjectProgram(1, 1, 2), nullptr);
    EXPECT_EQ(program->m_filePath, second);
    EXPECT_EQ(program->m_endFrame, 40);
    // Back to -1 once the edit has ended.
    EXPECT_EQ(doc->m_editSegment, -1);
    EXPECT_EQ(doc->m_listSelector, 1);
    EXPECT_TRUE(TreeShows(program));
    // The project plays the changed program's 40 frames.
    EXPECT_EQ(doc->m_projectSettings.m_playFrames, 40);
    Command(ID_DOC_PLAY);
    EXPECT_EQ(doc->m_playState, PLAY_PLAYING);
    Command(ID_DOC_STOP);
}

TEST_F(VideoImport, UnusableFilesAndRefusedCommandsLeaveTheProjectAsItWas)
{
    // A file nothing can open, and an animation its library cannot open: a
    // message each, no editor, no empty segment, the project list active.
    struct Case {
        LPCWSTR name;
        LPCWSTR message;
    };
    // Junk bytes under each name: an .avi the video path refuses, and .SwF and .tol, which are
    // taken as animations whatever their letter case, each with its own message.
    const Case cases[]
        = { { L"notes.avi", L"video file" }, { L"anim.SwF", L"animation" }, { L"anim.tol", L"animation" } };
    for (const Case& c : cases) {
        ui.ExpectFileOpen({ WriteJunk(c.name) });
        // The message shown must contain the given words.
        ui.ExpectMessageBox(IDOK, c.message);
        Command(ID_DOC_ADD_VIDEO);
        EXPECT_EQ(doc->m_pVideoEditor, nullptr) << c.name;
        // The failed open leaves no segment behind.
        EXPECT_EQ(doc->m_segments.GetSize(), 0) << c.name;
        EXPECT_EQ(doc->m_listSelector, 1) << c.name;
    }
    // A cancelled file dialog of the video, image-show and capture commands.
    const struct {
        UINT command;
        fwtest::CScriptedUiHost::Kind dialog;
    } cancels[] = { { ID_DOC_ADD_VIDEO, fwtest::CScriptedUiHost::Kind::FileOpen },
        { ID_DOC_ADD_IMAGE_SHOW, fwtest::CScriptedUiHost::Kind::FileOpen },
        { ID_DOC_SCREEN_CAPTURE, fwtest::CScriptedUiHost::Kind::FileSave } };
    for (const auto& c : cancels) {
        // The next dialog of that kind is answered with Cancel.
        ui.ExpectCancel(c.dialog);
        Command(c.command);
        EXPECT_EQ(doc->m_segments.GetSize(), 0) << c.command;
        EXPECT_EQ(doc->m_listSelector, 1) << c.command;
        // None of the cancelled commands leaves an image-show editor behind.
        EXPECT_EQ(doc->m_pImageShowEditor, nullptr) << c.command;
    }

    // With the video editor open another content command only re-centres it.
    CDlgVideoChioce* editor = Open(WriteClip(L"clip.avi", 5));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(doc->m_segments.GetSize(), 1);
    for (UINT id : { ID_DOC_ADD_COLORFUL_WORDS, ID_DOC_ADD_SCAN_LINE, ID_DOC_ADD_IMAGE_SHOW, ID_DOC_ADD_VIDEO,
             ID_DOC_BUILT_IN_EFFECTS }) {
        doc->m_pCurrentViewNode = nullptr;
        Command(id);
        // The segment count staying at 1 and every other editor slot staying null show that the
        // command went no further.
        EXPECT_EQ(doc->m_segments.GetSize(), 1) << id;
        EXPECT_EQ(doc->m_pWordsEditor, nullptr) << id;
        EXPECT_EQ(doc->m_pImageShowEditor, nullptr) << id;
        EXPECT_EQ(doc->m_pAnimationBrowser, nullptr) << id;
        // The same video editor stays open.
        EXPECT_EQ(doc->m_pVideoEditor, editor) << id;
    }
}

TEST_F(VideoImport, AProgramWhoseViewWentWhileItsEditorWasOpenGetsANewSegment)
{
    CDlgVideoChioce* editor = Open(WriteClip(L"clip.avi", 12));
    ASSERT_NE(editor, nullptr);
    // The view the program was meant for is deleted from the tree.
    doc->m_currentSegment = 1;
    // The selection is the segment's node, so deleting it takes the segment's view with it.
    doc->m_pSelectedNode = doc->GetSegment(0)->m_pNode;
    // The delete asks first, and the answer is Yes.
    ui.ExpectMessageBox(IDYES);
    doc->OnDeleteNode();
    ASSERT_EQ(doc->m_segments.GetSize(), 0);
    // OK is given after the view has gone.
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    auto* added = dynamic_cast<ProgramVideo*>(ProjectProgram(1, 1, 1));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_endFrame, 12);
    // The new segment holds the 12-frame clip alone.
    EXPECT_EQ(doc->GetSegment(0)->m_pSegmentInfo->m_totalFrames, 12);
}

TEST_F(VideoImport, AnEditorThatCannotOpenLeavesNoEditUnderWay)
{
    // A program of the video kind that is not a video: no editor takes it.
    auto* odd = new ProgramImageShow;
    odd->m_programType = PROGRAM_TYPE_MEDIA;
    QvSegmentGourp* segment = doc->NewSegment(TRUE, FALSE);
    doc->AddProgramToView(segment->m_views.GetAt(0)->m_pNode, odd);
    auto* video = new ProgramVideo;
    video->m_programType = PROGRAM_TYPE_MEDIA;
    video->m_filePath = WriteClip(L"clip.avi", 9);
    video->m_orgFrames = 9;
    video->m_endFrame = 9;
    doc->AddProgramToView(segment->m_views.GetAt(0)->m_pNode, video);

    SelectProgram(1);
    // The message shown must contain these words.
    ui.ExpectMessageBox(IDOK, L"editor could not be opened");
    Command(ID_DOC_EDIT_MATERIAL);
    EXPECT_EQ(doc->m_pVideoEditor, nullptr);
    // The edit segment, the list selector and the preview are all back to the state with no edit
    // under way.
    EXPECT_EQ(doc->m_editSegment, -1);
    EXPECT_EQ(doc->m_listSelector, 1);
    EXPECT_EQ(doc->m_previewSegments.GetSize(), 0);

    // The next Edit opens its editor.
    SelectProgram(2);
    // A real video program now opens its editor.
    Command(ID_DOC_EDIT_MATERIAL);
    auto* editor = dynamic_cast<CDlgVideoChioce*>(doc->m_pVideoEditor);
    ASSERT_NE(editor, nullptr);
    // Not in the media list: the editor shows the program's own file.
    EXPECT_EQ(editor->m_mediaIndex, -1);
    EXPECT_EQ(fwtest::GetItemText(*editor, IDC_VC_PATH), video->m_filePath);
    EXPECT_EQ(ItemInt(*editor, IDC_VC_END), 9);
}

TEST_F(VideoImport, AScreenCaptureRecordsAndHandsItsClipToTheVideoEditor)
{
    const CString capture = folder.Path() + L"capture.avi";
    // The save dialog is answered with the capture path.
    ui.ExpectFileSave(capture);
    int recorded = 0;
    int editors = 0;
    bool minimizedWhileRecording = false;
    {
        // The driver sees every dialog shown during the command: first the recorder, then the
        // editor.
        fwtest::CDialogDriver driver(
            [&](CDialog& live) {
                if (auto* recorder = dynamic_cast<CDlgRecordCtrl*>(&live)) {
                    // The user records a few frames of the screen and stops.
                    EXPECT_EQ(recorder->m_outputPath, capture);
                    // The main frame must be minimized while the recorder is up.
                    minimizedWhileRecording = session->m_frame->IsIconic() != FALSE;
                    fwtest::ClickButton(live, IDC_REC_RECORD);
                    // Waits until at least 5 frames are recorded, with PumpUntil giving up at
                    // 10000.
                    EXPECT_TRUE(fwtest::PumpUntil([&] { return recorder->m_frameCount.load() >= 5; }, 10000));
                    fwtest::ClickButton(live, IDC_REC_STOP);
                    // Read after Stop, so this is the count the editor should show.
                    recorded = recorder->m_frameCount.load();
                } else if (auto* editor = dynamic_cast<CDlgVideoChioce*>(&live)) {
                    ++editors;
                    // Here the editor runs modally, so it must be driven from inside this
                    // callback.
                    EXPECT_TRUE(editor->IsModal());
                    EXPECT_EQ(fwtest::GetItemText(*editor, IDC_VC_PATH), capture);
                    EXPECT_EQ(ItemInt(*editor, IDC_VC_TOTAL), recorded);
                    EXPECT_EQ(ItemInt(*editor, IDC_VC_END), recorded);
                    // The working copy is previewed while the editor is open.
                    EXPECT_EQ(doc->m_listSelector, 0);
                    CString end;
                    end.Format(L"%d", recorded - 1);
                    // One frame less than recorded, so the check below shows the typed end reached
                    // the program.
                    Type(*editor, IDC_VC_END, end, EN_CHANGE);
                    fwtest::ClickButton(*editor, IDOK);
                }
            },
            fwtest::CDialogDriver::Mode::Every);
        Command(ID_DOC_SCREEN_CAPTURE);
    }
    EXPECT_TRUE(minimizedWhileRecording);
    // After recording, the main frame ends up maximized.
    EXPECT_TRUE(session->m_frame->IsZoomed());
    ASSERT_GE(recorded, 5);
    EXPECT_EQ(editors, 1);
    auto* added = dynamic_cast<ProgramVideo*>(ProjectProgram(1, 1, 1));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_filePath, capture);
    EXPECT_EQ(added->m_mediaKind, MEDIA_VIDEO);
    EXPECT_EQ(added->m_orgFrames, recorded);
    // orgFrames is what was recorded; endFrame is the typed value, one less.
    EXPECT_EQ(added->m_endFrame, recorded - 1);
    EXPECT_EQ(doc->m_listSelector, 1);
    EXPECT_EQ(doc->m_previewSegments.GetSize(), 0);
    EXPECT_EQ(doc->m_pVideoEditor, nullptr);
    EXPECT_TRUE(TreeShows(added));
    EXPECT_EQ(doc->m_projectSettings.m_playFrames, recorded - 1);
    Command(ID_DOC_PLAY);
    EXPECT_EQ(doc->m_playState, PLAY_PLAYING);
    Command(ID_DOC_STOP);

    // A recording stopped before it began leaves no file: nothing is added.
    ui.ExpectFileSave(folder.Path() + L"nothing.avi");
    {
        fwtest::CDialogDriver driver(
            [&](CDialog& live) {
                // The recorder is closed before anything is recorded.
                if (dynamic_cast<CDlgRecordCtrl*>(&live) != nullptr)
                    live.EndDialog(IDCANCEL);
                else if (dynamic_cast<CDlgVideoChioce*>(&live) != nullptr)
                    ADD_FAILURE() << "an editor opened without a clip";
            },
            fwtest::CDialogDriver::Mode::Every);
        Command(ID_DOC_SCREEN_CAPTURE);
    }
    // Still only one program in the view.
    EXPECT_EQ(ProjectProgram(1, 1, 2), nullptr);
    EXPECT_EQ(doc->m_listSelector, 1);
}

TEST_F(VideoImport, AnSwfFileOfAnyLetterCaseIsImportedAsAnAnimation)
{
    // Seven frames of one colour.
    std::vector<swftest::Color> colours(7, swftest::Color { 200, 100, 0 });
    // The extension's letter case is mixed.
    const CString swf = folder.Path() + L"spin.SwF";
    ASSERT_TRUE(clipgen::WriteFileBytes(swf.GetString(), swftest::FlatFrames(32, 32, colours)));
    CDlgVideoChioce* editor = Open(swf);
    ASSERT_NE(editor, nullptr);
    // The end frame is the animation's 7 frames.
    EXPECT_EQ(ItemInt(*editor, IDC_VC_END), 7);
    // The working copy already treats the file as an animation before OK.
    EXPECT_EQ(editor->WorkingCopy()->m_mediaKind, MEDIA_SWF);
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    auto* added = dynamic_cast<ProgramVideo*>(ProjectProgram(1, 1, 1));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_mediaKind, MEDIA_SWF);
    EXPECT_EQ(added->m_orgFrames, 7);
}

TEST_F(VideoImport, EditIsOfferedOnlyForASelectedProgram)
{
    auto* video = new ProgramVideo;
    video->m_programType = PROGRAM_TYPE_MEDIA;
    QvSegmentGourp* segment = doc->NewSegment(TRUE, FALSE);
    doc->AddProgramToView(segment->m_views.GetAt(0)->m_pNode, video);
    HMENU bar = ::GetMenu(session->m_frame->GetSafeHwnd());
    ASSERT_NE(bar, nullptr);
    // The second menu of the bar, which holds Edit.
    HMENU edit = ::GetSubMenu(bar, 1);
    ASSERT_NE(edit, nullptr);
    struct Case {
        NodeInfo* selected;
        bool enabled;
    };
    // Nothing selected, a segment or a view leave Edit grayed; only the program's node enables it.
    const Case cases[] = {
        { nullptr, false },
        { segment->m_pNode, false },
        { segment->m_views.GetAt(0)->m_pNode, false },
        { video->m_pNode, true },
    };
    doc->m_currentSegment = 1;
    for (const Case& c : cases) {
        doc->m_pSelectedNode = c.selected;
        // Runs the menu's update handlers so that its state reflects the selection just set.
        session->m_frame->UpdateMenuCmdUI(CMenu::FromHandle(edit));
        const UINT state = ::GetMenuState(edit, ID_DOC_EDIT_MATERIAL, MF_BYCOMMAND);
        // A clear MF_GRAYED bit means enabled.
        EXPECT_EQ((state & MF_GRAYED) == 0, c.enabled) << c.enabled;
    }
}

} // namespace
