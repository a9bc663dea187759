// Every edit the layout view makes with the mouse and keys, with the memory
// of its step running out at each point where the edit makes sure of it in
// turn: the layout, its history and its modified mark stay as they were, no
// press or stroke is left open, the user is told in the words of the other
// commands (lamps not added, not moved, not deleted), and the editor goes
// on working; with the memory there the edit is one step. The table of
// edits names, for each input handler of the view (read from its message
// map), the edits it serves.
#include "PressTestSupport.h"

#include <map>
#include <set>

#include "BarDlg.h"
#include "ControllerEdits.h"
#include "ListPanelResource.h"
#include "PannexDialogsResource.h"
#include "PannexEditResource.h"

namespace {

using presstest::CRuleUiHost;
using presstest::FullState;
using presstest::FullStateOf;
using presstest::PressFixture;
using undooracle::LayoutState;
using undooracle::StateOf;

class MouseEditMemoryTest : public PressFixture {
public:
    // What the table's edits use.
    using PressFixture::Command;
    using PressFixture::Drag;
    using PressFixture::FastRectangle;
    using PressFixture::FloatGrid;
    using PressFixture::Lamp;
    using PressFixture::m_view;
    using PressFixture::Model;
    using PressFixture::Mouse;
    using PressFixture::MouseClick;
    using PressFixture::SmoothPort0;

    void Wiring()
    {
        m_view->m_currentPort = 1;
        m_view->SetEditMode(kModeWire);
    }
    void Key(UINT message, UINT key) { ::SendMessageW(m_view->GetSafeHwnd(), message, key, 1); }
    // Shift or Tab held in the wiring of port 1 over (8, 1), the right or
    // middle button clicked there, and the count given.
    void CountedLine(UINT key, UINT down, UINT up, LPCWSTR count)
    {
        Wiring();
        Mouse(WM_MOUSEMOVE, { 8, 1 });
        Key(WM_KEYDOWN, key);
        presstest::CAnswerDialogs answer([count](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_UNIT_NUMBER, count);
            fwtest::ClickButton(dlg, IDOK);
        });
        Mouse(down, { 8, 1 }, down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON);
        Mouse(up, { 8, 1 });
        EXPECT_EQ(answer.Count(), 1);
        Key(WM_KEYUP, key);
    }
    // A stroke of port 1 from (10, 1) over two more cells, its button still
    // down.
    void StrokeHeld()
    {
        ManualTracing = 1;
        Wiring();
        Mouse(WM_MOUSEMOVE, { 10, 1 });
        Mouse(WM_LBUTTONDOWN, { 10, 1 }, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, { 11, 1 }, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, { 12, 2 }, MK_LBUTTON);
    }
};

// The words of a refusal.
enum class Words { Added = 1118, Moved = 1121, Deleted = 1110 };

struct MouseEdit {
    const char* name;
    Words words;
    std::function<void(MouseEditMemoryTest&)> run;
    // The layout the edit starts from, beyond that of Lay.
    std::function<void(MouseEditMemoryTest&)> prepare = {};
    // The undo steps it makes with the memory there.
    int steps = 1;
};

