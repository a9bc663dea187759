// The document host of the running program.
#include "vantrel_doc_host.h"

#include "lang_service.h"
#include "color_animation_render.h"
#include "program_color_effect.h"
#include "dlg_color_template.h"
#include "dlg_video_chioce.h"
#include "dornel_doc.h"
#include "effect_editor_factory.h"
#include "input_dialogs.h"
#include "main_frame.h"
#include "player_panel.h"
#include "screen_recorder_dlg.h"
#include "shell_services.h"
#include "show_messages.h"
#include "time_trigger_dialog.h"

#include <cstring>
#include <utility>

// Null when there is no main window or it is not a CMainFrame; each caller below then does nothing
// or returns a default.
CMainFrame* CVantrelDocHost::Frame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

void CVantrelDocHost::SetStatusText(const CString& text)
{
    if (CMainFrame* frame = Frame())
        frame->SetStatusText(text, TRUE);
}

int CVantrelDocHost::GetMainFrameScreen()
{
    CMainFrame* frame = Frame();
    // With no frame, screen 0 is reported.
    return frame != nullptr ? frame->GetScreen() : 0;
}

void CVantrelDocHost::SetMainFrameFourColorMode(int mode)
{
    if (CMainFrame* frame = Frame())
        frame->FourColorMode = mode;
}

void CVantrelDocHost::LoadHardwareRecord(const BYTE* record)
{
    CMainFrame* frame = Frame();
    if (frame == nullptr || record == nullptr)
        return;
    HardwareConfigRecord copy {};
    // Exactly sizeof(HardwareConfigRecord) bytes are copied into a local record, so the caller's
    // buffer must hold at least that many.
    std::memcpy(&copy, record, sizeof(copy));
    frame->m_hardwareConfig.LoadFromRecord(copy);
}

void CVantrelDocHost::SaveHardwareRecord(BYTE* record)
{
    CMainFrame* frame = Frame();
    if (frame == nullptr || record == nullptr)
        return;
    // The frame's record is refreshed from its settings first; only then are its bytes copied out
    // into a buffer of the same size.
    frame->m_hardwareConfig.SaveToRecord();
    std::memcpy(record, &frame->m_hardwareConfig.GetRecord(), sizeof(HardwareConfigRecord));
}

void CVantrelDocHost::ApplyLayoutFile(const CString& layoutPath)
{
    if (CMainFrame* frame = Frame())
        frame->ApplyOpenedLayout(layoutPath);
}

CString CVantrelDocHost::GetProductTitle()
{
    // The title comes from the program's settings file, not from the language file.
    return ReadSoftConf(L"Soft", L"Title");
}

CString CVantrelDocHost::GetLangText(LPCTSTR section, int key)
{
    CMainFrame* frame = Frame();
    // With no frame, the text comes from the default language's file.
    return frame != nullptr ? frame->GetLangText(section, key)
                            : ReadLanguageText(GetLanguageFilePath(kDefaultLanguageId), section, key);
}

void CVantrelDocHost::LoadUserDirs(CStringArray& dirs)
{
    ::LoadUserDirs(dirs);
}

void CVantrelDocHost::SaveUserDirs(const CStringArray& dirs)
{
    ::SaveUserDirs(dirs);
}

int CVantrelDocHost::SetFourColor(int screen, int mode, BYTE whiteValue)
{
    // The BYTE white value is widened to int for the services.
    return ShellServices().SetFourColor(screen, mode, whiteValue);
}

int CVantrelDocHost::PassFrameCount(Program* colourEffect, int width, int height)
{
    // Colour-effect programs have their frame count worked out by the renderer at the given size;
    // any other program reports m_orgFrames, and a null program gives 0.
    auto* effect = dynamic_cast<ProgramColorEffect*>(colourEffect);
    if (effect == nullptr)
        return colourEffect != nullptr ? colourEffect->m_orgFrames : 0;
    CCColorAnimationRender renderer;
    return renderer.PassFrameCount(*effect, width, height);
}

CViewpanel* CVantrelDocHost::Player()
{
    CMainFrame* frame = Frame();
    CDornelDoc* doc = frame != nullptr ? frame->GetActiveDornelDoc() : nullptr;
    // Null unless the active document's view panel is a CViewpanel; the play controls below then
    // do nothing.
    return doc != nullptr ? dynamic_cast<CViewpanel*>(doc->m_pViewPanel) : nullptr;
}

void CVantrelDocHost::StartPlay()
{
    if (CViewpanel* player = Player())
        player->StartPlay();
}

void CVantrelDocHost::PausePlay()
{
    if (CViewpanel* player = Player())
        player->PausePlay();
}

