// The show editor's application object.
#include "dornel_app.h"

#include <afxole.h>
#include <commctrl.h>

#include "about_dlg.h"
#include "dornel_doc.h"
#include "dornel_view.h"
#include "framework_texts.h"
#include "fw_prompttext.h"
#include "installer_language.h"
#include "lang_service.h"
#include "main_frame.h"
#include "resource.h"
#include "shell_services.h"
#include "splash_screen.h"

BEGIN_MESSAGE_MAP(CDornelApp, CWinAppEx)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

namespace {

// The title text that says another copy of the program runs.
constexpr int kTitleProgramRunning = 13;

// The language file of the language the main window shows; before it
// exists, of the settings file's language.
CString CurrentLanguageFile()
{
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->IsKindOf(RUNTIME_CLASS(CMainFrame)))
        return GetLanguageFilePath(static_cast<CMainFrame*>(main)->LanguageId);
    return GetLanguageFilePath(LanguageIdFromWindowsLanguage(ReadSoftConf(L"Soft", L"Lang")));
}

} // namespace

CDornelApp::CDornelApp()
    : m_applicationId(L"Dornel.AppID.NoVersion")
    , m_singleInstanceName(L"Vantrel")
{
    // The framework's own texts (number checks of the dialogs, a project
    // that cannot be opened, the empty recent-file list) in the program's
    // language. The movie maker library reads the same keys.
    AfxSetPromptTextFile(CurrentLanguageFile, L"HINT", kFrameworkTextsFirstKey);
}

CString CDornelApp::SingleInstanceMarkPath()
{
    return ShellAppFolder() + L"TF\\Vantrel.lock";
}

BOOL CDornelApp::ClaimSingleInstance()
{
    const CString mark = SingleInstanceMarkPath();
    ::CreateDirectoryW(ShellAppFolder() + L"TF", nullptr);
    switch (m_singleInstance.Claim(m_singleInstanceName, mark)) {
    case CSingleInstance::kClaimed:
        return TRUE;
    case CSingleInstance::kAlreadyRunning: {
        const CString text = ReadLanguageText(GetLanguageFilePath(StartLanguageId()), L"TITLE", kTitleProgramRunning);
        AfxMessageBox(text.IsEmpty() ? CString(L"Program Is Running!") : text, MB_OK);
        // The user finds the copy that runs where this one would have been.
        BringProcessToFront(CSingleInstance::MarkedProcess(mark));
        return FALSE;
    }
    default:
        return FALSE;
    }
}

BOOL CDornelApp::StartServices()
{
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusInput, nullptr);
    if (!AfxOleInit()) {
        AfxMessageBox(IDS_OLE_INIT_FAILED);
        return FALSE;
    }
    m_oleStarted = true;
    return TRUE;
}

void CDornelApp::PrepareRegistry()
{
    SetRegistryKey(L"Vantrel");
    LoadStdProfileSettings(4);
    SeedAppLanguage(*this, UninstallKeyOf(L"Vantrel"));
}

int CDornelApp::RunSplash()
{
    CSplashScreen splash(StartLanguageId());
    splash.DoModal();
    return splash.GetUpdateResult();
}

BOOL CDornelApp::RunSplashAndUpdate()
{
    if (RunSplash() != 1)
        return TRUE;
    CShellServices& services = ShellServices();
    if (services.UpdateConfirm() == 1 && services.DownloadAndInstall() == 1)
        return FALSE; // the installer replaces the program now
    return TRUE;
}

BOOL CDornelApp::CreateDocTemplate()
{
    auto* docTemplate = new CSingleDocTemplate(
        IDR_MAINFRAME, RUNTIME_CLASS(CDornelDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CDornelView));
    AddDocTemplate(docTemplate);
    return TRUE;
}

BOOL CDornelApp::ProcessCommandLine()
{
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    return ProcessShellCommand(cmdInfo);
}

BOOL CDornelApp::InitInstance()
{
    INITCOMMONCONTROLSEX icc { sizeof(icc), 0xFF };
    ::InitCommonControlsEx(&icc);
    CWinAppEx::InitInstance();

    if (!ClaimSingleInstance())
        return FALSE;
    if (!StartServices())
        return FALSE;
    PrepareRegistry();
    if (!RunSplashAndUpdate())
        return FALSE;
    if (!CreateDocTemplate())
        return FALSE;
    if (!ProcessCommandLine() || m_pMainWnd == nullptr)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CDornelApp::ExitInstance()
{
    if (m_oleStarted) {
        ::OleUninitialize();
        m_oleStarted = false;
    }
    if (m_gdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        m_gdiplusToken = 0;
    }
    m_singleInstance.Release();
    return CWinAppEx::ExitInstance();
}

void CDornelApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}
