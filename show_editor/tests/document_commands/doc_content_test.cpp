// Content commands: one effect editor at a time, the file choices before
// them, the hand-over of new and edited programs and the end of an editor.
#include "doc_test_support.h"

#include "ClipWriters.h"
#include "media_probe.h"
#include "picture_files.h"
#include "program_color_effect.h"
#include "program_color_effect_plus.h"
#include "program_image_show.h"
#include "program_video.h"

#include <chrono>

using namespace doctest;

namespace {

// Refuses video files whose name contains "bad"; counts every call.
class CFakeDecoders : public CMediaDecoders {
public:
    // Records each open, packs the requested size into one number (width × 1000 + height, so 100
    // by 100 gives 100100) and returns -1 for any path containing "bad", otherwise handle 5.
    int FFmpegFileOpen(LPCWSTR path, HDC, int, int, int width, int height, int, int, int, int) override
    {
        m_calls.push_back(L"open");
        m_lastSize = width * 1000 + height;
        return CString(path).Find(L"bad") >= 0 ? -1 : 5;
    }
    void FFmpegFileForward(int) override { m_calls.push_back(L"forward"); }
    void FFmpegFileClose(int) override { m_calls.push_back(L"close"); }
    // Animations follow the same rule by name (-1 or handle 6) and are logged as "swf", so a test
    // can count how often the document opens them.
    int SWFFileOpen(LPCWSTR path, HDC, int, int, int, int) override
    {
        m_calls.push_back(L"swf");
        return CString(path).Find(L"bad") >= 0 ? -1 : 6;
    }
    // Every animation reports ten frames; seeking, stepping and closing animations do nothing and
    // are not logged.
    int SWFFileGetFrames(int) override { return 10; }
    void SWFFileSeekTo(int, int) override { }
    void SWFFileForward(int) override { }
    void SWFFileClose(int) override { }
    // The names of the logged calls in order; tests clear this before comparing it against an
    // exact expected sequence.
    std::vector<CString> m_calls;
    int m_lastSize = 0;
};

// Installs the fake decoders for the life of each test and puts back whatever was installed
// before, so a test that switches to the real library with SetMediaDecoders(nullptr) leaves
// nothing behind for later tests.
class ContentTest : public DocTest {
protected:
    ContentTest() { m_previous = SetMediaDecoders(&m_decoders); }
    ~ContentTest() override { SetMediaDecoders(m_previous); }
    CFakeDecoders m_decoders;
    CMediaDecoders* m_previous = nullptr;
    CTempFolder m_folder;
};

TEST_F(ContentTest, AnAddInAnEmptyProjectMakesSegmentOneWithAView)
{
    BindFakePanels();
    // The chooser hands back this template, and the editor request must carry the same pointer.
    ColorTemplate chosen;
    m_host.m_chooserResult = &chosen;
    // Set to playing so the test can show that opening an editor stops playback.
    m_doc->m_playState = PLAY_PLAYING;
    // With no segments yet, the add has to create segment 1 and its first view before it can ask
    // for the editor.
    m_doc->AddColorEffect(7, FALSE);
    ASSERT_EQ(m_doc->m_segments.GetSize(), 1);
    EXPECT_EQ(m_doc->m_pCurrentViewNode, View(1, 1)->m_pNode);
    // The selector reads 0 while an editor is open and 1 once it has closed, as the later checks
    // show.
    EXPECT_EQ(m_doc->m_listSelector, 0);
    EXPECT_EQ(m_doc->m_playState, PLAY_STOPPED);
    ASSERT_EQ(m_host.m_requests.size(), 1u);
    EXPECT_EQ(m_host.m_requests[0].dialogId, IDD_EDITOR_COLOR_EFFECT);
    EXPECT_EQ(m_host.m_requests[0].style, 7);
    EXPECT_EQ(m_host.m_requests[0].chosenTemplate, &chosen);
    ASSERT_NE(m_doc->m_pColourEffectEditor, nullptr);

    // The editor's OK: a clone goes into the current view.
    auto* working = static_cast<ProgramColorEffect*>(NewEffect(60, 7));
    // AddProgram stores a clone: the view's program is a different pointer from the one handed
    // over, and the handed-over object stays owned by the caller.
    m_doc->AddProgram(working);
    ASSERT_EQ(View(1, 1)->m_programs.GetSize(), 1);
    EXPECT_NE(Prog(1, 1, 1), working);
    EXPECT_EQ(Prog(1, 1, 1)->m_pNode->m_name, CString(L"炫彩特效_01"));
    // One 60-frame program makes the view, the segment and the project 60 frames long.
    EXPECT_EQ(View(1, 1)->m_frames, 60);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 60);
    // The project-changed notice is posted, not sent, with wParam 1.
    EXPECT_EQ(m_host.MessagesTo(DOC_PANEL_VIEW, WM_PROJECT_CHANGED).back().wParam, 1u);
    EXPECT_TRUE(m_host.MessagesTo(DOC_PANEL_VIEW, WM_PROJECT_CHANGED).back().posted);
    EXPECT_EQ(m_host.m_menu.back(), std::make_pair(static_cast<UINT>(ID_DOC_EXPORT_AVI), TRUE));

