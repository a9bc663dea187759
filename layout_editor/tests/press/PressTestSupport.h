// Test support of the press, mark and memory tests: the running editor on a
// small layout of lamps, driven through the view's own input messages, the
// frame's commands and the program's shortcuts; a prompt host that answers
// by a rule and keeps what was asked; and the undo oracle walked through
// the frame's Undo and Redo.
#pragma once

#include "EditWindowFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LayoutAddPoints.h"
#include "LayoutEditCommands.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "PannexEditResource.h"
#include "PannexResource.h"
#include "UndoOracle.h"

namespace presstest {

// Answers every prompt by a rule instead of a script, for tables whose rows
// prompt in ways the test does not foresee one by one: message boxes with
// `answer` (IDCANCEL by default), open dialogs with the first file of
// `openFiles` whose extension the filter offers, everything else cancelled.
// Every prompt is kept, in order.
class CRuleUiHost : public CUiHost {
public:
    CRuleUiHost()
        : m_previous(AfxSetUiHost(this))
    {
    }
    ~CRuleUiHost() override { AfxSetUiHost(m_previous); }
    CRuleUiHost(const CRuleUiHost&) = delete;
    CRuleUiHost& operator=(const CRuleUiHost&) = delete;

    int MessageBox(HWND, LPCTSTR text, LPCTSTR, UINT type) override
    {
        m_asked.push_back(text);
        const UINT buttons = type & MB_TYPEMASK;
        if (buttons == MB_OK)
            return IDOK;
        if (buttons == MB_YESNO && answer == IDCANCEL)
            return IDNO;
        return answer;
    }
    BOOL FileDialog(CFileDialogRequest& request) override
    {
        m_asked.push_back(CString(request.bOpen ? L"FileOpen: " : L"FileSave: ") + request.strFilter);
        if (!request.bOpen)
            return FALSE;
        for (const CString& path : openFiles) {
            const CString extension = path.Mid(path.ReverseFind(L'.'));
            if (request.strFilter.Find(L"*" + extension) >= 0) {
                request.results = { path };
                return TRUE;
            }
        }
        return FALSE;
    }
    BOOL PickFolder(HWND, LPCTSTR, CString&) override { return FALSE; }
    BOOL PickColor(HWND, COLORREF&, DWORD) override { return FALSE; }
    BOOL PickFont(HWND, LOGFONT&, COLORREF&, DWORD) override { return FALSE; }
    BOOL ShellOpen(HWND, LPCTSTR, LPCTSTR, LPCTSTR, int) override { return FALSE; }
    BOOL StartProcess(const CProcessRequest&, DWORD*) override { return FALSE; }

    // Whether a prompt so far holds the text.
    bool Asked(const CString& text) const
    {
        for (const CString& asked : m_asked)
            if (!text.IsEmpty() && asked.Find(text) >= 0)
                return true;
        return false;
    }
    void Forget() { m_asked.clear(); }
    const std::vector<CString>& Prompts() const { return m_asked; }

    int answer = IDCANCEL;
    std::vector<CString> openFiles;

private:
    std::vector<CString> m_asked;
    CUiHost* m_previous;
};

// The layout, its ports and controllers, and where the wiring goes on.
struct FullState {
    undooracle::LayoutState layout;
    std::vector<WORD> controllers;
    int controllerCount = 0;
    int currentPort = 0;
    bool operator==(const FullState&) const = default;
};

inline FullState FullStateOf(CPannexView& view, const CLayoutData& model)
{
    FullState state { undooracle::StateOf(model), {}, view.m_settings.m_controllerCount, view.m_currentPort };
    for (INT_PTR c = 0; c < view.m_settings.m_controllers.GetSize(); ++c)
        state.controllers.push_back(view.m_settings.m_controllers.GetAt(c));
    return state;
}

// Answers every modal dialog that comes while it lives, as the dialog opens
// (before it shows: a dialog shown here waits for activations this test
// session does not give).
class CAnswerDialogs {
public:
    explicit CAnswerDialogs(std::function<void(CDialog&)> answer)
        : m_answer(std::move(answer))
    {
        AfxSetDialogInitHook([this](CDialog& live) {
            if (!live.IsModal())
                return;
            ++m_count;
            m_answer(live);
        });
    }
    ~CAnswerDialogs() { AfxSetDialogInitHook(nullptr); }
    CAnswerDialogs(const CAnswerDialogs&) = delete;
    CAnswerDialogs& operator=(const CAnswerDialogs&) = delete;
    int Count() const { return m_count; }

private:
    std::function<void(CDialog&)> m_answer;
    int m_count = 0;
};

// The editor of PannexEditWindowTest (a 20 x 10 layout, 10 pixels a cell)
// with lamps: port 0 on cells (2, 2) to (5, 2), port 1 on (2, 5), (3, 5)
// and, as the one step of the history, (8, 8).
class PressFixture : public pannextest::PannexEditWindowTest {
protected:
    void TearDown() override
    {
        SetEditMemoryFailureAfterForTests(-1);
        SetEditMemoryFailureKindForTests(EditMemoryFailure::Standard);
        ManualTracing = 0;
        AlignToGrid = 1;
        LayoutLock = 0;
        pannextest::SetCtrl(false);
        PannexEditWindowTest::TearDown();
    }

