// The list panel's paste commands and its layout templates: the template
// list of the template folder (refresh, open the folder, add a file,
// choose one to place it in the view) and saving a port, a controller or
// the whole project as a template.
#include "BarDlg.h"

#include <algorithm>

#include "FileScrambler.h"
#include "LampTypeList.h"
#include "LayoutFile.h"
#include "LayoutFolders.h"
#include "LayoutLangText.h"
#include "ListPanelResource.h"
#include "OpenLayoutGuard.h"
#include "PannexDoc.h"
#include "PannexView.h"
#include "LayoutReadMessages.h"
#include "TemplateArchive.h"
#include "TemplateFiles.h"

#include <afxdlgs.h>
#include <fw_uihost.h>

namespace {

// Decodes list item data into the port index when the data marks a port item, else -1, which
// callers take as no port.
int PortOf(int itemData)
{
    const auto data = static_cast<DWORD>(itemData);
    return IsPortItem(data) ? ItemIndex(data) : -1;
}

// Decodes controller items in the same way: their index, else -1.
int ControllerOf(int itemData)
{
    const auto data = static_cast<DWORD>(itemData);
    return IsControllerItem(data) ? ItemIndex(data) : -1;
}

// The file name of a path: what follows its last backslash.
CString NameOfPath(const CString& path)
{
    // With no backslash ReverseFind gives -1, so Mid(0) returns the whole path; C:\T\Wall.lpx
    // gives Wall.lpx.
    return path.Mid(path.ReverseFind(L'\\') + 1);
}

// True when the path lies in the folder (Windows paths ignore case).
bool PathInFolder(const CString& path, const CString& folder)
{
    // Both sides are lowered copies, so the callers' strings stay as they are. The test is whether
    // the folder's text occurs within the path.
    CString a = path;
    CString b = folder;
    a.MakeLower();
    b.MakeLower();
    return a.Find(b) >= 0;
}

} // namespace

// --- Paste ----------------------------------------------------------------------

void CBarDlg::PasteAtItem(int mode)
{
    // A port item pastes at that port. A controller item pastes at the controller's first port and
    // makes that port current. Any other item, or a controller whose first port comes back
    // negative, pastes nothing.
    CPannexView* view = GetView();
    if (view == nullptr || GetDoc() == nullptr)
        return;
    const int p = PortOf(m_nItemData);
    if (p >= 0) {
        view->PasteBars(p, mode);
        return;
    }
    const int c = ControllerOf(m_nItemData);
    const int first = c >= 0 ? FirstPortOfController(view->m_settings, c) : -1;
    if (first < 0)
        return;
    view->m_currentPort = first;
    view->PasteBars(first, mode);
}

void CBarDlg::OnPasteOverwrite()
{
    PasteAtItem(0);
}

void CBarDlg::OnPasteAppend()
{
    PasteAtItem(1);
}

void CBarDlg::OnPasteCross()
{
    PasteAtItem(2);
}

void CBarDlg::OnUpdatePaste(CCmdUI* pCmdUI)
{
    const CPannexView* view = GetView();
    // Paste is offered only while the copy buffer holds ports. LoadTemplate fills this same
    // buffer, so choosing a template also enables these commands.
    pCmdUI->Enable(view != nullptr && !view->m_copyBuffer.m_ports.empty());
}

// --- The template list --------------------------------------------------------------

void CBarDlg::RefreshTemplateList()
{
    // Called before the list box window exists, there is nothing to fill.
    if (m_lbTemplates.GetSafeHwnd() == nullptr)
        return;
    m_lbTemplates.ResetContent();
    CStringArray names;
    ListFolderFiles(names, GetTemplateFolder());
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& name = names.GetAt(i);
        // Each entry drops the name's last four characters, the extension: Wall.lpx is listed as
        // Wall. std::max keeps a name shorter than four characters from giving a negative count.
        // OnTemplateSelChange adds .lpx back to rebuild the path.
        m_lbTemplates.AddString(name.Left(std::max(name.GetLength() - 4, 0)));
    }
}