    // Closed: the preview list is freed (its programs are the editor's).
    m_doc->m_previewSegments.Add(new QvSegmentGourp);
    ProgramView* preview = new ProgramView;
    preview->m_programs.Add(working);
    m_doc->m_previewSegments.GetAt(0)->m_views.Add(preview);
    m_doc->OnEffectDialogClosed(IDD_EDITOR_COLOR_EFFECT);
    EXPECT_EQ(m_doc->m_pColourEffectEditor, nullptr);
    EXPECT_TRUE(m_host.m_editors.empty());
    EXPECT_EQ(m_doc->m_previewSegments.GetSize(), 0);
    EXPECT_EQ(m_doc->m_listSelector, 1);
    // Reading a field after the close proves the program was not deleted with the preview list.
    EXPECT_EQ(working->m_endFrame, 60); // still alive, the editor's to free
    delete working;
}

TEST_F(ContentTest, OneEditorAtATimeReCentresTheOpenOne)
{
    BindFakePanels();
    m_doc->OnAddColorfulWords();
    ASSERT_EQ(m_host.m_editors.size(), 1u);
    CFakeEditor* words = m_host.m_editors[0];
    // Baseline taken after the first open, so only the moves made by the refused commands are
    // counted.
    int moves = words->m_moves;
    // Centred over the main window, truncating: (1001 - 300) / 2, (800 - 200) / 2.
    EXPECT_EQ(words->m_rect, CRect(450, 350, 750, 550));
    // Three other editors are asked for while the colourful-words editor is open; none of them may
    // open.
    m_doc->OnAddFlickerStar();
    m_doc->AddColorPlus();
    m_doc->AddColorEffect(3, TRUE);
    EXPECT_EQ(m_host.m_editors.size(), 1u);
    // Each refused command moves the open editor once more, re-centring it.
    EXPECT_EQ(words->m_moves, moves + 3);
    // Each refused command brings the open editor to the front.
    EXPECT_EQ(words->m_fronts, 3);
    EXPECT_TRUE(m_doc->IsEffectDialogOpen());

    // The animation browser does not count and stays alive between uses.
    m_doc->OnEffectDialogClosed(IDD_EDITOR_COLORFUL_WORDS);
    m_doc->OnBuiltInEffects();
    ASSERT_NE(m_doc->m_pAnimationBrowser, nullptr);
    EXPECT_FALSE(m_doc->IsEffectDialogOpen());
    // Closing the browser keeps its object; the second OnBuiltInEffects must reuse the same
    // pointer.
    m_doc->OnEffectDialogClosed(IDD_EDITOR_ANI_PREVIEW);
    CEffectEditor* browser = m_doc->m_pAnimationBrowser;
    m_doc->OnBuiltInEffects();
    EXPECT_EQ(m_doc->m_pAnimationBrowser, browser);
    auto* fake = static_cast<CFakeEditor*>(browser);
    // On reuse the browser is rebuilt and relabelled once, but not shown again.
    EXPECT_EQ(fake->m_rebuilds, 1);
    EXPECT_EQ(fake->m_relabels, 1);
    // Opened once, then brought back to the front.
    EXPECT_EQ(fake->m_shows, 1);
    EXPECT_EQ(fake->m_fronts, 1);
    // With only the browser alive, another editor still opens.
    m_doc->OnAddFlickerStar();
    EXPECT_NE(m_doc->m_pFlickerEditor, nullptr);
}

