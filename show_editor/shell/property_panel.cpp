// The property panel: building the grid and showing the project, segment,
// view and program pages. Edits are checked in property_panel_edit.cpp.
#include "property_panel.h"

#include <cwctype>

#include "dornel_doc.h"
#include "panel_resource.h"
#include "program_color_effect_plus.h"
#include "program_video.h"
#include "show_messages.h"

namespace {

// The frame rates the rate row offers, in ascending order; the row stays free text, so a typed
// rate can be compared with these entries.
const LPCTSTR kFrameRates[]
    = { L"1", L"5", L"10", L"12", L"15", L"18", L"20", L"25", L"30", L"35", L"40", L"45", L"50", L"55", L"60" };
// The option index is the project's layout type: ShowProjectPage shows option m_layoutType of this
// list.
const LPCTSTR kDotStyles[] = { L"0-圆形", L"1-矩形", L"2-横条", L"3-竖条" };
// The option index is the segment's four-colour mode. The last of the ten entries, index 9, is the
// only mode for which ShowSegmentPage enables the white brightness row.
const LPCTSTR kFourColorModes[] = { L"全局", L"无", L"节能模式", L"高亮度模式", L"基本模式", L"白光动画模式",
    L"任性模式", L"基本模式2", L"等灰同亮模式", L"白光固亮模式" };
// The option index is a view's transparent mode.
const LPCTSTR kViewBackgrounds[] = { L"默认", L"背景透明", L"黑色镂空" };
// The entries are written the same way ShowProgramPage formats a speed with "%.2fx"; for example,
// a speed of 0.5 shows as "0.50x", which is also an entry.
const LPCTSTR kSpeeds[] = { L"0.10x", L"0.20x", L"0.33x", L"0.50x", L"0.75x", L"1.00x", L"2.00x", L"3.00x" };
// This is the filter for the background image row's file dialog, given as description and pattern
// parts separated by '|'.
const LPCTSTR kImageFilter = L"Image File(*.JPEG;*.PNG;*.BMP;*.JPG)|*.JPEG;*.PNG;*.BMP;*.JPG;)||";

// MakeRow turns typing off for both ListOnly and ReadOnly. They differ only in whether options are
// given: a ListOnly row is changed by choosing from its list, and a ReadOnly row cannot be changed
// at all.
enum class Editing { FreeText, ListOnly, ReadOnly };

// MakeRow creates a row with its value as a BSTR and stores id as the row's data, which FindRow
// matches. It adds the options in the order given and attaches the row to group, which then owns
// it. When withLabel is set, the row's description repeats its name; otherwise the row has none.
CMFCPropertyGridProperty* MakeRow(CMFCPropertyGridProperty* group, LPCTSTR name, LPCTSTR value, int id, Editing editing,
    bool withLabel, std::initializer_list<LPCTSTR> options = {})
{
    auto* row = new CMFCPropertyGridProperty(name, COleVariant(value), withLabel ? name : nullptr, id);
    for (LPCTSTR option : options)
        row->AddOption(option);
    row->AllowEdit(editing == Editing::FreeText);
    group->AddSubItem(row);
    return row;
}

// Taking an array reference lets the number of options follow the array's size.
template <size_t N> void AddOptions(CMFCPropertyGridProperty* row, const LPCTSTR (&options)[N])
{
    for (LPCTSTR option : options)
        row->AddOption(option);
}

// This gives the plain decimal text of a number, for example "25" for 25.
CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Every value written here is a BSTR variant, which RowText reads back directly.
void SetText(CMFCPropertyGridProperty* row, const CString& text)
{
    row->SetValue(COleVariant(text));
}

// [ITEM_TITLE] key of the play count's word for looping.
constexpr int kLoopTextKey = 383;

} // namespace

// RowText returns a row's value as text. A BSTR is returned as it is, and a null BSTR gives empty
// text. Any other type is converted on a copy, so the row keeps its own type, and a failed
// conversion gives empty text instead of an exception.
CString RowText(const CMFCPropertyGridProperty* row)
{
    const COleVariant& value = row->GetValue();
    if (value.vt == VT_BSTR)
        return value.bstrVal != nullptr ? CString(value.bstrVal) : CString();
    COleVariant copy(value);
    try {
        copy.ChangeType(VT_BSTR);
    } catch (CException* e) {
        e->Delete();
        return CString();
    }
    return copy.bstrVal != nullptr ? CString(copy.bstrVal) : CString();
}

