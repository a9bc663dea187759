// Making the effect editors for the document.
#include "effect_editor_factory.h"

#include "ce_flicker_star.h"
#include "dlg_ani_preview.h"
#include "dlg_color_chioce.h"
#include "dlg_color_full_words.h"
#include "dlg_effect_plus.h"
#include "dlg_image_show.h"
#include "dlg_scan_line.h"
#include "dlg_video_chioce.h"
#include "flicker_dot_editor.h"
#include "program_color_effect.h"
#include "program_colorful_words.h"
#include "program_image_show.h"
#include "program_video.h"

namespace {

// An editor object of a kind, given its start values (not yet created).
using MakeEditor = CEffectEditorDialog* (*)(const EffectEditorRequest& request, int templateFileIndex);

// One table row: the kind (dialog identifier and the program class it edits) and the function that
// makes its editor.
struct EditorMaker {
    EffectEditorKind kind;
    MakeEditor make;
};

// Looked up by dialog identifier, the first row matching; a null class, as for the animation
// preview, means the kind cannot edit.
const EditorMaker kMakers[] = {
    { { IDD_EDITOR_COLOR_EFFECT, RUNTIME_CLASS(ProgramColorEffect) },
        [](const EffectEditorRequest& request, int templateFileIndex) -> CEffectEditorDialog* {
            auto* editor = new CDlgColorChioce;
            // The color editor starts from the request's style, chosen template and the template
            // file index passed in.
            editor->m_style = request.style;
            editor->m_templateFileIndex = templateFileIndex;
            editor->m_pStartTemplate = request.chosenTemplate;
            return editor;
        } },
    { { IDD_EDITOR_SCAN_LINE, RUNTIME_CLASS(ProgramColorEffect) },
        [](const EffectEditorRequest&, int) -> CEffectEditorDialog* { return new CDlgScanLine; } },
    { { IDD_EDITOR_COLORFUL_WORDS, RUNTIME_CLASS(ProgramColorFulWords) },
        [](const EffectEditorRequest&, int) -> CEffectEditorDialog* { return new CDlgColorFullWords; } },
    { { IDD_EDITOR_VIDEO, RUNTIME_CLASS(ProgramVideo) },
        [](const EffectEditorRequest& request, int) -> CEffectEditorDialog* {
            auto* editor = new CDlgVideoChioce;
            // The request's thumbnail index becomes the entry of the media list the video editor
            // opens on.
            editor->m_mediaIndex = request.thumbnailIndex;
            return editor;
        } },
    { { IDD_EDITOR_ANI_PREVIEW, nullptr },
        [](const EffectEditorRequest&, int) -> CEffectEditorDialog* { return new CDlgAniPreview; } },
    { { IDD_EDITOR_IMAGE_SHOW, RUNTIME_CLASS(ProgramImageShow) },
        [](const EffectEditorRequest& request, int) -> CEffectEditorDialog* {
            auto* editor = new CDlgImageShow;
            // Image files are handed over only when the request carries a list.
            if (request.imageFiles != nullptr)
                editor->SetImageFiles(*request.imageFiles);
            return editor;
        } },
    { { IDD_EDITOR_COLOR_PLUS, RUNTIME_CLASS(ProgramColorEffectPlusArray) },
        [](const EffectEditorRequest&, int) -> CEffectEditorDialog* { return new CDlgEffectPlus; } },
    { { IDD_EDITOR_FLICKER_DOT, RUNTIME_CLASS(CEFlickerStar) },
        [](const EffectEditorRequest&, int) -> CEffectEditorDialog* { return new CDlgFlickerDot; } },
};

} // namespace

CEffectEditor* CreateEffectEditorWindow(
    CDornelDoc& doc, const EffectEditorRequest& request, CWnd* owner, int templateFileIndex)
{
    for (const EditorMaker& maker : kMakers) {
        if (maker.kind.dialogId != request.dialogId)
            continue;
        // An edit needs a program of the class the editor edits.
        if (request.editMode
            && (maker.kind.edits == nullptr || request.target == nullptr
                || !request.target->IsKindOf(maker.kind.edits)))
            return nullptr;
        CEffectEditorDialog* editor = maker.make(request, templateFileIndex);
        // The document and the edit target are set before CreateEditor, as the editor needs them
        // before its window exists.
        editor->SetDocument(&doc);
        if (request.editMode)
            editor->SetEditTarget(request.target);
        // A failed creation deletes the object and returns null, the same result as an unknown
        // identifier.
        if (!editor->CreateEditor(owner)) {
            delete editor;
            return nullptr;
        }
        return editor;
    }
    return nullptr;
}

std::vector<EffectEditorKind> EffectEditorKinds()
{
    std::vector<EffectEditorKind> kinds;
    // The kinds are copied in table order.
    for (const EditorMaker& maker : kMakers)
        kinds.push_back(maker.kind);
    return kinds;
}
