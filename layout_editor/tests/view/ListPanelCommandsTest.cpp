// The list panel's commands on the running editor, through its menus and
// the real dialogs they open: inserting and deleting ports and controllers,
// interval clear, clearing all wiring (one controller, or a range), swaps,
// reverse data, the batch controller dialog and the port selection dialog.
#include "PanelTestSupport.h"

#include "CleanCardSelDlg.h"
#include "LayoutLangText.h"
#include "ListPanelResource.h"
#include "PannexFrameworkTexts.h"
#include "ReverseDataAllDlg.h"
#include "SelPortDlg.h"
#include "fw_prompttext.h"

#include <memory>
#include <string>

using namespace pannextest;

namespace {

// Former row of each port's first lamp (the fixture puts port i's lamps on
// row i); -1 for an empty port.
std::vector<int> Contents(const CLayoutData& model)
{
    std::vector<int> out;
    // Comparing whole vectors checks order and port count together: a command that dropped or
    // added a port shows as a different length, one that moved lamps as a shifted entry.
    for (int p = 0; p < model.GetPortCount(); ++p)
        out.push_back(model.GetPort(p).GetCount() == 0 ? -1 : model.GetPort(p).GetPoint(0).y);
    return out;
}

// Copies each controller's port count into a vector so gtest can compare and print it, e.g. {4, 8}
// after an insert that needed a second controller.
std::vector<int> Counts(const CControllerList& list)
{
    std::vector<int> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.push_back(list.GetAt(i));
    return out;
}

// Types the text into the input dialog and presses OK.
std::function<void(CDialog&)> Enter(LPCWSTR text)
{
    // The text pointer is captured by value, so it must outlive the dialog run; every caller here
    // passes a string literal. The returned functor is handed to CDriveNext, which runs it on the
    // next dialog the command opens.
    return [text](CDialog& dlg) {
        fwtest::SetItemText(dlg, IDC_INPUT_VALUE, text);
        fwtest::ClickButton(dlg, IDOK);
    };
}

// Lets the test choose where the dialog believes the mouse is: the NM_CLICK notification below is
// built by hand and carries no point, so the override supplies the screen position of the check
// box.
class CTestReverseDlg : public CReverseDataAllDlg {
public:
    CPoint m_cursor;

protected:
    CPoint GetCursorScreenPos() const override { return m_cursor; }
};

} // namespace

TEST_F(ListPanelTest, InsertPortKeepsEveryLamp)
{
    struct Row {
        const char* name;
        std::vector<int> lamps;
        std::vector<int> controllers;
        std::vector<int> contents;
    };
    // Row one: inserting at port 1 shifts ports 1 and 2 down and the empty last port absorbs the
    // shift, so there is still one controller of 4. Row two: the last port is used, so its lamps
    // are pushed into a second controller of 8 ports, at port 4, and ports 5 to 11 are empty.
    const Row rows[] = {
        { "last port empty", { 1, 1, 1, 0 }, { 4 }, { 0, -1, 1, 2 } },
        { "last port used", { 1, 1, 1, 1 }, { 4, 8 }, { 0, -1, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1 } },
    };
    for (const Row& row : rows) {
        Build({ 4 }, row.lamps);
        m_ui.ExpectMessageBox(IDYES);
        Command(PortItem(1), ID_PORT_INSERT);
        EXPECT_EQ(Counts(View().m_settings.m_controllers), row.controllers) << row.name;
        EXPECT_EQ(Contents(Doc().GetLayout()), row.contents) << row.name;
        EXPECT_EQ(View().m_settings.m_controllerCount, static_cast<int>(row.controllers.size())) << row.name;
        // The tree holds a root, one item per controller and one per port: 1 + 2 + 12 = 15 in the
        // second row.
        EXPECT_EQ(Labels().size(), 1 + row.controllers.size() + row.contents.size()) << row.name;
        EXPECT_TRUE(Doc().GetLayout().IsModified()) << row.name;
    }
}

