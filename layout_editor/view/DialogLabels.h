// Relabels controls of a layout editor dialog from texts of the language
// file through the framework's label tables (fw_labels.h); a missing text
// keeps the resource text.
#pragma once

#include <afxwin.h>
#include <fw_labels.h>

#include <initializer_list>
#include <span>

struct LayoutLabel {
    int id; // control id, or 0 for the dialog's caption
    int key; // LAYOUT key
};

// Rows of any section.
void ApplyLangLabels(CWnd& dialog, std::span<const CtrlLabel> labels);
// Rows of the LAYOUT section.
void ApplyLayoutLabels(CWnd& dialog, std::initializer_list<LayoutLabel> labels);
