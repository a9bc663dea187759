// The document's life cycle: new, open, save, merged save, the caption, the
// modified flag, playback and zoom.
#include "doc_test_support.h"

#include "AnsiText.h"
#include "media_probe.h"
#include "program_color_effect_plus.h"
#include "program_colorful_words.h"
#include "program_image_show.h"
#include "program_video.h"
#include "project_file.h"
#include "project_file_io.h"

#include <tinyxml2.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

using namespace doctest;

namespace {

// Counts thumbnail renders; refuses nothing.
class CCountingDecoders : public CMediaDecoders {
public:
    int FFmpegFileOpen(LPCWSTR, HDC, int, int, int, int, int, int, int, int) override
    {
        ++m_opens;
        return 7;
    }
    void FFmpegFileForward(int) override { }
    int FFmpegFileGetFrames(int) override { return 10; }
    void FFmpegFileClose(int) override { ++m_closes; }
    int m_opens = 0;
    int m_closes = 0;
};

} // namespace

TEST_F(DocTest, NewDocumentResetsTheProjectButKeepsSelectorAndLibraries)
{
    BindFakePanels();
    BuildProject({ { 10 } });
    m_doc->m_projectSettings.m_width = 64;
    m_doc->m_projectSettings.m_layoutMask = 0;
    m_doc->m_zoomPercent = 900;
    m_doc->m_listSelector = 1;
    m_doc->m_mediaPaths.Add(L"kept");
    m_doc->SetModifiedFlag();
    m_host.Clear();
    ASSERT_TRUE(m_doc->OnNewDocument());
    EXPECT_EQ(m_doc->m_segments.GetSize(), 0);
    EXPECT_EQ(m_doc->m_projectSettings.m_width, 200);
    EXPECT_EQ(m_doc->m_projectSettings.m_layoutMask, 0); // a view preference, kept
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 0);
    EXPECT_EQ(m_doc->m_zoomPercent, 400u);
    EXPECT_EQ(m_doc->m_currentSegment, -1);
    EXPECT_EQ(m_doc->m_pCurrentViewNode, nullptr);
    EXPECT_EQ(m_doc->m_listSelector, 1);
    EXPECT_EQ(m_doc->m_mediaPaths.GetSize(), 1);
    EXPECT_FALSE(m_doc->IsModified());
    // All panels bound: the tree, view and property panels are refreshed.
    EXPECT_EQ(m_host.MessagesTo(DOC_PANEL_TREE, WM_PROJECT_CHANGED).size(), 1u);
    EXPECT_EQ(m_host.MessagesTo(DOC_PANEL_PROPERTY, WM_PROJECT_CHANGED).size(), 1u);
}

TEST_F(DocTest, OpenBeforeThePanelsOnlyRemembersThePathAndBindPanelsOpensIt)
{
    CTempFolder folder;
    CString path = folder.File(L"show.LEDX");
    {
        CDornelDoc writer;
        writer.SetHost(&m_host);
        writer.m_bAutoDelete = FALSE;
        QvSegmentGourp* segment = writer.NewSegment(TRUE, FALSE);
        writer.AddProgramToView(segment->m_views.GetAt(0)->m_pNode, NewEffect(40));
        writer.RecountViewFrames(segment->m_views.GetAt(0));
        writer.RecountSegmentFrames(segment);
        writer.m_projectSettings.m_playFrames = 500; // above the total: clamped on open
        writer.m_projectSettings.m_colorMode = 11;
        ASSERT_TRUE(WriteProjectFile(writer.m_segments, path, writer.m_projectSettings));
    }
    // Command line: no panels yet.
    EXPECT_TRUE(m_doc->OnOpenDocument(path));
    EXPECT_EQ(m_doc->m_segments.GetSize(), 0);
    EXPECT_EQ(m_doc->m_projectPath, path);

    BindFakePanels();
    ASSERT_EQ(m_doc->m_segments.GetSize(), 1);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 40);
    EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, 40);
    EXPECT_EQ(m_doc->m_playState, PLAY_STOPPED);
    EXPECT_EQ(m_doc->m_opening, 0) << "the open is over, also without a layout";
    EXPECT_EQ(m_host.m_frameColorMode, 11);
    ASSERT_EQ(m_host.m_fourColor.size(), 1u);
    EXPECT_EQ(m_host.m_fourColor[0], std::make_tuple(3, 11, 0));
    EXPECT_EQ(m_host.m_loadedRecord.size(), 280u);
    ASSERT_FALSE(m_host.m_captions.empty());
    EXPECT_EQ(m_host.m_captions.back(), CString(L"show.LEDX-Title"));
    EXPECT_FALSE(m_doc->IsModified());
    ExpectTreeNumbering();
}