TEST_F(ListPanelTest, DeclinedQuestionsChangeNothing)
{
    Build({ 4 }, { 1, 1, 1, 1 });
    // Each command's question is answered No before it runs, so every queued answer is used up by
    // its own command.
    for (UINT id : { ID_PORT_INSERT, ID_PORT_DELETE, ID_PORT_CLEAR_WIRING }) {
        m_ui.ExpectMessageBox(IDNO);
        Command(PortItem(1), id);
    }
    EXPECT_EQ(Contents(Doc().GetLayout()), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_FALSE(Doc().GetLayout().IsModified());
}

// Ports after the deleted one move up and an empty port is appended, so controller 0 keeps 4
// ports: {0, 2, 3, -1}.
TEST_F(ListPanelTest, DeletePortKeepsThePortCount)
{
    Build({ 4 }, { 1, 1, 1, 1 });
    m_ui.ExpectMessageBox(IDYES);
    Command(PortItem(1), ID_PORT_DELETE);
    EXPECT_EQ(Contents(Doc().GetLayout()), (std::vector<int> { 0, 2, 3, -1 }));
    EXPECT_EQ(Counts(View().m_settings.m_controllers), (std::vector<int> { 4 }));
}

TEST_F(ListPanelTest, IntervalClearWithOneKeepsEveryOtherLampAsOneUndoStep)
{
    // Port 0 gets 7 lamps at x 0 to 6, numbered 1 to 7 below through x + 1; clearing port 1 makes
    // the first undo step, so the interval clear must be the second.
    Build({ 2 }, { 7, 2 });
    Doc().GetLayout().ClearPortPoints(1);
    ASSERT_EQ(Doc().GetLayout().GetStepCount(), 1);
    CDriveNext drive(Enter(L"1"));
    Command(PortItem(0), ID_PANEL_INTERVAL_CLEAR);
    EXPECT_TRUE(drive.Driven());
    const LayoutPort& port = Doc().GetLayout().GetPort(0);
    std::vector<int> kept;
    for (int i = 0; i < port.GetCount(); ++i)
        kept.push_back(port.GetPoint(i).x + 1);
    // An interval of 1 keeps a lamp, drops the next, and so on: of 1 to 7, lamps 1, 3, 5 and 7
    // stay.
    EXPECT_EQ(kept, (std::vector<int> { 1, 3, 5, 7 }));
    EXPECT_EQ(Doc().GetLayout().GetStepCount(), 2);
    // The tree shows the new count.
    EXPECT_EQ(Tree().GetItemText(PortItem(0)), PortLabel(LoadTreeLabelTexts(), 1, 1, 4));
    // One undo brings back all 7 lamps of port 0, showing the whole clear was a single step; port
    // 1's earlier clear is not undone.
    View().OnEditUndo();
    EXPECT_EQ(Doc().GetLayout().GetPort(0).GetCount(), 7);
}

TEST_F(ListPanelTest, ClearAllWiringOfOneControllerAsks)
{
    // With one controller the command asks only a yes/no question; no range dialog opens.
    Build({ 2 }, { 3, 2 });
    m_ui.ExpectMessageBox(IDYES);
    Command(Tree().GetRootItem(), ID_ROOT_CLEAR_ALL);
    EXPECT_EQ(Contents(Doc().GetLayout()), (std::vector<int> { -1, -1 }));
    // One command, one undo step.
    EXPECT_EQ(Doc().GetLayout().GetStepCount(), 1);
    View().OnEditUndo();
    EXPECT_EQ(Contents(Doc().GetLayout()), (std::vector<int> { 0, 1 }));
}

TEST_F(ListPanelTest, ClearAllWiringOfSeveralControllersTakesARange)
{
    // Three controllers of one port each: the command opens the range dialog instead, and a range
    // of 2 to 3 clears ports 1 and 2 while port 0 keeps its lamp.
    Build({ 1, 1, 1 }, { 1, 1, 1 });
    CDriveNext drive([](CDialog& dlg) {
        fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"2");
        fwtest::SetItemText(dlg, IDC_CARD_SECOND, L"3");
        fwtest::ClickButton(dlg, IDOK);
    });
    Command(Tree().GetRootItem(), ID_ROOT_CLEAR_ALL);
    EXPECT_EQ(Contents(Doc().GetLayout()), (std::vector<int> { 0, -1, -1 }));
    EXPECT_TRUE(Doc().GetLayout().IsModified());
}

TEST_F(ListPanelTest, ATypedRangeOutsideTheControllersIsRefused)
{
    Build({ 1, 1, 1 }, { 1, 1, 1 });
    struct Row {
        LPCWSTR first;
        LPCWSTR last;
        LPCWSTR lowest; // of the refused field's range, which ends at 3
    };
    // The framework's range text in the editor's language.
    CString between = GetLangText(L"LAYOUT", kFrameworkTextsFirstKey + AfxPromptTextIndex(AFX_IDP_PARSE_INT_RANGE));
    ASSERT_FALSE(between.IsEmpty());
    // The last field's lower bound follows the first field: first 0 is refused with range 1 to 3,
    // last 9 with range 2 to 3 because first is 2, and last 2 with range 3 to 3 because first is
    // 3.
    for (const Row& row : { Row { L"0", L"2", L"1" }, Row { L"2", L"9", L"2" }, Row { L"3", L"2", L"3" } }) {
        CString expected = between;
        expected.Replace(L"%1", row.lowest);
        expected.Replace(L"%2", L"3");
        m_ui.ExpectMessageBox(IDOK, expected);
        CDriveNext drive([&](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_CARD_FIRST, row.first);
            fwtest::SetItemText(dlg, IDC_CARD_SECOND, row.last);
            // The refusal's message box is answered by the queued OK; the dialog then stays open,
            // and Cancel closes it with nothing cleared, checked at the end by the unchanged
            // contents.
            fwtest::ClickButton(dlg, IDOK);
            // The range message came and OK did not end the dialog.
            fwtest::ClickButton(dlg, IDCANCEL);
        });
        Command(Tree().GetRootItem(), ID_ROOT_CLEAR_ALL);
    }
    EXPECT_EQ(Contents(Doc().GetLayout()), (std::vector<int> { 0, 1, 2 }));
}

