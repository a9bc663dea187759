// The property panel: pages per node kind and the checked edits handed to
// the document with their property ids.
#include "panels_fixture.h"

#include "program_color_effect.h"
#include "program_colorful_words.h"
#include "project_file.h"

namespace panelstest {
namespace {

using PropertyPanelTest = PanelsTest;

// A fresh fixture with no project selection shows only the project group.
TEST_F(PropertyPanelTest, StartsWithTheProjectGroupOnlyAndTheTableValues)
{
    EXPECT_TRUE(m_props->m_projectGroup->IsVisible());
    EXPECT_FALSE(m_props->m_segmentGroup->IsVisible());
    EXPECT_FALSE(m_props->m_viewGroup->IsVisible());
    EXPECT_FALSE(m_props->m_materialGroup->IsVisible());
    EXPECT_TRUE(m_props->m_wiringMask->IsChecked());
    EXPECT_EQ(m_props->m_frameRate->GetOptionCount(), 15);
    EXPECT_EQ(m_props->m_fourColor->GetOptionCount(), 10);
    EXPECT_EQ(m_props->FindRow(PROP_SHOW_TIME)->GetDescription(), L"播放时长");
    // Each group carries its property id as item data, which is how the panel tells the groups
    // apart.
    EXPECT_EQ(m_props->m_materialGroup->GetData(), static_cast<DWORD_PTR>(PROP_MATERIAL_GROUP));
}

TEST_F(PropertyPanelTest, ProgramPageShowsSegmentViewAndProgramValues)
{
    // Segment 2's only view holds effects of 20, 30 and 40 frames, so the segment plays 90 frames
    // and program 3 passes 40.
    BuildProject({ { 10 }, { 20, 30, 40 } });
    // Program 3 is left nameless; the panel gives it a generated name and writes that name back to
    // its node as well as to the row.
    Prog(2, 1, 3)->m_pNode->m_name.Empty();
    Prog(2, 1, 3)->m_hTiles = 3;
    View(2, 1)->m_transparency = 77;
    m_doc->m_currentSegment = 2;
    // The node travels in lParam. Showing a program also makes it the document's selected program.
    m_props->SendMessage(WM_SHOW_PROPERTIES, 0, reinterpret_cast<LPARAM>(Prog(2, 1, 3)->m_pNode));
    EXPECT_TRUE(m_props->m_materialGroup->IsVisible());
    EXPECT_EQ(m_props->m_segmentGroup->GetData(), 2u);
    EXPECT_EQ(Text(m_props->m_segmentName), Seg(2)->m_pNode->m_name);
    EXPECT_EQ(Text(m_props->m_segmentFrames), L"90");
    EXPECT_EQ(Text(m_props->m_transparency), L"77");
    EXPECT_EQ(Text(m_props->m_programName), L"炫彩特效_03");
    EXPECT_EQ(Prog(2, 1, 3)->m_pNode->m_name, L"炫彩特效_03");
    EXPECT_EQ(Text(m_props->m_passFrames), L"40");
    EXPECT_EQ(Text(m_props->m_hTiles), L"3");
    EXPECT_EQ(Text(m_props->m_startSpeed), L"1.00x");
    EXPECT_TRUE(m_props->m_startSpeed->IsVisible());
    EXPECT_EQ(m_doc->m_pSelectedProgram, Prog(2, 1, 3));
    // The view's repeat count is still 0, and a count of 0 reads as looping.
    EXPECT_EQ(Text(m_props->m_playCount), L"LOOP");
    EXPECT_TRUE(m_props->m_fullSize->IsChecked());
}

TEST_F(PropertyPanelTest, ColourfulTextEmptiesAndDisablesTheRangeRows)
{
    BuildProject({ { 10 } });
    auto* words = new ProgramColorFulWords;
    words->m_programType = PROGRAM_TYPE_COLORFUL_WORDS;
    words->m_orgFrames = 50;
    words->m_endFrame = 50;
    // Colourful words with 50 frames are added beside the existing effect, and their page must
    // empty the start and end rows.
    m_doc->AddProgramToView(View(1, 1)->m_pNode, words);
    m_doc->m_currentSegment = 1;
    m_props->OnShowProperties(words->m_pNode);
    EXPECT_FALSE(m_props->m_hTiles->IsEnabled());
    EXPECT_EQ(Text(m_props->m_startFrame), L"");
    EXPECT_EQ(Text(m_props->m_endSpeed), L"");
}

TEST_F(PropertyPanelTest, ProjectEditsAreCheckedOrPutBack)
{
    // Refreshing fills the rows from the project, whose width reads 200 here.
    m_doc->RefreshPanels();
    const int width = m_doc->m_projectSettings.m_width;
    // Refused numbers and letters are put back, and the user is told what
    // the row takes.
    m_ui.ExpectMessageBox(IDOK, L"takes a whole number from 1 to 4096.");
    Edit(m_props->m_width, L"0");
    EXPECT_EQ(Text(m_props->m_width), L"200");
    EXPECT_EQ(m_doc->m_projectSettings.m_width, width);
    m_ui.ExpectMessageBox(IDOK, L"takes a whole number from 1 to 4096.");
    Edit(m_props->m_width, L"abc");
    EXPECT_EQ(Text(m_props->m_width), L"200");
    Edit(m_props->m_width, L"320");
    EXPECT_EQ(m_doc->m_projectSettings.m_width, 320);

    // The total is set directly, so the played-frames bound becomes 100: 100 is taken and 101 is
    // refused.
    m_doc->m_projectSettings.m_totalFrames = 100;
    Edit(m_props->m_playedFrames, L"100");
    EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, 100);
    // The row reads the project's value, not the one it was made with.
    m_ui.ExpectMessageBox(IDOK, L"from 0 to 100.");
    Edit(m_props->m_playedFrames, L"101");
    EXPECT_EQ(Text(m_props->m_playedFrames), L"100");
    EXPECT_EQ(m_doc->m_projectSettings.m_playFrames, 100);

