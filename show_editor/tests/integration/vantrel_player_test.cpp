// The preview player in the running program: its position is the frame the
// preview shows, the counter and the time read it at the project's rate and
// play goes on from it, wherever it was set; the frame's shortcuts work with
// the keyboard in the player; a refused entry in the property panel shows
// the project's value, and a frame rate typed into its list is one the list
// offers or refused in words; a save names the names the project file's code
// page cannot keep before it changes them.
#include "document_commands_support.h"

#include "color_template.h"
#include "effect_editors_resource.h"
#include "frame_limits.h"
#include "panel_resource.h"
#include "player_panel.h"
#include "preview_canvas_adapter.h"
#include "property_panel.h"
#include "resource.h"
#include "show_messages.h"
#include "tree_panel.h"

using doccommands::BuildProject;
using doccommands::DocumentCommands;
using doccommands::Properties;
using doccommands::SaveLayout;
using doccommands::ShowMainWindow;
using shelltest::CFakeServices;
using shelltest::CShellSession;
using showtest::NewSolidEffect;

namespace {

CViewpanel* Player(CDornelDoc& doc)
{
    return dynamic_cast<CViewpanel*>(doc.m_pViewPanel);
}

// The engine's output image, which the preview window shows, summed up.
unsigned long long ImageSum(CCanvasContainer& engine)
{
    const DWORD* bits = engine.GetOutputBits();
    if (bits == nullptr)
        return 0;
    const size_t count = static_cast<size_t>(engine.GetFrameWidth()) * static_cast<size_t>(engine.GetFrameHeight());
    unsigned long long sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = sum * 31 + bits[i];
    return sum;
}

CString ClockText(int seconds)
{
    CString text;
    text.Format(L"%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The player stands at frame: the slider, the counter and the time read it
// (the time at rate frames a second), the preview is no bare dot pattern and
// shows what the engine renders for that frame.
void ExpectPosition(CViewpanel& player, int frame, int frames, int rate)
{
    fwtest::PumpPending();
    CCanvasContainer& engine = player.GetEngine();
    EXPECT_EQ(engine.GetShownFrame(), frame);
    EXPECT_EQ(player.GetSlider().GetPos(), frame);
    CString counter;
    player.GetCounter().GetWindowText(counter);
    counter.Trim();
    CString expected;
    expected.Format(L"%d/%d", frame + 1, frames);
    EXPECT_EQ(counter, expected);
    const int elapsed = frame / rate;
    EXPECT_EQ(player.GetTimeText(), ClockText(elapsed) + L"/" + ClockText((frames - 1) / rate - elapsed));
    auto* canvas = dynamic_cast<CPreviewCanvasAdapter*>(engine.GetCanvas());
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->Canvas().IsFrameStale());
    // The picture is that frame's: rendering it again changes nothing.
    const unsigned long long shown = ImageSum(engine);
    engine.SeekToFrame(frame);
    fwtest::PumpPending();
    EXPECT_EQ(ImageSum(engine), shown);
}

bool ButtonEnabled(CViewpanel& player, UINT id)
{
    return player.GetToolBar().SendMessage(TB_ISBUTTONENABLED, id) != 0;
}

int ChannelWidth(CMySlider& slider)
{
    CRect channel;
    slider.SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    return channel.Width();
}

// The user drags the slider's thumb by x pixels with the mouse.
void DragThumb(CMySlider& slider, int x)
{
    CRect thumb;
    slider.SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const CPoint from = thumb.CenterPoint();
    slider.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int step = 1; step <= 4; ++step)
        slider.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + x * step / 4, from.y));
    slider.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x + x, from.y));
    fwtest::PumpPending();
}

// A key pressed with the keyboard focus in the slider, as the keyboard
// gives it to the window that has the focus; with control the Ctrl key is
// held down meanwhile.
void PressInSlider(CMySlider& slider, WORD key, bool control = false)
{
    BYTE keys[256] {};
    ::GetKeyboardState(keys);
    const BYTE before = keys[VK_CONTROL];
    if (control) {
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
    }
    slider.SetFocus();
    slider.PostMessage(WM_KEYDOWN, key, 1);
    slider.PostMessage(WM_KEYUP, key, 0xC0000001);
    fwtest::PumpPending();
    if (control) {
        keys[VK_CONTROL] = before;
        ::SetKeyboardState(keys);
    }
}

} // namespace