TEST(CleanCardSelDlg, ArrowsKeepTheRangeInsideTheControllers)
{
    struct Row {
        const char* name;
        bool first;
        int delta;
        int startFirst, startLast;
        int wantFirst, wantLast;
    };
    // A delta of -1 raises a value by one and +1 lowers it; first never goes past last or below 1,
    // last never below first or past the count of 4, and any other delta, such as 5, changes
    // nothing.
    const Row rows[] = {
        { "first up", true, -1, 1, 3, 2, 3 },
        { "first up at last", true, -1, 3, 3, 3, 3 },
        { "first down at 1", true, 1, 1, 3, 1, 3 },
        { "last down at first", false, 1, 2, 2, 2, 2 },
        { "last up at count", false, -1, 1, 4, 1, 4 },
        { "last up", false, -1, 1, 2, 1, 3 },
        { "other delta", false, 5, 1, 2, 1, 2 },
    };
    for (const Row& row : rows) {
        CCleanCardSelDlg dlg;
        dlg.m_nFirst = row.startFirst;
        dlg.m_nLast = row.startLast;
        dlg.m_nCount = 4;
        // The callback runs while the modal dialog is live; after OK the members hold what the
        // fields showed, checked below.
        fwtest::RunModal(dlg, [&](CDialog& live) {
            auto& d = static_cast<CCleanCardSelDlg&>(live);
            if (row.first)
                d.StepFirst(row.delta);
            else
                d.StepLast(row.delta);
            EXPECT_EQ(fwtest::GetItemText(live, IDC_CARD_FIRST), CString(std::to_wstring(row.wantFirst).c_str()))
                << row.name;
            EXPECT_EQ(fwtest::GetItemText(live, IDC_CARD_SECOND), CString(std::to_wstring(row.wantLast).c_str()))
                << row.name;
            fwtest::ClickButton(live, IDOK);
        });
        EXPECT_EQ(dlg.m_nFirst, row.wantFirst) << row.name;
        EXPECT_EQ(dlg.m_nLast, row.wantLast) << row.name;
    }
}

TEST_F(ListPanelTest, SwapControllersOfEightAndFourPorts)
{
    Build({ 8, 4 }, std::vector<int>(12, 1));
    // Each expected message box is queued before the click that shows it. Swapping controller 2
    // with itself shows no box at all, so the first queued box is the one for 2 with 3, where
    // controller 3 is beyond the two that exist.
    CDriveNext drive([&](CDialog& dlg) {
        // Itself: nothing, not even "完成".
        fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"2");
        fwtest::SetItemText(dlg, IDC_CARD_SECOND, L"2");
        fwtest::ClickButton(dlg, IDC_CARD_SWAP);
        m_ui.ExpectMessageBox(IDOK, L"卡号设置错误");
        fwtest::SetItemText(dlg, IDC_CARD_SECOND, L"3");
        fwtest::ClickButton(dlg, IDC_CARD_SWAP);
        m_ui.ExpectMessageBox(IDOK, L"完成");
        fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"1");
        fwtest::SetItemText(dlg, IDC_CARD_SECOND, L"2");
        fwtest::ClickButton(dlg, IDC_CARD_SWAP);
        dlg.EndDialog(IDCANCEL);
    });
    Command(ControllerItem(0), ID_CARD_SWAP);
    // Only the smaller controller's 4 ports are exchanged: ports 0 to 3 now hold rows 8 to 11,
    // ports 8 to 11 hold rows 0 to 3, and ports 4 to 7 of the 8-port controller keep rows 4 to 7.
    EXPECT_EQ(Contents(Doc().GetLayout()), (std::vector<int> { 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3 }));
    EXPECT_TRUE(Doc().GetLayout().IsModified());
}

TEST_F(ListPanelTest, SwapPortsChecksItsNumbers)
{
    Build({ 16, 4 }, std::vector<int>(20, 1));
    CDriveNext drive([&](CDialog& dlg) {
        const struct {
            LPCWSTR ca, pa, cb, pb, message;
        } rows[] = {
            { L"1", L"9", L"1", L"1", L"端口号设置错误" },
            { L"1", L"1", L"2", L"6", L"端口号设置错误" },
            { L"3", L"1", L"1", L"1", L"卡号设置错误" },
            { L"1", L"2", L"2", L"4", L"完成" },
        };
        // Row two names port 6 of the second controller, which has only 4 ports; row three names
        // controller 3 of two. The last row swaps controller 1 port 2 (index 1) with controller 2
        // port 4 (index 16 + 3 = 19).
        for (const auto& row : rows) {
            fwtest::SetItemText(dlg, IDC_CARD_FIRST, row.ca);
            fwtest::SetItemText(dlg, IDC_SWAP_PORT_A, row.pa);
            fwtest::SetItemText(dlg, IDC_CARD_SECOND, row.cb);
            fwtest::SetItemText(dlg, IDC_SWAP_PORT_B, row.pb);
            m_ui.ExpectMessageBox(IDOK, row.message);
            fwtest::ClickButton(dlg, IDC_CARD_SWAP);
        }
        dlg.EndDialog(IDCANCEL);
    });
    Command(PortItem(0), ID_PORT_SWAP);
    EXPECT_EQ(Contents(Doc().GetLayout())[1], 19);
    EXPECT_EQ(Contents(Doc().GetLayout())[19], 1);
}

