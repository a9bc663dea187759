// Pictures of the media editors for a person to look at: with
// VANTREL_GALLERY set to a folder, the wait for a video's length, the video
// import editor, the image-show editor and the animation browser are opened
// in English and in Simplified Chinese and saved there as BMP files (skipped
// otherwise). The same windows in English, French and Korean show no
// Chinese and cut no label.
#include "media_session.h"

#include "dlg_ani_preview.h"
#include "dlg_image_show.h"
#include "dlg_import_dir_ani.h"
#include "dlg_video_chioce.h"
#include "fw_label_fit.h"
#include "fw_window_picture.h"
#include "fw_window_texts.h"
#include "media_editors_resource.h"
#include "show_messages.h"

#include <cstdlib>
#include <functional>
#include <string>

using namespace mediatest;

namespace {

struct MediaGallery : MediaSession {
    // Opens each media editor in its states, showing each window to look.
    void Visit(const std::function<void(LPCWSTR name, HWND wnd)>& look)
    {
        // The wait for a long clip's length, cancelled.
        const CString longClip = WriteLongClip(L"long.mkv");
        CountSlowly(L"1");
        {
            // The driver's callback gets the wait dialog while ID_DOC_ADD_VIDEO is still running,
            // pictures it and cancels it; Count() then proves that exactly one wait dialog
            // appeared.
            CLengthWaitDriver driver([&](CDialog& wait) {
                look(L"video_length", wait.m_hWnd);
                fwtest::ClickButton(wait, IDCANCEL);
            });
            ui.ExpectFileOpen({ longClip });
            Command(ID_DOC_ADD_VIDEO);
            ASSERT_EQ(driver.Count(), 1);
        }
        // After the cancelled wait, the video editor pointer is not yet null when the command
        // returns, so the loop pumps for up to 3000 ms until it is, before the next video is
        // added.
        ASSERT_TRUE(fwtest::PumpUntil([&] { return doc->m_pVideoEditor == nullptr; }, 3000));

        for (int i = 0; i < 3; ++i) {
            CString name;
            name.Format(L"clip%d.avi", i);
            WriteClip(name, 10 + i);
        }
        ui.ExpectFileOpen({ folder.Path() + L"clip0.avi" });
        Command(ID_DOC_ADD_VIDEO);
        // This expectation is queued for the second ID_DOC_ADD_VIDEO below, so the "video_import"
        // picture comes from an editor opened again on clip1.avi after the first one was
        // cancelled.
        ui.ExpectFileOpen({ folder.Path() + L"clip1.avi" });
        auto* video = dynamic_cast<CDialog*>(doc->m_pVideoEditor);
        ASSERT_NE(video, nullptr);
        CloseWith(doc->m_pVideoEditor, IDCANCEL);
        Command(ID_DOC_ADD_VIDEO);
        video = dynamic_cast<CDialog*>(doc->m_pVideoEditor);
        ASSERT_NE(video, nullptr);
        look(L"video_import", video->m_hWnd);
        CloseWith(doc->m_pVideoEditor, IDCANCEL);

        ui.ExpectFileOpen({ WritePicture(L"a.png", RGB(255, 128, 0)), WritePicture(L"b.png", RGB(0, 128, 255)) });
        Command(ID_DOC_ADD_IMAGE_SHOW);
        auto* show = dynamic_cast<CDlgImageShow*>(doc->m_pImageShowEditor);
        ASSERT_NE(show, nullptr);
        look(L"image_show", show->m_hWnd);
        // Background kind 2 hides the colour button and shows the background image, its alignment
        // and its chooser, so the second picture shows those controls instead.
        Choose(*show, IDC_IMS_BACKGROUND, 2);
        look(L"image_show_background", show->m_hWnd);
        CloseWith(doc->m_pImageShowEditor, IDCANCEL);

        ::CreateDirectoryW(folder.Path() + L"anims", nullptr);
        WriteClip(L"anims\\wave.avi", 5);
        WriteClip(L"anims\\spark.avi", 5);
        ::WritePrivateProfileStringW(
            L"UserDirs", L"UserDir0", folder.Path() + L"anims", folder.Path() + L"Lang\\SoftConf.ini");
        // The browser opens after SoftConf.ini lists the anims folder with its two clips as
        // UserDir0.
        Command(ID_DOC_BUILT_IN_EFFECTS);
        auto* browser = dynamic_cast<CDlgAniPreview*>(doc->m_pAnimationBrowser);
        ASSERT_NE(browser, nullptr);
        look(L"animation_browser", browser->m_hWnd);
        // SetCurSel does not send TCN_SELCHANGE itself, so the notification is built and sent by
        // hand so that the browser's own handler runs for the second tab.
        browser->m_tab.SetCurSel(1);
        NMHDR notice { browser->m_tab.GetSafeHwnd(), IDC_AP_TAB, static_cast<UINT>(TCN_SELCHANGE) };
        browser->SendMessage(WM_NOTIFY, IDC_AP_TAB, reinterpret_cast<LPARAM>(&notice));
        // This waits up to 10 s for Page(0) to stop loading, then pumps what is left, so the
        // picture is taken with the folder's contents in place.
        fwtest::PumpUntil([&] { return !browser->Page(0)->IsLoading(); }, 10000);
        fwtest::PumpPending();
        look(L"animation_folder", browser->m_hWnd);
        fwtest::ClickButton(*browser, IDCANCEL);
    }

