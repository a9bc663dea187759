// The scan-line editor.
#include "dlg_scan_line.h"

#include "color_effect_values.h"
#include "program_color_effect.h"
#include "show_messages.h"

namespace {

// The order matches styles 21 to 24: ApplyControls stores 21 plus the selected index, and
// OnInitDialog maps a style back by subtracting 21.
constexpr LPCWSTR kDirections[] = { L"水平向右扫描", L"垂直向下扫描", L"水平向左扫描", L"垂直向上扫描" };
// Each text begins with its speed number, which ApplyControls reads as the zoom factor.
constexpr LPCWSTR kScanSpeeds[] = { L"0.10x", L"0.20x", L"0.50x", L"1.00x" };
constexpr COLORREF kBackground = RGB(0, 0, 0);
constexpr COLORREF kScanColor = RGB(255, 0, 0);

} // namespace

IMPLEMENT_DYNAMIC(CDlgScanLine, CEffectEditorDialog)

BEGIN_MESSAGE_MAP(CDlgScanLine, CEffectEditorDialog)
ON_BN_CLICKED(IDC_SL_BACK_COLOR, OnControlChanged)
ON_BN_CLICKED(IDC_SL_SCAN_COLOR, OnControlChanged)
ON_CBN_SELCHANGE(IDC_SL_DIRECTION, OnControlChanged)
ON_CBN_SELCHANGE(IDC_SL_SPEED, OnControlChanged)
END_MESSAGE_MAP()

CDlgScanLine::CDlgScanLine()
    : CEffectEditorDialog(IDD_SCAN_LINE_EDITOR, IDD_EDITOR_SCAN_LINE)
{
    auto* effect = new ProgramColorEffect;
    effect->m_programType = PROGRAM_TYPE_COLOR_EFFECT;
    // Style 21 is direction index 0, the default direction OnInitDialog selects.
    effect->m_style = 21;
    effect->m_vTiles = 1;
    effect->m_hTiles = 1;
    effect->m_startSpeed = 1.0f;
    effect->m_endSpeed = 1.0f;
    effect->m_zoomFactor = 1.0f;
    effect->m_fadeInTime = 0;
    effect->m_fadeOutTime = 0;
    effect->m_mirror = 0;
    // One gradient template holds two colours, background first and scan colour second, the order
    // ApplyControls writes them back in.
    auto* colors = new ColorTemplate;
    colors->m_changeMode = ColorTemplate::CHANGE_GRADIENT;
    colors->m_colors.Add(kBackground);
    colors->m_colors.Add(kScanColor);
    effect->m_templates.Add(colors);
    m_pWorkingCopy = effect;
}

CDlgScanLine::~CDlgScanLine()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

ProgramColorEffect* CDlgScanLine::WorkingCopy() const
{
    return static_cast<ProgramColorEffect*>(m_pWorkingCopy);
}

void CDlgScanLine::DoDataExchange(CDataExchange* pDX)
{
    CEffectEditorDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SL_BACK_COLOR, m_backButton);
    DDX_Control(pDX, IDC_SL_SCAN_COLOR, m_scanButton);
    DDX_Control(pDX, IDC_SL_DIRECTION, m_directionBox);
    DDX_Control(pDX, IDC_SL_SPEED, m_speedBox);
}