TEST_F(ListPanelTest, ReverseDataTreePropagatesChecksAndOkSetsTheFlags)
{
    Build({ 2, 2 }, { 1, 1, 1, 1 });
    // Port 3 is the second port of the second controller, so the tree must open with that port
    // checked and its sibling not.
    Doc().GetLayout().GetPort(3).m_dataReversed = 1;
    CTestReverseDlg dlg;
    fwtest::RunModal(dlg, [&](CDialog&) {
        CTreeCtrl& tree = dlg.m_tree;
        HTREEITEM root = tree.GetRootItem();
        HTREEITEM first = tree.GetChildItem(root);
        HTREEITEM second = tree.GetNextSiblingItem(first);
        EXPECT_TRUE(tree.GetCheck(tree.GetNextSiblingItem(tree.GetChildItem(second))));
        EXPECT_FALSE(tree.GetCheck(tree.GetChildItem(second)));
        // A click on the first controller's check box checks its ports.
        CRect rect;
        tree.GetItemRect(first, &rect, TRUE);
        // Eight pixels left of the label rectangle lies the item's state icon, which the hit test
        // confirms before the click is sent.
        CPoint box(rect.left - 8, rect.CenterPoint().y);
        UINT flags = 0;
        ASSERT_EQ(tree.HitTest(box, &flags), first);
        ASSERT_NE(flags & TVHT_ONITEMSTATEICON, 0u);
        tree.ClientToScreen(&box);
        dlg.m_cursor = box;
        // The header names the tree window and IDC_REVERSE_TREE so the dialog's notification
        // handler takes it as a click on its own tree.
        NMHDR click = { tree.GetSafeHwnd(), IDC_REVERSE_TREE, static_cast<UINT>(NM_CLICK) };
        dlg.SendMessage(WM_NOTIFY, IDC_REVERSE_TREE, reinterpret_cast<LPARAM>(&click));
        EXPECT_TRUE(tree.GetCheck(tree.GetChildItem(first)));
        // Unchecking one port leaves its controller checked; OK takes the ports.
        tree.SetCheck(tree.GetNextSiblingItem(tree.GetChildItem(second)), FALSE);
        tree.SetCheck(second, TRUE);
        fwtest::ClickButton(dlg, IDOK);
    });
    std::vector<int> flags;
    for (int p = 0; p < 4; ++p)
        flags.push_back(Doc().GetLayout().GetPort(p).m_dataReversed);
    EXPECT_EQ(flags, (std::vector<int> { 1, 1, 0, 0 }));
    EXPECT_TRUE(Doc().GetLayout().IsModified());
}

TEST_F(ListPanelTest, BatchDeleteOfEntriesZeroAndTwoLeavesControllersTwoAndFour)
{
    // Four controllers of one port each; entries 0 and 2 are checked, so the first and third
    // controllers go and rows 1 and 3 remain.
    Build({ 1, 1, 1, 1 }, { 1, 1, 1, 1 });
    fwtest::SendCommand(m_panel, ID_ROOT_BATCH);
    CBatchCardDlg& batch = m_panel.m_dlgBatchCard;
    ASSERT_TRUE(::IsWindowVisible(batch.GetSafeHwnd()));
    ASSERT_EQ(batch.m_lbControllers.GetCount(), 4);
    batch.m_lbControllers.SetCheck(0, BST_CHECKED);
    batch.m_lbControllers.SetCheck(2, BST_CHECKED);
    // The current port is set past the two ports that will be left, to check that the delete moves
    // it back in range.
    View().m_currentPort = 3;
    m_ui.ExpectMessageBox(IDYES);
    fwtest::ClickButton(batch, IDC_BATCH_DELETE);
    EXPECT_EQ(Contents(Doc().GetLayout()), (std::vector<int> { 1, 3 }));
    // The current port was past the last one left.
    EXPECT_EQ(View().m_currentPort, 0);
    EXPECT_EQ(batch.m_lbControllers.GetCount(), 2);
    EXPECT_EQ(batch.m_lbControllers.GetCheck(0), BST_UNCHECKED);
    // The tree is rebuilt: root, two controllers and two ports make 5 items. The batch list is
    // refilled too, so its first entry starts unchecked.
    EXPECT_EQ(Labels().size(), 5u);
    batch.ShowWindow(SW_HIDE);
}

