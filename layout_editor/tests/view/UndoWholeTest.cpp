// Every command of the list panel and the fast wiring is one undo step, or
// ends the history, saying so, before it changes anything: the undo oracle
// walks the history after the commands, through the view's own Undo and
// Redo, and every step gives back exactly the layout the user had. Also the
// refusals of these commands: the insert count outside its range, a clear
// whose undo step cannot be kept, and the layout lock in the batch dialog.
#include "UndoCommandFixture.h"

#include "LayoutEditCommands.h"
#include "ListPanelHost.h"
#include "MainFrm.h"
#include "LayoutLangText.h"
#include "ListPanelResource.h"
#include "PannexResource.h"
#include "ProjectSetupResource.h"
#include "UndoOracle.h"
#include "fw_prompttext.h"

using namespace pannextest;
using undooracle::CUndoOracle;
using undooracle::StateOf;

namespace {

TEST_F(UndoWholeTest, FastWiringOverSeveralPortsIsOneStep)
{
    BuildGrid(20, 20, { 4 }, { 1 });
    CUndoOracle oracle(Model());
    WireLamp(1, 5, 2);
    oracle.Record();
    // 20 x 4 cells at 48 lamps a port: ports 1 and 2 (port 1 had a lamp).
    FastWiring(1, L"20", L"4", L"48", 0, 10);
    EXPECT_EQ(Model().GetPort(1).GetCount(), 48);
    EXPECT_EQ(Model().GetPort(2).GetCount(), 33);
    EXPECT_EQ(Model().GetPortCount(), 4);
    oracle.Record();
    EXPECT_EQ(Walk(oracle), "");
}

TEST_F(UndoWholeTest, FastWiringThatAddsControllersEndsTheHistoryFirst)
{
    // The user's case: one controller of 4 ports, 20 x 10 at 48 lamps a
    // port (200 lamps, 192 fit the ports there are).
    for (const int answer : { IDCANCEL, IDOK }) {
        SCOPED_TRACE(answer);
        BuildGrid(20, 20, { 4 }, { 1 });
        CUndoOracle oracle(Model());
        WireLamp(1, 5, 2);
        oracle.Record();
        const undooracle::LayoutState before = StateOf(Model());
        m_ui.ExpectMessageBox(answer, GetLangText(L"LAYOUT", 1111));
        FastWiring(0, L"20", L"10", L"48", 0, 10);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        if (answer == IDCANCEL) {
            // Nothing wired, the history kept.
            EXPECT_TRUE(StateOf(Model()) == before);
            EXPECT_EQ(Model().GetStepCount(), 1);
            EXPECT_EQ(Walk(oracle), "");
            continue;
        }
        EXPECT_EQ(Model().GetPortCount(), 8);
        EXPECT_EQ(undooracle::LampCount(StateOf(Model())), 202);
        EXPECT_EQ(Model().GetPort(4).GetCount(), 10);
        // The history ended before the wiring: no undo gives a layout the
        // user never had, and Undo is greyed.
        EXPECT_EQ(Model().GetStepCount(), 0);
        oracle.Record();
        EXPECT_EQ(Walk(oracle), "");
        EXPECT_EQ(undooracle::LampCount(StateOf(Model())), 202);
        // Wiring after it is undone as usual, back to this layout.
        WireLamp(5, 15, 1);
        oracle.Record();
        EXPECT_EQ(Walk(oracle), "");
    }
}

TEST_F(UndoWholeTest, ReversesAndSwapsAreUndoSteps)
{
    BuildGrid(20, 20, { 2, 2 }, { 3, 4, 2, 5 });
    CUndoOracle oracle(Model());
    auto swapPorts = [&](LPCWSTR ca, LPCWSTR pa, LPCWSTR cb, LPCWSTR pb) {
        CDriveNext drive([&](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_CARD_FIRST, ca);
            fwtest::SetItemText(dlg, IDC_SWAP_PORT_A, pa);
            fwtest::SetItemText(dlg, IDC_CARD_SECOND, cb);
            fwtest::SetItemText(dlg, IDC_SWAP_PORT_B, pb);
            m_ui.ExpectMessageBox(IDOK);
            fwtest::ClickButton(dlg, IDC_CARD_SWAP);
            dlg.EndDialog(IDCANCEL);
        });
        Command(PortItem(0), ID_PORT_SWAP);
    };
    // A lamp added before a swap: its undo must take that lamp out again.
    WireLamp(0, 9, 9);
    oracle.Record();
    swapPorts(L"1", L"1", L"2", L"2");
    EXPECT_EQ(Model().GetPort(3).GetCount(), 4);
    oracle.Record();
    Command(ControllerItem(1), ID_CARD_REVERSE);
    oracle.Record();
    Command(Tree().GetRootItem(), ID_ROOT_REVERSE);
    oracle.Record();
    {
        CDriveNext drive([](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"1");
            fwtest::SetItemText(dlg, IDC_CARD_SECOND, L"2");
            fwtest::ClickButton(dlg, IDC_CARD_SWAP);
            dlg.EndDialog(IDCANCEL);
        });
        m_ui.ExpectMessageBox(IDOK);
        Command(ControllerItem(0), ID_CARD_SWAP);
    }
    oracle.Record();
    {
        CDriveNext drive([](CDialog& dlg) {
            fwtest::SetItemText(dlg, 1115, L"2");
            fwtest::SetItemText(dlg, 1117, L"4");
            fwtest::ClickButton(dlg, IDOK);
        });
        Command(PortItem(1), ID_PORT_REVERSE);
    }
    oracle.Record();
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_EQ(oracle.Steps(), 6);
    EXPECT_EQ(Walk(oracle), "");
}

