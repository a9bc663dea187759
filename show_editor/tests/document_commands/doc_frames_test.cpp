// Frame counting of views and segments and the totals of the project.
#include "doc_test_support.h"

#include "frame_limits.h"
#include "fw_window_texts.h"
#include "program_color_effect.h"
#include "project_file.h"

using namespace doctest;

TEST_F(DocTest, ViewFramesFollowShowTimeLoopAndRepeat)
{
    struct Case {
        double showTime;
        int loopPlay;
        int repeat;
        int expected;
    };
    const Case cases[] = {
        { 0.0, 1, 0, 150 }, // the programs' lengths
        { 2.0, 1, 0, 50 }, // 2 s at 25 fps, looping
        { 0.0, 0, 3, 450 }, // three passes
        { 0.0, 0, 1, 150 }, { 0.0, 0, 0, 150 }, { 0.01, 1, 0, 150 }, // 0.25 frames truncate to none
        { 2.0, 0, 3, 150 }, // a show time without loop play counts nothing
        { -1.0, 0, 3, 150 }, { 1e300, 1, 0, kMaxFrameCount }, // bounded, no overflow
    };
    BuildProject({ { 100, 50 } });
    ProgramView* view = View(1, 1);
    for (const Case& c : cases) {
        view->m_showTime = c.showTime;
        view->m_loopPlay = c.loopPlay;
        view->m_repeatCount = c.repeat;
        m_doc->RecountViewFrames(view);
        EXPECT_EQ(view->m_frames, c.expected) << c.showTime << " " << c.loopPlay << " " << c.repeat;
    }
}

TEST_F(DocTest, SegmentFramesTakeTheLongestViewOrTheLastTimeBase)
{
    BuildProject({ { 150 } });
    QvSegmentGourp* segment = Seg(1);
    ProgramView* second = m_doc->NewView(segment, FALSE);
    m_doc->AddProgramToView(second->m_pNode, NewEffect(80));
    m_doc->RecountSegmentFrames(segment);
    EXPECT_EQ(segment->m_pSegmentInfo->m_totalFrames, 150);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 150);

    second->m_timeBase = -1;
    m_doc->RecountSegmentFrames(segment);
    EXPECT_EQ(segment->m_pSegmentInfo->m_totalFrames, 80);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 80);
    EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, 80);

    View(1, 1)->m_timeBase = 1; // both marked: the later view wins
    m_doc->RecountSegmentFrames(segment);
    EXPECT_EQ(segment->m_pSegmentInfo->m_totalFrames, 80);

    // Played frames move by the same difference, whatever they were set to.
    m_doc->m_projectSettings.m_playFrames = 10;
    second->m_timeBase = 0;
    View(1, 1)->m_timeBase = 0;
    m_doc->RecountSegmentFrames(segment);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 150);
    EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, 80);
}

