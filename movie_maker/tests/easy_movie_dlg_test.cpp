// The colour-sequence dialog run through ShowMaker and driven by the
// framework's dialog hook: the starting sequence, adding and removing, the
// sequence labels, preview, play, pause and stop on a fake clock, the grey
// test and an AVI export read back with AVIFile.
#include "EasyMovieDlg.h"
#include "GraysetArg.h"
#include "MakerLang.h"
#include "NumberInputDlg.h"
#include "Quorra.h"
#include "QuorraApp.h"
#include "QuorraResource.h"
#include "fw_dialog_resources.h"
#include "fw_label_fit.h"
#include "fw_label_keys.h"
#include "fw_langtext.h"
#include "fw_testing.h"
#include "fw_window_texts.h"
#include "framework_texts.h"
#include "fw_prompttext.h"

#include <gtest/gtest.h>
#include <vfw.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using fwtest::CScriptedUiHost;

// Runs ShowMaker; drive gets the live sequence dialog, nested dialogs go to
// nested (when given). The hook is removed afterwards.
void RunMaker(const std::function<void(CEasyMovieDlg&)>& drive, const std::function<void(CDialog&)>& nested = nullptr)
{
    // The hook fires for every dialog as it initialises. driven lets only the first maker dialog
    // be driven, and proves one was reached.
    bool driven = false;
    AfxSetDialogInitHook([&](CDialog& live) {
        if (auto* pMaker = dynamic_cast<CEasyMovieDlg*>(&live)) {
            if (driven)
                return;
            driven = true;
            // drive runs while the maker is live. Afterwards the dialog is closed unless drive
            // already ended it, so DoModal returns and ShowMaker finishes.
            drive(*pMaker);
            if (::IsWindow(live.GetSafeHwnd()))
                live.SendMessage(WM_CLOSE);
        } else if (nested) {
            nested(live);
        } else {
            // Any other dialog without a nested handler fails the test and is cancelled, so the
            // run cannot hang.
            ADD_FAILURE() << "unexpected dialog";
            live.EndDialog(IDCANCEL);
        }
    });
    // Starts GDI+. InitInstance skips the startup when a token is already held, so repeated runs
    // start it only once.
    TheQuorraApp().InitInstance();
    ShowMaker();
    // The hook is cleared so that later tests see dialogs untouched.
    AfxSetDialogInitHook(nullptr);
    EXPECT_TRUE(driven);
}

quorra::Sequence SequenceOf(CEasyMovieDlg& dlg)
{
    // Reads the live view's sequence, not the dialog's snapshot m_sequence.
    return dlg.m_pView->GetSequence();
}

