// Commands that broke the undo history: the project settings that drop
// controllers or end the history without a word, a refused grid drop that
// emptied it, the crop question that did not say it ends it, the deletion
// of the last controller, a clear that ran out of memory half way, hidden
// lamps shown again by Undo and Redo, and the batch dialog left open over a
// change of the controllers. Each through the running editor's own
// commands and the undo oracle.
#include "UndoCommandFixture.h"

#include "ActionDlgs.h"
#include "LayoutFile.h"
#include "ListPanelHost.h"
#include "MainFrm.h"
#include "PannexEditResource.h"
#include "PannexResource.h"
#include "ProjSetDlg.h"

namespace {

using pannextest::CDriveNext;
using pannextest::kHistoryEnds;
using pannextest::TempFile;
using pannextest::UndoWholeTest;
using undooracle::CUndoOracle;
using undooracle::LayoutState;
using undooracle::StateOf;

class HistoryFaultsTest : public UndoWholeTest {
protected:
    HistoryFaultsTest() { SetLangTextLanguage(1); }
    ~HistoryFaultsTest() override
    {
        SetEditMemoryFailureForTests(false);
        Model().SetModified(false);
        SetLangTextLanguage(2);
    }
    // Six ports of three lamps in three controllers of two, and one lamp
    // wired by a click: one step in the history.
    void BuildSixPorts(CUndoOracle*& oracle)
    {
        BuildGrid(20, 20, { 2, 2, 2 }, { 3, 3, 3, 3, 3, 3 });
        View().m_settings.m_controllerModel = L"2 ports 512 channels";
        View().m_settings.m_allowOverlap = 1;
        // No floating copy over the cells a test clicks.
        View().m_templateShown = 0;
        m_oracle = std::make_unique<CUndoOracle>(Model());
        WireLamp(0, 9, 9);
        m_oracle->Record();
        oracle = m_oracle.get();
    }
    // The project settings command, its dialog set by `set` and ended by OK.
    void ProjectSettings(const std::function<void(CDialog&)>& set)
    {
        CDriveNext drive([&](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_PS_TYPE, L"2 ports 512 channels");
            set(dlg);
            fwtest::ClickButton(dlg, IDOK);
        });
        View().OnProjectSettings();
        EXPECT_TRUE(drive.Driven());
    }
    std::unique_ptr<CUndoOracle> m_oracle;
};

TEST_F(HistoryFaultsTest, ProjectSettingsAskBeforeTheyDropControllersOrEndTheHistory)
{
    struct Row {
        const char* name;
        std::function<void(CDialog&)> set;
        int question; // the words of the question
        bool dropsPorts;
    };
    const Row rows[] = {
        { "controllers used lowered", [](CDialog& dlg) { fwtest::SetItemText(dlg, IDC_PS_COUNT, L"1"); }, 1115, true },
        { "grid size", [](CDialog& dlg) { fwtest::SetItemText(dlg, IDC_PS_WIDTH, L"30"); }, 1117, false },
        { "align to grid",
            [](CDialog& dlg) { ::CheckDlgButton(dlg.m_hWnd, IDC_PS_ALIGN, AlignToGrid ? BST_UNCHECKED : BST_CHECKED); },
            1117, false },
        { "controllers used raised", [](CDialog& dlg) { fwtest::SetItemText(dlg, IDC_PS_COUNT, L"4"); }, 1117, false },
    };
    for (const Row& row : rows) {
        for (const int answer : { IDNO, IDYES }) {
            SCOPED_TRACE(std::string(row.name) + (answer == IDYES ? " yes" : " no"));
            CUndoOracle* oracle = nullptr;
            BuildSixPorts(oracle);
            const int align = AlignToGrid;
            const LayoutState before = StateOf(Model());
            m_ui.ExpectMessageBox(answer, kHistoryEnds[0]);
            ProjectSettings(row.set);
            EXPECT_EQ(m_ui.PendingCount(), 0u);
            ASSERT_FALSE(m_ui.Transcript().empty());
            EXPECT_NE(m_ui.Transcript().back().Find(GetLangText(L"LAYOUT", row.question)), -1);
            if (answer == IDNO) {
                // Nothing changed, the history kept.
                EXPECT_TRUE(StateOf(Model()) == before);
                EXPECT_EQ(View().m_settings.m_controllers.GetSize(), 3);
                EXPECT_EQ(AlignToGrid, align);
                EXPECT_EQ(Model().GetStepCount(), 1);
                EXPECT_EQ(Walk(*oracle), "");
                continue;
            }
            EXPECT_EQ(Model().GetStepCount(), 0);
            EXPECT_EQ(Model().GetPortCount() < 6, row.dropsPorts);
            oracle->Record();
            EXPECT_EQ(Walk(*oracle), "");
            WireLamp(0, 15, 15);
            oracle->Record();
            EXPECT_EQ(Walk(*oracle), "");
            AlignToGrid = align;
        }
    }
    // Settings that change neither the ports, the grid nor the alignment
    // keep the history and ask nothing.
    CUndoOracle* oracle = nullptr;
    BuildSixPorts(oracle);
    ProjectSettings([](CDialog& dlg) { ::CheckDlgButton(dlg.m_hWnd, IDC_PS_SHOW_GRID, BST_CHECKED); });
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_EQ(Model().GetStepCount(), 1);
    EXPECT_EQ(Walk(*oracle), "");
    // Every language's questions say that the history ends.
    for (int lang : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(lang);
        for (int key : { 1010, 1115, 1117 })
            EXPECT_NE(GetLangText(L"LAYOUT", key).Find(kHistoryEnds[lang - 1]), -1) << lang << " " << key;
    }
}