// One position, wherever it is set: after File > Open, a drag of the
// slider, an arrow key, a typed frame rate, a language switch, Play, the
// segment jumps, Stop and a layout edit, the preview shows the frame the
// slider, the counter and the time read, and Play starts with it. The
// segment jumps act only while playing and are enabled only then, towards a
// segment there is. Ctrl+S saves with the keyboard in the slider. After a
// refused project width the row reads the project's width.
TEST_F(DocumentCommands, ThePlayersPositionIsThePictureTheTimeAndWherePlayGoesOn)
{
    CFakeServices services;
    const CString path = folder.Path() + L"position.LEDX";
    {
        CShellSession s(services);
        ASSERT_NE(s.Doc(), nullptr);
        BuildProject(*s.Doc(), { { 250 }, { 192 } });
        ui.ExpectFileSave(path);
        fwtest::SendCommand(*s.m_frame, ID_FILE_SAVE_AS);
        ASSERT_FALSE(s.Doc()->IsModified());
    }
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    ShowMainWindow(s);
    CViewpanel* player = Player(*doc);
    CPropertypanel* props = Properties(*doc);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(props, nullptr);
    ui.ExpectFileOpen({ path });
    fwtest::SendCommand(*s.m_frame, ID_FILE_OPEN);
    ASSERT_EQ(doc->m_projectSettings.m_playFrames, 442);
    const int frames = 442;
    int rate = doc->m_projectSettings.m_frameRate;
    ASSERT_EQ(rate, 25);
    {
        SCOPED_TRACE("opened");
        ExpectPosition(*player, 0, frames, rate);
    }
    EXPECT_FALSE(ButtonEnabled(*player, ID_PLAYER_PREV_SEGMENT));
    EXPECT_FALSE(ButtonEnabled(*player, ID_PLAYER_NEXT_SEGMENT));

    // A drag of the thumb before Play was ever pressed, then an arrow key.
    DragThumb(player->GetSlider(), ChannelWidth(player->GetSlider()) * 2 / 3);
    const int dragged = player->GetSlider().GetPos();
    ASSERT_GT(dragged, 250);
    ASSERT_LT(dragged, frames - 2);
    {
        SCOPED_TRACE("dragged");
        ExpectPosition(*player, dragged, frames, rate);
    }
    PressInSlider(player->GetSlider(), VK_RIGHT);
    {
        SCOPED_TRACE("Right arrow");
        ExpectPosition(*player, dragged + 1, frames, rate);
    }

    // 40 frames a second typed into its list: the time at rest follows.
    shelltest::ClickRowValue(props->GetGrid(), props->m_frameRate);
    CWnd* list = props->m_frameRate->GetInPlaceWnd();
    ASSERT_NE(list, nullptr);
    for (const wchar_t* key = L"40"; *key != 0; ++key)
        list->SendMessage(WM_CHAR, *key, 0);
    list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(doc->m_projectSettings.m_frameRate, 40);
    rate = 40;
    {
        SCOPED_TRACE("40 frames a second");
        ExpectPosition(*player, dragged + 1, frames, rate);
    }

    // A language switch there and back.
    fwtest::SendCommand(*s.m_frame, ID_LANG_CHINESE);
    fwtest::PumpPending();
    fwtest::SendCommand(*s.m_frame, ID_LANG_ENGLISH);
    {
        SCOPED_TRACE("language switch");
        ExpectPosition(*player, dragged + 1, frames, rate);
    }

    // Play goes on from there; the jumps go to the segments' first frames.
    {
        fwtest::CFakeClock clock;
        fwtest::SendCommand(*player, ID_PLAYER_PLAY);
        clock.Advance(1000 / rate);
        clock.Advance(1000 / rate);
        SCOPED_TRACE("playing");
        ExpectPosition(*player, dragged + 2, frames, rate);
        EXPECT_TRUE(ButtonEnabled(*player, ID_PLAYER_PREV_SEGMENT));
        EXPECT_FALSE(ButtonEnabled(*player, ID_PLAYER_NEXT_SEGMENT)) << "no segment after the last";
        fwtest::SendCommand(*player, ID_PLAYER_PREV_SEGMENT);
        ExpectPosition(*player, 0, frames, rate);
        EXPECT_FALSE(ButtonEnabled(*player, ID_PLAYER_PREV_SEGMENT)) << "no segment before the first";
        EXPECT_TRUE(ButtonEnabled(*player, ID_PLAYER_NEXT_SEGMENT));
        fwtest::SendCommand(*player, ID_PLAYER_NEXT_SEGMENT);
        ExpectPosition(*player, 250, frames, rate);
        fwtest::SendCommand(*player, ID_PLAYER_PAUSE);
        EXPECT_FALSE(ButtonEnabled(*player, ID_PLAYER_NEXT_SEGMENT));
        ExpectPosition(*player, 250, frames, rate);
        fwtest::SendCommand(*player, ID_PLAYER_STOP);
        SCOPED_TRACE("stopped");
        ExpectPosition(*player, 0, frames, rate);
    }

    // A layout edit makes the project 64 x 32: the player stays where it was.
    PressInSlider(player->GetSlider(), VK_END);
    ExpectPosition(*player, frames - 1, frames, rate);
    SaveLayout(folder, services, "64,32,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n63,31,0,0\r\n");
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_DESIGN);
    ASSERT_EQ(doc->m_projectSettings.m_width, 64);
    {
        SCOPED_TRACE("layout edit");
        ExpectPosition(*player, frames - 1, frames, rate);
    }

    // A refused width: the row reads the project's, also when the user
    // comes back to it from another row.
    ui.ExpectMessageBox(IDOK, L"takes a whole number from 1 to 4096.");
    shelltest::TypeIntoRow(props->GetGrid(), props->m_width, L"abc");
    EXPECT_EQ(doc->m_projectSettings.m_width, 64);
    EXPECT_EQ(RowText(props->m_width), CString(L"64"));
    shelltest::ClickRowValue(props->GetGrid(), props->m_height);
    shelltest::ClickRowValue(props->GetGrid(), props->m_width);
    EXPECT_EQ(RowText(props->m_width), CString(L"64"));

    // Ctrl+S with the keyboard in the slider, right after an arrow key.
    doc->SetModifiedFlag(TRUE);
    PressInSlider(player->GetSlider(), VK_LEFT);
    ExpectPosition(*player, frames - 2, frames, rate);
    PressInSlider(player->GetSlider(), 'S', true);
    EXPECT_FALSE(doc->IsModified()) << "Ctrl+S saved nothing";
    EXPECT_EQ(ui.PendingCount(), 0u);
}

