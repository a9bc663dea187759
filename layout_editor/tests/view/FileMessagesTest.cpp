// What the editor tells the user in each of its languages when a layout file
// is not opened: which file and why - gone since it entered the recent-file
// list, another file renamed ".lpx", a damaged layout, a file another program
// holds - under the editor's caption; and the framework's own texts in the
// editor (the number check of a dialog, the File menu's empty recent-file
// list, the titles and the "all files" filter of the file dialogs) in the
// same language. With PANNEX_GALLERY set to a folder, each
// message is also shown as the real message box and saved there as a picture.
#include "PannexTestUtil.h"

#include "AppPaths.h"
#include "../dxf/DxfTestUtil.h"
#include "AutoSaveDlg.h"
#include "DialogScript.h"
#include "DxfImportDlg.h"
#include "FrameDialogsResource.h"
#include "LayoutLangText.h"
#include "PannexFrameworkTexts.h"
#include "PannexResource.h"
#include "fw_message_picture.h"
#include "fw_prompttext.h"
#include "fw_window_texts.h"

#include <functional>
#include <set>
#include <string>

using namespace pannextest;

namespace {

struct Language {
    int id; // the language number of the caller's command line
    LPCWSTR tag;
    bool chinese;
};

struct PannexFileMessages : ::testing::TestWithParam<Language> {
    void SetUp() override
    {
        host.m_folder = GalleryFolder();
        host.m_tag = GetParam().tag;
        CString args;
        args.Format(L"CMD1-0,32,16,4,512,%d", GetParam().id);
        session = std::make_unique<CPannexSession>(std::vector<CString> { args });
        ASSERT_TRUE(session->started);
        fwtest::PumpPending();
        if (!host.m_folder.IsEmpty())
            session->Frame()->ShowWindow(SW_SHOW);
        while (session->app.m_pRecentFileList != nullptr && session->app.m_pRecentFileList->GetCount() > 0)
            session->app.m_pRecentFileList->Remove(0);
    }
    void TearDown() override
    {
        session.reset();
        SetLangTextLanguage(2);
    }

    // A text of the shipped language file; a missing one fails the test.
    static CString Text(int key)
    {
        const CString text = GetLangText(L"LAYOUT", key);
        EXPECT_FALSE(text.IsEmpty()) << "LAYOUT " << key;
        return text;
    }
    static CString FrameworkText(UINT id) { return Text(kFrameworkTextsFirstKey + AfxPromptTextIndex(id)); }

    // The message the host showed last is exactly this text, in the
    // editor's caption, without Chinese in a language that is not.
    void ExpectShown(const CString& expected, const char* what, LPCWSTR caption = nullptr) const
    {
        ASSERT_FALSE(host.m_shown.empty()) << what;
        EXPECT_EQ(host.m_shown.back(), expected) << what;
        if (caption != nullptr) {
            EXPECT_EQ(host.m_strLastMessageBoxCaption, CString(caption)) << what;
        }
        if (!GetParam().chinese) {
            EXPECT_FALSE(fwtest::HoldsChinese(host.m_shown.back())) << what << ": " << fwtest::Utf8(expected);
        }
    }