TEST_F(ContentTest, ChooserCancelAddsNothingAndScanLinesSkipIt)
{
    BindFakePanels();
    // The chooser reports cancel, so no editor may be requested.
    m_host.m_chooserOk = FALSE;
    m_doc->AddColorEffect(2, FALSE);
    EXPECT_EQ(m_host.CountCalls(L"Chooser"), 1u);
    EXPECT_TRUE(m_host.m_requests.empty());
    // The selector stays where it was, never at 0, because no editor opened.
    EXPECT_NE(m_doc->m_listSelector, 0);

    // Scan lines go through the command router and never reach the chooser: its count stays at one
    // and the request carries style 21.
    m_doc->OnCmdMsg(ID_DOC_ADD_SCAN_LINE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(m_host.CountCalls(L"Chooser"), 1u);
    ASSERT_EQ(m_host.m_requests.size(), 1u);
    EXPECT_EQ(m_host.m_requests[0].dialogId, IDD_EDITOR_SCAN_LINE);
    EXPECT_EQ(m_host.m_requests[0].style, 21);
}

TEST_F(ContentTest, MenuCommandsCarryTheirStyles)
{
    BindFakePanels();
    m_host.m_chooserOk = TRUE;
    // Each menu id must produce an editor request with the style paired with it.
    const std::pair<UINT, int> commands[] = { { 32861, 4 }, { 32876, 6 }, { 32882, 19 } };
    for (auto [id, style] : commands) {
        m_doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        ASSERT_FALSE(m_host.m_requests.empty()) << id;
        EXPECT_EQ(m_host.m_requests.back().style, style) << id;
        // Closing after each command clears the open editor, so the next command is not refused.
        m_doc->OnEffectDialogClosed(IDD_EDITOR_COLOR_EFFECT);
    }
}

TEST_F(ContentTest, VideoFilesAreTriedAndShareThumbnails)
{
    BindFakePanels();
    CString bad = m_folder.File(L"bad.mp4");
    // The file only has to exist; the fake decoders decide by name and never read it.
    WriteText(bad, "x");
    m_host.m_langTexts = true;
    m_ui.ExpectFileOpen({ bad });
    // A failed trial must show this message before anything else happens.
    m_ui.ExpectMessageBox(IDOK, L"HINT 18");
    m_doc->OnAddVideo();
    EXPECT_NE(m_ui.m_lastFileRequest.strFilter.Find(L"*.FLV;*.TOL||"), -1);
    EXPECT_EQ(m_doc->m_listSelector, 1);
    EXPECT_TRUE(m_host.m_requests.empty());
    EXPECT_EQ(m_decoders.m_lastSize, 100100); // tried at 100 x 100

    CString good = m_folder.File(L"good.mp4");
    WriteText(good, "x");
    m_ui.ExpectFileOpen({ good });
    m_doc->OnAddVideo();
    ASSERT_EQ(m_host.m_requests.size(), 1u);
    // The first video that opens gets thumbnail 0.
    EXPECT_EQ(m_host.m_requests[0].thumbnailIndex, 0);
    EXPECT_EQ(m_doc->m_listSelector, 0);
    m_doc->OnEffectDialogClosed(IDD_EDITOR_VIDEO);

    // The log is cleared, so the second add of the same file shows only the calls that add makes.
    m_decoders.m_calls.clear();
    m_ui.ExpectFileOpen({ good });
    m_doc->OnAddVideo();
    EXPECT_EQ(m_host.m_requests.back().thumbnailIndex, 0);
    EXPECT_EQ(m_doc->m_mediaThumbs.GetSize(), 1);
    // Only a trial open and close: the existing thumbnail is reused, with no stepping through
    // frames and no second entry.
    std::vector<CString> onlyTheTrial = { L"open", L"close" };
    EXPECT_EQ(m_decoders.m_calls, onlyTheTrial);
    m_doc->OnEffectDialogClosed(IDD_EDITOR_VIDEO);

    // Animations are not tried with the video library, but counted by their
    // own: one that library cannot open is refused with a message.
    CString swf = m_folder.File(L"logo.swf");
    WriteText(swf, "x");
    m_decoders.m_calls.clear();
    // AddVideoFile skips the file dialog, so no file choice is scripted here.
    m_doc->AddVideoFile(swf);
    // The animation's thumbnail comes after the video's, at index 1.
    EXPECT_EQ(m_host.m_requests.back().thumbnailIndex, 1);
    std::vector<CString> countAndThumbnail = { L"swf", L"swf" };
    EXPECT_EQ(m_decoders.m_calls, countAndThumbnail);
    m_doc->OnEffectDialogClosed(IDD_EDITOR_VIDEO);
    // The request count is kept so the refused animation can be shown to add no request.
    const size_t requests = m_host.m_requests.size();
    CString badSwf = m_folder.File(L"bad.swf");
    WriteText(badSwf, "x");
    m_ui.ExpectMessageBox(IDOK, L"HINT 61");
    m_doc->AddVideoFile(badSwf);
    EXPECT_EQ(m_host.m_requests.size(), requests);
    // Still two thumbnails: the refused animation adds none.
    EXPECT_EQ(m_doc->m_mediaThumbs.GetSize(), 2);
    EXPECT_EQ(m_doc->m_listSelector, 1);

    m_doc->OnEffectDialogClosed(IDD_EDITOR_VIDEO);
    // Cancelling the file dialog leaves the selector at 1.
    m_ui.ExpectCancel(fwtest::CScriptedUiHost::Kind::FileOpen);
    m_doc->OnAddVideo();
    EXPECT_EQ(m_doc->m_listSelector, 1);
}

// Through the real video library: a few hundred bytes of AVI claiming a
// picture 1,221,355 pixels wide are refused from their headers at once,
// with the message that says why, and no editor opens.
TEST_F(ContentTest, AVideoWithPicturesTooLargeIsRefusedWithItsOwnMessage)
{
    BindFakePanels();
    // Clears the fake so the real library handles the file; the fixture's destructor restores the
    // previous decoders.
    SetMediaDecoders(nullptr);
    clipgen::AviStream stream { clipgen::StreamKind::RawVideo, 1221355, 16, { std::vector<uint8_t>(16, 0x55) } };
    CString giant = m_folder.File(L"giant.avi");
    // Asserted, so a failed write stops the test before any timing.
    ASSERT_TRUE(clipgen::WriteFileBytes(giant.GetString(), clipgen::BuildAvi({ stream }, 25)));
    m_host.m_langTexts = true;
    m_ui.ExpectMessageBox(IDOK, L"HINT 63");
    const auto start = std::chrono::steady_clock::now();
    m_doc->AddVideoFile(giant);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // Only a hang fails this (the sandbox's factor for emulated code).
    EXPECT_LT(seconds.count(), 10.0 * fwtest::TestTimeFactor());
    // The refusal leaves no editor request, no thumbnail and the selector at 1.
    EXPECT_TRUE(m_host.m_requests.empty());
    EXPECT_EQ(m_doc->m_mediaThumbs.GetSize(), 0);
    EXPECT_EQ(m_doc->m_listSelector, 1);
}

TEST_F(ContentTest, ImageShowTakesEveryChosenFile)
{
    BindFakePanels();
    CString a = m_folder.File(L"a.png");
    CString b = m_folder.File(L"b.jpg");
    // Real picture files in two formats, both 1920 by 1080, so each can be read as an image.
    ASSERT_TRUE(testpictures::WriteFlatPicture(a.GetString(), 1920, 1080, testpictures::Format::Png, RGB(9, 9, 9)));
    ASSERT_TRUE(testpictures::WriteFlatPicture(b.GetString(), 1920, 1080, testpictures::Format::Jpeg, RGB(9, 9, 9)));
    m_ui.ExpectFileOpen({ a, b });
    m_doc->OnAddImageShow();
    // The open dialog must allow several files and offer a name buffer of exactly
    // kImageShowNameChars characters.
    EXPECT_NE(m_ui.m_lastFileRequest.dwFlags & OFN_ALLOWMULTISELECT, 0u);
    EXPECT_EQ(m_ui.m_lastFileRequest.nMaxFile, kImageShowNameChars);
    ASSERT_EQ(m_host.m_requests.size(), 1u);
    EXPECT_EQ(m_host.m_requests[0].dialogId, IDD_EDITOR_IMAGE_SHOW);
    // The image-show editor is not counted as open: another editor opens
    // beside it.
    m_doc->OnAddColorfulWords();
    ASSERT_EQ(m_host.m_requests.size(), 2u);
    EXPECT_EQ(m_host.m_requests[1].dialogId, IDD_EDITOR_COLORFUL_WORDS);
    // Both editors are closed before the cancelled choice, so that choice meets no open editor.
    m_doc->OnEffectDialogClosed(IDD_EDITOR_COLORFUL_WORDS);
    m_doc->OnEffectDialogClosed(IDD_EDITOR_IMAGE_SHOW);
    m_ui.ExpectCancel(fwtest::CScriptedUiHost::Kind::FileOpen);
    m_doc->OnAddImageShow();
    EXPECT_EQ(m_doc->m_listSelector, 1);
}

TEST_F(ContentTest, ScreenCaptureImportsTheClipAndResumesPlayback)
{
    BindFakePanels();
    // One segment holding one view with a 10-frame program.
    BuildProject({ { 10 } });
    m_doc->m_playState = PLAY_PLAYING;
    m_doc->m_projectSettings.m_playFrames = 10;
    CString clip = m_folder.File(L"capture.avi");
    auto* captured = new ProgramVideo;
    captured->m_programType = PROGRAM_TYPE_MEDIA;
    captured->m_filePath = clip;
    captured->m_endFrame = 25;
    // The modal video editor returns this program; the test deletes it at the end, so what lands
    // in the view is not this object.
    m_host.m_modalProgram = captured;
    m_ui.ExpectFileSave(clip);
    m_doc->OnScreenCapture();
    // Only the first three host calls are compared: the window is minimised for the recorder and
    // restored before anything else.
    std::vector<CString> calls(m_host.m_calls.begin(), m_host.m_calls.begin() + 3);
    std::vector<CString> expected = { L"Minimize", L"Recorder", L"Maximize" };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(m_host.CountCalls(L"VideoModal"), 1u);
    // Playback is stopped while the modal editor runs and is playing again afterwards.
    EXPECT_FALSE(m_host.m_wasPlayingAtModal);
    EXPECT_EQ(View(1, 1)->m_programs.GetSize(), 2);
    // The imported program is named after the clip's file name.
    EXPECT_EQ(Prog(1, 1, 2)->m_pNode->m_name, CString(L"capture.avi"));
    EXPECT_EQ(m_doc->m_listSelector, 1);
    EXPECT_EQ(m_doc->m_playState, PLAY_PLAYING);
    delete captured;

    // No file left by the recorder: nothing imported.
    m_host.m_recorderWrites = false;
    m_host.m_modalProgram = nullptr;
    m_ui.ExpectFileSave(m_folder.File(L"none.avi"));
    m_doc->OnScreenCapture();
    EXPECT_EQ(m_host.CountCalls(L"VideoModal"), 1u);
}

TEST_F(ContentTest, EditOpensTheEditorOfTheProgramsKindAndUpdatesIt)
{
    BindFakePanels();
    BuildProject({ { 10 } });
    auto* plus = new ProgramColorEffectPlusArray;
    plus->m_programType = PROGRAM_TYPE_COLOR_PLUS; // as read from a file
    auto* item = new ProgramColorEffectPlus;
    item->m_orgFrames = 30;
    plus->m_items.Add(item);
    // The array takes the 30 frames of its one item, so the view plays 10 + 30 = 40 frames.
    plus->UpdateTotalFrames();
    m_doc->AddProgramToView(View(1, 1)->m_pNode, plus);
    m_doc->RecountViewFrames(View(1, 1));
    m_doc->RecountSegmentFrames(Seg(1));

    // A segment or view selected: nothing.
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(View(1, 1)->m_pNode);
    m_doc->OnEditMaterial();
    EXPECT_TRUE(m_host.m_requests.empty());

    m_doc->SelectNode(plus->m_pNode);
    m_doc->OnEditMaterial();
    ASSERT_EQ(m_host.m_requests.size(), 1u);
    EXPECT_EQ(m_host.m_requests[0].dialogId, IDD_EDITOR_COLOR_PLUS);
    EXPECT_TRUE(m_host.m_requests[0].editMode);
    EXPECT_EQ(m_host.m_requests[0].target, plus);
    // The edit remembers segment 1 and the program's kind, which UpdateProgram relies on later.
    EXPECT_EQ(m_doc->m_editSegment, 1);
    EXPECT_EQ(m_doc->m_editedProgramKind, PROGRAM_TYPE_COLOR_PLUS);
    m_doc->OnEditMaterial(); // an edit in progress: nothing more
    EXPECT_EQ(m_host.m_requests.size(), 1u);

    ProgramColorEffectPlusArray working;
    auto* longer = new ProgramColorEffectPlus;
    longer->m_orgFrames = 70;
    working.m_items.Add(longer);
    working.UpdateTotalFrames();
    // The hand-over gives the program the working copy's 70 frames, so the view plays 10 + 70 =
    // 80.
    m_doc->UpdateProgram(&working, plus);
    EXPECT_EQ(plus->m_endFrame, 70);
    EXPECT_EQ(View(1, 1)->m_frames, 80);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 80);

    // Closing ends the edit (edit segment -1), so the next hand-over, now 75 frames long, is
    // ignored.
    m_doc->OnEffectDialogClosed(IDD_EDITOR_COLOR_PLUS);
    EXPECT_EQ(m_doc->m_editSegment, -1);
    // Without an edit in progress nothing changes.
    auto* shorter = new ProgramColorEffectPlus;
    shorter->m_orgFrames = 5;
    working.m_items.Add(shorter);
    working.UpdateTotalFrames();
    m_doc->UpdateProgram(&working, plus);
    EXPECT_EQ(plus->m_endFrame, 70);

    // Scan lines open the scan-line editor.
    auto* scan = static_cast<ProgramColorEffect*>(NewEffect(10, 23));
    m_doc->AddProgramToView(View(1, 1)->m_pNode, scan);
    m_doc->SelectNode(scan->m_pNode);
    m_doc->OnEditMaterial();
    EXPECT_EQ(m_host.m_requests.back().dialogId, IDD_EDITOR_SCAN_LINE);
}