TEST_F(ListPanelTest, BatchClearIsOneStepAndKeepsChecks)
{
    Build({ 2, 2, 2 }, { 1, 1, 1, 1, 1, 1 });
    fwtest::SendCommand(m_panel, ID_ROOT_BATCH);
    CBatchCardDlg& batch = m_panel.m_dlgBatchCard;
    // All followed by Invert leaves no entry checked, so only the two checks set next count.
    fwtest::ClickButton(batch, IDC_BATCH_ALL);
    fwtest::ClickButton(batch, IDC_BATCH_INVERT);
    batch.m_lbControllers.SetCheck(0, BST_CHECKED);
    batch.m_lbControllers.SetCheck(2, BST_CHECKED);
    m_ui.ExpectMessageBox(IDYES);
    fwtest::ClickButton(batch, IDC_BATCH_CLEAR);
    // Entries 0 and 2 are the first and third controllers, so ports 0, 1, 4 and 5 are cleared
    // while ports 2 and 3 keep rows 2 and 3.
    EXPECT_EQ(Contents(Doc().GetLayout()), (std::vector<int> { -1, -1, 2, 3, -1, -1 }));
    EXPECT_EQ(Doc().GetLayout().GetStepCount(), 1);
    // Shown again with the same controllers: the checks stay.
    batch.ShowWindow(SW_HIDE);
    batch.ShowWindow(SW_SHOW);
    EXPECT_EQ(batch.m_lbControllers.GetCheck(2), BST_CHECKED);
    // A controller added elsewhere (which ends the history of the clear,
    // once the user agrees): every entry is new and unchecked.
    batch.ShowWindow(SW_HIDE);
    // The added controller's question is answered Yes with the text of key 1114; afterwards the
    // list has four entries, all unchecked.
    m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 1114));
    Command(Tree().GetRootItem(), ID_ROOT_ADD_CARD);
    batch.ShowWindow(SW_SHOW);
    EXPECT_EQ(batch.m_lbControllers.GetCount(), 4);
    EXPECT_EQ(batch.CheckedFromLast(), std::vector<int> {});
    batch.ShowWindow(SW_HIDE);
}

TEST_F(ListPanelTest, SelectPortsLikeAReferenceController)
{
    Build({ 3, 3, 2 }, {});
    CSelPortDlg dlg;
    fwtest::RunModal(dlg, [&](CDialog&) {
        // One list row per port: controllers of 3, 3 and 2 make 8 rows, and row 3 is the second
        // controller's first port.
        ASSERT_EQ(dlg.m_list.GetItemCount(), 8);
        EXPECT_EQ(dlg.m_list.GetItemText(3, 0), L"端口1");
        EXPECT_EQ(dlg.m_list.GetItemText(3, 1), L"控制器2");
        // Rows 3 and 5 are ports 1 and 3 of controller 2; taking it as reference applies that
        // pattern to every controller: ports 0 and 2 of the first, 3 and 5 of the second, and only
        // 6 of the third, which has no port 3, so row 7 is unchecked again.
        dlg.m_list.SetCheck(3, TRUE);
        dlg.m_list.SetCheck(5, TRUE);
        dlg.m_list.SetCheck(7, TRUE);
        fwtest::SetItemText(dlg, IDC_SEL_PORT_REFERENCE, L"2");
        m_ui.ExpectMessageBox(IDYES, L"确定参考控制器2选择?");
        fwtest::ClickButton(dlg, IDC_SEL_PORT_PATTERN);
        // Out of range: silently nothing.
        fwtest::SetItemText(dlg, IDC_SEL_PORT_REFERENCE, L"4");
        fwtest::ClickButton(dlg, IDC_SEL_PORT_PATTERN);
        fwtest::ClickButton(dlg, IDOK);
    });
    std::vector<int> selected;
    for (INT_PTR i = 0; i < dlg.m_selectedPorts.GetSize(); ++i)
        selected.push_back(dlg.m_selectedPorts.GetAt(i));
    EXPECT_EQ(selected, (std::vector<int> { 0, 2, 3, 5, 6 }));
}

TEST_F(ListPanelTest, CommandsMarkTheLayoutModified)
{
    struct Row {
        const char* name;
        int item; // -1 root, -2 controller 0, else port
        UINT id;
        int answer; // question answer, 0 none
        COLORREF colour; // colour picker answer, or CLR_INVALID
    };
    const Row rows[] = {
        // A new port is red: green is a change (its own colour again is none).
        { "green", 0, ID_PORT_GREEN, 0, CLR_INVALID },
        { "custom colour", 0, ID_PORT_CUSTOM_COLOUR, 0, RGB(1, 2, 3) },
        { "clear wiring", 0, ID_PORT_CLEAR_WIRING, IDYES, CLR_INVALID },
        { "controller colour", -2, ID_CARD_COLOUR, 0, RGB(1, 2, 3) },
        { "controller reverse", -2, ID_CARD_REVERSE, 0, CLR_INVALID },
        { "controller clear", -2, ID_CARD_CLEAR_WIRING, IDYES, CLR_INVALID },
        { "controller delete", -2, ID_CARD_DELETE, IDYES, CLR_INVALID },
        { "add controller", -1, ID_ROOT_ADD_CARD, 0, CLR_INVALID },
        { "reverse used", -1, ID_ROOT_REVERSE, 0, CLR_INVALID },
        { "unmask", 0, ID_PORT_UNMASK, 0, CLR_INVALID },
    };
    for (const Row& row : rows) {
        // Each row rebuilds the layout; lamp 1 of port 0 is masked so that the unmask row has
        // something to change.
        Build({ 2, 2 }, { 3, 3, 3, 3 });
        Doc().GetLayout().GetPort(0).EditPoint(1).m_masked = 1;
        if (row.answer != 0)
            m_ui.ExpectMessageBox(row.answer);
        // A colour-picker answer is queued only for the rows whose command opens the picker.
        if (row.colour != CLR_INVALID)
            m_ui.ExpectColor(row.colour);
        HTREEITEM item = row.item == -1 ? Tree().GetRootItem()
            : row.item == -2            ? ControllerItem(0)
                                        : PortItem(row.item);
        Command(item, row.id);
        EXPECT_TRUE(Doc().GetLayout().IsModified()) << row.name;
    }
}

