// The list panel: tree building, selection in both directions, clicks,
// context menus and layout (see BarDlg.h; the commands are in
// BarDlgCommands.cpp).
#include "BarDlg.h"

#include <algorithm>

#include "PannexResource.h"

#include "DialogLabels.h"
#include "EditorSettings.h"
#include "LampTypeList.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "ListPanelLabels.h"
#include "ListPanelResource.h"
#include "MainFrm.h"
#include "PannexDoc.h"
#include "PannexView.h"

#include <fw_uihost.h>

// Registers the panel's runtime class for DECLARE_DYNAMIC. In the message map below, the port and
// controller menus share the three paste handlers and one update handler, and PasteAtItem decides
// from the current item where to paste.
IMPLEMENT_DYNAMIC(CBarDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CBarDlg, CDialogEx)
ON_WM_SIZE()
ON_NOTIFY(TVN_SELCHANGED, IDC_PANEL_TREE, OnTreeSelChanged)
ON_NOTIFY(NM_CLICK, IDC_PANEL_TREE, OnTreeClickNotify)
ON_NOTIFY(NM_RCLICK, IDC_PANEL_TREE, OnTreeRightClickNotify)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_PANEL_TREE, OnTreeCustomDraw)
ON_BN_CLICKED(IDC_PANEL_EXPAND, OnExpandAll)
ON_BN_CLICKED(IDC_PANEL_COLLAPSE, OnCollapseAll)
ON_COMMAND(ID_PORT_MANUAL_WIRING, OnManualWiring)
ON_COMMAND(ID_PORT_ARRANGE, OnPortArrange)
ON_COMMAND(ID_PORT_FAST_WIRING, OnPortFastWiring)
ON_COMMAND(ID_PORT_LOCATE, OnLocatePort)
ON_COMMAND_RANGE(ID_PORT_RED, ID_PORT_BLUE, OnPortColour)
ON_COMMAND(ID_PORT_CUSTOM_COLOUR, OnPortCustomColour)
ON_COMMAND(ID_PORT_CLEAR_WIRING, OnPortClearWiring)
ON_COMMAND(ID_PORT_INSERT, OnPortInsert)
ON_COMMAND(ID_PORT_DELETE, OnPortDelete)
ON_COMMAND(ID_PORT_UNMASK, OnPortUnmask)
ON_COMMAND(ID_PORT_SWAP, OnPortSwap)
ON_COMMAND(ID_PORT_COPY, OnPortCopy)
ON_COMMAND(ID_PORT_LAMP_TYPE, OnPortLampType)
ON_COMMAND(ID_PORT_MASK, OnPortMask)
ON_COMMAND(ID_PORT_REVERSE, OnPortReverse)
ON_COMMAND(ID_CARD_LAMP_TYPE, OnCardLampType)
ON_COMMAND(ID_ROOT_LAMP_TYPE, OnProjectLampType)
ON_COMMAND(ID_CARD_COPY, OnCardCopy)
ON_COMMAND(ID_CARD_INSERT, OnCardInsert)
ON_COMMAND(ID_CARD_COLOUR, OnCardColour)
ON_COMMAND(ID_CARD_REVERSE, OnCardReverse)
ON_COMMAND(ID_CARD_CLEAR_WIRING, OnCardClearWiring)
ON_COMMAND(ID_CARD_DELETE, OnCardDelete)
ON_COMMAND(ID_CARD_SWAP, OnCardSwap)
ON_COMMAND(ID_ROOT_ADD_CARD, OnAddController)
ON_COMMAND(ID_ROOT_CARD_COUNT, OnSetControllerCount)
ON_COMMAND(ID_ROOT_REVERSE, OnReverseUsedPorts)
ON_COMMAND(ID_ROOT_CLEAR_ALL, OnClearAllWiring)
ON_COMMAND(ID_PANEL_INTERVAL_CLEAR, OnIntervalClear)
ON_COMMAND(ID_ROOT_BATCH, OnBatchControllers)
ON_COMMAND(ID_ROOT_REVERSE_DATA, OnReverseData)
ON_COMMAND(ID_PORT_ADJUST, OnPortAdjust)
ON_COMMAND(ID_PORT_LAMPS_PER_POINT, OnPortLampsPerPoint)
ON_BN_CLICKED(IDC_PANEL_ADD_LAMP_TYPE, OnAddLampType)
ON_UPDATE_COMMAND_UI(IDC_PANEL_ADD_LAMP_TYPE, OnUpdateAddLampType)
ON_CBN_DROPDOWN(IDC_PANEL_LAMP_TYPES, OnLampTypeDropDown)
// Paste and templates (BarDlgTemplates.cpp).
ON_COMMAND(ID_PORT_PASTE, OnPasteOverwrite)
ON_COMMAND(ID_PORT_PASTE_APPEND, OnPasteAppend)
ON_COMMAND(ID_PORT_PASTE_CROSS, OnPasteCross)
ON_COMMAND(ID_CARD_PASTE, OnPasteOverwrite)
ON_COMMAND(ID_CARD_PASTE_APPEND, OnPasteAppend)
ON_COMMAND(ID_CARD_PASTE_CROSS, OnPasteCross)
ON_UPDATE_COMMAND_UI(ID_PORT_PASTE, OnUpdatePaste)
ON_UPDATE_COMMAND_UI(ID_PORT_PASTE_APPEND, OnUpdatePaste)
ON_UPDATE_COMMAND_UI(ID_PORT_PASTE_CROSS, OnUpdatePaste)
ON_UPDATE_COMMAND_UI(ID_CARD_PASTE, OnUpdatePaste)
ON_UPDATE_COMMAND_UI(ID_CARD_PASTE_APPEND, OnUpdatePaste)
ON_UPDATE_COMMAND_UI(ID_CARD_PASTE_CROSS, OnUpdatePaste)
ON_COMMAND(ID_PORT_SAVE_TEMPLATE, OnPortSaveTemplate)
ON_COMMAND(ID_CARD_SAVE_TEMPLATE, OnCardSaveTemplate)
ON_COMMAND(ID_ROOT_SAVE_TEMPLATE, OnProjectSaveTemplate)
ON_BN_CLICKED(IDC_PANEL_ADD_TEMPLATE, OnAddTemplate)
ON_BN_CLICKED(IDC_PANEL_OPEN_TEMPLATE, OnOpenTemplateFolder)
ON_BN_CLICKED(IDC_PANEL_REFRESH_TEMPLATES, RefreshTemplateList)
ON_LBN_SELCHANGE(IDC_PANEL_TEMPLATES, OnTemplateSelChange)
END_MESSAGE_MAP()

