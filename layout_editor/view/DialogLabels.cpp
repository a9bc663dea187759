// Relabelling of layout editor dialogs (see DialogLabels.h).
#include "DialogLabels.h"

#include "LayoutLangText.h"

#include <vector>

void ApplyLangLabels(CWnd& dialog, std::span<const CtrlLabel> labels)
{
    // Adapts GetLangText as the text source ApplyLabels asks for each row's section and key.
    ApplyLabels(
        dialog, [](LPCTSTR section, int key) { return GetLangText(section, key); }, labels);
}

void ApplyLayoutLabels(CWnd& dialog, std::initializer_list<LayoutLabel> labels)
{
    // Turns each id and key pair into a LAYOUT section row, reserved to the list's size.
    std::vector<CtrlLabel> rows;
    rows.reserve(labels.size());
    for (const LayoutLabel& label : labels)
        rows.push_back({ label.id, L"LAYOUT", label.key });
    ApplyLangLabels(dialog, rows);
}