TEST_F(ListPanelTest, SettingTheControllerCount)
{
    Build({ 8 }, std::vector<int>(8, 1));
    CDriveNext drive([](CDialog& dlg) {
        fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"3");
        fwtest::ClickButton(dlg, IDOK);
    });
    Command(Tree().GetRootItem(), ID_ROOT_CARD_COUNT);
    // The count dialog asks for 3 controllers; the added two take the existing controller's 8
    // ports, giving 1 + 3 + 24 tree items.
    EXPECT_EQ(Counts(View().m_settings.m_controllers), (std::vector<int> { 8, 8, 8 }));
    EXPECT_EQ(Labels().size(), 1u + 3 + 24);
    EXPECT_EQ(View().m_editMode, 0);
}

TEST_F(ListPanelTest, InsertingControllersSelectsTheFirstNewPort)
{
    Build({ 8, 8 }, std::vector<int>(16, 1));
    CDriveNext drive(Enter(L"2"));
    // Two controllers are inserted before the second one: the new ports are 8 to 23, the first of
    // them is selected, and the old second controller's first port, row 8, moves to port 24.
    Command(ControllerItem(1), ID_CARD_INSERT);
    EXPECT_EQ(Counts(View().m_settings.m_controllers), (std::vector<int> { 8, 8, 8, 8 }));
    EXPECT_EQ(Tree().GetSelectedItem(), PortItem(8));
    EXPECT_EQ(Contents(Doc().GetLayout())[24], 8);
}

TEST_F(ListPanelTest, CopyFillsTheViewsCopyBuffer)
{
    Build({ 3, 2 }, { 4, 0, 2, 5, 6 });
    // Copying port 0 puts its 4 lamps into the copy buffer in template mode 1 and shows the
    // template.
    Command(PortItem(0), ID_PORT_COPY);
    EXPECT_EQ(View().m_copyBuffer.m_ports.size(), 1u);
    EXPECT_EQ(View().m_copyBuffer.m_ports[0].GetCount(), 4);
    EXPECT_EQ(View().m_copyBuffer.m_templateMode, 1);
    EXPECT_EQ(View().m_templateShown, 1);
    EXPECT_EQ(View().m_editMode, 0);
    // A controller copies its ports with lamps; the group is its port count.
    Command(ControllerItem(0), ID_CARD_COPY);
    EXPECT_EQ(View().m_copyBuffer.m_ports.size(), 2u);
    EXPECT_EQ(View().m_copyBuffer.m_templateMode, 3);
    // Copying changes nothing saved.
    EXPECT_FALSE(Doc().GetLayout().IsModified());
}

TEST_F(ListPanelTest, CopyingAControllerKeepsEveryLampOfAPortThatGrew)
{
    Build({ 3, 2 }, { 4, 0, 2, 5, 6 });
    // The second port holds more lamps than the first port has room for.
    LayoutPort& grown = Doc().GetLayout().GetPort(1);
    // Capacity is grown before the 100 lamps go in, two rows of 50 at y 10 and 11;
    // RebuildUsedPorts refreshes the layout's record of used ports before the copy reads it.
    ASSERT_TRUE(grown.GrowCapacity(100));
    std::vector<CLPoint> lamps;
    for (int k = 0; k < 100; ++k)
        lamps.emplace_back(k % 50, 10 + k / 50);
    ASSERT_EQ(grown.InsertPoints(lamps.data(), 100), 100);
    Doc().GetLayout().RebuildUsedPorts();
    Command(ControllerItem(0), ID_CARD_COPY);
    ASSERT_EQ(View().m_copyBuffer.m_ports.size(), 3u);
    EXPECT_EQ(View().m_copyBuffer.m_ports[0].GetCount(), 4);
    EXPECT_EQ(View().m_copyBuffer.m_ports[1].GetCount(), 100);
    EXPECT_EQ(View().m_copyBuffer.m_ports[2].GetCount(), 2);
}