const std::vector<MouseEdit>& MouseEdits()
{
    using T = MouseEditMemoryTest;
    static const std::vector<MouseEdit> edits = {
        { "click wiring (one lamp)", Words::Added,
            [](T& t) {
                t.Wiring();
                t.MouseClick({ 12, 1 });
            } },
        { "click wiring off the grid's cells (one lamp)", Words::Added,
            [](T& t) {
                AlignToGrid = 0;
                t.Wiring();
                t.MouseClick({ 12, 1 });
            } },
        { "rectangle wiring", Words::Added,
            [](T& t) {
                t.Wiring();
                t.Drag({ 10, 1 }, { 12, 3 });
            } },
        { "manual-tracing stroke", Words::Added,
            [](T& t) {
                t.StrokeHeld();
                t.Mouse(WM_MOUSEMOVE, { 13, 2 }, MK_LBUTTON);
                t.Mouse(WM_LBUTTONUP, { 13, 2 });
            } },
        { "manual-tracing stroke ended by a key", Words::Added,
            [](T& t) {
                t.StrokeHeld();
                t.Key(WM_KEYDOWN, VK_ESCAPE);
                t.Key(WM_KEYUP, VK_ESCAPE);
                t.Mouse(WM_LBUTTONUP, { 12, 2 });
            } },
        { "manual-tracing stroke released with Shift held: the stroke, then a line", Words::Added,
            [](T& t) {
                t.StrokeHeld();
                t.Key(WM_KEYDOWN, VK_SHIFT);
                t.Mouse(WM_MOUSEMOVE, { 15, 2 }, MK_LBUTTON | MK_SHIFT);
                t.Mouse(WM_LBUTTONUP, { 15, 2 }, MK_SHIFT);
                t.Key(WM_KEYUP, VK_SHIFT);
            },
            {}, 2 },
        { "manual-tracing stroke ended by another window taking the mouse", Words::Added,
            [](T& t) {
                t.StrokeHeld();
                ::SendMessageW(t.m_view->GetSafeHwnd(), WM_CAPTURECHANGED, 0,
                    reinterpret_cast<LPARAM>(::GetParent(t.m_view->GetSafeHwnd())));
                ::ReleaseCapture();
            } },
        { "manual-tracing stroke ended by the focus leaving", Words::Added,
            [](T& t) {
                t.StrokeHeld();
                ::SendMessageW(t.m_view->GetSafeHwnd(), WM_KILLFOCUS, 0, 0);
                ::ReleaseCapture();
            } },
        { "Shift + click line", Words::Added,
            [](T& t) {
                t.Wiring();
                t.Mouse(WM_MOUSEMOVE, { 8, 1 });
                t.Key(WM_KEYDOWN, VK_SHIFT);
                t.Mouse(WM_LBUTTONDOWN, { 8, 1 }, MK_LBUTTON | MK_SHIFT);
                t.Mouse(WM_LBUTTONUP, { 8, 1 }, MK_SHIFT);
                t.Key(WM_KEYUP, VK_SHIFT);
            } },
        { "Shift + right button counted line", Words::Added,
            [](T& t) { t.CountedLine(VK_SHIFT, WM_RBUTTONDOWN, WM_RBUTTONUP, L"3"); } },
        { "Shift + middle button counted line", Words::Added,
            [](T& t) { t.CountedLine(VK_SHIFT, WM_MBUTTONDOWN, WM_MBUTTONUP, L"3"); } },
        { "Tab + right button lamps along the line", Words::Added,
            [](T& t) { t.CountedLine(VK_TAB, WM_RBUTTONDOWN, WM_RBUTTONUP, L"4"); } },
        { "insert tool", Words::Added,
            [](T& t) {
                t.m_view->SetEditMode(kModeSelect);
                t.Mouse(WM_MOUSEMOVE, { 3, 5 });
                t.Command(ID_EDIT_INSERT_LAMP);
                t.MouseClick({ 12, 6 });
            } },
        { "move a lamp", Words::Moved,
            [](T& t) {
                t.Drag({ 5, 2 }, { 9, 7 });
            } },
        { "move the selection", Words::Moved,
            [](T& t) {
                SelectPort(t.Model(), 0);
                t.Drag({ 3, 2 }, { 7, 6 });
            } },
        { "rotate tool", Words::Moved,
            [](T& t) {
                // Port 0's lamps about the cell below its second lamp: the
                // first click on that lamp takes the start, the second the
                // turn.
                SelectPort(t.Model(), 0);
                t.Mouse(WM_MOUSEMOVE, { 3, 6 });
                t.Command(ID_EDIT_ROTATE);
                t.MouseClick({ 3, 2 });
                t.Mouse(WM_MOUSEMOVE, { 6, 6 });
                t.MouseClick({ 6, 6 });
            } },
        { "smooth-line tool", Words::Moved, [](T& t) { t.SmoothPort0(); },
            // A bent chain: its third lamp a row lower.
            [](T& t) { ASSERT_TRUE(t.Model().MovePoint(0, 2, T::Lamp(t.Model(), 4, 4))); } },
        { "generated grid dropped", Words::Added,
            [](T& t) {
                t.FloatGrid();
                t.MouseClick({ 12, 6 });
            } },
        { "fast-wiring rectangle", Words::Added,
            [](T& t) {
                t.FastRectangle();
                t.MouseClick({ 12, 1 });
            } },
        { "Delete key", Words::Deleted,
            [](T& t) {
                t.Mouse(WM_MOUSEMOVE, { 5, 2 });
                t.Key(WM_KEYDOWN, VK_DELETE);
                t.Key(WM_KEYUP, VK_DELETE);
            } },
    };
    return edits;
}

