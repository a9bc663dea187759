// Undo history: step sequences, the redo tail, multi-port steps, and the
// limits of 5120 steps and 5120 commands.
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "EditTestUtil.h"
#include "LayoutAddPoints.h"
#include "LayoutEditCommands.h"
#include "LayoutSelection.h"
#include "PortOrderEdits.h"

namespace {

// Three single-lamp adds give three steps, one command each; two undos and one redo leave the
// third step, the add at (2,0), as the only redoable step. The new add then replaces it, so the
// step count stays 3 rather than growing to 4.
TEST_F(EditTest, ThreeAddsTwoUndosOneRedoThenANewAddKillsTheRedoTail)
{
    for (int x = 0; x < 3; ++x)
        ASSERT_EQ(1, AddPointToPort(m_layout, 0, false, Lamp(x, 0)));
    EXPECT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(m_layout.RedoStep());
    EXPECT_EQ((CellList { { 0, 0 }, { 1, 0 } }), Cells(m_layout.GetPort(0)));
    // GetStepCount includes the redo tail: three steps are kept while m_currentStep is 2.
    EXPECT_EQ(3, m_layout.GetStepCount());
    EXPECT_EQ(2, m_layout.m_currentStep);

    ASSERT_EQ(1, AddPointToPort(m_layout, 0, false, Lamp(5, 5)));
    // The undone add of (2,0) is gone and the add of (5,5) takes its place, so there are still 3
    // steps and 3 commands, and nothing is left to redo.
    EXPECT_EQ(3, m_layout.GetStepCount());
    EXPECT_EQ(3, m_layout.GetCommandCount());
    EXPECT_FALSE(m_layout.RedoStep());
    EXPECT_EQ((CellList { { 0, 0 }, { 1, 0 }, { 5, 5 } }), Cells(m_layout.GetPort(0)));

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_layout.UndoStep());
    EXPECT_FALSE(m_layout.UndoStep());
    EXPECT_EQ(0, m_layout.GetPort(0).GetCount());
    // Undoing every step moves the command cursor back to 0 along with the step cursor.
    EXPECT_EQ(0, m_layout.m_commandCursor);
}

// A rectangle delete that reaches two ports records a single step that holds one command per port
// touched.
TEST_F(EditTest, UndoOfATwoPortDeletionRestoresEveryIndex)
{
    Put(m_layout, 1, { { 0, 0 }, { 5, 5 }, { 1, 0 }, { 2, 0 }, { 5, 6 } });
    Put(m_layout, 4, { { 5, 5 }, { 9, 9 }, { 5, 6 }, { 6, 6 } });
    const std::vector<CLPoint> port1 = Snapshot(m_layout.GetPort(1));
    const std::vector<CLPoint> port4 = Snapshot(m_layout.GetPort(4));

    // Cells (5,5) and (5,6) go from port 1 (the lower number); (6,6) from port 4.
    EXPECT_EQ(3, m_layout.DeletePointsInRect(5, 5, 7, 7));
    EXPECT_EQ((CellList { { 0, 0 }, { 1, 0 }, { 2, 0 } }), Cells(m_layout.GetPort(1)));
    // Port 4 loses only (6,6): its (5,5) and (5,6) stay, because those cells were taken from port
    // 1.
    EXPECT_EQ((CellList { { 5, 5 }, { 9, 9 }, { 5, 6 } }), Cells(m_layout.GetPort(4)));
    ASSERT_EQ(1, m_layout.GetStepCount());
    // One step, two commands: one for port 1 and one for port 4.
    EXPECT_EQ(2, m_layout.GetCommandCount());
    EXPECT_NE(nullptr, dynamic_cast<CDelCommand*>(m_layout.m_commands[0]));

    // Undo is checked against the full snapshots taken before the delete, so each lamp must return
    // in its old order, not just to its old cell.
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(SamePoints(m_layout.GetPort(1), port1));
    EXPECT_TRUE(SamePoints(m_layout.GetPort(4), port4));
    ASSERT_TRUE(m_layout.RedoStep());
    EXPECT_EQ((CellList { { 5, 5 }, { 9, 9 }, { 5, 6 } }), Cells(m_layout.GetPort(4)));
}

