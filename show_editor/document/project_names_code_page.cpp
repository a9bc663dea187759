// Which texts a save changes: each is taken through the code page as the
// project file's writer and reader take it.
#include "project_names_code_page.h"

#include "AnsiText.h"
#include "node_info.h"
#include "program.h"
#include "program_color_effect_plus.h"
#include "program_colorful_words.h"
#include "program_image_show.h"
#include "program_video.h"
#include "program_view.h"

#include <algorithm>

namespace {

// Collects each distinct text whose round trip through the code page differs, in the order first
// met, paired with its round-tripped form.
class CChangedTexts {
public:
    void Check(const CString& text)
    {
        if (text.IsEmpty())
            return;
        // The text is converted to ANSI and back. Equality means the file keeps it exactly.
        const CString saved = AnsiToWide(WideToAnsi(text));
        if (saved == text)
            return;
        // Entries are matched by the original text only, so a name used by several nodes is listed
        // once.
        const bool listed = std::any_of(
            m_changed.begin(), m_changed.end(), [&text](const NameChangedBySave& entry) { return entry.name == text; });
        if (!listed)
            m_changed.push_back({ text, saved });
    }
    void Check(const NodeInfo* node)
    {
        if (node != nullptr)
            Check(node->m_name);
    }
    // The texts a program's record stores beside its name.
    void CheckProgram(const Program* program)
    {
        // The program must be non-null. Its node name is checked first. Then the first matching
        // type adds its own texts; other program types add nothing beyond the name.
        Check(program->m_pNode);
        if (const auto* video = dynamic_cast<const ProgramVideo*>(program)) {
            Check(video->m_filePath);
        } else if (const auto* words = dynamic_cast<const ProgramColorFulWords*>(program)) {
            Check(words->m_text);
        } else if (const auto* images = dynamic_cast<const ProgramImageShow*>(program)) {
            Check(images->m_backgroundImage);
            for (INT_PTR i = 0; i < images->m_imagePaths.GetSize(); ++i)
                Check(images->m_imagePaths[i]);
        } else if (const auto* plus = dynamic_cast<const ProgramColorEffectPlusArray*>(program)) {
            // Null items are skipped, and only each item's node name is checked.
            for (INT_PTR i = 0; i < plus->m_items.GetSize(); ++i)
                if (const ProgramColorEffectPlus* item = plus->m_items[i])
                    Check(item->m_pNode);
        }
    }
    std::vector<NameChangedBySave> m_changed;
};

} // namespace

std::vector<NameChangedBySave> TextsChangedBySave(const SegmentList& segments, const ProjSet& settings)
{
    CChangedTexts texts;
    texts.Check(settings.m_backgroundImage);
    // Only the text after the last backslash is checked. Example: "C:\x\lay.lpx" checks "lay.lpx",
    // and a name without a backslash is checked whole.
    texts.Check(settings.m_layoutFile.Mid(settings.m_layoutFile.ReverseFind(L'\\') + 1));
    // Null segments and null views are skipped. The loop order sets the order of the result.
    for (INT_PTR s = 0; s < segments.GetSize(); ++s) {
        const QvSegmentGourp* segment = segments.GetAt(s);
        if (segment == nullptr)
            continue;
        texts.Check(segment->m_pNode);
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            const ProgramView* view = segment->m_views.GetAt(v);
            if (view == nullptr)
                continue;
            texts.Check(view->m_pNode);
            for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p) {
                if (const Program* program = view->m_programs.GetAt(p))
                    texts.CheckProgram(program);
            }
        }
    }
    return texts.m_changed;
}