// A host window that records the playback states posted to it.
class CStateWnd : public CWnd {
public:
    // A hidden popup, since WS_VISIBLE is not given. The states arrive as posted messages, so
    // tests pump messages before reading m_states.
    CStateWnd() { CreateEx(0, nullptr, L"states", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
    ~CStateWnd() override { DestroyWindow(); }
    std::vector<int> m_states;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOVIE_PLAYBACK_STATE) {
            // Records each state's wParam; this dialog posts 2, 3 or 4.
            m_states.push_back(static_cast<int>(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A memory DC the dialog mirrors its preview colours into.
class COutCanvas {
public:
    COutCanvas()
    {
        m_dc.CreateCompatibleDC(nullptr);
        // A 4 by 4, 32-bit bitmap is enough for the single pixel that Take reads.
        m_bitmap = ::CreateBitmap(4, 4, 1, 32, nullptr);
        m_old = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
    }
    ~COutCanvas()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_old);
        ::DeleteObject(m_bitmap);
    }
    // Reads pixel (1,1), then repaints the bitmap with kNothing, so the next Take shows whether
    // anything was painted in between.
    COLORREF Take()
    {
        COLORREF c = m_dc.GetPixel(1, 1);
        m_dc.FillSolidRect(0, 0, 4, 4, kNothing);
        return c;
    }
    // A colour that none of the test sequences use, marking a tick that painted nothing.
    static constexpr COLORREF kNothing = RGB(1, 2, 3);
    CDC m_dc;

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

TEST(EasyMovieDlg, OpensWithFourColoursAndAddsPaletteThenRandomColours)
{
    CScriptedUiHost host;
    COLORREF expectedRandom = 0;
    RunMaker([&](CEasyMovieDlg& dlg) {
        // The dialog opens with the first four palette colours, each lasting 25, without fade.
        quorra::Sequence s = SequenceOf(dlg);
        ASSERT_EQ(s.size(), 4u);
        const COLORREF first[] = { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0) };
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(s[i].color, first[i]);
            EXPECT_EQ(s[i].duration, 25);
            EXPECT_FALSE(s[i].fade);
        }
        // Another Add of the same count appends the next three palette colours and then the first
        // random one.
        fwtest::ClickButton(dlg, IDC_ADD);
        s = SequenceOf(dlg);
        ASSERT_EQ(s.size(), 8u);
        EXPECT_EQ(s[4].color, RGB(0, 255, 255));
        EXPECT_EQ(s[5].color, RGB(255, 0, 255));
        EXPECT_EQ(s[6].color, RGB(255, 255, 255));
        // Reseeding with 255 replays the series OnInitDialog started. The test expects the colour
        // built from its first three values, each masked to a byte, as red, green and blue.
        std::srand(255);
        int r = std::rand() & 0xFF;
        int g = std::rand() & 0xFF;
        int b = std::rand() & 0xFF;
        expectedRandom = RGB(r, g, b);
        EXPECT_EQ(s[7].color, expectedRandom);

        // The 7th element starts the second row, right under the first.
        CRect first0, seventh;
        dlg.m_pView->GetElement(0)->pButton->GetWindowRect(&first0);
        dlg.m_pView->GetElement(6)->pButton->GetWindowRect(&seventh);
        EXPECT_EQ(seventh.left, first0.left);
        // Rows are 72 pixels apart, and two rows for eight elements give a scrolled area of 300 by
        // 146.
        EXPECT_EQ(seventh.top - first0.top, 72);
        EXPECT_EQ(dlg.m_pView->GetTotalSize(), CSize(300, 146));

        // Removing 10 of 8 empties the view rather than failing, adding 3 to an empty view gives
        // 3, and Clear empties it again.
        fwtest::SetItemText(dlg, IDC_COLOUR_COUNT, L"10");
        fwtest::ClickButton(dlg, IDC_REMOVE);
        EXPECT_EQ(dlg.m_pView->GetCount(), 0);
        fwtest::SetItemText(dlg, IDC_COLOUR_COUNT, L"3");
        fwtest::ClickButton(dlg, IDC_ADD);
        EXPECT_EQ(dlg.m_pView->GetCount(), 3);
        fwtest::ClickButton(dlg, IDC_CLEAR);
        EXPECT_EQ(dlg.m_pView->GetCount(), 0);
    });
}

TEST(EasyMovieDlg, SequenceLabelsToggleFadeAndAskForDurations)
{
    CScriptedUiHost host;
    int round = 0;
    RunMaker(
        [&](CEasyMovieDlg& dlg) {
            // The label under element 1: a left click toggles its fade, and a right click opens
            // the number input for its duration.
            quorra::CSequenceLabel* label = dlg.m_pView->GetElement(1)->pSequence;
            label->SendMessage(WM_LBUTTONDOWN, 0, 0);
            EXPECT_EQ(label->m_bFade, 1);
            label->SendMessage(WM_LBUTTONDOWN, 0, 0);
            EXPECT_EQ(label->m_bFade, 0);
            label->SendMessage(WM_RBUTTONDOWN, 0, 0); // cancelled
            EXPECT_EQ(label->m_nDuration, 25);
            label->SendMessage(WM_RBUTTONDOWN, 0, 0); // 40 entered
            EXPECT_EQ(label->m_nDuration, 40);
            // The entered duration also reaches the view's sequence.
            EXPECT_EQ(SequenceOf(dlg)[1].duration, 40);
        },
        [&](CDialog& number) {
            EXPECT_NE(dynamic_cast<quorra::CNumberInputDlg*>(&number), nullptr);
            // Both times the input opens with 25, since the first round was cancelled.
            EXPECT_EQ(fwtest::GetItemText(number, IDC_NUMBER_EDIT), L"25");
            // The first round cancels and the second enters 40.
            if (round++ == 0) {
                fwtest::ClickButton(number, IDCANCEL);
            } else {
                fwtest::SetItemText(number, IDC_NUMBER_EDIT, L"40");
                fwtest::ClickButton(number, IDOK);
            }
        });
}

TEST(EasyMovieDlg, PreviewStepsOnTheTimerAndMirrorsIntoTheOutputDC)
{
    CScriptedUiHost host;
    fwtest::CFakeClock clock;
    COutCanvas out;
    // The preview mirrors each painted colour into this DC as well as into the preview control.
    SetColorOutDC(&out.m_dc);
    const COLORREF A = RGB(200, 0, 0);
    const COLORREF B = RGB(0, 0, 100);
    RunMaker([&](CEasyMovieDlg& dlg) {
        dlg.m_pView->RemoveAll();
        // A lasts 3 ticks and B lasts 2.
        dlg.m_pView->AddElement(A, 3);
        dlg.m_pView->AddElement(B, 2);
        fwtest::ClickButton(dlg, IDC_PREVIEW);
        // Preview runs on timer 1 and leaves only its own button enabled, which now shows the stop
        // text.
        EXPECT_TRUE(clock.HasTimer(dlg.GetSafeHwnd(), 1));
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PREVIEW), L"停止预览");
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXPORT)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_PREVIEW)));
        // Clears anything painted before the first tick.
        out.Take();
        std::vector<COLORREF> shown;
        for (int i = 0; i < 9; ++i) {
            clock.Fire(dlg.GetSafeHwnd(), 1);
            shown.push_back(out.Take());
        }
        const COLORREF N = COutCanvas::kNothing;
        // Three ticks of A, one blank, two of B, two blank, then A again: the preview wraps and
        // goes on, whereas an export ends at the wrap.
        std::vector<COLORREF> expected { A, A, A, N, B, B, N, N, A };
        EXPECT_EQ(shown, expected);
        // A second click stops the preview: the timer is gone, the label is back to the preview
        // text, and the controls are enabled.
        fwtest::ClickButton(dlg, IDC_PREVIEW);
        EXPECT_FALSE(clock.HasTimer(dlg.GetSafeHwnd(), 1));
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PREVIEW), L"预览");
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXPORT)));
    });
    SetColorOutDC(nullptr);
}

