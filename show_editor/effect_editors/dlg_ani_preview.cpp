// The animation library browser.
#include "dlg_ani_preview.h"

#include "dlg_import_dir_ani.h"
#include "fw_ctxmenu.h"
#include "media_probe.h"
#include "program_video.h"
#include "show_messages.h"
#include "tile_view.h"
#include "video_length_wait.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Width and height of each tile in the built-in view, also used to work out its column count.
constexpr int kTileSide = 64;

// Strips the folder and the last extension: "C:\Anims\fire.swf" gives "fire", "a.b.swf" gives
// "a.b", and a name with no dot stays whole.
CString FileCaption(const CString& path)
{
    CString name = path.Mid(path.ReverseFind(L'\\') + 1);
    const int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

// Trailing backslashes go first, so "C:\Anims\" gives "Anims" and not an empty caption.
CString LastComponent(CString folder)
{
    folder.TrimRight(L'\\');
    return folder.Mid(folder.ReverseFind(L'\\') + 1);
}

// The "add" tab's picture: a green plus on a transparent square.
HIMAGELIST MakeTabImages()
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (list == nullptr)
        return nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    // Magenta is the mask colour, so ImageList_AddMasked makes those pixels transparent and leaves
    // the plus. The old object is selected back before the bitmap is handed to the list.
    if (dc != nullptr && bitmap != nullptr) {
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        const RECT all = { 0, 0, 16, 16 };
        const RECT across = { 2, 6, 14, 10 };
        const RECT down = { 6, 2, 10, 14 };
        HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
        HBRUSH green = ::CreateSolidBrush(RGB(0, 150, 0));
        ::FillRect(dc, &all, magenta);
        ::FillRect(dc, &across, green);
        ::FillRect(dc, &down, green);
        ::DeleteObject(magenta);
        ::DeleteObject(green);
        ::SelectObject(dc, old);
        ImageList_AddMasked(list, bitmap, RGB(255, 0, 255));
    }
    // The image list keeps its own copy, so the bitmap and DC are freed either way; if drawing
    // could not start, the list comes back with no image.
    if (bitmap != nullptr)
        ::DeleteObject(bitmap);
    if (dc != nullptr)
        ::DeleteDC(dc);
    return list;
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgAniPreview, CEffectEditorDialog)

BEGIN_MESSAGE_MAP(CDlgAniPreview, CEffectEditorDialog)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_NOTIFY(TCN_SELCHANGE, IDC_AP_TAB, OnTabChanged)
ON_NOTIFY(NM_RCLICK, IDC_AP_TAB, OnTabRightClick)
ON_COMMAND(ID_AP_DELETE_FOLDER, OnDeleteFolder)
ON_MESSAGE(WM_TILE_SELECTED, OnTileSelected)
END_MESSAGE_MAP()

CDlgAniPreview::CDlgAniPreview()
    : CEffectEditorDialog(IDD_ANI_PREVIEW, IDD_EDITOR_ANI_PREVIEW)
{
    // The working copy is a media program of one tile, starting at frame 1 at speed 1; Preview
    // fills in the file and the frame count.
    auto* video = new ProgramVideo;
    video->m_programType = PROGRAM_TYPE_MEDIA;
    video->m_vTiles = 1;
    video->m_hTiles = 1;
    video->m_startFrame = 1;
    video->m_startSpeed = 1.0f;
    video->m_endSpeed = 1.0f;
    m_pWorkingCopy = video;
}

// OnDestroy also deletes the pages, and DestroyPages clears the vector, so calling it again here
// deletes nothing twice. The call also covers a dialog whose window never existed.
CDlgAniPreview::~CDlgAniPreview()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
    DestroyPages();
    if (m_images != nullptr)
        ImageList_Destroy(m_images);
}

ProgramVideo* CDlgAniPreview::PreviewProgram() const
{
    return static_cast<ProgramVideo*>(m_pWorkingCopy);
}

// The page index is the tab index minus one. Callers pass tab - 1 for any tab, so the built-in tab
// (-1) and the add tab (PageCount()) both give null.
CDlgImportDirAni* CDlgAniPreview::Page(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void CDlgAniPreview::DoDataExchange(CDataExchange* pDX)
{
    CEffectEditorDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AP_TAB, m_tab);
}

