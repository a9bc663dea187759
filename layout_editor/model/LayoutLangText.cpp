// Language text lookup of the layout editor.
#include "LayoutLangText.h"

#include "LayoutFolders.h"
#include "SuiteGrid.h"
#include "SuitePorts.h"
#include "fw_langtext.h"

namespace {
// The language every lookup uses; it is read again on each call, so a new value set by
// SetLangTextLanguage applies from the next lookup on.
int g_language = 2;
} // namespace

void SetLangTextLanguage(int languageId)
{
    g_language = languageId;
}

int GetLangTextLanguage()
{
    return g_language;
}

CString GetLangTextByKey(LPCWSTR section, LPCWSTR key)
{
    return AfxReadLangText(GetLanguageIniPath(g_language), section, key);
}

CString GetLangText(LPCWSTR section, int key)
{
    CString text;
    // The key is written in decimal with no padding, so key 12 is looked up as "12".
    text.Format(L"%d", key);
    return GetLangTextByKey(section, text);
}

CString LargestGridText(int key)
{
    // The largest suite grid side fills both numbers, the width and the height.
    return AfxLangTextWithNumbers(GetLangText(L"LAYOUT", key), { kMaxSuiteGridSide, kMaxSuiteGridSide });
}

CString PortsPerControllerText(int key)
{
    return AfxLangTextWithNumbers(GetLangText(L"LAYOUT", key), { kMaxSuitePortsPerController });
}
