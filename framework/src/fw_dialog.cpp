// CDialog and CDialogEx.
#include "afxwin.h"
#include "fw_modal.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

namespace {
// One hook is shared by every dialog. It is read when each dialog initializes, so setting it
// affects dialogs initialized afterwards.
AFX_DIALOG_INIT_HOOK& InitHook()
{
    static AFX_DIALOG_INIT_HOOK hook;
    return hook;
}

UINT DriveMessage()
{
    // The message is registered once, on first use. A failed registration gives 0, which
    // WindowProc refuses to treat as the hook message.
    static const UINT msg = ::RegisterWindowMessage(L"FwDialogInitHook");
    return msg;
}

// Dialog procedure of every framework dialog: the subclassed window procedure
// handles everything, so the dialog manager's defaults apply.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    // Returning FALSE leaves every message to the dialog manager's defaults.
    return FALSE;
}
} // namespace

void AFXAPI AfxSetDialogInitHook(AFX_DIALOG_INIT_HOOK hook)
{
    InitHook() = std::move(hook);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate))
    , m_nIDHelp(nIDTemplate)
    , m_pParentWnd(pParentWnd)
{
}

// This form leaves m_nIDHelp at its default because there is no numeric id to copy.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName)
    , m_pParentWnd(pParentWnd)
{
}

LPCDLGTEMPLATE CDialog::LoadTemplate(LPCTSTR lpszTemplateName) const
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
    if (hRes == nullptr)
        return nullptr;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
    // A template that is missing or fails to load gives null, which makes Create fail and makes
    // DoModal return -1.
    return hGlobal != nullptr ? static_cast<LPCDLGTEMPLATE>(::LockResource(hGlobal)) : nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    LPCDLGTEMPLATE pTemplate = LoadTemplate(lpszTemplateName);
    // The call is refused if the template is missing or this object already has a window.
    if (pTemplate == nullptr || m_hWnd != nullptr)
        return FALSE;
    m_bModal = FALSE;
    HWND hParent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
    // Without a parent, the main window becomes the owner, unless this dialog is the main window
    // itself.
    if (hParent == nullptr && AfxGetMainWnd() != this)
        hParent = AfxSafeHwnd(AfxGetMainWnd());
    AfxHookWindowCreate(this);
    // The flag is set before creation and cleared again if creation fails.
    m_bCreatedHere = true;
    HWND hWnd = ::CreateDialogIndirectParam(
        AfxGetResourceHandle(), pTemplate, hParent, &AfxDlgProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    if (hWnd == nullptr) {
        m_bCreatedHere = false;
        return FALSE;
    }
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE pTemplate = LoadTemplate(m_lpszTemplateName);
    if (pTemplate == nullptr)
        return -1;
    HWND hParent = nullptr;
    CWnd::GetSafeOwner(m_pParentWnd, &hParent);
    // m_bModal stays TRUE for the whole modal loop. During that time EndDialog ends the loop, and
    // PreTranslateMessage leaves the keys to the dialog manager.
    m_bModal = TRUE;
    INT_PTR nResult = -1;
    {
        CModalState modal;
        AfxHookWindowCreate(this);
        // The result is the value passed to EndDialog, or -1 if the box could not be created.
        nResult = ::DialogBoxIndirectParam(
            AfxGetResourceHandle(), pTemplate, hParent, &AfxDlgProc, reinterpret_cast<LPARAM>(this));
        AfxUnhookWindowCreate();
    }
    m_bModal = FALSE;
    return nResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_hWnd == nullptr)
        return;
    if (m_bModal)
        ::EndDialog(m_hWnd, nResult);
    else
        ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    // A failed exchange at start-up leaves the controls as the template made them.
    UpdateData(FALSE);
    // Returning TRUE lets the dialog manager give focus to the first control.
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed validation keeps the dialog open, with focus already moved to the offending
    // control.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        BOOL bResult = OnInitDialog();
        // Posting the message runs the hook after WM_INITDIALOG has returned, once the dialog's
        // queue is pumped, rather than during initialization.
        if (InitHook())
            ::PostMessage(m_hWnd, DriveMessage(), 0, 0);
        return bResult;
    }
    // The message != 0 test keeps WM_NULL from running the hook when registration failed.
    if (message == DriveMessage() && message != 0) {
        // The hook is re-read here, so a hook cleared after the post is not called.
        if (AFX_DIALOG_INIT_HOOK hook = InitHook())
            hook(*this);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Only modeless dialogs route key messages through IsDialogMessage for Tab, Enter and Esc; a
    // modal dialog's own loop already does this.
    if (m_hWnd != nullptr && !m_bModal && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessage(m_hWnd, pMsg);
    return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    // A command the dialog does not handle falls through to the application, unless the dialog is
    // itself the application object.
    if (pApp != nullptr && static_cast<CCmdTarget*>(pApp) != this)
        return pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDialogEx::~CDialogEx()
{
    if (m_hBkBrush != nullptr)
        ::DeleteObject(m_hBkBrush);
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint)
{
    // The dialog owns its brush. Each call replaces the brush, and the destructor deletes the last
    // one.
    if (m_hBkBrush != nullptr)
        ::DeleteObject(m_hBkBrush);
    m_hBkBrush = ::CreateSolidBrush(color);
    if (bRepaint && m_hWnd != nullptr)
        Invalidate();
}

HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Only the dialog background and static controls are painted. Their text background takes the
    // brush's colour, so labels match the fill.
    if (m_hBkBrush != nullptr && (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC)) {
        LOGBRUSH lb {};
        ::GetObject(m_hBkBrush, sizeof(lb), &lb);
        pDC->SetBkColor(lb.lbColor);
        return m_hBkBrush;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CDialogEx::OnEraseBkgnd(CDC* pDC)
{
    if (m_hBkBrush != nullptr) {
        RECT rc;
        GetClientRect(&rc);
        ::FillRect(pDC->m_hDC, &rc, m_hBkBrush);
        // TRUE reports that the background is already erased.
        return TRUE;
    }
    return CDialog::OnEraseBkgnd(pDC);
}
