// The main frame's creation, layout, language texts and relabelling, the
// relayed messages and the toolbar drop-downs. Its commands are in
// main_frame_commands.cpp.
#include "main_frame.h"

#include "DlgExportAvi.h"
#include "dornel_doc.h"
#include "installer_language.h"
#include "menu_localizer.h"
#include "player_panel.h"
#include "property_panel.h"
#include "resource.h"
#include "shell_services.h"
#include "show_messages.h"
#include "tree_panel.h"
#include "vantrel_doc_host.h"

// Lets the document template create the frame at run time from its runtime class, as the
// application's single-document template does.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {
// A second copy that was refused asks this one to come to the front.
const UINT kMainFrameBringToFront = CFrontRequest::Message();
} // namespace

// One-id ranges route separate, non-adjacent ids to a shared handler. Wider ranges such as
// ID_LANG_CHINESE to ID_LANG_ENGLISH or ID_TOOL_CARDWELL to ID_TOOL_EXCEL catch every id between
// their bounds. Both ID_OFFLINE_BUTTON and ID_HARDWARE_SETTINGS open OnHardwareSettings.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(ID_LAYOUT_DESIGN, OnLayoutDesign)
ON_COMMAND(ID_COLOR_EFFECT_BUTTON, OnColorEffectButton)
ON_COMMAND(ID_COLOR_PLUS_BUTTON, OnColorPlusButton)
ON_COMMAND(ID_OFFLINE_BUTTON, OnHardwareSettings)
ON_COMMAND(ID_LAYOUT_NEW, OnNewLayout)
ON_COMMAND(ID_LAYOUT_IMPORT, OnImportLayout)
ON_COMMAND(ID_LAYOUT_IMPORT_DXF, OnImportDxf)
ON_COMMAND(ID_LAYOUT_EDIT, OnEditLayout)
ON_COMMAND(ID_LAYOUT_CLEAR, OnClearLayout)
ON_COMMAND(ID_EXPORT_AVI, OnExportAvi)
ON_COMMAND(ID_EXPORT_OFFLINE, OnExportOffline)
ON_COMMAND(ID_HARDWARE_SETTINGS, OnHardwareSettings)
ON_COMMAND(ID_CUSTOM_COLOR_TEMPLATE, OnCustomColorTemplate)
ON_COMMAND_RANGE(ID_FOUR_COLOR_OFF, ID_FOUR_COLOR_WHITE_ANIM, OnFourColor)
ON_COMMAND_RANGE(ID_FOUR_COLOR_MODE5, ID_FOUR_COLOR_MODE5, OnFourColor)
ON_COMMAND_RANGE(ID_FOUR_COLOR_MODE7, ID_FOUR_COLOR_MODE7, OnFourColor)
ON_COMMAND_RANGE(ID_FOUR_COLOR_FREE, ID_FOUR_COLOR_FREE, OnFourColor)
ON_COMMAND_RANGE(ID_FOUR_COLOR_BASIC2, ID_FOUR_COLOR_BASIC2, OnFourColor)
ON_COMMAND_RANGE(ID_FOUR_COLOR_EQUAL_GRAY, ID_FOUR_COLOR_EQUAL_GRAY, OnFourColor)
ON_COMMAND_RANGE(ID_FOUR_COLOR_FIXED_WHITE, ID_FOUR_COLOR_FIXED_WHITE, OnFourColor)
ON_UPDATE_COMMAND_UI_RANGE(ID_FOUR_COLOR_OFF, ID_FOUR_COLOR_WHITE_ANIM, OnUpdateFourColor)
ON_UPDATE_COMMAND_UI_RANGE(ID_FOUR_COLOR_FREE, ID_FOUR_COLOR_FREE, OnUpdateFourColor)
ON_UPDATE_COMMAND_UI_RANGE(ID_FOUR_COLOR_BASIC2, ID_FOUR_COLOR_BASIC2, OnUpdateFourColor)
ON_UPDATE_COMMAND_UI_RANGE(ID_FOUR_COLOR_EQUAL_GRAY, ID_FOUR_COLOR_EQUAL_GRAY, OnUpdateFourColor)
ON_UPDATE_COMMAND_UI_RANGE(ID_FOUR_COLOR_FIXED_WHITE, ID_FOUR_COLOR_FIXED_WHITE, OnUpdateFourColor)
ON_COMMAND_RANGE(ID_LANG_CHINESE, ID_LANG_ENGLISH, OnLanguage)
ON_COMMAND_RANGE(ID_LANG_KOREAN, ID_LANG_FRENCH, OnLanguage)
ON_COMMAND_RANGE(ID_LANG_TRADITIONAL, ID_LANG_TRADITIONAL, OnLanguage)
ON_UPDATE_COMMAND_UI_RANGE(ID_LANG_CHINESE, ID_LANG_ENGLISH, OnUpdateLanguage)
ON_UPDATE_COMMAND_UI_RANGE(ID_LANG_KOREAN, ID_LANG_FRENCH, OnUpdateLanguage)
ON_UPDATE_COMMAND_UI_RANGE(ID_LANG_TRADITIONAL, ID_LANG_TRADITIONAL, OnUpdateLanguage)
ON_COMMAND_RANGE(ID_TOOL_PAINT, ID_TOOL_PAINT, OnToolStart)
ON_COMMAND_RANGE(ID_TOOL_NOTEPAD, ID_TOOL_NOTEPAD, OnToolStart)
ON_COMMAND_RANGE(ID_TOOL_CALC, ID_TOOL_CALC, OnToolStart)
ON_COMMAND_RANGE(ID_TOOL_MAGNIFY, ID_TOOL_MAGNIFY, OnToolStart)
ON_COMMAND_RANGE(ID_TOOL_WORD, ID_TOOL_WORD, OnToolStart)
ON_COMMAND_RANGE(ID_TOOL_CARDWELL, ID_TOOL_EXCEL, OnToolStart)
ON_COMMAND_RANGE(ID_TOOL_BRENLOW, ID_TOOL_BRENLOW, OnToolStart)
ON_COMMAND_RANGE(ID_TOOL_PELLOX, ID_TOOL_PELLOX, OnToolStart)
ON_COMMAND(ID_CHECK_UPDATE, OnCheckUpdate)
ON_MESSAGE(WM_OPEN_TIME_TRIGGER, OnOpenTimeTrigger)
ON_MESSAGE(WM_RECORD_PROGRESS, OnRecordProgress)
ON_MESSAGE(WM_EFFECT_DIALOG_CLOSED, OnEffectDialogClosed)
ON_REGISTERED_MESSAGE(kMainFrameBringToFront, OnBringToFront)
ON_MESSAGE(WM_ACTIVATEAPP, OnActivateApp)
END_MESSAGE_MAP()

