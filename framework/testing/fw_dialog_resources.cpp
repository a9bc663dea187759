// Enumerating a module's dialog resources.
#include "fw_dialog_resources.h"

namespace fwtest {

namespace {

// Called once for each RT_DIALOG resource, with list holding the address of the caller's vector.
// Only numbered resources are kept and named ones are skipped. Returning TRUE lets the enumeration
// run through all of them.
BOOL CALLBACK CollectDialogResource(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT>*>(list)->push_back(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

// A numbered template name carries its number in the pointer value itself; a string name gives 0.
UINT ResourceNumber(LPCTSTR name)
{
    return IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

} // namespace

// A null module falls back to the running executable. If the enumeration fails, the list stays
// empty.
std::vector<UINT> DialogResourcesOf(HMODULE module)
{
    std::vector<UINT> ids;
    ::EnumResourceNamesW(module != nullptr ? module : ::GetModuleHandleW(nullptr), RT_DIALOG, CollectDialogResource,
        reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

UINT DialogResourceOf(const CDialog& dialog)
{
    return ResourceNumber(dialog.m_lpszTemplateName);
}

UINT DialogResourceOf(const CFormView& form)
{
    return ResourceNumber(form.m_lpszTemplateName);
}

} // namespace fwtest