namespace {

// The panel whose CreatePanel succeeded last. The destructor clears it only while it still points
// at the panel being destroyed, so a newer panel stays registered.
CBarDlg* g_listPanel = nullptr;

// LAYOUT texts of the context menus: by command, or by position for the
// popups of the port menu.
struct MenuLabel {
    // The menu resource this entry belongs to. OnTreeRightClick applies only the entries whose
    // menu matches the one it loaded.
    UINT menu;
    // True when item is a zero-based position in the popup, which is how the port menu's unnamed
    // submenus are reached; false when item is a command id.
    bool byPosition;
    UINT item;
    // Key of the text in the LAYOUT section of the language file. Several keys serve more than one
    // menu; for example, 231 labels the interval clear item in all three.
    int key;
};

// Popup positions 0, 1 and 11 of the port menu are submenus and are relabelled by position. Every
// other entry is relabelled by command id.
constexpr MenuLabel kMenuLabels[] = {
    { IDR_PANEL_ROOT_MENU, false, ID_ROOT_ADD_CARD, 56 },
    { IDR_PANEL_ROOT_MENU, false, ID_ROOT_CARD_COUNT, 57 },
    { IDR_PANEL_ROOT_MENU, false, ID_ROOT_LAMP_TYPE, 51 },
    { IDR_PANEL_ROOT_MENU, false, ID_ROOT_REVERSE, 230 },
    { IDR_PANEL_ROOT_MENU, false, ID_ROOT_SAVE_TEMPLATE, 58 },
    { IDR_PANEL_ROOT_MENU, false, ID_ROOT_OUTPUT_FILE, 59 },
    { IDR_PANEL_ROOT_MENU, false, ID_ROOT_CLEAR_ALL, 60 },
    { IDR_PANEL_ROOT_MENU, false, ID_PANEL_INTERVAL_CLEAR, 231 },
    { IDR_PANEL_ROOT_MENU, false, ID_ROOT_BATCH, 198 },
    { IDR_PANEL_ROOT_MENU, false, ID_ROOT_REVERSE_DATA, 989 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_INSERT, 34 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_COLOUR, 44 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_SAVE_TEMPLATE, 37 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_COPY, 36 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_PASTE, 49 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_PASTE_APPEND, 50 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_LAMP_TYPE, 51 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_CLEAR_WIRING, 62 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_DELETE, 35 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_PANEL_INTERVAL_CLEAR, 231 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_SWAP, 199 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_PASTE_CROSS, 219 },
    { IDR_PANEL_CONTROLLER_MENU, false, ID_CARD_REVERSE, 220 },
    { IDR_PANEL_PORT_MENU, true, 0, 40 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_MANUAL_WIRING, 41 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_ARRANGE, 42 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_LOCATE, 43 },
    { IDR_PANEL_PORT_MENU, true, 1, 44 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_RED, 45 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_GREEN, 46 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_BLUE, 47 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_CUSTOM_COLOUR, 48 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_SAVE_TEMPLATE, 37 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_COPY, 36 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_PASTE, 49 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_PASTE_APPEND, 50 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_LAMP_TYPE, 51 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_CLEAR_WIRING, 52 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_INSERT, 53 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_DELETE, 54 },
    { IDR_PANEL_PORT_MENU, false, ID_PANEL_INTERVAL_CLEAR, 231 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_SWAP, 200 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_PASTE_CROSS, 219 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_LAMPS_PER_POINT, 221 },
    { IDR_PANEL_PORT_MENU, true, 11, 222 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_MASK, 223 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_UNMASK, 224 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_REVERSE, 220 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_ADJUST, 225 },
    { IDR_PANEL_PORT_MENU, false, ID_PORT_FAST_WIRING, 964 },
};

// Sets the text of a menu item, keeping its id and submenu; an empty text
// keeps the resource text.
void SetMenuText(HMENU menu, UINT item, bool byPosition, const CString& text)
{
    // A null menu or an empty lookup result leaves the item's resource caption in place.
    if (menu == nullptr || text.IsEmpty())
        return;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    // Only MIIM_STRING is set, so the item's id, state and submenu are left untouched. The
    // const_cast is needed only because dwTypeData is a non-const pointer.
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
    ::SetMenuItemInfoW(menu, item, byPosition ? TRUE : FALSE, &info);
}

// Appends a child of parent (TVI_ROOT for the root) using the same image whether or not it is
// selected. data becomes the item's lParam, which the selection, click and right-click handlers
// read back as item data. Because TVIS_BOLD is in the state mask, a false bold clears the bold
// state explicitly.
HTREEITEM InsertTreeItem(CTreeCtrl& tree, const CString& text, int image, DWORD data, bool bold, HTREEITEM parent)
{
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    insert.item.lParam = static_cast<LPARAM>(data);
    insert.item.state = bold ? TVIS_BOLD : 0;
    insert.item.stateMask = TVIS_BOLD;
    return tree.InsertItem(&insert);
}

} // namespace