// The marker control's rectangle, mapped from screen to dialog client coordinates; the two points
// are its corners. Without the marker the rectangle stays empty.
CRect CDlgAniPreview::PageArea() const
{
    CRect area;
    if (HWND marker = ::GetDlgItem(m_hWnd, IDC_AP_PAGE_AREA)) {
        ::GetWindowRect(marker, &area);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    }
    return area;
}

void CDlgAniPreview::InsertTab(int index, const CString& text, int image)
{
    TCITEMW item {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPWSTR>(text.GetString());
    item.iImage = image;
    m_tab.SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void CDlgAniPreview::SetTabText(int index, const CString& text)
{
    TCITEMW item {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(text.GetString());
    m_tab.SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// Tab 0 is the built-in library, tabs 1 to PageCount() are the user folders in m_pages order, and
// the last tab is the add tab with the plus image.
BOOL CDlgAniPreview::OnInitDialog()
{
    CEffectEditorDialog::OnInitDialog();
    m_images = MakeTabImages();
    m_tab.SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images));
    InsertTab(0, L"内置效果", -1);
    // The add tab is inserted before any folder page, and each AddPage inserts just before it.
    InsertTab(1, L"添加", 0);

    const CRect area = PageArea();
    m_pBuiltIn = new CMyColorView;
    m_pBuiltIn->m_nTileWidth = kTileSide;
    m_pBuiltIn->m_nTileHeight = kTileSide;
    // Columns are the width divided by one tile plus its margin, less one, but at least one; a
    // width of 500 with a margin of 8 gives 500 / 72 = 6, so 5 columns.
    m_pBuiltIn->m_nColumns = std::max(area.Width() / (m_pBuiltIn->m_nMarginX + kTileSide) - 1, 1);
    if (!m_pBuiltIn->Create(
            nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, area, this, IDC_AP_TILE_VIEW, nullptr)) {
        // A failed view leaves m_pBuiltIn null, and every later use checks for that.
        delete m_pBuiltIn;
        m_pBuiltIn = nullptr;
    } else {
        m_pBuiltIn->OnInitialUpdate();
        if (m_pDoc != nullptr) {
            // The library is read under the document's mutex. Each tile keeps its index, and
            // OnTileSelected uses it to find the path again.
            CSingleLock lock(&m_pDoc->m_mutex, TRUE);
            const AniPreviewList& library = m_pDoc->m_animationPreviews;
            for (INT_PTR i = 0; i < library.GetSize(); ++i)
                m_pBuiltIn->AddNamedItem(
                    library.GetAt(i)->m_pThumb, FileCaption(library.GetAt(i)->m_path), static_cast<int>(i));
        }
    }

    CStringArray folders;
    if (m_pDoc != nullptr)
        m_pDoc->Host().LoadUserDirs(folders);
    for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
        // Empty saved entries get no page.
        if (!folders.GetAt(i).IsEmpty())
            AddPage(folders.GetAt(i));
    }
    // OnTabSelection is called directly because SetCurSel sends no TCN_SELCHANGE.
    m_tab.SetCurSel(0);
    OnTabSelection();
    BuildPreviewSegment();
    LocalizeLabels();
    return TRUE;
}

CDlgImportDirAni* CDlgAniPreview::AddPage(const CString& folder)
{
    auto* page = new CDlgImportDirAni(folder);
    if (!page->Create(IDD_IMPORT_DIR_ANI, this)) {
        delete page;
        return nullptr;
    }
    const CRect area = PageArea();
    page->MoveWindow(area);
    page->ShowWindow(SW_SHOW);
    m_pages.push_back(page);
    // Inserted after push_back, so the index is the new page count; that is the add tab's old
    // place, and the add tab moves one to the right.
    InsertTab(PageCount(), LastComponent(folder), -1);
    return page;
}

void CDlgAniPreview::SaveFolders()
{
    if (m_pDoc == nullptr)
        return;
    CStringArray folders;
    // The saved list keeps tab order, which is the order the pages are loaded in next time.
    for (CDlgImportDirAni* page : m_pages)
        folders.Add(page->Folder());
    m_pDoc->Host().SaveUserDirs(folders);
}

void CDlgAniPreview::BuildPreviewSegment()
{
    MakePreviewSegment();
}

void CDlgAniPreview::LocalizeLabels()
{
    // Each label is replaced only when a localized text is found; otherwise the text already there
    // stays.
    const CtrlLabel labels[] = { { IDOK, L"ITEM_TITLE", 33 }, { IDCANCEL, L"ITEM_TITLE", 34 } };
    LocalizeItems(labels);
    CString caption = LangText(L"ITEM_TITLE", 108);
    if (!caption.IsEmpty())
        SetWindowText(caption);
    CString builtIn = LangText(L"KVMENU", 122);
    if (!builtIn.IsEmpty())
        SetTabText(0, builtIn);
    CString add = LangText(L"ITEM_TITLE", 162);
    if (!add.IsEmpty())
        SetTabText(AddTabIndex(), add);
}

void CDlgAniPreview::OnTabSelection()
{
    if (m_pBuiltIn != nullptr)
        m_pBuiltIn->ShowWindow(SW_HIDE);
    // Every view is hidden first, so at most one is shown afterwards.
    for (CDlgImportDirAni* page : m_pages)
        page->ShowWindow(SW_HIDE);
    const int tab = m_tab.GetCurSel();
    if (tab == AddTabIndex()) {
        CString folder;
        // Choosing the add tab asks for a folder. Cancelling, choosing nothing, or a page that
        // fails to create all return to the built-in tab.
        if (!AfxGetUiHost().PickFolder(m_hWnd, L"DIR", folder) || folder.IsEmpty() || AddPage(folder) == nullptr) {
            m_tab.SetCurSel(0);
            if (m_pBuiltIn != nullptr)
                m_pBuiltIn->ShowWindow(SW_SHOW);
            return;
        }
        // On success the new folder's tab is selected (AddPage already showed its page) and the
        // folder list is saved.
        m_tab.SetCurSel(PageCount());
        SaveFolders();
        return;
    }
    // Tab 0 gives Page(-1), which is null, so the built-in view is shown.
    if (CDlgImportDirAni* page = Page(tab - 1))
        page->ShowWindow(SW_SHOW);
    else if (m_pBuiltIn != nullptr)
        m_pBuiltIn->ShowWindow(SW_SHOW);
}

void CDlgAniPreview::OnTabChanged(NMHDR*, LRESULT* result)
{
    OnTabSelection();
    *result = 0;
}

void CDlgAniPreview::OnTabRightClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The cursor position of the message that carried the click, in screen coordinates; the same
    // point places the menu.
    const DWORD position = ::GetMessagePos();
    CPoint screen(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    TCHITTESTINFO hit {};
    hit.pt = screen;
    ::ScreenToClient(m_tab.GetSafeHwnd(), &hit.pt);
    // TCM_HITTEST gives -1 off the tabs, and then the tab already current is used.
    const int tab = static_cast<int>(m_tab.SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // The tab under the cursor becomes current; the page shown stays.
    if (tab >= 0 && tab != AddTabIndex())
        m_tab.SetCurSel(tab);
    const int current = m_tab.GetCurSel();
    // Only folder tabs get the menu: not the built-in tab (0) and not the add tab.
    if (current < 1 || current >= AddTabIndex())
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_ANI_FOLDER_MENU))
        return;
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    if (popup == nullptr)
        return;
    CString remove = LangText(L"KVMENU", 19);
    if (!remove.IsEmpty())
        ::ModifyMenuW(popup, ID_AP_DELETE_FOLDER, MF_BYCOMMAND | MF_STRING, ID_AP_DELETE_FOLDER, remove);
    // The chosen command comes back to this dialog as WM_COMMAND.
    CContextMenuManager menus;
    menus.TrackPopupMenu(popup, screen.x, screen.y, this);
}