    // A bare file name passes nothing; a path shows its file name only.
    Edit(m_props->m_background, L"picture.png");
    // The bare file name leaves the background empty.
    EXPECT_TRUE(m_doc->m_projectSettings.m_backgroundImage.IsEmpty());
}

TEST_F(PropertyPanelTest, ViewEditsGoToTheDocumentOrArePutBack)
{
    BuildProject({ { 10 } });
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(View(1, 1)->m_pNode);
    m_props->OnShowProperties(View(1, 1)->m_pNode);
    ProgramView* view = View(1, 1);

    // Transparency runs from 0 to 255; 300 is refused and the row shows the view's 255 again.
    m_ui.ExpectMessageBox(IDOK, L"from 0 to 255.");
    Edit(m_props->m_transparency, L"300");
    EXPECT_EQ(Text(m_props->m_transparency), L"255");
    // Letters are no number: put back, not taken as 0.
    m_ui.ExpectMessageBox(IDOK, L"from 0 to 255.");
    Edit(m_props->m_transparency, L"x");
    EXPECT_EQ(Text(m_props->m_transparency), L"255");
    EXPECT_EQ(view->m_transparency, 255);
    Edit(m_props->m_transparency, L"0");
    EXPECT_EQ(view->m_transparency, 0);

    // Brightness runs from 0 to 100, and the view starts at 100.
    m_ui.ExpectMessageBox(IDOK, L"from 0 to 100.");
    Edit(m_props->m_brightness, L"150");
    EXPECT_EQ(Text(m_props->m_brightness), L"100");
    EXPECT_EQ(view->m_brightness, 100);
    Edit(m_props->m_brightness, L"40");
    EXPECT_EQ(view->m_brightness, 40);

    Edit(m_props->m_viewWidth, L"100");
    EXPECT_EQ(view->m_projectRect.Width(), 100);
    // A refused entry shows the view's width, not the row's first value.
    m_ui.ExpectMessageBox(IDOK, L"from 0 to 200.");
    Edit(m_props->m_viewWidth, L"9999");
    EXPECT_EQ(Text(m_props->m_viewWidth), L"100");
    EXPECT_EQ(view->m_projectRect.Width(), 100);

    // A repeat count clears the show time, so the show-time row reads 0.
    Edit(m_props->m_playCount, L"3");
    EXPECT_EQ(view->m_repeatCount, 3);
    EXPECT_EQ(Text(m_props->m_showTime), L"0");

    // An empty view name is put back without any message box, and the node keeps its name.
    Edit(m_props->m_viewName, L"");
    EXPECT_FALSE(view->m_pNode->m_name.IsEmpty());
    EXPECT_EQ(Text(m_props->m_viewName), view->m_pNode->m_name);
}

TEST_F(PropertyPanelTest, ClickingTheLockBoxLocksTheViewAndMakesTheRectangleReadOnly)
{
    BuildProject({ { 10 } });
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(View(1, 1)->m_pNode);
    // The window is sized first so that the lock row has a non-empty value rectangle to click.
    m_props->MoveWindow(0, 0, 250, 700);
    m_props->OnShowProperties(View(1, 1)->m_pNode);
    CMFCPropertyGridCtrl& grid = m_props->GetGrid();
    CRect cell = m_props->m_lock->GetValueRect();
    ASSERT_FALSE(cell.IsRectEmpty());
    CPoint point = cell.CenterPoint();
    // A real button down and up on the value cell; a locked view's position rows become read-only.
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    EXPECT_TRUE(m_props->m_lock->IsChecked());
    EXPECT_EQ(View(1, 1)->m_areaLocked, 1);
    EXPECT_FALSE(m_props->m_viewX->IsAllowEdit());
    // No edit box came up for the check row.
    CWnd* inPlace = m_props->m_lock->GetInPlaceWnd();
    EXPECT_TRUE(inPlace == nullptr || !inPlace->IsWindowVisible());
}

TEST_F(PropertyPanelTest, FullSizeOfAViewThatCoversTheProjectStaysChecked)
{
    BuildProject({ { 10 } });
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(View(1, 1)->m_pNode);
    m_props->OnShowProperties(View(1, 1)->m_pNode);
    ASSERT_TRUE(m_props->m_fullSize->IsChecked());
    // Clicking full size on a view that already covers the project leaves the box checked.
    m_props->m_fullSize->OnClickValue(WM_LBUTTONDOWN, CPoint());
    EXPECT_TRUE(m_props->m_fullSize->IsChecked());
}

TEST_F(PropertyPanelTest, LastFourColourOptionEnablesTheWhiteRow)
{
    BuildProject({ { 10 } });
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(Seg(1)->m_pNode);
    m_props->OnShowProperties(Seg(1)->m_pNode);
    EXPECT_FALSE(m_props->m_whiteValue->IsEnabled());
    // Picking the last of the ten options sets mode 9 and enables the white value; picking another
    // option (mode 2) disables it again.
    Edit(m_props->m_fourColor, L"白光固亮模式");
    EXPECT_TRUE(m_props->m_whiteValue->IsEnabled());
    EXPECT_EQ(Seg(1)->m_fourColorMode, 9);
    Edit(m_props->m_fourColor, L"节能模式");
    EXPECT_FALSE(m_props->m_whiteValue->IsEnabled());
    EXPECT_EQ(Seg(1)->m_fourColorMode, 2);
}

TEST_F(PropertyPanelTest, StartFrameAboveThePresentEndFrameIsPutBack)
{
    BuildProject({ { 40 } });
    // With the end frame at 20, the start frame takes 1 to 20, so 30 is refused and the program
    // keeps 1.
    Prog(1, 1, 1)->m_endFrame = 20;
    m_doc->m_currentSegment = 1;
    m_props->OnShowProperties(Prog(1, 1, 1)->m_pNode);
    m_ui.ExpectMessageBox(IDOK, L"from 1 to 20.");
    Edit(m_props->m_startFrame, L"30");
    EXPECT_EQ(Text(m_props->m_startFrame), L"");
    EXPECT_EQ(Prog(1, 1, 1)->m_startFrame, 1);
}

TEST_F(PropertyPanelTest, LanguageChangeWithASelectionLeavesOnlyTheProjectGroup)
{
    BuildProject({ { 10 } });
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(View(1, 1)->m_pNode);
    m_props->OnShowProperties(View(1, 1)->m_pNode);
    // Key 7 names the width row and its description. Of the dot-style keys only 13 is supplied, so
    // one option comes back empty.
    m_host.m_texts[{ L"ITEM_TITLE", 7 }] = L"Width";
    m_host.m_texts[{ L"ITEM_TITLE", 12 }] = L"Dots";
    m_host.m_texts[{ L"ITEM_TITLE", 13 }] = L"Round";
    m_props->SendMessage(WM_LANGUAGE_CHANGED);
    // A language change drops the selection's groups even though a view was shown.
    EXPECT_FALSE(m_props->m_viewGroup->IsVisible());
    EXPECT_FALSE(m_props->m_segmentGroup->IsVisible());
    EXPECT_EQ(CString(m_props->m_width->GetName()), L"Width");
    EXPECT_EQ(m_props->m_width->GetDescription(), L"Width");
    // Missing option keys leave one empty option besides the found one.
    EXPECT_EQ(m_props->m_dotStyle->GetOptionCount(), 2);
    EXPECT_EQ(CString(m_props->m_dotStyle->GetOption(0)), L"Round");
}

// The play count of a looping view speaks the language: shown, offered and
// typed in its words; the English word still means looping.
TEST_F(PropertyPanelTest, ThePlayCountLoopsInTheLanguagesWords)
{
    BuildProject({ { 10 } });
    m_doc->m_currentSegment = 1;
    m_host.m_texts[{ L"ITEM_TITLE", 383 }] = L"BOUCLE";
    m_host.m_texts[{ L"ITEM_TITLE", 176 }] = L"Nombre de lectures";
    m_props->SendMessage(WM_LANGUAGE_CHANGED);
    EXPECT_EQ(CString(m_props->m_playCount->GetOption(0)), L"BOUCLE");
    // Eleven options, with the language's loop word first.
    EXPECT_EQ(m_props->m_playCount->GetOptionCount(), 11);
    m_doc->SelectNode(View(1, 1)->m_pNode);
    m_props->OnShowProperties(View(1, 1)->m_pNode);
    ProgramView* view = View(1, 1);
    EXPECT_EQ(Text(m_props->m_playCount), L"BOUCLE");

    Edit(m_props->m_playCount, L"3");
    EXPECT_EQ(view->m_repeatCount, 3);
    // Each pass first sets 3, so both the language's word and the English LOOP are checked as a
    // real change from a count back to looping, which is stored as 0.
    for (LPCTSTR loop : { L"BOUCLE", L"LOOP" }) {
        Edit(m_props->m_playCount, L"3");
        Edit(m_props->m_playCount, loop);
        EXPECT_EQ(view->m_repeatCount, 0) << CStringA(loop).GetString();
        EXPECT_EQ(Text(m_props->m_playCount), L"BOUCLE");
    }
    // A show time makes the view loop, in the language's word.
    Edit(m_props->m_playCount, L"2");
    Edit(m_props->m_showTime, L"1");
    EXPECT_EQ(Text(m_props->m_playCount), L"BOUCLE");
}

} // namespace
} // namespace panelstest