TEST_F(DocTest, TimeBaseAndShowTimeThroughTheViewPage)
{
    BindFakePanels();
    BuildProject({ { 150 } });
    QvSegmentGourp* segment = Seg(1);
    ProgramView* first = View(1, 1);
    ProgramView* second = m_doc->NewView(segment, FALSE);
    m_doc->AddProgramToView(second->m_pNode, NewEffect(80));
    m_doc->RecountSegmentFrames(segment);
    m_doc->m_currentSegment = 1;

    m_doc->SelectNode(first->m_pNode);
    EXPECT_EQ(m_doc->OnViewPropertyChanged(94, 1), 1);
    EXPECT_EQ(first->m_timeBase, -1);
    m_doc->SelectNode(second->m_pNode);
    m_host.Clear();
    EXPECT_EQ(m_doc->OnViewPropertyChanged(94, 1), 1);
    EXPECT_EQ(first->m_timeBase, 0);
    EXPECT_EQ(second->m_timeBase, -1);
    EXPECT_EQ(segment->m_pSegmentInfo->m_totalFrames, 80);
    auto timing = m_host.MessagesTo(DOC_PANEL_PROPERTY, WM_VIEW_TIMING_CHANGED);
    ASSERT_EQ(timing.size(), 1u);
    EXPECT_EQ(timing[0].lParam, reinterpret_cast<LPARAM>(second->m_pNode));

    EXPECT_EQ(m_doc->OnViewPropertyChanged(95, 0, 2.0), 1);
    EXPECT_EQ(second->m_frames, 50);
    EXPECT_EQ(segment->m_pSegmentInfo->m_totalFrames, 50);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 50);

    // A view without programs takes neither: HINT 19.
    ProgramView* empty = m_doc->NewView(segment, FALSE);
    m_doc->SelectNode(empty->m_pNode);
    m_host.m_langTexts = true;
    m_ui.ExpectMessageBox(IDOK, L"HINT 19");
    EXPECT_EQ(m_doc->OnViewPropertyChanged(95, 0, 2.0), 0);
    m_ui.ExpectMessageBox(IDOK, L"HINT 19");
    EXPECT_EQ(m_doc->OnViewPropertyChanged(94, 1), 0);
    EXPECT_EQ(empty->m_timeBase, 0);
}

TEST_F(DocTest, ProgramPageRecountsAndRestartsPlayback)
{
    BindFakePanels();
    BuildProject({ { 100 } });
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(Prog(1, 1, 1)->m_pNode);
    m_doc->m_pSelectedProgram = Prog(1, 1, 1);
    m_doc->m_playState = PLAY_PLAYING;
    m_doc->m_projectSettings.m_playFrames = 100;

    EXPECT_EQ(m_doc->OnProgramPropertyChanged(1, 17, L"71"), 1);
    EXPECT_EQ(View(1, 1)->m_frames, 30);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 30);
    EXPECT_EQ(m_doc->m_playState, PLAY_PLAYING);
    EXPECT_EQ(m_host.CountCalls(L"StopPlay"), 1u);
    EXPECT_EQ(m_host.CountCalls(L"StartPlay"), 1u);

    EXPECT_EQ(m_doc->OnProgramPropertyChanged(1, 15, L"3"), 1);
    EXPECT_EQ(Prog(1, 1, 1)->m_hTiles, 3);

    // A colour effect's speed re-counts its pass (the host's count is w + h).
    EXPECT_EQ(m_doc->OnProgramPropertyChanged(1, 19, L"2.5x"), 1);
    EXPECT_FLOAT_EQ(Prog(1, 1, 1)->m_startSpeed, 2.5f);
    EXPECT_EQ(Prog(1, 1, 1)->m_orgFrames, 250);
    EXPECT_EQ(Prog(1, 1, 1)->m_startFrame, 1);
    EXPECT_EQ(Prog(1, 1, 1)->m_endFrame, 250);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 250);

    // Without a program the page changes nothing.
    m_doc->m_pSelectedProgram = nullptr;
    EXPECT_EQ(m_doc->OnProgramPropertyChanged(1, 15, L"9"), 0);
}

TEST_F(DocTest, ScanLinesFollowTheProjectSize)
{
    BuildProject({ { 10 } });
    auto* scan = static_cast<ProgramColorEffect*>(NewEffect(400, 21));
    scan->m_zoomFactor = 0.5f;
    m_doc->AddProgramToView(View(1, 1)->m_pNode, scan);
    auto* still = static_cast<ProgramColorEffect*>(NewEffect(30, 22));
    still->m_zoomFactor = 0.0f; // no speed: left alone
    m_doc->AddProgramToView(View(1, 1)->m_pNode, still);
    m_doc->RecountViewFrames(View(1, 1));
    m_doc->RecountSegmentFrames(Seg(1));
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 440);

    m_doc->OnProjectPropertyChanged(1, L"300");
    EXPECT_EQ(scan->m_orgFrames, 600); // 300 x 10 / 5
    EXPECT_EQ(scan->m_endFrame, 600);
    EXPECT_EQ(still->m_orgFrames, 30);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 640);
    ExpectTreeNumbering();
}