void CVantrelDocHost::StopPlay()
{
    if (CViewpanel* player = Player())
        player->StopPlay();
}

void CVantrelDocHost::PrevSegment()
{
    if (CViewpanel* player = Player())
        player->JumpToSegment(false);
}

void CVantrelDocHost::NextSegment()
{
    if (CViewpanel* player = Player())
        player->JumpToSegment(true);
}

CEffectEditor* CVantrelDocHost::CreateEffectEditor(const EffectEditorRequest& request)
{
    // The picked file belongs to this one request, whatever comes of it.
    const int templateFileIndex = m_templateFileIndex;
    // Cleared before the document check, so even a request that makes no editor uses up the picked
    // file; ChooseColorTemplate sets it, and the next request here takes it.
    m_templateFileIndex = -1;
    CMainFrame* frame = Frame();
    CDornelDoc* doc = frame != nullptr ? frame->GetActiveDornelDoc() : nullptr;
    if (doc == nullptr)
        return nullptr;
    return CreateEffectEditorWindow(*doc, request, frame, templateFileIndex);
}

BOOL CVantrelDocHost::EditTimeTrigger(SegmentTimePlay& schedule)
{
    CMainFrame* frame = Frame();
    // With no frame, the dialog opens with no parent and no document.
    CDlgTimeTrigerSetting dialog(frame, frame != nullptr ? frame->GetActiveDornelDoc() : nullptr);
    dialog.SetTriggerRecord(schedule);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // The schedule changes only when the dialog ends with OK.
    schedule = dialog.GetTriggerRecord();
    return TRUE;
}

BOOL CVantrelDocHost::ChooseColorTemplate(ColorTemplate*& chosen)
{
    // The picker never fills chosen; what it picked reaches CreateEffectEditor only as
    // m_templateFileIndex, and an index of -1 means none.
    chosen = nullptr;
    m_templateFileIndex = -1;
    CMainFrame* frame = Frame();
    CDornelDoc* doc = frame != nullptr ? frame->GetActiveDornelDoc() : nullptr;
    if (doc == nullptr)
        return FALSE;
    m_templateFileIndex = RunColorTemplatePicker(*doc, frame);
    return m_templateFileIndex >= 0;
}

void CVantrelDocHost::RunScreenRecorder(const CString& path)
{
    CDlgRecordCtrl recorder(Frame());
    recorder.m_outputPath = path;
    // The failure texts HINT 104 and 105 replace the recorder's own only where the language file
    // has them.
    for (const auto& [text, key] :
        { std::pair { &recorder.m_createFailedText, 104 }, std::pair { &recorder.m_writeFailedText, 105 } }) {
        const CString translated = GetLangText(L"HINT", key);
        if (!translated.IsEmpty())
            *text = translated;
    }
    recorder.DoModal();
}

void CVantrelDocHost::RunVideoEditorModal(int thumbnailIndex)
{
    CMainFrame* frame = Frame();
    CDornelDoc* doc = frame != nullptr ? frame->GetActiveDornelDoc() : nullptr;
    // An editor result of -1 shows HINT 60; with no active document nothing opens and nothing is
    // shown.
    if (doc != nullptr && RunVideoImportEditorModal(*doc, thumbnailIndex, frame) == -1)
        AfxMessageBox(GetLangText(L"HINT", 60));
}

BOOL CVantrelDocHost::InputString(CString& text)
{
    // Renaming from the project tree: the caption and the refusal of an
    // empty name come from the language file.
    CString caption = GetLangText(L"ITEM_TITLE", 281);
    if (caption.IsEmpty())
        caption = CDlgInputString().m_caption;
    return RunInputString(text, caption, GetLangText(L"ITEM_TITLE", 282));
}

BOOL CVantrelDocHost::InputStringWithCaption(CString& text, const CString& caption)
{
    return RunInputString(text, caption, CString());
}

BOOL CVantrelDocHost::RunInputString(CString& text, const CString& caption, const CString& refusal)
{
    CDlgInputString dialog(Frame());
    dialog.m_text = text;
    dialog.m_caption = caption;
    dialog.m_okText = GetLangText(L"ITEM_TITLE", 33);
    dialog.m_cancelText = GetLangText(L"ITEM_TITLE", 34);
    // An empty refusal leaves the dialog's own text for an empty name.
    if (!refusal.IsEmpty())
        dialog.m_emptyText = refusal;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // On Cancel the caller's text stays as it was.
    text = dialog.m_text;
    return TRUE;
}

CVantrelDocHost& VantrelDocHost()
{
    // One host for the whole program, built on the first call.
    static CVantrelDocHost host;
    return host;
}