// The view's input handlers and the edits each serves; one that edits no
// lamp says what it does instead.
struct InputHandler {
    UINT message;
    std::vector<std::string> edits;
    const char* instead = nullptr;
};

const std::vector<InputHandler>& InputHandlers()
{
    static const std::vector<std::string> releases
        = { "click wiring (one lamp)", "click wiring off the grid's cells (one lamp)", "rectangle wiring",
              "manual-tracing stroke", "manual-tracing stroke released with Shift held: the stroke, then a line",
              "Shift + click line", "insert tool", "move a lamp", "move the selection", "rotate tool",
              "smooth-line tool", "generated grid dropped", "fast-wiring rectangle" };
    static const std::vector<InputHandler> handlers = {
        { WM_MOUSEMOVE, { "manual-tracing stroke" } },
        { WM_LBUTTONDOWN, { "manual-tracing stroke" } },
        { WM_LBUTTONUP, releases },
        { WM_LBUTTONDBLCLK, {}, "selects a port's lamps or closes the floating copy" },
        { WM_RBUTTONDOWN, {}, "starts a pan" },
        { WM_RBUTTONUP, { "Shift + right button counted line", "Tab + right button lamps along the line" } },
        { WM_MBUTTONDOWN, {}, "starts a pan" },
        { WM_MBUTTONUP, { "Shift + middle button counted line" } },
        { WM_MOUSEWHEEL, {}, "zooms" },
        { WM_KEYDOWN, { "manual-tracing stroke ended by a key" } },
        { WM_KEYUP, { "Delete key" } },
        { WM_CAPTURECHANGED, { "manual-tracing stroke ended by another window taking the mouse" } },
        { WM_KILLFOCUS, { "manual-tracing stroke ended by the focus leaving" } },
        { WM_CONTEXTMENU, {}, "shows the view's menu, whose items are commands" },
    };
    return handlers;
}

TEST(PannexMouseEditMemory, EveryInputHandlerOfTheViewHasItsEdits)
{
    const std::set<UINT> handled = pannextest::ViewInputMessages();
    EXPECT_EQ(handled.count(WM_LBUTTONUP), 1u);
    std::set<UINT> listed;
    std::set<std::string> edits;
    for (const MouseEdit& edit : MouseEdits())
        edits.insert(edit.name);
    for (const InputHandler& h : InputHandlers()) {
        listed.insert(h.message);
        EXPECT_EQ(handled.count(h.message), 1u) << "0x" << std::hex << h.message << " is no handler of the view";
        EXPECT_TRUE(!h.edits.empty() || h.instead != nullptr) << h.message;
        for (const std::string& name : h.edits)
            EXPECT_EQ(edits.count(name), 1u) << name << " is no edit of the table";
    }
    for (UINT message : handled)
        EXPECT_EQ(listed.count(message), 1u)
            << "the view's handler of message 0x" << std::hex << message << " is missing from the table";
}