TEST_F(DocTest, CountsStayWithinWhatAProjectPlaysWithoutWrapping)
{
    // Views repeated and timed past any show are held to the limit.
    BuildProject({ { 126 } });
    ProgramView* view = View(1, 1);
    view->m_loopPlay = 0;
    view->m_repeatCount = 999999991;
    m_doc->RecountViewFrames(view);
    EXPECT_EQ(view->m_frames, kMaxFrameCount);
    view->m_repeatCount = 2147483647;
    m_doc->RecountViewFrames(view);
    EXPECT_EQ(view->m_frames, kMaxFrameCount);

    // Segments of the longest length, as pasting makes them: the totals are
    // held to the limit, never wrapped.
    m_doc->RecountSegmentFrames(Seg(1));
    for (int copy = 0; copy < 30; ++copy) {
        QvSegmentGourp* segment = m_doc->NewSegment(TRUE, FALSE);
        m_doc->AddProgramToView(segment->m_views.GetAt(0)->m_pNode, NewEffect(kMaxFrameCount));
        m_doc->RecountSegmentFrames(segment);
    }
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount);
    EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, kMaxFrameCount);
    EXPECT_EQ(m_doc->ProjectFrames(), 31LL * kMaxFrameCount);
}

TEST_F(DocTest, TheMostAChangeMayAddKeepsTheProjectWithinItsLimit)
{
    // 100 frames in segment 1, all but 1000 of the limit in segment 2.
    BuildProject({ { 100 }, { kMaxFrameCount - 1000 } });
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(View(1, 1)->m_pNode);
    ASSERT_EQ(m_doc->ProjectFrames(), kMaxFrameCount - 900);

    // A new program of the current view adds to it; an edited one replaces
    // its own frames.
    EXPECT_EQ(m_doc->MaxProgramFrames(nullptr), 900);
    EXPECT_EQ(m_doc->MaxProgramFrames(Prog(1, 1, 1)), 1000);
    EXPECT_EQ(m_doc->MaxProgramFrames(Prog(2, 1, 1)), kMaxFrameCount - 100);
    // With the time base on a shorter view the longer one may grow freely.
    ProgramView* second = m_doc->NewView(Seg(1), FALSE);
    m_doc->AddProgramToView(second->m_pNode, NewEffect(50));
    second->m_timeBase = -1;
    m_doc->RecountSegmentFrames(Seg(1));
    EXPECT_EQ(m_doc->MaxProgramFrames(Prog(1, 1, 1)), kMaxFrameCount);
    second->m_timeBase = 0;
    m_doc->RecountSegmentFrames(Seg(1));

    // The view's own timing: 100 frames ten times, or 1000 frames of show
    // time at 25 frames per second.
    EXPECT_EQ(m_doc->MaxViewRepeatCount(Seg(1), View(1, 1)), 10);
    EXPECT_DOUBLE_EQ(m_doc->MaxViewShowTime(Seg(1), View(1, 1)), 40.0);
    ViewTiming timing = TimingOfView(*View(1, 1));
    timing.loopPlay = 0;
    timing.repeatCount = 10;
    EXPECT_TRUE(m_doc->ViewTimingFits(Seg(1), View(1, 1), timing));
    timing.repeatCount = 11;
    EXPECT_FALSE(m_doc->ViewTimingFits(Seg(1), View(1, 1), timing));

    // A project already past the limit takes what does not lengthen it.
    Prog(2, 1, 1)->m_endFrame = kMaxFrameCount;
    m_doc->RecountViewFrames(View(2, 1));
    m_doc->RecountSegmentFrames(Seg(2));
    EXPECT_EQ(m_doc->ProjectFrameLimit(), kMaxFrameCount + 100LL);
    EXPECT_EQ(m_doc->MaxProgramFrames(Prog(1, 1, 1)), 100);
}