TEST_F(DocTest, OpenOfAMissingOrBrokenFileFails)
{
    BindFakePanels();
    CTempFolder folder;
    m_ui.ExpectMessageBox(IDOK, L"Failed to open");
    EXPECT_FALSE(m_doc->OnOpenDocument(folder.File(L"missing.LEDX")));

    // A project that cannot be read leaves the open one as it was, its
    // unpacked layout included, and says so.
    BuildProject({ { 5 } });
    const CString layout = folder.File(L"kept.lpx");
    WriteText(layout, "layout");
    m_doc->m_projectSettings.m_layoutFile = layout;
    m_doc->m_projectPath = L"C:\\shows\\open.LEDX";
    m_doc->m_currentSegment = 1;
    for (const char* text :
        { "<?xml version=\"1.0\"?><Project VERSION=\"2\"><Segments><Seg", "", "<Project PROP_DOC_VER=\"-3\"/>" }) {
        CString broken = folder.File(L"broken.LEDX");
        WriteText(broken, text);
        m_ui.ExpectMessageBox(IDOK, L"Failed to open document");
        EXPECT_FALSE(m_doc->OnOpenDocument(broken)) << text;
        ASSERT_EQ(m_doc->m_segments.GetSize(), 1);
        EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 5);
        EXPECT_EQ(m_doc->m_projectSettings.m_layoutFile, layout);
        EXPECT_TRUE(FileExists(layout));
        EXPECT_EQ(m_doc->m_projectPath, CString(L"C:\\shows\\open.LEDX"));
        EXPECT_EQ(m_doc->m_currentSegment, 1);
    }
    // A layout of the layout editor, by its extension or by its first bytes,
    // is named as one, with the command that takes it into a project.
    const CString byName = folder.File(L"stage.LPX");
    WriteText(byName, "layout bytes");
    const CString byContent = folder.File(L"stage.bin");
    WriteText(byContent, "QVTNLAYOUT\x06");
    for (const CString& layoutFile : { byName, byContent }) {
        m_ui.ExpectMessageBox(IDOK, layoutFile + L" is a layout file, not a project.");
        EXPECT_FALSE(m_doc->OnOpenDocument(layoutFile));
        EXPECT_NE(m_ui.Transcript().back().Find(L"Layout > Import Layout"), -1);
        EXPECT_EQ(m_doc->m_segments.GetSize(), 1);
    }
    EXPECT_EQ(m_ui.PendingCount(), 0u);
}

TEST_F(DocTest, SaveWritesTheProjectWithTheFramesHardwareRecord)
{
    BindFakePanels();
    CTempFolder folder;
    BuildProject({ { 10, 20 }, { 5 } });
    m_doc->m_playState = PLAY_PLAYING;
    ASSERT_TRUE(m_doc->IsModified());
    CString path = folder.File(L"saved.LEDX");
    m_host.m_visible = FALSE; // the save caption is set even when hidden
    // The default names are Chinese: a Western code page changes them.
    m_ui.ExpectMessageBox(IDOK, L"\x2192");
    ASSERT_TRUE(m_doc->OnSaveDocument(path));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->m_playState, PLAY_STOPPED);
    EXPECT_EQ(m_host.CountCalls(L"StopPlay"), 1u);
    EXPECT_EQ(m_doc->m_projectPath, path);
    EXPECT_EQ(m_host.m_captions.back(), CString(L"saved.LEDX-Vantrel"));

    SegmentList read;
    ProjSet settings;
    ASSERT_EQ(ReadProjectFile(read, path, settings), kProjectFileVersion);
    EXPECT_EQ(read.GetSize(), 2);
    EXPECT_EQ(settings.m_totalFrames, 35);
    EXPECT_EQ(settings.m_hardwareRecord[0], 0x5A);
    EXPECT_EQ(settings.m_hardwareRecord[279], 0x5A);
    FreeSegments(read);
}

namespace {

// Every attribute value and text of the element and its descendants that
// holds the code page's default character, as an open reads it back.
void CollectDefaulted(const tinyxml2::XMLElement* element, std::vector<CString>& found)
{
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
        if (std::strchr(a->Value(), '?') != nullptr)
            found.push_back(AnsiToWide(a->Value()));
    if (const char* text = element->GetText(); text != nullptr && std::strchr(text, '?') != nullptr)
        found.push_back(AnsiToWide(text));
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
        CollectDefaulted(child, found);
}

} // namespace