namespace panelstest {
namespace {

TEST_F(PropertyPanelTest, LettersAndNumbersPastARowsRangeAreRefusedWithWhatTheRowTakes)
{
    // 100 frames in segment 1; segment 2 leaves 1000 frames of room.
    BuildProject({ { 100 }, { kMaxFrameCount - 1000 } });
    // The project total is kMaxFrameCount - 900, so view 1 can grow from 100 to 1000 frames. That
    // gives at most 10 plays, or 40 s at 25 frames a second.
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(Prog(1, 1, 1)->m_pNode);
    m_props->OnShowProperties(Prog(1, 1, 1)->m_pNode);
    ASSERT_EQ(m_doc->m_pSelectedProgram, Prog(1, 1, 1));
    const int total = m_doc->m_projectSettings.m_totalFrames;
    ASSERT_EQ(total, kMaxFrameCount - 900);

    const struct {
        CMFCPropertyGridProperty* row;
        LPCWSTR typed;
        CString takes;
    } refused[] = {
        { m_props->m_width, L"12abc", L"takes a whole number from 1 to 4096." },
        { m_props->m_height, L"", L"takes a whole number from 1 to 4096." },
        { m_props->m_height, L"5000", L"takes a whole number from 1 to 4096." },
        { m_props->m_playedFrames, L"x", L"takes a whole number from 0 to 99999100." },
        { m_props->m_whiteValue, L"2.5", L"takes a whole number from 0 to 255." },
        { m_props->m_viewX, L"left", L"takes a whole number from 0 to 200." },
        { m_props->m_viewHeight, L"-1", L"takes a whole number from 0 to 50." },
        { m_props->m_brightness, L"bright", L"takes a whole number from 0 to 100." },
        { m_props->m_startFrame, L"0", L"takes a whole number from 1 to 100." },
        { m_props->m_endFrame, L"abc", L"takes a whole number from 1 to 100." },
        // 100 frames ten times fill the room; 40 s at 25 frames per second.
        { m_props->m_playCount, L"many", L"takes a whole number from 0 to 10." },
        { m_props->m_playCount, L"999999991", L"takes a whole number from 0 to 10." },
        { m_props->m_showTime, L"soon", L"takes a number of seconds from 0 to 40." },
        { m_props->m_showTime, L"41", L"takes a number of seconds from 0 to 40." },
        { m_props->m_showTime, L"-1", L"takes a number of seconds from 0 to 40." },
    };
    for (const auto& c : refused) {
        // The text before the edit is kept, so each refusal must restore exactly that value rather
        // than a default.
        const CString before = Text(c.row);
        m_ui.ExpectMessageBox(IDOK, c.takes);
        Edit(c.row, c.typed);
        // A pending count of 0 shows the expected box was raised and matched for this entry.
        EXPECT_EQ(m_ui.PendingCount(), 0u) << CStringA(c.typed).GetString();
        EXPECT_NE(Text(c.row), CString(c.typed)) << CStringA(c.typed).GetString();
        EXPECT_EQ(Text(c.row), before) << CStringA(c.typed).GetString();
    }
    // The message names the row.
    EXPECT_NE(m_ui.Transcript().front().Find(CString(m_props->m_width->GetName())), -1);
    // After all the refusals, no project, view or program value has moved.
    EXPECT_EQ(m_doc->m_projectSettings.m_width, 200);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, total);
    EXPECT_EQ(View(1, 1)->m_frames, 100);
    EXPECT_EQ(View(1, 1)->m_brightness, 100);
    EXPECT_EQ(Prog(1, 1, 1)->m_startFrame, 1);