TEST_F(DocTest, TotalsStayTheSegmentsSumAfterAChangeOfAProjectPastItsLimit)
{
    // Two segments of 90,000,000 frames, as a paste past the limit left them
    // in an earlier build: the totals are held to what a project plays.
    constexpr int kLong = 90000000;
    BindFakePanels();
    BuildProject({ { kLong }, { kLong } });
    ASSERT_EQ(m_doc->ProjectFrames(), 2LL * kLong);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount);
    EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, kMaxFrameCount);

    // Segment 2 shortened through the program page: the totals are what the
    // segments add up to, not the held total moved by the difference
    // (which gave 40,000,000).
    m_doc->m_currentSegment = 2;
    m_doc->SelectNode(Prog(2, 1, 1)->m_pNode);
    m_doc->m_pSelectedProgram = Prog(2, 1, 1);
    const struct {
        LPCWSTR startFrame;
        int total;
    } steps[] = { { L"60000001", kMaxFrameCount }, { L"89999001", kLong + 1000 }, { L"1", kMaxFrameCount } };
    for (const auto& step : steps) {
        ASSERT_EQ(m_doc->OnProgramPropertyChanged(2, 17, step.startFrame), 1);
        EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, step.total) << CStringA(step.startFrame).GetString();
        EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, step.total) << CStringA(step.startFrame).GetString();
    }
}

TEST_F(DocTest, PastesThatWouldMakeTheProjectTooLongAreRefusedWhole)
{
    // 60,000,000 frames in segment 1, 30,000,000 in segment 2, 1000 in 3.
    BindFakePanels();
    BuildProject({ { 60000000 }, { 30000000 }, { 1000 } });
    // Refused, nothing changes: so the nodes stay.
    const struct {
        NodeInfo* copied;
        NodeInfo* target;
        long long frames; // the project's length the paste would give
    } cases[] = {
        { Prog(1, 1, 1)->m_pNode, View(2, 1)->m_pNode, 150001000 }, // a program into segment 2's view
        { View(1, 1)->m_pNode, Seg(2)->m_pNode, 120001000 }, // a view into segment 2
        { Seg(1)->m_pNode, Seg(1)->m_pNode, 150001000 }, // a segment
    };
    for (const auto& c : cases) {
        m_doc->m_currentSegment = 1;
        m_doc->SelectNode(c.copied);
        m_doc->OnCopyNode();
        m_doc->SelectNode(c.target);
        m_doc->SetModifiedFlag(FALSE);
        m_host.Clear();
        CString message;
        message.Format(L"This change would make the project %lld frames long, %lld frames more than a project can "
                       L"play (100000000 frames). Nothing was changed.",
            c.frames, c.frames - kMaxFrameCount);
        m_ui.ExpectMessageBox(IDOK, message);
        m_doc->OnPasteNode();
        EXPECT_EQ(m_ui.PendingCount(), 0u) << c.frames;
        // No segment, view or program more, the same totals, no refresh and
        // nothing to save.
        EXPECT_EQ(m_doc->m_segments.GetSize(), 3);
        EXPECT_EQ(Seg(2)->m_views.GetSize(), 1);
        EXPECT_EQ(View(2, 1)->m_programs.GetSize(), 1);
        EXPECT_EQ(Seg(2)->m_pSegmentInfo->m_totalFrames, 30000000);
        EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 90001000);
        EXPECT_TRUE(m_host.m_messages.empty());
        EXPECT_FALSE(m_doc->IsModified());
    }

    // The language's text says it; a paste that fits is made.
    m_host.m_langTexts = true;
    m_ui.ExpectMessageBox(IDOK, L"HINT 175");
    m_doc->OnPasteNode();
    m_doc->m_currentSegment = 3;
    m_doc->SelectNode(Seg(3)->m_pNode);
    m_doc->OnCopyNode();
    m_doc->OnPasteNode();
    EXPECT_EQ(m_doc->m_segments.GetSize(), 4);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 90002000);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
}