void CBarDlg::OnOpenTemplateFolder()
{
    // The folder opens in the shell. Files put there show up at the next refresh, for example when
    // the add dialog is cancelled.
    AfxGetUiHost().ShellOpen(GetSafeHwnd(), GetTemplateFolder(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CBarDlg::CopyIntoTemplateFolder(const CString& path, int questionKey)
{
    const CString folder = GetTemplateFolder();
    // A file that already lies under the template folder is not copied, only relisted.
    if (!PathInFolder(path, folder)) {
        const CString name = NameOfPath(path);
        const CString target = folder + name;
        // The first copy will not replace an existing file. When it fails and
        // RefuseWritingOverOpenLayout does not refuse the target, the user is asked. Only a yes
        // copies again, this time with overwriting allowed.
        if (!::CopyFileW(path, target, TRUE) && !RefuseWritingOverOpenLayout(GetSafeHwnd(), target)) {
            const CString question = GetLangText(L"LAYOUT", questionKey) + name.Left(std::max(name.GetLength() - 4, 0))
                + L" " + GetLangText(L"LAYOUT", 161);
            if (AfxGetUiHost().MessageBox(GetSafeHwnd(), question, GetLangText(L"LAYOUT", 162), MB_YESNO) == IDYES)
                ::CopyFileW(path, target, FALSE);
        }
    }
    // Runs on every path, so the list shows the folder as it now is.
    RefreshTemplateList();
}

void CBarDlg::OnAddTemplate()
{
    CFileDialog dialog(TRUE, L"", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTemplateFilter, this);
    const CString folder = GetTemplateFolder();
    dialog.m_ofn.lpstrInitialDir = folder;
    // Cancelling still relists the folder, which picks up files placed there by hand.
    if (dialog.DoModal() != IDOK) {
        RefreshTemplateList();
        return;
    }
    // A file chosen here is asked about with key 160. A saved template, through AddTemplateFile,
    // uses 163.
    CopyIntoTemplateFolder(dialog.GetPathName(), 160);
}

void CBarDlg::AddTemplateFile(const CString& path)
{
    CopyIntoTemplateFolder(path, 163);
}

void CBarDlg::OnTemplateSelChange()
{
    // With no selection (index -1) nothing is loaded.
    const int index = m_lbTemplates.GetCurSel();
    if (index < 0)
        return;
    CString entry;
    m_lbTemplates.GetText(index, entry);
    LoadTemplate(GetTemplateFolder() + entry + L".lpx");
}

bool CBarDlg::LoadTemplate(const CString& path)
{
    CPannexView* view = GetView();
    if (view == nullptr || GetDoc() == nullptr)
        return false;
    LayoutReadDetails details;
    // Every failure shows one message built from the result and from whatever details the reader
    // filled, then returns false. Failures to open use NotOpened.
    auto refuse = [&](LayoutReadResult why = LayoutReadResult::NotOpened) {
        AfxGetUiHost().MessageBox(GetSafeHwnd(), LayoutReadFailureText(why, details), L"Solvane", MB_OK);
        return false;
    };
    // Eleven zeroed bytes hold the ten that are read, so the text is always terminated. A file
    // shorter than ten bytes leaves zeros behind, fails the compare and takes the scrambled path.
    char magic[11] = {};
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return refuse();
        file.Read(magic, 10);
        file.Close();
    }
    CLayoutData model;
    // The first entry of the settings' controller list, or 8 when the list is empty, goes to both
    // the archive reader and BuildFromLayout.
    int group = view->m_settings.m_controllers.GetSize() > 0 ? view->m_settings.m_controllers.GetAt(0) : 8;
    if (strcmp(magic, "QVTNLAYOUT") == 0) {
        const LayoutReadResult result = ReadLayoutFile(nullptr, path, model, &details);
        if (result != LayoutReadResult::Ok)
            return refuse(result);
    } else {
        // A scrambled template is decoded on disk once; later choices read
        // it as it is.
        UnscrambleFileInPlace(path);
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return refuse();
        LayoutReadResult result = LayoutReadResult::Corrupt;
        {
            // The archive lives in its own block, so it is gone before the file closes. Abort ends
            // it without throwing.
            CArchive archive(&file, CArchive::load, 4096);
            result = LoadTemplateArchive(archive, model, group, &details);
            archive.Abort();
        }
        file.Close();
        if (result != LayoutReadResult::Ok)
            return refuse(result);
    }
    CLightBarTemplate& copy = view->m_copyBuffer;
    // A model that the copy buffer cannot be built from returns false without any message.
    if (!copy.BuildFromLayout(model, group))
        return false;
    // The template starts at the top-left of what the view shows of the
    // layout, so it can be seen and dropped at once.
    const CLPoint corner = view->FirstVisibleCell();
    copy.m_left = corner.x;
    copy.m_top = corner.y;
    copy.m_leastNormX = corner.m_normX;
    copy.m_leastNormY = corner.m_normY;
    // Marks the template as shown and puts the view in edit mode 0, so the buffer can be placed.
    view->m_templateShown = 1;
    view->SetEditMode(0);
    return true;
}

// --- Saving templates ---------------------------------------------------------------

void CBarDlg::SaveTemplate(const CLayoutData& model)
{
    CPannexView* view = GetView();
    if (view == nullptr)
        return;
    CString path;
    // A cancelled path dialog saves nothing.
    if (!AskTemplateSavePath(this, path))
        return;
    const LayoutWriteResult written = WriteTemplateFile(model, view->m_settings, path);
    if (written != LayoutWriteResult::Ok) {
        ShowTemplateWriteFailure(this, written);
        return;
    }
    // A file saved outside the template folder is also copied in (asking before replacing one),
    // and the list is refreshed.
    AddTemplateFile(path);
}

void CBarDlg::SavePortsAsTemplate(int first, int count, BYTE kind)
{
    CPannexDoc* doc = GetDoc();
    if (doc == nullptr)
        return;
    CLayoutData model;
    // Builds a model of count ports starting at first, with the given kind. If that fails, no path
    // is asked for and nothing is written.
    if (!BuildPortRangeTemplate(doc->GetLayout(), first, count, kind, model))
        return;
    SaveTemplate(model);
}

void CBarDlg::OnPortSaveTemplate()
{
    // Saves the item's port, one port long, as kind 3. The controller save uses kind 2 and the
    // project save sets kind 1.
    SavePortsAsTemplate(PortOf(m_nItemData), 1, 3);
}

void CBarDlg::OnCardSaveTemplate()
{
    const CPannexView* view = GetView();
    const int c = ControllerOf(m_nItemData);
    // Nothing is saved when the item is not a controller.
    if (view == nullptr || c < 0)
        return;
    // The range covers all of the controller's ports, starting from its first.
    SavePortsAsTemplate(FirstPortOfController(view->m_settings, c), PortsOfController(view->m_settings, c), 2);
}

void CBarDlg::OnProjectSaveTemplate()
{
    CPannexView* view = GetView();
    CPannexDoc* doc = GetDoc();
    if (view == nullptr || doc == nullptr)
        return;
    CString path;
    if (!AskTemplateSavePath(this, path))
        return;
    // The document's own layout is written, not a copy, which is why its kind has to be restored.
    CLayoutData& live = doc->GetLayout();
    LayoutWriteResult written = LayoutWriteResult::NotCreated;
    {
        // The live layout is written as a project template; its own kind is
        // back however the write ends, so the next save keeps it.
        struct KindRestore {
            CLayoutData& model;
            BYTE kind;
            // The destructor runs at the end of the block, and also when WriteTemplateFile throws.
            ~KindRestore() { model.m_templateKind = kind; }
        } restore { live, live.m_templateKind };
        live.m_templateKind = 1;
        written = WriteTemplateFile(live, view->m_settings, path);
    }
    if (written != LayoutWriteResult::Ok) {
        ShowTemplateWriteFailure(this, written);
        return;
    }
    AddTemplateFile(path);
}