void CDlgAniPreview::OnDeleteFolder()
{
    const int tab = m_tab.GetCurSel();
    CDlgImportDirAni* page = Page(tab - 1);
    if (page == nullptr)
        return;
    // The page leaves m_pages before it is deleted, so the vector never holds a freed pointer. The
    // tab at the same place is removed next, keeping tabs and pages in step.
    m_pages.erase(m_pages.begin() + (tab - 1));
    // Deleting the page stops its scan first.
    delete page;
    m_tab.DeleteItem(tab);
    // Back to the built-in tab, shown by calling OnTabSelection directly because SetCurSel does
    // not notify.
    m_tab.SetCurSel(0);
    OnTabSelection();
    SaveFolders();
}

CString CDlgAniPreview::HintNoSelection() const
{
    CString text = LangText(L"HINT", 1);
    // An English text is used when the language file has none.
    return text.IsEmpty() ? CString(L"Select an animation first.") : text;
}

LRESULT CDlgAniPreview::OnTileSelected(WPARAM wParam, LPARAM)
{
    // A non-negative value is a built-in tile's index; a negative one means the selection of the
    // folder page now shown.
    const int n = static_cast<int>(wParam);
    CString path;
    if (n >= 0) {
        if (m_pDoc == nullptr)
            return 0;
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        // The index is checked under the same lock that reads the path, so the list cannot shrink
        // between the two.
        if (n >= m_pDoc->m_animationPreviews.GetSize())
            return 0;
        path = m_pDoc->m_animationPreviews.GetAt(n)->m_path;
    } else if (CDlgImportDirAni* page = Page(m_tab.GetCurSel() - 1)) {
        path = page->GetSelectedFile(HintNoSelection());
        // An empty result means no file was chosen, and nothing is previewed.
        if (path.IsEmpty())
            return 0;
    } else {
        return 0;
    }
    Preview(path);
    return 0;
}