    // What fits is taken.
    Edit(m_props->m_playCount, L"10");
    // Ten plays of 100 frames fill the 900 frames of room, bringing the total to exactly
    // kMaxFrameCount.
    EXPECT_EQ(View(1, 1)->m_frames, 1000);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount);
    // 40 s at 25 frames a second is the same 1000 frames, so the view length is unchanged.
    Edit(m_props->m_showTime, L"40");
    EXPECT_EQ(View(1, 1)->m_frames, 1000);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
}

TEST_F(PropertyPanelTest, PlayCountAndShowTimePastWhatAViewPlaysAreRefusedNotCut)
{
    // A one-frame view is the project's only length: its count before the
    // bound decides, not the count the bound would cut it to.
    BuildProject({ { 1 } });
    m_doc->m_currentSegment = 1;
    m_doc->SelectNode(Prog(1, 1, 1)->m_pNode);
    m_props->OnShowProperties(Prog(1, 1, 1)->m_pNode);
    // With one frame per play, the count bound equals kMaxFrameCount. The show-time bound is that
    // count over 25 frames a second, 4,000,000 s, so 4000000.04 and 1e300 lie just and far past
    // it.
    const struct {
        CMFCPropertyGridProperty* row;
        LPCWSTR typed;
        LPCWSTR takes;
    } refused[] = {
        { m_props->m_playCount, L"2000000000", L"takes a whole number from 0 to 100000000." },
        { m_props->m_playCount, L"100000001", L"takes a whole number from 0 to 100000000." },
        // 25 frames per second.
        { m_props->m_showTime, L"4000000.04", L"takes a number of seconds from 0 to 4000000." },
        { m_props->m_showTime, L"1e300", L"takes a number of seconds from 0 to 4000000." },
    };
    for (const auto& c : refused) {
        m_ui.ExpectMessageBox(IDOK, c.takes);
        Edit(c.row, c.typed);
        EXPECT_EQ(m_ui.PendingCount(), 0u) << CStringA(c.typed).GetString();
        // Each refused entry leaves the view at one frame with a looping count of 0; nothing is
        // cut down to the bound.
        EXPECT_EQ(View(1, 1)->m_frames, 1) << CStringA(c.typed).GetString();
        EXPECT_EQ(View(1, 1)->m_repeatCount, 0) << CStringA(c.typed).GetString();
        EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, 1) << CStringA(c.typed).GetString();
    }

    // The most it takes is taken.
    Edit(m_props->m_playCount, L"100000000");
    EXPECT_EQ(View(1, 1)->m_repeatCount, 100000000);
    EXPECT_EQ(View(1, 1)->m_frames, kMaxFrameCount);
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
}