TEST_F(MouseEditMemoryTest, EachMouseEditWhoseMemoryRunsOutChangesNothingAndSaysSo)
{
    // Each language says so.
    for (int lang : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(lang);
        for (Words words : { Words::Added, Words::Moved, Words::Deleted })
            EXPECT_FALSE(GetLangText(L"LAYOUT", static_cast<int>(words)).IsEmpty()) << lang;
    }
    SetLangTextLanguage(1);
    for (const EditMemoryFailure kind : { EditMemoryFailure::Standard, EditMemoryFailure::Framework })
        for (const MouseEdit& edit : MouseEdits()) {
            SetEditMemoryFailureKindForTests(kind);
            int refusals = 0;
            bool done = false;
            // The memory runs out at the first check, then at the second, and
            // so on, until the edit has all it needs; the failure is of the
            // standard library's kind, then of the framework's.
            for (int checks = 0; checks < 32 && !done; ++checks) {
                SCOPED_TRACE(std::string(edit.name) + ", memory for " + std::to_string(checks) + " checks"
                    + (kind == EditMemoryFailure::Framework ? ", the framework's failure" : ""));
                Lay();
                if (edit.prepare) {
                    edit.prepare(*this);
                    Record();
                    Model().SetModified(false);
                }
                GiveRedoTail();
                const LayoutState before = StateOf(Model());
                const int steps = Model().GetStepCount();
                const int current = Model().m_currentStep;
                const CString words = GetLangText(L"LAYOUT", static_cast<int>(edit.words));
                CRuleUiHost ui;
                SetEditMemoryFailureAfterForTests(checks);
                edit.run(*this);
                SetEditMemoryFailureAfterForTests(-1);
                ManualTracing = 0;
                AlignToGrid = 1;
                EXPECT_FALSE(PressUnderWay());
                EXPECT_LT(Model().m_strokeStart, 0);
                if (ui.Asked(words)) {
                    ++refusals;
                    EXPECT_TRUE(StateOf(Model()) == before);
                    EXPECT_EQ(Model().GetStepCount(), steps);
                    EXPECT_EQ(Model().m_currentStep, current);
                    EXPECT_FALSE(Model().IsModified());
                    EXPECT_EQ(RedoTailKept(), "");
                    EXPECT_EQ(Walk(), "");
                    continue;
                }
                // The memory was there: the edit is done, as one step, and what
                // could be redone has gone with it.
                done = true;
                EXPECT_FALSE(StateOf(Model()) == before);
                EXPECT_TRUE(Model().IsModified());
                EXPECT_EQ(Model().GetStepCount(), current + edit.steps);
                if (edit.steps == 1) {
                    Record();
                    EXPECT_EQ(Walk(), "");
                }
                for (const CString& prompt : ui.Prompts())
                    EXPECT_EQ(prompt.Find(L"memory"), -1) << CStringA(prompt).GetString();
            }
            EXPECT_TRUE(done) << edit.name;
            EXPECT_GE(refusals, 1) << edit.name;
        }
    SetEditMemoryFailureKindForTests(EditMemoryFailure::Standard);
    SetLangTextLanguage(2);
}

