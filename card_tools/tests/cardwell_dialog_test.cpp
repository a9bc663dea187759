// The card copying tool's dialog driven through its controls: folders and
// groups, the drive list, writes onto fake cards with their log, the refusals,
// and device-change notifications of arriving and leaving cards.
#include "DuplaneApp.h"
#include "DuplaneDlg.h"
#include "FakeCardDevices.h"
#include "fw_dialog_resources.h"
#include "fw_dialog_sweep.h"
#include "fw_testing.h"

#include <dbt.h>
#include <gtest/gtest.h>

using fwtest::CScriptedUiHost;

namespace {
// The dialog with the position of a tree click set by the test.
class CTestDuplaneDlg : public CDuplaneDlg {
public:
    using CDuplaneDlg::CDuplaneDlg;
    // Point in screen coordinates that GetTreeClickPoint returns to the dialog in place of a real
    // cursor position; only ClickTreeItem sets it.
    CPoint m_ptClick;

    // Acts out a mouse click on a tree item: it stores the center of the item's text rectangle,
    // then sends the dialog the NM_CLICK notification the tree would send. The current test fails
    // here if GetItemRect returns FALSE, for example when the item is not visible.
    void ClickTreeItem(HTREEITEM item)
    {
        CRect rect;
        ASSERT_TRUE(m_tree.GetItemRect(item, &rect, TRUE));
        m_ptClick = rect.CenterPoint();
        // GetItemRect gives the tree's client coordinates, so the point is converted before it is
        // stored in screen coordinates.
        m_tree.ClientToScreen(&m_ptClick);
        NMHDR header {};
        header.hwndFrom = m_tree.m_hWnd;
        header.idFrom = IDC_GROUP_TREE;
        header.code = NM_CLICK;
        // SendMessage is synchronous, so the dialog's click handling has run, and has read
        // m_ptClick, by the time this returns.
        SendMessage(WM_NOTIFY, IDC_GROUP_TREE, reinterpret_cast<LPARAM>(&header));
    }

protected:
    // Overriding this means the click handling sees the point set by ClickTreeItem and not
    // wherever the real cursor is.
    CPoint GetTreeClickPoint() const override { return m_ptClick; }
};

// Gives the text of each top-level item, in tree order, one per group; the fixture's folder yields
// "ROM_001 (4 files)" and "ROM_002 (4 files)".
std::vector<CString> RootLabels(CTreeCtrl& tree)
{
    std::vector<CString> labels;
    for (HTREEITEM root = tree.GetRootItem(); root != nullptr; root = tree.GetNextSiblingItem(root))
        labels.push_back(tree.GetItemText(root));
    return labels;
}

// Gives only the direct children of root, in order; deeper items are not visited.
std::vector<CString> ChildLabels(CTreeCtrl& tree, HTREEITEM root)
{
    std::vector<CString> labels;
    for (HTREEITEM child = tree.GetChildItem(root); child != nullptr; child = tree.GetNextSiblingItem(child))
        labels.push_back(tree.GetItemText(child));
    return labels;
}

// The log's lines without their time stamps.
std::vector<CString> LogLines(const CString& log)
{
    std::vector<CString> lines;
    int start = 0;
    // Splits on CRLF. A last line without CRLF still counts, and a trailing CRLF adds no empty
    // line because start then equals the length.
    while (start < log.GetLength()) {
        int end = log.Find(L"\r\n", start);
        if (end < 0)
            end = log.GetLength();
        // A line loses its first 20 characters only if it is longer than 20 and has '-' at index 4
        // and ':' at index 13, as in "YYYY-MM-DD HH:MM:SS [ROM_001] ..."; any other line is kept
        // whole.
        CString line = log.Mid(start, end - start);
        // "YYYY-MM-DD HH:MM:SS " is 20 characters.
        lines.push_back(line.GetLength() > 20 && line[4] == L'-' && line[13] == L':' ? line.Mid(20) : line);
        start = end + 2;
    }
    return lines;
}

bool Enabled(CWnd& dlg, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, id)) != FALSE;
}

void Check(CWnd& dlg, int id)
{
    // BM_CLICK toggles an automatic check box and notifies the dialog.
    ::SendDlgItemMessage(dlg.m_hWnd, id, BM_CLICK, 0, 0);
}