TEST_F(ContentTest, AnEditedProgramDeletedMeanwhileIsNotWritten)
{
    BindFakePanels();
    // One view holding programs of 10 and 20 frames; the 10-frame one is edited.
    BuildProject({ { 10, 20 } });
    m_doc->m_currentSegment = 1;
    Program* target = Prog(1, 1, 1);
    m_doc->SelectNode(target->m_pNode);
    m_doc->OnEditMaterial();
    ASSERT_EQ(m_doc->m_editSegment, 1);
    // The tree still works while the editor is open.
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(target->m_pNode);
    // Confirms the deletion question with Yes.
    m_ui.ExpectMessageBox(IDYES);
    m_doc->OnDeleteNode();
    std::unique_ptr<Program> working(NewEffect(99));
    m_doc->UpdateProgram(working.get(), target); // target is freed: ignored
    // Only the 20-frame program remains, now first in the view.
    EXPECT_EQ(View(1, 1)->m_programs.GetSize(), 1);
    EXPECT_EQ(Prog(1, 1, 1)->m_endFrame, 20);
}

TEST_F(ContentTest, ShowMakerReturnsToTheProjectList)
{
    // No panels are bound here; the selector starts at 0 so the move back to 1 can be seen.
    m_doc->m_listSelector = 0;
    m_doc->OnShowMaker();
    EXPECT_EQ(m_host.CountCalls(L"ShowMaker"), 1u);
    EXPECT_EQ(m_doc->m_listSelector, 1);
}

} // namespace