    CFileKeeper other { GetConfigFolder() + L"other.ini" };
    fwtest::CPicturingUiHost host { L"pannex_message" };
    std::unique_ptr<CPannexSession> session;
};

void WriteBytes(const CString& path, const std::string& bytes)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// A file opened without sharing, as another program may hold it.
struct HeldFile {
    explicit HeldFile(const CString& path)
        : handle(::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    void Release()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    HANDLE handle;
};

TEST_P(PannexFileMessages, ALayoutThatIsNotOpenedSaysWhichFileAndWhy)
{
    CPannexSession& s = *session;
    AddLamp(*s.Doc(), *s.View(), 2, 2);
    s.Doc()->GetLayout().SetModified(false);
    ASSERT_EQ(s.Doc()->GetLayout().GetPort(0).GetCount(), 1);

    const CString gone = TempFile(L"msg-gone.lpx");
    ::DeleteFileW(gone);
    const CString notes = TempFile(L"msg-notes.lpx");
    WriteBytes(notes, "Stage lamps, row 1\r\nrow 2\r\n");
    const CString damaged = TempFile(L"msg-damaged.lpx");
    WriteBytes(damaged, std::string("QVTNLAYOUT") + std::string(40, '\x01'));
    const CString held = TempFile(L"msg-held.lpx");
    WriteBytes(held, "QVTNLAYOUT");
    // Another program holds the file without sharing it.
    HeldFile holder(held);
    ASSERT_NE(holder.handle, INVALID_HANDLE_VALUE);

    struct Case {
        const char* what;
        CString path;
        bool recent; // from the recent-file list, else File > Open
        int key; // the reason
    };
    const Case cases[] = {
        { "a recent file that has gone", gone, true, 1070 },
        { "a text file renamed .lpx", notes, false, 1071 },
        { "a damaged layout", damaged, true, 1072 },
        { "a file another program holds", held, false, 1073 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.recent) {
            host.ExpectMessageBox(IDOK);
            s.app.AddToRecentFileList(c.path);
            s.app.OnOpenRecentFile(ID_FILE_MRU_FILE1);
        } else {
            host.ExpectFileOpen({ c.path });
            host.ExpectMessageBox(IDOK);
            fwtest::SendCommand(*s.Frame(), ID_FILE_OPEN);
        }
        EXPECT_EQ(host.PendingCount(), 0u);
        ExpectShown(c.path + L"\n\n" + Text(c.key), c.what, L"Solvane");
        // The open layout stays.
        EXPECT_EQ(s.Doc()->GetLayout().GetPort(0).GetCount(), 1);
    }
    holder.Release();
    for (const CString& path : { notes, damaged, held })
        ::DeleteFileW(path);
}

TEST_P(PannexFileMessages, TheFrameworksNumberCheckAndEmptyRecentListSpeakTheLanguage)
{
    CPannexSession& s = *session;
    host.m_tag += L"_framework";
    // The File menu's recent-file entry while the list is empty.
    CMenu* bar = s.Frame()->GetMenu();
    ASSERT_NE(bar, nullptr);
    HMENU file = ::GetSubMenu(bar->GetSafeHmenu(), 0);
    ASSERT_NE(file, nullptr);
    s.Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    wchar_t placeholder[128] = L"";
    ::GetMenuStringW(file, ID_FILE_MRU_FILE1, placeholder, 127, MF_BYCOMMAND);
    EXPECT_EQ(CString(placeholder), FrameworkText(AFX_IDS_RECENT_FILE_NONE));
    if (!GetParam().chinese) {
        EXPECT_FALSE(fwtest::HoldsChinese(placeholder));
    }

    // Letters as the auto-save interval: the dialog stays and says why.
    {
        CDialogScript script;
        script.Expect<CAutoSaveDlg>([&](CAutoSaveDlg& dlg) {
            fwtest::SetItemText(dlg, IDC_AUTO_SAVE_MINUTES, L"ten");
            host.ExpectMessageBox(IDOK);
            fwtest::ClickButton(dlg, IDOK);
            EXPECT_TRUE(dlg.IsWindowVisible());
            fwtest::ClickButton(dlg, IDCANCEL);
        });
        fwtest::SendCommand(*s.Frame(), ID_FILE_AUTO_SAVE);
    }
    EXPECT_EQ(host.PendingCount(), 0u);
    ExpectShown(FrameworkText(AFX_IDP_PARSE_INT), "auto-save interval");
}

TEST_P(PannexFileMessages, TheFileDialogsSpeakTheLanguage)
{
    CPannexSession& s = *session;
    host.ExpectCancel(fwtest::CScriptedUiHost::Kind::FileOpen);
    fwtest::SendCommand(*s.Frame(), ID_FILE_OPEN);
    const CFileDialogRequest open = host.m_lastFileRequest;
    EXPECT_EQ(open.strTitle, FrameworkText(AFX_IDS_OPENFILE));
    // The layout files' own filter name is the template's, in every language.
    EXPECT_EQ(open.strFilter, L"Dized Udavivi Files(*.lpx)|*.lpx|" + FrameworkText(AFX_IDS_ALLFILTER) + L"|*.*||");

    host.ExpectCancel(fwtest::CScriptedUiHost::Kind::FileSave);
    fwtest::SendCommand(*s.Frame(), ID_FILE_SAVE_AS);
    EXPECT_EQ(host.m_lastFileRequest.strTitle, FrameworkText(AFX_IDS_SAVEFILE));
    EXPECT_EQ(host.PendingCount(), 0u);

    const bool english = GetParam().id == 1;
    for (const CString& text : { open.strTitle, open.strFilter, host.m_lastFileRequest.strTitle }) {
        EXPECT_EQ(fwtest::HoldsChinese(text), GetParam().chinese) << fwtest::Utf8(text);
    }
    EXPECT_EQ(open.strTitle == L"Open", english);
    EXPECT_EQ(open.strFilter.Find(L"All Files (*.*)") >= 0, english);
    EXPECT_EQ(host.m_lastFileRequest.strTitle == L"Save As", english);
}

// File > Import DXF over unsaved lamps asks whether to save them before the
// drawing replaces them: in words of the import, since nothing is being
// closed. Cancel keeps the lamps.
TEST_P(PannexFileMessages, ImportDxfOverUnsavedLampsAsksAboutTheImport)
{
    CPannexSession& s = *session;
    host.m_tag += L"_import_dxf";
    AddLamp(*s.Doc(), *s.View(), 2, 2);
    s.Doc()->GetLayout().SetModified(true);
    DxfDrawing d;
    d.Label(0, 4, "C1P1");
    d.Wire({ { 0, 4 }, { 2, 4 }, { 4, 4 } });
    ScratchFile drawing(L" drawing.dxf");
    drawing.Write(d.Build());

    host.ExpectFileOpen({ drawing.Path() });
    host.ExpectMessageBox(IDCANCEL);
    {
        CDialogScript dialogs;
        dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
        fwtest::SendCommand(*s.Frame(), ID_FILE_IMPORT_DXF);
    }
    EXPECT_EQ(host.PendingCount(), 0u);
    ExpectShown(Text(2605), "the import's question");
    EXPECT_NE(Text(2605), Text(177)) << "the import asks the close question";
    EXPECT_EQ(s.Doc()->GetLayout().GetPort(0).GetCount(), 1);
    EXPECT_TRUE(s.Doc()->GetLayout().IsModified());

    // Closing still asks the close question.
    host.ExpectMessageBox(IDCANCEL);
    s.Frame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(host.PendingCount(), 0u);
    ExpectShown(Text(177), "the close question");
    s.Doc()->GetLayout().SetModified(false);
}

// The question about unsaved changes is one box on every path that would
// lose them: the caption of the editor's messages (LAYOUT 162), Yes, No and
// Cancel without an icon, in the words of the command (closing, a new
// layout, opening a file, importing a drawing); Cancel keeps the layout.
TEST_P(PannexFileMessages, TheSaveQuestionIsOneBoxInTheWordsOfEachCommand)
{
    CPannexSession& s = *session;
    AddLamp(*s.Doc(), *s.View(), 2, 2);
    const CString layout = SaveLayout(L"msg-save-question.lpx", 32, 16, { CPoint(1, 1) });
    DxfDrawing d;
    d.Label(0, 4, "C1P1");
    d.Wire({ { 0, 4 }, { 2, 4 }, { 4, 4 } });
    ScratchFile drawing(L" question.dxf");
    drawing.Write(d.Build());

    struct Path {
        const char* what;
        LPCWSTR tag;
        UINT command; // 0: the window's close button
        std::function<void()> prepare;
    };
    const Path paths[] = {
        { "close", L"close", 0, [] {} },
        { "File > New", L"new", ID_FILE_NEW, [] {} },
        { "File > Open", L"open", ID_FILE_OPEN, [&] { host.ExpectFileOpen({ layout }); } },
        { "a recent file", L"recent", ID_FILE_MRU_FILE1, [&] { s.app.AddToRecentFileList(layout); } },
        { "File > Import DXF", L"import_dxf", ID_FILE_IMPORT_DXF, [&] { host.ExpectFileOpen({ drawing.Path() }); } },
    };
    const CString base = host.m_tag;
    std::set<std::wstring> questions;
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        s.Doc()->GetLayout().SetModified(true);
        host.m_tag = base + L"_save_question_" + path.tag;
        path.prepare();
        host.ExpectMessageBox(IDCANCEL);
        {
            CDialogScript dialogs;
            if (path.command == ID_FILE_IMPORT_DXF)
                dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
            if (path.command == 0)
                s.Frame()->SendMessage(WM_CLOSE);
            else
                fwtest::SendCommand(*s.Frame(), path.command);
        }
        EXPECT_EQ(host.PendingCount(), 0u);
        const CString question = SaveQuestionOf(path.command);
        ExpectShown(question, path.what, L"Solvane");
        EXPECT_EQ(host.m_strLastMessageBoxCaption, Text(162));
        EXPECT_EQ(host.m_nLastMessageBoxType, static_cast<UINT>(MB_YESNOCANCEL));
        EXPECT_EQ(host.m_hLastMessageBoxOwner, s.hFrame);
        // Cancel keeps the layout and its window.
        EXPECT_TRUE(::IsWindow(s.hFrame));
        EXPECT_EQ(s.Doc()->GetLayout().GetPort(0).GetCount(), 1);
        EXPECT_TRUE(s.Doc()->GetLayout().IsModified());
        questions.insert(question.GetString());
    }
    // Closing, a new layout, opening and the import each have their words.
    EXPECT_EQ(questions.size(), 4u);
    EXPECT_NE(SaveQuestionOf(ID_FILE_NEW), Text(177)) << "File > New asks about closing";
    s.Doc()->GetLayout().SetModified(false);
    ::DeleteFileW(layout);
}

INSTANTIATE_TEST_SUITE_P(Languages, PannexFileMessages,
    ::testing::Values(Language { 1, L"en", false }, Language { 4, L"fr", false }, Language { 2, L"zh", true },
        Language { 3, L"tw", true }),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(CStringA(info.param.tag).GetString()); });

} // namespace