CBarDlg* GetListPanel()
{
    return g_listPanel;
}

// The constructor only names the dialog template. The controls exist only after CreatePanel, and
// DoDataExchange binds them.
CBarDlg::CBarDlg()
    : CDialogEx(IDD_LIST_PANEL)
{
}

CBarDlg::~CBarDlg()
{
    if (g_listPanel == this)
        g_listPanel = nullptr;
}

// The panel becomes the global one only after its window exists, so GetListPanel never returns a
// panel whose Create failed.
BOOL CBarDlg::CreatePanel(CWnd* pParent)
{
    if (!Create(IDD_LIST_PANEL, pParent))
        return FALSE;
    g_listPanel = this;
    return TRUE;
}

// Binds the resource controls to the members. The base OnInitDialog runs this through
// UpdateData(FALSE), so it must happen before any member control is used.
void CBarDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PANEL_LAMP_TYPES, m_cbLampType);
    DDX_Control(pDX, IDC_PANEL_TREE, m_treeCards);
    DDX_Control(pDX, IDC_PANEL_TEMPLATES, m_lbTemplates);
    DDX_Control(pDX, IDC_PANEL_PREVIEW, m_wndPreview);
    DDX_Control(pDX, IDC_PANEL_EXPAND, m_btnExpand);
    DDX_Control(pDX, IDC_PANEL_COLLAPSE, m_btnCollapse);
}

BOOL CBarDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // A placeholder entry until FillLampTypeCombo refills the combo from the project's list, which
    // needs a document.
    m_cbLampType.AddString(L"(1): RGB");
    m_cbLampType.SetCurSel(0);
    // The expand and collapse buttons show their pictures only.
    m_btnExpand.SetWindowText(L"");
    m_btnCollapse.SetWindowText(L"");
    m_btnExpand.AssignBitmaps(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_PANEL_EXPAND)));
    m_btnCollapse.AssignBitmaps(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_PANEL_COLLAPSE)));
    // Set before the later OnSize calls: OnSize and LocalizeLabels do no layout while this is 0.
    // As a result, initialisation lays the panel out twice, once inside LocalizeLabels and once at
    // the end.
    m_bInitialised = 1;
    // Clipping keeps the preview's painting and its siblings' painting from overdrawing one
    // another.
    m_wndPreview.ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    m_wndPreview.CreateBackBuffer();
    // The batch dialog is created modeless as a child, then given a back pointer to this panel.
    m_dlgBatchCard.Create(IDD_BATCH_CARD, this);
    m_dlgBatchCard.m_pPanel = this;
    CreatePortDialogs();
    RefreshTemplateList();
    LocalizeLabels();
    CRect client;
    GetClientRect(&client);
    // Places the controls for the current client size, because no WM_SIZE may arrive after
    // initialisation if the pane already has its size.
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

