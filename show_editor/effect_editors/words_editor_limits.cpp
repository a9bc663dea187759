// The colourful-text editor's fields that decide how long the text plays:
// the repeat count and the three time boxes, typed into or chosen. A change
// that would make the program longer than the project can take is refused
// at the field: the field gets its last accepted text back and a message in
// the user's language says which numbers it takes.
#include "dlg_color_full_words.h"

#include "frame_limits.h"
#include "program_colorful_words.h"
#include "words_editor_values.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kWordsTimeBoxes[] = { IDC_CW_ENTER_TIME, IDC_CW_SHOW_TIME, IDC_CW_LEAVE_TIME };
constexpr int kTimeLabels[] = { IDC_CW_ENTER_TIME_LABEL, IDC_CW_SHOW_TIME_LABEL, IDC_CW_LEAVE_TIME_LABEL };

int TimeBoxIndex(int id)
{
    for (int i = 0; i < 3; ++i)
        if (kWordsTimeBoxes[i] == id)
            return i;
    return -1;
}

} // namespace

LRESULT CDlgColorFullWords::OnApplyTimeText(WPARAM id, LPARAM)
{
    if (id < IDC_CW_ENTER_TIME || id > IDC_CW_LEAVE_TIME)
        return 0;
    CString& pending = m_pendingTimeText[id - IDC_CW_ENTER_TIME];
    if (pending.IsEmpty())
        return 0;
    SetDlgItemText(static_cast<int>(id), pending);
    pending.Empty();
    m_timeTyped[id - IDC_CW_ENTER_TIME] = false;
    RebuildWithinLimit(static_cast<int>(id));
    return 0;
}

void CDlgColorFullWords::OnTimeTyped(UINT id)
{
    // The typed number counts at once; its text is tidied when the box is
    // left, so the caret is never moved while the user types.
    m_timeTyped[id - IDC_CW_ENTER_TIME] = true;
    RebuildWithinLimit(static_cast<int>(id));
}

void CDlgColorFullWords::OnTimeLeft(UINT id)
{
    if (!m_timeTyped[id - IDC_CW_ENTER_TIME])
        return;
    m_timeTyped[id - IDC_CW_ENTER_TIME] = false;
    CString typed;
    GetDlgItemText(static_cast<int>(id), typed);
    SetDlgItemText(static_cast<int>(id), TypedTimeText(LeadingNumber(typed)));
    RebuildWithinLimit(static_cast<int>(id));
}

void CDlgColorFullWords::OnRepeatChanged()
{
    CString text;
    GetDlgItemText(IDC_CW_REPEAT, text);
    long long count = 0;
    if (!ParseWholeNumber(text, count) || count < 1) {
        // Setting the text raises this notice again, which then rebuilds.
        SetDlgItemText(IDC_CW_REPEAT, L"1");
        return;
    }
    RebuildWithinLimit(IDC_CW_REPEAT);
}

void CDlgColorFullWords::AcceptFieldTexts()
{
    GetDlgItemText(IDC_CW_REPEAT, m_acceptedRepeat);
    for (int i = 0; i < 3; ++i)
        GetDlgItemText(kWordsTimeBoxes[i], m_acceptedTime[i]);
}

void CDlgColorFullWords::RebuildWithinLimit(int id)
{
    if (m_loading)
        return;
    const BOOL previewable = BuildWordsProgram();
    if (m_playedFrames > ProgramRoom()) {
        RefuseField(id);
        return;
    }
    AcceptFieldTexts();
    if (previewable)
        RestartPreview();
}

CString CDlgColorFullWords::FieldLimitMessage(int id) const
{
    const ProgramColorFulWords* words = WorkingCopy();
    const long long most = ProgramRoom();
    const long long pass = std::max(m_passFrames, 0LL);
    const long long repeat = std::max(words->m_wordRepeatCount, 1);
    // The repeat count is what a refused OK points at too; when even one
    // pass is too long, the show time is what must shrink.
    int box = TimeBoxIndex(id);
    if (box < 0 && pass > 0 && most / pass >= 1)
        return WholeNumberRangeMessage(LangText(L"HINT", kHintWholeNumberRange), LabelName(IDC_CW_REPEAT_LABEL), 1,
            std::min<long long>(most / pass, INT_MAX));
    if (box < 0)
        box = 1;
    // Frames the other counted boxes take; while the show effect moves left
    // the show time alone counts.
    const bool showAlone = words->m_showWordEffect == 1;
    const long long frames[3] = { words->m_enterFrames, words->m_showWordFrames, words->m_leaveFrames };
    long long others = 0;
    for (int i = 0; i < 3; ++i)
        if (i != box && (!showAlone || i == 1))
            others += frames[i];
    const long long own = std::max(most / repeat - others, 0LL);
    return SecondsRangeMessage(LangText(L"HINT", kHintSecondsRange), LabelName(kTimeLabels[box]), 0.0,
        static_cast<double>(own) / ProjectFrameRate());
}

void CDlgColorFullWords::RefuseField(int id)
{
    // Worded with the values that were refused, shown once the field holds
    // what it held before (so that no notice of the field runs meanwhile).
    const CString message = FieldLimitMessage(id);
    const int box = TimeBoxIndex(id);
    m_loading = true;
    if (box >= 0) {
        SetDlgItemText(id, m_acceptedTime[box]);
        m_timeTyped[box] = false;
        m_pendingTimeText[box].Empty();
    } else {
        SetDlgItemText(IDC_CW_REPEAT, m_acceptedRepeat);
    }
    m_loading = false;
    if (BuildWordsProgram())
        RestartPreview();
    TellAtField(id, message);
}

bool CDlgColorFullWords::RefuseTooLongAtOk()
{
    if (m_playedFrames <= ProgramRoom())
        return false;
    // Another list (the show effect, the direction) made it longer since
    // the fields were accepted: the user shortens it before it is stored.
    TellAtField(IDC_CW_REPEAT, FieldLimitMessage(IDC_CW_REPEAT));
    return true;
}