// The names, the colourful text's content, the video, image and background
// paths and the colour sequence items' names are all kept in the code page:
// each a save changes is named in the question before it, and a cancelled
// question writes nothing. What the file then holds is read back: none of
// its texts came out changed without the question naming it.
TEST_F(DocTest, EveryTextASaveChangesIsNamedInTheQuestionBeforeIt)
{
    BindFakePanels();
    CTempFolder folder;
    BuildProject({ { 10 } });
    NodeInfo* viewNode = View(1, 1)->m_pNode;
    auto* words = new ProgramColorFulWords;
    words->m_text = L"灯光秀开始";
    m_doc->AddProgramToView(viewNode, words);
    auto* video = new ProgramVideo;
    video->m_filePath = L"C:\\演出\\clip.avi";
    m_doc->AddProgramToView(viewNode, video);
    auto* images = new ProgramImageShow;
    images->m_backgroundImage = L"C:\\背景\\wall.png";
    images->m_imagePaths.Add(L"C:\\图片\\one.png");
    m_doc->AddProgramToView(viewNode, images);
    auto* sequence = new ProgramColorEffectPlusArray;
    auto* item = new ProgramColorEffectPlus;
    item->SetNode(new NodeInfo(1, 1, L"彩虹", NODE_PROGRAM));
    sequence->m_items.Add(item);
    m_doc->AddProgramToView(viewNode, sequence);
    m_doc->m_projectSettings.m_backgroundImage = L"C:\\舞台\\stage.png";
    // The default names are Chinese: plain ones here, so that the question
    // lists the texts above alone.
    Seg(1)->m_pNode->m_name = L"Segment";
    View(1, 1)->m_pNode->m_name = L"View";
    for (INT_PTR p = 0; p < View(1, 1)->m_programs.GetSize(); ++p)
        View(1, 1)->m_programs[p]->m_pNode->m_name.Format(L"Program %d", static_cast<int>(p));
    const LPCWSTR texts[] = { L"灯光秀开始", L"C:\\演出\\clip.avi", L"C:\\背景\\wall.png", L"C:\\图片\\one.png",
        L"彩虹", L"C:\\舞台\\stage.png" };

    const CString path = folder.File(L"texts.LEDX");
    m_ui.ExpectMessageBox(IDCANCEL, L"\x2192");
    EXPECT_FALSE(m_doc->OnSaveDocument(path));
    EXPECT_FALSE(FileExists(path));
    ASSERT_FALSE(m_ui.Transcript().empty());
    const CString question = m_ui.Transcript().back();
    for (LPCWSTR text : texts)
        EXPECT_NE(question.Find(CString(text) + L" \x2192 " + AnsiToWide(WideToAnsi(text))), -1)
            << "not named: " << CStringA(text).GetString();

    m_ui.ExpectMessageBox(IDOK, L"\x2192");
    ASSERT_TRUE(m_doc->OnSaveDocument(path));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes, 1 << 20));
    tinyxml2::XMLDocument xml;
    ASSERT_EQ(xml.Parse(bytes.data(), bytes.size()), tinyxml2::XML_SUCCESS);
    std::vector<CString> defaulted;
    CollectDefaulted(xml.RootElement(), defaulted);
    EXPECT_GE(defaulted.size(), std::size(texts));
    for (const CString& saved : defaulted)
        EXPECT_NE(question.Find(L" \x2192 " + saved), -1) << "changed unnamed: " << CStringA(saved).GetString();
}

TEST_F(DocTest, AFailedSaveIsReportedAndLeavesTheProjectModified)
{
    BindFakePanels();
    CTempFolder folder;
    BuildProject({ { 10 } });
    m_doc->m_projectPath = L"before.LEDX";
    CString path = folder.File(L"no such folder\\saved.LEDX");
    m_ui.ExpectMessageBox(IDOK, L"\x2192"); // the Chinese default names
    m_ui.ExpectMessageBox(IDOK, L"Failed to save document");
    EXPECT_FALSE(m_doc->OnSaveDocument(path));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_doc->m_projectPath, CString(L"before.LEDX"));
    EXPECT_TRUE(m_host.m_captions.empty());
}

