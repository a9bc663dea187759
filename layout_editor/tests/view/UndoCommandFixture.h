// The fixture of the tests that walk the undo history after the layout
// editor's commands: the running editor with a list panel, layouts of a
// grid with controllers and lamps, a lamp wired by a click, the fast wiring
// of the port menu, and the undo oracle walked through the view's own Undo
// and Redo.
#pragma once

#include "PanelTestSupport.h"

#include <string>
#include <vector>

#include "EditorSettings.h"
#include "LayoutEditCommands.h"
#include "LayoutLangText.h"
#include "ListPanelResource.h"
#include "ProjectSetupResource.h"
#include "UndoOracle.h"

namespace pannextest {

using undooracle::CUndoOracle;

class UndoWholeTest : public ListPanelTest {
protected:
    ~UndoWholeTest() override
    {
        SetEditMemoryFailureAfterForTests(-1);
        LayoutLock = 0;
    }

    CLayoutData& Model() { return Doc().GetLayout(); }

    // A width x height grid at 10 pixels a cell in the view, with the
    // controllers and lamps of Build (port i's lamps on row i).
    void BuildGrid(int width, int height, const std::vector<int>& controllers, const std::vector<int>& lamps)
    {
        Model().m_width = width;
        Model().m_height = height;
        Build(controllers, lamps);
        View().m_clientWidth = width * 10;
        View().m_clientHeight = height * 10;
        View().ResizeLayout(width, height);
        View().m_settings.m_portsPerController = controllers.front();
    }
    static CPoint At(int x, int y) { return CPoint(10 * x + 5, 10 * y + 5); }
    // The view's command.
    void Send(UINT id) { fwtest::SendCommand(View(), id); }
    // Selects with a band from cell to cell in the select mode.
    void Band(int x0, int y0, int x1, int y1)
    {
        View().SetEditMode(0);
        View().OnMouseMove(0, At(x0, y0));
        View().OnLButtonDown(MK_LBUTTON, At(x0, y0));
        View().OnMouseMove(MK_LBUTTON, At(x1, y1));
        View().OnLButtonUp(0, At(x1, y1));
    }
    void Click(int x, int y)
    {
        View().OnMouseMove(0, At(x, y));
        View().OnLButtonDown(MK_LBUTTON, At(x, y));
        View().OnLButtonUp(0, At(x, y));
    }
    // One lamp wired by a click of the view, one undo step.
    void WireLamp(int port, int x, int y)
    {
        View().m_currentPort = port;
        View().SetEditMode(1);
        Click(x, y);
        View().SetEditMode(0);
    }
    // The fast wiring of the port menu: its dialog, then a click on the
    // rectangle's corner cell.
    void FastWiring(int port, LPCWSTR width, LPCWSTR height, LPCWSTR lamps, int x, int y)
    {
        CDriveNext drive([&](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_AF_WIDTH, width);
            fwtest::SetItemText(dlg, IDC_AF_HEIGHT, height);
            fwtest::SetItemText(dlg, IDC_AF_MAX_LAMPS, lamps);
            fwtest::ClickButton(dlg, IDOK);
        });
        Command(PortItem(port), ID_PORT_FAST_WIRING);
        ASSERT_TRUE(drive.Driven());
        Click(x, y);
    }
    void ExpectRefusal(bool refused)
    {
        if (refused)
            m_ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1110));
    }
    // The batch dialog of the panel's menu: the controllers checked, then a
    // button clicked; the dialog is left with none checked, hidden.
    void BatchClick(const std::vector<int>& checked, int button)
    {
        fwtest::SendCommand(m_panel, ID_ROOT_BATCH);
        CBatchCardDlg& batch = m_panel.m_dlgBatchCard;
        for (int c : checked)
            batch.m_lbControllers.SetCheck(c, BST_CHECKED);
        fwtest::ClickButton(batch, button);
        fwtest::ClickButton(batch, IDC_BATCH_NONE);
        batch.ShowWindow(SW_HIDE);
    }
    std::string Walk(const CUndoOracle& oracle)
    {
        return oracle.Walk([this] { View().OnEditUndo(); }, [this] { View().OnEditRedo(); });
    }
};

// What each language's question says when a command ends the history.
inline const wchar_t* const kHistoryEnds[] = { L"the undo history ends here", L"撤销记录到此结束", L"復原記錄到此結束",
    L"l'historique d'annulation s'arrête ici" };

} // namespace pannextest