// OptionIndex compares the text with each option exactly, so case matters. An empty text or one
// that matches nothing gives 0, the same result as a match of the first option.
int OptionIndex(const CMFCPropertyGridProperty* row, const CString& text)
{
    for (int i = 0; i < row->GetOptionCount(); ++i) {
        if (text == row->GetOption(i))
            return i;
    }
    return 0;
}

// The view fills the project only when its rectangle is exactly (0, 0, width, height). For a 200
// by 50 project, (0,0,200,50) is true and (0,0,200,49) is false.
bool ViewFillsProject(const CRect& rect, const ProjSet& project)
{
    return rect.left == 0 && rect.top == 0 && rect.right == project.m_width && rect.bottom == project.m_height;
}

IMPLEMENT_DYNCREATE(CPropertypanel, CView)

BEGIN_MESSAGE_MAP(CPropertypanel, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_REGISTERED_MESSAGE(AFX_WM_PROPERTY_CHANGED, OnGridPropertyChanged)
ON_MESSAGE(WM_SHOW_PROPERTIES, OnShowPropertiesMessage)
ON_MESSAGE(WM_PROJECT_CHANGED, OnProjectChanged)
ON_MESSAGE(WM_VIEW_TIMING_CHANGED, OnViewTimingChanged)
ON_MESSAGE(WM_LANGUAGE_CHANGED, OnLanguageChanged)
END_MESSAGE_MAP()

CPropertypanel::CPropertypanel() = default;

CPropertypanel::~CPropertypanel() = default;

CDornelDoc* CPropertypanel::GetDornelDoc() const
{
    return PanelDornelDoc(GetDocument());
}

int CPropertypanel::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // When building the grid fails, -1 makes the creation of the panel's window fail.
    return BuildPropertyGrid() ? 0 : -1;
}

