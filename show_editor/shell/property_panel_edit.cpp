// The property panel's edit handling: every changed row is checked by its
// property id and handed to the document's setter. A row whose entry is
// refused shows the project's value again (read from the project, whatever
// changed it since the row was made), and for a number a message in the
// user's language says which numbers the row takes.
#include "property_panel.h"

#include "dornel_doc.h"
#include "frame_limits.h"
#include "project_file.h"

#include <algorithm>
#include <climits>

namespace {

// The leading decimal number of the text, 0 when there is none.
int LeadingNumber(const CString& text)
{
    return _wtoi(text);
}

// The rows read the project again (the refused row with them).
void PutBack(CPropertypanel& panel, CMFCPropertyGridProperty* row)
{
    row->ResetOriginalValue();
    panel.ShowProjectValues();
}

// The row is put back and the user told which numbers it takes.
void RefuseNumber(CPropertypanel& panel, CDornelDoc& doc, CMFCPropertyGridProperty* row, long long low, long long high)
{
    PutBack(panel, row);
    const CString text = doc.Host().GetLangText(L"HINT", kHintWholeNumberRange);
    AfxMessageBox(
        WholeNumberRangeMessage(text, FieldNameOfLabel(row->GetName()), low, high), MB_OK | MB_ICONEXCLAMATION);
}

// The row is put back and the user told which rates its list offers.
void RefuseRate(CPropertypanel& panel, CDornelDoc& doc, CMFCPropertyGridProperty* row)
{
    PutBack(panel, row);
    // The rates on lines of their own, eight to a line: the message box
    // cuts a longer line of numbers at its edge instead of breaking it.
    CString rates;
    for (int i = 0; i < row->GetOptionCount(); ++i)
        rates += (i == 0 ? L"\n" : i % 8 == 0 ? L",\n" : L", ") + CString(row->GetOption(i));
    CString text = doc.Host().GetLangText(L"HINT", kHintRateOfList);
    if (text.IsEmpty())
        text = L"\"%s\" takes one of the frame rates of its list:%d.";
    AfxMessageBox(FillFieldMessage(text, FieldNameOfLabel(row->GetName()), { rates }), MB_OK | MB_ICONEXCLAMATION);
}

// Whether the text is a whole number that one of the row's options is.
bool IsOfferedNumber(const CMFCPropertyGridProperty* row, const CString& text)
{
    long long value = 0;
    if (!ParseWholeNumber(text, value))
        return false;
    for (int i = 0; i < row->GetOptionCount(); ++i) {
        long long offered = 0;
        if (ParseWholeNumber(row->GetOption(i), offered) && offered == value)
            return true;
    }
    return false;
}

void RefuseSeconds(CPropertypanel& panel, CDornelDoc& doc, CMFCPropertyGridProperty* row, double low, double high)
{
    PutBack(panel, row);
    const CString text = doc.Host().GetLangText(L"HINT", kHintSecondsRange);
    AfxMessageBox(SecondsRangeMessage(text, FieldNameOfLabel(row->GetName()), low, high), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void CPropertypanel::OnPropertyChanged(CMFCPropertyGridProperty* prop)
{
    CDornelDoc* doc = GetDornelDoc();
    if (doc == nullptr || prop == nullptr)
        return;
    if (!ShowsPageOf(prop)) {
        // A row of a page that shows no node of the project any more: the
        // edit reaches nothing (the node may be gone) and the row is put back.
        prop->ResetOriginalValue();
        if (auto* check = dynamic_cast<QvCheckedProperty*>(prop))
            check->SetChecked(!check->IsChecked());
        return;
    }
    const int id = static_cast<int>(prop->GetData());
    const CString text = RowText(prop);
    const int number = LeadingNumber(text);
    // Number rows take a number and nothing else ("12abc" is no number).
    long long whole = 0;
    const bool isWhole = ParseWholeNumber(text, whole);
    auto within = [&](long long low, long long high) { return isWhole && whole >= low && whole <= high; };
    auto checkState = [prop]() {
        auto* check = dynamic_cast<QvCheckedProperty*>(prop);
        return check != nullptr ? check->IsChecked() : FALSE;
    };
    // The view of the current view node in the current segment, or null.
    auto currentView = [doc](QvSegmentGourp** segmentOut) -> ProgramView* {
        const int n = doc->m_currentSegment;
        if (n < 1 || n > doc->m_segments.GetSize() || doc->m_pCurrentViewNode == nullptr)
            return nullptr;
        QvSegmentGourp* segment = doc->GetSegment(n - 1);
        if (segmentOut != nullptr)
            *segmentOut = segment;
        return CDornelDoc::GetSegmentView(doc->m_pCurrentViewNode->m_index - 1, segment);
    };
    const ProjSet* active = doc->GetActiveProjSet();
    // The view rows edit a view of the project: its size bounds them, also
    // while an open editor has made its preview list the active one.
    const ProjSet& project = doc->m_projectSettings;

    switch (id) {
    case PROP_PROJECT_WIDTH:
    case PROP_PROJECT_HEIGHT:
        if (!within(1, kMaxProjectSide))
            RefuseNumber(*this, *doc, prop, 1, kMaxProjectSide);
        else if (doc->OnProjectPropertyChanged(id, text) == 0)
            PutBack(*this, prop); // the document said why
        break;
    case PROP_FRAME_RATE:
        if (!IsOfferedNumber(prop, text))
            RefuseRate(*this, *doc, prop);
        else if (doc->OnProjectPropertyChanged(id, WholeNumberText(whole)) == 0)
            PutBack(*this, prop); // the document said why
        break;
    case PROP_DOT_STYLE:
        doc->OnProjectPropertyChanged(id, text);
        break;
    case PROP_BACKGROUND_IMAGE:
        if (text.Find(L'\\', 1) > 0) {
            prop->SetValue(COleVariant(text.Mid(text.ReverseFind(L'\\') + 1)));
            doc->OnProjectPropertyChanged(id, text);
        } else if (text.IsEmpty()) {
            doc->OnProjectPropertyChanged(id, text);
        }
        break;
    case PROP_PLAYED_FRAMES:
        if (within(0, active->m_totalFrames))
            doc->OnProjectPropertyChanged(id, text);
        else
            RefuseNumber(*this, *doc, prop, 0, active->m_totalFrames);
        break;
    case PROP_WIRING_MASK:
        doc->OnProjectPropertyChanged(id, text, checkState());
        break;
    case PROP_SEGMENT_NAME:
    case PROP_VIEW_NAME:
    case PROP_PROGRAM_NAME:
        if (text.IsEmpty())
            PutBack(*this, prop);
        else
            doc->SetNodeName(id == PROP_SEGMENT_NAME ? 0 : id == PROP_VIEW_NAME ? 1 : 2, text);
        break;
    case PROP_FOUR_COLOR: {
        const int index = OptionIndex(prop, text);
        m_whiteValue->Enable(FALSE);
        if (index == prop->GetOptionCount() - 1)
            m_whiteValue->Enable(TRUE);
        doc->OnSegmentPropertyChanged(id, index, text);
        break;
    }
    case PROP_WHITE_VALUE:
        if (within(0, 255))
            doc->OnSegmentPropertyChanged(id, number, text);
        else
            RefuseNumber(*this, *doc, prop, 0, 255);
        break;
    case PROP_START_FRAME:
    case PROP_END_FRAME: {
        Program* program = doc->m_pSelectedProgram;
        if (program == nullptr) {
            PutBack(*this, prop);
            break;
        }
        // Up to the present end frame; an earlier start plays more frames,
        // as many as the project has room for.
        long long low = 1;
        if (id == PROP_START_FRAME)
            low = std::max(low, program->m_endFrame + 1LL - doc->MaxProgramFrames(program));
        if (!within(low, program->m_endFrame)) {
            RefuseNumber(*this, *doc, prop, low, program->m_endFrame);
            break;
        }
        doc->OnProgramPropertyChanged(static_cast<int>(m_segmentGroup->GetData()), id, text);
        break;
    }
    case PROP_H_TILES:
    case PROP_V_TILES:
        doc->OnProgramPropertyChanged(static_cast<int>(m_segmentGroup->GetData()), id, text);
        break;
    case PROP_START_SPEED:
    case PROP_END_SPEED:
        if (doc->OnProgramPropertyChanged(static_cast<int>(m_segmentGroup->GetData()), id, text) == 0)
            PutBack(*this, prop);
        break;
    case PROP_VIEW_X:
    case PROP_VIEW_WIDTH:
        if (within(0, project.m_width))
            doc->OnViewPropertyChanged(id, number);
        else
            RefuseNumber(*this, *doc, prop, 0, project.m_width);
        break;
    case PROP_VIEW_Y:
    case PROP_VIEW_HEIGHT:
        if (within(0, project.m_height))
            doc->OnViewPropertyChanged(id, number);
        else
            RefuseNumber(*this, *doc, prop, 0, project.m_height);
        break;
    case PROP_FULL_SIZE: {
        ProgramView* view = currentView(nullptr);
        if (view == nullptr)
            break;
        if (ViewFillsProject(view->m_projectRect, project)) {
            PutBack(*this, prop);
            m_fullSize->SetChecked(TRUE);
        } else {
            doc->OnViewPropertyChanged(id, checkState());
        }
        break;
    }
    case PROP_BRIGHTNESS:
        if (within(0, 100)) {
            doc->OnViewPropertyChanged(id, number);
        } else {
            RefuseNumber(*this, *doc, prop, 0, 100);
            doc->OnViewPropertyChanged(id, LeadingNumber(RowText(prop)));
        }
        break;
    case PROP_TIME_BASE:
        if (doc->OnViewPropertyChanged(id, checkState()) == 0) {
            // Refused: the box shows the mark the view keeps.
            PutBack(*this, prop);
            const ProgramView* view = currentView(nullptr);
            m_timeBase->SetChecked(view != nullptr && view->m_timeBase != 0);
        }
        break;
    case PROP_SHOW_TIME: {
        double seconds = 0.0;
        QvSegmentGourp* segment = nullptr;
        const ProgramView* view = currentView(&segment);
        ViewTiming timing = view != nullptr ? TimingOfView(*view) : ViewTiming();
        timing.loopPlay = 1;
        timing.repeatCount = 0;
        const bool number = ParseRealNumber(text, seconds) && seconds >= 0.0;
        timing.showTime = seconds;
        if (!number || (view != nullptr && !doc->ViewTimingFits(segment, view, timing))) {
            RefuseSeconds(*this, *doc, prop, 0.0, view != nullptr ? doc->MaxViewShowTime(segment, view) : 0.0);
            break;
        }
        m_playCount->SetValue(COleVariant(LoopText()));
        doc->SetViewRepeatCount(0);
        if (doc->OnViewPropertyChanged(id, 0, static_cast<float>(seconds)) == 0)
            PutBack(*this, prop);
        break;
    }
    case PROP_VIEW_BACKGROUND:
        doc->SetViewTransparentMode(OptionIndex(prop, text));
        break;
    case PROP_TRANSPARENCY:
        if (!within(0, 255)) {
            RefuseNumber(*this, *doc, prop, 0, 255);
        } else if (number == 0) {
            prop->SetValue(COleVariant(L"0"));
            doc->SetViewTransparency(0);
        } else {
            doc->SetViewTransparency(static_cast<BYTE>(number));
        }
        break;
    case PROP_LOCK: {
        const BOOL locked = checkState();
        CMFCPropertyGridProperty* rows[] = { m_viewX, m_viewY, m_viewWidth, m_viewHeight };
        for (CMFCPropertyGridProperty* row : rows)
            row->AllowEdit(!locked);
        doc->SetViewAreaLocked(static_cast<BYTE>(locked ? 1 : 0));
        break;
    }
    case PROP_PLAY_COUNT: {
        QvSegmentGourp* segment = nullptr;
        ProgramView* view = currentView(&segment);
        // Looping is 0; a count may not make the view longer than the
        // project has room for.
        const long long most
            = std::min<long long>(view != nullptr ? doc->MaxViewRepeatCount(segment, view) : INT_MAX, INT_MAX);
        if (!IsLoopText(text) && (!isWhole || whole > most)) {
            RefuseNumber(*this, *doc, prop, 0, most);
            break;
        }
        const int count = isWhole ? static_cast<int>(std::max<long long>(whole, INT_MIN)) : 0;
        if (count == 0)
            prop->SetValue(COleVariant(LoopText()));
        doc->SetViewRepeatCount(count);
        m_showTime->SetValue(COleVariant(L"0"));
        if (view != nullptr)
            doc->SetViewShowTime(segment, view, 0.0);
        break;
    }
    default:
        break;
    }
}