TEST(EasyMovieDlg, PlayPauseStopPostTheirStatesAndPauseKeepsThePlace)
{
    CScriptedUiHost host;
    fwtest::CFakeClock clock;
    CStateWnd states;
    // Playback states are posted to states' window.
    SetMsgHandleWnd(states.GetSafeHwnd());
    COutCanvas out;
    SetColorOutDC(&out.m_dc);
    RunMaker([&](CEasyMovieDlg& dlg) {
        dlg.m_pView->RemoveAll();
        // Two elements of 2 ticks each.
        dlg.m_pView->AddElement(RGB(10, 0, 0), 2);
        dlg.m_pView->AddElement(RGB(0, 20, 0), 2);
        // Play leaves Pause and Stop enabled and disables Play.
        fwtest::ClickButton(dlg, IDC_PLAY);
        EXPECT_TRUE(clock.HasTimer(dlg.GetSafeHwnd(), 1));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_PLAY)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_PAUSE)));
        for (int i = 0; i < 3; ++i)
            clock.Fire(dlg.GetSafeHwnd(), 1);
        // Pause kills the timer and swaps which buttons are enabled.
        fwtest::ClickButton(dlg, IDC_PAUSE);
        EXPECT_FALSE(clock.HasTimer(dlg.GetSafeHwnd(), 1));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_PLAY)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_PAUSE)));
        // Play again after the pause goes on with the second element.
        fwtest::ClickButton(dlg, IDC_PLAY);
        out.Take();
        clock.Fire(dlg.GetSafeHwnd(), 1);
        // m_bPaused kept the stepper's place, so this tick shows the second colour and not the
        // first.
        EXPECT_EQ(out.Take(), RGB(0, 20, 0));
        fwtest::ClickButton(dlg, IDC_STOP);
        // Stop returns the dialog to idle.
        EXPECT_EQ(dlg.m_nMode, MAKER_IDLE);
        fwtest::ClickButton(dlg, IDC_STOP); // idle: no state posted
        fwtest::PumpPending();
    });
    // Pumps the posted states, including the one OnClose posts when RunMaker closes the dialog.
    fwtest::PumpPending();
    // Play, pause, play, stop, then 4 again from closing.
    EXPECT_EQ(states.m_states, (std::vector<int> { 2, 3, 2, 4, 4 }));
    SetMsgHandleWnd(nullptr);
    SetColorOutDC(nullptr);
}

