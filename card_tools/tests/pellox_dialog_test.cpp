// The DMX address tool's dialog driven through its controls: initial values,
// the file written through the save prompt, the folder opened afterwards, and
// refused input.
#include "DmxAddressFile.h"
#include "PelloxApp.h"
#include "PelloxDlg.h"
#include "fw_dialog_resources.h"
#include "fw_dialog_sweep.h"
#include "fw_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using fwtest::CScriptedUiHost;

namespace {
// Reads the whole file. It returns an empty string if the file cannot be opened, so a file that
// does not exist compares equal to empty content.
std::string ReadPelloxFile(const CString& path)
{
    std::string data;
    HANDLE h = ::CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return data;
    char buffer[4096];
    DWORD read = 0;
    // Reads 4096-byte chunks until ReadFile fails or reports 0 bytes at end of file.
    while (::ReadFile(h, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        data.append(buffer, read);
    ::CloseHandle(h);
    return data;
}

std::string PelloxBytes(const CStringA& s)
{
    // The length is passed explicitly, so bytes after an embedded NUL are kept.
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

class PelloxDialog : public ::testing::Test {
protected:
    PelloxDialog()
    {
        wchar_t base[MAX_PATH] = {};
        ::GetTempPath(MAX_PATH, base);
        // GetTempPath ends with a backslash, so the name follows it directly. The process id and
        // tick count keep concurrent runs apart.
        folder.Format(L"%spellox_dlg_%lu_%lu", base, ::GetCurrentProcessId(), ::GetTickCount());
        ::CreateDirectory(folder, nullptr);
        // QVPELLOX is the file name the save prompt is expected to propose.
        path = folder + L"\\QVPELLOX";
    }
    // The file is deleted first because RemoveDirectory removes only an empty folder.
    ~PelloxDialog() override
    {
        ::DeleteFile(path);
        ::RemoveDirectory(folder);
    }

    CString folder, path;
    CPELLOXDlg dlg;
};

TEST_F(PelloxDialog, StartsWithUcs512AndThreeThreeAndWritesThem)
{
    CScriptedUiHost host;
    host.ExpectFileSave(path);
    host.ExpectShellOpen();
    INT_PTR result = fwtest::RunModal(dlg, [&](CDialog& live) {
        EXPECT_EQ(dlg.m_cbChipType.GetCount(), 5);
        EXPECT_EQ(fwtest::GetItemText(live, IDC_CHIP_TYPE), L"UCS512");
        EXPECT_EQ(fwtest::GetItemText(live, IDC_FIXTURE_NUMBER), L"3");
        EXPECT_EQ(fwtest::GetItemText(live, IDC_CHANNELS), L"3");
        // Starting at -1 makes a failed range query show up as a mismatch.
        int low = -1, high = -1;
        ::SendDlgItemMessage(live.m_hWnd, IDC_FIXTURE_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
            reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 9999);
        EXPECT_EQ(dlg.m_spinChannels.GetPos32(), 3);
        // The channel spin's buddy must be the channels edit box.
        EXPECT_EQ(reinterpret_cast<HWND>(::SendDlgItemMessage(live.m_hWnd, IDC_CHANNELS_SPIN, UDM_GETBUDDY, 0, 0)),
            ::GetDlgItem(live.m_hWnd, IDC_CHANNELS));
        // The tool opens in the middle of the screen, not in its corner.
        RECT work {};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        CRect placed;
        live.GetWindowRect(&placed);
        // Allows one pixel either way, since halving an odd size rounds.
        EXPECT_LE(std::abs(placed.CenterPoint().x - (work.left + work.right) / 2), 1);
        EXPECT_LE(std::abs(placed.CenterPoint().y - (work.top + work.bottom) / 2), 1);

        // The scripted save prompt returns path, and after the write the folder is opened in the
        // shell.
        fwtest::ClickButton(live, IDC_GENERATE);
        EXPECT_TRUE(live.IsWindowVisible()); // generating does not close the tool
        fwtest::ClickButton(live, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // BuildDmxAddressFile takes the chip combo index first. The next test's index 0 gives 0, so
    // UCS512 sits at index 2.
    EXPECT_EQ(ReadPelloxFile(path), PelloxBytes(BuildDmxAddressFile(2, 3, 3)));
    ASSERT_EQ(host.Transcript().size(), 2u);
    EXPECT_EQ(host.Transcript()[0], L"FileSave: QVPELLOX");
    EXPECT_EQ(host.Transcript()[1], L"ShellOpen: " + folder);
    EXPECT_EQ(host.m_lastFileRequest.strFilter, L"Text Files(*.txt)|*.txt||");
    EXPECT_TRUE(host.m_lastFileRequest.strDefExt.IsEmpty());
    // The save request must carry OFN_OVERWRITEPROMPT, which the next test answers with Yes.
    EXPECT_NE(host.m_lastFileRequest.dwFlags & OFN_OVERWRITEPROMPT, 0u);
}

TEST_F(PelloxDialog, ChosenValuesReplaceAnExistingFile)
{
    HANDLE h = ::CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // 3000 bytes of 'z' that must not survive the new write.
    std::string old(3000, 'z');
    DWORD written = 0;
    ::WriteFile(h, old.data(), static_cast<DWORD>(old.size()), &written, nullptr);
    ::CloseHandle(h);
    CScriptedUiHost host;
    host.ExpectFileSave(path);
    host.ExpectMessageBox(IDYES, L"already exists");
    host.ExpectShellOpen();
    fwtest::RunModal(dlg, [&](CDialog& live) {
        ::SendDlgItemMessage(live.m_hWnd, IDC_CHIP_TYPE, CB_SETCURSEL, 0, 0);
        fwtest::SetItemText(live, IDC_FIXTURE_NUMBER, L"1");
        fwtest::SetItemText(live, IDC_CHANNELS, L"512");
        fwtest::ClickButton(live, IDC_GENERATE);
        live.EndDialog(IDCANCEL);
    });
    // An exact match shows that the old bytes were replaced, with none left over past the new
    // content.
    EXPECT_EQ(ReadPelloxFile(path), PelloxBytes(BuildDmxAddressFile(0, 1, 512)));
    EXPECT_EQ(dlg.m_nFixtureNumber, 1);
    // The dialog's members hold the values typed in.
    EXPECT_EQ(dlg.m_nChannels, 512);
}

TEST_F(PelloxDialog, BadInputIsRefusedInTheToolsLanguageOverTheToolBeforeAnyFileIsAskedFor)
{
    CScriptedUiHost host;
    const struct {
        int id;
        LPCWSTR typed;
        LPCWSTR told;
    } refused[] = {
        { IDC_FIXTURE_NUMBER, L"12x", L"请输入一个整数。" },
        { IDC_CHANNELS, L"", L"请输入一个整数。" },
        { IDC_CHANNELS, L"10000", L"请输入 0 到 9999 之间的整数。" },
        { IDC_FIXTURE_NUMBER, L"99999999", L"请输入 0 到 9999 之间的整数。" },
        { IDC_FIXTURE_NUMBER, L"99999999999999999999", L"请输入一个整数。" },
    };
    // One box per refused case, in the order given.
    for (const auto& r : refused)
        host.ExpectMessageBox(IDOK, r.told);
    // The last generate, with good values, opens the save prompt and cancels it.
    host.ExpectCancel(CScriptedUiHost::Kind::FileSave);
    fwtest::RunModal(dlg, [&](CDialog& live) {
        for (const auto& r : refused) {
            fwtest::SetItemText(live, IDC_FIXTURE_NUMBER, L"7");
            fwtest::SetItemText(live, IDC_CHANNELS, L"9");
            // Both fields are reset to valid values first, so only the field under test is wrong.
            fwtest::SetItemText(live, r.id, r.typed);
            const size_t before = host.Transcript().size();
            fwtest::ClickButton(live, IDC_GENERATE);
            // Exactly one host call per case: the box, with no save prompt.
            ASSERT_EQ(host.Transcript().size(), before + 1) << CStringA(r.typed).GetString();
            EXPECT_EQ(host.Transcript().back(), CString(L"MessageBox: ") + r.told);
            // The box belongs to the tool, whichever window is the main one.
            EXPECT_EQ(host.m_hLastMessageBoxOwner, live.m_hWnd);
            // Focus returns to the field that was refused.
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(live.m_hWnd, r.id));
        }
        // Good values, but the save prompt is cancelled: nothing happens.
        fwtest::SetItemText(live, IDC_FIXTURE_NUMBER, L"7");
        // 9999 is accepted as the upper bound of the 0 to 9999 range.
        fwtest::SetItemText(live, IDC_CHANNELS, L"9999");
        fwtest::ClickButton(live, IDC_GENERATE);
        live.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
    EXPECT_EQ(::GetFileAttributes(path), INVALID_FILE_ATTRIBUTES);
    // The channels value is stored even though the save was cancelled.
    EXPECT_EQ(dlg.m_nChannels, 9999);
}

TEST_F(PelloxDialog, AFileThatCannotBeWrittenIsReportedAndNoFolderOpens)
{
    CScriptedUiHost host;
    // The missing subfolder does not exist, so writing the file fails.
    host.ExpectFileSave(folder + L"\\missing\\QVPELLOX");
    host.ExpectMessageBox(IDOK, L"写入文件失败!");
    fwtest::RunModal(dlg, [&](CDialog& live) {
        fwtest::ClickButton(live, IDC_GENERATE);
        live.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
    // Only the save prompt and the box occurred: no folder was opened.
    EXPECT_EQ(host.Transcript().size(), 2u);
}

TEST(PelloxApplication, RunsItsDialog)
{
    CPELLOXApp app;
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    bool seen = false;
    AfxSetDialogInitHook([&](CDialog& live) {
        seen = true;
        EXPECT_NE(dynamic_cast<CPELLOXDlg*>(&live), nullptr);
        EXPECT_EQ(AfxGetMainWnd(), &live);
        fwtest::ClickButton(live, IDCANCEL);
    });
    // InitInstance returns FALSE once its dialog is cancelled.
    EXPECT_FALSE(app.InitInstance());
    AfxSetDialogInitHook(nullptr);
    EXPECT_TRUE(seen);
}

// Every dialog resource of the tool, shown as the application runs it, shows
// its labels whole (the tool speaks Chinese only, as its file does).
TEST(PelloxApplication, EveryDialogShowsItsLabelsWhole)
{
    const std::string faults = fwtest::SweepDialogResources(
        fwtest::FixedLanguage::Chinese, [](UINT resource, const fwtest::LookAtDialog& look) {
            if (resource != IDD_PELLOX_DIALOG)
                return false;
            CPELLOXApp app;
            AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
            AfxSetDialogInitHook([&](CDialog& live) {
                EXPECT_EQ(fwtest::DialogResourceOf(live), resource);
                look(live.m_hWnd, L"Pellox");
                fwtest::ClickButton(live, IDCANCEL);
            });
            app.InitInstance();
            AfxSetDialogInitHook(nullptr);
            return true;
        });
    EXPECT_TRUE(faults.empty()) << faults;
}
} // namespace
