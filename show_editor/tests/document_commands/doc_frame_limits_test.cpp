// The limit of a project's length in the document's edits: the room a
// program has in its view, the hand-over that counts the view as that room
// did, deletes that hand a segment to a longer view, and the frame rate that
// views with a show time follow.
#include "doc_test_support.h"

#include "frame_limits.h"
#include "program_color_effect.h"

using namespace doctest;

namespace {

const CString kTooLong = L"frames more than a project can play (100000000 frames). Nothing was changed.";

CString TooLongBy(long long frames)
{
    CString text;
    text.Format(L"the project %lld frames long, %lld ", frames, frames - kMaxFrameCount);
    return text + kTooLong;
}

} // namespace

TEST_F(DocTest, TheRoomOfAProgramCountsItsViewAsTheHandOverCountsIt)
{
    // A view of programs of 549 and 126 frames (the project's only content),
    // timed in the ways a view is: the room of a new program of the view and
    // of the edited 126-frame one, then the view's frames once a program of
    // that room was handed over.
    struct Case {
        const char* name;
        int loopPlay;
        int repeat;
        double showTime;
        bool timeBaseBeside; // a 10-frame view beside is the time base
        bool edited; // the room of the 126-frame program (else of a new one)
        int room;
        int viewAfter;
    };
    const Case cases[] = {
        { "edited beside 549 frames", 1, 0, 0.0, false, true, kMaxFrameCount - 549, kMaxFrameCount },
        { "new beside 675 frames", 1, 0, 0.0, false, false, kMaxFrameCount - 675, kMaxFrameCount },
        // Three passes: the new program plays three times too.
        { "new in a repeated view", 0, 3, 0.0, false, false, 33333333 - 675, 99999999 },
        { "edited in a repeated view", 0, 3, 0.0, false, true, 33333333 - 549, 99999999 },
        // A show time keeps the view at 2 s whatever its programs play.
        { "new in a view with a show time", 1, 0, 2.0, false, false, kMaxFrameCount, 50 },
        // The segment plays the time base, but a view plays no more than a
        // project does.
        { "edited beside a time base", 1, 0, 0.0, true, true, kMaxFrameCount - 549, kMaxFrameCount },
    };
    for (const Case& c : cases) {
        m_doc->OnNewDocument();
        BuildProject({ { 549, 126 } });
        ProgramView* view = View(1, 1);
        view->m_loopPlay = c.loopPlay;
        view->m_repeatCount = c.repeat;
        view->m_showTime = c.showTime;
        m_doc->RecountViewFrames(view);
        if (c.timeBaseBeside) {
            ProgramView* base = m_doc->NewView(Seg(1), FALSE);
            m_doc->AddProgramToView(base->m_pNode, NewEffect(10));
            base->m_timeBase = -1;
            m_doc->RecountViewFrames(base);
        }
        m_doc->RecountSegmentFrames(Seg(1));
        m_doc->m_currentSegment = 1;
        m_doc->SelectNode(view->m_pNode);
        Program* edited = c.edited ? Prog(1, 1, 2) : nullptr;
        EXPECT_EQ(m_doc->MaxProgramFrames(edited), c.room) << c.name;
        EXPECT_LE(m_doc->ProjectFramesWithProgram(edited, c.room), kMaxFrameCount) << c.name;
        if (c.room < kMaxFrameCount && !c.timeBaseBeside) {
            EXPECT_GT(m_doc->ProjectFramesWithProgram(edited, c.room + 1LL), kMaxFrameCount) << c.name;
        }

        // The hand-over counts the view as the room did.
        if (edited != nullptr) {
            m_doc->m_editSegment = 1;
            Program* copy = NewEffect(c.room);
            m_doc->UpdateProgram(copy, edited);
            m_doc->DeleteProgram(copy);
        } else {
            Program* added = NewEffect(c.room);
            m_doc->AddProgram(added);
            m_doc->DeleteProgram(added);
        }
        EXPECT_EQ(view->m_frames, c.viewAfter) << c.name;
        EXPECT_LE(m_doc->ProjectFrames(), kMaxFrameCount) << c.name;
        EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, m_doc->ProjectFrames()) << c.name;
        m_doc->m_editSegment = -1;
    }
}

TEST_F(DocTest, AnEditedProgramCountsInItsOwnViewWhereverTheSelectionWent)
{
    // The program of view 1 is edited while the tree shows view 2.
    BindFakePanels();
    BuildProject({ { 100 } });
    ProgramView* second = m_doc->NewView(Seg(1), FALSE);
    m_doc->AddProgramToView(second->m_pNode, NewEffect(50));
    m_doc->RecountViewFrames(second);
    m_doc->RecountSegmentFrames(Seg(1));
    m_doc->m_currentSegment = 1;
    m_doc->m_editSegment = 1;
    m_doc->SelectNode(second->m_pNode);
    Program* copy = NewEffect(300);
    m_doc->UpdateProgram(copy, Prog(1, 1, 1));
    m_doc->DeleteProgram(copy);
    EXPECT_EQ(View(1, 1)->m_frames, 300);
    EXPECT_EQ(second->m_frames, 50);
    EXPECT_EQ(Seg(1)->m_pSegmentInfo->m_totalFrames, 300);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 300);
}

