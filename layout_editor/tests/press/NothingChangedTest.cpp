// Gestures and commands of the view that change nothing, given through the
// view's own input messages and commands: Delete and Shift+Delete with no
// lamp to delete, the smooth-line tool on a run already straight and a turn
// of 0 degrees. Each records no step, leaves the modified mark as it was
// and keeps what could be redone.
#include "PressTestSupport.h"

#include <functional>

#include "PannexEditResource.h"

namespace {

using presstest::PressFixture;
using undooracle::LayoutState;
using undooracle::StateOf;

class NothingChangedTest : public PressFixture {
public:
    using PressFixture::Command;
    using PressFixture::m_view;
    using PressFixture::Model;
    using PressFixture::Mouse;
    using PressFixture::MouseClick;
    using PressFixture::SmoothPort0;
    void Key(UINT message, UINT key) { ::SendMessageW(m_view->GetSafeHwnd(), message, key, 1); }
};

struct NoChange {
    const char* name;
    std::function<void(NothingChangedTest&)> run;
};

TEST_F(NothingChangedTest, AGestureThatChangesNothingKeepsTheMarkAndWhatCouldBeRedone)
{
    using T = NothingChangedTest;
    const NoChange rows[] = {
        { "Delete over an empty cell, nothing selected",
            [](T& t) {
                t.Mouse(WM_MOUSEMOVE, { 15, 7 });
                t.Key(WM_KEYDOWN, VK_DELETE);
                t.Key(WM_KEYUP, VK_DELETE);
            } },
        { "Shift+Delete over an empty cell, nothing selected",
            [](T& t) {
                t.Mouse(WM_MOUSEMOVE, { 15, 7 });
                t.Key(WM_KEYDOWN, VK_SHIFT);
                t.Key(WM_KEYDOWN, VK_DELETE);
                t.Key(WM_KEYUP, VK_DELETE);
                t.Key(WM_KEYUP, VK_SHIFT);
            } },
        { "the Delete command over an empty cell",
            [](T& t) {
                t.Mouse(WM_MOUSEMOVE, { 15, 7 });
                t.Command(ID_EDIT_CLEAR);
            } },
        { "smooth line of a run already straight",
            [](T& t) {
                t.SmoothPort0();
                t.Model().ClearSelection();
            } },
        { "a turn of 0 degrees",
            [](T& t) {
                SelectPort(t.Model(), 0);
                t.Mouse(WM_MOUSEMOVE, { 3, 6 });
                t.Command(ID_EDIT_ROTATE);
                t.MouseClick({ 3, 2 }); // the start
                t.MouseClick({ 3, 2 }); // the end, where it started
                t.Model().ClearSelection();
            } },
    };
    for (const NoChange& row : rows) {
        SCOPED_TRACE(row.name);
        Lay();
        GiveRedoTail();
        const LayoutState before = StateOf(Model());
        const int steps = Model().GetStepCount();
        row.run(*this);
        EXPECT_FALSE(PressUnderWay());
        EXPECT_TRUE(StateOf(Model()) == before) << "the layout changed";
        EXPECT_EQ(Model().GetStepCount(), steps) << "a step was recorded or dropped";
        EXPECT_FALSE(Model().IsModified());
        EXPECT_EQ(RedoTailKept(), "");
        EXPECT_EQ(Walk(), "");
    }
}

} // namespace