TEST(EasyMovieDlg, FewerThanTwoColoursStartNothing)
{
    CScriptedUiHost host;
    // One message each for preview, play and export.
    host.ExpectMessageBox(IDOK, L"至少添加两种颜色");
    host.ExpectMessageBox(IDOK, L"至少添加两种颜色");
    host.ExpectMessageBox(IDOK, L"至少添加两种颜色");
    fwtest::CFakeClock clock;
    RunMaker([&](CEasyMovieDlg& dlg) {
        // Removing 3 of the starting 4 leaves one colour, below the two that every start needs.
        fwtest::SetItemText(dlg, IDC_COLOUR_COUNT, L"3");
        fwtest::ClickButton(dlg, IDC_REMOVE);
        ASSERT_EQ(dlg.m_pView->GetCount(), 1);
        fwtest::ClickButton(dlg, IDC_PREVIEW);
        fwtest::ClickButton(dlg, IDC_PLAY);
        fwtest::ClickButton(dlg, IDC_EXPORT);
        // Nothing started: no timer exists and the mode is still idle.
        EXPECT_EQ(clock.TimerCount(), 0u);
        EXPECT_EQ(dlg.m_nMode, MAKER_IDLE);
    });
    // All three expected messages were shown.
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST(EasyMovieDlg, GreyTestBuildsARampFromTheDialogsValues)
{
    CScriptedUiHost host;
    RunMaker(
        [&](CEasyMovieDlg& dlg) {
            // The nested handler sets 3 levels and 7 frames.
            fwtest::ClickButton(dlg, IDC_GREY_TEST);
            quorra::Sequence s = SequenceOf(dlg);
            ASSERT_EQ(s.size(), 3u);
            // 3 levels from black to white give greys of 0, 127 and 255, the last lasting 7.
            EXPECT_EQ(s[0].color, RGB(0, 0, 0));
            EXPECT_EQ(s[1].color, RGB(127, 127, 127));
            EXPECT_EQ(s[2].color, RGB(255, 255, 255));
            EXPECT_EQ(s[2].duration, 7);
        },
        [&](CDialog& grey) {
            ASSERT_NE(dynamic_cast<GraysetArg*>(&grey), nullptr);
            // The dialog's starting values.
            EXPECT_EQ(fwtest::GetItemText(grey, IDC_LEVELS_EDIT), L"256");
            EXPECT_EQ(fwtest::GetItemText(grey, IDC_DURATION_EDIT), L"250");
            fwtest::SetItemText(grey, IDC_LEVELS_EDIT, L"3");
            fwtest::SetItemText(grey, IDC_DURATION_EDIT, L"7");
            fwtest::ClickButton(grey, IDOK);
        });
}

TEST(SequenceLabel, ShowsTheFadeMarkTheDurationAndAHoverFrame)
{
    // Paints a 30 by 50 label into a memory bitmap and returns its pixels row by row.
    auto paint = [](BYTE fade, int duration, int hover) {
        quorra::CSequenceLabel label;
        label.m_bFade = fade;
        label.m_nDuration = duration;
        label.m_bHover = hover;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateBitmap(30, 50, 1, 32, nullptr);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        label.Paint(&dc, CRect(0, 0, 30, 50));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 30; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
        return pixels;
    };
    // The first 25 rows and the last 25 rows.
    auto upper = [](const std::vector<COLORREF>& p) { return std::vector<COLORREF>(p.begin(), p.begin() + 30 * 25); };
    auto lower = [](const std::vector<COLORREF>& p) { return std::vector<COLORREF>(p.begin() + 30 * 25, p.end()); };
    auto plain = paint(0, 25, 0);
    auto faded = paint(1, 25, 0);
    auto longer = paint(0, 250, 0);
    // Fade changes only the upper half, and duration only the lower half.
    EXPECT_NE(upper(plain), upper(faded));
    EXPECT_EQ(lower(plain), lower(faded));
    EXPECT_EQ(upper(plain), upper(longer));
    EXPECT_NE(lower(plain), lower(longer));
    // The corner keeps the button face colour.
    EXPECT_EQ(plain[0], ::GetSysColor(COLOR_BTNFACE));
    auto hovered = paint(0, 25, 1);
    // Hover draws a frame of this colour through (2,2) and (3,3), while (1,1) stays button face.
    EXPECT_EQ(hovered[2 * 30 + 2], RGB(255, 127, 80));
    EXPECT_EQ(hovered[3 * 30 + 3], RGB(255, 127, 80));
    EXPECT_EQ(hovered[1 * 30 + 1], ::GetSysColor(COLOR_BTNFACE));
}

// GetTempPathW ends with a backslash, so the name is appended directly.
std::wstring TempAvi(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] {};
    ::GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

TEST(EasyMovieDlg, AnExportThatCannotBeWrittenIsReportedAndNothingIsListed)
{
    // A folder that does not exist (the start fails), and a folder where the
    // clip's file should be (the finish fails).
    const std::wstring folderClip = TempAvi(L"quorra_folder_clip.avi");
    ::CreateDirectoryW(folderClip.c_str(), nullptr);
    // The first path fails at CreateAVIInit. For the folder, the file dialog first asks to
    // overwrite, and the failure comes when the export finishes.
    for (const std::wstring& path : { TempAvi(L"no such folder\\clip.avi"), folderClip }) {
        CScriptedUiHost host;
        host.ExpectFileSave(path.c_str());
        if (path == folderClip)
            host.ExpectMessageBox(IDYES, L"already exists");
        host.ExpectMessageBox(IDOK, L"AVI 文件写入失败");
        RunMaker([&](CEasyMovieDlg& dlg) {
            dlg.m_pView->RemoveAll();
            dlg.m_pView->AddElement(RGB(240, 0, 0), 3);
            // Two elements of 3 frames each, in a 12 by 10 frame.
            dlg.m_pView->AddElement(RGB(0, 0, 200), 3);
            fwtest::SetItemText(dlg, IDC_WIDTH, L"12");
            fwtest::SetItemText(dlg, IDC_HEIGHT, L"10");
            fwtest::ClickButton(dlg, IDC_EXPORT);
            // Waits up to 20 seconds for the export to end by failing.
            EXPECT_TRUE(fwtest::PumpUntil([&] { return dlg.m_nMode != MAKER_EXPORTING; }, 20000));
            // A failed export lists nothing, forgets its path and re-enables the controls.
            EXPECT_EQ(dlg.m_exportedPaths.GetSize(), 0);
            EXPECT_TRUE(dlg.m_strAviPath.IsEmpty());
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_ADD)));
        });
        // The save dialog and both messages were all consumed.
        EXPECT_EQ(host.PendingCount(), 0u) << "no folder is opened";
        // With null, GetOutPutFileList gives only the count of listed files, here none.
        EXPECT_EQ(GetOutPutFileList(nullptr), 0);
    }
    ::RemoveDirectoryW(folderClip.c_str());
}

