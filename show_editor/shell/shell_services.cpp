// The real services of the shell: the controller library and the updater are
// bound when the program loads; the movie maker library is looked up by name
// beside the program and may be missing.
#include "shell_services.h"

#include "AppPaths.h"
#include "Corvane.h"
#include "dlg_color_template.h"
#include "hard_set_adapter.h"
#include "main_frame.h"
#include "Zephu.h"

#include <fw_modal.h>

namespace {

// The override slot read by ShellServices and written by SetShellServices; as a function-local
// static it starts null on first use, whatever order the files' statics are set up in, and it is
// returned by reference so the setter can write it.
CShellServices*& CurrentServices()
{
    static CShellServices* services = nullptr;
    return services;
}

// Finds an export of the movie maker library: a module already loaded under that name is reused,
// otherwise the file beside the program is loaded. Null comes back when the library or the export
// is absent, so every caller must check. Nothing here frees the module, so the returned pointer
// stays usable.
FARPROC MovieMakerExport(LPCSTR name)
{
    HMODULE module = ::GetModuleHandleW(L"Quorra.dll");
    if (module == nullptr)
        module = ::LoadLibraryW(GetAppFolder() + L"Quorra.dll");
    return module != nullptr ? ::GetProcAddress(module, name) : nullptr;
}

// The controller library may hand back a null path; that becomes an empty CString, so callers test
// IsEmpty() instead of null.
CString Copy(const wchar_t* text)
{
    return text != nullptr ? CString(text) : CString();
}

} // namespace

int CShellServices::NewScreen()
{
    return LEDNewScreen();
}

int CShellServices::SetProtocolVersion(int version)
{
    return LEDSetProtocalVersion(version);
}

int CShellServices::SetControllerLanguage(int languageId)
{
    return LEDSetLanguage(languageId);
}

int CShellServices::SetFourColor(int screen, int mode, int whiteValue)
{
    return LEDSetFourColor(screen, mode, whiteValue);
}

int CShellServices::NewLayout(int screen, int width, int height, int portsPerController, int channelsPerPort)
{
    return LEDNewLayout(screen, width, height, portsPerController, channelsPerPort);
}

int CShellServices::EditLayout(int screen)
{
    return LEDEditLayout(screen);
}

int CShellServices::ClearLayout(int screen)
{
    return LEDClearLayout(screen);
}

int CShellServices::LoadDxfLayout(int screen, const CString& path)
{
    return LEDLoadDxfLayout(screen, path);
}

int CShellServices::SetLayout(int screen, const CString& path)
{
    return LEDSetLayout(screen, path);
}

CString CShellServices::GetPixFilePath(int screen)
{
    // The text is copied into the CString at once, so the result does not depend on how long the
    // library keeps its own buffer.
    return Copy(LEDGetPixFilePath(screen));
}

CString CShellServices::GetLpxFilePath(int screen)
{
    return Copy(LEDGetLpxFilePath(screen));
}

void CShellServices::SetMovieMakerLanguage(int languageId)
{
    using SetLanguageFn = int(__stdcall*)(int);
    // The export is looked up afresh on each call; when the library or the export is missing, the
    // language change is skipped without any error.
    auto fn = reinterpret_cast<SetLanguageFn>(reinterpret_cast<void*>(MovieMakerExport("FennixSetLanguage")));
    if (fn != nullptr)
        fn(languageId);
}

int CShellServices::CheckUpdate()
{
    return QuillonCheckUpdate();
}

int CShellServices::UpdateConfirm()
{
    return QuillonUpdateConfirm();
}

int CShellServices::DownloadAndInstall()
{
    return QuillonDownloadAndInstall();
}

void CShellServices::ShowNoUpdate(int owner)
{
    // The updater shows its own box, with the system's loop: the program's
    // windows take no command meanwhile, as under any box of ours.
    CModalState modal;
    QuillonShowNoUpdate(owner);
}

CHardwareSettingsDialog* CShellServices::CreateHardwareDialog(HardwareConfig& config)
{
    // A new adapter on each call; nothing here keeps the pointer, so the caller owns the dialog.
    return new CHardSetAdapter(config);
}

void CShellServices::RunCustomColorTemplateDialog()
{
    // Null when the main window is not a CMainFrame; the dialog then opens with no parent and no
    // document.
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CDlgCustomColorTemplate dialog(frame);
    dialog.m_pDoc = frame != nullptr ? frame->GetActiveDornelDoc() : nullptr;
    dialog.DoModal();
}

CShellServices& ShellServices()
{
    // The real services are built on the first call and serve whenever no override is installed.
    static CShellServices real;
    CShellServices* current = CurrentServices();
    return current != nullptr ? *current : real;
}

CShellServices* SetShellServices(CShellServices* services)
{
    // Installs an override (null goes back to the real services) and returns the one it replaced,
    // so a caller can restore it; the pointer is not owned here.
    CShellServices* previous = CurrentServices();
    CurrentServices() = services;
    return previous;
}
