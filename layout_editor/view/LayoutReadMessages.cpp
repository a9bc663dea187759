// The texts of the layout readers' refusals and notices.
#include "LayoutReadMessages.h"

#include <algorithm>
#include <climits>

#include <fw_langtext.h>

#include "FormatCheck.h"
#include "LayoutLangText.h"
#include "PannexLabels.h"
#include "SuitePorts.h"

// The first three cases give FormatCheckedText the language text for their key, an English text,
// the kinds of the numbers to fill ("dd" or "d") and those numbers. The lamp-count case picks one
// of two texts, and the no-memory case falls back to English when its language text is empty.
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
        // %d takes an int, so a larger limit is shown as INT_MAX: a limit of 3,000,000,000 lamps
        // reads as 2147483647.
        const int limit = static_cast<int>(std::min<long long>(details.lampLimit, INT_MAX));
        // With a positive lamp count both numbers are named. A count of zero or less gives the
        // text that names only the limit, in terms of the file's size.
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
        // An empty language text means the key has no translation, so the English text is returned
        // instead.
        const CString text = GetLangText(L"LAYOUT", 2785);
        return text.IsEmpty() ? CString(L"There was not enough memory to open this layout. The open layout was not "
                                        L"changed.")
                              : text;
    }
    default:
        // Every other reason gets the plain text of key 168. This includes the four reasons that
        // LayoutOpenFailureText answers from its own table.
        return GetLangText(L"LAYOUT", 168);
    }
}

CString LayoutOpenFailureText(const CString& path, LayoutReadResult why, const LayoutReadDetails& details)
{
    struct Reason {
        LayoutReadResult why;
        int key;
        LPCWSTR english;
    };
    // The reasons only an opened file can have. The loop below searches them in order, and a
    // reason not in this table falls through to LayoutReadFailureText.
    static const Reason kReasons[] = {
        { LayoutReadResult::NotFound, 1070,
            L"The file was not found. It may have been moved, renamed or deleted, or its drive is not connected. The "
            L"open layout was not changed." },
        { LayoutReadResult::NotLayout, 1071,
            L"This file is not a layout file, so the editor cannot open it. The open layout was not changed." },
        { LayoutReadResult::Corrupt, 1072,
            L"This layout file is damaged: its contents end early or hold values no layout can have. The open layout "
            L"was not changed." },
        { LayoutReadResult::NotOpened, 1073,
            L"The file cannot be read: another program may be using it, or you are not allowed to read it. The open "
            L"layout was not changed." },
    };
    for (const Reason& reason : kReasons) {
        if (reason.why == why)
            return path + L"\n\n" + LangTextOr(L"LAYOUT", reason.key, reason.english);
    }
    // The path comes first, then an empty line, then the reason, matching the table's returns
    // above.
    return path + L"\n\n" + LayoutReadFailureText(why, details);
}

CString LampsOffGridText()
{
    // This follows the same rule as NoMemory: the English text is used only when the language text
    // is empty.
    const CString text = GetLangText(L"LAYOUT", 2786);
    return text.IsEmpty() ? CString(L"Some lamps of this layout lie outside its grid. They were kept where they are: "
                                    L"make the grid larger in the project settings to see them.")
                          : text;
}

CString ControllersBeyondSuiteText()
{
    CString text = GetLangText(L"LAYOUT", 2787);
    if (text.IsEmpty())
        text = L"The controllers of this layout have more ports than the show editor and the show preview take, which "
               L"is at most %d ports per controller. Until a controller type of at most %d ports is chosen in the "
               L"project settings, no controller can be added and the show editor cannot take the layout.";
    // Both %d take the same per-controller port limit, so a language text must keep exactly two of
    // them.
    return AfxLangTextWithNumbers(text, { kMaxSuitePortsPerController, kMaxSuitePortsPerController });
}
