// The messages of refused input in every language of the program, as the
// user reads them: letters in a number row of the property panel, a frame
// rate its list does not offer, files that are no pictures chosen for an
// image show, a repeat count and a time of the colourful-text editor and an
// end frame of the video editor past what they take, a layout editor that
// cannot be started, a layout larger than a project can be, a layout file the
// controller library cannot read or refuses or that cannot be copied, a
// layout file opened as a project, the files of an opened project that are
// gone or no pictures any more, letters where the framework's number check
// wants a number and a project that has gone. Each message is the language
// file's text with the field's own name, and a language that is not Chinese
// shows no Chinese. With VANTREL_GALLERY set to a folder each message is
// also shown as the real message box and saved there as a picture.
#include "media_session.h"

#include "dlg_color_full_words.h"
#include "dlg_video_chioce.h"
#include "frame_limits.h"
#include "input_dialogs_resource.h"
#include "framework_texts.h"
#include "fw_prompttext.h"
#include "fw_langtext.h"
#include "fw_message_picture.h"
#include "fw_window_texts.h"
#include "media_editors_resource.h"
#include "media_messages.h"
#include "program_image_show.h"
#include "program_video.h"
#include "property_panel.h"
#include "resource.h"
#include "show_messages.h"

#include <cstdlib>

using namespace mediatest;

namespace {

struct Language {
    LPCWSTR windows; // [Soft] Lang
    LPCWSTR tag;
    bool chinese;
};

struct RefusalMessageGallery : MediaSession, ::testing::WithParamInterface<Language> {
    void SetUp() override
    {
        ASSERT_TRUE(folder.CopyShippedLanguageFolders());
        MediaSession::SetUp();
    }
    LPCWSTR Language() const override { return GetParam().windows; }

    CString Text(LPCWSTR section, int key) const { return doc->Host().GetLangText(section, key); }
    static CString Label(CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return FieldNameOfLabel(text);
    }
    // The message the host showed last is exactly this text.
    void ExpectShown(const fwtest::CPicturingUiHost& host, const CString& expected, const char* what) const
    {
        ASSERT_FALSE(host.m_shown.empty()) << what;
        EXPECT_EQ(host.m_shown.back(), expected) << what;
        EXPECT_EQ(expected.Find(L"%"), -1) << what << ": a mark of the language file is left";
        if (!GetParam().chinese) {
            EXPECT_FALSE(fwtest::HoldsChinese(host.m_shown.back()))
                << what << ": " << fwtest::Utf8(host.m_shown.back());
        }
    }
};

TEST_P(RefusalMessageGallery, EveryRefusalSaysWhatTheFieldTakesInTheUsersLanguage)
{
    fwtest::CPicturingUiHost host(L"vantrel_refusal");
    host.m_folder = GalleryFolder();
    host.m_tag = GetParam().tag;
    CMainFrame& frame = *session->m_frame;
    frame.ShowWindow(SW_SHOW);
    frame.SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
    fwtest::PumpPending();

    // Letters in the project's width row.
    auto* props = dynamic_cast<CPropertypanel*>(doc->m_pPropertyPanel);
    ASSERT_NE(props, nullptr);
    host.ExpectMessageBox(IDOK);
    shelltest::TypeIntoRow(props->GetGrid(), props->m_width, L"abc");
    ExpectShown(host, WholeNumberRangeMessage(Text(L"HINT", kHintWholeNumberRange), props->m_width->GetName(), 1, 4096),
        "width row");
    EXPECT_EQ(doc->m_projectSettings.m_width, 200);

    // A frame rate its list does not offer, typed into the list.
    const CString rates = L"\n1, 5, 10, 12, 15, 18, 20, 25,\n30, 35, 40, 45, 50, 55, 60";
    host.ExpectMessageBox(IDOK);
    shelltest::TypeIntoRow(props->GetGrid(), props->m_frameRate, L"24");
    ExpectShown(host,
        FillFieldMessage(Text(L"HINT", kHintRateOfList), FieldNameOfLabel(props->m_frameRate->GetName()), { rates }),
        "frame rate");
    EXPECT_EQ(doc->m_projectSettings.m_frameRate, 25);

    // Files that are no pictures chosen with a picture for an image show.
    const CString picture = WritePicture(L"stage.jpg", RGB(200, 0, 0));
    CStringArray noPictures;
    noPictures.Add(WriteTextAsPicture());
    noPictures.Add(WriteSixBytesAsPicture());
    host.ExpectFileOpen({ picture, noPictures[0], noPictures[1] });
    host.ExpectMessageBox(IDOK);
    Command(ID_DOC_ADD_IMAGE_SHOW);
    ExpectShown(host, PicturesNotTakenMessage(Text(L"HINT", kHintPicturesNotTaken), noPictures), "no pictures");
    ASSERT_TRUE(CloseWith(doc->m_pImageShowEditor, IDCANCEL));

    // The colourful-text editor's repeat count and show time.
    Command(ID_DOC_ADD_COLORFUL_WORDS);
    auto* words = dynamic_cast<CDlgColorFullWords*>(doc->m_pWordsEditor);
    ASSERT_NE(words, nullptr);
    host.ExpectMessageBox(IDOK);
    fwtest::SetItemText(*words, IDC_CW_REPEAT, L"999999991");
    ExpectShown(host,
        WholeNumberRangeMessage(Text(L"HINT", kHintWholeNumberRange), Label(*words, IDC_CW_REPEAT_LABEL), 1, 793650),
        "repeat count");
    fwtest::SetItemText(*words, IDC_CW_REPEAT, L"793650");
    host.ExpectMessageBox(IDOK);
    HWND showTime = ::GetDlgItem(words->m_hWnd, IDC_CW_SHOW_TIME);
    ::SetWindowTextW(showTime, L"3");
    words->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CW_SHOW_TIME, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(showTime));
    ExpectShown(host,
        SecondsRangeMessage(Text(L"HINT", kHintSecondsRange), Label(*words, IDC_CW_SHOW_TIME_LABEL), 0.0, 2.0),
        "show time");
    ASSERT_TRUE(CloseWith(doc->m_pWordsEditor, IDCANCEL));

