// What a press in the layout view keeps (the lamp hit and its port, the
// selection it drags, the floating copy, a stroke, the wiring preview, the
// grid or rectangle about to be dropped) meets a key or a shortcut before
// its release. In every edit mode of the view and for every key the view
// takes itself, every shortcut of the program (its accelerators) and the
// arrows: a key or command that acts ends the press first, and its release
// then does nothing more; a key that leaves the press (Shift, Ctrl, Tab,
// the zoom keys, the arrows) leaves the gesture as it was without it: a
// stroke goes on adding lamps. Previews, cancelled gestures and refused
// clicks keep the steps Redo gives back; the list panel's commands end the
// press as the frame's do. The undo history is walked after each case.
#include "PressTestSupport.h"

#include <set>

#include "BarDlg.h"
#include "ControllerEdits.h"
#include "ListPanelResource.h"
#include "ProjectSetupResource.h"

namespace {

using presstest::PressFixture;
using undooracle::LayoutState;
using undooracle::StateOf;

class PressStateTest : public PressFixture {
public:
    // What the table's gestures use.
    using PressFixture::Command;
    using PressFixture::FastRectangle;
    using PressFixture::FloatGrid;
    using PressFixture::Lamp;
    using PressFixture::m_view;
    using PressFixture::Model;
    using PressFixture::Mouse;
    using PressFixture::MouseClick;

protected:
    void SetUp() override
    {
        PressFixture::SetUp();
        m_ui = std::make_unique<fwtest::CScriptedUiHost>();
    }
    void TearDown() override
    {
        m_ui.reset();
        PressFixture::TearDown();
    }
    std::unique_ptr<fwtest::CScriptedUiHost> m_ui;
};

// A gesture: where the press goes, where the cursor is when the key comes,
// and where the button comes up.
struct Gesture {
    const char* name;
    int mode;
    std::function<void(PressStateTest&)> prepare;
    CPoint press;
    CPoint during;
    CPoint release;
};

// What becomes of the press: the view's keys by their role; a shortcut's
// command, given to the frame as the shortcut gives it, ends the press when
// it runs; a shortcut pressed while the view holds the mouse is taken or
// not as the window system decides, and either way the press and the layout
// agree.
enum class Expect { KeepsPress, EndsPress, Command, Either };

struct ShortcutKey {
    std::string name;
    bool ctrl;
    UINT key;
    Expect expect;
    UINT command = 0;
};

// The program's keys: the view's own, every shortcut (pressed, and its
// command), and the arrows the view leaves alone.
std::vector<ShortcutKey> ProgramKeys()
{
    std::vector<ShortcutKey> keys;
    std::set<UINT> viewKeys;
    for (const ViewKey& k : CPannexView::Keys()) {
        viewKeys.insert(k.key);
        keys.push_back({ "view key " + std::to_string(k.key), false, k.key,
            k.role == ViewKeyRole::EndsPress ? Expect::EndsPress : Expect::KeepsPress });
    }
    for (const ACCEL& a : pannextest::ProgramAccelerators()) {
        EXPECT_EQ(a.fVirt & (FSHIFT | FALT), 0) << "a shortcut with Shift or Alt, command " << a.cmd;
        const std::string name = "Ctrl+" + std::string(1, static_cast<char>(a.key));
        keys.push_back({ name + " pressed", (a.fVirt & FCONTROL) != 0, a.key, Expect::Either, a.cmd });
        keys.push_back({ name + "'s command", false, 0, Expect::Command, a.cmd });
    }
    for (UINT arrow : { VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN }) {
        EXPECT_EQ(viewKeys.count(arrow), 0u) << "the view takes arrow " << arrow << ": give it its role";
        keys.push_back({ "arrow " + std::to_string(arrow), false, arrow, Expect::KeepsPress });
    }
    return keys;
}

const std::vector<Gesture>& Gestures()
{
    using T = PressStateTest;
    static const std::vector<Gesture> gestures = {
        { "a lamp with nothing selected, dragged", kModeSelect, nullptr, { 5, 2 }, { 6, 3 }, { 9, 7 } },
        { "a selected lamp: the selection dragged", kModeSelect, [](T& t) { SelectPort(t.Model(), 0); }, { 3, 2 },
            { 4, 3 }, { 7, 6 } },
        { "an empty cell: a band over a lamp", kModeSelect, nullptr, { 7, 6 }, { 8, 8 }, { 15, 9 } },
        { "the floating copy, dragged", kModeSelect,
            [](T& t) {
                SelectPort(t.Model(), 1);
                t.Command(ID_EDIT_COPY);
                ASSERT_EQ(t.m_view->m_templateShown, 1);
            },
            { 2, 5 }, { 3, 6 }, { 5, 6 } },
        { "an empty cell: a wiring rectangle", kModeWire, [](T& t) { t.m_view->SetEditMode(kModeWire); }, { 10, 1 },
            { 12, 3 }, { 12, 3 } },
        { "a lamp, dragged while wiring", kModeWire, [](T& t) { t.m_view->SetEditMode(kModeWire); }, { 3, 5 }, { 4, 6 },
            { 6, 7 } },
        { "a manual-tracing stroke", kModeWire,
            [](T& t) {
                ManualTracing = 1;
                t.m_view->SetEditMode(kModeWire);
            },
            { 10, 1 }, { 11, 1 }, { 13, 2 } },
        { "the generated grid, dropped", kModeDropGrid, [](T& t) { t.FloatGrid(); }, { 12, 6 }, { 13, 6 }, { 14, 6 } },
        { "the fast-wiring rectangle", kModeFastRectangle, [](T& t) { t.FastRectangle(); }, { 12, 1 }, { 12, 2 },
            { 13, 2 } },
    };
    return gestures;
}

// The same lamps on the same cells, in the same ports and order.
bool SameCells(const LayoutState& a, const LayoutState& b)
{
    if (a.width != b.width || a.height != b.height || a.ports.size() != b.ports.size() || a.flags != b.flags)
        return false;
    for (size_t p = 0; p < a.ports.size(); ++p) {
        if (a.ports[p].size() != b.ports[p].size())
            return false;
        for (size_t i = 0; i < a.ports[p].size(); ++i)
            if (std::get<0>(a.ports[p][i]) != std::get<0>(b.ports[p][i])
                || std::get<1>(a.ports[p][i]) != std::get<1>(b.ports[p][i]))
                return false;
    }
    return true;
}

// Whether the command would run now: its update handlers, through the
// frame's route, as the frame asks them before a shortcut's command.
class CEnabledProbe : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int) override { }
    void SetRadio(BOOL) override { }
    void SetText(LPCTSTR) override { }
    BOOL enabled = TRUE;
};

