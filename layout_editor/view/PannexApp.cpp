// The layout editor's start-up (see PannexApp.h).
#include "PannexApp.h"

#include <commctrl.h>
#include <gdiplus.h>

#include "AboutDlg.h"
#include "IconMenu.h"
#include "LayoutFolders.h"
#include "LayoutLangText.h"
#include "LayoutMessageBoxes.h"
#include "fw_prompttext.h"
#include "MainFrm.h"
#include "PannexDoc.h"
#include "PannexFrameworkTexts.h"
#include "PannexResource.h"
#include "PannexSession.h"
#include "PannexView.h"

int LightBoxMode = 0;

BEGIN_MESSAGE_MAP(CPannexApp, CWinAppEx)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, OnNewLayout)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CPannexApp* GetPannexApp()
{
    return dynamic_cast<CPannexApp*>(AfxGetApp());
}

CPannexApp::CPannexApp()
{
    m_nLanguage = 2;
    m_bHidden = 0;
    m_bHiColorIcons = true;
    // The framework's own texts (number checks of the dialogs, the empty
    // recent-file list) in the editor's language.
    AfxSetPromptTextFile([] { return GetLanguageIniPath(GetLangTextLanguage()); }, L"LAYOUT", kFrameworkTextsFirstKey);
}

void CPannexApp::ApplyStartValues(const PannexStartValues& values)
{
    m_hCallerWnd = values.callerWnd;
    m_nWidth = values.width;
    m_nHeight = values.height;
    m_nPortsPerController = values.portsPerController;
    m_nChannelsPerPort = values.channelsPerPort;
    m_nControllerCap = values.controllerCap;
    m_strDxfPath = values.dxfPath;
    m_nLanguage = values.language;
    m_bHidden = values.hidden ? 1 : 0;
    if (values.lightBox)
        LightBoxMode = 1;
    SetCallerWindow(m_hCallerWnd);
}

BOOL CPannexApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls = { sizeof(controls), ICC_WIN95_CLASSES };
    ::InitCommonControlsEx(&controls);
    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return FALSE;
    }
    m_bOleStarted = true;
    SetRegistryKey(L"应用程序向导生成的本地应用程序");
    LoadStdProfileSettings(4);
    InstallLayoutMessageBoxes();

    // The owner-drawn menus ask which system they run on once.
    ProbeIconMenuSystem();

    Gdiplus::GdiplusStartupInput gdiplusInput;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr);

    PreLoadState();
    AddDocTemplate(new CSingleDocTemplate(
        IDR_MAINFRAME, RUNTIME_CLASS(CPannexDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CPannexView)));

    if (CheckAndMarkFirstRun(GetFirstRunIniPath())) {
        // The first start forgets any saved workspace layout.
        HKEY key = GetAppRegistryKey();
        if (key != nullptr) {
            ::RegDeleteTreeW(key, L"WorkSpace");
            ::RegCloseKey(key);
        }
    }

    // Layout files open in this program, for this user only.
    WCHAR program[MAX_PATH] = {};
    if (::GetModuleFileNameW(nullptr, program, MAX_PATH) > 0)
        RegisterLayoutFileType(program);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);

    PannexStartValues values;
    int registryLanguage = 0;
    values.language = ReadRegistryLanguage(registryLanguage) ? registryLanguage : m_nLanguage;
    const CommandLineResult parsed = ParsePannexCommandLine(cmdInfo.m_strFileName, values);
    ApplyStartValues(values);
    if (parsed == CommandLineResult::OutOfRange || parsed == CommandLineResult::GridTooLarge
        || parsed == CommandLineResult::PortsTooMany) {
        // Sizes the model cannot take never reach it: the caller is told
        // nothing more than that the editor did not start. A layout the show
        // editor and the preview could not use is not begun either: the
        // message names the largest grid or the most ports they take.
        SetLangTextLanguage(values.language);
        const CString text = parsed == CommandLineResult::OutOfRange ? GetLangText(L"LAYOUT", 902)
            : parsed == CommandLineResult::GridTooLarge              ? LargestGridText(1096)
                                                                     : PortsPerControllerText(1099);
        AfxGetUiHost().MessageBox(nullptr, text, L"Solvane", MB_OK | MB_ICONERROR);
        m_bBadCommandLine = true;
        return FALSE;
    }
    if (parsed == CommandLineResult::TooFewFields) {
        // Nothing of a short CMD line is used: the caller gets no reply and
        // the editor does not start.
        m_bBadCommandLine = true;
        return FALSE;
    }
    m_bCallerAwaitsNewLayout = m_hCallerWnd != nullptr && parsed == CommandLineResult::Mode && !values.hidden
        && values.namedFile.IsEmpty() && values.dxfPath.IsEmpty();
    // What only the start needs ends with it, however it ends: afterwards
    // the editor runs as when started on its own (a later New cancelled
    // keeps it shown, and asks for its settings after a file the start
    // read).
    struct StartEnd {
        CPannexApp& app;
        ~StartEnd() { app.EndStart(); }
    } startEnd { *this };
    if (parsed == CommandLineResult::Mode) {
        cmdInfo.m_strFileName.Empty();
        cmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;
    }
    const CString namedFile = values.namedFile;
    m_bFileNamed = namedFile.IsEmpty() ? 0 : 1;
    SetStartupFilePending(m_bFileNamed != 0);
    if (m_bHidden)
        m_nCmdShow = SW_HIDE;

    if (!ProcessShellCommand(cmdInfo)) {
        m_bFileNamed = 0;
        SetStartupFilePending(false);
        return FALSE;
    }
    // No saved workspace is restored here: the menu takes its language
    // texts now, before a named file loads (which may take seconds, or end
    // in a message) under the window already shown.
    LoadCustomState();
    if (m_bFileNamed) {
        m_bFileNamed = 0;
        SetStartupFilePending(false);
        if (!LoadNamedFile(namedFile))
            return FALSE;
    }
    if (m_pMainWnd == nullptr)
        return FALSE;
    // A program that asked for a new layout and waits for it: the user
    // cancelled the layout at its first dialog, so the editor does not
    // open, and the caller learns that nothing was saved.
    if (CallerNewLayoutCancelled())
        return FALSE;
    m_pMainWnd->ShowWindow(m_bHidden ? SW_HIDE : m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void CPannexApp::EndStart()
{
    m_bCallerAwaitsNewLayout = false;
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (CPannexView* view = frame != nullptr ? frame->GetPannexView() : nullptr)
        view->OnProgramStartEnded();
}

bool CPannexApp::CallerNewLayoutCancelled() const
{
    if (!m_bCallerAwaitsNewLayout)
        return false;
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    const CPannexView* view = frame != nullptr ? frame->GetPannexView() : nullptr;
    return view != nullptr && view->StartSetupCancelled();
}

CPannexDoc* CPannexApp::GetLayoutDoc() const
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    return frame != nullptr ? dynamic_cast<CPannexDoc*>(frame->GetActiveDocument()) : nullptr;
}