    // The video editor's end frame past its 100-frame clip.
    const CString clip = WriteClip(L"clip.avi", 100);
    host.ExpectFileOpen({ clip });
    Command(ID_DOC_ADD_VIDEO);
    auto* video = dynamic_cast<CDlgVideoChioce*>(doc->m_pVideoEditor);
    ASSERT_NE(video, nullptr);
    Type(*video, IDC_VC_END, L"999999", EN_CHANGE);
    host.ExpectMessageBox(IDOK);
    fwtest::ClickButton(*video, IDOK);
    ExpectShown(host,
        WholeNumberRangeMessage(Text(L"HINT", kHintWholeNumberRange), Label(*video, IDC_VC_LABEL_END), 1, 100),
        "end frame");
    ASSERT_TRUE(CloseWith(doc->m_pVideoEditor, IDCANCEL));

    // New Layout when the layout editor cannot be started.
    services.m_newLayoutResult = -3;
    host.ExpectMessageBox(IDOK);
    Command(ID_LAYOUT_NEW);
    ExpectShown(host, Text(L"HINT", 122), "layout editor");

    // A new layout whose grid is larger than a project can be.
    services.m_newLayoutResult = -4;
    host.ExpectMessageBox(IDOK);
    Command(ID_LAYOUT_NEW);
    ExpectShown(host, AfxLangTextWithNumbers(Text(L"HINT", kHintLayoutTooLarge), { kMaxProjectSide, kMaxProjectSide }),
        "layout too large");
    EXPECT_NE(host.m_shown.back().Find(L"4096 x 4096"), -1);

    // A layout file the controller library cannot read, another refusal of
    // the library, and a layout file that cannot be copied.
    const CString damaged = folder.Path() + L"Damaged.lpx";
    folder.WriteFile(L"Damaged.lpx", L"x");
    services.m_setLayoutResult = -2;
    host.ExpectFileOpen({ damaged });
    host.ExpectMessageBox(IDOK);
    Command(ID_LAYOUT_IMPORT);
    ExpectShown(host, FillFieldMessage(Text(L"HINT", kHintLayoutUnreadable), damaged, {}), "unreadable layout");
    EXPECT_NE(host.m_shown.back().Find(damaged), -1);
    services.m_setLayoutResult = -1;
    host.ExpectFileOpen({ damaged });
    host.ExpectMessageBox(IDOK);
    Command(ID_LAYOUT_IMPORT);
    ExpectShown(host, FillFieldMessage(Text(L"HINT", kHintLayoutRefused), CString(), { L"-1" }), "refused layout");
    EXPECT_NE(host.m_shown.back().Find(L"-1"), -1);
    const CString missing = folder.Path() + L"Missing.lpx";
    host.ExpectFileOpen({ missing });
    host.ExpectMessageBox(IDOK);
    Command(ID_LAYOUT_IMPORT);
    ExpectShown(host, FillFieldMessage(Text(L"HINT", kHintLayoutNotCopied), missing, {}), "layout not copied");

