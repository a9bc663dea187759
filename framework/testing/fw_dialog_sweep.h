// The dialog sweep of a program whose windows speak one fixed language (the
// preview, the card tools, the controller library's own dialog): every
// dialog resource of the module is looked up in the test's table of ways to
// show it, so that a new dialog without a row fails, and each dialog shown
// is read for cut labels and for Chinese in a window that is not Chinese.
#pragma once

#include <afxwin.h>

#include <functional>
#include <string>

namespace fwtest {

enum class FixedLanguage { Chinese, English };

// The faults of a shown window: each cut label, and with English every
// Chinese text it or a child shows (hidden children and list items too).
// One indented line each, UTF-8, named by where; empty when none.
std::string FixedLanguageFaults(HWND wnd, FixedLanguage language, const CString& where);

// Runs show for every numbered dialog resource of module (nullptr: the
// running program), in the order the module lists them. show returns false
// for a resource it has no row for. The result names each fault of the
// windows show handed to look, and each resource without a row; empty when
// there is none.
using LookAtDialog = std::function<void(HWND wnd, const CString& where)>;
std::string SweepDialogResources(FixedLanguage language,
    const std::function<bool(UINT resource, const LookAtDialog& look)>& show, HMODULE module = nullptr);

} // namespace fwtest