// An editor's preview plays in the player: after its Cancel or its OK the
// player stands where the user left it, and the preview shows the project's
// frame there, every lamp included. The project's one view is 30 lamps wide
// on a grid of 60: the lamps beside it are dark, as the project draws them,
// not lit with the editor's last picture.
// The frame-rate list takes a rate typed whole: one the list offers is
// taken at Enter or when the box is left, any other is refused in words and
// the row shows the project's rate again. Typed digit by digit, nothing is
// chosen on the way ("24" never becomes 20 at its "2"); a rate picked from
// the list with the arrow keys is taken at once, and Escape takes nothing.
TEST_F(DocumentCommands, ATypedFrameRateIsOneTheListOffersOrRefusedInWords)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    ShowMainWindow(s);
    CPropertypanel* props = Properties(*doc);
    ASSERT_NE(props, nullptr);
    CMFCPropertyGridProperty* row = props->m_frameRate;
    const CString refusal = L"\"Frame rate\" takes one of the frame rates of its list:\n1, 5, 10, 12, 15, 18, 20, "
                            L"25,\n30, 35, 40, 45, 50, 55, 60.";
    auto rate = [&] { return doc->m_projectSettings.m_frameRate; };
    auto shown = [&] { return RowText(row); };
    // A click on the row's value: the keys go where the focus went, into
    // the row's list.
    auto open = [&]() -> HWND {
        shelltest::ClickRowValue(props->GetGrid(), row);
        EXPECT_NE(row->GetInPlaceWnd(), nullptr);
        return ::GetFocus();
    };
    auto typed = [&] {
        CString text;
        if (CWnd* list = row->GetInPlaceWnd())
            list->GetWindowText(text);
        return text;
    };
    const int start = rate();
    ASSERT_EQ(shown(), WholeNumberText(start));

    struct Case {
        LPCWSTR keys;
        bool enter; // else the box is left for the project tree
        int taken; // 0: refused
    };
    const Case cases[] = {
        { L"24", true, 0 },
        { L"abc", true, 0 },
        { L"99999", true, 0 },
        { L"0", true, 0 },
        { L"2.5", true, 0 },
        { L"24", false, 0 },
        { L"30", true, 30 },
        { L"45", false, 45 },
        { L"18", true, 18 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.keys).GetString());
        const int before = rate();
        const HWND edit = open();
        ASSERT_NE(edit, nullptr);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        CString sofar;
        for (const wchar_t* key = c.keys; *key != 0; ++key) {
            ::SendMessageW(edit, WM_CHAR, *key, 1);
            sofar += *key;
            // A part typed chooses nothing: the row still edits what is typed.
            fwtest::PumpPending();
            EXPECT_EQ(rate(), before) << "chosen at " << CStringA(sofar).GetString();
            ASSERT_NE(row->GetInPlaceWnd(), nullptr) << "the edit ended at " << CStringA(sofar).GetString();
            EXPECT_EQ(typed(), sofar);
        }
        if (c.taken == 0)
            ui.ExpectMessageBox(IDOK, refusal);
        if (c.enter)
            ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
        else
            static_cast<CManagerPanel*>(doc->m_pTreePanel)->GetTree().SetFocus();
        fwtest::PumpPending();
        EXPECT_EQ(ui.PendingCount(), 0u) << "no word said";
        EXPECT_EQ(row->GetInPlaceWnd(), nullptr);
        EXPECT_EQ(rate(), c.taken == 0 ? before : c.taken);
        EXPECT_EQ(shown(), WholeNumberText(rate()));
    }
    EXPECT_NE(ui.Transcript().front().Find(refusal), -1);

    // Picked from the list with the arrow key: the next rate, at once.
    HWND edit = open();
    ASSERT_NE(edit, nullptr);
    ::SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 1);
    fwtest::PumpPending();
    EXPECT_EQ(rate(), 20);
    // Escape leaves the rate as it was.
    edit = open();
    ASSERT_NE(edit, nullptr);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, WM_CHAR, L'5', 1);
    ::SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 1);
    fwtest::PumpPending();
    EXPECT_EQ(row->GetInPlaceWnd(), nullptr);
    EXPECT_EQ(rate(), 20);
    EXPECT_EQ(shown(), CString(L"20"));
}