TEST_F(HistoryFaultsTest, ARefusedGridDropChangesNothing)
{
    CUndoOracle* oracle = nullptr;
    BuildSixPorts(oracle);
    {
        CDriveNext drive([](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_AA_WIDTH, L"2");
            fwtest::SetItemText(dlg, IDC_AA_HEIGHT, L"2");
            fwtest::ClickButton(dlg, IDOK);
        });
        Command(PortItem(1), ID_PORT_ARRANGE);
    }
    ASSERT_EQ(View().m_editMode, 2);
    const LayoutState before = StateOf(Model());
    // A 2 x 2 grid from the last cell does not fit the 20 x 20 layout.
    m_ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 174));
    Click(19, 19);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_TRUE(StateOf(Model()) == before);
    EXPECT_EQ(Model().GetStepCount(), 1);
    EXPECT_EQ(Walk(*oracle), "");
}

TEST_F(HistoryFaultsTest, CropAsksWithWordsThatTheHistoryEnds)
{
    for (const int answer : { IDNO, IDYES }) {
        SCOPED_TRACE(answer);
        CUndoOracle* oracle = nullptr;
        BuildSixPorts(oracle);
        const LayoutState before = StateOf(Model());
        m_ui.ExpectMessageBox(answer, kHistoryEnds[0]);
        fwtest::SendCommand(*m_session.Frame(), ID_VIEW_CROP_BORDER);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        if (answer == IDNO) {
            EXPECT_TRUE(StateOf(Model()) == before);
            EXPECT_EQ(Model().GetStepCount(), 1);
            continue;
        }
        EXPECT_FALSE(StateOf(Model()) == before);
        EXPECT_EQ(Model().GetStepCount(), 0);
        oracle->Record();
        EXPECT_EQ(Walk(*oracle), "");
    }
}