// Steps that could be redone go only with a step that changes the layout:
// a preview, or an edit that is refused or places nothing, keeps them.
TEST_F(EditTest, PreviewsAndEditsThatChangeNothingKeepTheRedoTail)
{
    // Each row is an action that must leave ports 0 and 1 and the redo tail untouched; run returns
    // 0 when the action behaved as the row expects, so any other value fails the row.
    struct Row {
        const char* name;
        std::function<int(CLayoutData&)> run; // what it reports it did
    };
    // The preview rows write into this buffer rather than into the layout.
    std::vector<CLPoint> preview;
    const Row rows[] = {
        { "line preview",
            [&](CLayoutData& l) { return AddLineOfPoints(l, 0, true, 0, &preview, Lamp(9, 3)) > 0 ? 0 : -1; } },
        { "rectangle preview",
            [&](CLayoutData& l) {
                // A preview that shows something maps to 0; one that shows nothing maps to -1 and
                // fails the row.
                return AddRectangleWiring(l, 0, 0, 0, 0, true, &preview, 10, 10, 12, 12) > 0 ? 0 : -1;
            } },
        { "rotation preview",
            [&](CLayoutData& l) {
                SelectPort(l, 0);
                const bool shown = l.RotateSelection(&preview, 90, Lamp(2, 2));
                l.ClearSelection();
                return shown ? 0 : -1;
            } },
        { "click on a used cell", [](CLayoutData& l) { return AddPointToPort(l, 0, false, Lamp(7, 7)); } },
        { "click off the grid", [](CLayoutData& l) { return AddPointToPort(l, 0, false, Lamp(40, 3)); } },
        { "line onto the last lamp's cell",
            [](CLayoutData& l) { return AddLineOfPoints(l, 0, false, 0, nullptr, Lamp(3, 3)); } },
        { "counted line of no lamp",
            [](CLayoutData& l) { return AddLineOfPoints(l, 0, false, 5, nullptr, Lamp(5, 3)); } },
        { "lamps along a line of no length",
            [](CLayoutData& l) { return AddPointsAlongLine(l, 0, false, 3, Lamp(3, 3)); } },
        { "rectangle over used cells only",
            [](CLayoutData& l) { return AddRectangleWiring(l, 0, 0, 0, 0, false, nullptr, 7, 7, 8, 8); } },
        { "rectangle off the grid",
            [](CLayoutData& l) { return AddRectangleWiring(l, 0, 0, 0, 0, false, nullptr, 40, 1, 44, 3); } },
        { "stroke started on a used cell",
            [](CLayoutData& l) { return BeginPointStroke(l, 0, false, Lamp(7, 7)) > 0 ? 1 : 0; } },
        { "insert off the grid", [](CLayoutData& l) { return InsertPointAt(l, 0, Lamp(40, 3), 0); } },
        { "a joined step that records nothing",
            [](CLayoutData& l) {
                // The click lands on (7,7), which port 1 already holds, so the joined step ends
                // with this scope without recording anything.
                CJoinedStep step(l);
                return AddPointToPort(l, 0, false, Lamp(7, 7));
            } },
        { "a joined step taken back before it recorded",
            [](CLayoutData& l) {
                CJoinedStep step(l);
                // The take-back comes before any part has been recorded.
                step.TakeBack();
                return 0;
            } },
        { "a joined step of two parts taken back",
            [](CLayoutData& l) {
                CJoinedStep step(l);
                // Both parts are added, to ports 0 and 1, and then taken back. The checks after
                // run compare both ports with their snapshots, so the take-back must remove both
                // lamps without recording a step.
                const int added = AddPointToPort(l, 0, false, Lamp(9, 9)) + AddPointToPort(l, 1, false, Lamp(10, 9));
                step.TakeBack();
                return added == 2 ? 0 : -1;
            } },
        { "a joined step whose second part finds no memory",
            [](CLayoutData& l) {
                CJoinedStep step(l);
                AddPointToPort(l, 0, false, Lamp(9, 9));
                // The second add should throw std::bad_alloc; the catch then takes back the first
                // part. If nothing is thrown, failed stays -1 and the row fails.
                SetEditMemoryFailureForTests(true);
                int failed = -1;
                try {
                    AddPointToPort(l, 1, false, Lamp(10, 9));
                } catch (const std::bad_alloc&) {
                    step.TakeBack();
                    failed = 0;
                }
                // The failure switch is turned off again so that the next row's setup can
                // allocate.
                SetEditMemoryFailureForTests(false);
                return failed;
            } },
        { "a stroke taken back",
            [](CLayoutData& l) {
                // A stroke from (9,9) to (10,9) lays two lamps; taking it back must remove both
                // without recording a step.
                const int lamps
                    = BeginPointStroke(l, 0, false, Lamp(9, 9)) + ContinuePointStroke(l, false, Lamp(10, 9), 0);
                TakeBackPointStroke(l, 0);
                return lamps == 2 ? 0 : -1;
            } },
        { "a stroke whose step finds no memory",
            [](CLayoutData& l) {
                // The stroke's step is recorded at EndPointStroke (see the stroke row of the next
                // test), so the memory failure is raised there, after the first lamp is already
                // down.
                BeginPointStroke(l, 0, false, Lamp(9, 9));
                SetEditMemoryFailureForTests(true);
                int failed = -1;
                try {
                    EndPointStroke(l, Lamp(9, 9), 0);
                } catch (const std::bad_alloc&) {
                    TakeBackPointStroke(l, 0);
                    failed = 0;
                }
                SetEditMemoryFailureForTests(false);
                return failed;
            } },
        { "a delete on a cell without a lamp", [](CLayoutData& l) { return l.DeletePointsInRect(20, 12, 21, 13); } },
        { "a delete without a selection", [](CLayoutData& l) { return l.DeleteSelection(); } },
        { "a straighten of a straight run",
            [](CLayoutData& l) { return l.StraightenPointRange(2, CPoint(0, 5), CPoint(2, 5)) ? 1 : 0; } },
        { "a turn by 0 degrees",
            [](CLayoutData& l) {
                // A turn of 0 degrees moves no lamp, so RotateSelection must report false.
                SelectPort(l, 2);
                const bool turned = l.RotateSelection(nullptr, 0, Lamp(1, 5));
                l.ClearSelection();
                return turned ? 1 : 0;
            } },
        { "a reverse of a run that reads the same backwards",
            [](CLayoutData& l) {
                // Port 5 holds (4,9), (5,9), (4,9), which reads the same either way round, so a
                // reversal changes nothing and must report 0.
                return ReverseLampRuns(l, { { 5, 1, 3 } });
            } },
        { "a swap of two alike ports",
            [](CLayoutData& l) {
                // Ports 6 and 7 are both empty in this setup, so swapping them changes nothing.
                return SwapPortPairs(l, { { 6, 7 } });
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh fixture. Port 1 holds the used cell (7,7), port 2 holds a
        // straight run, and port 5 holds the run that reads the same backwards.
        SetUp();
        Put(m_layout, 1, { { 7, 7 } });
        Put(m_layout, 0, { { 2, 2 } });
        Put(m_layout, 2, { { 0, 5 }, { 1, 5 }, { 2, 5 } });
        Put(m_layout, 5, { { 4, 9 }, { 5, 9 }, { 4, 9 } });
        // After the undo below, (3,3) is port 0's last lamp, which the "line onto the last lamp's
        // cell" row aims at.
        ASSERT_EQ(1, AddPointToPort(m_layout, 0, false, Lamp(3, 3)));
        ASSERT_EQ(1, AddPointToPort(m_layout, 0, false, Lamp(4, 4)));
        // Two adds and one undo leave 2 steps with m_currentStep at 1; the add of (4,4) is the
        // redo tail each row must keep.
        ASSERT_TRUE(m_layout.UndoStep());
        ASSERT_EQ(2, m_layout.GetStepCount());
        const std::vector<CLPoint> before = Snapshot(m_layout.GetPort(0));

        const std::vector<CLPoint> others = Snapshot(m_layout.GetPort(1));
        EXPECT_EQ(row.run(m_layout), 0);
        EXPECT_TRUE(SamePoints(m_layout.GetPort(0), before));
        EXPECT_TRUE(SamePoints(m_layout.GetPort(1), others));
        EXPECT_EQ(1, m_layout.m_currentStep);
        EXPECT_EQ(2, m_layout.GetStepCount());
        // The kept tail must still redo, bringing back (4,4) after (2,2) and (3,3).
        ASSERT_TRUE(m_layout.RedoStep());
        EXPECT_EQ((CellList { { 2, 2 }, { 3, 3 }, { 4, 4 } }), Cells(m_layout.GetPort(0)));
    }
}

// An edit that changes the layout drops them, whichever way it records:
// one step, a stroke's first lamp, a joined step.
TEST_F(EditTest, AnEditThatChangesTheLayoutDropsTheRedoTail)
{
    // Each row makes a real change after one undo; that change must replace the undone add of
    // (4,4).
    struct Row {
        const char* name;
        std::function<void(CLayoutData&)> run;
    };
    const Row rows[] = {
        { "a click", [](CLayoutData& l) { EXPECT_EQ(1, AddPointToPort(l, 0, false, Lamp(9, 9))); } },
        { "a stroke, once its step is recorded",
            [](CLayoutData& l) {
                EXPECT_EQ(1, BeginPointStroke(l, 0, false, Lamp(9, 9)));
                // Only the end of the stroke records its step; the begin lays the lamp.
                EXPECT_TRUE(EndPointStroke(l, Lamp(9, 9), 0));
            } },
        { "a joined step of two parts",
            [](CLayoutData& l) {
                CJoinedStep step(l);
                EXPECT_EQ(1, AddPointToPort(l, 0, false, Lamp(9, 9)));
                EXPECT_EQ(1, AddPointToPort(l, 1, false, Lamp(10, 9)));
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Put(m_layout, 0, { { 2, 2 } });
        ASSERT_EQ(1, AddPointToPort(m_layout, 0, false, Lamp(3, 3)));
        ASSERT_EQ(1, AddPointToPort(m_layout, 0, false, Lamp(4, 4)));
        ASSERT_TRUE(m_layout.UndoStep());
        row.run(m_layout);
        EXPECT_EQ(2, m_layout.GetStepCount());
        // The new step replaces the undone one, so there are still 2 steps and the cursor is at
        // the end.
        EXPECT_EQ(2, m_layout.m_currentStep);
        EXPECT_FALSE(m_layout.RedoStep());
        // One undo takes back the whole new step, including both parts of a joined step, which is
        // why port 1 must end up empty.
        ASSERT_TRUE(m_layout.UndoStep());
        EXPECT_EQ((CellList { { 2, 2 }, { 3, 3 } }), Cells(m_layout.GetPort(0)));
        EXPECT_EQ(0, m_layout.GetPort(1).GetCount());
    }
}

// Port insertion clears the undo history. After the insertion, the lamp added to port 0 is found
// at port 8, and there is nothing left to undo that could move it back.
TEST_F(EditTest, RestructuringPortsEmptiesTheHistory)
{
    ASSERT_EQ(1, AddPointToPort(m_layout, 0, false, Lamp(0, 0)));
    CControllerList controllers;
    controllers.Add(8);
    ASSERT_TRUE(m_layout.InsertPorts(0, 1, 8, 256, kPortModeControllers, controllers, CString(L"RGB"), 0));
    EXPECT_FALSE(m_layout.UndoStep());
    EXPECT_EQ(1, m_layout.GetPort(8).GetCount());
}

// Counts the history's objects still alive.
int g_liveCommands = 0;

// A command that does nothing on Redo, Undo or Release and only counts its live instances. The
// count therefore falls only when the history destroys a command.
class LiveCommand : public ICLCommand {
public:
    LiveCommand() { ++g_liveCommands; }
    ~LiveCommand() override { --g_liveCommands; }
    void Redo() override { }
    void Undo() override { }
    void Release() override { }
};

// Lamp i goes to port i % 8 at cell (i % 32, i / 32 % 16). Of the 5125 single-command steps, the
// oldest five fall out, so 5120 steps and 5120 commands are kept.
TEST_F(EditTest, FullHistoryDropsTheOldestSteps)
{
    m_layout.ResetPorts(8, 3072, CString(L"RGB"), 0);
    // 5125 single-lamp adds: the first five steps fall out of the history.
    for (int i = 0; i < kMaxUndoSteps + 5; ++i)
        ASSERT_EQ(1, AddPointToPort(m_layout, i % 8, true, Lamp(i % 32, i / 32 % 16)));
    EXPECT_EQ(kMaxUndoSteps, m_layout.GetStepCount());
    EXPECT_EQ(kMaxUndoCommands, m_layout.GetCommandCount());
    EXPECT_EQ(kMaxUndoSteps, m_layout.m_currentStep);
    int undone = 0;
    while (m_layout.UndoStep())
        ++undone;
    // Exactly 5120 undos succeed; the five dropped adds can't be undone.
    EXPECT_EQ(kMaxUndoSteps, undone);
    int left = 0;
    for (int p = 0; p < 8; ++p)
        left += m_layout.GetPort(p).GetCount();
    // The five lamps that remain are adds 0 to 4, at (0,0) to (4,0) in ports 0 to 4. Port 5 is
    // empty because add 5 was undone.
    EXPECT_EQ(5, left);
    EXPECT_EQ((CellList { { 0, 0 } }), Cells(m_layout.GetPort(0)));
    EXPECT_EQ((CellList { { 4, 0 } }), Cells(m_layout.GetPort(4)));
    EXPECT_EQ(0, m_layout.GetPort(5).GetCount());
}

TEST_F(EditTest, StepOfManyCommandsPushesOutAsManyOldSteps)
{
    g_liveCommands = 0;
    // This gives 5000 steps of one command each.
    for (int i = 0; i < 5000; ++i)
        m_layout.RecordStep({ new LiveCommand });
    std::vector<ICLCommand*> big;
    for (int i = 0; i < 300; ++i)
        big.push_back(new LiveCommand);
    // A step of 300 commands brings the total to 5300. The oldest 180 single-command steps are
    // dropped to get back to 5120 commands, which leaves 5000 − 180 + 1 = 4821 steps.
    m_layout.RecordStep(big);
    EXPECT_EQ(5000 - 180 + 1, m_layout.GetStepCount());
    EXPECT_EQ(kMaxUndoCommands, m_layout.GetCommandCount());
    // The dropped commands were destroyed, not just unlinked: exactly 5120 are still alive.
    EXPECT_EQ(kMaxUndoCommands, g_liveCommands);

    // A step larger than the whole history cannot be kept at all.
    std::vector<ICLCommand*> huge;
    for (int i = 0; i < kMaxUndoCommands + 1; ++i)
        huge.push_back(new LiveCommand);
    // A single step of 5121 commands can't fit at all: the history ends up empty, and every
    // command, old and new, is destroyed.
    m_layout.RecordStep(huge);
    EXPECT_EQ(0, m_layout.GetStepCount());
    EXPECT_EQ(0, g_liveCommands);

    m_layout.RecordStep({ new LiveCommand });
    // Clearing the history destroys whatever commands it still holds.
    m_layout.ClearUndoHistory();
    EXPECT_EQ(0, g_liveCommands);
}

TEST_F(EditTest, ANewDeleteAfterAnUndoCopiesIntoTheDroppedStepsBuffers)
{
    // Port 2 holds 100 lamps. The delete below over y 0 to 2 removes the 50 lamps that come first
    // in the port's order.
    Put(m_layout, 2, Block(0, 0, 25, 4));
    const std::vector<CLPoint> before = Snapshot(m_layout.GetPort(2));
    const CLPoint* chain = m_layout.GetPort(2).GetPoints();

    ASSERT_EQ(50, m_layout.DeletePointsInRect(0, 0, 32, 2));
    // The address of the delete step's own copy buffer is kept so that its reuse can be checked
    // later.
    const CLPoint* copies = dynamic_cast<CDelCommand&>(*m_layout.m_commands[0]).GetPoints().data();
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(SamePoints(m_layout.GetPort(2), before));
    // Undo puts the lamps back into the same chain rather than a new allocation.
    EXPECT_EQ(chain, m_layout.GetPort(2).GetPoints()); // put back in place

    // The new delete takes its copies before the step it replaces goes
    // (a delete that finds no memory keeps what could be redone); that
    // step's buffers are kept for the copies of the next one.
    ASSERT_EQ(50, m_layout.DeletePointsInRect(0, 2, 32, 4));
    ASSERT_EQ(1, m_layout.GetCommandCount());
    const auto& again = dynamic_cast<CDelCommand&>(*m_layout.m_commands[0]);
    // The new step holds the last 50 lamps, and the port keeps the first 50.
    EXPECT_EQ(Cells(std::vector<CLPoint>(before.begin() + 50, before.end())), Cells(again.GetPoints()));
    EXPECT_EQ(Cells(std::vector<CLPoint>(before.begin(), before.begin() + 50)), Cells(m_layout.GetPort(2)));
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(SamePoints(m_layout.GetPort(2), before));
    ASSERT_EQ(50, m_layout.DeletePointsInRect(0, 0, 32, 2));
    ASSERT_EQ(1, m_layout.GetCommandCount());
    // Repeating the first delete gives its copies the same buffer address as before, so the
    // dropped step's buffer was reused.
    EXPECT_EQ(copies, dynamic_cast<CDelCommand&>(*m_layout.m_commands[0]).GetPoints().data());
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(SamePoints(m_layout.GetPort(2), before));

    // Every lamp: the chain goes to the step, and its undo gives the port
    // room from the spare buffers.
    ASSERT_EQ(100, m_layout.DeletePointsInRect(0, 0, 32, 16));
    EXPECT_EQ(0, m_layout.GetPort(2).GetCount());
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(SamePoints(m_layout.GetPort(2), before));
    ASSERT_TRUE(m_layout.RedoStep());
    EXPECT_EQ(0, m_layout.GetPort(2).GetCount());
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(SamePoints(m_layout.GetPort(2), before));

    EXPECT_GT(m_layout.Spares().GetCount(), 0u);
    // The spare buffers are kept, but never more than 65536 lamps' worth of CLPoint plus int.
    EXPECT_LE(m_layout.Spares().GetBytes(), 65536 * (sizeof(CLPoint) + sizeof(int)));
    m_layout.ClearUndoHistory();
    EXPECT_EQ(0u, m_layout.Spares().GetBytes());
}

TEST_F(EditTest, UndoneDeleteOfAWholePortSurvivesChangesMadeOutsideTheHistory)
{
    // A delete of every lamp of port 2, undone; then a change that records
    // no step; then redo and undo again. Redo and undo work from the step's
    // own lamps as they were when it was recorded.
    const CellList cells { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 1 } };
    const CellList reversed { { 3, 1 }, { 2, 0 }, { 1, 0 }, { 0, 0 } };
    // port3AfterRedo is the expected contents of port 3 after the redo; port2AfterUndo is the
    // expected contents of port 2 after the second undo.
    struct Case {
        const char* name;
        std::function<void(CLayoutData&)> change;
        CellList port3AfterRedo;
        CellList port2AfterUndo;
    };
    const Case cases[] = {
        { "nothing", [](CLayoutData&) {}, {}, cells },
        { "a lamp's flag", [](CLayoutData& layout) { layout.GetPort(2).EditPoint(1).m_masked = 1; }, {}, cells },
        { "a reversed run", [](CLayoutData& layout) { ReversePointRange(1, 4, layout.GetPort(2)); }, {}, reversed },
        { "ports swapped", [](CLayoutData& layout) { layout.SwapPorts(2, 3); }, cells, cells },
        { "lamps thinned out", [](CLayoutData& layout) { layout.GetPort(2).ThinOut(3); }, {}, cells },
    };
    for (const Case& c : cases) {
        // Each case starts from 8 empty ports of 256, so cases share no lamps or history.
        m_layout.ResetPorts(8, 256, CString(L"RGB"), 0);
        Put(m_layout, 2, cells);
        const std::vector<CLPoint> before = Snapshot(m_layout.GetPort(2));
        ASSERT_EQ(4, m_layout.DeletePointsInRect(0, 0, 32, 16)) << c.name;
        ASSERT_TRUE(m_layout.UndoStep()) << c.name;
        EXPECT_TRUE(SamePoints(m_layout.GetPort(2), before)) << c.name;
        // The change is made outside the history, between the undo and the redo.
        c.change(m_layout);
        ASSERT_TRUE(m_layout.RedoStep()) << c.name;
        EXPECT_EQ(0, m_layout.GetPort(2).GetCount()) << c.name;
        // Only the ports-swapped case expects lamps in port 3: the four lamps moved there with the
        // swap, and the redo leaves them in place.
        EXPECT_EQ(c.port3AfterRedo, Cells(m_layout.GetPort(3))) << c.name;
        ASSERT_TRUE(m_layout.UndoStep()) << c.name;
        EXPECT_EQ(c.port2AfterUndo, Cells(m_layout.GetPort(2))) << c.name;
        // Even after the lamp's flag was set, every lamp comes back unmasked, because undo
        // restores the step's recorded lamps.
        for (int i = 0; i < m_layout.GetPort(2).GetCount(); ++i)
            EXPECT_EQ(0, m_layout.GetPort(2).GetPoint(i).m_masked) << c.name;
    }
}

TEST_F(EditTest, UndoingADeleteOfAWholePortGivesTheChainBackWithoutACopy)
{
    // Port 2 holds 30 lamps along row 3, and the delete below removes every one of them.
    Put(m_layout, 2, Block(0, 3, 30, 4));
    const std::vector<CLPoint> before = Snapshot(m_layout.GetPort(2));
    const CLPoint* chain = m_layout.GetPort(2).GetPoints();
    ASSERT_EQ(30, m_layout.DeletePointsInRect(0, 0, 32, 16));
    // Two rounds of undo and redo: each undo must hand back the very same chain, not a copy.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(m_layout.UndoStep());
        EXPECT_EQ(chain, m_layout.GetPort(2).GetPoints()) << round;
        EXPECT_TRUE(SamePoints(m_layout.GetPort(2), before)) << round;
        ASSERT_TRUE(m_layout.RedoStep());
        EXPECT_EQ(0, m_layout.GetPort(2).GetCount()) << round;
    }
    ASSERT_TRUE(m_layout.UndoStep());
    // A new edit drops the undone step: the port keeps the chain as its own.
    ASSERT_EQ(1, m_layout.DeletePointsInRect(0, 3, 1, 4));
    EXPECT_EQ(chain, m_layout.GetPort(2).GetPoints());
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(SamePoints(m_layout.GetPort(2), before));
}

} // namespace