TEST_F(DocumentCommands, AfterAnEditorThePlayerShowsTheProjectsFrameAtTheUsersPosition)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    ShowMainWindow(s);
    CViewpanel* player = Player(*doc);
    ASSERT_NE(player, nullptr);
    SaveLayout(folder, services, "60,20,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n59,19,0,0\r\n");
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_DESIGN);
    ASSERT_EQ(doc->m_projectSettings.m_width, 60);
    QvSegmentGourp* segment = doc->NewSegment(TRUE, FALSE);
    ProgramView* view = segment->m_views.GetAt(0);
    view->m_projectRect = CRect(0, 0, 30, 20);
    doc->AddProgramToView(view->m_pNode, NewSolidEffect(RGB(0, 255, 0), 318));
    doc->RecountViewFrames(view);
    doc->RecountSegmentFrames(segment);
    doc->RefreshPanels();
    fwtest::PumpPending();
    ASSERT_EQ(doc->m_projectSettings.m_playFrames, 318);
    const int rate = doc->m_projectSettings.m_frameRate;
    auto* gradient = new ColorTemplate;
    gradient->m_colors.Add(RGB(255, 0, 0));
    gradient->m_colors.Add(RGB(0, 0, 255));
    doc->m_colourTemplates.Add(gradient);

    CCanvasContainer& engine = player->GetEngine();
    // Lit lamps of the engine's picture beside the project's view, and
    // those in it that are not the view's green.
    const auto litBeside = [&] {
        int lit = 0;
        const DWORD* bits = engine.GetOutputBits();
        for (int y = 0; bits != nullptr && y < engine.GetFrameHeight(); ++y)
            for (int x = 30; x < engine.GetFrameWidth(); ++x)
                lit += (bits[y * engine.GetFrameWidth() + x] & 0xFFFFFF) != 0 ? 1 : 0;
        return lit;
    };
    const auto notGreenInView = [&] {
        int other = 0;
        const DWORD* bits = engine.GetOutputBits();
        for (int y = 0; bits != nullptr && y < engine.GetFrameHeight(); ++y)
            for (int x = 0; x < 30 && x < engine.GetFrameWidth(); ++x)
                other += (bits[y * engine.GetFrameWidth() + x] & 0xFFFFFF) != 0x00FF00 ? 1 : 0;
        return other;
    };
    ASSERT_EQ(engine.GetFrameWidth(), 60);
    for (const int ending : { IDCANCEL, IDOK }) {
        SCOPED_TRACE(ending == IDOK ? "OK" : "Cancel");
        // The user sets the position with the segment selected: the new
        // program gets a segment and a view of the whole grid.
        doccommands::Click(*doc, segment->m_pNode);
        ASSERT_EQ(doc->m_pCurrentViewNode, nullptr);
        player->SendMessage(WM_SEEK_FRAME, 161, 0);
        const int frames = doc->m_projectSettings.m_playFrames;
        ExpectPosition(*player, 161, frames, rate);
        ASSERT_EQ(litBeside(), 0);
        fwtest::SendCommand(*s.m_frame, ID_COLOR_EFFECT_BUTTON);
        auto* editor = dynamic_cast<CDialog*>(doc->m_pColourEffectEditor);
        ASSERT_NE(editor, nullptr);
        shelltest::Choose(*editor, IDC_CE_STYLE, 0);
        editor->SendMessage(WM_TILE_SELECTED, 0, 0);
        ASSERT_TRUE(fwtest::PumpUntil([&] { return litBeside() > 0; }, 5000))
            << "the editor's preview shows nothing beside the view; in it " << notGreenInView();
        fwtest::ClickButton(*editor, ending);
        ASSERT_TRUE(fwtest::PumpUntil([&] { return doc->m_pColourEffectEditor == nullptr; }, 3000));
        fwtest::PumpPending();
        EXPECT_EQ(doc->m_projectSettings.m_playFrames,
            frames + (ending == IDOK ? doc->GetSegment(1)->m_pSegmentInfo->m_totalFrames : 0));
        ExpectPosition(*player, 161, doc->m_projectSettings.m_playFrames, rate);
        EXPECT_EQ(litBeside(), 0) << "the lamps beside the view keep the editor's picture";
        EXPECT_EQ(notGreenInView(), 0);
    }
}