TEST_F(PressStateTest, EveryEditModeHasItsGestures)
{
    std::set<int> modes;
    for (const Gesture& g : Gestures())
        modes.insert(g.mode);
    for (int mode = 0; mode < kEditModeCount; ++mode)
        EXPECT_EQ(modes.count(mode), 1u) << "edit mode " << mode << " has no gesture in the table";
}

TEST_F(PressStateTest, AKeyOrCommandBetweenPressAndReleaseEndsThePressOrLeavesItWhole)
{
    const std::vector<ShortcutKey> keys = ProgramKeys();
    ASSERT_GE(keys.size(), 14u);
    for (const Gesture& g : Gestures()) {
        // The layout of the gesture, with the history's step undone first
        // for Redo to have something to do.
        auto start = [&](bool undone) {
            Lay();
            if (g.prepare)
                g.prepare(*this);
            if (undone)
                Command(ID_EDIT_UNDO);
        };
        // The gesture without a key, for the keys that leave the press.
        LayoutState alone[2];
        for (const bool undone : { false, true }) {
            start(undone);
            Mouse(WM_MOUSEMOVE, g.press);
            Mouse(WM_LBUTTONDOWN, g.press, MK_LBUTTON);
            Mouse(WM_MOUSEMOVE, g.during, MK_LBUTTON);
            Mouse(WM_MOUSEMOVE, g.release, MK_LBUTTON);
            Mouse(WM_LBUTTONUP, g.release);
            alone[undone ? 1 : 0] = StateOf(Model());
            EXPECT_FALSE(PressUnderWay()) << g.name;
        }

        for (const ShortcutKey& key : keys) {
            SCOPED_TRACE(std::string(g.name) + ", " + key.name);
            const bool undone = key.command == ID_EDIT_REDO;
            start(undone);
            const double zoom = m_view->m_zoom;
            Mouse(WM_MOUSEMOVE, g.press);
            Mouse(WM_LBUTTONDOWN, g.press, MK_LBUTTON);
            Mouse(WM_MOUSEMOVE, g.during, MK_LBUTTON);
            ASSERT_TRUE(PressUnderWay());
            const LayoutState beforeKey = StateOf(Model());

            bool runs = false;
            if (key.expect == Expect::Command) {
                // The command, answered so that it does its work.
                CEnabledProbe probe;
                probe.m_nID = key.command;
                m_session->Frame()->OnCmdMsg(key.command, CN_UPDATE_COMMAND_UI, &probe, nullptr);
                runs = probe.enabled != FALSE;
                const CString question = pannextest::SaveQuestionOf(key.command);
                switch (key.command) {
                case ID_EDIT_UNDO:
                case ID_EDIT_REDO:
                case ID_EDIT_COPY:
                case ID_EDIT_CUT:
                    break;
                case ID_FILE_NEW:
                    // The new layout's settings, when they are asked for, as
                    // they come.
                    if (Model().IsModified())
                        m_ui->ExpectMessageBox(IDNO, question);
                    break;
                case ID_FILE_OPEN:
                    m_ui->ExpectFileOpen({ m_path });
                    if (Model().IsModified())
                        m_ui->ExpectMessageBox(IDNO, question);
                    break;
                case ID_FILE_SAVE:
                    if (Doc().GetPathName().IsEmpty())
                        m_ui->ExpectFileSave(m_path);
                    break;
                default:
                    ADD_FAILURE() << "the command of shortcut " << key.name << " has no answers in the table";
                    continue;
                }
                {
                    presstest::CAnswerDialogs ok([](CDialog& live) { fwtest::ClickButton(live, IDOK); });
                    ::SendMessageW(m_session->Frame()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(key.command, 1), 0);
                }
                EXPECT_EQ(m_ui->PendingCount(), 0u);
            } else if (key.expect == Expect::Either) {
                // Whatever the shortcut does, its prompts are cancelled.
                presstest::CRuleUiHost rule;
                presstest::CAnswerDialogs cancel([](CDialog& live) { live.EndDialog(IDCANCEL); });
                pannextest::Press(key.ctrl, key.key);
            } else {
                // Down and up, each taken by the loop: the down may end a
                // stroke (its step) before the up acts (another step).
                ::PostMessageW(m_view->GetSafeHwnd(), WM_KEYDOWN, key.key, 1);
                fwtest::PumpPending();
                Record();
                ::PostMessageW(m_view->GetSafeHwnd(), WM_KEYUP, key.key, 0xC0000001);
                fwtest::PumpPending();
            }
            Record();
            const LayoutState afterKey = StateOf(Model());
            const bool ended = !PressUnderWay();

            Mouse(WM_MOUSEMOVE, g.release, MK_LBUTTON);
            Mouse(WM_LBUTTONUP, g.release);
            Record();
            EXPECT_FALSE(PressUnderWay());
            EXPECT_LT(Model().m_strokeStart, 0);
            const LayoutState released = StateOf(Model());

            if (key.expect == Expect::EndsPress || runs) {
                EXPECT_TRUE(ended);
            } else if (key.expect == Expect::KeepsPress) {
                EXPECT_FALSE(ended);
            }
            if (ended) {
                // The release of an ended press changes nothing more.
                EXPECT_TRUE(released == afterKey);
            } else {
                // The press went on: the key changed nothing, and the
                // gesture did what it does without it (at another zoom the
                // cursor's place within a cell may differ, the cells not).
                EXPECT_TRUE(afterKey == beforeKey);
                EXPECT_TRUE(SameCells(released, alone[undone ? 1 : 0]));
                if (m_view->m_zoom == zoom) {
                    EXPECT_TRUE(released == alone[undone ? 1 : 0]);
                }
            }
            // An Undo among the keys leaves steps to redo: the walk starts
            // from the last.
            while (Model().m_currentStep < Model().GetStepCount()) {
                Command(ID_EDIT_REDO);
                Record();
            }
            EXPECT_EQ(Walk(), "");
        }
    }
}

