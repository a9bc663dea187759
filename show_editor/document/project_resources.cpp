// Merged resources: copying a project's media into its resource folder.
#include "project_resources.h"

#include "project_file_io.h"

// One active merger at a time. Nested activations chain back through m_previous.
CResourceMerger* CResourceMerger::s_active = nullptr;

namespace {

CString FullPath(const CString& path)
{
    // 520 characters. When the call fails or the result would not fit, the input path is returned
    // unchanged.
    WCHAR buffer[MAX_PATH * 2] = {};
    const DWORD length = ::GetFullPathNameW(path, MAX_PATH * 2, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH * 2)
        return path;
    return CString(buffer, static_cast<int>(length));
}

} // namespace

CResourceMerger::CResourceMerger(const CString& folder)
    : m_folder(folder)
{
}

CResourceMerger::~CResourceMerger()
{
    // Restores the merger that was active before. This only holds if mergers are destroyed in
    // reverse order of activation.
    if (m_active)
        s_active = m_previous;
}

void CResourceMerger::Activate()
{
    // A second call does nothing, so m_previous cannot end up pointing at this merger itself.
    if (m_active)
        return;
    m_previous = s_active;
    s_active = this;
    m_active = true;
}

// Lower-casing makes names and paths compare case-insensitively in both maps.
CString CResourceMerger::Key(const CString& text)
{
    CString key(text);
    key.MakeLower();
    return key;
}

void CResourceMerger::Reserve(const CString& path)
{
    const int slash = path.ReverseFind(L'\\');
    if (slash < 1)
        return;
    const CString full = FullPath(path);
    const CString folder = FullPath(m_folder);
    // The folder part keeps its trailing backslash, so it matches only when m_folder ends with
    // one.
    if (Key(full.Left(full.ReverseFind(L'\\') + 1)) != Key(folder))
        return;
    const CString name = path.Mid(slash + 1);
    if (name.IsEmpty())
        return;
    // The file maps to itself, so a later Merge of the same file keeps it in place. emplace leaves
    // an earlier entry for the name as it was.
    m_byName.emplace(Key(name), Entry { full, path });
    m_bySource.emplace(Key(full), path);
}

// Numbering starts at 2. Example: with "clip.avi" taken, this gives "clip (2).avi", then "clip
// (3).avi". "clip" gives "clip (2)". Only names known to this merger are checked; Merge records
// the chosen one.
CString CResourceMerger::FreeName(const CString& name) const
{
    const int dot = name.ReverseFind(L'.');
    const CString stem = dot < 0 ? name : name.Left(dot);
    const CString extension = dot < 0 ? CString() : name.Mid(dot);
    for (int n = 2;; ++n) {
        CString candidate;
        candidate.Format(L"%s (%d)%s", stem.GetString(), n, extension.GetString());
        if (m_byName.find(Key(candidate)) == m_byName.end())
            return candidate;
    }
}

bool CResourceMerger::Merge(CString& path)
{
    const int slash = path.ReverseFind(L'\\');
    if (slash < 1)
        return true; // no folder part: nothing to copy
    CString name = path.Mid(slash + 1);
    if (name.IsEmpty())
        return true;
    const CString source = FullPath(path);

    // The same file again: take its copy (or the file itself, already in place).
    const auto known = m_bySource.find(Key(source));
    if (known != m_bySource.end()) {
        path = known->second;
        return true;
    }
    const auto taken = m_byName.find(Key(name));
    if (taken != m_byName.end())
        name = FreeName(name);

    const CString copy = m_folder + name;
    // No copy is made when the target resolves to the source itself. Otherwise an existing file of
    // that name is overwritten. A failure is remembered for AllCopiesSucceeded.
    if (Key(FullPath(copy)) != Key(source) && !::CopyFileW(source, copy, FALSE)) {
        m_failed = true;
        return false;
    }
    // Both maps are recorded so that the name is reserved and the source is recognised on its next
    // use.
    m_byName.emplace(Key(name), Entry { source, copy });
    m_bySource.emplace(Key(source), copy);
    path = copy;
    return true;
}

bool MergeMediaPath(CString& path, const CString& resourceFolder)
{
    CResourceMerger* active = CResourceMerger::GetActive();
    // The folders must match exactly, case included. Otherwise a fresh merger with empty maps
    // copies the file, and no renaming is shared with other calls.
    if (active != nullptr && active->GetFolder() == resourceFolder)
        return active->Merge(path);
    CResourceMerger own(resourceFolder);
    return own.Merge(path);
}

CString ResourcePathOf(const CString& path, const CString& resourceFolder)
{
    // With no backslash, ReverseFind gives -1 and the whole path is used as the name.
    return resourceFolder + path.Mid(path.ReverseFind(L'\\') + 1);
}

CString ExistingCopyOrStored(const CString& stored, const CString& resourceFolder)
{
    const CString copy = ResourcePathOf(stored, resourceFolder);
    return FileExistsAt(copy) ? copy : stored;
}
