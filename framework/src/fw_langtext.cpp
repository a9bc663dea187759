// The shared language-text reader and its record of misses.
#include "fw_langtext.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

namespace {

// Counted in wide characters; GetPrivateProfileString truncates longer values to fit.
constexpr DWORD kTextChars = 2048;

struct MissRecord {
    std::mutex lock;
    std::vector<CLangTextMiss> misses;
};

// One record for the whole process, read and written only under its mutex.
MissRecord& Record()
{
    static MissRecord record;
    return record;
}

// "Lang\Eng.ini" of "C:\prog\Lang\Eng.ini": enough to tell the files apart
// in a report without the machine's folders.
CString ShortFileName(const CString& path)
{
    const int last = path.ReverseFind(L'\\');
    // A path with no backslash, or only a leading one, is returned whole. With a single backslash,
    // as in "Lang\Eng.ini", `before` is -1 and Mid(0) keeps the whole path.
    if (last <= 0)
        return path;
    const int before = path.Left(last).ReverseFind(L'\\');
    return path.Mid(before + 1);
}

void AppendToLog([[maybe_unused]] const CLangTextMiss& miss)
{
#ifdef LEDSUITE_TEST_SETTINGS
    WCHAR log[MAX_PATH] = L"";
    const DWORD n = ::GetEnvironmentVariableW(L"LEDSUITE_LANG_MISS_LOG", log, MAX_PATH);
    // Zero means the variable is unset. A value of MAX_PATH or more did not fit the buffer, so no
    // log is written.
    if (n == 0 || n >= MAX_PATH)
        return;
    CString line;
    line.Format(L"%s\t%s\t%s\t%s\r\n", miss.strFile.GetString(), miss.strSection.GetString(), miss.strKey.GetString(),
        miss.strPath.GetString());
    // UTF-8, appended with one write so that several processes can share it.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, line, line.GetLength(), nullptr, 0, nullptr, nullptr);
    // The first call only measures the UTF-8 size; the second fills a buffer of exactly that size.
    if (bytes <= 0)
        return;
    std::vector<char> utf8(static_cast<size_t>(bytes));
    ::WideCharToMultiByte(CP_UTF8, 0, line, line.GetLength(), utf8.data(), bytes, nullptr, nullptr);
    HANDLE file = ::CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    ::CloseHandle(file);
#endif
}

// Records each distinct miss once: the path is compared without case, while section and key are
// compared exactly. The log line is written only for the first occurrence.
void NoteMiss(LPCWSTR path, LPCWSTR section, LPCWSTR key)
{
    CLangTextMiss miss;
    miss.strPath = path != nullptr ? path : L"";
    miss.strFile = ShortFileName(miss.strPath);
    miss.strSection = section != nullptr ? section : L"";
    miss.strKey = key != nullptr ? key : L"";
    {
        MissRecord& record = Record();
        std::lock_guard<std::mutex> guard(record.lock);
        for (const CLangTextMiss& known : record.misses) {
            if (known.strPath.CompareNoCase(miss.strPath) == 0 && known.strSection == miss.strSection
                && known.strKey == miss.strKey)
                return;
        }
        record.misses.push_back(miss);
    }
    // Written after the lock is released, so file access never holds up other threads recording
    // misses.
    AppendToLog(miss);
}

} // namespace

CString AFXAPI AfxReadLangText(LPCWSTR lpszPath, LPCWSTR lpszSection, LPCWSTR lpszKey)
{
    // A null or empty path, a null section or a null key is counted as a miss without reading any
    // file.
    if (lpszPath != nullptr && lpszPath[0] != 0 && lpszSection != nullptr && lpszKey != nullptr) {
        WCHAR buffer[kTextChars] = L"";
        const DWORD read = ::GetPrivateProfileStringW(lpszSection, lpszKey, L"", buffer, kTextChars, lpszPath);
        // The default is "", so a missing key and a key with an empty value both read 0 and are
        // both recorded as misses.
        if (read > 0) {
            buffer[kTextChars - 1] = 0;
            return CString(buffer);
        }
    }
    NoteMiss(lpszPath, lpszSection, lpszKey);
    return CString();
}

CString AFXAPI AfxReadLangText(LPCWSTR lpszPath, LPCWSTR lpszSection, int nKey)
{
    CString key;
    // Numeric keys are looked up in decimal, so 12 becomes the key "12".
    key.Format(L"%d", nKey);
    return AfxReadLangText(lpszPath, lpszSection, key);
}

// Replaces each "%d" in turn with the next value. For "%d of %d" with {3, 7}: the first match at 0
// gives "3" and `from` becomes 2; the second match at 6 adds " of 7" and `from` becomes 8; the
// empty tail leaves "3 of 7". Surplus values are dropped, and surplus "%d" stay as they are.
CString AFXAPI AfxLangTextWithNumbers(const CString& text, std::initializer_list<int> values)
{
    CString result;
    int from = 0;
    for (int value : values) {
        const int at = text.Find(L"%d", from);
        if (at < 0)
            break;
        CString number;
        number.Format(L"%d", value);
        result += text.Mid(from, at - from) + number;
        from = at + 2;
    }
    return result + text.Mid(from);
}

std::vector<CLangTextMiss> AFXAPI AfxGetLangTextMisses()
{
    MissRecord& record = Record();
    std::lock_guard<std::mutex> guard(record.lock);
    // Returns a copy, so the caller can walk it without holding the lock.
    return record.misses;
}

void AFXAPI AfxClearLangTextMisses()
{
    MissRecord& record = Record();
    std::lock_guard<std::mutex> guard(record.lock);
    record.misses.clear();
}
