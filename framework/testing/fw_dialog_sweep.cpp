// The fixed-language dialog sweep (see fw_dialog_sweep.h).
#include "fw_dialog_sweep.h"

#include "fw_dialog_resources.h"
#include "fw_label_fit.h"
#include "fw_window_texts.h"

namespace fwtest {

// A missing or destroyed window yields one fault line, because neither check can read it. Cut
// labels are reported in either language; only an English window is searched for Chinese text.
std::string FixedLanguageFaults(HWND wnd, FixedLanguage language, const CString& where)
{
    std::string faults;
    if (wnd == nullptr || !::IsWindow(wnd))
        return "\n  " + Utf8(where) + ": no window";
    for (const CCutLabel& label : FindCutLabels(wnd))
        faults += "\n  " + Utf8(where + L", cut: " + DescribeCutLabel(label));
    if (language == FixedLanguage::English) {
        for (const CShownText& shown : CollectShownTexts(wnd))
            if (HoldsChinese(shown.strText))
                faults += "\n  "
                    + Utf8(where + L", Chinese in an English window: " + shown.strWhere + L": " + shown.strText);
    }
    return faults;
}

std::string SweepDialogResources(
    FixedLanguage language, const std::function<bool(UINT resource, const LookAtDialog& look)>& show, HMODULE module)
{
    std::string faults;
    // Each resource gets a new look whose lambda sets this resource's own looked flag. Faults from
    // every window handed to look are added to the one result string.
    for (UINT resource : DialogResourcesOf(module)) {
        bool looked = false;
        const LookAtDialog look = [&](HWND wnd, const CString& where) {
            looked = true;
            faults += FixedLanguageFaults(wnd, language, where);
        };
        // A false return means the table has no row for the resource. A true return without any
        // call to look means the row showed nothing, so it is reported as never shown.
        if (!show(resource, look))
            faults += "\n  dialog resource " + std::to_string(resource) + " has no row";
        else if (!looked)
            faults += "\n  dialog resource " + std::to_string(resource) + " was never shown";
    }
    return faults;
}

} // namespace fwtest