// Without a key, each press makes its gesture whole: a stroke takes every
// cell the cursor passes, a drag moves the lamp.
TEST_F(PressStateTest, APressWithoutAKeyMakesItsGestureWhole)
{
    Lay();
    ManualTracing = 1;
    m_view->SetEditMode(kModeWire);
    Mouse(WM_MOUSEMOVE, { 10, 1 });
    Mouse(WM_LBUTTONDOWN, { 10, 1 }, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, { 11, 1 }, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, { 12, 2 }, MK_LBUTTON);
    EXPECT_TRUE(PressUnderWay());
    Mouse(WM_LBUTTONUP, { 12, 2 });
    Record();
    EXPECT_EQ(Model().GetPort(1).GetCount(), 6);
    EXPECT_EQ(Model().GetStepCount(), 2);
    ManualTracing = 0;
    m_view->SetEditMode(kModeSelect);
    Drag({ 5, 2 }, { 9, 7 });
    Record();
    EXPECT_EQ(Model().GetPort(0).GetPoint(3).x, 9);
    EXPECT_EQ(Model().GetPort(0).GetPoint(3).y, 7);
    EXPECT_EQ(Model().GetStepCount(), 3);
    EXPECT_EQ(Walk(), "");
}

// The story of the report: a lamp pressed, Delete while the button is
// down, the cursor moved on and the button let go. The press named the lamp
// by its place in its port: the last lamp (a place the deletion takes away),
// or a lamp after the deleted one (a place another lamp then holds). The
// deleted lamp goes, no lamp moves, and the deletion is the one new step.
TEST_F(PressStateTest, ALampDeletedWhilePressedMovesNoLampOnTheRelease)
{
    struct Row {
        const char* name;
        CPoint press;
        CPoint deleted; // where the cursor is when Delete comes
    };
    const Row rows[] = {
        { "the pressed lamp itself, the last of its port", { 5, 2 }, { 5, 2 } },
        { "the lamp before the pressed one", { 3, 2 }, { 2, 2 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Lay();
        Mouse(WM_MOUSEMOVE, row.press);
        Mouse(WM_LBUTTONDOWN, row.press, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, row.deleted, MK_LBUTTON);
        pannextest::Press(false, VK_DELETE);
        ASSERT_EQ(Model().GetPort(0).GetCount(), 3);
        Record();
        Mouse(WM_MOUSEMOVE, { 11, 7 }, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, { 11, 7 });
        Record();
        const LayoutPort& port = Model().GetPort(0);
        ASSERT_EQ(port.GetCount(), 3);
        int x = 2;
        for (int i = 0; i < 3; ++i, ++x) {
            if (x == row.deleted.x)
                ++x;
            EXPECT_EQ(port.GetPoint(i).x, x);
            EXPECT_EQ(port.GetPoint(i).y, 2);
        }
        EXPECT_EQ(Model().GetPort(1).GetCount(), 3);
        EXPECT_EQ(Model().GetStepCount(), 2);
        EXPECT_EQ(Walk(), "");
    }
}

// The story of the report: a stroke of three lamps, a key while the button
// is still down, four more cells. A key that acts on nothing (the view's
// modifiers and zoom keys, the arrows) leaves the stroke going: all seven
// lamps, one step. A key that acts ends the press at once, the three lamps
// then one step of their own, and the cells after it take no lamp.
TEST_F(PressStateTest, AStrokeGoesOnThroughAKeyThatActsOnNothing)
{
    struct Key {
        UINT key;
        bool acts;
    };
    std::vector<Key> keys;
    for (const ViewKey& k : CPannexView::Keys())
        keys.push_back({ k.key, k.role == ViewKeyRole::EndsPress });
    for (UINT arrow : { VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN })
        keys.push_back({ arrow, false });
    for (const Key& key : keys) {
        SCOPED_TRACE("key " + std::to_string(key.key));
        Lay();
        ManualTracing = 1;
        m_view->SetEditMode(kModeWire);
        const int lamps = Model().GetPort(1).GetCount();
        const int steps = Model().GetStepCount();
        Mouse(WM_MOUSEMOVE, { 10, 1 });
        Mouse(WM_LBUTTONDOWN, { 10, 1 }, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, { 11, 1 }, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, { 12, 1 }, MK_LBUTTON);
        ASSERT_EQ(Model().GetPort(1).GetCount(), lamps + 3);
        ::PostMessageW(m_view->GetSafeHwnd(), WM_KEYDOWN, key.key, 1);
        fwtest::PumpPending();
        if (key.acts) {
            // Ended, visibly: no press, no stroke, the three lamps a step.
            EXPECT_FALSE(PressUnderWay());
            EXPECT_LT(Model().m_strokeStart, 0);
            EXPECT_EQ(Model().GetStepCount(), steps + 1);
            EXPECT_EQ(Model().GetPort(1).GetCount(), lamps + 3);
            EXPECT_EQ(Model().GetPort(1).GetPoint(lamps).x, 10);
        } else {
            EXPECT_TRUE(PressUnderWay());
            EXPECT_GE(Model().m_strokeStart, 0);
            EXPECT_EQ(Model().GetStepCount(), steps);
        }
        Record();
        ::PostMessageW(m_view->GetSafeHwnd(), WM_KEYUP, key.key, 0xC0000001);
        fwtest::PumpPending();
        Record();
        const int afterKey = Model().GetPort(1).GetCount();
        for (int x = 13; x <= 16; ++x)
            Mouse(WM_MOUSEMOVE, { x, 1 }, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, { 16, 1 });
        Record();
        EXPECT_FALSE(PressUnderWay());
        if (key.acts) {
            EXPECT_EQ(Model().GetPort(1).GetCount(), afterKey);
        } else {
            // Seven lamps on cells 10 to 16 of row 1, and one Undo takes
            // them all back.
            ASSERT_EQ(Model().GetPort(1).GetCount(), lamps + 7);
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(Model().GetPort(1).GetPoint(lamps + i).x, 10 + i);
                EXPECT_EQ(Model().GetPort(1).GetPoint(lamps + i).y, 1);
            }
            EXPECT_EQ(Model().GetStepCount(), steps + 1);
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(Model().GetPort(1).GetCount(), lamps);
            Command(ID_EDIT_REDO);
        }
        EXPECT_EQ(Walk(), "");
    }
}

// After an Undo, whatever changes nothing keeps the step Redo gives back:
// previews, gestures cancelled or refused, selections and the floating copy.
TEST_F(PressStateTest, PreviewsCancelledGesturesAndRefusedClicksKeepRedo)
{
    using T = PressStateTest;
    auto wiring = [](T& t) { t.m_view->SetEditMode(kModeWire); };
    auto key = [](T& t, UINT message, UINT k) {
        ::PostMessageW(t.m_view->GetSafeHwnd(), message, k, message == WM_KEYUP ? 0xC0000001 : 1);
        fwtest::PumpPending();
    };
    struct Row {
        const char* name;
        std::function<void(T&)> run;
    };
    const Row rows[] = {
        { "Shift held over the grid while wiring: the line preview",
            [&](T& t) {
                wiring(t);
                t.Mouse(WM_MOUSEMOVE, { 12, 1 });
                key(t, WM_KEYDOWN, VK_SHIFT);
                t.Mouse(WM_MOUSEMOVE, { 14, 1 });
                EXPECT_GT(t.m_view->m_previewCount, 0);
                key(t, WM_KEYUP, VK_SHIFT);
            } },
        { "Tab held over the grid while wiring",
            [&](T& t) {
                wiring(t);
                t.Mouse(WM_MOUSEMOVE, { 12, 1 });
                key(t, WM_KEYDOWN, VK_TAB);
                t.Mouse(WM_MOUSEMOVE, { 14, 3 });
                key(t, WM_KEYUP, VK_TAB);
            } },
        { "a wiring drag's rectangle, cancelled with Esc",
            [&](T& t) {
                wiring(t);
                t.Mouse(WM_MOUSEMOVE, { 10, 1 });
                t.Mouse(WM_LBUTTONDOWN, { 10, 1 }, MK_LBUTTON);
                t.Mouse(WM_MOUSEMOVE, { 12, 3 }, MK_LBUTTON);
                EXPECT_GT(t.m_view->m_previewCount, 0);
                key(t, WM_KEYDOWN, VK_ESCAPE);
                key(t, WM_KEYUP, VK_ESCAPE);
                t.Mouse(WM_LBUTTONUP, { 12, 3 });
            } },
        { "a wiring click on a lamp's cell (refused)",
            [&](T& t) {
                wiring(t);
                t.MouseClick({ 2, 2 });
            } },
        { "a wiring click off the grid's cells on a lamp (refused)",
            [&](T& t) {
                AlignToGrid = 0;
                wiring(t);
                t.MouseClick({ 2, 2 });
            } },
        { "Shift + click on the port's last lamp (a line of no lamp)",
            [&](T& t) {
                wiring(t);
                t.Mouse(WM_MOUSEMOVE, { 3, 5 });
                key(t, WM_KEYDOWN, VK_SHIFT);
                t.Mouse(WM_LBUTTONDOWN, { 3, 5 }, MK_LBUTTON | MK_SHIFT);
                t.Mouse(WM_LBUTTONUP, { 3, 5 }, MK_SHIFT);
                key(t, WM_KEYUP, VK_SHIFT);
            } },
        { "the fast-wiring rectangle over lamps only",
            [&](T& t) {
                t.FastRectangle();
                t.m_view->m_fastWidth = 2;
                t.m_view->m_fastHeight = 1;
                t.MouseClick({ 2, 2 });
            } },
        { "a band selecting lamps",
            [&](T& t) {
                t.Mouse(WM_MOUSEMOVE, { 1, 1 });
                t.Mouse(WM_LBUTTONDOWN, { 1, 1 }, MK_LBUTTON);
                t.Mouse(WM_MOUSEMOVE, { 6, 3 }, MK_LBUTTON);
                t.Mouse(WM_LBUTTONUP, { 6, 3 });
                EXPECT_FALSE(t.Model().m_selectedPorts.empty());
            } },
        { "a copy, and the floating copy dragged",
            [&](T& t) {
                SelectPort(t.Model(), 0);
                t.Command(ID_EDIT_COPY);
                t.Mouse(WM_MOUSEMOVE, { 3, 2 });
                t.Mouse(WM_LBUTTONDOWN, { 3, 2 }, MK_LBUTTON);
                t.Mouse(WM_MOUSEMOVE, { 5, 7 }, MK_LBUTTON);
                t.Mouse(WM_LBUTTONUP, { 5, 7 });
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Lay();
        m_view->m_settings.m_allowOverlap = 0;
        // The history's one step, the lamp on (8, 8), undone.
        Command(ID_EDIT_UNDO);
        ASSERT_EQ(Model().m_currentStep, 0);
        const LayoutState before = StateOf(Model());
        row.run(*this);
        AlignToGrid = 1;
        EXPECT_FALSE(PressUnderWay());
        EXPECT_TRUE(StateOf(Model()) == before);
        EXPECT_EQ(Model().GetStepCount(), 1);
        CEnabledProbe probe;
        probe.m_nID = ID_EDIT_REDO;
        m_session->Frame()->OnCmdMsg(ID_EDIT_REDO, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        EXPECT_TRUE(probe.enabled);
        Command(ID_EDIT_REDO);
        ASSERT_EQ(Model().GetPort(1).GetCount(), 3);
        EXPECT_EQ(Model().GetPort(1).GetPoint(2).x, 8);
        EXPECT_EQ(Walk(), "");
    }
}

// The ids of a menu resource of the program, submenus included.
std::set<UINT> MenuIds(UINT menu)
{
    std::set<UINT> ids;
    HMENU loaded = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menu));
    EXPECT_NE(loaded, nullptr) << "menu " << menu;
    std::function<void(HMENU)> walk = [&](HMENU m) {
        for (int i = 0; i < ::GetMenuItemCount(m); ++i) {
            if (HMENU sub = ::GetSubMenu(m, i)) {
                walk(sub);
                continue;
            }
            const UINT id = ::GetMenuItemID(m, i);
            if (id != 0 && id != static_cast<UINT>(-1))
                ids.insert(id);
        }
    };
    if (loaded != nullptr) {
        walk(loaded);
        ::DestroyMenu(loaded);
    }
    return ids;
}

// A press dragging a lamp meets each command of the list panel (its message
// map: the menus' commands and its buttons), given for the item whose menu
// holds it: a command that runs ends the press first, and the release then
// moves no lamp, whatever the command did to the layout.
TEST_F(PressStateTest, EveryListPanelCommandEndsThePressFirst)
{
    CBarDlg* panel = GetListPanel();
    ASSERT_NE(panel, nullptr);
    std::vector<UINT> commands;
    for (const AFX_MSGMAP_ENTRY* e = CBarDlg::GetThisMessageMap()->lpEntries; e->pfn != nullptr; ++e)
        if (e->nMessage == WM_COMMAND && e->nCode == CN_COMMAND && e->pnRegistered == nullptr)
            for (UINT id = e->nID; id <= e->nLastID; ++id)
                commands.push_back(id);
    ASSERT_GE(commands.size(), 30u);
    const std::set<UINT> portMenu = MenuIds(IDR_PANEL_PORT_MENU);
    const std::set<UINT> controllerMenu = MenuIds(IDR_PANEL_CONTROLLER_MENU);
    int ran = 0;
    for (UINT id : commands) {
        SCOPED_TRACE("command " + std::to_string(id));
        Lay();
        // A copy for the pastes, of port 0.
        SelectPort(Model(), 0);
        Command(ID_EDIT_COPY);
        m_view->ShowTemplate(false);
        Model().ClearSelection();
        if (portMenu.count(id) != 0)
            panel->m_nItemData = static_cast<int>(ITEM_PORT | 1);
        else if (controllerMenu.count(id) != 0)
            panel->m_nItemData = static_cast<int>(ITEM_CONTROLLER | 0);
        else
            panel->m_nItemData = 0;
        Mouse(WM_MOUSEMOVE, { 3, 5 });
        Mouse(WM_LBUTTONDOWN, { 3, 5 }, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, { 4, 6 }, MK_LBUTTON);
        ASSERT_TRUE(PressUnderWay());

        CEnabledProbe probe;
        probe.m_nID = id;
        panel->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        {
            // Questions answered Yes: the command does its work.
            presstest::CRuleUiHost rule;
            rule.answer = IDYES;
            presstest::CAnswerDialogs cancel([](CDialog& live) { live.EndDialog(IDCANCEL); });
            ::SendMessageW(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        }
        if (probe.enabled) {
            ++ran;
            EXPECT_FALSE(PressUnderWay());
        }
        const LayoutState afterCommand = StateOf(Model());
        Mouse(WM_MOUSEMOVE, { 9, 7 }, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, { 9, 7 });
        EXPECT_FALSE(PressUnderWay());
        if (probe.enabled) {
            EXPECT_TRUE(StateOf(Model()) == afterCommand);
        }
    }
    EXPECT_GE(ran, 30);
}

// The report's case: a port's Clear wiring during the press (it asks
// nothing more once confirmed) removes the pressed lamp; the release reads
// no lamp of it.
TEST_F(PressStateTest, APortClearedDuringAPressLeavesTheReleaseNothingToMove)
{
    CBarDlg* panel = GetListPanel();
    ASSERT_NE(panel, nullptr);
    Lay();
    Mouse(WM_MOUSEMOVE, { 3, 5 });
    Mouse(WM_LBUTTONDOWN, { 3, 5 }, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, { 4, 6 }, MK_LBUTTON);
    panel->m_nItemData = static_cast<int>(ITEM_PORT | 1);
    {
        presstest::CRuleUiHost rule;
        rule.answer = IDYES;
        ::SendMessageW(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(ID_PORT_CLEAR_WIRING, 0), 0);
    }
    EXPECT_FALSE(PressUnderWay());
    EXPECT_EQ(Model().GetPort(1).GetCount(), 0);
    Record();
    Mouse(WM_MOUSEMOVE, { 9, 7 }, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, { 9, 7 });
    EXPECT_EQ(Model().GetPort(1).GetCount(), 0);
    EXPECT_EQ(Model().GetPort(0).GetCount(), 4);
    EXPECT_EQ(Walk(), "");
}

} // namespace