namespace {

// Two panes: the ID_SEPARATOR pane stretches, and the second pane is sized for the
// IDS_INDICATOR_STATUS string.
const UINT kIndicators[] = { ID_SEPARATOR, IDS_INDICATOR_STATUS };
// Icons of the seven toolbar buttons, in button order.
const UINT kToolbarIcons[]
    = { IDI_TB_NEW, IDI_TB_OPEN, IDI_TB_SAVE, IDI_TB_LAYOUT, IDI_TB_COLOR_EFFECT, IDI_TB_COLOR_PLUS, IDI_TB_OFFLINE };

// Pairs a command id with a label. Labels are placed through CommandToIndex, so the table's order
// does not have to match the buttons, and a button missing from the table (ID_COLOR_PLUS_BUTTON)
// gets no default text.
struct ButtonText {
    UINT id;
    LPCWSTR text;
};
// The toolbar's labels before the first language application.
const ButtonText kDefaultButtonTexts[] = {
    { ID_FILE_NEW, L"新建项目" },
    { ID_FILE_OPEN, L"打开项目" },
    { ID_FILE_SAVE, L"保存项目" },
    { ID_LAYOUT_DESIGN, L"布线设计" },
    { ID_COLOR_EFFECT_BUTTON, L"炫彩特效" },
    { ID_OFFLINE_BUTTON, L"脱机文件" },
};

} // namespace

