// All-or-nothing file replacement through a temporary file beside the target.
#include "fw_replacefile.h"

#include <algorithm>

namespace {
// Writes smaller than this 256 KiB gather in m_buffer; a block of this size or more skips the
// buffer.
constexpr size_t kBufferBytes = 1 << 18;
// WriteFile takes a DWORD count, so WriteOut splits a block into calls of at most 16 MiB; for
// example, 40 MiB goes out as 16, 16 and 8 MiB.
constexpr DWORD kLargestWrite = 1u << 24;
// Bytes that Write and WriteAt may still accept, counted over every CReplacingFile in the process;
// a negative value means no limit.
long long g_writeBudget = -1;
} // namespace

// Setting a budget makes later writes fail as if the disk were full once it runs out; a negative
// value lifts the limit again.
void CReplacingFile::SetWriteBudgetForTests(long long bytes)
{
    g_writeBudget = bytes;
}

// A write larger than what is left drops the budget to zero, so every later nonzero write fails
// too, and the failure sticks to this file through m_bFailed. Example: with a budget of 100, a
// 60-byte write leaves 40 and a following 50-byte write fails with ERROR_DISK_FULL.
BOOL CReplacingFile::Budget(size_t nSize)
{
    if (g_writeBudget < 0)
        return TRUE;
    if (nSize > static_cast<unsigned long long>(g_writeBudget)) {
        g_writeBudget = 0;
        m_bFailed = TRUE;
        ::SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    g_writeBudget -= static_cast<long long>(nSize);
    return TRUE;
}

// The temporary is the target's full path plus the process id, so it lies in the target's folder.
// For example, "C:\data\a.txt" in process 1234 gives "C:\data\a.txt.1234.saving"; a null target
// gives ".1234.saving".
CString AFXAPI AfxReplacementTempPath(LPCTSTR lpszTarget)
{
    CString path;
    path.Format(L"%s.%lu.saving", lpszTarget != nullptr ? lpszTarget : L"", ::GetCurrentProcessId());
    return path;
}

// Deletes temporaries of this target that other processes left behind, which carry a different id,
// and spares this process's own. It returns early for an empty target, for a path ending in a
// separator, or for a name with wildcards that would widen the search.
void AFXAPI AfxRemoveStaleReplacements(LPCTSTR lpszTarget)
{
    if (lpszTarget == nullptr || lpszTarget[0] == 0)
        return;
    const CString target(lpszTarget);
    // The later of the last backslash and the last slash splits folder from name; with neither,
    // slash is -1, so the folder is empty and the name is the whole string.
    const int slash = std::max(target.ReverseFind(L'\\'), target.ReverseFind(L'/'));
    const CString folder = target.Left(slash + 1);
    const CString name = target.Mid(slash + 1);
    if (name.IsEmpty() || name.FindOneOf(L"*?") >= 0)
        return;
    // This process's own temporary without its folder, to compare with the bare names the search
    // returns.
    const CString own = AfxReplacementTempPath(lpszTarget).Mid(slash + 1);
    const CString suffix = L".saving";
    WIN32_FIND_DATAW found {};
    HANDLE search = ::FindFirstFileW(target + L".*" + suffix, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // The search also matches short names and longer tails: only
        // "<name>.<digits>.saving" is a temporary of this target.
        const CString entry(found.cFileName);
        // This is the count of characters between "<name>." and ".saving". For name "a.txt", entry
        // "a.txt.1234.saving" gives 17 - 5 - 1 - 7 = 4.
        const int digits = entry.GetLength() - name.GetLength() - 1 - suffix.GetLength();
        // Testing digits first also keeps entry[name.GetLength()] inside the string, since digits
        // >= 1 means the entry is longer than the name.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || digits < 1
            || entry.Left(name.GetLength()).CompareNoCase(name) != 0 || entry[name.GetLength()] != L'.'
            || entry.Right(suffix.GetLength()).CompareNoCase(suffix) != 0 || entry.CompareNoCase(own) == 0)
            continue;
        const CString number = entry.Mid(name.GetLength() + 1, digits);
        // Only an all-digit middle counts, so "a.txt.old.saving" is left alone.
        if (number.SpanIncluding(L"0123456789").GetLength() != digits)
            continue;
        ::DeleteFileW(folder + entry);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Only a read-only file or a folder at the path refuses replacement; a path where nothing exists
// passes.
BOOL AFXAPI AfxCanReplaceFile(LPCTSTR lpszTarget)
{
    if (lpszTarget == nullptr || lpszTarget[0] == 0) {
        ::SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    const DWORD attributes = ::GetFileAttributesW(lpszTarget);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TRUE; // nothing there yet (a bad folder fails when the temporary is made)
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

// On any failure the temporary is deleted and the first error code is put back for the caller. A
// null or empty temporary returns FALSE without setting an error. MOVEFILE_WRITE_THROUGH makes the
// move finish on disk before the call returns.
BOOL AFXAPI AfxCommitReplacement(LPCTSTR lpszTemporary, LPCTSTR lpszTarget)
{
    if (lpszTemporary == nullptr || lpszTemporary[0] == 0)
        return FALSE;
    if (AfxCanReplaceFile(lpszTarget)
        && ::MoveFileExW(lpszTemporary, lpszTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return TRUE;
    const DWORD error = ::GetLastError();
    ::DeleteFileW(lpszTemporary);
    ::SetLastError(error);
    return FALSE;
}

// Each step runs only if the one before it succeeded. If Open worked but a later step failed, the
// destructor's Abort removes the temporary.
BOOL AFXAPI AfxWriteFileReplacing(LPCTSTR lpszPath, const void* pData, size_t nSize)
{
    CReplacingFile file;
    return file.Open(lpszPath) && file.Write(pData, nSize) && file.Commit();
}

// Destroying the object without Commit discards the temporary and leaves the target untouched.
CReplacingFile::~CReplacingFile()
{
    Abort();
}

// Reopening drops any unfinished earlier temporary and clears the failure flag. The temporary is
// created with share mode 0, so no other handle can open it while it is written. m_strTemporary is
// set only once the create has succeeded.
BOOL CReplacingFile::Open(LPCTSTR lpszTarget)
{
    Abort();
    m_bFailed = FALSE;
    if (!AfxCanReplaceFile(lpszTarget))
        return FALSE;
    m_strTarget = lpszTarget;
    AfxRemoveStaleReplacements(lpszTarget);
    const CString temporary = AfxReplacementTempPath(lpszTarget);
    m_hFile = ::CreateFileW(
        temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    m_strTemporary = temporary;
    // Reserving the threshold up front spares reallocations while small writes gather.
    m_buffer.reserve(kBufferBytes);
    return TRUE;
}

// The loop stops at the first failed or short write. Because m_bFailed is never cleared here, a
// failure from an earlier call also makes this return FALSE.
BOOL CReplacingFile::WriteOut(const void* pData, size_t nSize)
{
    const auto* bytes = static_cast<const char*>(pData);
    while (!m_bFailed && nSize > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(nSize, kLargestWrite));
        DWORD written = 0;
        if (!::WriteFile(m_hFile, bytes, chunk, &written, nullptr) || written != chunk)
            m_bFailed = TRUE;
        bytes += chunk;
        nSize -= chunk;
    }
    return !m_bFailed;
}

// The buffer is emptied even when its write failed, so those bytes are dropped; the failure stays
// recorded in m_bFailed.
BOOL CReplacingFile::FlushBuffer()
{
    if (m_buffer.empty())
        return !m_bFailed;
    const BOOL ok = WriteOut(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return ok;
}

// A write before Open, or null data with a nonzero size, marks the file failed for good. The
// budget is charged before anything is buffered.
BOOL CReplacingFile::Write(const void* pData, size_t nSize)
{
    if (m_hFile == INVALID_HANDLE_VALUE || (pData == nullptr && nSize > 0))
        m_bFailed = TRUE;
    if (m_bFailed || !Budget(nSize))
        return FALSE;
    // Flushing first keeps the bytes in the order they were written.
    if (nSize >= kBufferBytes) {
        // Large blocks go straight to the file.
        return FlushBuffer() && WriteOut(pData, nSize);
    }
    m_buffer.append(static_cast<const char*>(pData), nSize);
    // Example: 200 KiB already buffered plus a 100 KiB write reaches 300 KiB, at least 256 KiB, so
    // the whole buffer goes out at once.
    return m_buffer.size() < kBufferBytes || FlushBuffer();
}

// Buffered bytes are flushed before the seek so they land at the current position. Any failure
// here marks the whole file failed, so Commit discards it.
BOOL CReplacingFile::WriteAt(ULONGLONG nOffset, const void* pData, size_t nSize)
{
    if (m_hFile == INVALID_HANDLE_VALUE || !FlushBuffer() || !Budget(nSize)) {
        m_bFailed = TRUE;
        return FALSE;
    }
    LARGE_INTEGER at {};
    at.QuadPart = static_cast<LONGLONG>(nOffset);
    LARGE_INTEGER was {};
    const LARGE_INTEGER here {};
    // A zero move from FILE_CURRENT reads the current position into was.
    if (!::SetFilePointerEx(m_hFile, here, &was, FILE_CURRENT)
        || !::SetFilePointerEx(m_hFile, at, nullptr, FILE_BEGIN)) {
        m_bFailed = TRUE;
        return FALSE;
    }
    // The result is not needed here: WriteOut records a failure in m_bFailed, which the return
    // checks.
    WriteOut(pData, nSize);
    // Later plain writes carry on where they left off.
    if (!::SetFilePointerEx(m_hFile, was, nullptr, FILE_BEGIN))
        m_bFailed = TRUE;
    return !m_bFailed;
}

// Flushes buffered bytes so a caller who uses the raw handle sees everything written so far.
HANDLE CReplacingFile::GetHandle()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        FlushBuffer();
    return m_hFile;
}

// The flush and close results, together with any earlier failure, decide whether the temporary is
// renamed onto the target or deleted. The handle is closed before the move, since it was opened
// with no sharing.
BOOL CReplacingFile::Commit()
{
    if (m_hFile == INVALID_HANDLE_VALUE) {
        Abort();
        return FALSE;
    }
    // Unchecked here because a failed flush sets m_bFailed, which is tested below.
    FlushBuffer();
    // The bytes reach the disk before the name moves over to them.
    const BOOL flushed = ::FlushFileBuffers(m_hFile);
    const BOOL closed = ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    // The name is cleared before the outcome is known, so neither the destructor nor a later Abort
    // deletes a file that has become the target.
    const CString temporary = m_strTemporary;
    m_strTemporary.Empty();
    if (m_bFailed || !flushed || !closed) {
        ::DeleteFileW(temporary);
        return FALSE;
    }
    return AfxCommitReplacement(temporary, m_strTarget);
}

// Each step checks its own state, so repeated calls do nothing more; m_bFailed and m_strTarget are
// left as they are.
void CReplacingFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
    if (!m_strTemporary.IsEmpty()) {
        ::DeleteFileW(m_strTemporary);
        m_strTemporary.Empty();
    }
    m_buffer.clear();
}
