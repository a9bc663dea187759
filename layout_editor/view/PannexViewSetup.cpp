// The view's project set-up: the project settings dialog at the start of a
// new layout and from the project settings command, the light-box set-up,
// and the project information command.
#include "PannexView.h"

#include "ArrangePointGrid.h"
#include "BarDlg.h"
#include "ControllerType.h"
#include "EditorSettings.h"
#include "LampSelectDlgs.h"
#include "LampTypeList.h"
#include "LayoutFile.h"
#include "LayoutFolders.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "MainFrm.h"
#include "ProjInfoDlg.h"
#include "ProjectSetup.h"
#include "fw_langtext.h"
#include "fw_uihost.h"

void CPannexView::OnProjectInfo()
{
    CProjInfoDlg dlg(this);
    dlg.DoModal();
}

void CPannexView::OnProjectSettings()
{
    if (LayoutLock)
        return;
    SetupProject(true);
}

namespace {

// The ports and channels of a controller type; LAYOUT 171 when it names no
// ports.
bool ParseChosenType(const CString& type, ControllerTypeValues& values)
{
    values = ParseControllerType(type, GetLangText(L"LAYOUT", 169), GetLangText(L"LAYOUT", 170));
    if (!values.ok)
        ShowSolvaneMessage(171);
    return values.ok;
}

// The controller type in this language's words, also when it was saved by
// the editor in another of its languages.
CString ControllerTypeInLanguage(const CString& type)
{
    const ControllerTypeWords words { GetLangText(L"LAYOUT", 169), GetLangText(L"LAYOUT", 170) };
    std::vector<ControllerTypeWords> others;
    // English, Simplified and Traditional Chinese, French.
    for (int language : { 1, 2, 3, 4 }) {
        const CString file = GetLanguageIniPath(language);
        others.push_back({ AfxReadLangText(file, L"LAYOUT", 169), AfxReadLangText(file, L"LAYOUT", 170) });
    }
    return RewordControllerType(type, words, others);
}

void ResizeOverview()
{
    if (CMainFrame* frame = GetPannexFrame())
        frame->OnLayoutLoaded();
}

// Marks the start's settings dialog open for its lifetime.
class CStartSetupOpen {
public:
    CStartSetupOpen(bool& flag, bool start)
        : m_flag(flag)
        , m_before(flag)
    {
        m_flag = m_flag || start;
    }
    ~CStartSetupOpen() { m_flag = m_before; }
    CStartSetupOpen(const CStartSetupOpen&) = delete;
    CStartSetupOpen& operator=(const CStartSetupOpen&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

// Lowering the controllers' ports removes the last ports with their lamps
// (the list panel's Set count asks the same); a new grid size, the other
// align-to-grid setting or added ports end the history.
constexpr int kDropPortsQuestion = 1115;
constexpr int kSettingsEndHistoryQuestion = 1117;

} // namespace

bool CPannexView::SetupProject(bool fromCommand)
{
    CLayoutData* model = GetModel();
    if (model == nullptr)
        return false;
    if (m_controllerTypes.IsEmpty())
        FillDefaultControllerTypes(m_controllerTypes, GetLangText(L"LAYOUT", 169), GetLangText(L"LAYOUT", 170));
    CProjSetDlg& dlg = m_projSetDlg;
    dlg.m_nWidth = LayoutWidth;
    dlg.m_nHeight = LayoutHeight;
    dlg.m_bShowGrid = m_settings.m_showGrid;
    dlg.m_bOverlap = m_settings.m_allowOverlap;
    dlg.m_bAllowMax = m_settings.m_allowMaxLamps;
    dlg.m_bAlignToGrid = AlignToGrid;
    dlg.m_controllerTypes.Copy(m_controllerTypes);
    dlg.m_strControllerType = ControllerTypeInLanguage(m_settings.m_controllerModel);
    dlg.m_lampFormats.Copy(LampTypeList);
    dlg.m_strLampFormat = m_settings.m_lampFormat;
    dlg.m_nControllers = std::max(m_settings.m_controllerCount, 1);
    dlg.m_bShowXY = m_settings.m_showXY;
    dlg.m_bRandomColours = m_settings.m_randomColours;
    dlg.m_crColour = m_settings.m_swatchColour;
    dlg.m_bDoubleSided = m_settings.m_doubleSided;
    dlg.m_nDataOffset = m_settings.m_dataOffset;
    dlg.m_bWireDirectly = WireSelectedPortDirectly;
    dlg.m_bManualTracing = ManualTracing;
    dlg.m_bScaleToPage = 0;
    dlg.m_bNewLampFormat = false;
    dlg.m_bFromCommand = fromCommand;
    dlg.m_nControllerEntries = static_cast<int>(m_settings.m_controllers.GetSize());
    dlg.m_lampsExtent = model->GetLampsExtent();
    dlg.m_pLayout = model;

    bool newFormat = false;
    const CString formatBefore = m_settings.m_lampFormat;
    // What the file would hold before: OK with nothing changed leaves the
    // modified mark as it was.
    const std::uint64_t fileBefore = fromCommand ? LayoutFileDigest(*model, m_settings) : 0;
    INT_PTR answer = IDCANCEL;
    {
        const CStartSetupOpen open(m_startSetupOpen, !fromCommand);
        answer = dlg.DoModal();
    }
    if (answer == IDOK && fromCommand && !AgreeToSettingsChange(*model, dlg)) {
        ResizeOverview();
        return false;
    }
    if (answer == IDOK) {
        // The dialog's OK checked every value. The ports go first: they are
        // all that could still refuse, and then nothing has changed yet.
        if (!SetUpPortsOfType(*model, dlg.m_strControllerType, dlg.m_strLampFormat, dlg.m_lampFormats,
                dlg.m_bAllowMax != 0, dlg.m_nControllers, fromCommand)) {
            ResizeOverview();
            return false;
        }
        m_scaleToPage = dlg.m_bScaleToPage;
        ResizeLayout(dlg.m_nWidth, dlg.m_nHeight);
        // The history's moves were made with the other setting: undone with
        // this one they would take the cells from the other description.
        if ((AlignToGrid != 0) != (dlg.m_bAlignToGrid != 0))
            model->ClearUndoHistory();
        AlignToGrid = dlg.m_bAlignToGrid;
        m_settings.m_showGrid = dlg.m_bShowGrid;
        m_settings.m_allowOverlap = dlg.m_bOverlap;
        m_settings.m_allowMaxLamps = dlg.m_bAllowMax;
        m_settings.m_controllerModel = dlg.m_strControllerType;
        LampTypeList.Copy(dlg.m_lampFormats);
        m_settings.m_lampFormat = dlg.m_strLampFormat;
        m_settings.m_showXY = dlg.m_bShowXY;
        m_settings.m_randomColours = dlg.m_bRandomColours;
        m_settings.m_swatchColour = dlg.m_crColour;
        m_settings.m_doubleSided = dlg.m_bDoubleSided;
        m_settings.m_dataOffset = dlg.m_nDataOffset;
        WireSelectedPortDirectly = dlg.m_bWireDirectly;
        ManualTracing = dlg.m_bManualTracing;
        model->m_width = dlg.m_nWidth;
        model->m_height = dlg.m_nHeight;
        // Only a colour order the user changed replaces a lamp format of the
        // ports; the project's own one only joins the list when missing.
        newFormat = dlg.m_bNewLampFormat && dlg.m_strLampFormat != formatBefore;
    } else if (fromCommand) {
        ResizeOverview();
        return false;
    } else {
        // A new layout cannot stay without controllers: Cancel at the start
        // sets it up with the settings the dialog was opened with.
        m_startSetupCancelled = true;
        model->m_width = LayoutWidth;
        model->m_height = LayoutHeight;
        if (!SetUpPortsOfType(*model, m_settings.m_controllerModel, m_settings.m_lampFormat, LampTypeList,
                m_settings.m_allowMaxLamps != 0, dlg.m_nControllers, false))
            return false;
    }

    if (fromCommand) {
        FindOverlapCells();
        if (newFormat && LampTypeList.GetSize() == 2) {
            ReplacePortLampFormat(*model, LampTypeList, -1, 1);
        } else if (newFormat) {
            ShowSolvaneMessage(172);
            CSelectLightBarDlg select(this);
            select.m_nSelected = 0;
            if (select.DoModal() == IDOK)
                ReplacePortLampFormat(
                    *model, LampTypeList, select.m_nSelected, static_cast<int>(LampTypeList.GetSize()) - 1);
        }
    }
    // A re-configured layout needs saving; a new one has nothing to save
    // yet, so closing it untouched asks nothing (as after File New).
    FinishSetup(*model, fromCommand, fileBefore);
    return true;
}

bool CPannexView::AgreeToSettingsChange(CLayoutData& model, const CProjSetDlg& dlg)
{
    const ControllerTypeValues type
        = ParseControllerType(dlg.m_strControllerType, GetLangText(L"LAYOUT", 169), GetLangText(L"LAYOUT", 170));
    // A type that does not parse is refused by the set-up, which changes
    // nothing then.
    if (!type.ok)
        return true;
    PortSetup setup;
    setup.portsPerController = type.ports;
    setup.controllersUsed = dlg.m_nControllers;
    const int existing = model.GetPortCount();
    const int controllers
        = PlannedControllers(existing, static_cast<int>(m_settings.m_controllers.GetSize()), setup, true);
    if (controllers == 0)
        return true;
    const int wanted = type.ports * controllers;
    const bool steps = model.GetStepCount() > 0;
    if (wanted < existing) {
        bool lamps = false;
        for (int p = wanted; p < existing && !lamps; ++p)
            lamps = model.GetPort(p).GetCount() > 0;
        if (!lamps && !steps)
            return true;
        return AskToEndHistory(model, kDropPortsQuestion);
    }
    const bool endsHistory = wanted > existing || dlg.m_nWidth != model.m_width || dlg.m_nHeight != model.m_height
        || (AlignToGrid != 0) != (dlg.m_bAlignToGrid != 0);
    return !endsHistory || !steps || AskToEndHistory(model, kSettingsEndHistoryQuestion);
}

bool CPannexView::AskToEndHistory(CLayoutData& model, int question)
{
    if (AfxGetUiHost().MessageBox(
            GetSafeHwnd(), GetLangText(L"LAYOUT", question), GetLangText(L"LAYOUT", 162), MB_YESNO)
        != IDYES)
        return false;
    model.ClearUndoHistory();
    return true;
}

bool CPannexView::SetUpPortsOfType(CLayoutData& model, const CString& typeText, const CString& lampFormat,
    const CStringArray& formats, bool allowMax, int controllers, bool fromCommand)
{
    ControllerTypeValues type;
    if (!ParseChosenType(typeText, type))
        return false;
    PortSetup setup;
    setup.portsPerController = type.ports;
    setup.controllersUsed = controllers;
    setup.pointsPerPort = PointsPerPort(type.channels, lampFormat, allowMax);
    setup.lampFormat = lampFormat;
    setup.formatIndex = LampFormatIndex(formats, lampFormat);
    if (!SetUpProjectPorts(model, m_settings, setup, fromCommand))
        return false;
    m_settings.m_portsPerController = type.ports;
    m_settings.m_channelsPerPort = type.channels;
    m_settings.m_lampsPerPort = setup.pointsPerPort;
    return true;
}

void CPannexView::KeepCurrentPortInLayout()
{
    const CLayoutData* model = GetModel();
    if (model != nullptr && !model->IsValidPort(m_currentPort))
        m_currentPort = 0;
}

void CPannexView::FinishSetup(CLayoutData& model, bool modified, std::uint64_t fileBefore)
{
    KeepCurrentPortInLayout();
    model.RebuildUsedPorts();
    ResizeOverview();
    SetEditMode(0);
    if (m_settings.m_randomColours)
        AssignRandomPortColours(model);
    // The coordinate tip goes when the project no longer asks for it (mouse
    // moves show it again when it does).
    if (!m_settings.m_showXY)
        UpdateCoordinateTip(CPoint(0, 0));
    if (!modified)
        model.SetModified(false);
    else if (fileBefore == 0 || LayoutFileDigest(model, m_settings) != fileBefore)
        model.SetModified(true);
}

bool CPannexView::SetupLightBoxProject()
{
    CLayoutData* model = GetModel();
    if (model == nullptr)
        return false;
    if (m_controllerTypes.IsEmpty())
        FillDefaultControllerTypes(m_controllerTypes, GetLangText(L"LAYOUT", 169), GetLangText(L"LAYOUT", 170));
    CProjLightBoxDlg& dlg = m_lightBoxDlg;
    dlg.m_controllerTypes.Copy(m_controllerTypes);
    dlg.m_strControllerType = ControllerTypeInLanguage(m_settings.m_controllerModel);
    dlg.m_lampFormats.Copy(LampTypeList);
    dlg.m_strLampFormat = m_settings.m_lampFormat;
    INT_PTR answer = IDCANCEL;
    {
        const CStartSetupOpen open(m_startSetupOpen, true);
        answer = dlg.DoModal();
    }
    if (answer != IDOK) {
        m_startSetupCancelled = true;
        // Started in light-box mode, the layout still needs its
        // controllers: one of the chosen type, as a new layout gets them.
        model->m_width = LayoutWidth;
        model->m_height = LayoutHeight;
        if (!SetUpPortsOfType(*model, m_settings.m_controllerModel, m_settings.m_lampFormat, LampTypeList,
                m_settings.m_allowMaxLamps != 0, 1, false))
            return false;
        FinishSetup(*model, false);
        return false;
    }
    // The dialog's OK checked the values; the ports go first, as in the
    // project settings, so that a refusal changes nothing.
    ControllerTypeValues type;
    if (!ParseChosenType(dlg.m_strControllerType, type))
        return false;
    const LightBoxValues& v = dlg.m_values;
    const LightBoxPlan plan = PlanLightBox(v, type.ports);
    if (!SetUpPortsOfType(*model, dlg.m_strControllerType, dlg.m_strLampFormat, dlg.m_lampFormats,
            m_settings.m_allowMaxLamps != 0, plan.controllers, false))
        return false;
    m_settings.m_controllerModel = dlg.m_strControllerType;
    LampTypeList.Copy(dlg.m_lampFormats);
    m_settings.m_lampFormat = dlg.m_strLampFormat;

    // One grid cell a millimetre of the canvas.
    m_scaleToPage = 0;
    ResizeLayout(v.width, v.height);
    model->m_width = v.width;
    model->m_height = v.height;

    // One port's grid, dropped port after port in the style's direction.
    if (CBarDlg* panel = GetListPanel()) {
        panel->m_nArrangeStyle = v.style;
        panel->m_bArrangeZ = v.z;
        panel->m_bArrangeFlip = v.flip;
        panel->m_nArrangeRows = plan.gridRows;
        panel->m_nArrangeColumns = plan.gridColumns;
        panel->m_nArrangeColumnGap = v.columnSpacing;
        panel->m_nArrangeRowGap = v.rowSpacing;
        panel->m_bArrangeNextPorts = 1;
        panel->m_bArrangeNextControllers = 1;
    }
    m_currentPort = 0;
    if (ArrangePointGrid(
            *model, plan.gridRows, 0, v.style, v.z, v.flip, plan.gridColumns, v.columnSpacing, v.rowSpacing)) {
        GridDropOptions options;
        options.style = v.style;
        options.columnGap = v.columnSpacing;
        options.rowGap = v.rowSpacing;
        options.repeat = true;
        options.toEnd = true;
        DropTemplate(false, plan.drop, options);
    }
    model->ClearFloatingPoints();
    // Lamps past the grid's last row or column go: those of a last port
    // that runs past it, and any that ports beyond the needed ones got.
    if (plan.hasTrim) {
        model->ClearSelection();
        const CRect& r = plan.trim;
        if (SelectPointsInRect(CRect(r.left, r.top, r.right + 1, r.bottom + 1), *model) > 0)
            model->DeleteSelection();
    }
    for (int p = plan.portsNeeded; p < model->GetPortCount(); ++p)
        model->GetPort(p).ClearPoints();
    model->ClearSelection();
    model->ClearUndoHistory();

    // Each cell becomes one lamp diameter; the lamps keep their places.
    m_scaleToPage = 1;
    const CSize grid = LightBoxLayoutSize(v);
    ResizeLayout(grid.cx, grid.cy);
    model->m_width = grid.cx;
    model->m_height = grid.cy;
    FinishSetup(*model, true);
    if (!dlg.m_strPicturePath.IsEmpty())
        LoadBackgroundImage(dlg.m_strPicturePath);
    return true;
}