TEST_F(DocTest, MergedSaveAppendsTheExtensionAndStaysMerged)
{
    BindFakePanels();
    CTempFolder folder;
    BuildProject({ { 10 } });
    m_ui.ExpectFileSave(folder.File(L"gate"));
    m_ui.ExpectMessageBox(IDOK, L"\x2192"); // the Chinese default names
    m_doc->OnMergeSave();
    EXPECT_EQ(m_ui.m_lastFileRequest.strFilter, CString(L"Vantrel Project (*.LEDX)|*.LEDX||"));
    EXPECT_TRUE(FileExists(folder.File(L"gate.LEDX")));
    EXPECT_EQ(m_doc->m_projectSettings.m_withResource, 1);
    EXPECT_EQ(m_host.m_captions.back(), CString(L"gate.LEDX(合并素材)-Vantrel"));
    EXPECT_EQ(m_doc->GetPathName().Right(9), CString(L"gate.LEDX"));
    // In another language the caption says so in that language.
    m_host.m_langTexts = true;
    m_ui.ExpectFileSave(folder.File(L"door"));
    m_ui.ExpectMessageBox(IDOK, L"\x2192");
    m_doc->OnMergeSave();
    EXPECT_EQ(m_host.m_captions.back(), CString(L"door.LEDX(ITEM_TITLE 280)-Vantrel"));
    m_host.m_langTexts = false;

    // A name that already carries the extension after its first character,
    // in any case, is kept.
    m_ui.ExpectFileSave(folder.File(L"x.LEDX.bak"));
    m_ui.ExpectMessageBox(IDOK, L"\x2192");
    m_doc->OnMergeSave();
    EXPECT_TRUE(FileExists(folder.File(L"x.LEDX.bak")));
    m_ui.ExpectFileSave(folder.File(L"lower.ledx"));
    m_ui.ExpectMessageBox(IDOK, L"\x2192");
    m_doc->OnMergeSave();
    EXPECT_EQ(m_doc->GetPathName().Right(10), CString(L"lower.ledx"));
    EXPECT_FALSE(FileExists(folder.File(L"lower.ledx.LEDX")));

    // Cancelled: nothing is written.
    m_ui.ExpectCancel(fwtest::CScriptedUiHost::Kind::FileSave);
    m_doc->OnMergeSave();
}

TEST_F(DocTest, MergedSaveThatFailsDoesNotTurnTheProjectMerged)
{
    BindFakePanels();
    CTempFolder folder;
    BuildProject({ { 10 } });
    m_ui.ExpectFileSave(folder.File(L"missing\\gate.LEDX"));
    m_ui.ExpectMessageBox(IDOK, L"\x2192");
    m_ui.ExpectMessageBox(IDOK, L"Failed to save document");
    m_doc->OnMergeSave();
    EXPECT_EQ(m_doc->m_projectSettings.m_withResource, 0);
    EXPECT_TRUE(m_doc->GetPathName().IsEmpty());
}

TEST_F(DocTest, WindowTitleOnlyWithAPathAndAVisibleWindow)
{
    m_doc->RefreshWindowTitle();
    EXPECT_TRUE(m_host.m_captions.empty());
    m_doc->m_projectPath = L"\\top.LEDX"; // a backslash only at the start: whole path
    m_host.m_visible = FALSE;
    m_doc->RefreshWindowTitle();
    EXPECT_TRUE(m_host.m_captions.empty());
    m_host.m_visible = TRUE;
    m_doc->RefreshWindowTitle();
    ASSERT_EQ(m_host.m_captions.size(), 1u);
    EXPECT_EQ(m_host.m_captions[0], CString(L"\\top.LEDX-Vantrel"));
}

TEST_F(DocTest, OpenRendersOneThumbnailPerMediaFile)
{
    CCountingDecoders decoders;
    CMediaDecoders* previous = SetMediaDecoders(&decoders);
    CTempFolder folder;
    CString clip = folder.File(L"clip.avi");
    WriteText(clip, "not really a video");
    CString path = folder.File(L"media.LEDX");
    {
        CDornelDoc writer;
        writer.SetHost(&m_host);
        writer.m_bAutoDelete = FALSE;
        QvSegmentGourp* segment = writer.NewSegment(TRUE, FALSE);
        for (int i = 0; i < 2; ++i) {
            auto* video = new ProgramVideo;
            video->m_programType = PROGRAM_TYPE_MEDIA;
            video->m_filePath = clip;
            video->m_endFrame = 10;
            writer.AddProgramToView(segment->m_views.GetAt(0)->m_pNode, video);
        }
        writer.m_projectSettings.m_layoutFile = folder.File(L"layout.lpx");
        ASSERT_TRUE(WriteProjectFile(writer.m_segments, path, writer.m_projectSettings));
        writer.m_projectSettings.m_layoutFile.Empty();
    }
    BindFakePanels();
    ASSERT_TRUE(m_doc->OnOpenDocument(path));
    EXPECT_EQ(m_doc->m_mediaPaths.GetSize(), 1);
    EXPECT_EQ(m_doc->m_mediaThumbs.GetSize(), 1);
    EXPECT_EQ(decoders.m_opens, 1);
    EXPECT_EQ(decoders.m_closes, 1);
    SetMediaDecoders(previous);
}