bool Checked(CWnd& dlg, int id)
{
    // A box in the indeterminate state counts as unchecked here.
    return ::IsDlgButtonChecked(dlg.m_hWnd, id) == BST_CHECKED;
}

void SendVolumeChange(CWnd& dlg, WPARAM event, wchar_t letter, WORD flags = 0)
{
    DEV_BROADCAST_VOLUME volume {};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // letter must be an upper-case 'A' to 'Z'; for 'E' the shift is 4, so the mask is 0x10.
    volume.dbcv_unitmask = 1u << (letter - L'A');
    volume.dbcv_flags = flags;
    // The structure lives on this stack frame, so it is sent rather than posted, and the dialog
    // reads it before it goes out of scope.
    dlg.SendMessage(WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
}

// Each test gets a temp folder, fake devices rooted in it, a dialog over those devices, and an
// "out" folder of five 2000-byte files that serves as the dialog's start folder.
class CardwellDialog : public ::testing::Test {
protected:
    // Members are initialized in declaration order (temp, devices, dlg). That order is what lets
    // devices use temp's path and dlg use devices, so reordering the fields below would break it.
    CardwellDialog()
        : devices(temp.Path())
        , dlg(devices)
    {
        out = temp.MakeFolder(L"out");
        // These files make two groups. ROM_001 is CFG_001.bfm plus the three OFF files, and
        // ROM_002 is CFG_002.bfm plus the same three, so each group has 4 files and 8000 bytes.
        for (const wchar_t* name : { L"CFG_001.bfm", L"CFG_002.bfm", L"OFF001.arm", L"OFF002.arm", L"OFF003.arm" })
            temp.MakeFile(CString(L"out\\") + name, 2000);
        // This must be set before RunModal, because the tests expect the folder to be scanned as
        // the dialog opens.
        dlg.m_arrStartFolders.Add(out);
    }

    // Starts a write with the execute button and waits until it has ended.
    void Execute(CDialog& live)
    {
        fwtest::ClickButton(live, IDC_EXECUTE);
        // PumpPending then handles whatever the dialog queued as the write ended, before the
        // caller checks anything.
        EXPECT_TRUE(fwtest::PumpUntil([&] { return !dlg.IsWriting(); }, 20000));
        fwtest::PumpPending();
    }

    CTempFolder temp;
    CFakeCardDevices devices;
    CTestDuplaneDlg dlg;
    CString out;
};

TEST_F(CardwellDialog, OpensWithItsOptionsAndTheStartFolderScanned)
{
    CScriptedUiHost host;
    // Expected from the execute click below: cards exist, but the drive list is still empty. The
    // text reads "Insert a device or refresh the device list!".
    host.ExpectMessageBox(IDOK, L"插入设备或刷新设备列表!");
    fwtest::RunModal(dlg, [&](CDialog& live) {
        EXPECT_EQ(fwtest::GetItemText(live, IDC_FILE_SYSTEM), L"FAT32");
        EXPECT_EQ(::SendDlgItemMessage(live.m_hWnd, IDC_FILE_SYSTEM, CB_GETCOUNT, 0, 0), 3);
        EXPECT_TRUE(Checked(live, IDC_AUTO_FORMAT));
        EXPECT_TRUE(Checked(live, IDC_QUICK_FORMAT));
        EXPECT_TRUE(Checked(live, IDC_NEXT_GROUP));
        EXPECT_FALSE(Checked(live, IDC_EJECT_AFTER));
        EXPECT_FALSE(Checked(live, IDC_WRITE_ON_INSERT));
        EXPECT_NE(::SendDlgItemMessage(live.m_hWnd, IDC_REFRESH_DRIVES, BM_GETIMAGE, IMAGE_ICON, 0), 0);
        // The tree's image list is expected to hold three images.
        EXPECT_EQ(dlg.m_treeImages.GetImageCount(), 3);

        // The start folder is listed, selected and scanned.
        EXPECT_EQ(dlg.m_lbFolders.GetCount(), 1);
        EXPECT_EQ(dlg.m_lbFolders.GetCurSel(), 0);
        // Groups are numbered in file-name order, and each label carries the group's file count.
        EXPECT_EQ(RootLabels(dlg.m_tree), (std::vector<CString> { L"ROM_001 (4 files)", L"ROM_002 (4 files)" }));
        HTREEITEM second = dlg.m_tree.GetNextSiblingItem(dlg.m_tree.GetRootItem());
        EXPECT_EQ(ChildLabels(dlg.m_tree, second),
            (std::vector<CString> { L"CFG_002.bfm", L"OFF001.arm", L"OFF002.arm", L"OFF003.arm" }));
        EXPECT_EQ(dlg.m_tree.GetSelectedItem(), dlg.m_tree.GetRootItem());
        // When a group is selected, the execute button shows that group's name.
        EXPECT_EQ(fwtest::GetItemText(live, IDC_EXECUTE), L"写入[ROM_001]");
        EXPECT_EQ(dlg.m_nCurrentGroup, 0);

        // The drive list stays empty until a refresh or an arriving card.
        devices.InsertCard(L'E');
        // InsertCard alone sends the dialog no notification, so its list is untouched.
        EXPECT_EQ(dlg.m_cbDrives.GetCount(), 0);
        fwtest::ClickButton(live, IDC_EXECUTE);
        EXPECT_TRUE(devices.Operations().empty());
        live.EndDialog(IDCANCEL);
    });
    // Every scripted prompt was consumed.
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST_F(CardwellDialog, FoldersAreAddedOnceAndRemovedWithTheirGroups)
{
    // Clearing the start folders makes the folder list begin empty.
    dlg.m_arrStartFolders.RemoveAll();
    CString show2 = temp.MakeFolder(L"show2");
    // show2 gets one show file and so one group; show gets none.
    temp.MakeFile(L"show2\\OFF001.arm");
    CString show = temp.MakeFolder(L"show");
    CScriptedUiHost host;
    host.ExpectFolder(show2);
    host.ExpectFolder(show); // its name begins "show2" but it is another folder
    CString sameAgain = show2 + L"\\";
    sameAgain.MakeUpper();
    host.ExpectFolder(sameAgain);
    host.ExpectCancel(CScriptedUiHost::Kind::Folder);
    // The three boxes come from removing with no selection ("please select a folder"), executing
    // with no drives, and executing with no group ("please add files first").
    host.ExpectMessageBox(IDOK, L"请选择一个目录!");
    host.ExpectMessageBox(IDOK, L"插入设备或刷新设备列表!");
    host.ExpectMessageBox(IDOK, L"请先添加文件!");
    fwtest::RunModal(dlg, [&](CDialog& live) {
        fwtest::ClickButton(live, IDC_REMOVE_FOLDER); // empty list: nothing at all
        fwtest::ClickButton(live, IDC_ADD_FOLDER);
        EXPECT_EQ(dlg.m_lbFolders.GetCount(), 1);
        EXPECT_EQ(RootLabels(dlg.m_tree), (std::vector<CString> { L"ROM_001 (1 files)" }));
        fwtest::ClickButton(live, IDC_ADD_FOLDER);
        EXPECT_EQ(dlg.m_lbFolders.GetCount(), 2);
        fwtest::ClickButton(live, IDC_ADD_FOLDER);
        fwtest::ClickButton(live, IDC_ADD_FOLDER);
        // The third add was a duplicate and the fourth was cancelled, so the count is unchanged.
        EXPECT_EQ(dlg.m_lbFolders.GetCount(), 2);

        dlg.m_lbFolders.SetCurSel(-1);
        fwtest::ClickButton(live, IDC_REMOVE_FOLDER);
        EXPECT_EQ(dlg.m_lbFolders.GetCount(), 2);
        dlg.m_lbFolders.SetCurSel(0);
        // This removes show2, the first entry.
        fwtest::ClickButton(live, IDC_REMOVE_FOLDER);
        EXPECT_EQ(dlg.m_lbFolders.GetCount(), 1);
        EXPECT_EQ(dlg.m_tree.GetCount(), 0u);
        EXPECT_EQ(dlg.m_nCurrentGroup, -1);
        // With no group selected, the button falls back to its plain label, "执行" ("Execute").
        EXPECT_EQ(fwtest::GetItemText(live, IDC_EXECUTE), L"执行");

        // The groups of the removed folder are no longer a choice.
        fwtest::ClickButton(live, IDC_EXECUTE);
        devices.InsertCard(L'E');
        fwtest::ClickButton(live, IDC_REFRESH_DRIVES);
        // A drive is listed now, but there is no group, so this is refused with the "add files
        // first" box.
        fwtest::ClickButton(live, IDC_EXECUTE);
        EXPECT_TRUE(devices.Operations().empty());
        live.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
    ASSERT_FALSE(host.Transcript().empty());
    // The first host call is the folder picker, shown with its prompt text.
    EXPECT_EQ(host.Transcript()[0], L"Folder: 请选择目录：");
}

TEST_F(CardwellDialog, SelectingAFolderScansItAndTreeClicksChooseGroups)
{
    // Despite its variable name, this folder holds a config file, but no .arm show file.
    CString empty = temp.MakeFolder(L"configs_only");
    temp.MakeFile(L"configs_only\\CFG_001.bfm");
    fwtest::RunModal(dlg, [&](CDialog& live) {
        HTREEITEM first = dlg.m_tree.GetRootItem();
        HTREEITEM second = dlg.m_tree.GetNextSiblingItem(first);
        dlg.ClickTreeItem(second);
        EXPECT_EQ(dlg.m_nCurrentGroup, 1);
        EXPECT_EQ(fwtest::GetItemText(live, IDC_EXECUTE), L"写入[ROM_002]");
        EXPECT_EQ(dlg.m_tree.GetSelectedItem(), second);
        // A file stands for its group.
        dlg.ClickTreeItem(dlg.m_tree.GetChildItem(first));
        EXPECT_EQ(dlg.m_nCurrentGroup, 0);
        EXPECT_EQ(dlg.m_tree.GetSelectedItem(), first);

        // A folder without show files leaves no group behind.
        dlg.m_lbFolders.AddString(empty);
        dlg.m_lbFolders.SetCurSel(1);
        live.SendMessage(
            WM_COMMAND, MAKEWPARAM(IDC_FOLDER_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(dlg.m_lbFolders.m_hWnd));
        EXPECT_EQ(dlg.m_tree.GetCount(), 0u);
        EXPECT_EQ(dlg.m_nCurrentGroup, -1);
        dlg.m_lbFolders.SetCurSel(0);
        live.SendMessage(
            WM_COMMAND, MAKEWPARAM(IDC_FOLDER_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(dlg.m_lbFolders.m_hWnd));
        // Selecting the first folder again rescans it and selects its first group.
        EXPECT_EQ(RootLabels(dlg.m_tree).size(), 2u);
        EXPECT_EQ(dlg.m_nCurrentGroup, 0);
        live.EndDialog(IDCANCEL);
    });
}

TEST_F(CardwellDialog, WritesTheGroupFormatCopiesThenMovesOnAndEjects)
{
    // InsertCard returns the card's folder, temp\card_E, which is where the stale file below is
    // put.
    CString card = devices.InsertCard(L'E');
    temp.MakeFile(L"card_E\\stale.arm");
    CScriptedUiHost host;
    // Each start by the user that formats asks first.
    host.ExpectMessageBox(IDYES, L"格式化将清除 E: 盘上的全部文件");
    // The second execute formats too. The third runs with formatting off, so only two
    // confirmations are scripted.
    host.ExpectMessageBox(IDYES, L"格式化将清除 E: 盘上的全部文件");
    fwtest::RunModal(dlg, [&](CDialog& live) {
        fwtest::ClickButton(live, IDC_REFRESH_DRIVES);
        EXPECT_EQ(fwtest::GetItemText(live, IDC_DRIVE_LIST), L"E:\\ Fake SD[8.00G]");
        // The command is built from the options: /Q comes from quick format, and /Y skips FORMAT's
        // own question.
        EXPECT_EQ(dlg.m_strFormatCommand, L"CMD.exe /C FORMAT E: /FS:FAT32 /Q /Y");

        // While the worker writes, what could change the groups or the drive
        // is disabled and the dialog does not close.
        devices.HoldCopies();
        fwtest::ClickButton(live, IDC_EXECUTE);
        EXPECT_TRUE(dlg.IsWriting());
        // Waits until the worker has recorded its first operation, the format.
        EXPECT_TRUE(fwtest::PumpUntil([&] { return !devices.Operations().empty(); }));
        for (int id : { IDC_EXECUTE, IDC_ADD_FOLDER, IDC_REMOVE_FOLDER, IDC_FOLDER_LIST, IDC_GROUP_TREE, IDC_DRIVE_LIST,
                 IDC_REFRESH_DRIVES })
            EXPECT_FALSE(Enabled(live, id)) << id;
        EXPECT_TRUE(Enabled(live, IDC_NEXT_GROUP));
        // While writing, both WM_CLOSE and Cancel are ignored, and the window stays up.
        live.SendMessage(WM_CLOSE);
        fwtest::ClickButton(live, IDCANCEL);
        EXPECT_TRUE(live.IsWindowVisible());
        devices.ReleaseCopies();
        EXPECT_TRUE(fwtest::PumpUntil([&] { return !dlg.IsWriting(); }, 20000));
        fwtest::PumpPending();

        // The format comes first, then the config file, then the OFF files in name order.
        std::vector<CString> expected = { L"format CMD.exe /C FORMAT E: /FS:FAT32 /Q /Y", L"copy CFG_001.bfm",
            L"copy OFF001.arm", L"copy OFF002.arm", L"copy OFF003.arm" };
        EXPECT_EQ(devices.Operations(), expected);
        EXPECT_EQ(ReadFileBytes(card + L"\\CFG_001.bfm"), ReadFileBytes(out + L"\\CFG_001.bfm"));
        EXPECT_EQ(ReadFileBytes(card + L"\\OFF003.arm"), ReadFileBytes(out + L"\\OFF003.arm"));
        // The format removed the file that was on the card before.
        EXPECT_EQ(::GetFileAttributes(card + L"\\stale.arm"), INVALID_FILE_ATTRIBUTES);

        std::vector<CString> log = LogLines(dlg.m_strLog);
        // Eight lines are expected: a separator of 40 dashes, format start and end, one 100% line
        // per file, and the closing line.
        std::vector<CString> expectedLog = { L"[ROM_001] " + CString(L'-', 40), L"[ROM_001] 开始格式化 E:",
            L"[ROM_001] 格式化完成 E:", L"[ROM_001] CFG_001.bfm---100%", L"[ROM_001] OFF001.arm---100%",
            L"[ROM_001] OFF002.arm---100%", L"[ROM_001] OFF003.arm---100%", L"[ROM_001] 拷贝结束!" };
        EXPECT_EQ(log, expectedLog);
        EXPECT_EQ(fwtest::GetItemText(live, IDC_LOG), dlg.m_strLog);

        // The next group is selected and the controls are back.
        EXPECT_EQ(dlg.m_nCurrentGroup, 1);
        EXPECT_EQ(fwtest::GetItemText(live, IDC_EXECUTE), L"写入[ROM_002]");
        EXPECT_TRUE(Enabled(live, IDC_EXECUTE));
        EXPECT_TRUE(Enabled(live, IDC_GROUP_TREE));

        // The second card: ejected after its write, and the selection wraps.
        devices.ClearOperations();
        Check(live, IDC_EJECT_AFTER);
        // Unchecking quick format drops /Q from the command.
        Check(live, IDC_QUICK_FORMAT);
        EXPECT_EQ(dlg.m_strFormatCommand, L"CMD.exe /C FORMAT E: /FS:FAT32 /Y");
        Execute(live);
        expected = { L"format CMD.exe /C FORMAT E: /FS:FAT32 /Y", L"copy CFG_002.bfm", L"copy OFF001.arm",
            L"copy OFF002.arm", L"copy OFF003.arm", L"eject E" };
        EXPECT_EQ(devices.Operations(), expected);
        // With two groups, the selection moves past index 1 and wraps to 0.
        EXPECT_EQ(dlg.m_nCurrentGroup, 0);
        EXPECT_EQ(LogLines(dlg.m_strLog).back(), L"[ROM_002] 拷贝结束!");

        // Without format, the card keeps what it had.
        devices.ClearOperations();
        // This unchecks auto format. The write then asks no confirmation, records no format, and
        // leaves the card's files in place.
        Check(live, IDC_AUTO_FORMAT);
        Execute(live);
        EXPECT_EQ(devices.Operations().front(), L"copy CFG_001.bfm");
        live.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST_F(CardwellDialog, RefusesSmallCardsFailedCopiesAndFormattingTheSourceDrive)
{
    CFakeCardDevices::Card small;
    small.nTotalBytes = 5000; // the group needs 8000 bytes
    small.nFreeBytes = 5000;
    devices.InsertCard(L'E', small);
    CScriptedUiHost host;
    // The boxes are, in order: not enough space on the card, the format confirmation, "write
    // failed", and "source files are on the SD card, cannot format".
    host.ExpectMessageBox(IDOK, L"SD卡空间不足!");
    host.ExpectMessageBox(IDYES, L"格式化将清除 E:");
    host.ExpectMessageBox(IDOK, L"写入失败!");
    host.ExpectMessageBox(IDOK, L"源文件在SD卡上，不能格式化!");
    fwtest::RunModal(dlg, [&](CDialog& live) {
        fwtest::ClickButton(live, IDC_REFRESH_DRIVES);
        // 5000 bytes are fewer than the group's 8000, so the write is refused before any worker
        // starts.
        fwtest::ClickButton(live, IDC_EXECUTE);
        EXPECT_FALSE(dlg.IsWriting());
        EXPECT_TRUE(devices.Operations().empty());

        // A copy that fails is named in the log; the group stays selected and
        // the card is not ejected.
        devices.InsertCard(L'E');
        fwtest::ClickButton(live, IDC_REFRESH_DRIVES);
        devices.FailCopyOf(L"OFF002.arm");
        Check(live, IDC_EJECT_AFTER);
        Execute(live);
        std::vector<CString> log = LogLines(dlg.m_strLog);
        ASSERT_GE(log.size(), 3u);
        // Copying continues after the failed file: OFF003 is still copied, just before the final
        // failure line.
        EXPECT_EQ(log[log.size() - 2], L"[ROM_001] OFF003.arm---100%");
        EXPECT_NE(std::find(log.begin(), log.end(), L"[ROM_001] OFF002.arm 拷贝失败!"), log.end());
        EXPECT_EQ(log.back(), L"[ROM_001] 写入失败!");
        // A failed write leaves the group selected rather than moving on.
        EXPECT_EQ(dlg.m_nCurrentGroup, 0);
        for (const CString& op : devices.Operations())
            EXPECT_NE(op.Left(5), L"eject");

        // A card that holds the files being written is never formatted: here
        // the fake card takes the letter of the drive the files are on.
        devices.ClearOperations();
        devices.RemoveCard(L'E');
        // The path's drive letter may be lower case. The fake card takes the same letter as the
        // out folder.
        devices.InsertCard(static_cast<wchar_t>(::towupper(out[0])));
        fwtest::ClickButton(live, IDC_REFRESH_DRIVES);
        fwtest::ClickButton(live, IDC_EXECUTE);
        EXPECT_TRUE(devices.Operations().empty());
        live.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST_F(CardwellDialog, FormattingIsConfirmedAndNeverTouchesTheSystemDrive)
{
    devices.InsertCard(L'E');
    devices.InsertCard(L'S');
    // S counts as a protected drive, such as the system drive.
    devices.SetProtectedDrives({ L'S' });
    CScriptedUiHost host;
    // Answering No at the confirmation must leave the card untouched.
    host.ExpectMessageBox(IDNO, L"格式化将清除 E: 盘上的全部文件");
    host.ExpectMessageBox(IDOK, L"不能格式化系统盘或程序所在的盘!");
    fwtest::RunModal(dlg, [&](CDialog& live) {
        fwtest::ClickButton(live, IDC_REFRESH_DRIVES);
        // "No" leaves the card as it is.
        fwtest::ClickButton(live, IDC_EXECUTE);
        EXPECT_FALSE(dlg.IsWriting());
        EXPECT_TRUE(devices.Operations().empty());

        // The system drive is refused even when listed as removable.
        ::SendDlgItemMessage(live.m_hWnd, IDC_DRIVE_LIST, CB_SETCURSEL, 1, 0);
        live.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DRIVE_LIST, CBN_SELCHANGE),
            reinterpret_cast<LPARAM>(::GetDlgItem(live.m_hWnd, IDC_DRIVE_LIST)));
        // 11 is the length of "CMD.exe /C ", so the command was rebuilt for S.
        EXPECT_EQ(dlg.m_strFormatCommand.Find(L"FORMAT S:"), 11);
        // Refused with the box saying the system drive, or the program's own drive, cannot be
        // formatted.
        fwtest::ClickButton(live, IDC_EXECUTE);
        EXPECT_FALSE(dlg.IsWriting());
        EXPECT_TRUE(devices.Operations().empty());
        live.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST_F(CardwellDialog, AStaleDriveEntryIsRefreshedNotFormatted)
{
    devices.InsertCard(L'E');
    CScriptedUiHost host;
    host.ExpectMessageBox(IDOK, L"插入设备或刷新设备列表!");
    fwtest::RunModal(dlg, [&](CDialog& live) {
        fwtest::ClickButton(live, IDC_REFRESH_DRIVES);
        CFakeCardDevices::Card other;
        other.strProduct = L"Other Disk";
        // Same letter, other product, so the listed entry no longer matches the card.
        devices.InsertCard(L'E', other);
        // The dialog notices the mismatch. It shows the refresh box and relists the drives instead
        // of writing.
        fwtest::ClickButton(live, IDC_EXECUTE);
        EXPECT_TRUE(devices.Operations().empty());
        EXPECT_EQ(fwtest::GetItemText(live, IDC_DRIVE_LIST), L"E:\\ Other Disk[8.00G]");

        // Drive "A" is never written, silently.
        devices.RemoveCard(L'E');
        devices.InsertCard(L'A');
        fwtest::ClickButton(live, IDC_REFRESH_DRIVES);
        // For drive A no format command is built.
        EXPECT_TRUE(dlg.m_strFormatCommand.IsEmpty());
        // No box is scripted for this click, and nothing is written.
        fwtest::ClickButton(live, IDC_EXECUTE);
        EXPECT_TRUE(devices.Operations().empty());
        live.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST_F(CardwellDialog, ArrivingCardsAreListedAndWrittenWhenAsked)
{
    devices.InsertCard(L'E');
    fwtest::RunModal(dlg, [&](CDialog& live) {
        // An arrival lists the drives and selects the new card.
        devices.InsertCard(L'G');
        SendVolumeChange(live, DBT_DEVICEARRIVAL, L'G');
        // The drive of interest is set while the message is handled. The list fills later, hence
        // the PumpUntil.
        EXPECT_EQ(dlg.m_cDriveOfInterest, L'G');
        EXPECT_TRUE(fwtest::PumpUntil([&] { return dlg.m_cbDrives.GetCount() == 2; }));
        EXPECT_EQ(fwtest::GetItemText(live, IDC_DRIVE_LIST), L"G:\\ Fake SD[8.00G]");
        EXPECT_TRUE(devices.Operations().empty()); // write on insertion is off

        // Media and network notifications are not card arrivals.
        SendVolumeChange(live, DBT_DEVICEARRIVAL, L'E', DBTF_MEDIA);
        EXPECT_EQ(dlg.m_cDriveOfInterest, L'G');

        // Removal: the drive of interest goes back to "A" and the list follows.
        devices.RemoveCard(L'G');
        SendVolumeChange(live, DBT_DEVICEREMOVECOMPLETE, L'G');
        EXPECT_EQ(dlg.m_cDriveOfInterest, L'A');
        EXPECT_TRUE(fwtest::PumpUntil([&] { return dlg.m_cbDrives.GetCount() == 1; }));
        EXPECT_EQ(fwtest::GetItemText(live, IDC_DRIVE_LIST), L"E:\\ Fake SD[8.00G]");

        // With write on insertion set, a new card is written at once.
        Check(live, IDC_WRITE_ON_INSERT);
        devices.InsertCard(L'H');
        SendVolumeChange(live, DBT_DEVICEARRIVAL, L'H');
        EXPECT_TRUE(fwtest::PumpUntil([&] { return !devices.Operations().empty(); }));
        EXPECT_TRUE(fwtest::PumpUntil([&] { return !dlg.IsWriting(); }, 20000));
        fwtest::PumpPending();
        EXPECT_EQ(devices.Operations().front(), L"format CMD.exe /C FORMAT H: /FS:FAT32 /Q /Y");
        // Five operations: one format and the four copies of group ROM_001.
        EXPECT_EQ(devices.Operations().size(), 5u);
        EXPECT_NE(::GetFileAttributes(devices.CardFolder(L'H') + L"\\OFF003.arm"), INVALID_FILE_ATTRIBUTES);
        live.EndDialog(IDCANCEL);
    });
}

TEST_F(CardwellDialog, EjectAndWriteOnInsertionExcludeEachOther)
{
    fwtest::RunModal(dlg, [&](CDialog& live) {
        Check(live, IDC_EJECT_AFTER);
        EXPECT_TRUE(Checked(live, IDC_EJECT_AFTER));
        // Checking one of the two boxes clears the other, and m_bEject and m_bWriteOnInsert follow
        // the boxes.
        Check(live, IDC_WRITE_ON_INSERT);
        EXPECT_TRUE(Checked(live, IDC_WRITE_ON_INSERT));
        EXPECT_FALSE(Checked(live, IDC_EJECT_AFTER));
        EXPECT_FALSE(dlg.m_bEject);
        Check(live, IDC_EJECT_AFTER);
        EXPECT_TRUE(Checked(live, IDC_EJECT_AFTER));
        EXPECT_FALSE(Checked(live, IDC_WRITE_ON_INSERT));
        EXPECT_TRUE(dlg.m_bEject);
        EXPECT_FALSE(dlg.m_bWriteOnInsert);
        live.EndDialog(IDCANCEL);
    });
}

// The application with fake disks in place of the real ones.
class CTestDuplaneApp : public CDuplaneApp {
public:
    explicit CTestDuplaneApp(const CString& root)
        : m_root(root)
    {
    }

protected:
    // The application gets its devices here, so the dialog it runs works on fake cards rooted at
    // m_root.
    std::unique_ptr<ICardDevices> CreateDevices() override { return std::make_unique<CFakeCardDevices>(m_root); }

private:
    CString m_root;
};

TEST_F(CardwellDialog, TheApplicationRunsTheDialogWithItsFolderArguments)
{
    CTestDuplaneApp app(temp.Path());
    // Initializes MFC for this process with an empty command line. The folders are set directly
    // below instead.
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    app.m_arrArgs = { out, temp.Path() };
    bool seen = false;
    // The hook runs when the dialog initializes, while InitInstance is still inside DoModal.
    AfxSetDialogInitHook([&](CDialog& live) {
        seen = true;
        auto* running = dynamic_cast<CDuplaneDlg*>(&live);
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(AfxGetMainWnd(), &live);
        EXPECT_EQ(running->m_arrStartFolders.GetSize(), 2);
        EXPECT_EQ(running->m_lbFolders.GetCount(), 1); // only the first folder is used
        // The two groups come from the first folder alone.
        EXPECT_EQ(running->m_groups.GetSize(), 2);
        live.SendMessage(WM_CLOSE);
    });
    // InitInstance returns FALSE once the dialog closes, so the application has no message loop to
    // run.
    EXPECT_FALSE(app.InitInstance());
    // Clearing the hook keeps it from firing in later tests.
    AfxSetDialogInitHook(nullptr);
    EXPECT_TRUE(seen);
}

// Every dialog resource of the tool, shown as the application runs it with a
// folder of two cards' files (the execute button then names the first card in
// its large font), shows its labels whole; the tool speaks Chinese only.
TEST_F(CardwellDialog, EveryDialogShowsItsLabelsWhole)
{
    const std::string faults = fwtest::SweepDialogResources(
        fwtest::FixedLanguage::Chinese, [&](UINT resource, const fwtest::LookAtDialog& look) {
            // The callback returns false for resources it does not show, and true once it has
            // shown this one and checked it.
            if (resource != IDD_CARDWELL_DIALOG)
                return false;
            CTestDuplaneApp app(temp.Path());
            AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
            app.m_arrArgs = { out };
            AfxSetDialogInitHook([&](CDialog& live) {
                EXPECT_EQ(fwtest::DialogResourceOf(live), resource);
                EXPECT_EQ(fwtest::GetItemText(live, IDC_EXECUTE), L"写入[ROM_001]");
                // look checks that every label of the live window is shown whole.
                look(live.m_hWnd, L"Cardwell");
                live.SendMessage(WM_CLOSE);
            });
            app.InitInstance();
            AfxSetDialogInitHook(nullptr);
            return true;
        });
    EXPECT_TRUE(faults.empty()) << faults;
}
} // namespace