BOOL CBarDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // What the press keeps names lamps by their place at the press; a
    // command that changes the layout would leave the release reading
    // lamps that moved or went. A probe or an update runs nothing.
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr)
        if (CPannexView* view = GetView())
            view->EndPress();
    // The press is ended before dispatch, even for ids the panel has no handler for.
    return CDialogEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CBarDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter must never end the panel.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    // The dialog's own key handling takes every key of its controls, the
    // editor's shortcuts too: the frames around the panel translate them
    // first, so that they work wherever the focus is in the main window (the
    // main frame leaves a text field its own editing keys).
    for (CFrameWnd* frame = GetParentFrame(); frame != nullptr; frame = frame->GetParentFrame()) {
        // The walk starts at the panel's own frame and climbs through each enclosing frame. The
        // first frame that handles the key, for example as an accelerator, stops it.
        if (frame->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

CPannexView* CBarDlg::GetView() const
{
    // Null when the main window is not a CMainFrame or has no layout view. Every handler checks
    // for it.
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame != nullptr ? frame->GetPannexView() : nullptr;
}

CPannexDoc* CBarDlg::GetDoc() const
{
    CPannexView* view = GetView();
    // The dynamic_cast gives null for a document of any other type.
    return view != nullptr ? dynamic_cast<CPannexDoc*>(view->GetDocument()) : nullptr;
}

void CBarDlg::LocalizeLabels()
{
    // Pairs of control id and LAYOUT key. Each control's window text is replaced from the language
    // file.
    ApplyLayoutLabels(*this,
        { { IDC_PANEL_LAMP_LABEL, 74 }, { IDC_PANEL_TREE_LABEL, 55 }, { IDC_PANEL_TEMPLATE_LABEL, 75 },
            { IDC_PANEL_ADD_LAMP_TYPE, 985 }, { IDC_PANEL_ADD_TEMPLATE, 986 }, { IDC_PANEL_OPEN_TEMPLATE, 987 },
            { IDC_PANEL_REFRESH_TEMPLATES, 988 } });
    // The buttons take the room their new words need.
    if (m_bInitialised) {
        CRect client;
        GetClientRect(&client);
        OnSize(SIZE_RESTORED, client.Width(), client.Height());
    }
}

// Measures the control's current text in the control's own font through a client DC, and puts the
// old font back before the DC is released. Example: text 47 pixels wide, margin 10, least 34 gives
// 57. A missing control gives least.
int CBarDlg::NeededWidth(int id, int least, int margin)
{
    CWnd* control = GetDlgItem(id);
    if (control == nullptr)
        return least;
    CString text;
    control->GetWindowText(text);
    CClientDC dc(control);
    CFont* old = dc.SelectObject(control->GetFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return std::max(least, width + margin);
}

void CBarDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (!m_bInitialised)
        return;
    // The panel fills its pane: the wide controls take the pane's width
    // (218 pixels at the pane's start), the tree its height. Labels and
    // buttons keep their widths unless their words need more; the combo box
    // gives way to its button, the template buttons follow their label.
    const int b = cy;
    // The pane's width less 4 pixels, but never below 120, so controls keep a usable size in a
    // very narrow pane. Example: cx 300 gives w 296.
    const int w = std::max(cx - 4, 120);
    // A button's words stay clear of its raised edges.
    constexpr int kButtonMargin = 10;
    constexpr int kLabelMargin = 2;
    const int addLampW = NeededWidth(IDC_PANEL_ADD_LAMP_TYPE, 34, kButtonMargin);
    // The add button ends 6 pixels short of w. With w 296 and a 57-pixel button, it starts at 233,
    // and the combo box from x 68 gets width 233 - 2 - 68 = 163. The combo never gets less than
    // 20.
    const int addLampX = w - 6 - addLampW;
    const int addTemplateW = NeededWidth(IDC_PANEL_ADD_TEMPLATE, 38, kButtonMargin);
    const int openTemplateW = NeededWidth(IDC_PANEL_OPEN_TEMPLATE, 38, kButtonMargin);
    const int refreshW = NeededWidth(IDC_PANEL_REFRESH_TEMPLATES, 55, kButtonMargin);
    // The label gives up its spare room before the buttons pass the list's
    // right edge.
    const int buttonsW = addTemplateW + 2 + openTemplateW + 2 + refreshW;
    // The least width shrinks when the three buttons need the room, but the label's own text still
    // wins when it is wider. Example: with buttons of 38, 38 and 55 pixels, buttonsW is 135; with
    // w 296, least is min(68, 159) = 68.
    const int templateLabelW = NeededWidth(IDC_PANEL_TEMPLATE_LABEL, std::min(68, w - 2 - buttonsW), kLabelMargin);
    // The template row is chained from the left: the label at 2, then each button 2 pixels after
    // the previous one ends.
    const int addTemplateX = 2 + templateLabelW + 2;
    const int openTemplateX = addTemplateX + addTemplateW + 2;
    const int refreshX = openTemplateX + openTemplateW + 2;
    // The preview takes the top 150 pixels, the lamp row sits at 151 and the tree label at 173.
    // The tree runs from 194 down to b - 158, so its height is b - 352. The template row is
    // anchored to the bottom: the label at b - 155, the list from b - 132 to b - 2. Example: cy
    // 600 gives a 248-pixel tree.
    const struct {
        int id;
        int x, y, w, h;
    } places[] = {
        { IDC_PANEL_PREVIEW, 2, 0, w, 150 },
        { IDC_PANEL_LAMP_LABEL, 2, 151, 65, 21 },
        { IDC_PANEL_LAMP_TYPES, 68, 151, std::max(addLampX - 2 - 68, 20), 21 },
        { IDC_PANEL_ADD_LAMP_TYPE, addLampX, 151, addLampW, 21 },
        { IDC_PANEL_TREE_LABEL, 2, 173, 100, 21 },
        { IDC_PANEL_TEMPLATES, 2, b - 132, w, 130 },
        { IDC_PANEL_TEMPLATE_LABEL, 2, b - 155, templateLabelW, 21 },
        { IDC_PANEL_ADD_TEMPLATE, addTemplateX, b - 156, addTemplateW, 21 },
        { IDC_PANEL_OPEN_TEMPLATE, openTemplateX, b - 156, openTemplateW, 21 },
        { IDC_PANEL_REFRESH_TEMPLATES, refreshX, b - 156, refreshW, 21 },
        { IDC_PANEL_TREE, 2, 194, w, b - 352 },
    };
    for (const auto& place : places) {
        // Controls missing from the resource are skipped. The heights of a pane shorter than 352
        // pixels are clamped to 0, not made negative.
        if (CWnd* control = GetDlgItem(place.id))
            control->MoveWindow(place.x, place.y, place.w, std::max(place.h, 0));
    }
    // A combo box's height is that of its field and its list together.
    FitLampTypeList();
    // The overview draws into a buffer of its own size.
    if (m_wndPreview.GetSafeHwnd() != nullptr) {
        // The back buffer is rebuilt at the new window size. The layout size is then set again
        // with its own current values, so the preview works from the new size.
        m_wndPreview.CreateBackBuffer();
        m_wndPreview.SetLayoutSize(m_wndPreview.GetLayoutWidth(), m_wndPreview.GetLayoutHeight());
    }
}

void CBarDlg::FitLampTypeList()
{
    if (m_cbLampType.GetSafeHwnd() == nullptr)
        return;
    constexpr int kMostShown = 12;
    // Between 1 and 12 rows: an empty list still gets room for one row, and a list of 20 entries
    // scrolls after 12.
    const int shown = std::clamp(m_cbLampType.GetCount(), 1, kMostShown);
    const int field = m_cbLampType.GetItemHeight(-1);
    const int item = m_cbLampType.GetItemHeight(0);
    // The field's edges, then the list's items inside its own border.
    const int height = field + 2 * ::GetSystemMetrics(SM_CYEDGE) + shown * item + 2 * ::GetSystemMetrics(SM_CYBORDER);
    CRect rect;
    m_cbLampType.GetWindowRect(&rect);
    // Only the height changes: SWP_NOMOVE keeps the position, and the width is the current one.
    m_cbLampType.SetWindowPos(nullptr, 0, 0, rect.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBarDlg::OnLampTypeDropDown()
{
    // Formats added since the last fit are shown too.
    FitLampTypeList();
}

void CBarDlg::FillLampTypeCombo()
{
    // Without a document the combo keeps its entries.
    if (GetDoc() == nullptr || m_cbLampType.GetSafeHwnd() == nullptr)
        return;
    m_cbLampType.ResetContent();
    for (INT_PTR i = 0; i < LampTypeList.GetSize(); ++i) {
        CString entry;
        // Entries follow the list's order and are numbered from 1. Because of this, a combo index
        // equals a lamp format index, which lets the tree selection call SetCurSel with
        // m_lampFormatIndex, and the tree labels show the same number.
        entry.Format(L"(%d): %s", static_cast<int>(i + 1), static_cast<LPCWSTR>(LampTypeList.GetAt(i)));
        m_cbLampType.AddString(entry);
    }
    // The count may have changed, so the drop-down is fitted again after selecting the first
    // entry.
    m_cbLampType.SetCurSel(0);
    FitLampTypeList();
}

void CBarDlg::BuildCardTree()
{
    CPannexView* view = GetView();
    CPannexDoc* doc = GetDoc();
    if (view == nullptr || doc == nullptr || m_treeCards.GetSafeHwnd() == nullptr)
        return;
    const CLayoutProjectSettings& settings = view->m_settings;
    const CLayoutData& model = doc->GetLayout();
    // Deleting the selected item makes the tree report a selection change. With this flag at 0
    // that report is ignored, so the rebuild does not change the view's selection.
    m_bTreeNotify = 0;
    // Thousands of items: the tree repaints once at the end.
    m_treeCards.SendMessage(WM_SETREDRAW, FALSE);
    m_treeCards.DeleteAllItems();
    // The old handle names a deleted item. m_nItemData is kept.
    m_hCurrentItem = nullptr;
    const CTreeLabelTexts texts = LoadTreeLabelTexts();
    HTREEITEM root = InsertTreeItem(
        m_treeCards, RootLabel(texts, settings.m_portsPerController, settings.m_channelsPerPort), 0, 0, true, TVI_ROOT);
    // p is the global port index across all controllers. The for loop's increment runs even after
    // continue, so a skipped port still uses up its index and later items keep their global
    // numbers.
    int p = 0;
    for (int c = 0; c < ControllerCount(settings); ++c) {
        HTREEITEM card = InsertTreeItem(m_treeCards, ControllerLabel(texts, c + 1), 0, ITEM_CONTROLLER | c, true, root);
        // The port count comes from the settings, not from the model; IsValidPort filters it
        // against the model.
        const int ports = settings.m_controllers.GetAt(c);
        for (int k = 1; k <= ports; ++k, ++p) {
            // A port list longer than the model shows no ports it does not have.
            if (!model.IsValidPort(p))
                continue;
            const LayoutPort& port = model.GetPort(p);
            const CString label = DecoratePortLabel(PortLabel(texts, port.m_lampFormatIndex + 1, k, port.GetCount()),
                settings.m_dataOffset, port.m_adjusted != 0, texts);
            // The item data combines the port flag with the global port index, which ItemIndex
            // recovers.
            InsertTreeItem(m_treeCards, label, 1, ITEM_PORT | static_cast<DWORD>(p), false, card);
        }
        m_treeCards.Expand(card, TVE_EXPAND);
    }
    m_treeCards.Expand(root, TVE_EXPAND);
    // Turning redraw back on does not repaint by itself, hence the Invalidate.
    m_treeCards.SendMessage(WM_SETREDRAW, TRUE);
    m_treeCards.Invalidate();
    // Notifications are back on before the port dialogs are told about the rebuild.
    m_bTreeNotify = 1;
    PortDialogsAfterRebuild();
    // Controllers may have come or gone: the batch dialog's checks would
    // name other controllers, or ones that are no more.
    if (m_dlgBatchCard.GetSafeHwnd() != nullptr)
        m_dlgBatchCard.FollowControllers();
}

// Finds the item by position: BarToCardPort gives controller and port counted from 1. Example:
// controller 2, port 3 takes the root's second child, then that child's third child. A position
// beyond the tree leaves item null, and nothing is selected.
void CBarDlg::SelectBarInTree(int p)
{
    CPannexView* view = GetView();
    HTREEITEM root = m_treeCards.GetSafeHwnd() != nullptr ? m_treeCards.GetRootItem() : nullptr;
    if (root == nullptr || view == nullptr || GetDoc() == nullptr)
        return;
    // SelectItem reports a selection change; with the flag at 0 it is ignored, so the view is not
    // told back the port it selected.
    m_bTreeNotify = 0;
    int controller = 0;
    int port = 0;
    view->BarToCardPort(p, controller, port);
    HTREEITEM item = m_treeCards.GetChildItem(root);
    for (int i = 1; i < controller && item != nullptr; ++i)
        item = m_treeCards.GetNextSiblingItem(item);
    if (item != nullptr)
        item = m_treeCards.GetChildItem(item);
    for (int i = 1; i < port && item != nullptr; ++i)
        item = m_treeCards.GetNextSiblingItem(item);
    if (item != nullptr)
        m_treeCards.SelectItem(item);
    m_bTreeNotify = 1;
}

void CBarDlg::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Reports that arrive during the panel's own rebuild or selection are dropped.
    if (!m_bTreeNotify)
        return;
    OnTreeSelectionChanged(reinterpret_cast<NMTREEVIEWW*>(pNMHDR)->itemNew.hItem);
}

void CBarDlg::OnTreeSelectionChanged(HTREEITEM item)
{
    CPannexView* view = GetView();
    CPannexDoc* doc = GetDoc();
    // The flag is checked again because this method is also called directly, not only from the
    // notification.
    if (!m_bTreeNotify || view == nullptr || doc == nullptr || item == nullptr)
        return;
    m_hCurrentItem = item;
    // Remembered so the context-menu commands that follow know their item.
    m_nItemData = static_cast<int>(m_treeCards.GetItemData(item));
    const DWORD data = static_cast<DWORD>(m_nItemData);
    CLayoutData& model = doc->GetLayout();
    if (IsControllerItem(data)) {
        const int c = ItemIndex(data);
        const int first = FirstPortOfController(view->m_settings, c);
        model.ClearSelection();
        // A negative first port selects nothing. Example: first 16 and 16 ports select 16 to 31.
        for (int p = first; first >= 0 && p < first + PortsOfController(view->m_settings, c); ++p)
            SelectPort(model, p);
        view->RedrawSelection();
    } else if (IsPortItem(data)) {
        const int p = ItemIndex(data);
        // The combo box shows the port's lamp format; an invalid port leaves it as it was.
        if (model.IsValidPort(p))
            m_cbLampType.SetCurSel(model.GetPort(p).m_lampFormatIndex);
        view->SelectBar(p);
        // While the adjustment is open it follows the chosen port.
        if (m_dlgAdjust.GetSafeHwnd() != nullptr && m_dlgAdjust.IsWindowVisible())
            m_dlgAdjust.LoadPort(p);
        if (m_dlgPixLightBar.GetSafeHwnd() != nullptr && m_dlgPixLightBar.IsWindowVisible())
            m_dlgPixLightBar.ShowPort(p);
    }
}

CPoint CBarDlg::GetCursorScreenPos() const
{
    POINT point = {};
    ::GetCursorPos(&point);
    return point;
}

void CBarDlg::TrackContextMenu(CMenu* popup, CPoint screenPoint)
{
    // TPM_RIGHTBUTTON lets the right button choose items. With the panel as owner, the chosen
    // command goes through the panel's OnCmdMsg and message map.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
}

HTREEITEM CBarDlg::ItemForClick()
{
    CPoint point = GetCursorScreenPos();
    m_treeCards.ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM hit = m_treeCards.HitTest(point, &flags);
    // A hit on the item's row but away from its label and icon gives null and selects nothing. A
    // click on empty space gives the current selection.
    if (hit != nullptr && (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON | TVHT_ONITEMSTATEICON)) == 0)
        return nullptr;
    if (hit != nullptr)
        m_treeCards.SelectItem(hit);
    return m_treeCards.GetSelectedItem();
}

void CBarDlg::OnTreeClickNotify(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnTreeClick();
}

void CBarDlg::OnTreeClick()
{
    CPoint point = GetCursorScreenPos();
    m_treeCards.ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM hit = m_treeCards.HitTest(point, &flags);
    // On an item, but beside its label and icon: nothing.
    if (hit != nullptr && (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON | TVHT_ONITEMSTATEICON)) == 0)
        return;
    HTREEITEM item = ItemForClick();
    if (item == nullptr)
        return;
    // Clicking an item that is already selected brings no selection-change report. This path
    // selects its port or controller in the view anyway.
    m_hCurrentItem = item;
    m_nItemData = static_cast<int>(m_treeCards.GetItemData(item));
    CPannexView* view = GetView();
    CPannexDoc* doc = GetDoc();
    if (view == nullptr || doc == nullptr)
        return;
    const DWORD data = static_cast<DWORD>(m_nItemData);
    if (IsControllerItem(data)) {
        CLayoutData& model = doc->GetLayout();
        const int c = ItemIndex(data);
        const int first = FirstPortOfController(view->m_settings, c);
        model.ClearSelection();
        // The same controller selection as in OnTreeSelectionChanged; a negative first port
        // selects nothing.
        for (int p = first; first >= 0 && p < first + PortsOfController(view->m_settings, c); ++p)
            SelectPort(model, p);
        view->RedrawSelection();
    } else if (IsPortItem(data)) {
        view->SelectBar(ItemIndex(data));
        if (WireSelectedPortDirectly)
            PostMessage(WM_COMMAND, ID_PORT_MANUAL_WIRING);
    }
}

void CBarDlg::OnTreeRightClickNotify(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    OnTreeRightClick();
}

void CBarDlg::UpdateMenuItems(CMenu* popup)
{
    if (popup == nullptr)
        return;
    // A dialog does no command-UI pass for popups as a frame does, so the CCmdUI is filled here by
    // hand before the menu is shown.
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<UINT>(popup->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        // An id of -1 marks a submenu, which is updated recursively. Separators have id 0 and are
        // skipped.
        if (id == static_cast<UINT>(-1)) {
            UpdateMenuItems(popup->GetSubMenu(static_cast<int>(state.m_nIndex)));
            continue;
        }
        if (id == 0)
            continue;
        state.m_nID = id;
        // With TRUE, an item that has no update or command handler in the panel is disabled.
        state.DoUpdate(this, TRUE);
    }
}

void CBarDlg::OnTreeRightClick()
{
    // While the layout is locked, a right click opens no menu.
    if (LayoutLock)
        return;
    // ItemForClick's result is not used; the menu follows the selection afterwards. A right click
    // beside an item's label therefore opens the menu of the item selected before.
    ItemForClick();
    HTREEITEM item = m_treeCards.GetSelectedItem();
    m_hCurrentItem = item;
    m_nItemData = item != nullptr ? static_cast<int>(m_treeCards.GetItemData(item)) : 0;
    const DWORD data = static_cast<DWORD>(m_nItemData);
    // The port flag is tested before the controller flag. An item that is neither, or no selection
    // (data 0 here), gets the root menu.
    const UINT menuId = IsPortItem(data) ? IDR_PANEL_PORT_MENU
        : IsControllerItem(data)         ? IDR_PANEL_CONTROLLER_MENU
                                         : IDR_PANEL_ROOT_MENU;
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup != nullptr) {
        for (const MenuLabel& label : kMenuLabels) {
            if (label.menu == menuId)
                SetMenuText(popup->GetSafeHmenu(), label.item, label.byPosition, GetLangText(L"LAYOUT", label.key));
        }
        UpdateMenuItems(popup);
        TrackContextMenu(popup, GetCursorScreenPos());
    }
    menu.DestroyMenu();
}