// A project whose video programs name a file that is gone (renamed after
// the project was saved) and one that is there: the open names the gone
// one to the user, in the user's language, and not the other; a project
// whose files are all there opens without a word.
TEST_F(DocTest, OpenNamesTheVideoFilesThatAreGone)
{
    CCountingDecoders decoders;
    CMediaDecoders* previous = SetMediaDecoders(&decoders);
    CTempFolder folder;
    const CString there = folder.File(L"stage clip.mp4");
    WriteText(there, "a video the decoders take");
    const CString gone = folder.File(L"renamed clip.mp4");
    const CString path = folder.File(L"media.LEDX");
    const CString whole = folder.File(L"whole.LEDX");
    for (const bool withGone : { true, false }) {
        CDornelDoc writer;
        writer.SetHost(&m_host);
        writer.m_bAutoDelete = FALSE;
        QvSegmentGourp* segment = writer.NewSegment(TRUE, FALSE);
        for (const CString& file : { there, withGone ? gone : there }) {
            auto* video = new ProgramVideo;
            video->m_programType = PROGRAM_TYPE_MEDIA;
            video->m_filePath = file;
            video->m_endFrame = 10;
            writer.AddProgramToView(segment->m_views.GetAt(0)->m_pNode, video);
        }
        ASSERT_TRUE(WriteProjectFile(writer.m_segments, withGone ? path : whole, writer.m_projectSettings));
    }
    BindFakePanels();
    m_ui.ExpectMessageBox(IDOK, gone);
    ASSERT_TRUE(m_doc->OnOpenDocument(path));
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    ASSERT_EQ(m_ui.Transcript().size(), 1u);
    EXPECT_EQ(m_ui.Transcript().back().Find(there), -1) << static_cast<LPCWSTR>(m_ui.Transcript().back());

    m_host.m_langTexts = true;
    m_ui.ExpectMessageBox(IDOK, L"HINT 302");
    ASSERT_TRUE(m_doc->OnOpenDocument(path));
    EXPECT_EQ(m_ui.PendingCount(), 0u);

    const size_t before = m_ui.Transcript().size();
    ASSERT_TRUE(m_doc->OnOpenDocument(whole));
    EXPECT_EQ(m_ui.Transcript().size(), before);
    SetMediaDecoders(previous);
}

// A project saved with its media copied beside it, whose middle clip's copy
// is deleted afterwards: the open keeps that program at its frames (the
// clip after it does not move into them) and names the missing copy, and
// the next save keeps the program for every reader of the file.
TEST_F(DocTest, OpenKeepsAVideoWhoseResourceCopyIsGone)
{
    CCountingDecoders decoders;
    CMediaDecoders* previous = SetMediaDecoders(&decoders);
    CTempFolder folder;
    const CString clips[] = { folder.File(L"opening.mp4"), folder.File(L"fountain.mp4"), folder.File(L"finale.mp4") };
    const int ends[] = { 10, 8, 6 };
    for (const CString& clip : clips)
        WriteText(clip, "a video the decoders take");
    const CString path = folder.File(L"gala.LEDX");
    const CString copies = ProjectResourceFolder(path);
    {
        CDornelDoc writer;
        writer.SetHost(&m_host);
        writer.m_bAutoDelete = FALSE;
        writer.m_projectSettings.m_withResource = 1;
        QvSegmentGourp* segment = writer.NewSegment(TRUE, FALSE);
        for (int i = 0; i < 3; ++i) {
            auto* video = new ProgramVideo;
            video->m_programType = PROGRAM_TYPE_MEDIA;
            video->m_filePath = clips[i];
            video->m_endFrame = ends[i];
            writer.AddProgramToView(segment->m_views.GetAt(0)->m_pNode, video);
        }
        ASSERT_TRUE(WriteProjectFile(writer.m_segments, path, writer.m_projectSettings));
    }
    const CString gone = copies + L"fountain.mp4";
    ASSERT_TRUE(::DeleteFileW(gone));

    // Each program's path and its first and last frame in the view.
    auto placement = [](const ProgramView* view) {
        std::vector<std::tuple<std::wstring, int, int>> placed;
        int first = 1;
        for (INT_PTR i = 0; i < view->m_programs.GetSize(); ++i) {
            const Program* program = view->m_programs[i];
            const int frames = program->m_endFrame - program->m_startFrame + 1;
            const auto* video = dynamic_cast<const ProgramVideo*>(program);
            placed.emplace_back(video != nullptr ? video->m_filePath.GetString() : L"", first, first + frames - 1);
            first += frames;
        }
        return placed;
    };
    const std::vector<std::tuple<std::wstring, int, int>> expected {
        { (copies + L"opening.mp4").GetString(), 1, 10 },
        { gone.GetString(), 11, 18 },
        { (copies + L"finale.mp4").GetString(), 19, 24 },
    };

    BindFakePanels();
    m_ui.ExpectMessageBox(IDOK, gone);
    ASSERT_TRUE(m_doc->OnOpenDocument(path));
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    ASSERT_EQ(m_ui.Transcript().size(), 1u);
    EXPECT_EQ(m_ui.Transcript().back().Find(copies + L"opening.mp4"), -1);
    ASSERT_EQ(m_doc->m_segments.GetSize(), 1);
    EXPECT_EQ(placement(m_doc->m_segments[0]->m_views[0]), expected);

    ASSERT_TRUE(m_doc->OnSaveDocument(path));
    EXPECT_EQ(placement(m_doc->m_segments[0]->m_views[0]), expected);
    SegmentList back;
    ProjSet settings;
    EXPECT_EQ(ReadProjectFile(back, path, settings), kProjectFileVersion);
    if (back.GetSize() == 1)
        EXPECT_EQ(placement(back[0]->m_views[0]), expected);
    else
        ADD_FAILURE() << back.GetSize() << " segments read back";
    FreeSegments(back);
    SetMediaDecoders(previous);
}

