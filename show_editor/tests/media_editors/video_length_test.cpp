// The length of a video is counted off the user-interface thread: while the
// count of a long clip runs, the video import editor and the animation
// browser show a window with its progress and Cancel (none for a clip
// counted quickly), take the length when it comes, and change nothing when
// the user cancels.
#include "media_session.h"

#include "ClipWriters.h"
#include "dlg_ani_preview.h"
#include "dlg_video_chioce.h"
#include "media_editors_resource.h"
#include "media_probe.h"
#include "program_video.h"
#include "show_messages.h"

#include "fw_window_picture.h"
#include "fw_window_texts.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

using namespace mediatest;

namespace {

// Counted at least this slowly (see CountSlowly): the long clip's 6,144
// pictures over 6 s, the 4K clip's 48 about 1 s.
constexpr LPCWSTR kLongClipDelay = L"1";
constexpr LPCWSTR k4KClipDelay = L"20";

struct VideoLength : MediaSession {
    static bool IsLengthWait(CDialog& dialog) { return dialog.GetDlgItem(IDC_VL_PROGRESS) != nullptr; }

    void SetUp() override
    {
        CountSlowly(kLongClipDelay);
        MediaSession::SetUp();
    }

    CDlgVideoChioce* AddVideo(const CString& clip)
    {
        ui.ExpectFileOpen({ clip });
        Command(ID_DOC_ADD_VIDEO);
        return dynamic_cast<CDlgVideoChioce*>(doc->m_pVideoEditor);
    }
};

TEST_F(VideoLength, ALongClipShowsTheCountsProgressAndTheEditorTakesItsLength)
{
    const CString clip = WriteLongClip(L"long.mkv");
    CString caption;
    CString text;
    {
        CLengthWaitDriver driver([&](CDialog& wait) {
            ASSERT_TRUE(IsLengthWait(wait));
            wait.GetWindowText(caption);
            text = fwtest::GetItemText(wait, IDC_VL_TEXT);
            EXPECT_TRUE(wait.GetDlgItem(IDCANCEL)->IsWindowEnabled());
            // The rest of the program takes no input meanwhile.
            EXPECT_FALSE(session->m_frame->IsWindowEnabled());
        });
        CDlgVideoChioce* editor = AddVideo(clip);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(ItemInt(*editor, IDC_VC_TOTAL), 6144);
        EXPECT_EQ(ItemInt(*editor, IDC_VC_END), 6144);
        EXPECT_EQ(driver.Count(), 1);
    }
    EXPECT_EQ(caption, CString(L"Reading the Video"));
    EXPECT_EQ(text, CString(L"Counting the frames of the video. A long video takes a while."));
    EXPECT_TRUE(session->m_frame->IsWindowEnabled());
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    auto* added = dynamic_cast<ProgramVideo*>(ProjectProgram(1, 1, 1));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_orgFrames, 6144);
    EXPECT_EQ(added->m_endFrame, 6144);

    // Counted once in the program: the same clip again shows no window.
    CLengthWaitDriver none;
    CDlgVideoChioce* again = AddVideo(clip);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ItemInt(*again, IDC_VC_TOTAL), 6144);
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDCANCEL));
    EXPECT_EQ(none.Count(), 0);
}