    static CLPoint Lamp(const CLayoutData& model, int x, int y)
    {
        CLPoint lamp(x, y);
        lamp.m_normX = (x + 0.5) / model.m_width;
        lamp.m_normY = (y + 0.5) / model.m_height;
        return lamp;
    }
    void Lay()
    {
        // A menu the view would show is no gesture of these tests: it is
        // not waited on.
        m_view->m_trackMenu = [](CMenu&, CPoint) { ADD_FAILURE() << "the view showed a menu"; };
        pannextest::SetCtrl(false);
        ManualTracing = 0;
        AlignToGrid = 1;
        LayoutLock = 0;
        m_view->m_measureArmed = 0;
        m_view->m_measureClicks = 0;
        m_view->SetEditMode(kModeSelect);
        m_view->ShowTemplate(false);
        CLayoutData& model = Model();
        model.m_width = 20;
        model.m_height = 10;
        ASSERT_TRUE(model.ResetPorts(2, 64, L"RGB", 0));
        m_view->m_settings.SetControllers(1, 2);
        auto put = [&](int port, std::initializer_list<CPoint> cells) {
            for (const CPoint& cell : cells) {
                const CLPoint lamp = Lamp(model, cell.x, cell.y);
                model.GetPort(port).InsertPoints(&lamp, 1);
            }
            model.GetPort(port).UpdateBounds();
        };
        put(0, { { 2, 2 }, { 3, 2 }, { 4, 2 }, { 5, 2 } });
        put(1, { { 2, 5 }, { 3, 5 } });
        model.RebuildUsedPorts();
        m_view->ResizeLayout(20, 10);
        m_oracle = std::make_unique<undooracle::CUndoOracle>(model);
        ASSERT_EQ(AddPointToPort(model, 1, false, Lamp(model, 8, 8)), 1);
        m_oracle->Record();
        model.SetModified(false);
        m_view->m_currentPort = 1;
        m_view->Redraw();
    }

    // Edit mode 2 with a generated grid of 2 x 2 lamps about to be dropped.
    void FloatGrid()
    {
        std::vector<CLPoint> grid;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                grid.push_back(Lamp(Model(), x, y));
        Model().SetFloatingPoints(grid, 4);
        m_view->SetEditMode(kModeDropGrid);
    }
    // Edit mode 3 with a fast-wiring rectangle of 3 x 2 cells.
    void FastRectangle()
    {
        m_view->m_fastWidth = 3;
        m_view->m_fastHeight = 2;
        m_view->m_fastLampsPerPort = 64;
        m_view->SetEditMode(kModeFastRectangle);
    }

    // The client pixel of a cell's centre at the view's zoom and pan of
    // the moment.
    CPoint Pixel(CPoint cell) const
    {
        const CRect layout = m_view->LayoutRectInClient();
        const double z = m_view->m_zoom;
        return CPoint(
            static_cast<int>(layout.left + (cell.x + 0.5) * z), static_cast<int>(layout.top + (cell.y + 0.5) * z));
    }
    void Mouse(UINT message, CPoint cell, WPARAM flags = 0)
    {
        const CPoint at = Pixel(cell);
        ::SendMessageW(m_view->GetSafeHwnd(), message, flags, MAKELPARAM(at.x, at.y));
    }
    void MouseClick(CPoint cell)
    {
        Mouse(WM_MOUSEMOVE, cell);
        Mouse(WM_LBUTTONDOWN, cell, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, cell);
    }
    void Drag(CPoint from, CPoint to)
    {
        Mouse(WM_MOUSEMOVE, from);
        Mouse(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, to, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, to);
    }
    void Command(UINT id) { fwtest::SendCommand(*m_session->Frame(), id); }
    // The smooth-line tool on port 0 (selected): from its lamp on (2, 2) to
    // the lamp on (5, 2).
    void SmoothPort0()
    {
        m_view->m_currentPort = 0;
        SelectPort(Model(), 0);
        Mouse(WM_MOUSEMOVE, { 2, 2 });
        Command(ID_EDIT_SMOOTH_LINE);
        MouseClick({ 5, 2 });
    }
    CPannexDoc& Doc() { return *m_session->Doc(); }
    // Records the layout of the history's current step (after each input
    // that may have closed one; a stroke still open is no step yet) and
    // walks the history made since Lay.
    void Record()
    {
        if (Model().m_strokeStart < 0)
            m_oracle->Record();
    }
    std::string Walk()
    {
        return m_oracle->Walk([this] { Command(ID_EDIT_UNDO); }, [this] { Command(ID_EDIT_REDO); });
    }
    bool PressUnderWay() const { return m_view->m_leftDown != 0 || ::GetCapture() == m_view->GetSafeHwnd(); }

    // A step undone before the edit: a lamp of port 1 on (18, 9) that Redo
    // gives back.
    void GiveRedoTail()
    {
        ASSERT_EQ(AddPointToPort(Model(), 1, false, Lamp(Model(), 18, 9)), 1);
        ASSERT_TRUE(Model().UndoStep());
        Model().SetModified(false);
    }
    // What could be redone before a refused edit can still be redone, and
    // Undo takes it back again; then it goes, so that the oracle walks the
    // history the edits made.
    std::string RedoTailKept()
    {
        const undooracle::LayoutState now = undooracle::StateOf(Model());
        if (Model().GetStepCount() != Model().m_currentStep + 1)
            return "the step that could be redone is gone";
        Command(ID_EDIT_REDO);
        const LayoutPort& port = Model().GetPort(1);
        const bool back = port.GetCount() > 0 && port.GetPoint(port.GetCount() - 1).x == 18
            && port.GetPoint(port.GetCount() - 1).y == 9;
        Command(ID_EDIT_UNDO);
        if (!back || !(undooracle::StateOf(Model()) == now))
            return "Redo did not give the undone lamp back, or Undo did not take it again";
        Model().DropRedoTail(Model().m_currentStep);
        return "";
    }

    std::unique_ptr<undooracle::CUndoOracle> m_oracle;
};

} // namespace presstest