void CPannexApp::OnNewLayout()
{
    const CPannexDoc::CAskingFor asking(GetLayoutDoc(), CPannexDoc::kNewLayoutQuestion);
    OnFileNew();
}

CDocument* CPannexApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // File > Open and a recent file come here once the file is chosen.
    const CPannexDoc::CAskingFor asking(GetLayoutDoc(), CPannexDoc::kOpenLayoutQuestion);
    return CWinAppEx::OpenDocumentFile(lpszFileName);
}

BOOL CPannexApp::LoadNamedFile(const CString& path)
{
    CPannexDoc* doc = GetLayoutDoc();
    if (doc == nullptr)
        return FALSE;
    // The document reads either format by its first bytes and tells the
    // user when the file cannot be read.
    return doc->OpenLayoutFile(path);
}

BOOL CPannexApp::OnIdle(LONG lCount)
{
    BOOL more = CWinAppEx::OnIdle(lCount);
    // About 6 MB of room per step: a few milliseconds, so that the editor
    // answers the user at once while the room is set aside.
    constexpr size_t kLampsPerIdleStep = 131072;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    auto* doc = frame != nullptr ? dynamic_cast<CPannexDoc*>(frame->GetActiveDocument()) : nullptr;
    if (doc != nullptr && doc->GetLayout().ReserveForEditsStep(kLampsPerIdleStep))
        more = TRUE;
    return more;
}

int CPannexApp::ExitInstance()
{
    if (m_gdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        m_gdiplusToken = 0;
    }
    // OLE stays up until the process ends (the framework started it once
    // for this thread).
    m_bOleStarted = false;
    return CWinAppEx::ExitInstance();
}

void CPannexApp::OnAppAbout()
{
    CAboutDlg dlg;
    dlg.DoModal();
}

void CPannexApp::PreLoadState()
{
    // Resource ids of the menus and the string ids of their names ("编辑"
    // for the view's edit menu, "资源管理器" for the list panel's).
    m_contextMenus.AddMenu(IDS_EDIT_MENU, 119);
    for (UINT id : { 174u, 315u, 316u, 322u })
        m_contextMenus.AddMenu(IDS_EXPLORER, id);
}

void CPannexApp::LoadCustomState()
{
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        frame->LocalizeMenus();
}
