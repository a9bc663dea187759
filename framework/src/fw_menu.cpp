// CMenu and its temporary wrappers.
#include "afxwin.h"
#include "fw_modal.h"

#include <memory>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
// A per-thread map that owns the temporary wrappers, so repeated lookups of a handle on one thread
// share one object until DeleteTempMap clears the map.
std::unordered_map<HMENU, std::unique_ptr<CMenu>>& TempMenus()
{
    thread_local std::unordered_map<HMENU, std::unique_ptr<CMenu>> temp;
    return temp;
}
} // namespace

CMenu::~CMenu()
{
    // A temporary wrapper does not own its handle, so it leaves the menu alive.
    if (!m_bTemporary)
        DestroyMenu();
}

HMENU AFXAPI AfxSafeHmenu(const CMenu* pMenu)
{
    return pMenu != nullptr ? pMenu->m_hMenu : nullptr;
}

// The returned pointer belongs to the thread's map; the caller must not delete it or keep it past
// DeleteTempMap.
CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    if (hMenu == nullptr)
        return nullptr;
    auto& temp = TempMenus();
    auto it = temp.find(hMenu);
    if (it != temp.end())
        return it->second.get();
    auto wrapper = std::make_unique<CMenu>();
    wrapper->m_hMenu = hMenu;
    wrapper->m_bTemporary = true;
    CMenu* p = wrapper.get();
    temp.emplace(hMenu, std::move(wrapper));
    return p;
}

void PASCAL CMenu::DeleteTempMap()
{
    TempMenus().clear();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Refuses a null handle and refuses to replace a held one. A failed ::LoadMenu therefore makes
    // LoadMenu return FALSE.
    if (hMenu == nullptr || m_hMenu != nullptr)
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(::LoadMenu(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    // Detached before destruction so `m_hMenu` is null afterwards. Any temporary wrapper of this
    // thread for the same handle is dropped, because it would otherwise wrap a destroyed menu.
    HMENU h = Detach();
    TempMenus().erase(h);
    return ::DestroyMenu(h);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The measuring call returns the length without the terminator. GetBufferSetLength reserves
    // that length plus the terminator, hence the size of n + 1 passed to the second call.
    int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    LPTSTR buf = rString.GetBufferSetLength(n);
    ::GetMenuString(m_hMenu, nIDItem, buf, n + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // The hold lasts for the whole menu loop, so AfxIsHeldForModalLoop reports this thread's
    // top-level windows while the menu is open.
    CModalHold hold;
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, AfxSafeHwnd(pWnd), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT nFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
    CModalHold hold;
    return ::TrackPopupMenuEx(m_hMenu, nFlags, x, y, AfxSafeHwnd(pWnd), lptpm);
}