CMainFrame::CMainFrame()
{
    // Items without a handler stay enabled, and states set by hand stay.
    m_bAutoMenuEnable = FALSE;
}

CMainFrame::~CMainFrame()
{
    // The frame owns the dialog that OnCreate obtained from the shell services; deleting null does
    // nothing. The dialog's text source captures this frame, so the dialog must not outlive it.
    delete m_pDlgHardSet;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The document sets the caption itself.
    cs.style &= ~FWS_ADDTOTITLE;
    // The title is kept in a member because cs.lpszName only points at its buffer, and that buffer
    // must stay valid until the window is created.
    m_title = ReadSoftConf(L"Soft", L"Title");
    cs.lpszName = m_title;
    return TRUE;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // The document reaches this frame and the libraries through the program's host.
    auto* doc = dynamic_cast<CDornelDoc*>(pContext != nullptr ? pContext->m_pCurrentDoc : nullptr);
    // With no context, or a document that is not a CDornelDoc, the document gets no host and the
    // preview gets no export dialog factory.
    if (doc != nullptr)
        doc->SetHost(&VantrelDocHost());
    m_wndSplitter.m_cxBorder = 5;
    m_wndSplitter.m_cyBorder = 5;
    // The outer splitter has one row and two columns. Column 1 is the preview panel; column 0 is
    // filled by the nested splitter created below.
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    // The left column starts 250 pixels wide and can shrink to 40.
    m_wndSplitter.SetColumnInfo(0, 250, 40);
    if (!m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CViewpanel), CSize(50, 50), pContext))
        return FALSE;
    // The preview's engine asks the document's AVI export dialog for options.
    if (auto* player = dynamic_cast<CViewpanel*>(m_wndSplitter.GetPane(0, 1)); player != nullptr && doc != nullptr)
        player->GetEngine().SetExportDialogFactory(MakeAviExportDialogFactory(doc));
    m_wndSplitter2.m_cxBorder = 2;
    m_wndSplitter2.m_cyBorder = 2;
    // Giving the nested splitter the outer pane (0,0)'s id makes it fill that pane. Its two rows
    // hold the tree panel above the property panel.
    if (!m_wndSplitter2.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE, m_wndSplitter.IdFromRowCol(0, 0)))
        return FALSE;
    if (!m_wndSplitter2.CreateView(0, 0, RUNTIME_CLASS(CManagerPanel), CSize(280, 350), pContext))
        return FALSE;
    if (!m_wndSplitter2.CreateView(1, 0, RUNTIME_CLASS(CPropertypanel), CSize(280, 350), pContext))
        return FALSE;
    // The preview panel is the view through which commands reach the document.
    if (auto* view = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 1)))
        SetActiveView(view, FALSE);
    // The outer splitter is laid out again only once all its panes, nested ones included, exist.
    m_wndSplitter.RecalcLayout();
    return TRUE;
}