TEST_F(DocTest, PlayPauseStopFollowTheirStates)
{
    // Nothing plays without segments or without frames to play.
    m_doc->OnPlay();
    EXPECT_EQ(m_doc->m_playState, PLAY_STOPPED);
    BuildProject({ { 10 } });
    m_doc->m_projectSettings.m_playFrames = 0;
    m_doc->OnPlay();
    EXPECT_EQ(m_doc->m_playState, PLAY_STOPPED);
    m_doc->m_projectSettings.m_playFrames = 10;

    m_doc->OnPause(); // not playing: nothing
    m_doc->OnNextSegment();
    m_doc->OnPrevSegment();
    EXPECT_EQ(m_doc->m_playState, PLAY_STOPPED);
    m_doc->OnPlay();
    EXPECT_EQ(m_doc->m_playState, PLAY_PLAYING);
    m_doc->OnPlay(); // already playing: nothing more
    m_doc->OnNextSegment();
    m_doc->OnPrevSegment();
    m_doc->OnPause();
    EXPECT_EQ(m_doc->m_playState, PLAY_PAUSED);
    m_doc->OnPlay();
    m_doc->OnStop();
    m_doc->OnStop();
    EXPECT_EQ(m_doc->m_playState, PLAY_STOPPED);
    std::vector<CString> expected
        = { L"StartPlay", L"NextSegment", L"PrevSegment", L"PausePlay", L"StartPlay", L"StopPlay", L"StopPlay" };
    EXPECT_EQ(m_host.m_calls, expected);

    // The preview list is what plays while an editor is open.
    m_doc->m_listSelector = 0;
    m_doc->OnPlay();
    EXPECT_EQ(m_doc->m_playState, PLAY_STOPPED);
}

TEST_F(DocTest, ZoomStepsAndLimits)
{
    BindFakePanels();
    struct Case {
        unsigned from;
        bool in;
        unsigned to;
        bool sent;
    };
    const Case cases[] = {
        { 50, true, 100, true },
        { 100, true, 200, true },
        { 1800, true, 1900, true },
        { 1900, true, 1900, false },
        { 1850, true, 1900, true }, // a zoom set from the list: never past the top
        { 100, false, 50, true },
        { 400, false, 300, true },
        { 50, false, 50, false },
    };
    for (const Case& c : cases) {
        m_doc->m_zoomPercent = c.from;
        m_host.Clear();
        if (c.in)
            m_doc->ZoomIn();
        else
            m_doc->ZoomOut();
        EXPECT_EQ(m_doc->m_zoomPercent, c.to) << c.from << (c.in ? " in" : " out");
        auto sent = m_host.MessagesTo(DOC_PANEL_VIEW, WM_CANVAS_COMMAND);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.from;
        if (c.sent) {
            EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(CANVAS_ZOOM_STEP));
            EXPECT_EQ(sent[0].lParam, static_cast<LPARAM>(c.to));
        }
    }
    m_doc->OnZoomReset();
    EXPECT_EQ(m_doc->m_zoomPercent, 400u);
    m_doc->m_projectSettings.m_height = 1;
    m_host.Clear();
    m_doc->OnZoomReset();
    EXPECT_EQ(m_doc->m_zoomPercent, 1200u);
    auto sent = m_host.MessagesTo(DOC_PANEL_VIEW, WM_CANVAS_COMMAND);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(CANVAS_ZOOM_CENTRE));
}

