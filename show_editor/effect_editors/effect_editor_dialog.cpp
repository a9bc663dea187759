// The life cycle every modeless effect editor shares with the document.
#include "effect_editor_dialog.h"

#include "frame_limits.h"
#include "show_messages.h"

#include <algorithm>
#include <climits>

// Adds run-time class information naming CDialog as the base, so IsKindOf checks against this
// class work.
IMPLEMENT_DYNAMIC(CEffectEditorDialog, CDialog)

BEGIN_MESSAGE_MAP(CEffectEditorDialog, CDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CEffectEditorDialog::CEffectEditorDialog(UINT nIDTemplate, int dialogId)
    : CDialog(nIDTemplate)
    , m_dialogId(dialogId)
{
}

CEffectEditorDialog::~CEffectEditorDialog()
{
    // The working copy is pulled out of every preview view before the delete at the end, so no
    // view is left holding a pointer to the freed program; the window goes while the copy still
    // exists.
    DetachWorkingCopyFromPreview();
    if (m_hWnd != nullptr)
        DestroyWindow();
    delete m_pWorkingCopy;
}

void CEffectEditorDialog::DetachWorkingCopyFromPreview()
{
    // The document frees the preview list before it deletes an editor; should
    // a preview view still hold the working copy, it must not keep a pointer
    // into freed memory.
    if (m_pDoc == nullptr || m_pWorkingCopy == nullptr)
        return;
    // The document's mutex guards the preview list, which the other methods here also read and
    // write only under it.
    CSingleLock lock(&m_pDoc->m_mutex, TRUE);
    SegmentList& list = m_pDoc->m_previewSegments;
    for (INT_PTR s = 0; s < list.GetSize(); ++s) {
        ProgramViewList& views = list.GetAt(s)->m_views;
        for (INT_PTR v = 0; v < views.GetSize(); ++v) {
            ProgramList& programs = views.GetAt(v)->m_programs;
            // Walks backwards so that RemoveAt, which shifts later entries down, skips none; every
            // occurrence of the working copy is removed, duplicates included.
            for (INT_PTR p = programs.GetSize() - 1; p >= 0; --p) {
                if (programs.GetAt(p) == m_pWorkingCopy)
                    programs.RemoveAt(p);
            }
        }
    }
}

BOOL CEffectEditorDialog::CreateEditor(CWnd* owner)
{
    // Modeless creation from the template given to the constructor; on FALSE the factory deletes
    // the object.
    return Create(m_lpszTemplateName, owner);
}

CRect CEffectEditorDialog::GetWindowRect() const
{
    // Without a window the rectangle is returned as constructed.
    CRect rect;
    if (m_hWnd != nullptr)
        ::GetWindowRect(m_hWnd, &rect);
    return rect;
}

void CEffectEditorDialog::MoveTo(int left, int top)
{
    // Moves only: the size, the z-order and the activation stay as they are.
    if (m_hWnd != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CEffectEditorDialog::Show()
{
    if (m_hWnd != nullptr)
        ::ShowWindow(m_hWnd, SW_SHOW);
}

void CEffectEditorDialog::Hide()
{
    if (m_hWnd != nullptr)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

void CEffectEditorDialog::BringToFront()
{
    if (m_hWnd == nullptr)
        return;
    // Showing a window that is already visible neither raises nor activates
    // it: an editor that went behind the main window must be brought back.
    ::ShowWindow(m_hWnd, ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Focus goes to the window that takes input, which is a message box of the editor when one is
    // open.
    HWND front = WaitingPopup();
    ::SetForegroundWindow(front);
    ::SetActiveWindow(front);
}

HWND CEffectEditorDialog::WaitingPopup() const
{
    // A message box of the editor disables it: the box is what the user
    // answers. It is the uppermost window the editor owns that takes input.
    if (::IsWindowEnabled(m_hWnd))
        return m_hWnd;
    // GetTopWindow(nullptr) starts at the uppermost top-level window and GW_HWNDNEXT goes down the
    // z-order, so the first match is the uppermost.
    for (HWND wnd = ::GetTopWindow(nullptr); wnd != nullptr; wnd = ::GetWindow(wnd, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(wnd) || !::IsWindowEnabled(wnd))
            continue;
        // The whole owner chain is followed, so a box owned by another window of the editor counts
        // too.
        for (HWND owner = ::GetWindow(wnd, GW_OWNER); owner != nullptr; owner = ::GetWindow(owner, GW_OWNER))
            if (owner == m_hWnd)
                return wnd;
    }
    // No visible, enabled window owned by the editor: the editor itself.
    return m_hWnd;
}

void CEffectEditorDialog::DestroyEditor()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CEffectEditorDialog::MakePreviewSegment()
{
    if (m_pDoc == nullptr || m_pWorkingCopy == nullptr)
        return;
    CSingleLock lock(&m_pDoc->m_mutex, TRUE);
    // Always the preview pair, which the opener made the active one: an
    // editor never writes into the project's list or settings.
    ProjSet* settings = &m_pDoc->m_previewSettings;
    // Both counts are zeroed here and set again by CountPreviewFrames at the end of
    // AppendPreviewSegment.
    settings->m_totalFrames = 0;
    settings->m_playFrames = 0;
    // The preview plays the whole clip: with 250 original frames, frames 1 to 250.
    m_pWorkingCopy->m_startFrame = 1;
    m_pWorkingCopy->m_endFrame = m_pWorkingCopy->m_orgFrames;
    m_pWorkingCopy->SetNode(new NodeInfo);
    AppendPreviewSegment();
}

void CEffectEditorDialog::AppendPreviewSegment()
{
    // The segment is numbered 1 and runs for the working copy's original frame count.
    auto* segment = new QvSegmentGourp;
    segment->m_pSegmentInfo->m_number = 1;
    segment->m_pSegmentInfo->m_totalFrames = m_pWorkingCopy->m_orgFrames;
    segment->SetNode(new NodeInfo);

    // A preview view never becomes the project's current or selected node.
    NodeInfo* currentView = m_pDoc->m_pCurrentViewNode;
    NodeInfo* selected = m_pDoc->m_pSelectedNode;
    ProgramView* view = m_pDoc->NewView(segment, FALSE);
    m_pDoc->m_pCurrentViewNode = currentView;
    m_pDoc->m_pSelectedNode = selected;
    if (view != nullptr) {
        view->m_programs.Add(m_pWorkingCopy);
        // After the restore this is the project's current view; its parent and index are counted
        // from 1, hence the minus 1.
        const NodeInfo* current = m_pDoc->m_pCurrentViewNode;
        QvSegmentGourp* projectSegment = current != nullptr ? m_pDoc->GetSegment(current->m_parent - 1) : nullptr;
        ProgramView* projectView
            = projectSegment != nullptr ? CDornelDoc::GetSegmentView(current->m_index - 1, projectSegment) : nullptr;
        if (projectView != nullptr) {
            // The preview view takes the project view's rectangle, and its canvas rectangle is
            // worked out with the document's zoom, layout type and dot gap; without a current view
            // both keep what NewView gave them.
            view->m_projectRect = projectView->m_projectRect;
            CDornelDoc::ProjectRectToCanvas(m_pDoc->m_zoomPercent, view->m_projectRect, view->m_canvasRect,
                m_pDoc->m_projectSettings.m_layoutType, m_pDoc->m_dotGap);
        }
    }
    // The segment is appended even when NewView returned null.
    m_pDoc->m_previewSegments.Add(segment);
    CountPreviewFrames(m_pWorkingCopy->m_orgFrames);
}

QvSegmentGourp* CEffectEditorDialog::OwnPreviewSegment() const
{
    if (m_pDoc == nullptr || m_pWorkingCopy == nullptr)
        return nullptr;
    // Callers hold the document's mutex; the first segment with a view holding the working copy is
    // returned.
    const SegmentList& list = m_pDoc->m_previewSegments;
    for (INT_PTR s = 0; s < list.GetSize(); ++s) {
        const ProgramViewList& views = list.GetAt(s)->m_views;
        for (INT_PTR v = 0; v < views.GetSize(); ++v) {
            const ProgramList& programs = views.GetAt(v)->m_programs;
            for (INT_PTR p = 0; p < programs.GetSize(); ++p)
                if (programs.GetAt(p) == m_pWorkingCopy)
                    return list.GetAt(s);
        }
    }
    return nullptr;
}

void CEffectEditorDialog::CountPreviewFrames(int ownPlayFrames)
{
    // Editors open side by side play their segments one after another: the
    // preview runs for all of them.
    const QvSegmentGourp* own = OwnPreviewSegment();
    // The editor's own segment is left out of the loop and counted as ownPlayFrames instead;
    // negative counts add nothing, and the sum is taken in 64 bits and capped at INT_MAX. Example:
    // own 100 with others of 50 and 30 gives 180.
    long long total = std::max(ownPlayFrames, 0);
    const SegmentList& list = m_pDoc->m_previewSegments;
    for (INT_PTR s = 0; s < list.GetSize(); ++s)
        if (list.GetAt(s) != own)
            total += std::max(list.GetAt(s)->m_pSegmentInfo->m_totalFrames, 0);
    const int frames = static_cast<int>(std::min<long long>(total, INT_MAX));
    m_pDoc->m_previewSettings.m_totalFrames = frames;
    m_pDoc->m_previewSettings.m_playFrames = frames;
}

bool CEffectEditorDialog::SetPreviewFrames(int frames, int playFrames, bool takeBack)
{
    if (m_pDoc == nullptr)
        return false;
    bool own = false;
    {
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        own = OwnPreviewSegment() != nullptr;
    }
    if (!own) {
        // The preview list went while the editor stayed open (another
        // editor's close or the browser dropped it). Only ever the preview:
        // the project's list is never written; an editor takes the preview
        // back with a segment of its own.
        if (!takeBack)
            return false;
        // Playback stops before the active list is switched to the preview list (selector 0) and
        // the new segment appended.
        m_pDoc->OnStop();
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        m_pDoc->m_listSelector = 0;
        AppendPreviewSegment();
    }
    // Looked up again under a fresh lock, since the segment may have just been appended and the
    // list may have changed between the locks.
    CSingleLock lock(&m_pDoc->m_mutex, TRUE);
    QvSegmentGourp* segment = OwnPreviewSegment();
    if (segment == nullptr)
        return false;
    // The segment keeps frames while the settings may count fewer: SetPreviewFrames(300, 120)
    // stores 300 in the segment and plays 120 of it, plus the other editors' segments.
    segment->m_pSegmentInfo->m_totalFrames = frames;
    CountPreviewFrames(playFrames >= 0 ? playFrames : frames);
    return true;
}

bool CEffectEditorDialog::PreviewIsOwn() const
{
    if (m_pDoc == nullptr)
        return false;
    CSingleLock lock(&m_pDoc->m_mutex, TRUE);
    // Both conditions are checked under one lock, so they describe the same state of the list.
    return m_pDoc->m_listSelector == 0 && OwnPreviewSegment() != nullptr;
}

void CEffectEditorDialog::StopPreview()
{
    if (m_pDoc != nullptr)
        m_pDoc->OnStop();
}

void CEffectEditorDialog::RestartPreview()
{
    if (m_pDoc == nullptr)
        return;
    // Playback stops even when the preview is no longer the editor's own.
    m_pDoc->OnStop();
    // Never the project: an editor whose preview went plays nothing.
    if (PreviewIsOwn())
        m_pDoc->OnPlay();
}

void CEffectEditorDialog::HandOver()
{
    if (m_pDoc == nullptr || m_pWorkingCopy == nullptr)
        return;
    // Edit mode without an edited program falls back to adding the working copy as new.
    if (m_editMode != 0 && m_pEditedProgram != nullptr)
        m_pDoc->UpdateProgram(m_pWorkingCopy, m_pEditedProgram);
    else
        m_pDoc->AddProgram(m_pWorkingCopy);
}

long long CEffectEditorDialog::ProgramRoom() const
{
    // Without a document the only bound is the general frame limit.
    if (m_pDoc == nullptr)
        return kMaxFrameCount;
    // In edit mode the edited program is passed, so its frames count as room the working copy may
    // take.
    return m_pDoc->MaxProgramFrames(m_editMode != 0 ? m_pEditedProgram : nullptr);
}

bool CEffectEditorDialog::RefuseTooLongForProject(int field)
{
    if (m_pDoc == nullptr || m_pWorkingCopy == nullptr)
        return false;
    const long long played = PlayedFrames(*m_pWorkingCopy);
    // Exactly filling the room is accepted; only more is refused.
    if (played <= ProgramRoom())
        return false;
    // The message states the project's length with the working copy in it, e.g. how far past the
    // limit it would go.
    const long long frames = m_pDoc->ProjectFramesWithProgram(m_editMode != 0 ? m_pEditedProgram : nullptr, played);
    TellAtField(field, EditTooLongMessage(LangText(L"HINT", kHintEditTooLong), frames));
    return true;
}

void CEffectEditorDialog::TellWholeNumberRange(int field, int label, long long low, long long high)
{
    TellAtField(field, WholeNumberRangeMessage(LangText(L"HINT", kHintWholeNumberRange), LabelName(label), low, high));
}

void CEffectEditorDialog::TellSecondsRange(int field, int label, double low, double high)
{
    TellAtField(field, SecondsRangeMessage(LangText(L"HINT", kHintSecondsRange), LabelName(label), low, high));
}

void CEffectEditorDialog::TellAtField(int field, const CString& message)
{
    // The box is modal; the focus moves to the field only after the user closes it.
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* box = GetDlgItem(field))
        GotoDlgCtrl(box);
}

BOOL CEffectEditorDialog::PreTranslateMessage(MSG* pMsg)
{
    // GetKeyState is negative while a key is down: Ctrl must be held and Alt not, so Ctrl+Alt+S is
    // left alone.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'S' && ::GetKeyState(VK_CONTROL) < 0
        && ::GetKeyState(VK_MENU) >= 0) {
        // Saving now would write the project without the editor's program
        // (and with the segment a new program waits in, which Cancel takes
        // away again).
        if (m_pDoc != nullptr)
            m_pDoc->TellSaveWaitsForEditor();
        // TRUE swallows the key, so neither the dialog nor the main window sees it.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

CString CEffectEditorDialog::LabelName(int label) const
{
    CString text;
    GetDlgItemText(label, text);
    return FieldNameOfLabel(text);
}

int CEffectEditorDialog::ProjectFrameRate() const
{
    // The rate is at least 1, so dividing by it is never a division by zero; 25 when there is no
    // document.
    return m_pDoc != nullptr ? std::max(m_pDoc->m_projectSettings.m_frameRate, 1) : 25;
}

void CEffectEditorDialog::EndAndNotify(int result)
{
    EndDialog(result);
    // The notice goes to the owner, else to the main window; it is posted, so it is handled after
    // this handler returns.
    HWND owner = m_hWnd != nullptr ? ::GetWindow(m_hWnd, GW_OWNER) : nullptr;
    if (owner == nullptr) {
        CWnd* main = AfxGetMainWnd();
        owner = main != nullptr ? main->GetSafeHwnd() : nullptr;
    }
    if (owner != nullptr)
        ::PostMessageW(owner, WM_EFFECT_DIALOG_CLOSED, static_cast<WPARAM>(m_dialogId), 0);
}

void CEffectEditorDialog::OnClose()
{
    // The close box ends the editor like Cancel, with one notice.
    EndAndNotify(IDCANCEL);
}

CString CEffectEditorDialog::LangText(LPCTSTR section, int key) const
{
    // With no document every text is empty, so the control texts stay as they are.
    return m_pDoc != nullptr ? m_pDoc->Host().GetLangText(section, key) : CString();
}

void CEffectEditorDialog::LocalizeItem(int nID, LPCTSTR section, int key)
{
    // A one-entry table, so a single control goes the same way as a whole table.
    const CtrlLabel label[] = { { nID, section, key } };
    LocalizeItems(label);
}

void CEffectEditorDialog::LocalizeItems(std::span<const CtrlLabel> labels)
{
    ApplyLabels(
        *this, [this](LPCTSTR section, int key) { return LangText(section, key); }, labels);
}

void CEffectEditorDialog::LocalizeComboItems(int nID, LPCTSTR section, const int* keys, int count)
{
    HWND combo = ::GetDlgItem(m_hWnd, nID);
    if (combo == nullptr)
        return;
    // Deleting and inserting strings disturbs the selection, so it is saved here and set again at
    // the end; CB_ERR puts back no selection.
    const LRESULT selection = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    const int items = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    // Stops at whichever is smaller, the key count or the item count; a key without text leaves
    // its item unchanged.
    for (int i = 0; i < count && i < items; ++i) {
        CString text = LangText(section, keys[i]);
        if (text.IsEmpty())
            continue;
        // The item data is read before the delete and set on the new string at the same index, so
        // the data stays with the position.
        LRESULT data = ::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        ::SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
        ::SendMessageW(combo, CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.GetString()));
        ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
    }
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

int SelectComboPrefix(CComboBox& combo, const CString& prefix)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        // The first item in list order wins; an empty prefix matches item 0.
        if (text.Left(prefix.GetLength()) == prefix) {
            combo.SetCurSel(i);
            return i;
        }
    }
    return -1;
}

int SelectComboData(CComboBox& combo, DWORD_PTR value)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        // The first item in list order with equal data wins.
        if (combo.GetItemData(i) == value) {
            combo.SetCurSel(i);
            return i;
        }
    }
    return -1;
}