TEST_F(HistoryFaultsTest, TheLastControllerCannotBeDeleted)
{
    struct Row {
        const char* name;
        std::vector<int> controllers;
        std::function<void()> command;
        CWnd& owner; // of the refusal: the window whose command it refuses
    };
    auto batchDelete = [this](const std::vector<int>& checked) { BatchClick(checked, IDC_BATCH_DELETE); };
    CWnd& batch = m_panel.m_dlgBatchCard;
    const Row rows[] = {
        { "the only controller from the tree", { 2 }, [this] { Command(ControllerItem(0), ID_CARD_DELETE); }, m_panel },
        { "every controller in the batch dialog", { 2, 2, 2 },
            [&] {
                batchDelete({ 0, 1, 2 });
            },
            batch },
        { "the only controller in the batch dialog", { 2 }, [&] { batchDelete({ 0 }); }, batch },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildGrid(20, 20, row.controllers, { 3, 3 });
        WireLamp(0, 9, 9);
        const LayoutState before = StateOf(Model());
        m_ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1116));
        row.command();
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_EQ(m_ui.m_hLastMessageBoxOwner, row.owner.GetSafeHwnd());
        EXPECT_TRUE(StateOf(Model()) == before);
        EXPECT_EQ(View().m_settings.m_controllers.GetSize(), static_cast<INT_PTR>(row.controllers.size()));
        EXPECT_EQ(Model().GetStepCount(), 1);
    }
    // All but one may go; the layout left saves.
    BuildGrid(20, 20, { 2, 2, 2 }, { 3, 3 });
    m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 165));
    batchDelete({ 0, 2 });
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_EQ(Model().GetPortCount(), 2);
    const CString path = TempFile(L"pannex_last_controller.lpx");
    EXPECT_EQ(WriteLayoutFile(Model(), path, View().m_settings), LayoutWriteResult::Ok);
    ::DeleteFileW(path);
    // In every language.
    for (int lang : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(lang);
        EXPECT_FALSE(GetLangText(L"LAYOUT", 1116).IsEmpty()) << lang;
    }
}

TEST_F(HistoryFaultsTest, TheShownBatchDialogListsTheControllersOfEveryChange)
{
    // The batch dialog stays open while the controllers change elsewhere;
    // a list left as it was named controllers by places they no longer
    // have (a check of the second entry, left from before the tree's delete
    // of the first controller, took the one that had been third) or that
    // are gone.
    CMainFrame* frame = GetPannexFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetListPanel(), nullptr);
    // The project settings refresh the main window's own panel.
    auto* framePanel = dynamic_cast<CBarDlg*>(frame->GetListPanel()->GetPanelWnd());
    ASSERT_NE(framePanel, nullptr);
    struct Row {
        const char* name;
        CBarDlg& panel;
        std::function<void()> command; // answers its own question
        std::vector<int> controllers; // ports of each, after it
    };
    const Row rows[] = {
        { "project settings, controllers used lowered", *framePanel,
            [this] {
                m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 1115));
                ProjectSettings([](CDialog& dlg) { fwtest::SetItemText(dlg, IDC_PS_COUNT, L"2"); });
            },
            { 2, 2 } },
        { "project settings, another controller type", *framePanel,
            [this] {
                m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 1117));
                ProjectSettings([](CDialog& dlg) { fwtest::SetItemText(dlg, IDC_PS_TYPE, L"4 ports 512 channels"); });
            },
            { 4, 4, 4 } },
        { "the tree's delete of the first controller", m_panel,
            [this] {
                m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 165));
                Command(ControllerItem(0), ID_CARD_DELETE);
            },
            { 2, 2 } },
        { "a controller added", m_panel,
            [this] {
                m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 1114));
                Command(Tree().GetRootItem(), ID_ROOT_ADD_CARD);
            },
            { 2, 2, 2, 2 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CUndoOracle* oracle = nullptr;
        BuildSixPorts(oracle);
        CBatchCardDlg& batch = row.panel.m_dlgBatchCard;
        fwtest::SendCommand(row.panel, ID_ROOT_BATCH);
        ASSERT_TRUE(batch.IsWindowVisible());
        ASSERT_EQ(batch.m_lbControllers.GetCount(), 3);
        batch.m_lbControllers.SetCheck(1, BST_CHECKED);
        row.command();
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        ASSERT_EQ(View().m_settings.m_controllers.GetSize(), static_cast<INT_PTR>(row.controllers.size()));
        for (size_t c = 0; c < row.controllers.size(); ++c)
            ASSERT_EQ(View().m_settings.m_controllers.GetAt(static_cast<INT_PTR>(c)), row.controllers[c]) << c;
        EXPECT_TRUE(batch.IsWindowVisible());
        EXPECT_EQ(batch.m_lbControllers.GetCount(), static_cast<int>(row.controllers.size()));
        EXPECT_EQ(batch.CheckedFromLast(), std::vector<int> {});
        // A delete from the list takes the controller its entry names, and
        // only that one: the last, with the ports that are now last.
        const int ports = Model().GetPortCount();
        batch.m_lbControllers.SetCheck(batch.m_lbControllers.GetCount() - 1, BST_CHECKED);
        m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 165));
        fwtest::ClickButton(batch, IDC_BATCH_DELETE);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_EQ(Model().GetPortCount(), ports - row.controllers.back());
        EXPECT_EQ(View().m_settings.m_controllers.GetSize(), static_cast<INT_PTR>(row.controllers.size()) - 1);
        EXPECT_EQ(batch.m_lbControllers.GetCount(), static_cast<int>(row.controllers.size()) - 1);
        batch.ShowWindow(SW_HIDE);
    }
}