void CMainFrame::RecalcLayout(BOOL)
{
    // This skips the base class's layout: it only places the control bars and gives the remaining
    // client area to the AFX_IDW_PANE_FIRST window, the outer splitter. The notify flag is
    // ignored.
    AfxRepositionBars(this, AFX_IDW_PANE_FIRST);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;

    m_title = ReadSoftConf(L"Soft", L"Title");
    // LanguageId must be set before ApplyLanguage and before the hardware dialog's text source
    // reads through it.
    LanguageId = StartLanguageId();

    if (!m_toolbarImages.Create(32, 32, ILC_COLOR32 | ILC_MASK, 0, 0))
        return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_LIST,
            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)
        || !m_wndToolBar.LoadToolBar(IDR_TOOLBAR))
        return -1;
    // These are provisional sizes. After the texts and drop-down styles are set, the buttons are
    // resized to the first button's real size.
    m_wndToolBar.SetSizes(CSize(40, 40), CSize(32, 32));
    for (UINT icon : kToolbarIcons) {
        // The image list keeps its own copy of each icon, so the loaded handle is destroyed right
        // after Add. An icon that fails to load is not added.
        HICON hIcon = static_cast<HICON>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(icon), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
        if (hIcon != nullptr) {
            m_toolbarImages.Add(hIcon);
            ::DestroyIcon(hIcon);
        }
    }
    m_wndToolBar.GetToolBarCtrl().SetImageList(&m_toolbarImages);
    for (const ButtonText& button : kDefaultButtonTexts)
        m_wndToolBar.SetButtonText(m_wndToolBar.CommandToIndex(button.id), button.text);
    // Without this extended style, buttons marked TBSTYLE_DROPDOWN show no separate arrow. The
    // arrow's click arrives as TBN_DROPDOWN in OnNotify.
    m_wndToolBar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    // The layout button's style, plus the drop-down bit, is given to both the layout and the
    // colour effect buttons.
    UINT dropStyle = m_wndToolBar.GetButtonStyle(m_wndToolBar.CommandToIndex(ID_LAYOUT_DESIGN)) | TBSTYLE_DROPDOWN;
    m_wndToolBar.SetButtonStyle(m_wndToolBar.CommandToIndex(ID_LAYOUT_DESIGN), dropStyle);
    m_wndToolBar.SetButtonStyle(m_wndToolBar.CommandToIndex(ID_COLOR_EFFECT_BUTTON), dropStyle);
    CRect first;
    m_wndToolBar.GetItemRect(0, &first);
    // Every button takes the first button's measured size. For example, if button 0 measures 88 by
    // 56 with its text, all buttons become 88 by 56.
    m_wndToolBar.SetSizes(first.Size(), CSize(32, 32));

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)
        || !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;

    CShellServices& services = ShellServices();
    m_screen = services.NewScreen();
    // The protocol version is changed only when the settings title is exactly this text.
    if (m_title == L"Korvash Build")
        services.SetProtocolVersion(3);
    // The hardware dialog may be null, and every use of m_pDlgHardSet checks for that. Its
    // configuration texts are read through this frame in the current language.
    m_pDlgHardSet = services.CreateHardwareDialog(m_hardwareConfig);
    if (m_pDlgHardSet != nullptr)
        m_pDlgHardSet->SetConfigTextSource(
            [this](LPCTSTR section, int key) { return GetConfigLangText(section, key); });
    // During creation the frame is not yet visible, so this first call only relabels the menu and
    // toolbar and sets the libraries' language; the panels are not messaged.
    ApplyLanguage();
    RecalcLayout();
    return 0;
}

void CMainFrame::OnDestroy()
{
    // Playback is stopped and the view buffers are released while the views still exist, before
    // the base class destroys the child windows.
    if (CDornelDoc* doc = GetActiveDornelDoc()) {
        StopPlay(doc);
        doc->ReleaseViewBuffers();
    }
    CFrameWnd::OnDestroy();
}

CDornelDoc* CMainFrame::GetActiveDornelDoc()
{
    return dynamic_cast<CDornelDoc*>(GetActiveDocument());
}

// --- language ----------------------------------------------------------------

CString CMainFrame::GetLangText(LPCTSTR section, int key) const
{
    // The language file's path is derived from LanguageId on each call, so a language change takes
    // effect on the next read.
    return ReadLanguageText(GetLanguageFilePath(LanguageId), section, key);
}

CString CMainFrame::GetLangTextByKey(LPCTSTR section, LPCTSTR key) const
{
    return ReadLanguageText(GetLanguageFilePath(LanguageId), section, key);
}