    void Shoot(LPCWSTR tag)
    {
        // Each window is saved as name_tag.bmp in the gallery folder, for example
        // image_show_en.bmp.
        const CString out = GalleryFolder();
        Visit(
            [&](LPCWSTR name, HWND wnd) { fwtest::SaveWindowPicture(wnd, out + L"\\" + name + L"_" + tag + L".bmp"); });
    }
};

struct MediaGalleryChinese : MediaGallery {
    // 2052 is the Windows language id for Simplified Chinese.
    LPCWSTR Language() const override { return L"2052"; }
};

TEST_F(MediaGallery, English)
{
    // An empty folder means VANTREL_GALLERY is not set, and the test is skipped.
    if (GalleryFolder().IsEmpty())
        GTEST_SKIP() << "VANTREL_GALLERY not set";
    Shoot(L"en");
}

TEST_F(MediaGalleryChinese, Chinese)
{
    if (GalleryFolder().IsEmpty())
        GTEST_SKIP() << "VANTREL_GALLERY not set";
    Shoot(L"zh");
}

struct MediaLanguage : MediaGallery, ::testing::WithParamInterface<LPCWSTR> {
    void SetUp() override
    {
        // The shipped language folders are copied before the base SetUp runs, so the session
        // starts with the chosen language present.
        ASSERT_TRUE(folder.CopyShippedLanguageFolders());
        MediaGallery::SetUp();
    }
    // The parameter is a Windows language id: 1033 English, 1036 French, 1042 Korean.
    LPCWSTR Language() const override { return GetParam(); }
};

TEST_P(MediaLanguage, ShowsNoChinese)
{
    std::string found;
    // Each text that holds Chinese is added to the report with the place it was shown.
    auto look = [&](const CString& where, const CString& text) {
        if (fwtest::HoldsChinese(text))
            found += "\n  " + fwtest::Utf8(where + L": " + text);
    };
    const CString out = GalleryFolder();
    std::string cut;
    Visit([&](LPCWSTR name, HWND wnd) {
        for (const fwtest::CShownText& shown : fwtest::CollectShownTexts(wnd))
            look(CString(name) + L", " + shown.strWhere, shown.strText);
        const auto cutLabels = fwtest::FindCutLabels(wnd);
        if (!cutLabels.empty())
            cut += "\n " + fwtest::Utf8(name) + ":" + fwtest::DescribeCutLabels(cutLabels);
        // Pictures are saved only when a gallery folder is set; the checks run either way.
        if (!out.IsEmpty())
            fwtest::SaveWindowPicture(wnd, out + L"\\" + name + L"_" + GetParam() + L".bmp");
    });
    // The scripted host's transcript also records message-box prompts, so their texts are checked
    // for Chinese as well.
    for (const CString& prompt : ui.Transcript())
        look(L"prompt", prompt);
    EXPECT_TRUE(found.empty()) << CStringA(GetParam()).GetString() << ":" << found;
    EXPECT_TRUE(cut.empty()) << CStringA(GetParam()).GetString() << " cuts:" << cut;
}

// The name generator turns each id into the test name, for example ShowsNoChinese/1036.
INSTANTIATE_TEST_SUITE_P(OutsideChinese, MediaLanguage, ::testing::Values(L"1033", L"1036", L"1042"),
    [](const ::testing::TestParamInfo<LPCWSTR>& info) { return std::string(CStringA(info.param).GetString()); });

} // namespace