void CDlgAniPreview::Preview(const CString& path)
{
    if (path.IsEmpty() || m_pDoc == nullptr)
        return;
    // Frames come from the user for a video and from the file itself for the other kinds.
    const MediaFileKind kind = MediaKindOfPath(path);
    int frames = 0;
    if (kind == MEDIA_FILE_VIDEO) {
        // A count the user cancelled leaves the choice and the preview as
        // they were.
        if (!AskVideoFrameCount(
                this, path, [this](LPCTSTR section, int key) { return LangText(section, key); }, frames))
            return;
    } else {
        HDC dc = ::GetDC(m_hWnd);
        frames = kind == MEDIA_FILE_SWF ? GetSwfFrameCount(dc, path) : GetTolFrameCount(dc, path);
        ::ReleaseDC(m_hWnd, dc);
    }
    m_chosenPath = path;
    ProgramVideo* video = PreviewProgram();
    video->m_filePath = path;
    video->m_mediaKind = static_cast<int>(kind);
    frames = std::max(frames, 0);
    video->m_orgFrames = frames;
    video->m_endFrame = frames;
    // Only the browser's own preview: when its segment was dropped the
    // program is kept up to date and nothing plays.
    const int played = std::max(video->m_endFrame - video->m_startFrame + 1, 0);
    // With start frame 1, 50 frames give 50 - 1 + 1 = 50 played and 0 frames give 0. The preview
    // restarts only when SetPreviewFrames returns true.
    if (SetPreviewFrames(played, played, false))
        RestartPreview();
}

void CDlgAniPreview::OnOK()
{
    if (m_pDoc == nullptr)
        return;
    const int tab = m_tab.GetCurSel();
    // Tab 0 takes the built-in view's selection, a folder tab takes its page's selected file, and
    // any other tab takes the file previewed last.
    if (tab == 0) {
        const int selected = m_pBuiltIn != nullptr ? m_pBuiltIn->m_nCurSel : -1;
        if (selected < 0) {
            AfxMessageBox(HintNoSelection());
            return;
        }
        // An index past the library's end just leaves the dialog open.
        if (selected >= m_pDoc->m_animationPreviews.GetSize())
            return;
        m_chosenPath = m_pDoc->m_animationPreviews.GetAt(selected)->m_path;
    } else if (CDlgImportDirAni* page = Page(tab - 1)) {
        CString path = page->GetSelectedFile(HintNoSelection());
        if (path.IsEmpty())
            return;
        m_chosenPath = path;
    } else if (m_chosenPath.IsEmpty()) {
        AfxMessageBox(HintNoSelection());
        return;
    }
    // The document is told before the dialog ends, and the file is added after.
    m_pDoc->OnEffectDialogClosed(0);
    // The browser stays, hidden, until the next command shows it again.
    EndDialog(IDOK);
    m_pDoc->AddVideoFile(m_chosenPath);
}

void CDlgAniPreview::OnCancel()
{
    if (m_pDoc != nullptr)
        m_pDoc->OnEffectDialogClosed(0);
    EndDialog(IDCANCEL);
}

void CDlgAniPreview::OnClose()
{
    // The close box acts like Cancel.
    OnCancel();
}

void CDlgAniPreview::DestroyPages()
{
    for (CDlgImportDirAni* page : m_pages)
        delete page;
    // Cleared so that a second call from the destructor finds nothing to delete.
    m_pages.clear();
}

void CDlgAniPreview::OnDestroy()
{
    // Pages are deleted while the dialog window still exists, before the base class handles its
    // destruction.
    DestroyPages();
    CEffectEditorDialog::OnDestroy();
}