TEST(EasyMovieDlg, ExportWritesOnePassAsAnAviAndListsIt)
{
    CScriptedUiHost host;
    std::wstring path = TempAvi(L"quorra_export_test.avi");
    ::DeleteFileW(path.c_str());
    host.ExpectFileSave(path.c_str());
    // A successful export opens the clip's folder once.
    host.ExpectShellOpen();
    const COLORREF A = RGB(240, 0, 0);
    const COLORREF B = RGB(0, 0, 200);
    const COLORREF C = RGB(0, 250, 0);
    RunMaker([&](CEasyMovieDlg& dlg) {
        dlg.m_pView->RemoveAll();
        dlg.m_pView->AddElement(A, 10);
        dlg.m_pView->AddElement(B, 5);
        dlg.m_pView->AddElement(C, 8);
        // Elements 0 and 2 fade.
        dlg.m_pView->GetElement(0)->pSequence->m_bFade = 1;
        dlg.m_pView->GetElement(2)->pSequence->m_bFade = 1;
        fwtest::SetItemText(dlg, IDC_WIDTH, L"12");
        fwtest::SetItemText(dlg, IDC_HEIGHT, L"10");
        fwtest::SetItemText(dlg, IDC_FRAME_RATE, L"30");
        fwtest::ClickButton(dlg, IDC_EXPORT);
        // One pass of 10 faded, 5, and 8 faded frames counts 15. The export is running and the
        // controls are disabled as soon as the click returns.
        EXPECT_EQ(dlg.m_nTotalFrames, 15);
        EXPECT_EQ(dlg.m_nMode, MAKER_EXPORTING);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_ADD)));
        // The worker and its posted steps need the message pump. The export ends back in
        // MAKER_PLAYING, with the worker gone and the controls enabled.
        EXPECT_TRUE(fwtest::PumpUntil([&] { return dlg.m_nMode != MAKER_EXPORTING; }, 20000));
        EXPECT_EQ(dlg.m_nMode, MAKER_PLAYING);
        EXPECT_EQ(dlg.m_nWorkerExited, 1);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDC_ADD)));
        // The written path is listed once, and the dialog forgets it.
        ASSERT_EQ(dlg.m_exportedPaths.GetSize(), 1);
        EXPECT_EQ(dlg.m_exportedPaths[0], CString(path.c_str()));
        EXPECT_TRUE(dlg.m_strAviPath.IsEmpty());
    });
    EXPECT_EQ(host.PendingCount(), 0u);
    CStringArray list;
    // ShowMaker appended the dialog's list to the app's list.
    EXPECT_EQ(GetOutPutFileList(&list), 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], CString(path.c_str()));

    ::AVIFileInit();
    PAVIFILE file = nullptr;
    ASSERT_EQ(::AVIFileOpenW(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(::AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    AVISTREAMINFOW info {};
    ::AVIStreamInfoW(stream, &info, sizeof(info));
    // Rate over scale gives the frame rate; the frame is 12 by 10, and the stream holds one pass
    // of 15 frames.
    EXPECT_EQ(info.dwRate / info.dwScale, 30u);
    EXPECT_EQ(info.rcFrame.right, 12);
    EXPECT_EQ(info.rcFrame.bottom, 10);
    EXPECT_EQ(::AVIStreamLength(stream), 15);
    // 32-bit frames take 4 bytes per pixel.
    std::vector<BYTE> frame(12 * 10 * 4);
    auto colourOf = [&](LONG n) {
        LONG bytes = 0;
        ::AVIStreamRead(stream, n, 1, frame.data(), static_cast<LONG>(frame.size()), &bytes, nullptr);
        // Bytes run blue, green, red. The first and last pixel must match, which shows the whole
        // frame was filled.
        size_t last = frame.size() - 4;
        EXPECT_EQ(RGB(frame[2], frame[1], frame[0]), RGB(frame[last + 2], frame[last + 1], frame[last]));
        return RGB(frame[2], frame[1], frame[0]);
    };
    EXPECT_EQ(colourOf(0), A);
    // Frame 5 lies inside A's fade toward B: it has less red than A and some blue.
    COLORREF middle = colourOf(5);
    EXPECT_LT(GetRValue(middle), 240);
    EXPECT_GT(GetBValue(middle), 0);
    // Frames 10 to 14 are B's five, and C appears in none of the 15.
    for (LONG n = 10; n < 15; ++n)
        EXPECT_EQ(colourOf(n), B) << n;
    ::AVIStreamRelease(stream);
    ::AVIFileRelease(file);
    ::AVIFileExit();
    ::DeleteFileW(path.c_str());

    // The next ShowMaker starts with an empty list.
    RunMaker([](CEasyMovieDlg&) {});
    // ShowMaker cleared the list before the second run.
    EXPECT_EQ(GetOutPutFileList(nullptr), 0);
}

} // namespace

// In every language the program hands over (Korean reads the English file),
// the dialog and its "too few colours" message find all their texts in the
// shipped language files.
TEST(EasyMovieDlg, FindsEveryTextInEveryShippedLanguage)
{
    // 6 has no file of its own and reads English.
    for (int language : { 1, 2, 3, 4, 6 }) {
        // Misses are collected for each language separately.
        AfxClearLangTextMisses();
        TheQuorraApp().m_nLanguage = language;
        CScriptedUiHost host;
        // The too-few-colours message from the preview click.
        host.ExpectMessageBox(IDOK);
        RunMaker([&](CEasyMovieDlg& dlg) {
            // One colour is left, so the preview click shows the message.
            fwtest::SetItemText(dlg, IDC_COLOUR_COUNT, L"3");
            fwtest::ClickButton(dlg, IDC_REMOVE);
            fwtest::ClickButton(dlg, IDC_PREVIEW);
        });
        EXPECT_EQ(host.PendingCount(), 0u);
        // Each text that was looked up but missing from a file is reported with its file, section
        // and key.
        for (const CLangTextMiss& miss : AfxGetLangTextMisses())
            ADD_FAILURE() << "language " << language << ": " << CStringA(miss.strFile).GetString() << " ["
                          << CStringA(miss.strSection).GetString() << "] " << CStringA(miss.strKey).GetString();
    }
    // Restores language 2 for the tests that follow.
    TheQuorraApp().m_nLanguage = 2;
}

// In every language the program hands over, every dialog of the movie maker
// (its dialog resources, read from the module that holds them) is shown and
// cuts no label; each label, button and caption it relabels shows the text
// of the key its label table names for it (read from the program as it
// applies the table), the preview button also while it previews; outside
// Chinese (English, French, and Korean, which reads the English file)
// nothing it shows is Chinese: its dialog, the duration input, the grey
// test, the message for too few colours and that of an export that fails.
TEST(EasyMovieDlg, ShowsNoChineseOutsideChinese)
{
    std::set<UINT> opened;
    // Watches which key each relabelled control was given, to compare it with the text the control
    // shows.
    fwtest::CLabelKeyWatch labelKeys;
    for (int language : { 1, 2, 3, 4, 6 }) {
        TheQuorraApp().m_nLanguage = language;
        const std::vector<fwtest::LanguageFile> files = { fwtest::ReadLanguageFile(GetMakerLanguagePath(language)) };
        std::vector<fwtest::CShownText> shown;
        std::string cut;
        std::string notTheirKey;
        // Collects a dialog's shown texts, any cut labels, any texts not of their own key, and its
        // resource id.
        auto look = [&](CDialog& dlg) {
            const auto texts = fwtest::CollectShownTexts(dlg.GetSafeHwnd());
            shown.insert(shown.end(), texts.begin(), texts.end());
            cut += fwtest::DescribeCutLabels(fwtest::FindCutLabels(dlg.GetSafeHwnd()));
            CString name;
            name.Format(L"dialog %u", fwtest::DialogResourceOf(dlg));
            notTheirKey += labelKeys.TextsNotOfTheirKey(dlg.GetSafeHwnd(), files, name);
            opened.insert(fwtest::DialogResourceOf(dlg));
        };
        CScriptedUiHost host;
        host.ExpectMessageBox(IDOK); // too few colours
        host.ExpectFileSave(TempAvi(L"no such folder\\clip.avi").c_str());
        host.ExpectMessageBox(IDOK); // the file cannot be written
        RunMaker(
            [&](CEasyMovieDlg& dlg) {
                look(dlg);
                // A right click opens the duration input, which the nested handler looks at and
                // cancels.
                dlg.m_pView->GetElement(1)->pSequence->SendMessage(WM_RBUTTONDOWN, 0, 0);
                // While previewing, the button shows the stop label; it is checked, then the
                // preview is stopped.
                fwtest::ClickButton(dlg, IDC_PREVIEW);
                const auto previewing = fwtest::CollectShownTexts(dlg.GetSafeHwnd());
                shown.insert(shown.end(), previewing.begin(), previewing.end());
                notTheirKey += labelKeys.TextsNotOfTheirKey(dlg.GetSafeHwnd(), files, L"previewing");
                fwtest::ClickButton(dlg, IDC_PREVIEW);
                // The grey test dialog is looked at and cancelled.
                fwtest::ClickButton(dlg, IDC_GREY_TEST);
                dlg.m_pView->RemoveAll();
                dlg.m_pView->AddElement(RGB(240, 0, 0), 3);
                // With one colour the export shows the too-few-colours message. With two it
                // reaches the file dialog, whose missing folder makes the start fail.
                fwtest::ClickButton(dlg, IDC_EXPORT);
                dlg.m_pView->AddElement(RGB(0, 0, 200), 3);
                fwtest::ClickButton(dlg, IDC_EXPORT);
                fwtest::PumpUntil([&] { return dlg.m_nMode != MAKER_EXPORTING; }, 20000);
            },
            [&](CDialog& inner) {
                look(inner);
                fwtest::ClickButton(inner, IDCANCEL);
            });
        EXPECT_EQ(host.PendingCount(), 0u);
        EXPECT_TRUE(cut.empty()) << "language " << language << " cuts:" << cut;
        EXPECT_TRUE(notTheirKey.empty()) << "language " << language << " texts not of their own key:" << notTheirKey;
        // Chinese files may show Chinese, so for them only cut labels and keys are checked.
        if (language == 2 || language == 3)
            continue;
        // The message and prompt texts the host recorded are checked as well.
        for (const CString& line : host.Transcript())
            shown.push_back({ L"prompt", line });
        for (const fwtest::CShownText& text : shown)
            EXPECT_FALSE(fwtest::HoldsChinese(text.strText))
                << "language " << language << ", " << fwtest::Utf8(text.strWhere + L": " + text.strText);
    }
    TheQuorraApp().m_nLanguage = 2;
    const std::vector<UINT> resources = fwtest::DialogResourcesOf();
    EXPECT_FALSE(resources.empty());
    // Every dialog resource in the module, apart from the sequence view, must have been opened in
    // some language.
    for (UINT id : resources) {
        // The sequence view is a form view inside the maker's dialog, read
        // with it.
        if (id != IDD_SEQUENCE_VIEW) {
            EXPECT_EQ(opened.count(id), 1u) << "dialog resource " << id << " never shown";
        }
    }
}

// The key check of the sweep above names a label that shows the text of
// another key: the dialog's Play given the text of Stop is found in every
// language, the dialog as the program shows it is not.
TEST(EasyMovieDlg, TheKeyCheckFindsALabelOfAnotherKey)
{
    fwtest::CLabelKeyWatch keys;
    // Play is given Stop's text, key 112. The check must name control IDC_PLAY and its own key
    // 110, while the dialog as shown must give no report.
    for (int language : { 1, 2, 3, 4, 6 }) {
        TheQuorraApp().m_nLanguage = language;
        const std::vector<fwtest::LanguageFile> files = { fwtest::ReadLanguageFile(GetMakerLanguagePath(language)) };
        std::string tampered;
        std::string asShown;
        // One run is tampered and one is left as shown.
        for (const bool tamper : { true, false }) {
            CScriptedUiHost host;
            RunMaker([&](CEasyMovieDlg& dlg) {
                if (tamper)
                    dlg.SetDlgItemText(IDC_PLAY, GetMakerLangText(L"ITEM_TITLE", 112));
                (tamper ? tampered : asShown) = keys.TextsNotOfTheirKey(dlg.GetSafeHwnd(), files, L"maker");
            });
        }
        const std::string play = "maker, control " + std::to_string(IDC_PLAY) + " shows";
        EXPECT_NE(tampered.find(play), std::string::npos) << language << tampered;
        EXPECT_NE(tampered.find("its key [ITEM_TITLE] 110"), std::string::npos) << language << tampered;
        EXPECT_TRUE(asShown.empty()) << language << asShown;
    }
    TheQuorraApp().m_nLanguage = 2;
}

// The framework's own number checks of the dialog speak the language the
// caller handed over, from the same language files as the caller's texts.
TEST(EasyMovieDlg, RefusesLettersAndNumbersPastTheirRangeInTheCallersLanguage)
{
    // Each of these four languages reads a different file.
    for (int language : { 1, 2, 3, 4 }) {
        SCOPED_TRACE(language);
        TheQuorraApp().m_nLanguage = language;
        const CString file = GetMakerLanguagePath(language);
        // The framework's prompts are stored in HINT from kFrameworkTextsFirstKey on, each at its
        // prompt id's index.
        auto text
            = [&](UINT id) { return AfxReadLangText(file, L"HINT", kFrameworkTextsFirstKey + AfxPromptTextIndex(id)); };
        CString range = text(AFX_IDP_PARSE_INT_RANGE);
        ASSERT_FALSE(range.IsEmpty());
        // The range message with the colour count's bounds, 1 and 100, filled in.
        range.Replace(L"%1", L"1");
        range.Replace(L"%2", L"100");
        CScriptedUiHost host;
        host.ExpectMessageBox(IDOK, text(AFX_IDP_PARSE_INT));
        host.ExpectMessageBox(IDOK, range);
        RunMaker([&](CEasyMovieDlg& dlg) {
            const int before = dlg.m_pView->GetCount();
            // Letters fail parsing and 500 fails the 1 to 100 check; neither Add changes the
            // count.
            fwtest::SetItemText(dlg, IDC_COLOUR_COUNT, L"two");
            fwtest::ClickButton(dlg, IDC_ADD);
            fwtest::SetItemText(dlg, IDC_COLOUR_COUNT, L"500");
            fwtest::ClickButton(dlg, IDC_ADD);
            EXPECT_EQ(dlg.m_pView->GetCount(), before);
        });
        EXPECT_EQ(host.PendingCount(), 0u);
        ASSERT_EQ(host.Transcript().size(), 2u);
        // Each transcript line is prefixed with its kind.
        EXPECT_EQ(host.Transcript()[0], L"MessageBox: " + text(AFX_IDP_PARSE_INT));
        // Outside Chinese, the prompts must hold no Chinese.
        if (language != 2 && language != 3) {
            for (const CString& line : host.Transcript())
                EXPECT_FALSE(fwtest::HoldsChinese(line)) << fwtest::Utf8(line);
        }
    }
    TheQuorraApp().m_nLanguage = 2;
}