TEST_F(ListPanelTest, MaskAndReverseTakeALampRange)
{
    struct Row {
        const char* name;
        UINT id;
        LPCWSTR from;
        LPCWSTR to;
        std::vector<int> masked; // lamp numbers masked afterwards
        std::vector<int> order; // lamp numbers in chain order afterwards
    };
    // Fields 1115 and 1117 take the first and last lamp. A start of 0 masks from lamp 1, an end
    // past 6 masks to lamp 6, but a reverse whose end is past the last lamp changes nothing; 2 to
    // 5 reverses lamps 2 to 5 in place.
    const Row rows[] = {
        { "mask 0 to 3", ID_PORT_MASK, L"0", L"3", { 1, 2, 3 }, { 1, 2, 3, 4, 5, 6 } },
        { "mask beyond", ID_PORT_MASK, L"5", L"99", { 5, 6 }, { 1, 2, 3, 4, 5, 6 } },
        { "reverse 2 to 5", ID_PORT_REVERSE, L"2", L"5", {}, { 1, 5, 4, 3, 2, 6 } },
        { "reverse beyond", ID_PORT_REVERSE, L"2", L"7", {}, { 1, 2, 3, 4, 5, 6 } },
    };
    for (const Row& row : rows) {
        Build({ 1 }, { 6 });
        CDriveNext drive([&](CDialog& dlg) {
            fwtest::SetItemText(dlg, 1115, row.from);
            fwtest::SetItemText(dlg, 1117, row.to);
            fwtest::ClickButton(dlg, IDOK);
        });
        Command(PortItem(0), row.id);
        EXPECT_TRUE(drive.Driven()) << row.name;
        const LayoutPort& port = Doc().GetLayout().GetPort(0);
        std::vector<int> masked;
        std::vector<int> order;
        for (int i = 0; i < port.GetCount(); ++i) {
            if (port.GetPoint(i).m_masked)
                masked.push_back(i + 1);
            // Build puts lamp i at x = i, so x + 1 gives each lamp's original number in chain
            // order.
            order.push_back(port.GetPoint(i).x + 1);
        }
        EXPECT_EQ(masked, row.masked) << row.name;
        EXPECT_EQ(order, row.order) << row.name;
    }
}

TEST_F(ListPanelTest, LampTypeCommandsRelabelTheTree)
{
    Build({ 2, 2 }, { 1, 1, 1, 1 });
    // RGBW becomes lamp type index 1; the panel's combo is refilled so it lists it.
    LampTypeList.Add(L"RGBW");
    m_panel.FillLampTypeCombo();
    // Returns a dialog driver that selects the given index in list control 1024 and presses OK.
    auto choose = [](int index) {
        return [index](CDialog& dlg) {
            static_cast<CListBox*>(dlg.GetDlgItem(1024))->SetCurSel(index);
            fwtest::ClickButton(dlg, IDOK);
        };
    };
    {
        CDriveNext drive(choose(1));
        Command(PortItem(1), ID_PORT_LAMP_TYPE);
    }
    EXPECT_EQ(Doc().GetLayout().GetPort(1).m_lampFormatIndex, 1);
    EXPECT_EQ(Tree().GetItemText(PortItem(1)), PortLabel(LoadTreeLabelTexts(), 2, 2, 1));
    EXPECT_EQ(m_panel.m_cbLampType.GetCurSel(), 1);
    {
        CDriveNext drive(choose(1));
        // The controller command sets every port of the second controller, ports 2 and 3, and the
        // root command then sets all four back to index 0.
        Command(ControllerItem(1), ID_CARD_LAMP_TYPE);
    }
    EXPECT_EQ(Doc().GetLayout().GetPort(3).m_lampFormat, L"RGBW");
    EXPECT_EQ(Tree().GetItemText(PortItem(3)), PortLabel(LoadTreeLabelTexts(), 2, 2, 1));
    {
        CDriveNext drive(choose(0));
        Command(Tree().GetRootItem(), ID_ROOT_LAMP_TYPE);
    }
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Doc().GetLayout().GetPort(p).m_lampFormatIndex, 0) << p;
    // The batch dialog changes the checked controllers only.
    fwtest::SendCommand(m_panel, ID_ROOT_BATCH);
    CBatchCardDlg& batch = m_panel.m_dlgBatchCard;
    batch.m_lbControllers.SetCheck(1, BST_CHECKED);
    {
        CDriveNext drive(choose(1));
        // Only entry 1, the second controller, is checked, so ports 2 and 3 get index 1 while port
        // 1 keeps 0.
        fwtest::ClickButton(batch, IDC_BATCH_LAMP_TYPE);
    }
    batch.ShowWindow(SW_HIDE);
    EXPECT_EQ(Doc().GetLayout().GetPort(1).m_lampFormatIndex, 0);
    EXPECT_EQ(Doc().GetLayout().GetPort(2).m_lampFormatIndex, 1);
    EXPECT_EQ(Tree().GetItemText(PortItem(2)), PortLabel(LoadTreeLabelTexts(), 2, 1, 1));
}