CString CMainFrame::GetConfigLangText(LPCTSTR section, int key) const
{
    CString text;
    // The numeric key becomes its decimal text (12 becomes "12") and is looked up like a named
    // key.
    text.Format(L"%d", key);
    return GetConfigLangTextByKey(section, text);
}

CString CMainFrame::GetConfigLangTextByKey(LPCTSTR section, LPCTSTR key) const
{
    return ReadConfigLanguageText(LanguageId, section, key);
}

void CMainFrame::LocalizeMainMenu()
{
    HMENU bar = ::GetMenu(m_hWnd);
    // A frame without a menu bar has nothing to relabel.
    if (bar == nullptr)
        return;
    ::LocalizeMainMenu(
        CMenu::FromHandle(bar), [this](int key) { return GetLangText(L"KVMENU", key); },
        ReadSoftConf(L"Soft", L"Title"));
    // The menu bar is redrawn so the new texts show at once.
    DrawMenuBar();
}

void CMainFrame::LocalizeToolbar()
{
    ::LocalizeToolbar(m_wndToolBar, [this](int key) { return GetLangText(L"KVMENU", key); });
}

void CMainFrame::LocalizeLayoutMenu(CMenu* popup) const
{
    ::LocalizeLayoutMenu(popup, [this](int key) { return GetLangText(L"KVMENU", key); });
}

void CMainFrame::LocalizeEffectMenu(CMenu* popup) const
{
    ::LocalizeEffectMenu(popup, [this](int key) { return GetLangText(L"KVMENU", key); });
}

void CMainFrame::LocalizeEditMenu(CMenu* popup) const
{
    ::LocalizeEditMenu(popup, [this](int key) { return GetLangText(L"KVMENU", key); });
}

void CMainFrame::LocalizeMaterialMenu(CMenu* popup) const
{
    ::LocalizeMaterialMenu(popup, [this](int key) { return GetLangText(L"KVMENU", key); });
}

void CMainFrame::ApplyLanguage()
{
    LocalizeMainMenu();
    LocalizeToolbar();
    CDornelDoc* doc = GetActiveDornelDoc();
    if (doc != nullptr && IsWindowVisible()) {
        // The panels get a posted message, so they relabel after this call returns. A panel that
        // is null or has no window is skipped.
        for (CWnd* panel : { doc->m_pTreePanel, doc->m_pViewPanel, doc->m_pPropertyPanel }) {
            if (panel != nullptr && panel->GetSafeHwnd() != nullptr)
                panel->PostMessage(WM_LANGUAGE_CHANGED, 0, 0);
        }
    }
    CShellServices& services = ShellServices();
    services.SetControllerLanguage(static_cast<int>(LanguageId));
    services.SetMovieMakerLanguage(static_cast<int>(LanguageId));
}

// --- layout files and status -------------------------------------------------

bool CMainFrame::ApplyLayoutFile(const CString& layoutPath, const CString& shownName)
{
    // Without a screen (m_screen zero or below) the layout is not applied, and this counts as
    // success.
    if (m_screen <= 0)
        return true;
    CShellServices& services = ShellServices();
    // When shownName is empty, the layout path itself names the file in any message
    // LayoutResultUsable shows.
    if (!LayoutResultUsable(services.SetLayout(m_screen, layoutPath), shownName.IsEmpty() ? layoutPath : shownName))
        return false;
    CString pixPath = services.GetPixFilePath(m_screen);
    CDornelDoc* doc = GetActiveDornelDoc();
    // With no active document, success depends only on the library accepting the layout; otherwise
    // the document's TakeLayout result decides.
    return doc == nullptr || doc->TakeLayout(layoutPath, pixPath);
}

void CMainFrame::SetStatusText(const CString& text, BOOL repaint)
{
    m_wndStatusBar.SetStatusText(text);
    // The repaint is requested only once the status bar has a window.
    if (repaint && m_wndStatusBar.GetSafeHwnd() != nullptr)
        m_wndStatusBar.Invalidate();
}

// --- relayed messages -----------------------------------------------------------

