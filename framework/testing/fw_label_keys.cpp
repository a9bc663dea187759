// The label key check of the language sweeps (see fw_label_keys.h).
#include "fw_label_keys.h"

#include "fw_labels.h"
#include "fw_window_texts.h"

#include <algorithm>

namespace fwtest {

// Reads the file as UTF-16. The zero-filled buffer has one more element than the file's whole
// characters, so the text always ends with a zero.
LanguageFile ReadLanguageFile(const CString& path)
{
    LanguageFile texts;
    CFile file;
    // Other test programs read and copy the same shipped files meanwhile: an
    // exclusive open would fail for them or for this one.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return texts;
    const UINT bytes = static_cast<UINT>(file.GetLength());
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, 0);
    file.Read(data.data(), bytes);
    CString all(data.data());
    // Drops the byte-order mark so the first line is parsed like the others.
    if (!all.IsEmpty() && all[0] == 0xFEFF)
        all = all.Mid(1);
    CString section;
    int start = 0;
    while (start < all.GetLength()) {
        int end = all.Find(L'\n', start);
        if (end < 0)
            end = all.GetLength();
        CString line = all.Mid(start, end - start);
        line.Trim();
        start = end + 1;
        // Lines are split at '\n' and trimmed, which also removes a trailing '\r'. Blank lines and
        // lines starting with ';' are skipped.
        if (line.IsEmpty() || line[0] == L';')
            continue;
        if (line[0] == L'[') {
            // For "[Labels]" this keeps "Labels", dropping the first and last character. That
            // section applies to every following line until the next header.
            section = line.Mid(1, line.GetLength() - 2);
            continue;
        }
        // A key needs at least one character before '='. A later line with the same section and
        // key overwrites the earlier text.
        const int equals = line.Find(L'=');
        if (equals > 0)
            texts[{ section.GetString(), line.Left(equals).GetString() }] = line.Mid(equals + 1);
    }
    return texts;
}

CLabelKeyWatch::CLabelKeyWatch()
{
    // The key is stored as the row's number in text form, to match the file's keys. A later row
    // for the same window and control replaces the earlier one.
    AfxSetLabelHook([this](CWnd& wnd, const CtrlLabel& label) {
        m_keys[wnd.m_hWnd][label.nID] = { label.lpszSection, std::to_wstring(label.nKey) };
    });
}

CLabelKeyWatch::~CLabelKeyWatch()
{
    // Clears the hook so the framework no longer calls into this destroyed watch.
    AfxSetLabelHook(nullptr);
}

std::string CLabelKeyWatch::TextsNotOfTheirKey(HWND dialog, const std::vector<LanguageFile>& files, const CString& step)
{
    std::string faults;
    // The iterator moves forward either by erasing an entry or by skipping it, never both in one
    // pass.
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        const HWND wnd = it->first;
        // A window gone can hand its handle to a later one with other rows.
        if (!::IsWindow(wnd)) {
            it = m_keys.erase(it);
            continue;
        }
        // Rows of windows under another top-level window are kept for a later call with that
        // window.
        if (::GetAncestor(wnd, GA_ROOT) != dialog) {
            ++it;
            continue;
        }
        for (const auto& [id, key] : it->second) {
            // Id 0 stands for the window's own caption, which is checked whatever its class.
            const HWND control = id == 0 ? wnd : ::GetDlgItem(wnd, id);
            // Edit fields and lists hold values; only labels carry a key.
            const CString cls = control != nullptr ? ClassOf(control) : CString();
            if (id != 0 && cls.CompareNoCase(L"Static") != 0 && cls.CompareNoCase(L"Button") != 0)
                continue;
            std::vector<CString> own;
            // Gathers the key's non-empty text from every file. A key found in no file is left to
            // the misses' check.
            for (const LanguageFile& file : files) {
                const auto found = file.find(key);
                if (found != file.end() && !found->second.IsEmpty())
                    own.push_back(found->second);
            }
            if (own.empty())
                continue;
            CString shown;
            CWnd::FromHandle(control)->GetWindowTextW(shown);
            // The control passes when its text equals any file's text exactly. The fault line
            // quotes the first file's text.
            if (std::find(own.begin(), own.end(), shown) == own.end())
                faults += "\n  "
                    + Utf8(step + L", control " + CString(std::to_wstring(id).c_str()) + L" shows \"" + shown
                        + L"\", its key [" + key.first.c_str() + L"] " + key.second.c_str() + L" is \"" + own.front()
                        + L"\"");
        }
        // Once checked, the window's rows are forgotten.
        it = m_keys.erase(it);
    }
    return faults;
}

} // namespace fwtest