TEST_F(PropertyPanelTest, ATimeBaseThatMayNotBeTakenOffStaysChecked)
{
    // Segment 2 plays its 10-frame time base; without it, its 500-frame view
    // would take the project past its limit.
    BuildProject({ { kMaxFrameCount - 100 }, { 500 } });
    ProgramView* base = m_doc->NewView(Seg(2), FALSE);
    m_doc->AddProgramToView(base->m_pNode, new ProgramColorEffect);
    base->m_programs.GetAt(0)->m_endFrame = 10;
    base->m_programs.GetAt(0)->m_startFrame = 1;
    // The view is marked with -1, which the row shows as checked; the refused click must leave
    // that value in place.
    base->m_timeBase = -1;
    m_doc->RecountViewFrames(base);
    m_doc->RecountSegmentFrames(Seg(2));
    m_doc->m_currentSegment = 2;
    m_doc->SelectNode(base->m_pNode);
    m_props->OnShowProperties(base->m_pNode);
    ASSERT_TRUE(m_props->m_timeBase->IsChecked());

    // Unchecking would let segment 2 play its 500-frame view: kMaxFrameCount - 100 + 500 is 400
    // past the limit, so the click is refused with this message.
    m_ui.ExpectMessageBox(IDOK, L"frames more than a project can play");
    m_props->m_timeBase->OnClickValue(WM_LBUTTONDOWN, CPoint());
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_TRUE(m_props->m_timeBase->IsChecked());
    EXPECT_EQ(base->m_timeBase, -1);
    // The total still counts the 10-frame base: kMaxFrameCount - 100 + 10.
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, kMaxFrameCount - 90);
}

} // namespace
} // namespace panelstest