TEST_F(UndoWholeTest, ControllerAndPortChangesEndTheHistoryOnlyOnceTheUserAgrees)
{
    const int language = GetLangTextLanguage();
    SetLangTextLanguage(1);
    auto countTo = [this](LPCWSTR count) {
        CDriveNext drive([count](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_CARD_FIRST, count);
            fwtest::ClickButton(dlg, IDOK);
        });
        Command(Tree().GetRootItem(), ID_ROOT_CARD_COUNT);
    };
    struct Row {
        const char* name;
        // Gives the command; its question is answered by the test before.
        std::function<void()> command;
        // No to the question still pastes what fits, as one step.
        bool changesOnNo = false;
    };
    const Row rows[] = {
        { "delete port", [this] { Command(PortItem(1), ID_PORT_DELETE); } },
        { "delete controller", [this] { Command(ControllerItem(1), ID_CARD_DELETE); } },
        { "batch delete", [this] { BatchClick({ 1 }, IDC_BATCH_DELETE); } },
        { "lower the controller count", [countTo] { countTo(L"2"); } },
        { "raise the controller count", [countTo] { countTo(L"4"); } },
        { "add controller", [this] { Command(Tree().GetRootItem(), ID_ROOT_ADD_CARD); } },
        { "insert controller",
            [this] {
                CDriveNext drive([](CDialog& dlg) {
                    fwtest::SetItemText(dlg, IDC_INPUT_VALUE, L"1");
                    fwtest::ClickButton(dlg, IDOK);
                });
                Command(ControllerItem(1), ID_CARD_INSERT);
            } },
        { "insert port", [this] { Command(PortItem(1), ID_PORT_INSERT); } },
        // The first controller's two ports pasted over the last port: one
        // port short.
        { "paste that adds a controller",
            [this] {
                Command(ControllerItem(0), ID_CARD_COPY);
                Command(PortItem(5), ID_PORT_PASTE);
            },
            true },
    };
    for (const Row& row : rows) {
        for (const int answer : { IDNO, IDYES }) {
            SCOPED_TRACE(std::string(row.name) + (answer == IDYES ? " yes" : " no"));
            BuildGrid(20, 20, { 2, 2, 2 }, { 3, 3, 3, 3, 3, 3 });
            View().m_settings.m_allowOverlap = 1;
            CUndoOracle oracle(Model());
            WireLamp(0, 9, 9);
            oracle.Record();
            const undooracle::LayoutState before = StateOf(Model());
            m_ui.ExpectMessageBox(answer, kHistoryEnds[0]);
            row.command();
            EXPECT_EQ(m_ui.PendingCount(), 0u);
            if (answer == IDNO) {
                // The history and, but for the paste of what fits, the
                // layout are kept.
                EXPECT_EQ(StateOf(Model()) == before, !row.changesOnNo);
                EXPECT_EQ(Model().GetStepCount(), row.changesOnNo ? 2 : 1);
                oracle.Record();
                EXPECT_EQ(Walk(oracle), "");
                continue;
            }
            // The history ended before the change: no undo gives a layout
            // the user never had.
            EXPECT_FALSE(StateOf(Model()) == before);
            EXPECT_EQ(Model().GetStepCount(), 0);
            oracle.Record();
            EXPECT_EQ(Walk(oracle), "");
            // Wiring after it is undone as usual, back to this layout.
            WireLamp(0, 15, 15);
            oracle.Record();
            EXPECT_EQ(Walk(oracle), "");
        }
    }
    // Every language's question says so.
    for (int lang : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(lang);
        for (int key : { 165, 166, 167, 173, 1114, 1115 })
            EXPECT_NE(GetLangText(L"LAYOUT", key).Find(kHistoryEnds[lang - 1]), -1) << lang << " " << key;
    }
    SetLangTextLanguage(language);
}