TEST_F(DocTest, OtherEditsThatWouldMakeTheProjectTooLongAreRefused)
{
    BindFakePanels();
    const CString tooLong = L"frames more than a project can play (100000000 frames). Nothing was changed.";

    // A slower colour effect (the host's pass is width + height: 250).
    BuildProject({ { kMaxFrameCount - 100 }, { 100 } });
    m_doc->m_currentSegment = 2;
    m_doc->SelectNode(Prog(2, 1, 1)->m_pNode);
    m_doc->m_pSelectedProgram = Prog(2, 1, 1);
    const float speed = Prog(2, 1, 1)->m_startSpeed;
    m_ui.ExpectMessageBox(IDOK, L"the project 100000150 frames long, 150 " + tooLong);
    EXPECT_EQ(m_doc->OnProgramPropertyChanged(2, 19, L"0.5x"), 0);
    EXPECT_EQ(Prog(2, 1, 1)->m_startSpeed, speed);
    EXPECT_EQ(Prog(2, 1, 1)->m_endFrame, 100);

    // A wider project whose scan line follows the width (300 x 10 / 5).
    auto* scan = static_cast<ProgramColorEffect*>(NewEffect(400, 21));
    scan->m_zoomFactor = 0.5f;
    m_doc->AddProgramToView(View(2, 1)->m_pNode, scan);
    m_doc->RecountViewFrames(View(2, 1));
    m_doc->RecountSegmentFrames(Seg(2));
    Prog(1, 1, 1)->m_startFrame = 401;
    m_doc->RecountViewFrames(View(1, 1));
    m_doc->RecountSegmentFrames(Seg(1));
    ASSERT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount);
    m_ui.ExpectMessageBox(IDOK, L"the project 100000200 frames long, 200 " + tooLong);
    EXPECT_EQ(m_doc->OnProjectPropertyChanged(1, L"300"), 0);
    EXPECT_EQ(m_doc->m_projectSettings.m_width, 200);
    EXPECT_EQ(scan->m_endFrame, 400);

    // The time base taken off a short view lets the longest one count.
    ProgramView* base = m_doc->NewView(Seg(2), FALSE);
    m_doc->AddProgramToView(base->m_pNode, NewEffect(10));
    base->m_timeBase = -1;
    m_doc->RecountViewFrames(base);
    m_doc->RecountSegmentFrames(Seg(2));
    Prog(1, 1, 1)->m_startFrame = 1;
    m_doc->RecountViewFrames(View(1, 1));
    m_doc->RecountSegmentFrames(Seg(1));
    ASSERT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount - 90);
    m_doc->SelectNode(base->m_pNode);
    m_ui.ExpectMessageBox(IDOK, L"the project 100000400 frames long, 400 " + tooLong);
    EXPECT_EQ(m_doc->OnViewPropertyChanged(94, 0), 0);
    EXPECT_EQ(base->m_timeBase, -1);
    EXPECT_EQ(Seg(2)->m_pSegmentInfo->m_totalFrames, 10);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount - 90);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
}