// Each paste of the list panel, into ports that exist and into ports that
// controllers are added for, and fast wiring that adds controllers, with
// the memory running out at each point in turn (of either kind): the
// layout, its ports, its controllers and its history (what could be redone
// included) are exactly as before and the user is told that nothing was
// added (a target port that could not be emptied: not deleted); with the
// memory there, it is done.
TEST_F(MouseEditMemoryTest, APasteOrFastWiringWhoseMemoryRunsOutTakesBackAllItDid)
{
    using T = MouseEditMemoryTest;
    CBarDlg* panel = GetListPanel();
    ASSERT_NE(panel, nullptr);
    struct Row {
        std::string name;
        bool addsControllers;
        int answer;
        std::function<void(T&)> prepare;
        std::function<void(T&)> run;
    };
    // Ports 0 and 1 copied, the copy a row below the copied lamps (lamps
    // may overlap).
    auto copyBoth = [](T& t) {
        t.m_view->m_settings.m_allowOverlap = 1;
        SelectPort(t.Model(), 0);
        SelectPort(t.Model(), 1);
        t.Command(ID_EDIT_COPY);
        t.m_view->ShowTemplate(false);
        t.Model().ClearSelection();
        t.m_view->m_copyBuffer.m_top += 1;
        t.m_view->m_copyBuffer.m_leastNormY += 1.0 / t.Model().m_height;
    };
    std::vector<Row> rows;
    for (UINT command : { ID_PORT_PASTE, ID_PORT_PASTE_APPEND, ID_PORT_PASTE_CROSS })
        for (int port : { 0, 1 })
            rows.push_back({ "paste command " + std::to_string(command) + " at port " + std::to_string(port), port == 1,
                IDYES, copyBoth, [panel, command, port](T&) {
                    panel->m_nItemData = static_cast<int>(ITEM_PORT | static_cast<DWORD>(port));
                    ::SendMessageW(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
                } });
    rows.push_back({ "fast wiring from a full port: controllers added", true, IDOK,
        [](T& t) {
            t.m_view->m_settings.m_lampsPerPort = 64;
            t.FastRectangle();
            t.m_view->m_fastLampsPerPort = 2;
        },
        [](T& t) {
            t.MouseClick({ 12, 1 });
        } });

    const CString added = GetLangText(L"LAYOUT", static_cast<int>(Words::Added));
    const CString deleted = GetLangText(L"LAYOUT", static_cast<int>(Words::Deleted));
    for (const EditMemoryFailure kind : { EditMemoryFailure::Standard, EditMemoryFailure::Framework })
        for (const Row& row : rows) {
            SetEditMemoryFailureKindForTests(kind);
            int refusals = 0;
            bool done = false;
            for (int checks = 0; checks < 64 && !done; ++checks) {
                SCOPED_TRACE(row.name + ", memory for " + std::to_string(checks) + " checks"
                    + (kind == EditMemoryFailure::Framework ? ", the framework's failure" : ""));
                Lay();
                m_view->m_settings.m_portsPerController = 4;
                row.prepare(*this);
                GiveRedoTail();
                const FullState before = FullStateOf(*m_view, Model());
                const int steps = Model().GetStepCount();
                CRuleUiHost ui;
                ui.answer = row.answer;
                SetEditMemoryFailureAfterForTests(checks);
                row.run(*this);
                SetEditMemoryFailureAfterForTests(-1);
                EXPECT_FALSE(PressUnderWay());
                for (const CString& prompt : ui.Prompts())
                    EXPECT_EQ(prompt.Find(L"bad_alloc"), -1) << CStringA(prompt).GetString();
                if (ui.Asked(added) || ui.Asked(deleted)) {
                    ++refusals;
                    EXPECT_TRUE(FullStateOf(*m_view, Model()) == before);
                    EXPECT_FALSE(Model().IsModified());
                    EXPECT_EQ(panel->GetView(), m_view);
                    EXPECT_EQ(Model().GetStepCount(), steps);
                    EXPECT_EQ(RedoTailKept(), "");
                    EXPECT_EQ(Walk(), "");
                    continue;
                }
                done = true;
                const FullState after = FullStateOf(*m_view, Model());
                EXPECT_FALSE(after.layout == before.layout);
                EXPECT_TRUE(Model().IsModified());
                if (row.addsControllers) {
                    EXPECT_GT(Model().GetPortCount(), 2);
                    EXPECT_GT(after.controllers.size(), before.controllers.size());
                    EXPECT_EQ(after.controllerCount, static_cast<int>(after.controllers.size()));
                } else {
                    EXPECT_EQ(Model().GetPortCount(), 2);
                    Record();
                    EXPECT_EQ(Walk(), "");
                }
            }
            EXPECT_TRUE(done) << row.name;
            EXPECT_GE(refusals, 1) << row.name;
        }
    SetEditMemoryFailureKindForTests(EditMemoryFailure::Standard);
}

} // namespace