// Cancel answers at once (the window stays, its Cancel greyed, only until
// the count has let the file go), for a long clip and for a 4K one.
TEST_F(VideoLength, CancelDuringTheCountOpensNoEditorAndAddsNothing)
{
    const std::pair<LPCWSTR, LPCWSTR> clips[]
        = { { L"H264_LONG_MKV", L"long.mkv" }, { L"H264_2160P_MKV", L"camera-4k.mkv" } };
    for (const auto& [resource, name] : clips) {
        SCOPED_TRACE(fwtest::Utf8(name));
        const CString clip = WriteClipResource(resource, name);
        CountSlowly(clip.Find(L"4k") >= 0 ? k4KClipDelay : kLongClipDelay);
        CLengthWaitDriver driver([&](CDialog& wait) {
            ASSERT_TRUE(IsLengthWait(wait));
            fwtest::ClickButton(wait, IDCANCEL);
            EXPECT_FALSE(wait.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        });
        AddVideo(clip);
        EXPECT_EQ(driver.Count(), 1);
        ASSERT_TRUE(fwtest::PumpUntil([&] { return doc->m_pVideoEditor == nullptr; }, 3000));
        EXPECT_EQ(ProjectProgram(1, 1, 1), nullptr);
        EXPECT_EQ(doc->m_projectSettings.m_totalFrames, 0);
        EXPECT_EQ(doc->m_listSelector, 1);
        EXPECT_TRUE(session->m_frame->IsWindowEnabled());
    }
}

TEST_F(VideoLength, TheBrowserKeepsItsChoiceWhenTheCountIsCancelledAndTakesTheLengthOtherwise)
{
    const CString clip = WriteClip(L"ripple.avi", 30);
    const CString longClip = WriteLongClip(L"long.mkv");
    PreviewOnlyInTheBrowser(clip);
    Command(ID_DOC_BUILT_IN_EFFECTS);
    auto* browser = dynamic_cast<CDlgAniPreview*>(doc->m_pAnimationBrowser);
    ASSERT_NE(browser, nullptr);
    browser->SendMessage(WM_TILE_SELECTED, 0, 0);
    ASSERT_EQ(browser->m_chosenPath, clip);
    ASSERT_EQ(doc->m_previewSettings.m_playFrames, 30);

    // The built-in tile now names the long clip.
    doc->m_animationPreviews.GetAt(0)->m_path = longClip;
    {
        CLengthWaitDriver driver([&](CDialog& wait) {
            ASSERT_TRUE(IsLengthWait(wait));
            EXPECT_FALSE(browser->IsWindowEnabled());
            fwtest::ClickButton(wait, IDCANCEL);
        });
        browser->SendMessage(WM_TILE_SELECTED, 0, 0);
        EXPECT_EQ(driver.Count(), 1);
    }
    EXPECT_EQ(browser->m_chosenPath, clip);
    EXPECT_EQ(doc->m_previewSettings.m_playFrames, 30);
    EXPECT_TRUE(browser->IsWindowEnabled());

    {
        // The cancelled count went some way: what is left may be counted
        // before a window would show.
        CLengthWaitDriver driver([&](CDialog& wait) { ASSERT_TRUE(IsLengthWait(wait)); });
        browser->SendMessage(WM_TILE_SELECTED, 0, 0);
        EXPECT_LE(driver.Count(), 1);
    }
    EXPECT_EQ(browser->m_chosenPath, longClip);
    EXPECT_EQ(doc->m_previewSettings.m_playFrames, 6144);
    fwtest::ClickButton(*browser, IDCANCEL);
}

// A clip whose pictures are larger than the video library plays, chosen in
// the animation browser: its length is refused with the message that says
// why, and the browser keeps its choice and its preview.
TEST_F(VideoLength, ABrowserClipOfPicturesTooLargeIsRefusedWithItsMessage)
{
    const CString clip = WriteClip(L"ripple.avi", 30);
    PreviewOnlyInTheBrowser(clip);
    Command(ID_DOC_BUILT_IN_EFFECTS);
    auto* browser = dynamic_cast<CDlgAniPreview*>(doc->m_pAnimationBrowser);
    ASSERT_NE(browser, nullptr);
    browser->SendMessage(WM_TILE_SELECTED, 0, 0);
    ASSERT_EQ(doc->m_previewSettings.m_playFrames, 30);

    clipgen::AviStream stream { clipgen::StreamKind::RawVideo, 16385, 2, { std::vector<uint8_t>(16, 0x55) } };
    const CString giant = folder.Path() + L"giant.avi";
    ASSERT_TRUE(clipgen::WriteFileBytes(giant.GetString(), clipgen::BuildAvi({ stream }, 25)));
    doc->m_animationPreviews.GetAt(0)->m_path = giant;
    ui.ExpectMessageBox(IDOK, L"too large");
    browser->SendMessage(WM_TILE_SELECTED, 0, 0);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_EQ(browser->m_chosenPath, clip);
    EXPECT_EQ(doc->m_previewSettings.m_playFrames, 30);
    EXPECT_TRUE(browser->IsWindowEnabled());
    fwtest::ClickButton(*browser, IDCANCEL);
}

// The video library's calls, but the length's count fails as one that runs
// out of memory does.
class CCountOutOfMemory : public CMediaDecoders {
public:
    int FFmpegFileGetFrames(int) override { throw std::bad_alloc(); }
};

// A count that fails (a clip the program cannot hold) refuses the clip with
// a message: no editor opens, nothing is added, and the program goes on.
TEST_F(VideoLength, ACountThatFailsRefusesTheClipWithAMessage)
{
    const CString clip = Write4KClip(L"camera-4k.mkv");
    CCountOutOfMemory failing;
    CMediaDecoders* previous = SetMediaDecoders(&failing);
    ui.ExpectFileOpen({ clip });
    ui.ExpectMessageBox(IDOK, L"cannot be opened");
    Command(ID_DOC_ADD_VIDEO);
    SetMediaDecoders(previous);
    EXPECT_EQ(ui.PendingCount(), 0u);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return doc->m_pVideoEditor == nullptr; }, 3000));
    EXPECT_EQ(ProjectProgram(1, 1, 1), nullptr);
    EXPECT_EQ(doc->m_listSelector, 1);
    EXPECT_TRUE(session->m_frame->IsWindowEnabled());
}