TEST_F(ListPanelTest, AdjustmentAndPerLampDialogsFollowTheTree)
{
    Build({ 2, 2 }, { 1, 2, 3, 4 });
    // Both dialogs are modeless and stay shown; the per-lamp list has a row for each of port 2's 3
    // lamps.
    Command(PortItem(1), ID_PORT_ADJUST);
    ASSERT_TRUE(m_panel.m_dlgAdjust.IsWindowVisible());
    EXPECT_EQ(m_panel.m_dlgAdjust.GetPortIndex(), 1);
    Command(PortItem(2), ID_PORT_LAMPS_PER_POINT);
    ASSERT_TRUE(m_panel.m_dlgPixLightBar.IsWindowVisible());
    EXPECT_EQ(m_panel.m_dlgPixLightBar.GetPortIndex(), 2);
    EXPECT_EQ(m_panel.m_dlgPixLightBar.m_list.GetItemCount(), 3);
    // Choosing another port in the tree loads it into both shown dialogs.
    Tree().SelectItem(PortItem(3));
    EXPECT_EQ(m_panel.m_dlgAdjust.GetPortIndex(), 3);
    EXPECT_EQ(m_panel.m_dlgPixLightBar.GetPortIndex(), 3);
    m_panel.m_dlgAdjust.ShowWindow(SW_HIDE);
    m_panel.m_dlgPixLightBar.ShowWindow(SW_HIDE);
}

TEST_F(ListPanelTest, ControllersOfMorePortsThanTheSuiteTakesAreNotAdded)
{
    // A layout saved with 17 ports a controller (the controller library and
    // the preview take 16) still opens; no command adds another controller
    // of its size. Each is refused, with the message, before anything
    // changes; at 16 ports a controller each adds one.
    struct Row {
        const char* name;
        int item; // -1 root, -2 controller 0, else the last port
        UINT id;
        int question; // answer of the command's question, 0 none
        std::function<void(CDialog&)> dialog; // drives its dialog, or none
    };
    const Row rows[] = {
        { "add controller", -1, ID_ROOT_ADD_CARD, 0, {} },
        { "insert controller", -2, ID_CARD_INSERT, 0, Enter(L"1") },
        { "controller count", -1, ID_ROOT_CARD_COUNT, 0,
            [](CDialog& dlg) {
                fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"3");
                fwtest::ClickButton(dlg, IDOK);
            } },
        { "insert port before a used last port", 0, ID_PORT_INSERT, IDYES, {} },
    };
    // 17 ports a controller must be refused by every row and 16 accepted by every row; each pass
    // rebuilds the layout and sets the settings' ports per controller to match.
    for (const int ports : { 17, 16 }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(ports));
            Build({ ports, ports }, std::vector<int>(static_cast<size_t>(ports) * 2, 1));
            View().m_settings.m_portsPerController = ports;
            const std::vector<int> before = Contents(Doc().GetLayout());
            const bool refused = ports > 16;
            if (row.question != 0)
                m_ui.ExpectMessageBox(row.question);
            // The refusal box is queued after the row's own question, the order in which they are
            // shown; PendingCount of 0 after the command proves each was used.
            if (refused)
                m_ui.ExpectMessageBox(IDOK, PortsPerControllerText(1098));
            // The count dialog is asked before the refusal; the number of
            // controllers to insert is not asked for at all.
            std::unique_ptr<CDriveNext> drive;
            if (row.dialog && (!refused || row.id == ID_ROOT_CARD_COUNT))
                drive = std::make_unique<CDriveNext>(row.dialog);
            HTREEITEM item = row.item == -1 ? Tree().GetRootItem()
                : row.item == -2            ? ControllerItem(0)
                                            : PortItem(ports * 2 - 1);
            Command(item, row.id);
            EXPECT_EQ(m_ui.PendingCount(), 0u);
            if (refused) {
                EXPECT_EQ(Counts(View().m_settings.m_controllers), (std::vector<int> { ports, ports }));
                EXPECT_EQ(Contents(Doc().GetLayout()), before);
                EXPECT_FALSE(Doc().GetLayout().IsModified());
            } else {
                // Each accepted row ends with a third controller of the same size.
                EXPECT_EQ(Counts(View().m_settings.m_controllers), (std::vector<int> { ports, ports, ports }));
                EXPECT_TRUE(Doc().GetLayout().IsModified());
            }
        }
    }
    // The message names the most in every language of the editor.
    for (int language : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(language);
        for (int key : { 951, 952, 1098, 1099, 2602 }) {
            const CString text = GetLangText(L"LAYOUT", key);
            // Each text holds one placeholder, and it is %d: its first %d is also its last %.
            EXPECT_EQ(text.Find(L"%d"), text.ReverseFind(L'%')) << language << " " << key;
            EXPECT_NE(PortsPerControllerText(key).Find(L"16"), -1) << language << " " << key;
            EXPECT_EQ(text.Find(L"255"), -1) << language << " " << key;
        }
        const CString crop = LargestGridText(1100);
        EXPECT_NE(crop.Find(L"4096 x 4096"), -1) << language;
    }
    // Language 2 is set again after the loop over languages 1 to 4.
    SetLangTextLanguage(2);
}
