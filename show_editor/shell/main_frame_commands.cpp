// The main frame's commands: layouts, exports and hardware settings,
// four-colour modes, languages, tool start and the update check.
#include "main_frame.h"

#include <afxdlgs.h>

#include <algorithm>

#include "SuitePorts.h"
#include "dornel_doc.h"
#include "frame_limits.h"
#include "input_dialogs.h"
#include "player_panel.h"
#include "project_file.h"
#include "resource.h"
#include "shell_services.h"

namespace {

struct FourColorCommand {
    UINT id;
    int mode;
};
const FourColorCommand kFourColorCommands[] = {
    { ID_FOUR_COLOR_OFF, 0 },
    { ID_FOUR_COLOR_SAVING, 1 },
    { ID_FOUR_COLOR_BRIGHT, 2 },
    { ID_FOUR_COLOR_BASIC, 3 },
    { ID_FOUR_COLOR_WHITE_ANIM, 4 },
    { ID_FOUR_COLOR_MODE5, 5 },
    { ID_FOUR_COLOR_BASIC2, 6 },
    { ID_FOUR_COLOR_MODE7, 7 },
    { ID_FOUR_COLOR_FREE, 8 },
    { ID_FOUR_COLOR_EQUAL_GRAY, 10 },
    { ID_FOUR_COLOR_FIXED_WHITE, 11 },
};

struct LanguageCommand {
    UINT id;
    UINT languageId;
    int windowsLanguage;
};
const LanguageCommand kLanguageCommands[] = {
    { ID_LANG_ENGLISH, 1, 1033 },
    { ID_LANG_CHINESE, 2, 2052 },
    { ID_LANG_TRADITIONAL, 3, 1028 },
    { ID_LANG_KOREAN, 6, 1042 },
    { ID_LANG_FRENCH, 4, 1036 },
};

struct ToolCommand {
    UINT id;
    LPCWSTR file;
    bool inProgramFolder;
};
const ToolCommand kToolCommands[] = {
    { ID_TOOL_PAINT, L"mspaint.exe", false },
    { ID_TOOL_NOTEPAD, L"notepad.exe", false },
    { ID_TOOL_CALC, L"calc.exe", false },
    { ID_TOOL_MAGNIFY, L"magnify.exe", false },
    { ID_TOOL_WORD, L"WINWORD.exe", false },
    { ID_TOOL_EXCEL, L"EXCEL.exe", false },
    { ID_TOOL_TAVISK, L"Tavisk.exe", true },
    { ID_TOOL_CARDWELL, L"Cardwell.exe", true },
    { ID_TOOL_BRENLOW, L"Brenlow.exe", true },
    { ID_TOOL_PELLOX, L"Pellox.exe", true },
};

constexpr int kLayoutPorts = 2;
constexpr int kLayoutChannels = 3072;
// The controller library's result when the layout editor could not be
// started, and what the user is then told.
constexpr int kLayoutEditorNotStarted = -3;
constexpr int kHintLayoutEditorNotStarted = 122;
// Its result for a layout whose grid is larger than a project can be: the
// screen and its files are as they were.
constexpr int kLayoutGridTooLarge = -4;
// Its result when nothing was saved in the layout editor or the layout
// cannot be read; the screen and its files are as they were.
constexpr int kLayoutNotTaken = -2;
// Its result for a well-formed layout with a controller of more ports than
// the suite takes; the screen and its files are as they were.
constexpr int kLayoutPortsTooMany = -5;
constexpr int kHintNoLayoutSaved = 14;
constexpr int kShowCloseEditorBeforeAvi = 41;

// The program folder without its trailing backslash.
CString ProgramFolder()
{
    CString folder = ShellAppFolder();
    if (folder.Right(1) == L"\\")
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

} // namespace

int FourColorModeOfCommand(UINT id)
{
    for (const FourColorCommand& command : kFourColorCommands) {
        if (command.id == id)
            return command.mode;
    }
    return -1;
}

BOOL LanguageOfCommand(UINT id, UINT& languageId, int& windowsLanguage)
{
    for (const LanguageCommand& command : kLanguageCommands) {
        if (command.id == id) {
            languageId = command.languageId;
            windowsLanguage = command.windowsLanguage;
            return TRUE;
        }
    }
    return FALSE;
}

CString ToolFileOfCommand(UINT id, const CString& programFolder)
{
    for (const ToolCommand& command : kToolCommands) {
        if (command.id == id)
            return command.inProgramFolder ? programFolder + L"\\" + command.file : CString(command.file);
    }
    return CString();
}

BYTE WhiteValueFromInput(int value)
{
    // Clamped, not reduced modulo 255: a typed 255 means full white and must
    // not turn into 0, and a number past either end means that end.
    return static_cast<BYTE>(std::clamp(value, 0, 255));
}

int CMainFrame::ShowHint(int key, UINT type)
{
    return AfxMessageBox(GetLangText(L"HINT", key), type);
}

CString CMainFrame::HintText(int key, LPCTSTR fallback) const
{
    // A language file without the message still gives the user the reason.
    const CString text = GetLangText(L"HINT", key);
    return text.IsEmpty() ? CString(fallback) : text;
}

bool CMainFrame::LayoutResultUsable(int result, const CString& file)
{
    if (result == 0)
        return true;
    CDornelDoc* doc = GetActiveDornelDoc();
    if (result == kLayoutGridTooLarge && doc != nullptr) {
        // The project keeps its layout, which the screen still holds.
        doc->TellLayoutTooLarge();
        return false;
    }
    CString text;
    if (result == kLayoutEditorNotStarted) {
        // Not "nothing was saved": the user could not edit at all, and learns
        // why.
        text = HintText(kHintLayoutEditorNotStarted,
            L"The layout editor could not be started: Pannex.exe is missing from the program folder or cannot run. "
            L"The project keeps its layout.");
    } else if (result == kLayoutNotTaken && file.IsEmpty()) {
        // The editor closed without a save, or with one the library cannot
        // read: either way nothing new is there to take, and the project has
        // the layout it had, if any.
        text = doc == nullptr || doc->HasUsableLayout()
            ? GetLangText(L"HINT", kHintNoLayoutSaved)
            : HintText(kHintNoLayoutSavedNoneBefore, L"No layout was saved: the project still has no layout.");
    } else if (result == kLayoutPortsTooMany) {
        // Not "damaged": the file is whole, only its controllers are larger
        // than the suite takes, and the layout editor can narrow them.
        const CString format = HintText(kHintLayoutPortsTooMany,
            L"%s cannot be taken: its controllers have more ports than the show editor and the show preview take, "
            L"which is at most %d ports per controller. The layout was not taken, and the project keeps its layout "
            L"as it was. Open the layout in the layout editor and choose a controller type of at most %d ports in "
            L"its project settings.");
        const CString most = WholeNumberText(kMaxSuitePortsPerController);
        text = FillFieldMessage(format, file.IsEmpty() ? CString(L"The layout") : file, { most, most });
    } else if (result == kLayoutNotTaken) {
        const CString format = HintText(kHintLayoutUnreadable,
            L"%s cannot be read as a layout: it is empty, cut short, damaged or not a layout file. The layout was not "
            L"taken, and the project keeps its layout as it was.");
        text = FillFieldMessage(format, file, {});
    } else {
        const CString format = HintText(kHintLayoutRefused,
            L"The controller library refused the layout (its answer was %d). The layout was not taken, and the "
            L"project keeps its layout as it was.");
        text = FillFieldMessage(format, CString(), { WholeNumberText(result) });
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CMainFrame::ApplyOpenedLayout(const CString& layoutPath)
{
    if (m_screen <= 0)
        return;
    CShellServices& services = ShellServices();
    CDornelDoc* doc = GetActiveDornelDoc();
    // The library reads the project's own bytes, written out now: a file of
    // that name may be another project's, or gone. A project whose file
    // carried no layout has nothing to take, and one whose bytes cannot be
    // written out cannot be given to the library.
    const bool held
        = doc == nullptr || (doc->m_projectSettings.m_layoutHeld && !doc->m_projectSettings.m_layoutBytes.empty());
    const bool written = held && (doc == nullptr || WriteHeldLayoutFiles(doc->m_projectSettings, layoutPath));
    const int result = written ? services.SetLayout(m_screen, layoutPath) : kLayoutNotTaken;
    if (result == 0) {
        if (doc == nullptr || doc->TakeLayout(layoutPath, services.GetPixFilePath(m_screen), true))
            return;
        // Too large a grid: the document has told the user.
        ReleaseOpenedLayout(doc);
        return;
    }
    // The screen still holds the previous project's layout, which the
    // preview and the off-line output would use for this project. The
    // project's own layout bytes stay: a save stores them as they came.
    ReleaseOpenedLayout(doc);
    if (result != kLayoutNotTaken) {
        // A reason of its own (too large a grid, too many ports a controller).
        LayoutResultUsable(result, layoutPath);
        return;
    }
    const CString project = doc != nullptr ? CString(::PathFindFileNameW(doc->m_projectPath)) : CString();
    CString text;
    if (!held) {
        text = FillFieldMessage(HintText(kHintOpenedLayoutMissing,
                                    L"%s names a layout but holds none. The project was opened without a layout; "
                                    L"make one with Layout > New Layout or import one with Layout > Import Layout "
                                    L"before generating off-line files."),
            project, {});
    } else if (!written) {
        // Not "damaged": the bytes are whole, and the project keeps them.
        text = FillFieldMessage(HintText(kHintOpenedLayoutNotWritten,
                                    L"The project's layout could not be written to %s: another program holds the "
                                    L"file open, it is read-only, or the disk is full. The layout is whole and the "
                                    L"project keeps it (a save stores it), but the preview and the off-line files "
                                    L"have no layout until the project is opened again once the file can be "
                                    L"written."),
            layoutPath, {});
    } else {
        text = FillFieldMessage(HintText(kHintOpenedLayoutUnusable,
                                    L"The layout saved in %s cannot be read: it is cut short or damaged. The project "
                                    L"was opened without a layout; import one with Layout > Import Layout before "
                                    L"generating off-line files."),
            project, {});
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::ReleaseOpenedLayout(CDornelDoc* doc)
{
    ReleaseScreenLayout();
    if (doc != nullptr)
        doc->SetLayoutUnusable();
}

void CMainFrame::StopPlay(CDornelDoc* doc)
{
    if (doc == nullptr)
        return;
    doc->m_playState = PLAY_STOPPED;
    if (auto* panel = dynamic_cast<CViewpanel*>(doc->m_pViewPanel))
        panel->StopPlay();
}

// --- layouts -------------------------------------------------------------------

void CMainFrame::ReadBackLayout()
{
    CShellServices& services = ShellServices();
    CString pixPath = services.GetPixFilePath(m_screen);
    CString layoutPath = services.GetLpxFilePath(m_screen);
    if (pixPath.IsEmpty() || ::GetFileAttributesW(pixPath) == INVALID_FILE_ATTRIBUTES) {
        ShowHint(14);
        return;
    }
    if (CDornelDoc* doc = GetActiveDornelDoc())
        doc->TakeLayout(layoutPath, pixPath);
}

bool CMainFrame::RunLayoutEditor(const std::function<void()>& start)
{
    if (m_layoutEditorOpen)
        return false;
    struct OpenMark {
        bool& open;
        explicit OpenMark(bool& flag)
            : open(flag)
        {
            open = true;
        }
        ~OpenMark() { open = false; }
    } mark(m_layoutEditorOpen);
    start();
    return true;
}

void CMainFrame::OnLayoutDesign()
{
    CDornelDoc* doc = GetActiveDornelDoc();
    if (doc == nullptr)
        return;
    int result = 0;
    const bool ran = RunLayoutEditor([&] { result = EditProjectLayout(*doc, true); });
    if (ran && LayoutResultUsable(result))
        ReadBackLayout();
}

int CMainFrame::EditProjectLayout(CDornelDoc& doc, bool newWithoutOne)
{
    CShellServices& services = ShellServices();
    const ProjSet& project = doc.m_projectSettings;
    // A project opened with a layout the library could not take has no
    // layout in the screen to edit: the editor starts on a new one.
    const bool none = project.m_layoutFile.IsEmpty();
    if ((newWithoutOne && none) || (!none && !doc.HasUsableLayout()))
        return services.NewLayout(m_screen, project.m_width, project.m_height, kLayoutPorts, kLayoutChannels);
    // The editor opens the screen's exchange file, which another program
    // may have replaced since: it gets the project's own bytes first.
    WriteHeldLayoutFiles(project, services.GetLpxFilePath(m_screen));
    return services.EditLayout(m_screen);
}

void CMainFrame::OnNewLayout()
{
    CDornelDoc* doc = GetActiveDornelDoc();
    if (doc == nullptr)
        return;
    // The layout editor runs first: the project's layout is replaced only by
    // a new layout that was saved. A cancelled editor leaves the layout and
    // its files as they were (clearing first would lose them for nothing).
    CShellServices& services = ShellServices();
    int result = kLayoutNotTaken;
    const bool ran = RunLayoutEditor([&] {
        result = services.NewLayout(
            m_screen, doc->m_projectSettings.m_width, doc->m_projectSettings.m_height, kLayoutPorts, kLayoutChannels);
    });
    if (!ran || !LayoutResultUsable(result))
        return;
    // The old layout's unpacked files go, unless the new layout was saved
    // under the same names.
    const CString newLayout = services.GetLpxFilePath(m_screen);
    const CString newPixels = services.GetPixFilePath(m_screen);
    for (const CString& old : { doc->m_projectSettings.m_layoutFile, doc->m_pixPath }) {
        if (!old.IsEmpty() && old.CompareNoCase(newLayout) != 0 && old.CompareNoCase(newPixels) != 0)
            ::DeleteFileW(old);
    }
    ReadBackLayout();
}

void CMainFrame::OnImportLayout()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"Pix Files(*.lpx)|*.lpx||", this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString source = dialog.GetPathName();
    const CString folder = ProgramFolder() + L"\\TF";
    const CString target = folder + L"\\LEDScreen1.lpx";
    ::CreateDirectoryW(folder, nullptr);
    if (source.CompareNoCase(target) == 0) {
        ApplyLayoutFile(target);
        return;
    }
    // The copy may go over the project's own layout file: the file before
    // is kept aside until the library has taken the new layout, and comes
    // back whatever stopped it, so that the project, the screen and their
    // files stay as they were.
    const CString kept = target + L".kept";
    const bool hadTarget = ::GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES;
    if (hadTarget && !::MoveFileExW(target, kept, MOVEFILE_REPLACE_EXISTING)) {
        TellLayoutNotCopied(source);
        return;
    }
    const bool copied = ::CopyFileW(source, target, FALSE) != FALSE;
    if (copied && ApplyLayoutFile(target, source)) {
        ::DeleteFileW(kept);
        return;
    }
    if (hadTarget)
        ::MoveFileExW(kept, target, MOVEFILE_REPLACE_EXISTING);
    else
        ::DeleteFileW(target);
    if (!copied)
        TellLayoutNotCopied(source);
}

void CMainFrame::TellLayoutNotCopied(const CString& source)
{
    const CString text = HintText(kHintLayoutNotCopied,
        L"%s could not be copied into the program folder: it is gone, another program is using it, or the disk is "
        L"full. The layout was not taken, and the project keeps its layout as it was.");
    AfxMessageBox(FillFieldMessage(text, source, {}), MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnImportDxf()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"dxf Files(*.dxf)|*.dxf||", this);
    if (m_layoutEditorOpen || dialog.DoModal() != IDOK)
        return;
    int result = 0;
    if (RunLayoutEditor([&] { result = ShellServices().LoadDxfLayout(m_screen, dialog.GetPathName()); })
        && LayoutResultUsable(result))
        ReadBackLayout();
}

void CMainFrame::OnEditLayout()
{
    CDornelDoc* doc = GetActiveDornelDoc();
    if (doc == nullptr)
        return;
    if (m_layoutEditorOpen)
        return;
    if (doc->m_projectSettings.m_layoutFile.IsEmpty()) {
        ShowHint(15);
        return;
    }
    int result = 0;
    if (RunLayoutEditor([&] { result = EditProjectLayout(*doc, false); }) && LayoutResultUsable(result))
        ReadBackLayout();
}

void CMainFrame::OnClearLayout()
{
    if (ShowHint(16, MB_YESNO) != IDYES)
        return;
    ClearScreenLayout();
}

void CMainFrame::ReleaseScreenLayout()
{
    ShellServices().ClearLayout(m_screen);
    if (HMENU bar = ::GetMenu(m_hWnd)) {
        if (HMENU file = ::GetSubMenu(bar, 0))
            ::EnableMenuItem(file, ID_EXPORT_OFFLINE, MF_BYCOMMAND | MF_GRAYED);
    }
    if (m_wndToolBar.GetSafeHwnd() != nullptr)
        m_wndToolBar.SendMessage(TB_ENABLEBUTTON, ID_OFFLINE_BUTTON, MAKELPARAM(TRUE, 0));
}

void CMainFrame::ClearScreenLayout()
{
    ReleaseScreenLayout();
    if (CDornelDoc* doc = GetActiveDornelDoc()) {
        doc->ClearLayout();
        doc->ZoomOut();
        doc->ZoomIn();
    }
}

// --- content, exports and settings -------------------------------------------------

void CMainFrame::OnColorEffectButton()
{
    if (CDornelDoc* doc = GetActiveDornelDoc())
        doc->AddColorEffect(15, TRUE);
}

void CMainFrame::OnColorPlusButton()
{
    if (CDornelDoc* doc = GetActiveDornelDoc())
        doc->AddColorPlus();
}

void CMainFrame::OnExportAvi()
{
    CDornelDoc* doc = GetActiveDornelDoc();
    if (doc == nullptr)
        return;
    // The engine records the list it plays, which is an open editor's
    // preview while one is open: the file would hold that, not the project.
    if (doc->m_listSelector == 0) {
        AfxMessageBox(GetLangText(L"SHOW", kShowCloseEditorBeforeAvi), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (doc->GetActiveSegments().GetSize() == 0) {
        ShowHint(13);
        return;
    }
    doc->m_screen = m_screen;
    doc->ExportAvi();
}

void CMainFrame::RunHardwareDialog(CDornelDoc* doc)
{
    if (m_pDlgHardSet == nullptr)
        return;
    m_pDlgHardSet->SetDocument(doc);
    m_pDlgHardSet->DoModal();
}

void CMainFrame::OnExportOffline()
{
    CDornelDoc* doc = GetActiveDornelDoc();
    if (doc == nullptr)
        return;
    doc->m_screen = m_screen;
    if (m_pDlgHardSet != nullptr) {
        StopPlay(doc);
        RunHardwareDialog(doc);
    }
}

void CMainFrame::OnHardwareSettings()
{
    CDornelDoc* doc = GetActiveDornelDoc();
    if (doc == nullptr)
        return;
    StopPlay(doc);
    doc->m_screen = m_screen;
    RunHardwareDialog(doc);
}

void CMainFrame::OnCustomColorTemplate()
{
    ShellServices().RunCustomColorTemplateDialog();
}

void CMainFrame::OnFourColor(UINT id)
{
    int mode = FourColorModeOfCommand(id);
    if (mode < 0)
        return;
    CDornelDoc* doc = GetActiveDornelDoc();
    CShellServices& services = ShellServices();
    if (mode == 11) {
        CNumberInputDlg input(this);
        input.SetTextSource([this](LPCTSTR section, int key) { return GetLangText(section, key); }, 294);
        input.m_value = doc != nullptr ? doc->m_projectSettings.m_whiteValue : 0;
        if (input.DoModal() != IDOK)
            return;
        BYTE white = WhiteValueFromInput(input.m_value);
        FourColorMode = 11;
        services.SetFourColor(m_screen, 11, white);
        StoreFourColorMode(doc, 11, white);
        return;
    }
    FourColorMode = mode;
    services.SetFourColor(m_screen, mode, 0);
    if (doc != nullptr)
        StoreFourColorMode(doc, mode, doc->m_projectSettings.m_whiteValue);
}

void CMainFrame::StoreFourColorMode(CDornelDoc* doc, int mode, BYTE whiteValue)
{
    if (doc == nullptr)
        return;
    ProjSet& project = doc->m_projectSettings;
    // The mode is saved with the project: a change must not be lost by a
    // close that never asks.
    if (project.m_colorMode == mode && project.m_whiteValue == whiteValue)
        return;
    project.m_colorMode = mode;
    project.m_whiteValue = whiteValue;
    doc->SetModifiedFlag();
}

void CMainFrame::OnUpdateFourColor(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(FourColorModeOfCommand(pCmdUI->m_nID) == FourColorMode);
}

void CMainFrame::OnLanguage(UINT id)
{
    UINT languageId = 0;
    int windowsLanguage = 0;
    if (!LanguageOfCommand(id, languageId, windowsLanguage))
        return;
    LanguageId = languageId;
    SaveLanguageId(windowsLanguage);
    ApplyLanguage();
}

void CMainFrame::OnUpdateLanguage(CCmdUI* pCmdUI)
{
    UINT languageId = 0;
    int windowsLanguage = 0;
    pCmdUI->SetCheck(LanguageOfCommand(pCmdUI->m_nID, languageId, windowsLanguage) && languageId == LanguageId);
}

// --- tools and update ------------------------------------------------------------------

void CMainFrame::OnToolStart(UINT id)
{
    CString file = ToolFileOfCommand(id, ProgramFolder());
    if (!file.IsEmpty())
        AfxShellOpen(file, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainFrame::OnCheckUpdate()
{
    CShellServices& services = ShellServices();
    int found = services.CheckUpdate();
    if (found == 0) {
        services.ShowNoUpdate(1);
        return;
    }
    if (found == 1 && services.UpdateConfirm() == 1 && services.DownloadAndInstall() == 1)
        PostMessage(WM_CLOSE);
}
