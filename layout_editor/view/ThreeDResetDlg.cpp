// The 3-D reset dialog (see ThreeDResetDlg.h).
#include "ThreeDResetDlg.h"

#include <cstdint>

#include <fw_uihost.h>

#include "EditorSettings.h"
#include "LayoutFile.h"
#include "MainFrm.h"
#include "PannexDoc.h"
#include "DialogLabels.h"
#include "LayoutLangText.h"
#include "PannexLabels.h"
#include "PannexView.h"
#include "ThreeDReset.h"

namespace {

CMainFrame* Frame()
{
    // Returns null when the main window is not a CMainFrame, so every caller checks the result.
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

CLayoutData* ActiveModel()
{
    CMainFrame* frame = Frame();
    CPannexDoc* doc = frame != nullptr ? frame->GetPannexDoc() : nullptr;
    return doc != nullptr ? &doc->GetLayout() : nullptr;
}

} // namespace

// Ids in these ranges that the switch does not handle fall to its default case and change nothing.
BEGIN_MESSAGE_MAP(C3DResetDlg, CDialogEx)
ON_COMMAND_RANGE(1056, 1067, OnButton)
ON_COMMAND_RANGE(1075, 1075, OnButton)
ON_COMMAND_RANGE(1077, 1077, OnButton)
END_MESSAGE_MAP()

C3DResetDlg::C3DResetDlg(CWnd* parent)
    : CDialogEx(IDD_3D_RESET, parent)
{
}

void C3DResetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, 1064, m_nRowFrom);
    DDX_Text(pDX, 1065, m_nRowTo);
    DDX_Text(pDX, 1070, m_nShift);
    DDX_Text(pDX, 1071, m_dStepIncrement);
    DDX_Text(pDX, 1072, m_dStretch);
    DDX_Text(pDX, 1074, m_nAngle);
    DDX_Text(pDX, 1076, m_dStartRatio);
    DDX_Text(pDX, 1078, m_dRatioIncrement);
}

BOOL C3DResetDlg::OnInitDialog()
{
    // The rows are set before the base OnInitDialog, whose data exchange copies them into the edit
    // fields.
    m_nRowFrom = 1;
    m_nRowTo = LayoutHeight;
    CDialogEx::OnInitDialog();
    ApplyLayoutLabels(*this,
        { { 2681, 2680 }, { 2682, 2681 }, { 2683, 2682 }, { 1056, 2683 }, { 1057, 2683 }, { 1058, 2684 },
            { 1059, 2684 }, { 1060, 2685 }, { 1061, 2685 }, { 1062, 2686 }, { 1063, 2686 }, { 1066, 2687 },
            { 1067, 2687 }, { 1077, 2687 }, { 1075, 2688 }, { 2684, 2689 }, { 2685, 2679 } });
    CString caption;
    // The caption shows the current layout height, with a fixed fallback text if the language text
    // is missing.
    caption.Format(L"%s = %d", LangTextOr(L"LAYOUT", 2671, L"高").GetString(), LayoutHeight);
    SetWindowText(caption);
    return TRUE;
}

void C3DResetDlg::OnButton(UINT id)
{
    CLayoutData* model = ActiveModel();
    // A failed UpdateData, such as a non-numeric field, leaves the layout untouched.
    if (model == nullptr || !UpdateData(TRUE))
        return;
    CMainFrame* frame = Frame();
    CPannexView* view = frame != nullptr ? frame->GetPannexView() : nullptr;
    // The band corrections are no undo step: they mark the layout when what
    // a save writes changed (a shift by 0 changes nothing).
    const bool compare = view != nullptr && !model->HasChangeOutsideHistory();
    // When the layout already has a change outside the history, or when there is no view, no
    // digest is taken. before stays 0, and the layout is then marked without comparing.
    const std::uint64_t before = compare ? LayoutFileDigest(*model, view->m_settings) : 0;
    bool stretched = false;
    ThreeDReferenceLists& lists = ThreeDReferences;
    switch (id) {
    case 1056:
        // Each side's lower id shifts by -m_nShift and its higher id by +m_nShift.
        ShiftBand(*model, lists.left1, lists.left2, m_nRowFrom, m_nRowTo, -m_nShift);
        break;
    case 1058:
        ShiftBand(*model, lists.left1, lists.left2, m_nRowFrom, m_nRowTo, m_nShift);
        break;
    case 1057:
        ShiftBand(*model, lists.right1, lists.right2, m_nRowFrom, m_nRowTo, -m_nShift);
        break;
    case 1059:
        ShiftBand(*model, lists.right1, lists.right2, m_nRowFrom, m_nRowTo, m_nShift);
        break;
    case 1060:
    case 1062:
        StretchBand(*model, lists.left1, lists.left2, m_nRowFrom, m_nRowTo, m_dStretch, id == 1062);
        break;
    case 1061:
    case 1063:
        StretchBand(*model, lists.right1, lists.right2, m_nRowFrom, m_nRowTo, m_dStretch, id == 1063);
        break;
    case 1066:
        StepStretchBand(*model, lists.left1, lists.left2, m_nRowFrom, m_nRowTo, m_dStepIncrement);
        break;
    case 1067:
        StepStretchBand(*model, lists.right1, lists.right2, m_nRowFrom, m_nRowTo, m_dStepIncrement);
        break;
    case 1075:
    case 1077: {
        const int height = id == 1075
            ? VerticalProportionalStretch(*model, LayoutWidth, LayoutHeight, m_nRowFrom, m_nRowTo, m_nAngle)
            : VerticalStepStretch(
                *model, LayoutWidth, LayoutHeight, m_nRowFrom, m_nRowTo, m_dStartRatio, m_dRatioIncrement);
        // When the grid is too large, nothing moved, so neither the modified flag nor a redraw is
        // needed.
        if (height == kStretchGridTooLarge) {
            // Nothing moved: the message names the largest grid.
            AfxGetUiHost().MessageBox(m_hWnd, LargestGridText(1097), L"Solvane", MB_OK);
            return;
        }
        // The new height is stored only when a positive height comes back.
        if (height > 0)
            LayoutHeight = height;
        // The stretch is an undo step of its own (or marks the layout
        // itself when its step found no memory).
        stretched = true;
        break;
    }
    default:
        return;
    }
    // A shift by 0 leaves the digest equal to before, so the layout is not marked modified. The
    // stretches skip this check.
    if (!stretched && (before == 0 || LayoutFileDigest(*model, view->m_settings) != before))
        model->SetModified(true);
    if (view != nullptr)
        view->Redraw();
}

void C3DResetDlg::ApplyPresetStretch()
{
    CLayoutData* model = ActiveModel();
    if (model == nullptr)
        return;
    m_dStepIncrement = 0.0037;
    m_nRowFrom = 1;
    m_nRowTo = 1028;
    ::ApplyPresetStretch(*model, ThreeDReferences);
    m_nShift = 635;
}
