// The project information dialog (see ProjInfoDlg.h).
#include "ProjInfoDlg.h"

#include "DialogLabels.h"
#include "EditorSettings.h"
#include "LampTypeList.h"
#include "LayoutLangText.h"
#include "MainFrm.h"
#include "PannexDoc.h"
#include "PannexLabels.h"
#include "PannexView.h"
#include "ProjectInfo.h"

namespace {

// Builds "label: value", taking the label from the LAYOUT text key or the fallback. %lld matches
// the long long value.
CString InfoLine(int key, LPCWSTR fallback, long long value)
{
    CString line;
    line.Format(L"%s: %lld", LangTextOr(L"LAYOUT", key, fallback).GetString(), value);
    return line;
}

} // namespace

CProjInfoDlg::CProjInfoDlg(CWnd* parent)
    : CDialogEx(IDD_PROJECT_INFO, parent)
{
}

void CProjInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    // Without a layout the resource texts stay.
    if (!m_counted)
        return;
    DDX_Text(pDX, IDC_PROJECT_INFO_CONTROLLERS, m_strControllers);
    DDX_Text(pDX, IDC_PROJECT_INFO_LAMPS, m_strLamps);
    DDX_Text(pDX, IDC_PROJECT_INFO_OVERLAPS, m_strOverlaps);
    DDX_Text(pDX, IDC_PROJECT_INFO_CHANNELS, m_strChannels);
    DDX_Text(pDX, IDC_PROJECT_INFO_VACANT, m_strVacant);
}

BOOL CProjInfoDlg::OnInitDialog()
{
    // The counts are made before the base OnInitDialog, because its DoDataExchange writes the five
    // strings only once m_counted is set. Without frame, view or document the controls keep their
    // resource texts.
    CMainFrame* frame = GetPannexFrame();
    CPannexView* view = frame != nullptr ? frame->GetPannexView() : nullptr;
    CPannexDoc* doc = frame != nullptr ? frame->GetPannexDoc() : nullptr;
    if (view != nullptr && doc != nullptr) {
        const ProjectInfoCounts counts = CountProjectInfo(
            doc->GetLayout(), view->GetLayoutSettings().m_controllers, LayoutWidth, LayoutHeight, LampTypeList);
        m_strControllers = InfoLine(178, L"工程中使用的有效控制器个数", counts.controllersInUse);
        m_strLamps = InfoLine(179, L"画布区域内,布置灯具的总点数", counts.lampsOnCanvas);
        m_strOverlaps = InfoLine(180, L"画布区域内,坐标重叠的点数", counts.overlappingCells);
        m_strChannels = InfoLine(181, L"工程中,有效总通道数", counts.totalChannels);
        m_strVacant = InfoLine(182, L"工程中,总的空位通道数", counts.vacantChannels);
        m_counted = true;
    }
    CDialogEx::OnInitDialog();
    // Id 0 is the dialog caption (LAYOUT 31), and the OK button takes TITLE 3.
    static const CtrlLabel labels[] = { { 0, L"LAYOUT", 31 }, { IDOK, L"TITLE", 3 } };
    ApplyLangLabels(*this, labels);
    return TRUE;
}
