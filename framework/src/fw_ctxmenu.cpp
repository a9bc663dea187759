// The context menu manager (see fw_ctxmenu.h).
#include "fw_ctxmenu.h"

#include "fw_modal.h"

namespace {
CContextMenuManager::ShowHook& Hook()
{
    static CContextMenuManager::ShowHook hook;
    return hook;
}
} // namespace

// Destroys every menu the manager loaded, so any HMENU returned by GetMenuById or GetMenuByName
// must not be used after the manager is gone.
CContextMenuManager::~CContextMenuManager()
{
    for (auto& [id, entry] : m_menus)
        ::DestroyMenu(entry.menu);
}

BOOL CContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId)
{
    // A null name or a resource id that is already registered is refused, so each id maps to one
    // menu; names may repeat across ids.
    if (lpszName == nullptr || m_menus.count(uiMenuResId) != 0)
        return FALSE;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiMenuResId));
    if (menu == nullptr)
        return FALSE;
    m_menus[uiMenuResId] = { lpszName, menu };
    // m_order mirrors the keys of m_menus in insertion order and drives the name lookup and both
    // listings.
    m_order.push_back(uiMenuResId);
    return TRUE;
}

BOOL CContextMenuManager::AddMenu(UINT uiMenuNameResId, UINT uiMenuResId)
{
    CString name;
    name.LoadString(uiMenuNameResId);
    return AddMenu(name, uiMenuResId);
}

HMENU CContextMenuManager::GetMenuById(UINT uiMenuResId) const
{
    const auto it = m_menus.find(uiMenuResId);
    return it != m_menus.end() ? it->second.menu : nullptr;
}

// Searches in registration order, so the first match wins: with ids 200 and 300 both named "Edit",
// the result is the menu of 200. On a miss, puiOrigResID is left untouched.
HMENU CContextMenuManager::GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID) const
{
    for (UINT id : m_order) {
        const Entry& entry = m_menus.at(id);
        if (lpszName != nullptr && entry.name == lpszName) {
            if (puiOrigResID != nullptr)
                *puiOrigResID = id;
            return entry.menu;
        }
    }
    return nullptr;
}

// Builds the distinct names in first-registration order by a linear scan of the names gathered so
// far.
std::vector<CString> CContextMenuManager::GetMenuNames() const
{
    std::vector<CString> names;
    for (UINT id : m_order) {
        const CString& name = m_menus.at(id).name;
        bool seen = false;
        for (const CString& n : names)
            seen = seen || n == name;
        if (!seen)
            names.push_back(name);
    }
    return names;
}

std::vector<UINT> CContextMenuManager::GetMenuIds() const
{
    return m_order;
}

UINT CContextMenuManager::TrackPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner)
{
    if (hmenuPopup == nullptr)
        return 0;
    HWND owner = pWndOwner != nullptr ? pWndOwner->GetSafeHwnd() : nullptr;
    UINT command = 0;
    // A set hook replaces the on-screen menu, but the command it returns is still sent to the
    // owner below.
    if (Hook()) {
        command = Hook()(hmenuPopup, POINT { x, y }, owner);
    } else {
        // The command is sent once the hold has ended.
        CModalHold hold;
        // TPM_RETURNCMD makes the call return the chosen item id, or 0 when the menu is dismissed,
        // instead of posting it. TPM_NONOTIFY keeps the owner from getting menu notifications
        // while the menu is tracked.
        command = static_cast<UINT>(::TrackPopupMenu(
            hmenuPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, owner, nullptr));
    }
    // The command is sent only when there is an owner window; the id is returned either way.
    if (command != 0 && owner != nullptr)
        ::SendMessageW(owner, WM_COMMAND, command, 0);
    return command;
}

void CContextMenuManager::SetShowHook(ShowHook hook)
{
    Hook() = std::move(hook);
}