TEST_F(DocTest, LayoutPixelsAdoptTheMapAndReportTheCountOutsideAnOpen)
{
    BindFakePanels();
    CTempFolder folder;
    CString pix = folder.File(L"screen.pix");
    WriteText(
        pix, "20,10,bg.bmp\r\nC1P1,2,RGB\r\n0,0,0,0\r\n1,0,0,0\r\nC1P2,3,RGB\r\n0,1,0,0\r\n1,1,1,0\r\n2,1,0,0\r\n");
    BuildProject({ { 10 } });
    m_doc->m_opening = 1; // just opened: no message this time
    m_doc->LoadLayoutPixels(pix);
    EXPECT_EQ(m_doc->m_opening, 0);
    EXPECT_EQ(m_doc->m_pixels.GetSize(), 4); // the masked lamp is left out
    EXPECT_EQ(m_doc->m_maxPixelsPerPort, 2);
    EXPECT_EQ(m_doc->m_controllerCount, 1);
    EXPECT_EQ(m_doc->m_projectSettings.m_width, 20);
    EXPECT_EQ(m_doc->m_projectSettings.m_height, 10);
    EXPECT_EQ(m_doc->m_zoomPercent, 100u);
    EXPECT_TRUE(m_doc->IsModified());

    // The same size again: no rebuild, but the mask and zoom still are.
    m_host.Clear();
    m_ui.ExpectMessageBox(IDOK, L"项目总共使用了 4 个像素");
    m_doc->LoadLayoutPixels(pix);
    auto sent = m_host.MessagesTo(DOC_PANEL_VIEW, WM_CANVAS_COMMAND);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(CANVAS_REBUILD_DOT_MASK));
    EXPECT_EQ(sent[1].wParam, static_cast<WPARAM>(CANVAS_ZOOM_CENTRE));

    // A map that does not read: size kept, max pixels the larger side.
    m_ui.ExpectMessageBox(IDOK, L"项目总共使用了 0 个像素");
    m_doc->LoadLayoutPixels(folder.File(L"none.pix"));
    EXPECT_EQ(m_doc->m_maxPixelsPerPort, 20);
    EXPECT_EQ(m_doc->m_controllerCount, 1);

    // Clearing the layout deletes the unpacked files.
    CString layout = folder.File(L"screen.lpx");
    WriteText(layout, "lpx");
    m_doc->SetLayoutFile(layout);
    m_doc->m_pixPath = pix;
    m_doc->ClearLayout();
    EXPECT_FALSE(FileExists(layout));
    EXPECT_FALSE(FileExists(pix));
    EXPECT_TRUE(m_doc->m_projectSettings.m_layoutFile.IsEmpty());
}

TEST_F(DocTest, ALayoutWhoseGridIsLargerThanAProjectCanBeIsNotTaken)
{
    // A project is as large as its layout's grid, at most kMaxProjectSide
    // a side however few the cells: a larger layout changes nothing of the
    // project (its layout file, pixel map, size, views, the messages to the
    // panels) and the user is told the largest.
    BindFakePanels();
    CTempFolder folder;
    BuildProject({ { 10 } });
    auto pixMap = [&](const wchar_t* name, int width, int height) {
        const CString path = folder.File(name);
        CStringA text;
        text.Format("%d,%d,\r\nC1P1,2,RGB\r\n0,0,0,0\r\n%d,%d,0,0\r\n", width, height, width - 1, height - 1);
        WriteText(path, text.GetString());
        return path;
    };
    // The layout files the library writes beside the maps: their bytes
    // become the project's with a layout taken.
    const CString layout = folder.File(L"kept.lpx");
    WriteText(layout, "kept layout");
    WriteText(folder.File(L"large.lpx"), "large layout");
    WriteText(folder.File(L"long.lpx"), "long layout");
    m_doc->m_opening = 1; // no lamp count this time
    ASSERT_TRUE(m_doc->TakeLayout(layout, pixMap(L"kept.pix", 20, 10)));
    ASSERT_EQ(m_doc->m_projectSettings.m_width, 20);
    const CString keptPix = m_doc->m_pixPath;
    const CRect viewRect = m_doc->m_segments.GetAt(0)->m_views.GetAt(0)->m_projectRect;

    struct Row {
        int width;
        int height;
    };
    for (const Row& row : { Row { kMaxProjectSide + 1, 10 }, Row { 10, kMaxProjectSide + 1 }, Row { 65535, 256 },
             Row { kMaxProjectSide + 1, kMaxProjectSide } }) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        const CString pix = pixMap(L"large.pix", row.width, row.height);
        for (bool take : { true, false }) {
            m_doc->SetModifiedFlag(FALSE);
            m_host.Clear();
            m_ui.ExpectMessageBox(IDOK, L"at most 4096 x 4096 cells");
            EXPECT_FALSE(take ? m_doc->TakeLayout(folder.File(L"large.lpx"), pix) : m_doc->LoadLayoutPixels(pix));
            EXPECT_EQ(m_ui.PendingCount(), 0u);
            EXPECT_EQ(m_doc->m_projectSettings.m_layoutFile, layout);
            EXPECT_EQ(m_doc->m_projectSettings.m_layoutBytes, "kept layout");
            EXPECT_EQ(m_doc->m_pixPath, keptPix);
            EXPECT_EQ(m_doc->m_projectSettings.m_width, 20);
            EXPECT_EQ(m_doc->m_projectSettings.m_height, 10);
            EXPECT_EQ(m_doc->m_pixels.GetSize(), 2);
            EXPECT_EQ(m_doc->m_pixels.GetAt(1)->x, 19);
            EXPECT_EQ(m_doc->m_segments.GetAt(0)->m_views.GetAt(0)->m_projectRect, viewRect);
            EXPECT_FALSE(m_doc->IsModified());
            EXPECT_TRUE(m_host.m_messages.empty());
        }
    }

    // The largest side itself is taken.
    m_ui.ExpectMessageBox(IDOK, L" 2 ");
    EXPECT_TRUE(m_doc->TakeLayout(folder.File(L"long.lpx"), pixMap(L"long.pix", kMaxProjectSide, 1)));
    EXPECT_EQ(m_doc->m_projectSettings.m_width, kMaxProjectSide);
    EXPECT_EQ(m_doc->m_projectSettings.m_height, 1);
    EXPECT_EQ(m_doc->m_projectSettings.m_layoutFile, folder.File(L"long.lpx"));
    EXPECT_EQ(m_doc->m_projectSettings.m_layoutBytes, "long layout");
    EXPECT_EQ(m_ui.PendingCount(), 0u);
}