TEST_F(DocTest, AProjectFileLongerThanAProjectPlaysOpensWithTrueTotalsAndSaysSo)
{
    // Segments of 90,000,000, 90,000,000 and 1000 frames, saved with the
    // totals an earlier build could store: drifted, wrapped, or with played
    // frames the user chose.
    const struct {
        int storedTotal;
        int storedPlayed;
        int played; // after the open
    } cases[] = {
        { 40001000, 40001000, kMaxFrameCount }, // played frames followed the total
        { -114967296, -114967296, kMaxFrameCount }, // wrapped past 2^31
        { 40001000, 500, 500 }, // the user's own choice stays
    };
    CTempFolder folder;
    const CString path = folder.File(L"long.LEDX");
    BindFakePanels();
    for (const auto& c : cases) {
        {
            CDornelDoc writer;
            writer.SetHost(&m_host);
            writer.m_bAutoDelete = FALSE;
            for (int length : { 90000000, 90000000, 1000 }) {
                QvSegmentGourp* segment = writer.NewSegment(TRUE, FALSE);
                writer.AddProgramToView(segment->m_views.GetAt(0)->m_pNode, NewEffect(length));
                writer.RecountViewFrames(segment->m_views.GetAt(0));
                writer.RecountSegmentFrames(segment);
            }
            writer.m_projectSettings.m_totalFrames = c.storedTotal;
            writer.m_projectSettings.m_playFrames = c.storedPlayed;
            ASSERT_TRUE(WriteProjectFile(writer.m_segments, path, writer.m_projectSettings));
        }
        m_ui.ExpectMessageBox(IDOK,
            L"This project is 180001000 frames long, 80001000 frames more than a project can play (100000000 "
            L"frames). It plays and exports its first 100000000 frames; shorten it to play all of it.");
        ASSERT_TRUE(m_doc->OnOpenDocument(path));
        EXPECT_EQ(m_ui.PendingCount(), 0u) << c.storedTotal;
        EXPECT_EQ(m_doc->m_segments.GetSize(), 3);
        EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount) << c.storedTotal;
        EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, c.played) << c.storedTotal;
    }

    // In the user's language; a project within the limit opens without it.
    m_host.m_langTexts = true;
    m_ui.ExpectMessageBox(IDOK, L"HINT 176");
    ASSERT_TRUE(m_doc->OnOpenDocument(path));
    m_doc->OnNewDocument();
    BuildProject({ { 1000 } });
    ASSERT_TRUE(WriteProjectFile(m_doc->m_segments, path, m_doc->m_projectSettings));
    ASSERT_TRUE(m_doc->OnOpenDocument(path));
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 1000);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
}

TEST(FrameLimits, NumbersAndMessagesOfTheRefusingFields)
{
    long long value = 0;
    const struct {
        LPCWSTR text;
        bool number;
        long long value;
    } whole[] = { { L"12", true, 12 }, { L" -5 ", true, -5 }, { L"+7", true, 7 }, { L"", false, 0 },
        { L"abc", false, 0 }, { L"12abc", false, 0 }, { L"1.5", false, 0 }, { L"-", false, 0 },
        { L"99999999999999999999999", true, 1000000000000000LL } };
    for (const auto& c : whole) {
        value = 0;
        EXPECT_EQ(ParseWholeNumber(c.text, value), c.number) << fwtest::Utf8(c.text);
        if (c.number) {
            EXPECT_EQ(value, c.value) << fwtest::Utf8(c.text);
        }
    }
    double seconds = 0.0;
    EXPECT_TRUE(ParseRealNumber(L"2.5", seconds));
    EXPECT_DOUBLE_EQ(seconds, 2.5);
    EXPECT_FALSE(ParseRealNumber(L"2.5s", seconds));
    EXPECT_FALSE(ParseRealNumber(L"1e999", seconds));

    EXPECT_EQ(FramesTimes(126, 999999991), kMaxFrameCount + 1LL);
    EXPECT_EQ(FramesTimes(126, 3), 378);
    EXPECT_EQ(FramesTimes(2000000000, 2000000000), kMaxFrameCount + 1LL);
    EXPECT_EQ(LargestFitting(1, 100, [](long long n) { return n * 126 <= 1000; }), 7);
    EXPECT_EQ(LargestFitting(1, 100, [](long long) { return false; }), 0);

    EXPECT_EQ(WholeNumberRangeMessage(CString(), L"Repeat", 1, 793650),
        CString(L"\"Repeat\" takes a whole number from 1 to 793650."));
    // The name goes where the language puts it, the numbers in order; other
    // signs stay text.
    EXPECT_EQ(WholeNumberRangeMessage(L"%d-%d 100%% : %s", L"X", 3, 4), CString(L"3-4 100%% : X"));
    EXPECT_EQ(SecondsRangeMessage(CString(), L"Show time", 0, 1333.37),
        CString(L"\"Show time\" takes a number of seconds from 0 to 1333.3."));
}