TEST_F(UndoWholeTest, ClearingWiringIsOneStepOrNothing)
{
    struct Row {
        const char* name;
        // Answers its own question or dialog; `refused`: the refusal follows.
        std::function<void(bool refused)> clear;
    };
    const Row rows[] = {
        { "batch dialog",
            [this](bool refused) {
                fwtest::SendCommand(m_panel, ID_ROOT_BATCH);
                CBatchCardDlg& batch = m_panel.m_dlgBatchCard;
                fwtest::ClickButton(batch, IDC_BATCH_ALL);
                m_ui.ExpectMessageBox(IDYES);
                ExpectRefusal(refused);
                fwtest::ClickButton(batch, IDC_BATCH_CLEAR);
                batch.ShowWindow(SW_HIDE);
            } },
        { "range of controllers",
            [this](bool refused) {
                ExpectRefusal(refused);
                CDriveNext drive([](CDialog& dlg) {
                    fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"1");
                    fwtest::SetItemText(dlg, IDC_CARD_SECOND, L"3");
                    fwtest::ClickButton(dlg, IDOK);
                });
                Command(Tree().GetRootItem(), ID_ROOT_CLEAR_ALL);
            } },
        { "controller",
            [this](bool refused) {
                m_ui.ExpectMessageBox(IDYES);
                ExpectRefusal(refused);
                Command(ControllerItem(1), ID_CARD_CLEAR_WIRING);
            } },
        { "interval clear",
            [this](bool refused) {
                ExpectRefusal(refused);
                CDriveNext drive([](CDialog& dlg) {
                    fwtest::SetItemText(dlg, IDC_INPUT_VALUE, L"1");
                    fwtest::ClickButton(dlg, IDOK);
                });
                Command(Tree().GetRootItem(), ID_PANEL_INTERVAL_CLEAR);
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildGrid(20, 20, { 2, 2, 2 }, { 3, 3, 3, 3, 3, 3 });
        CUndoOracle oracle(Model());
        WireLamp(0, 9, 9);
        oracle.Record();
        const undooracle::LayoutState before = StateOf(Model());
        // The memory of the step runs out while its parts are made: nothing
        // is cleared, and the user is told.
        SetEditMemoryFailureAfterForTests(1);
        row.clear(true);
        SetEditMemoryFailureAfterForTests(-1);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_TRUE(StateOf(Model()) == before);
        EXPECT_EQ(Model().GetStepCount(), 1);
        // With the memory there: one step.
        row.clear(false);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_FALSE(StateOf(Model()) == before);
        oracle.Record();
        EXPECT_EQ(Model().GetStepCount(), 2);
        EXPECT_EQ(Walk(oracle), "");
    }
}

TEST_F(UndoWholeTest, TheBatchDialogKeepsALockedLayout)
{
    BuildGrid(20, 20, { 1, 1, 1 }, { 1, 1, 1 });
    // The frame's own panel, whose batch dialog the lock command reaches.
    IListPanel* panel = m_session.Frame()->GetListPanel();
    ASSERT_NE(panel, nullptr);
    auto* bar = dynamic_cast<CBarDlg*>(panel->GetPanelWnd());
    ASSERT_NE(bar, nullptr);
    bar->BuildCardTree();
    fwtest::SendCommand(*bar, ID_ROOT_BATCH);
    CBatchCardDlg& batch = bar->m_dlgBatchCard;
    ASSERT_TRUE(::IsWindowVisible(batch.GetSafeHwnd()));
    fwtest::ClickButton(batch, IDC_BATCH_ALL);
    EXPECT_TRUE(batch.GetDlgItem(IDC_BATCH_CLEAR)->IsWindowEnabled());
    // Locked while the dialog is open.
    fwtest::SendCommand(*m_session.Frame(), ID_EDIT_LOCK_LAYOUT);
    ASSERT_EQ(LayoutLock, 1);
    const undooracle::LayoutState before = StateOf(Model());
    // The lock itself is held in the file and marks the layout changed.
    const bool modifiedByTheLock = Model().IsModified();
    for (int id : { IDC_BATCH_CLEAR, IDC_BATCH_DELETE, IDC_BATCH_LAMP_TYPE, IDC_BATCH_COLOUR }) {
        EXPECT_FALSE(batch.GetDlgItem(id)->IsWindowEnabled()) << id;
        // A click that came anyway asks nothing and changes nothing.
        batch.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_TRUE(StateOf(Model()) == before);
    EXPECT_TRUE(modifiedByTheLock);
    EXPECT_TRUE(Model().IsModified());
    fwtest::SendCommand(*m_session.Frame(), ID_EDIT_LOCK_LAYOUT);
    ASSERT_EQ(LayoutLock, 0);
    EXPECT_TRUE(batch.GetDlgItem(IDC_BATCH_CLEAR)->IsWindowEnabled());
    m_ui.ExpectMessageBox(IDYES);
    fwtest::ClickButton(batch, IDC_BATCH_CLEAR);
    EXPECT_EQ(undooracle::LampCount(StateOf(Model())), 0);
    EXPECT_EQ(Model().GetStepCount(), 1);
    batch.ShowWindow(SW_HIDE);
}

TEST_F(UndoWholeTest, TheControllerCountCannotBeSetToZero)
{
    // No controller means no port, which no file holds, and every lamp gone
    // with no undo step: the dialog takes 1 at least, and says so.
    BuildGrid(20, 20, { 8 }, std::vector<int>(8, 1));
    const undooracle::LayoutState before = StateOf(Model());
    bool stayed = false;
    m_ui.ExpectMessageBox(IDOK);
    CDriveNext drive([&](CDialog& dlg) {
        fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"0");
        fwtest::ClickButton(dlg, IDOK);
        stayed = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
        fwtest::ClickButton(dlg, IDCANCEL);
    });
    Command(Tree().GetRootItem(), ID_ROOT_CARD_COUNT);
    EXPECT_TRUE(drive.Driven());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    ASSERT_FALSE(m_ui.Transcript().empty());
    EXPECT_NE(m_ui.Transcript().back().Find(L"1"), -1);
    EXPECT_TRUE(StateOf(Model()) == before);
    EXPECT_EQ(View().m_settings.m_controllers.GetSize(), 1);
}

TEST_F(UndoWholeTest, InsertCountsOutsideTheRangeAreRefusedWithTheRange)
{
    for (int language : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(language);
        BuildGrid(20, 20, { 4 }, { 1, 1, 1, 1 });
        // (5120 - 4) / 4 controllers of 4 ports still fit.
        const CString text = GetLangText(L"LAYOUT", 1112);
        ASSERT_NE(text.Find(L"%d"), -1) << language;
        for (LPCWSTR typed : { L"99999999", L"1280", L"0", L"-3" }) {
            SCOPED_TRACE(CStringA(typed).GetString());
            const undooracle::LayoutState before = StateOf(Model());
            CDriveNext drive([typed](CDialog& dlg) {
                fwtest::SetItemText(dlg, IDC_INPUT_VALUE, typed);
                fwtest::ClickButton(dlg, IDOK);
            });
            m_ui.ExpectMessageBox(IDOK);
            Command(ControllerItem(0), ID_CARD_INSERT);
            EXPECT_EQ(m_ui.PendingCount(), 0u);
            ASSERT_FALSE(m_ui.Transcript().empty());
            const CString said = m_ui.Transcript().back();
            EXPECT_NE(said.Find(L"1279"), -1) << CStringA(said).GetString();
            EXPECT_NE(said.Find(L"5120"), -1) << CStringA(said).GetString();
            EXPECT_TRUE(StateOf(Model()) == before);
            EXPECT_FALSE(Model().IsModified());
        }
    }
    SetLangTextLanguage(2);
    // The largest count in range is inserted; then not one more fits, which
    // is said before any number is asked for.
    CDriveNext drive([](CDialog& dlg) {
        fwtest::SetItemText(dlg, IDC_INPUT_VALUE, L"1279");
        fwtest::ClickButton(dlg, IDOK);
    });
    Command(ControllerItem(0), ID_CARD_INSERT);
    EXPECT_EQ(Model().GetPortCount(), kMaxLayoutPorts);
    const CString full = GetLangText(L"LAYOUT", 1113);
    ASSERT_FALSE(full.IsEmpty());
    m_ui.ExpectMessageBox(IDOK, full.Left(full.Find(L"%d")));
    Command(ControllerItem(0), ID_CARD_INSERT);
    m_ui.ExpectMessageBox(IDOK, full.Left(full.Find(L"%d")));
    Command(Tree().GetRootItem(), ID_ROOT_ADD_CARD);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_EQ(Model().GetPortCount(), kMaxLayoutPorts);
    SetLangTextLanguage(2);
}

} // namespace
