// The texts of the layout readers' refusals and notices.
#include "LayoutReadMessages.h"

#include <algorithm>
#include <climits>

#include "FormatCheck.h"
#include "LayoutLangText.h"

CString LayoutReadFailureText(LayoutReadResult why, const LayoutReadDetails& details)
{
    switch (why) {
    case LayoutReadResult::SideTooLarge:
        return FormatCheckedText(GetLangText(L"LAYOUT", 2781),
            L"This layout cannot be opened: its grid is larger than %d x %d cells, the largest grid the editor has. "
            L"The open layout was not changed.",
            "dd", kMaxLayoutSide, kMaxLayoutSide);
    case LayoutReadResult::BadLampCell:
        return FormatCheckedText(GetLangText(L"LAYOUT", 2782),
            L"This layout cannot be opened: it holds a lamp at a position no layout can have (a negative cell, or "
            L"beyond the largest grid of %d x %d cells). The open layout was not changed.",
            "dd", kMaxLayoutSide, kMaxLayoutSide);
    case LayoutReadResult::TooLarge: {
        const int limit = static_cast<int>(std::min<long long>(details.lampLimit, INT_MAX));
        if (details.lamps > 0)
            return FormatCheckedText(GetLangText(L"LAYOUT", 2783),
                L"This layout cannot be opened: it holds %d lamps, and the editor can open layouts of at most %d "
                L"lamps on this computer. The open layout was not changed.",
                "dd", static_cast<int>(std::min<long long>(details.lamps, INT_MAX)), limit);
        return FormatCheckedText(GetLangText(L"LAYOUT", 2784),
            L"This layout cannot be opened: its file is larger than that of a layout of %d lamps, the most the editor "
            L"can open on this computer. The open layout was not changed.",
            "d", limit);
    }
    case LayoutReadResult::NoMemory: {
        const CString text = GetLangText(L"LAYOUT", 2785);
        return text.IsEmpty() ? CString(L"There was not enough memory to open this layout. The open layout was not "
                                        L"changed.")
                              : text;
    }
    default:
        return GetLangText(L"LAYOUT", 168);
    }
}

CString LampsOffGridText()
{
    const CString text = GetLangText(L"LAYOUT", 2786);
    return text.IsEmpty() ? CString(L"Some lamps of this layout lie outside its grid. They were kept where they are: "
                                    L"make the grid larger in the project settings to see them.")
                          : text;
}