void CBarDlg::OnTreeCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(pNMHDR);
    // A selected item is drawn with black text on a fixed background colour, whatever the tree's
    // focus.
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && (draw->nmcd.uItemState & CDIS_SELECTED) != 0) {
        draw->clrText = RGB(0, 0, 0);
        draw->clrTextBk = RGB(30, 144, 255);
    }
    *pResult = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
}

void CBarDlg::OnExpandAll()
{
    HTREEITEM root = m_treeCards.GetRootItem();
    // Only the root's children, the controllers, are expanded; the root keeps its state.
    for (HTREEITEM item = root != nullptr ? m_treeCards.GetChildItem(root) : nullptr; item != nullptr;
         item = m_treeCards.GetNextSiblingItem(item))
        m_treeCards.Expand(item, TVE_EXPAND);
}

void CBarDlg::OnCollapseAll()
{
    HTREEITEM root = m_treeCards.GetRootItem();
    // Collapsing likewise touches only the controllers, so the root stays open and every
    // controller stays visible.
    for (HTREEITEM item = root != nullptr ? m_treeCards.GetChildItem(root) : nullptr; item != nullptr;
         item = m_treeCards.GetNextSiblingItem(item))
        m_treeCards.Expand(item, TVE_COLLAPSE);
}

bool CBarDlg::AskLayoutQuestion(int key)
{
    // True only for Yes; No, or closing the box, gives false.
    return AfxGetUiHost().MessageBox(GetSafeHwnd(), GetLangText(L"LAYOUT", key), GetLangText(L"LAYOUT", 162), MB_YESNO)
        == IDYES;
}

bool CBarDlg::AgreeToEndHistory(const CLayoutData& model, int key)
{
    // An empty history asks nothing; the question is asked only when there are steps to lose.
    return model.GetStepCount() == 0 || AskLayoutQuestion(key);
}