    // A layout file opened as a project (the editors left a view behind:
    // not worth a save question here).
    doc->SetModifiedFlag(FALSE);
    const CString layout = folder.Path() + L"Stage.lpx";
    folder.WriteFile(L"Stage.lpx", L"QVTNLAYOUT");
    host.ExpectFileOpen({ layout });
    host.ExpectMessageBox(IDOK);
    Command(ID_FILE_OPEN);
    CString expected = Text(L"HINT", 123);
    expected.Replace(L"%s", layout);
    ExpectShown(host, expected, "layout opened as a project");

    // A project whose image show lists a picture that is gone and one that
    // is no picture any more, beside a video that is gone: the open names them.
    {
        doc->SetModifiedFlag(FALSE);
        Command(ID_FILE_NEW);
        QvSegmentGourp* segment = doc->NewSegment(TRUE, FALSE);
        auto* show = new ProgramImageShow;
        show->m_programType = PROGRAM_TYPE_IMAGE_SHOW;
        const CString gone = folder.Path() + L"curtain.png";
        show->m_imagePaths.Add(picture);
        show->m_imagePaths.Add(gone);
        show->m_imagePaths.Add(noPictures[0]);
        show->m_orgFrames = show->m_endFrame = 30;
        doc->AddProgramToView(segment->m_views.GetAt(0)->m_pNode, show);
        auto* video = new ProgramVideo;
        video->m_programType = PROGRAM_TYPE_MEDIA;
        video->m_filePath = folder.Path() + L"fountain.avi";
        video->m_orgFrames = video->m_endFrame = 30;
        doc->AddProgramToView(segment->m_views.GetAt(0)->m_pNode, video);
        // Names the system's code page holds, so that the save asks nothing.
        segment->m_pNode->m_name = L"Gala";
        segment->m_views.GetAt(0)->m_pNode->m_name = L"Stage";
        show->m_pNode->m_name = L"Stills";
        video->m_pNode->m_name = L"Fountain";
        const CString saved = folder.Path() + L"Gala.LEDX";
        ASSERT_TRUE(doc->OnSaveDocument(saved));
        CStringArray named;
        named.Add(gone);
        named.Add(noPictures[0]);
        named.Add(video->m_filePath);
        host.ExpectFileOpen({ saved });
        host.ExpectMessageBox(IDOK);
        Command(ID_FILE_OPEN);
        ExpectShown(host, NamedFilesMessage(Text(L"HINT", 302), L"", named), "files gone at the open");
        EXPECT_EQ(doc->m_projectPath, saved);
        doc->SetModifiedFlag(FALSE);
    }

    // The framework's own number check: letters as the white value of the
    // fixed-white colour mode.
    auto frameworkText = [&](UINT id) { return Text(L"HINT", kFrameworkTextsFirstKey + AfxPromptTextIndex(id)); };
    int numberDialogs = 0;
    {
        shelltest::CDialogInitHook hook([&](CDialog& live) {
            if (!live.IsModal())
                return;
            ++numberDialogs;
            fwtest::SetItemText(live, IDC_NI_VALUE, L"abc");
            host.ExpectMessageBox(IDOK);
            fwtest::ClickButton(live, IDOK);
            fwtest::ClickButton(live, IDCANCEL);
        });
        Command(ID_FOUR_COLOR_FIXED_WHITE);
    }
    EXPECT_EQ(numberDialogs, 1);
    ExpectShown(host, frameworkText(AFX_IDP_PARSE_INT), "white value");

    // A project that has gone since it was chosen.
    doc->SetModifiedFlag(FALSE);
    const CString gone = folder.Path() + L"Gone.LEDX";
    host.ExpectFileOpen({ gone });
    host.ExpectMessageBox(IDOK);
    Command(ID_FILE_OPEN);
    expected = frameworkText(AFX_IDP_FAILED_TO_OPEN_DOC);
    expected.Replace(L"%1", gone);
    ExpectShown(host, expected + L"\n" + frameworkText(AFX_IDP_FILE_NOT_FOUND), "project that has gone");
    EXPECT_EQ(host.PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, RefusalMessageGallery,
    ::testing::Values(Language { L"1033", L"en", false }, Language { L"1036", L"fr", false },
        Language { L"2052", L"zh", true }, Language { L"1028", L"tw", true }, Language { L"1042", L"ko", false }),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(CStringA(info.param.tag).GetString()); });

} // namespace
