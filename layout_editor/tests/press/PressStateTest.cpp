// What a press in the layout view keeps (the lamp hit and its port, the
// selection it drags, the floating copy, a stroke, the wiring preview, the
// grid or rectangle about to be dropped) meets a key or a shortcut before
// its release. In every edit mode of the view and for every key the view
// takes itself, every shortcut of the program (its accelerators) and the
// arrows: a key or command that acts ends the press first, and its release
// then does nothing more; a key that leaves the press (Shift, Ctrl, Tab,
// the zoom keys, the arrows) leaves the gesture as it was without it. The
// undo history is walked after each case.
#include "PressTestSupport.h"

#include <set>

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
    // Every key ends this gesture's work (a stroke ends with any key).
    bool endsWithAnyKey = false;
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
            { 10, 1 }, { 11, 1 }, { 13, 2 }, true },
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
            if (ended || (g.endsWithAnyKey && key.expect != Expect::Command)) {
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

} // namespace
