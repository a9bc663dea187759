// Each relabelled control's own key, for the language sweeps: the framework
// tells a test of every row its label tables apply (AfxSetLabelHook), so the
// sweep knows from the program itself which key a label, button or caption
// takes its text from, and fails on one that shows another text (a key of
// another list, or a text put over it afterwards).
#pragma once

#include <afxwin.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fwtest {

// A section and a key of a language file, as standard strings: the map
// needs their value order.
using TextKey = std::pair<std::wstring, std::wstring>;
using LanguageFile = std::map<TextKey, CString>;

// The (section, key) -> text pairs of a UTF-16 language file; empty when it
// cannot be read.
LanguageFile ReadLanguageFile(const CString& path);

// Notes the key of every row the framework's label tables apply while it
// lives (one at a time: it holds the framework's label hook).
class CLabelKeyWatch {
public:
    CLabelKeyWatch();
    ~CLabelKeyWatch();
    CLabelKeyWatch(const CLabelKeyWatch&) = delete;
    CLabelKeyWatch& operator=(const CLabelKeyWatch&) = delete;

    // The relabelled labels, buttons and captions of dialog (a top-level
    // window) and of the windows inside it whose text is not their own
    // key's text in any of files (the files the program reads that
    // language's texts from): one indented UTF-8 line each, named by step.
    // A key no file has is a miss, for the misses' check. The rows of
    // dialog's windows are then forgotten, their handles being free for the
    // next windows.
    std::string TextsNotOfTheirKey(HWND dialog, const std::vector<LanguageFile>& files, const CString& step);

private:
    // window -> control (0 the caption) -> section and key
    std::map<HWND, std::map<int, TextKey>> m_keys;
};

} // namespace fwtest