LRESULT CMainFrame::OnOpenTimeTrigger(WPARAM wParam, LPARAM)
{
    if (CDornelDoc* doc = GetActiveDornelDoc())
        doc->EditSegmentTimeTrigger(static_cast<int>(wParam));
    return 0;
}

LRESULT CMainFrame::OnRecordProgress(WPARAM wParam, LPARAM)
{
    if (m_pDlgHardSet != nullptr)
        m_pDlgHardSet->OnRecordProgress(static_cast<int>(wParam));
    return 0;
}

LRESULT CMainFrame::OnEffectDialogClosed(WPARAM wParam, LPARAM)
{
    if (CDornelDoc* doc = GetActiveDornelDoc())
        doc->OnEffectDialogClosed(static_cast<int>(wParam));
    return 0;
}

// --- toolbar drop-downs ----------------------------------------------------------

CMenu* CMainFrame::LoadDropDownMenu(UINT buttonId, CMenu& menu) const
{
    if (buttonId != ID_LAYOUT_DESIGN && buttonId != ID_COLOR_EFFECT_BUTTON)
        return nullptr;
    // A fresh copy of the main menu is loaded into the caller's menu object for each drop-down;
    // ShowDropDown destroys it after tracking.
    if (!menu.LoadMenu(IDR_MAINFRAME))
        return nullptr;
    if (buttonId == ID_COLOR_EFFECT_BUTTON) {
        // Menu positions are fixed: the effects are item 1 of top-level submenu 3, and the layout
        // menu is top-level submenu 2. Reordering the main menu resource changes what these
        // buttons show.
        CMenu* material = menu.GetSubMenu(3);
        CMenu* effects = material != nullptr ? material->GetSubMenu(1) : nullptr;
        LocalizeEffectMenu(effects);
        return effects;
    }
    CMenu* layout = menu.GetSubMenu(2);
    LocalizeLayoutMenu(layout);
    return layout;
}

void CMainFrame::ShowDropDown(UINT buttonId)
{
    CMenu menu;
    CMenu* popup = LoadDropDownMenu(buttonId, menu);
    if (popup == nullptr || popup->GetSafeHmenu() == nullptr)
        return;
    CRect button;
    m_wndToolBar.GetItemRect(m_wndToolBar.CommandToIndex(buttonId), &button);
    m_wndToolBar.ClientToScreen(&button);
    // The button's rectangle is passed as the area to keep clear, so the menu opens below the
    // button and never covers it. TPM_VERTICAL tells the system to move the menu vertically first
    // when it must avoid that rectangle.
    TPMPARAMS params { sizeof(TPMPARAMS), button };
    popup->TrackPopupMenuEx(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, button.left, button.bottom, this, &params);
    // TrackPopupMenuEx returns only after the menu closes; the chosen command has already gone to
    // this frame as a command message.
    menu.DestroyMenu();
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Only drop-downs from this frame's own toolbar are handled. Every notification still reaches
    // the base class below.
    if (header != nullptr && header->code == TBN_DROPDOWN && header->hwndFrom == m_wndToolBar.GetSafeHwnd()) {
        auto* toolbar = reinterpret_cast<NMTOOLBAR*>(lParam);
        UINT id = static_cast<UINT>(toolbar->iItem);
        if (id == ID_LAYOUT_DESIGN || id == ID_COLOR_EFFECT_BUTTON)
            ShowDropDown(id);
    }
    return CFrameWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CMainFrame::OnBringToFront(WPARAM wParam, LPARAM)
{
    // wParam comes from the refused copy and is passed through unchanged to the front request
    // object, which builds the reply.
    return m_frontRequest.Answer(m_hWnd, wParam);
}

LRESULT CMainFrame::OnActivateApp(WPARAM wParam, LPARAM)
{
    // WM_ACTIVATEAPP carries FALSE in wParam when the program loses activation; only that case is
    // reported.
    if (wParam == FALSE)
        m_frontRequest.Deactivated(m_hWnd);
    return 0;
}