TEST_F(HistoryFaultsTest, AClearWhoseStepCannotBeKeptClearsNothing)
{
    struct Row {
        const char* name;
        // Answers its own question; `refused`: the refusal follows.
        std::function<void(bool refused)> command;
    };
    const Row rows[] = {
        { "port menu",
            [this](bool refused) {
                m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 164));
                ExpectRefusal(refused);
                Command(PortItem(1), ID_PORT_CLEAR_WIRING);
            } },
        { "paste over two ports",
            [this](bool refused) {
                Command(ControllerItem(0), ID_CARD_COPY);
                ExpectRefusal(refused);
                Command(PortItem(2), ID_PORT_PASTE);
            } },
        { "cross paste",
            [this](bool refused) {
                Command(ControllerItem(0), ID_CARD_COPY);
                ExpectRefusal(refused);
                Command(PortItem(2), ID_PORT_PASTE_CROSS);
            } },
        { "delete key on a lamp's cell",
            [this](bool refused) {
                Model().ClearSelection();
                View().OnMouseMove(0, At(1, 2));
                ExpectRefusal(refused);
                View().OnEditDelete();
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CUndoOracle* oracle = nullptr;
        BuildSixPorts(oracle);
        const LayoutState before = StateOf(Model());
        SetEditMemoryFailureForTests(true);
        row.command(true);
        SetEditMemoryFailureForTests(false);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_TRUE(StateOf(Model()) == before);
        EXPECT_EQ(Model().GetStepCount(), 1);
        EXPECT_EQ(Walk(*oracle), "");
        // With the memory there: one step.
        row.command(false);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_FALSE(StateOf(Model()) == before);
        EXPECT_EQ(Model().GetStepCount(), 2);
        oracle->Record();
        EXPECT_EQ(Walk(*oracle), "");
    }
}

TEST_F(HistoryFaultsTest, HiddenLampsStayHiddenThroughUndoAndRedo)
{
    CUndoOracle* oracle = nullptr;
    BuildSixPorts(oracle);
    WireLamp(0, 10, 9);
    oracle->Record();
    // The two wired lamps, hidden from the view's menu.
    View().OnLButtonDown(MK_LBUTTON, At(8, 8));
    View().OnMouseMove(MK_LBUTTON, At(11, 10));
    View().OnLButtonUp(0, At(11, 10));
    ASSERT_EQ(SelectedPointCount(), 2);
    fwtest::SendCommand(View(), ID_EDIT_HIDE_LAMPS);
    EXPECT_EQ(Model().GetPort(0).GetPoint(3).m_masked, 1);
    EXPECT_EQ(Model().GetPort(0).GetPoint(4).m_masked, 1);
    oracle->Record();
    EXPECT_EQ(Walk(*oracle), "");
    EXPECT_EQ(Model().GetPort(0).GetPoint(4).m_masked, 1);
    // The list panel's hide and show of a port's lamps likewise.
    CDriveNext drive([](CDialog& dlg) {
        fwtest::SetItemText(dlg, 1115, L"1");
        fwtest::SetItemText(dlg, 1117, L"2");
        fwtest::ClickButton(dlg, IDOK);
    });
    Command(PortItem(1), ID_PORT_MASK);
    EXPECT_EQ(Model().GetPort(1).GetPoint(1).m_masked, 1);
    oracle->Record();
    Command(PortItem(0), ID_PORT_UNMASK);
    EXPECT_EQ(Model().GetPort(0).GetPoint(4).m_masked, 0);
    oracle->Record();
    EXPECT_EQ(Walk(*oracle), "");
}

} // namespace