// The numbers of the window's progress line: pictures counted, per cent of
// the file read (in this order in every language).
std::pair<int, int> ProgressNumbers(const CString& text)
{
    int numbers[2] = { -1, -1 };
    int found = 0;
    for (int i = 0; i < text.GetLength() && found < 2;) {
        if (iswdigit(text[i])) {
            numbers[found++] = _wtoi(text.GetString() + i);
            while (i < text.GetLength() && iswdigit(text[i]))
                ++i;
        } else {
            ++i;
        }
    }
    return { numbers[0], numbers[1] };
}

struct LengthLanguage {
    LPCWSTR windows; // [Soft] Lang
    LPCWSTR tag;
};

struct VideoLength4K : VideoLength, ::testing::WithParamInterface<LengthLanguage> {
    void SetUp() override
    {
        ASSERT_TRUE(folder.CopyShippedLanguageFolders());
        VideoLength::SetUp();
        CountSlowly(k4KClipDelay);
    }
    LPCWSTR Language() const override { return GetParam().windows; }
};

// A camera's 4K clip at 50 pictures a second: the window says how far the
// count has got as it goes, in the user's language, and the clip is taken
// and previewed with the program going on.
TEST_P(VideoLength4K, TheCountOfA4KCameraClipShowsHowFarItGotAndTheEditorTakesIt)
{
    const CString clip = Write4KClip(L"camera-4k.mkv");
    std::vector<CString> seen;
    CString caption;
    {
        CLengthWaitDriver driver([&](CDialog& wait) {
            ASSERT_TRUE(IsLengthWait(wait));
            wait.GetWindowText(caption);
            // Every line the window shows until it has counted the clip whole.
            fwtest::PumpUntil(
                [&] {
                    const CString line = fwtest::GetItemText(wait, IDC_VL_COUNTED);
                    if (seen.empty() || seen.back() != line)
                        seen.push_back(line);
                    return ProgressNumbers(line).second == 100;
                },
                600000);
            if (!GalleryFolder().IsEmpty()) {
                fwtest::SaveWindowPicture(wait.m_hWnd, GalleryFolder() + L"\\video_length_" + GetParam().tag + L".bmp");
            }
        });
        CDlgVideoChioce* editor = AddVideo(clip);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(ItemInt(*editor, IDC_VC_TOTAL), 48);
        EXPECT_EQ(driver.Count(), 1);
    }
    const CString text = doc->Host().GetLangText(L"ITEM_TITLE", 297);
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_EQ(caption, doc->Host().GetLangText(L"ITEM_TITLE", 295));
    ASSERT_FALSE(seen.empty());
    std::pair<int, int> before { 0, 0 };
    for (const CString& line : seen) {
        const auto numbers = ProgressNumbers(line);
        EXPECT_GE(numbers.first, before.first) << fwtest::Utf8(line);
        EXPECT_GE(numbers.second, before.second) << fwtest::Utf8(line);
        before = numbers;
    }
    CString whole;
    whole.Format(text, 48, 100);
    EXPECT_EQ(seen.back(), whole) << fwtest::Utf8(seen.back());
    // The preview plays the clip meanwhile.
    fwtest::PumpPending();
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDOK));
    auto* added = dynamic_cast<ProgramVideo*>(ProjectProgram(1, 1, 1));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_orgFrames, 48);
    EXPECT_TRUE(session->m_frame->IsWindowEnabled());
}

INSTANTIATE_TEST_SUITE_P(Languages, VideoLength4K,
    ::testing::Values(LengthLanguage { L"1033", L"en" }, LengthLanguage { L"1036", L"fr" },
        LengthLanguage { L"2052", L"zh" }, LengthLanguage { L"1028", L"tw" }, LengthLanguage { L"1042", L"ko" }),
    [](const ::testing::TestParamInfo<LengthLanguage>& info) {
        return std::string(CStringA(info.param.tag).GetString());
    });

} // namespace