TEST_F(DocTest, DeletesThatHandASegmentToALongerViewAreRefusedWhenTheProjectCannotTakeIt)
{
    // Segment 1: a 10-frame time-base view beside a 700-frame view; segment
    // 2 takes all but 600 frames of what a project plays.
    BindFakePanels();
    struct Case {
        const char* name;
        bool program; // the base view's program (else the base view itself)
    };
    for (const Case& c : { Case { "the time base's last program", true }, Case { "the time-base view", false } }) {
        m_doc->OnNewDocument();
        BuildProject({ { 10 }, { kMaxFrameCount - 600 } });
        ProgramView* base = View(1, 1);
        base->m_timeBase = -1;
        ProgramView* longer = m_doc->NewView(Seg(1), FALSE);
        m_doc->AddProgramToView(longer->m_pNode, NewEffect(700));
        m_doc->RecountViewFrames(longer);
        m_doc->RecountSegmentFrames(Seg(1));
        ASSERT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount - 590);

        m_doc->m_currentSegment = 1;
        m_doc->SelectNode(c.program ? Prog(1, 1, 1)->m_pNode : base->m_pNode);
        m_doc->SetModifiedFlag(FALSE);
        m_host.Clear();
        // No question whether to delete: the answer could not be taken.
        m_ui.ExpectMessageBox(IDOK, TooLongBy(kMaxFrameCount + 100LL));
        m_doc->OnDeleteNode();
        EXPECT_EQ(m_ui.PendingCount(), 0u) << c.name;
        EXPECT_EQ(Seg(1)->m_views.GetSize(), 2) << c.name;
        EXPECT_EQ(base->m_programs.GetSize(), 1) << c.name;
        EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount - 590) << c.name;
        EXPECT_NE(m_doc->m_pSelectedNode, nullptr) << c.name;
        EXPECT_FALSE(m_doc->IsModified()) << c.name;
        EXPECT_TRUE(m_host.m_messages.empty()) << c.name;
    }

    // With room for it the delete asks and is made; a view with a show time
    // keeps its time without its programs.
    m_doc->OnNewDocument();
    BuildProject({ { 10 }, { 1000 } });
    ProgramView* base = View(1, 1);
    base->m_timeBase = -1;
    base->m_showTime = 2.0;
    m_doc->RecountViewFrames(base);
    ProgramView* longer = m_doc->NewView(Seg(1), FALSE);
    m_doc->AddProgramToView(longer->m_pNode, NewEffect(700));
    m_doc->RecountViewFrames(longer);
    m_doc->RecountSegmentFrames(Seg(1));
    ASSERT_EQ(m_doc->m_projectSettings.m_totalFrames, 1050);
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(Prog(1, 1, 1)->m_pNode);
    m_ui.ExpectMessageBox(IDYES);
    m_doc->OnDeleteNode();
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_EQ(base->m_programs.GetSize(), 0);
    EXPECT_EQ(base->m_frames, 50);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 1050);
}

TEST_F(DocTest, AFrameRateIsRefusedWhenViewsWithAShowTimeWouldMakeTheProjectTooLong)
{
    // A view of 1000 s (25,000 frames at 25 a second) and a segment of all
    // but 30,000 frames of what a project plays.
    BindFakePanels();
    BuildProject({ { 100 }, { kMaxFrameCount - 30000 } });
    ProgramView* timed = View(1, 1);
    timed->m_showTime = 1000.0;
    m_doc->RecountViewFrames(timed);
    m_doc->RecountSegmentFrames(Seg(1));
    ASSERT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount - 5000);

    // 30 a second: the view plays its 1000 s in 30,000 frames, the project
    // what a project can play.
    EXPECT_EQ(m_doc->OnProjectPropertyChanged(3, L"30"), 1);
    EXPECT_EQ(m_doc->m_projectSettings.m_frameRate, 30);
    EXPECT_EQ(timed->m_frames, 30000);
    EXPECT_EQ(View(2, 1)->m_frames, kMaxFrameCount - 30000);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount);

    // 31 a second would pass it by 1000 frames: nothing changes.
    m_ui.ExpectMessageBox(IDOK, TooLongBy(kMaxFrameCount + 1000LL));
    EXPECT_EQ(m_doc->OnProjectPropertyChanged(3, L"31"), 0);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_EQ(m_doc->m_projectSettings.m_frameRate, 30);
    EXPECT_EQ(timed->m_frames, 30000);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount);

    // A lower rate shortens the view.
    EXPECT_EQ(m_doc->OnProjectPropertyChanged(3, L"10"), 1);
    EXPECT_EQ(timed->m_frames, 10000);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount - 20000);
}

TEST_F(DocTest, ALayoutThatGrowsTheProjectLeavesItsLengthAsItWas)
{
    // A project of what a project plays, with a scan line across its 200
    // pixels; the edited layout is 400 pixels wide. Only the width and height
    // typed on the project page fit the scan lines to the size again (and are
    // refused when that would make the project too long): the layout keeps
    // the project's frames.
    BindFakePanels();
    BuildProject({ { kMaxFrameCount - 200 } });
    auto* scan = static_cast<ProgramColorEffect*>(NewEffect(200, 21));
    scan->m_zoomFactor = 1.0f;
    m_doc->AddProgramToView(View(1, 1)->m_pNode, scan);
    m_doc->RecountViewFrames(View(1, 1));
    m_doc->RecountSegmentFrames(Seg(1));
    ASSERT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount);
    CTempFolder folder;
    const CString pix = folder.File(L"wide.pix");
    WriteText(pix, "400,50,bg.bmp\r\nC1P1,1,RGB\r\n0,0,0,0\r\n");
    m_doc->m_opening = 1;
    m_doc->LoadLayoutPixels(pix);
    EXPECT_EQ(m_doc->m_projectSettings.m_width, 400);
    EXPECT_EQ(scan->m_endFrame, 200);
    EXPECT_EQ(m_doc->ProjectFrames(), kMaxFrameCount);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
}