BOOL CDlgScanLine::OnInitDialog()
{
    CEffectEditorDialog::OnInitDialog();
    // The same "other colour" text serves both colour buttons, with a fixed English text when the
    // language file has none.
    CString otherColours = LangText(L"ITEM_TITLE", 191);
    if (otherColours.IsEmpty())
        otherColours = L"OtherColor";
    m_backButton.SetColor(kBackground);
    m_backButton.EnableOtherButton(otherColours);
    m_scanButton.SetColor(kScanColor);
    m_scanButton.EnableOtherButton(otherColours);
    m_speedBox.ResetContent();
    for (LPCWSTR speed : kScanSpeeds)
        m_speedBox.AddString(speed);
    // Index 3 is "1.00x", matching the constructor's speeds and zoom factor of 1.0.
    m_speedBox.SetCurSel(3);
    m_directionBox.ResetContent();
    for (LPCWSTR direction : kDirections)
        m_directionBox.AddString(direction);
    m_directionBox.SetCurSel(0);

    const int directionKeys[] = { 82, 83, 88, 89 };
    // The four keys relabel the directions in list order.
    LocalizeComboItems(IDC_SL_DIRECTION, L"ITEM_TITLE", directionKeys, 4);
    LocalizeItem(IDC_SL_LABEL_BACK, L"ITEM_TITLE", 84);
    LocalizeItem(IDC_SL_LABEL_SCAN, L"ITEM_TITLE", 85);
    LocalizeItem(IDC_SL_LABEL_DIRECTION, L"ITEM_TITLE", 86);
    LocalizeItem(IDC_SL_LABEL_SPEED, L"ITEM_TITLE", 87);
    LocalizeItem(IDC_SL_GROUP_COLORS, L"ITEM_TITLE", 90);
    LocalizeItem(IDC_SL_GROUP_MOTION, L"ITEM_TITLE", 91);
    // The caption and the buttons speak the user's language like the labels.
    LocalizeItem(0, L"KVMENU", 75);
    LocalizeItem(IDOK, L"ITEM_TITLE", 33);
    LocalizeItem(IDCANCEL, L"ITEM_TITLE", 34);

    if (m_editMode != 0 && m_pEditedProgram != nullptr) {
        const auto* program = static_cast<const ProgramColorEffect*>(m_pEditedProgram);
        // A program without a two-colour first template keeps the defaults
        // for the colours it lacks.
        if (program->m_templates.GetSize() > 0) {
            const ColorList& colors = program->m_templates.GetAt(0)->m_colors;
            if (colors.GetSize() > 0)
                m_backButton.SetColor(colors.GetAt(0));
            if (colors.GetSize() > 1)
                m_scanButton.SetColor(colors.GetAt(1));
        }
        // A style outside 21 to 24 keeps the first direction selected.
        if (program->m_style >= 21 && program->m_style <= 24)
            m_directionBox.SetCurSel(program->m_style - 21);
        CString speed;
        // A zoom factor of 0.5 gives "0.50x", which selects the list item beginning with that
        // text.
        speed.Format(L"%.2fx", static_cast<double>(program->m_zoomFactor));
        SelectComboPrefix(m_speedBox, speed);
    }

    MakePreviewSegment();
    // The working copy is filled from the controls before playback starts, so the first preview
    // already shows them.
    ApplyControls();
    if (m_pDoc != nullptr)
        m_pDoc->OnPlay();
    return TRUE;
}

void CDlgScanLine::ApplyControls()
{
    ProgramColorEffect* effect = WorkingCopy();
    // A working copy without templates gets a fresh one, so the template at index 0 below exists.
    if (effect->m_templates.GetSize() == 0)
        effect->m_templates.Add(new ColorTemplate);
    ColorList& colors = effect->m_templates.GetAt(0)->m_colors;
    // Exactly two colours are kept; any further colour of the template is dropped.
    colors.SetSize(2);
    colors.SetAt(0, m_backButton.GetColor());
    colors.SetAt(1, m_scanButton.GetColor());

    CString speedText;
    const int speedIndex = m_speedBox.GetCurSel();
    if (speedIndex >= 0)
        m_speedBox.GetLBText(speedIndex, speedText);
    // With no speed selected the text stays empty when it is read.
    const double speed = NumberBeforeUnit(speedText);
    effect->m_zoomFactor = static_cast<float>(speed);

    // No selected direction counts as index 0.
    const int direction = m_directionBox.GetCurSel() >= 0 ? m_directionBox.GetCurSel() : 0;
    const int width = m_pDoc != nullptr ? m_pDoc->m_projectSettings.m_width : 200;
    const int height = m_pDoc != nullptr ? m_pDoc->m_projectSettings.m_height : 50;
    effect->m_style = 21 + direction;
    // Even indices (0 and 2) cross the width and odd ones (1 and 3) the height. Without a document
    // 200 by 50 is used, so direction 1 then crosses 50 pixels.
    const int travel = direction % 2 == 0 ? width : height;
    effect->m_orgFrames = ScanLineFrames(travel, speed);
    effect->m_startFrame = 1;
    effect->m_endFrame = effect->m_orgFrames;
    SetPreviewFrames(effect->m_orgFrames);
}

void CDlgScanLine::OnControlChanged()
{
    ApplyControls();
    RestartPreview();
}

void CDlgScanLine::OnOK()
{
    // The preview is stopped before the last apply, and it stays stopped whether or not OK is
    // refused.
    StopPreview();
    ApplyControls();
    // A slower line crosses in more frames than the project may have room
    // for: the speed is what the user changes then.
    if (RefuseTooLongForProject(IDC_SL_SPEED))
        return;
    HandOver();
    EndAndNotify(IDOK);
}

void CDlgScanLine::OnCancel()
{
    StopPreview();
    EndAndNotify(IDCANCEL);
}
