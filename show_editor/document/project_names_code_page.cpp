// Which names a save changes: each is taken through the code page as the
// project file's writer and reader take it.
#include "project_names_code_page.h"

#include "AnsiText.h"
#include "node_info.h"
#include "program.h"
#include "program_view.h"

#include <algorithm>

namespace {

void Check(const NodeInfo* node, std::vector<NameChangedBySave>& changed)
{
    if (node == nullptr || node->m_name.IsEmpty())
        return;
    const CString saved = AnsiToWide(WideToAnsi(node->m_name));
    if (saved == node->m_name)
        return;
    const bool listed = std::any_of(
        changed.begin(), changed.end(), [node](const NameChangedBySave& entry) { return entry.name == node->m_name; });
    if (!listed)
        changed.push_back({ node->m_name, saved });
}

} // namespace

std::vector<NameChangedBySave> NamesChangedBySave(const SegmentList& segments)
{
    std::vector<NameChangedBySave> changed;
    for (INT_PTR s = 0; s < segments.GetSize(); ++s) {
        const QvSegmentGourp* segment = segments.GetAt(s);
        if (segment == nullptr)
            continue;
        Check(segment->m_pNode, changed);
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            const ProgramView* view = segment->m_views.GetAt(v);
            if (view == nullptr)
                continue;
            Check(view->m_pNode, changed);
            for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p) {
                const Program* program = view->m_programs.GetAt(p);
                if (program != nullptr)
                    Check(program->m_pNode, changed);
            }
        }
    }
    return changed;
}