TEST_F(DocTest, ProjectPageChangesAndRefusedValues)
{
    BindFakePanels();
    CTempFolder folder;
    struct Case {
        int id;
        LPCWSTR text;
        int width, height, rate, layoutType, playFrames;
    };
    const Case cases[] = {
        { 1, L"128px", 128, 50, 25, 1, 0 },
        { 2, L"0", 128, 50, 25, 1, 0 }, // no canvas of height 0
        { 2, L"64", 128, 64, 25, 1, 0 },
        { 3, L"0", 128, 64, 25, 1, 0 }, // the play timer would divide by it
        { 3, L"30", 128, 64, 30, 1, 0 },
        { 5, L"3 dots", 128, 64, 30, 3, 0 },
        { 27, L"999", 128, 64, 30, 3, 999 },
        { 40, L"5", 128, 64, 30, 3, 999 },
    };
    for (const Case& c : cases) {
        m_doc->SetModifiedFlag(FALSE);
        EXPECT_EQ(m_doc->OnProjectPropertyChanged(c.id, c.text), 1);
        EXPECT_TRUE(m_doc->IsModified()) << c.id;
        EXPECT_EQ(m_doc->m_projectSettings.m_width, c.width) << c.id;
        EXPECT_EQ(m_doc->m_projectSettings.m_height, c.height) << c.id;
        EXPECT_EQ(m_doc->m_projectSettings.m_frameRate, c.rate) << c.id;
        EXPECT_EQ(m_doc->m_projectSettings.m_layoutType, c.layoutType) << c.id;
        EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, c.playFrames) << c.id;
    }
    // Background: only an existing file or nothing.
    m_doc->OnProjectPropertyChanged(6, folder.File(L"missing.png"));
    EXPECT_TRUE(m_doc->m_projectSettings.m_backgroundImage.IsEmpty());
    CString image = folder.File(L"bg.png");
    WriteText(image, "png");
    m_doc->OnProjectPropertyChanged(6, image);
    EXPECT_EQ(m_doc->m_projectSettings.m_backgroundImage, image);
    m_doc->OnProjectPropertyChanged(77, L"", TRUE);
    EXPECT_EQ(m_doc->m_projectSettings.m_layoutMask, -1);
    m_doc->OnProjectPropertyChanged(77, L"", FALSE);
    EXPECT_EQ(m_doc->m_projectSettings.m_layoutMask, 0);
}

TEST_F(DocTest, OfflineSettingsAndOutputStarts)
{
    BindFakePanels();
    m_doc->SetOfflinePassword(L"abcd", 1);
    EXPECT_EQ(m_doc->m_offlineEncryption, 1);
    EXPECT_EQ(std::string(m_doc->m_offlinePassword, 4), "abcd");
    m_doc->SetOfflinePassword(L"xy", 0); // short: the rest is zero, never read past
    EXPECT_EQ(std::string(m_doc->m_offlinePassword, 4), std::string("xy\0\0", 4));
    m_doc->SetOfflineFolder(L"D:\\out");
    EXPECT_EQ(m_doc->GetOfflineFolder(), CString(L"D:\\out"));

    m_doc->ExportAvi();
    m_doc->StartOfflineRecording();
    EXPECT_EQ(m_host.m_menu.size(), 4u); // both items disabled twice
    EXPECT_TRUE(m_host.MessagesTo(DOC_PANEL_VIEW, WM_EXPORT_AVI).empty());
    BuildProject({ { 10 } });
    m_host.Clear();
    m_doc->ExportAvi();
    m_doc->StartOfflineRecording();
    EXPECT_EQ(m_host.MessagesTo(DOC_PANEL_VIEW, WM_EXPORT_AVI).size(), 1u);
    EXPECT_EQ(m_host.MessagesTo(DOC_PANEL_VIEW, WM_RECORD_OFFLINE).size(), 1u);
    EXPECT_TRUE(m_host.m_menu.empty());
}
