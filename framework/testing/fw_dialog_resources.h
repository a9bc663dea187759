// The dialog resources of a module and the resource a live dialog was made
// from, for the sweeps that must open every dialog a program has: the list
// is read from the program itself, so a new dialog without a way in fails.
#pragma once

#include <afxwin.h>

#include <vector>

namespace fwtest {

// The numbered dialog resources of the module (nullptr: the running
// program).
std::vector<UINT> DialogResourcesOf(HMODULE module = nullptr);

// The number of the resource the dialog or form was made from (0 for a
// named one).
UINT DialogResourceOf(const CDialog& dialog);
UINT DialogResourceOf(const CFormView& form);

} // namespace fwtest