BOOL CPropertypanel::BuildPropertyGrid()
{
    // The rows are built once here and refilled later by the page methods; the page methods rely
    // on every row pointer being set.
    if (!m_titleBar.Create(L"参数设置", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, kTitleBarHeight), this, kTitleBarId))
        return FALSE;
    // The grid starts just below the title bar, and OnSize gives it its real size.
    if (!m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, kTitleBarHeight, 10, 40), this, IDC_PROPERTY_GRID))
        return FALSE;
    m_grid.EnableHeaderCtrl(FALSE, L"Property", L"Value");
    // Rows whose value differs from their original value are drawn as modified.
    m_grid.MarkModifiedProperties(TRUE);
    m_grid.SetVSDotNetLook(TRUE);

    // The project, segment and view groups are created with data 0. ShowSegmentPage later replaces
    // the segment group's data with the segment number, and ShowProgramPage replaces the material
    // group's data with the program type.
    m_projectGroup = new CPropGroup(L"项目设置", 0);
    m_width = MakeRow(m_projectGroup, L"项目宽度", L"200", PROP_PROJECT_WIDTH, Editing::FreeText, true);
    m_height = MakeRow(m_projectGroup, L"项目高度", L"50", PROP_PROJECT_HEIGHT, Editing::FreeText, true);
    // The rate is chosen from the list or typed whole: a typed rate is taken
    // when the list offers it and refused in words otherwise (a list that
    // took keys would choose another rate at the first digit).
    m_frameRate = MakeRow(m_projectGroup, L"播放帧速率", L"20", PROP_FRAME_RATE, Editing::FreeText, true);
    AddOptions(m_frameRate, kFrameRates);
    // The total frame count can only be shown, and the row has no description.
    m_totalFrames = MakeRow(m_projectGroup, L"总帧数", L"0", PROP_TOTAL_FRAMES, Editing::ReadOnly, false);
    m_playedFrames = MakeRow(m_projectGroup, L"播放帧数", L"0", PROP_PLAYED_FRAMES, Editing::FreeText, false);
    m_dotStyle = MakeRow(m_projectGroup, L"灯点样式", L"0-圆形", PROP_DOT_STYLE, Editing::ListOnly, true);
    AddOptions(m_dotStyle, kDotStyles);
    // The wiring mask check row starts checked; the project page never changes it.
    m_wiringMask = new QvCheckedProperty(L"布线遮罩", COleVariant(static_cast<short>(0)), nullptr, PROP_WIRING_MASK);
    m_wiringMask->SetChecked(TRUE);
    m_projectGroup->AddSubItem(m_wiringMask);
    // TRUE makes the row open a file-open dialog with the image filter.
    m_background = new CMFCPropertyGridFileProperty(
        L"背景图片", TRUE, CString(), nullptr, OFN_HIDEREADONLY, kImageFilter, nullptr, PROP_BACKGROUND_IMAGE);
    m_projectGroup->AddSubItem(m_background);

    m_segmentGroup = new CPropGroup(L"片段设置", 0);
    m_segmentName = MakeRow(m_segmentGroup, L"片段名称", L"", PROP_SEGMENT_NAME, Editing::FreeText, true);
    m_segmentFrames = MakeRow(m_segmentGroup, L"帧数", L"", PROP_SEGMENT_FRAMES, Editing::ReadOnly, true);
    // The timed-play row cannot be typed in; what it shows comes from its m_timed and
    // m_synchronised fields.
    m_timedPlay = new CCTimeTrigerProp(L"定时播放", COleVariant(L""), nullptr, PROP_TIMED_PLAY);
    m_timedPlay->AllowEdit(FALSE);
    m_segmentGroup->AddSubItem(m_timedPlay);
    m_fourColor = MakeRow(m_segmentGroup, L"四色模式", L"", PROP_FOUR_COLOR, Editing::ListOnly, true);
    AddOptions(m_fourColor, kFourColorModes);
    m_whiteValue = MakeRow(m_segmentGroup, L"白光亮度", L"", PROP_WHITE_VALUE, Editing::FreeText, true);
    // The white brightness row stays disabled until a segment in the last four-colour mode is
    // shown.
    m_whiteValue->Enable(FALSE);

    m_materialGroup = new CPropGroup(L"素材设置", PROP_MATERIAL_GROUP);
    m_programName = MakeRow(m_materialGroup, L"名称", L"", PROP_PROGRAM_NAME, Editing::FreeText, true);
    m_passFrames = MakeRow(m_materialGroup, L"原始帧数", L"", PROP_PASS_FRAMES, Editing::ReadOnly, true);
    // The tile counts are chosen from 1 to 10.
    m_hTiles = MakeRow(m_materialGroup, L"水平平铺", L"", PROP_H_TILES, Editing::ListOnly, true,
        { L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10" });
    m_vTiles = MakeRow(m_materialGroup, L"垂直平铺", L"", PROP_V_TILES, Editing::ListOnly, true,
        { L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10" });
    m_startFrame = MakeRow(m_materialGroup, L"起始帧", L"", PROP_START_FRAME, Editing::FreeText, true);
    m_endFrame = MakeRow(m_materialGroup, L"结束帧", L"", PROP_END_FRAME, Editing::FreeText, true);
    m_startSpeed = MakeRow(m_materialGroup, L"初始速率", L"", PROP_START_SPEED, Editing::ListOnly, true);
    AddOptions(m_startSpeed, kSpeeds);
    m_endSpeed = MakeRow(m_materialGroup, L"终止速率", L"", PROP_END_SPEED, Editing::ListOnly, true);
    AddOptions(m_endSpeed, kSpeeds);

    m_viewGroup = new CPropGroup(L"视图设置", 0);
    m_viewName = MakeRow(m_viewGroup, L"名称", L"", PROP_VIEW_NAME, Editing::FreeText, true);
    m_viewX = MakeRow(m_viewGroup, L"起点X", L"0", PROP_VIEW_X, Editing::FreeText, true);
    m_viewY = MakeRow(m_viewGroup, L"起点Y", L"0", PROP_VIEW_Y, Editing::FreeText, true);
    m_viewWidth = MakeRow(m_viewGroup, L"宽度", L"200", PROP_VIEW_WIDTH, Editing::FreeText, true);
    m_viewHeight = MakeRow(m_viewGroup, L"高度", L"50", PROP_VIEW_HEIGHT, Editing::FreeText, true);
    // The transparency row starts read-only; ShowViewPage allows editing once a view is shown.
    m_transparency = MakeRow(m_viewGroup, L"透明度", L"255", PROP_TRANSPARENCY, Editing::ReadOnly, true);
    m_viewBackground = MakeRow(m_viewGroup, L"背景", L"255", PROP_VIEW_BACKGROUND, Editing::ListOnly, true);
    AddOptions(m_viewBackground, kViewBackgrounds);
    m_brightness = MakeRow(m_viewGroup, L"亮度", L"100", PROP_BRIGHTNESS, Editing::FreeText, true);
    m_lock = new QvCheckedProperty(L"锁定", COleVariant(static_cast<short>(0)), nullptr, PROP_LOCK);
    m_viewGroup->AddSubItem(m_lock);
    m_fullSize = new QvCheckedProperty(L"最大化", COleVariant(static_cast<short>(0)), nullptr, PROP_FULL_SIZE);
    m_viewGroup->AddSubItem(m_fullSize);
    // The first option, "LOOP", is replaced by the current language's word in LocalizeProperties.
    m_playCount = MakeRow(m_viewGroup, L"播放次数", L"", PROP_PLAY_COUNT, Editing::FreeText, true,
        { L"LOOP", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10" });
    // The show time row is free text and holds seconds.
    m_showTime = new CMFCPropertyGridProperty(L"播放时长(秒)", COleVariant(L"0"), L"播放时长", PROP_SHOW_TIME);
    m_viewGroup->AddSubItem(m_showTime);
    m_timeBase = new QvCheckedProperty(L"以此为播放基准", COleVariant(static_cast<short>(0)), nullptr, PROP_TIME_BASE);
    m_viewGroup->AddSubItem(m_timeBase);

    // The groups appear in this order: project, segment, view, material. Only the project group
    // shows until a node is chosen.
    m_grid.AddProperty(m_projectGroup);
    m_grid.AddProperty(m_segmentGroup);
    m_grid.AddProperty(m_viewGroup);
    m_grid.AddProperty(m_materialGroup);
    m_segmentGroup->Show(FALSE);
    m_materialGroup->Show(FALSE);
    m_viewGroup->Show(FALSE);
    return TRUE;
}

void CPropertypanel::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    CRect client;
    GetClientRect(client);
    if (m_titleBar.GetSafeHwnd() != nullptr)
        m_titleBar.MoveWindow(client.left, client.top, client.Width(), kTitleBarHeight);
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.MoveWindow(client.left, client.top + kTitleBarHeight, client.Width() - 6, client.Height() - 23);
}

BOOL CPropertypanel::OnEraseBkgnd(CDC* pDC)
{
    EraseFramedPanelBackground(pDC);
    return TRUE;
}

// FindRow searches only the direct rows of the four groups, in this order, and returns the first
// row whose data equals id. It skips a group that does not exist yet and returns null when no row
// carries the id.
CMFCPropertyGridProperty* CPropertypanel::FindRow(int id) const
{
    CMFCPropertyGridProperty* groups[] = { m_projectGroup, m_segmentGroup, m_viewGroup, m_materialGroup };
    for (CMFCPropertyGridProperty* group : groups) {
        for (int i = 0; group != nullptr && i < group->GetSubItemsCount(); ++i) {
            if (group->GetSubItem(i)->GetData() == static_cast<DWORD_PTR>(id))
                return group->GetSubItem(i);
        }
    }
    return nullptr;
}

void CPropertypanel::ShowOption(CMFCPropertyGridProperty* row, int index)
{
    // When GetOption gives null, for example for an index past the list, the row shows empty text.
    LPCTSTR option = row->GetOption(index);
    SetText(row, option != nullptr ? CString(option) : CString());
}

// ---------------------------------------------------------------------------
// Pages

void CPropertypanel::OnShowProperties(NodeInfo* node)
{
    CDornelDoc* doc = GetDornelDoc();
    if (doc == nullptr)
        return;
    // The selected program is cleared on every call. Only ShowProgramPage sets it again, so a
    // selected program remains only while a program page is shown.
    doc->m_pSelectedProgram = nullptr;
    // Pages are shown only for what the project holds: a node that has left
    // it (a removed segment) has nothing to show and nothing to edit.
    if (node != nullptr && !doc->NodeInProject(node)) {
        HideNodeGroups();
        return;
    }
    m_shownNode = node;
    // A null node is forgotten as well, but the groups stay as they are.
    if (node == nullptr)
        return;
    switch (node->m_kind) {
    // For a segment node, m_index is its 1-based segment number.
    case NODE_SEGMENT:
        m_segmentGroup->Show(TRUE);
        m_segmentGroup->Expand(TRUE);
        m_viewGroup->Show(FALSE);
        m_materialGroup->Show(FALSE);
        ShowSegmentPage(node->m_index);
        break;
    // For a view node, m_parent is its segment number and m_index its 1-based view index.
    case NODE_VIEW:
        m_segmentGroup->Show(TRUE);
        m_viewGroup->Show(TRUE);
        m_materialGroup->Show(FALSE);
        ShowSegmentPage(node->m_parent);
        ShowViewPage(node->m_parent, node->m_index);
        break;
    // For a program node, m_parent is the view index; ShowProgramPage takes the segment from the
    // document's current segment.
    case NODE_PROGRAM:
        m_segmentGroup->Show(TRUE);
        m_viewGroup->Show(TRUE);
        m_materialGroup->Show(TRUE);
        ShowProgramPage(node->m_parent, node->m_index);
        break;
    default:
        break;
    }
}

void CPropertypanel::ShowProjectPage()
{
    CDornelDoc* doc = GetDornelDoc();
    if (doc == nullptr)
        return;
    const ProjSet& settings = doc->m_projectSettings;
    SetText(m_width, Decimal(settings.m_width));
    SetText(m_height, Decimal(settings.m_height));
    SetText(m_frameRate, Decimal(settings.m_frameRate));
    SetText(m_totalFrames, Decimal(settings.m_totalFrames));
    SetText(m_playedFrames, Decimal(settings.m_playFrames));
    ShowOption(m_dotStyle, settings.m_layoutType);
    const CString& path = settings.m_backgroundImage;
    // The row shows only the file name of a path that has a backslash after its first character;
    // for example, "C:\img\bg.png" shows "bg.png". A path with no such backslash, including an
    // empty one, leaves the row's earlier text in place.
    if (path.Find(L'\\', 1) > 0)
        SetText(m_background, path.Mid(path.ReverseFind(L'\\') + 1));
    m_projectGroup->Expand(TRUE);
}

void CPropertypanel::ShowSegmentPage(int segmentNumber)
{
    CDornelDoc* doc = GetDornelDoc();
    // Segment numbers start at 1. A number out of range changes nothing, so the group keeps its
    // earlier values.
    if (doc == nullptr || segmentNumber < 1 || segmentNumber > doc->m_segments.GetSize())
        return;
    QvSegmentGourp* segment = doc->m_segments.GetAt(segmentNumber - 1);
    m_segmentGroup->SetData(static_cast<DWORD_PTR>(segmentNumber));
    CString name = segment->m_pNode != nullptr ? segment->m_pNode->m_name : CString();
    // A segment with no node or an empty name shows its default label.
    SetText(m_segmentName, name.IsEmpty() ? DefaultSegmentLabel(doc, segmentNumber) : name);
    SetText(m_segmentFrames, Decimal(segment->m_pSegmentInfo->m_totalFrames));
    // Both flags are cleared first so the previous segment's flags do not stay. A timed segment is
    // shown as timed even when its GPS mode is also 1.
    m_timedPlay->m_timed = 0;
    m_timedPlay->m_synchronised = 0;
    if (IsSegmentTimed(segment))
        m_timedPlay->m_timed = 1;
    else if (segment->m_pSegmentInfo->m_timePlay.m_gpsMode == 1)
        m_timedPlay->m_synchronised = 1;
    // The flags are fields, not the row's value, so the row is redrawn to show them.
    m_timedPlay->Redraw();
    m_timedPlay->SetData(static_cast<DWORD_PTR>(segmentNumber));
    ShowOption(m_fourColor, segment->m_fourColorMode);
    SetText(m_whiteValue, Decimal(segment->m_whiteValue));
    m_whiteValue->Enable(FALSE);
    // With ten modes, only mode 9 enables the white brightness row and shows its value.
    if (segment->m_fourColorMode == m_fourColor->GetOptionCount() - 1) {
        m_whiteValue->Enable(TRUE);
        SetText(m_whiteValue, Decimal(segment->m_whiteValue));
    }
    m_segmentGroup->Expand(TRUE);
}

void CPropertypanel::ShowViewPage(int segmentNumber, int viewIndex)
{
    CDornelDoc* doc = GetDornelDoc();
    if (doc == nullptr)
        return;
    // The view index is 1-based here; a view that does not exist leaves the page unchanged.
    ProgramView* view = CDornelDoc::GetSegmentView(viewIndex - 1, doc->GetSegment(segmentNumber - 1));
    if (view == nullptr)
        return;
    const CRect& rect = view->m_projectRect;
    SetText(m_viewName, view->m_pNode != nullptr ? view->m_pNode->m_name : CString());
    SetText(m_viewX, Decimal(rect.left));
    SetText(m_viewY, Decimal(rect.top));
    // The width and height rows are derived from the rectangle; for example, (10,0,110,50) shows a
    // width of 100 and a height of 50.
    SetText(m_viewWidth, Decimal(rect.right - rect.left));
    SetText(m_viewHeight, Decimal(rect.bottom - rect.top));
    ShowOption(m_viewBackground, view->m_transparentMode);
    m_transparency->AllowEdit(TRUE);
    SetText(m_transparency, Decimal(view->m_transparency));
    SetText(m_brightness, Decimal(view->m_brightness));
    // A count shows only for a view that does not loop and repeats at least once. A view with
    // m_loopPlay 0 and m_repeatCount 0 shows the loop word.
    if (view->m_loopPlay == 0 && view->m_repeatCount > 0)
        SetText(m_playCount, Decimal(view->m_repeatCount));
    else
        SetText(m_playCount, LoopText());
    m_lock->SetChecked(view->m_areaLocked != 0);
    m_fullSize->SetChecked(ViewFillsProject(rect, doc->m_projectSettings));
    // A locked view's position and size cannot be typed.
    const BOOL editable = view->m_areaLocked == 0;
    m_viewX->AllowEdit(editable);
    m_viewY->AllowEdit(editable);
    m_viewWidth->AllowEdit(editable);
    m_viewHeight->AllowEdit(editable);
    // A show time above zero shows two decimals, for example "2.50"; zero or less shows "0".
    if (view->m_showTime > 0) {
        CString seconds;
        seconds.Format(L"%.2f", view->m_showTime);
        SetText(m_showTime, seconds);
    } else {
        SetText(m_showTime, L"0");
    }
    m_timeBase->SetChecked(view->m_timeBase != 0);
    m_viewGroup->Expand(TRUE);
}

// These are the six rows that set how and which part of a program plays.
void CPropertypanel::EnableRangeRows()
{
    CMFCPropertyGridProperty* rows[] = { m_hTiles, m_vTiles, m_startFrame, m_endFrame, m_startSpeed, m_endSpeed };
    for (CMFCPropertyGridProperty* row : rows)
        row->Enable(TRUE);
}

void CPropertypanel::DisableRangeRows()
{
    CMFCPropertyGridProperty* rows[] = { m_hTiles, m_vTiles, m_startFrame, m_endFrame, m_startSpeed, m_endSpeed };
    for (CMFCPropertyGridProperty* row : rows) {
        row->Enable(FALSE);
        // Disabled rows are also emptied, so no stale values remain visible.
        SetText(row, CString());
    }
}

void CPropertypanel::ShowProgramPage(int viewIndex, int programIndex)
{
    CDornelDoc* doc = GetDornelDoc();
    if (doc == nullptr)
        return;
    // The segment comes from the document's current segment, not from the node.
    const int segmentNumber = doc->m_currentSegment;
    ShowSegmentPage(segmentNumber);
    // With no segments there is nothing to show; ShowSegmentPage has already done nothing.
    if (doc->m_segments.GetSize() == 0)
        return;
    ProgramView* view = CDornelDoc::GetSegmentView(viewIndex - 1, doc->GetSegment(segmentNumber - 1));
    if (view == nullptr)
        return;
    ShowViewPage(segmentNumber, viewIndex);
    // The range rows are enabled before the program checks, so rows disabled for a colourful-words
    // program work again for the next program.
    EnableRangeRows();
    // A program index out of range leaves the material rows as they were and the selected program
    // null.
    if (programIndex < 1 || programIndex > view->m_programs.GetSize())
        return;
    Program* program = view->m_programs.GetAt(programIndex - 1);
    doc->m_pSelectedProgram = program;
    m_materialGroup->SetData(static_cast<DWORD_PTR>(program->m_programType));

    const CString label = DefaultProgramLabel(doc, program->m_programType, programIndex);
    if (program->m_pNode != nullptr) {
        // An unnamed node is given its default label, so the label stays with it from then on.
        if (program->m_pNode->m_name.IsEmpty())
            program->m_pNode->m_name = label;
        SetText(m_programName, program->m_pNode->m_name);
    } else {
        SetText(m_programName, label);
    }
    SetText(m_passFrames, Decimal(program->m_orgFrames));
    SetText(m_hTiles, Decimal(program->m_hTiles));
    SetText(m_vTiles, Decimal(program->m_vTiles));
    SetText(m_startFrame, Decimal(program->m_startFrame));
    SetText(m_endFrame, Decimal(program->m_endFrame));
    // The speed rows are hidden for these two program kinds and filled for all others.
    const bool noSpeed = program->IsKindOf(RUNTIME_CLASS(ProgramColorEffectPlusArray))
        || program->IsKindOf(RUNTIME_CLASS(ProgramVideo));
    m_startSpeed->Show(!noSpeed);
    m_endSpeed->Show(!noSpeed);
    if (!noSpeed) {
        CString speed;
        speed.Format(L"%.2fx", program->m_startSpeed);
        SetText(m_startSpeed, speed);
        speed.Format(L"%.2fx", program->m_endSpeed);
        SetText(m_endSpeed, speed);
    }
    // This runs after the rows were filled, so a colourful-words program shows them disabled and
    // empty.
    if (program->m_programType == PROGRAM_TYPE_COLORFUL_WORDS)
        DisableRangeRows();
    m_materialGroup->Expand(TRUE);
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CPropertypanel::OnShowPropertiesMessage(WPARAM, LPARAM lParam)
{
    // lParam carries the node to show, which may be null.
    OnShowProperties(reinterpret_cast<NodeInfo*>(lParam));
    return 0;
}

void CPropertypanel::HideNodeGroups()
{
    // Only the node groups hide; the project group stays visible.
    m_segmentGroup->Show(FALSE);
    m_materialGroup->Show(FALSE);
    m_viewGroup->Show(FALSE);
    // The node is forgotten: it may leave the project (and memory) later.
    m_shownNode = nullptr;
}

bool CPropertypanel::IsShownNodeSelected() const
{
    CDornelDoc* doc = GetDornelDoc();
    // The result is true only for the node shown here that is also the document's selected node.
    if (doc == nullptr || m_shownNode == nullptr || m_shownNode != doc->m_pSelectedNode)
        return false;
    // Only a node of the project is looked at: a deleted one may be gone.
    return doc->NodeInProject(m_shownNode);
}

bool CPropertypanel::ShowsPageOf(const CMFCPropertyGridProperty* row) const
{
    const CMFCPropertyGridProperty* group = row->GetParent();
    // A project row always belongs to the page shown.
    if (group != m_segmentGroup && group != m_viewGroup && group != m_materialGroup)
        return true; // a project row
    const CDornelDoc* doc = GetDornelDoc();
    // A node row belongs to the page shown only while its group is visible and the shown node is
    // still in the project.
    return group->IsVisible() && doc != nullptr && doc->NodeInProject(m_shownNode);
}

LRESULT CPropertypanel::OnProjectChanged(WPARAM, LPARAM)
{
    ShowProjectValues();
    return 0;
}

void CPropertypanel::ShowProjectValues()
{
    ShowProjectPage();
    // After an edit the user goes on where they were: the groups of the
    // node still selected stay, with its new values, and the grid keeps
    // its row and scroll position. Any other node's groups go, also when
    // nothing is selected any more: the node they showed may have left the
    // project (deleted, or the segment made for a cancelled editor).
    if (IsShownNodeSelected())
        OnShowProperties(m_shownNode);
    else
        HideNodeGroups();
}

LRESULT CPropertypanel::OnViewTimingChanged(WPARAM, LPARAM lParam)
{
    auto* node = reinterpret_cast<NodeInfo*>(lParam);
    if (node == nullptr)
        return 0;
    // The project and segment pages are refilled from the node's parent segment; the view page is
    // not redrawn here.
    ShowProjectPage();
    ShowSegmentPage(node->m_parent);
    return 0;
}

LRESULT CPropertypanel::OnLanguageChanged(WPARAM, LPARAM)
{
    CString title = GetDornelDoc() != nullptr ? GetDornelDoc()->Host().GetLangText(L"TITLE", 2) : CString();
    if (!title.IsEmpty())
        m_titleBar.SetWindowText(title);
    // The labels and option lists change first, so the project page then shows its values in the
    // new option texts.
    LocalizeProperties();
    ShowProjectPage();
    // The node pages are shown again by the next click in the tree.
    HideNodeGroups();
    return 0;
}

// ChangeOptions replaces a row's options with the language texts for the given sections and keys,
// in the order given. It is called only from LocalizeProperties, after that method has checked for
// a document.
void CPropertypanel::ChangeOptions(
    CMFCPropertyGridProperty* row, const std::initializer_list<std::pair<LPCTSTR, int>>& keys)
{
    CDornelDoc* doc = GetDornelDoc();
    row->RemoveAllOptions();
    for (const auto& [section, key] : keys)
        row->AddOption(doc->Host().GetLangText(section, key), TRUE);
}

CString CPropertypanel::LoopText() const
{
    // When no document or no text is available, the word falls back to "LOOP".
    CDornelDoc* doc = GetDornelDoc();
    const CString text = doc != nullptr ? doc->Host().GetLangText(L"ITEM_TITLE", kLoopTextKey) : CString();
    return text.IsEmpty() ? CString(L"LOOP") : text;
}

bool CPropertypanel::IsLoopText(const CString& text) const
{
    // A typed word counts as looping in either the English form or the current language's form,
    // ignoring case.
    return text.CompareNoCase(L"LOOP") == 0 || text.CompareNoCase(LoopText()) == 0;
}

void CPropertypanel::LocalizeProperties()
{
    CDornelDoc* doc = GetDornelDoc();
    if (doc == nullptr)
        return;
    struct Label {
        CMFCPropertyGridProperty* row;
        int key;
    };
    // Each row's label key is looked up in the ITEM_TITLE section.
    const Label labels[] = { { m_projectGroup, 6 }, { m_width, 7 }, { m_height, 8 }, { m_frameRate, 9 },
        { m_totalFrames, 10 }, { m_playedFrames, 11 }, { m_dotStyle, 12 }, { m_wiringMask, 167 }, { m_background, 17 },
        { m_segmentGroup, 18 }, { m_segmentName, 19 }, { m_segmentFrames, 20 }, { m_timedPlay, 21 },
        { m_fourColor, 169 }, { m_whiteValue, 171 }, { m_viewGroup, 116 }, { m_viewName, 117 }, { m_viewX, 118 },
        { m_viewY, 119 }, { m_viewWidth, 120 }, { m_viewHeight, 121 }, { m_transparency, 149 },
        { m_viewBackground, 150 }, { m_brightness, 115 }, { m_lock, 151 }, { m_fullSize, 175 }, { m_playCount, 176 },
        { m_showTime, 177 }, { m_timeBase, 178 }, { m_materialGroup, 22 }, { m_programName, 23 }, { m_passFrames, 24 },
        { m_hTiles, 25 }, { m_vTiles, 26 }, { m_startFrame, 27 }, { m_endFrame, 28 }, { m_startSpeed, 29 },
        { m_endSpeed, 30 } };
    for (const Label& label : labels) {
        CString text = doc->Host().GetLangText(L"ITEM_TITLE", label.key);
        // A missing text keeps the row's current name, and for a list row also its current
        // options.
        if (text.IsEmpty())
            continue;
        label.row->SetName(text);
        // The project group takes only the new name, not a description.
        if (label.row != m_projectGroup)
            label.row->SetDescription(text);
        if (label.row == m_dotStyle)
            ChangeOptions(m_dotStyle,
                { { L"ITEM_TITLE", 13 }, { L"ITEM_TITLE", 14 }, { L"ITEM_TITLE", 15 }, { L"ITEM_TITLE", 16 } });
        else if (label.row == m_viewBackground)
            ChangeOptions(m_viewBackground, { { L"ITEM_TITLE", 172 }, { L"ITEM_TITLE", 173 }, { L"ITEM_TITLE", 174 } });
        else if (label.row == m_fourColor)
            ChangeOptions(m_fourColor,
                { { L"ITEM_TITLE", 170 }, { L"KVMENU", 55 }, { L"KVMENU", 56 }, { L"KVMENU", 57 }, { L"KVMENU", 58 },
                    { L"KVMENU", 59 }, { L"KVMENU", 80 }, { L"KVMENU", 127 }, { L"KVMENU", 128 }, { L"KVMENU", 129 } });
    }
    // The play count's first option and a looping view's value (the word of
    // the language before, not a count) follow the language.
    const CString shown = RowText(m_playCount);
    // A value that does not start with a digit is the previous language's loop word. For example,
    // "3" keeps its value, while the old loop word is replaced by the new one, because the old
    // word is no longer an option.
    const bool looping = !shown.IsEmpty() && !std::iswdigit(shown[0]);
    m_playCount->RemoveAllOptions();
    m_playCount->AddOption(LoopText(), TRUE);
    for (int count = 1; count <= 10; ++count)
        m_playCount->AddOption(Decimal(count), TRUE);
    if (looping)
        m_playCount->SetValue(COleVariant(LoopText()));
    QvCheckedProperty* checks[] = { m_wiringMask, m_lock, m_fullSize, m_timeBase };
    // The check rows are redrawn so they show their new labels.
    for (QvCheckedProperty* check : checks)
        check->Redraw();
    // The dot style is shown again in its new option text.
    ShowOption(m_dotStyle, doc->m_projectSettings.m_layoutType);
}

LRESULT CPropertypanel::OnGridPropertyChanged(WPARAM, LPARAM lParam)
{
    // lParam carries the grid row whose value changed.
    OnPropertyChanged(reinterpret_cast<CMFCPropertyGridProperty*>(lParam));
    return 0;
}