// In Chinese on a machine whose code page is Western, the names the program
// makes ("片段_01") cannot be kept by the project file: the save says which
// names change and how, in the user's language, before it writes anything.
// Cancelled, nothing is written and the project stays modified; taken, the
// file holds the names as the question showed them, as an open reads them.
TEST_F(DocumentCommands, ASaveSaysWhichNamesTheCodePageChangesBeforeItWrites)
{
    ASSERT_EQ(::GetACP(), 1252u) << "the test needs a Western code page";
    folder.WriteSoftConf(L"Vantrel", L"2052");
    CFakeServices services;
    const CString path = folder.Path() + L"names.LEDX";
    {
        CShellSession s(services);
        CDornelDoc* doc = s.Doc();
        ASSERT_NE(doc, nullptr);
        BuildProject(*doc, { { 30 } });
        const CString name = doc->GetSegment(0)->m_pNode->m_name;
        ASSERT_EQ(name, CString(L"片段_01"));
        ASSERT_TRUE(doc->IsModified());

        ui.ExpectFileSave(path);
        ui.ExpectMessageBox(IDCANCEL, L"片段_01 \x2192 ??_01");
        fwtest::SendCommand(*s.m_frame, ID_FILE_SAVE_AS);
        EXPECT_EQ(ui.PendingCount(), 0u);
        EXPECT_NE(ui.Transcript().back().Find(L"代码页"), -1) << "asked in the user's language";
        EXPECT_EQ(::GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES) << "a cancelled save wrote the file";
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->GetSegment(0)->m_pNode->m_name, name);

        ui.ExpectFileSave(path);
        ui.ExpectMessageBox(IDOK, L"片段_01 \x2192 ??_01");
        fwtest::SendCommand(*s.m_frame, ID_FILE_SAVE_AS);
        EXPECT_EQ(ui.PendingCount(), 0u);
        EXPECT_FALSE(doc->IsModified());
    }
    CShellSession s(services);
    ASSERT_NE(s.Doc(), nullptr);
    ui.ExpectFileOpen({ path });
    fwtest::SendCommand(*s.m_frame, ID_FILE_OPEN);
    ASSERT_EQ(s.Doc()->m_segments.GetSize(), 1);
    EXPECT_EQ(s.Doc()->GetSegment(0)->m_pNode->m_name, CString(L"??_01"));
    // Names the code page holds are saved without a question.
    ui.ExpectFileSave(folder.Path() + L"names again.LEDX");
    fwtest::SendCommand(*s.m_frame, ID_FILE_SAVE_AS);
    EXPECT_EQ(ui.PendingCount(), 0u);
}
