// The chip parameter page.
#include "SetHardParamDlg.h"

#include "AppPaths.h"
#include "ChipPageText.h"
#include "ConfigFile.h"
#include "HardwareConfig.h"
#include "current_page_runs.h"
#include "TextHelpers.h"

#include <fw_labels.h>
#include <fw_langtext.h>

#include <cmath>

namespace {

// The five brightness sliders and the current gain slider, in the order OnInitDialog fills them
// from the configuration. Each takes 0 to 100 and shows its position as a percentage.
constexpr int kLevelSliders[] = { IDC_CP_BRIGHTNESS, IDC_CP_BRIGHTNESS_A, IDC_CP_BRIGHTNESS_B, IDC_CP_BRIGHTNESS_C,
    IDC_CP_BRIGHTNESS_D, IDC_CP_GAIN };
// The label beside each level slider, by index: kLevelLabels[i] shows the position of
// kLevelSliders[i]. OnInitDialog and OnHScroll rely on the two arrays keeping the same length and
// order.
constexpr int kLevelLabels[] = { 369, 370, 371, 372, 383, 374 };
constexpr int kGammaLabel = 368;
constexpr int kRefreshLabel = 373;
// The highest channel count typed into the channels box. A larger number is cut back to this
// value, and the box is rewritten to show it.
constexpr int kChannelsMax = 16000;

// Buttons and labels that ShowChipParams shows or hides by chip name. The ones that are buttons
// are also routed in the message map.
constexpr int kDmxButton = 394;
constexpr int kGclkLabel = 395;
constexpr int kCurrentButton = 405;
constexpr int kUcs9812Button = 406;
constexpr int kBackupButton = 407;
constexpr int kPwmLabel = 408;
constexpr int kChipSettingsButton = 410;

// Labels of the page, all from the [TITLE] section.
constexpr CtrlLabel kLabels[] = { { 350, L"TITLE", 100 }, { 351, L"TITLE", 101 }, { 352, L"TITLE", 102 },
    { 353, L"TITLE", 124 }, { 354, L"TITLE", 125 }, { 355, L"TITLE", 104 }, { 356, L"TITLE", 105 },
    { 357, L"TITLE", 106 }, { 358, L"TITLE", 107 }, { 359, L"TITLE", 108 }, { 360, L"TITLE", 109 },
    { 361, L"TITLE", 110 }, { 362, L"TITLE", 111 }, { 363, L"TITLE", 112 }, { 364, L"TITLE", 113 },
    { 397, L"TITLE", 297 }, { 405, L"TITLE", 297 }, { 406, L"TITLE", 297 }, { 412, L"TITLE", 123 },
    { 391, L"TITLE", 116 }, { 392, L"TITLE", 126 }, { 393, L"TITLE", 115 }, { 394, L"TITLE", 127 },
    { 404, L"TITLE", 311 }, { kBackupButton, L"TITLE", 330 }, { kChipSettingsButton, L"TITLE", 331 } };

// Sends a message to a child control of the page. The page is taken as const, so helpers that only
// read a control can run from const members.
LRESULT SendItem(const CWnd& wnd, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessageW(wnd.m_hWnd, id, message, wParam, lParam);
}

// Truncates a double toward zero and clamps it to the int range, with NaN giving 0. For example,
// -3.7 gives -3 and 2.5e9 gives INT_MAX. A NaN fails the first test, and value != value then picks
// 0.
int Trunc(double value)
{
    // Catches both values at or below INT_MIN and NaN, since every comparison with NaN is false.
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT_MIN;
    return value < 2147483647.0 ? static_cast<int>(value) : INT_MAX;
}

} // namespace

// Both the colour list and the low gray list only refresh the information labels. The chip combo's
// dropdown opens the chip menu instead of a list. Every slider on the page reports through
// OnHScroll.
BEGIN_MESSAGE_MAP(CSetHardParamDlg, CDialog)
ON_CBN_DROPDOWN(IDC_CP_CHIP, OnChipDropDown)
ON_CBN_SELCHANGE(IDC_CP_CHANNELS, OnChannelsSelected)
ON_CBN_EDITCHANGE(IDC_CP_CHANNELS, OnChannelsEdited)
ON_CBN_SELCHANGE(IDC_CP_GRAY, OnGraySelected)
ON_CBN_SELCHANGE(IDC_CP_OE_PERIODS, OnOePeriodsSelected)
ON_CBN_SELCHANGE(IDC_CP_CLOCK, OnClockSelected)
ON_CBN_EDITCHANGE(IDC_CP_CLOCK, OnClockEdited)
ON_CBN_SELCHANGE(IDC_CP_COLOURS, OnInfoListSelected)
ON_CBN_SELCHANGE(IDC_CP_LOW_GRAY, OnInfoListSelected)
ON_BN_CLICKED(IDC_CP_AUTO_REFRESH, OnAutoRefresh)
ON_BN_CLICKED(kDmxButton, OnResetDmxAddress)
ON_BN_CLICKED(kCurrentButton, OnChannelCurrent)
ON_BN_CLICKED(kUcs9812Button, OnTwelveCurrent)
ON_BN_CLICKED(kBackupButton, OnBackupOutput)
ON_WM_HSCROLL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CSetHardParamDlg::CSetHardParamDlg()
    : CDialog(IDD_CHIP_PAGE)
{
}

// Only the four check boxes go through DDX. Combo selections and slider positions are read and set
// directly through messages.
void CSetHardParamDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CP_AUTO_REFRESH, AutoRefresh);
    DDX_Check(pDX, IDC_CP_DATA_REVERSE, DataReverse);
    DDX_Check(pDX, IDC_CP_OE_HIGH, OeActiveHigh);
    DDX_Check(pDX, IDC_CP_ADDRESS_ROUTED, AddressRouted);
}

// Language text for a section and key, or an empty string when the page has no text source.
CString CSetHardParamDlg::Text(LPCTSTR section, int key) const
{
    return m_text ? m_text(section, key) : CString();
}

CString CSetHardParamDlg::ComboText(int id) const
{
    CString text;
    GetDlgItemTextW(id, text);
    return text;
}

// Returns CB_ERR (-1) when the list has no selection.
int CSetHardParamDlg::ComboSel(int id) const
{
    return static_cast<int>(SendItem(*this, id, CB_GETCURSEL, 0, 0));
}

// The selected index, or previous when nothing is selected. This keeps -1 from being stored as a
// value.
int CSetHardParamDlg::SelectionOr(int id, int previous) const
{
    const int selection = ComboSel(id);
    return selection >= 0 ? selection : previous;
}

// A missing control is ignored, so a chip's extra controls may be absent from the resource.
void CSetHardParamDlg::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

namespace {

// Reads the list entry at the current selection rather than the edit box. While CBN_SELCHANGE is
// being handled, the edit text can still show the previous choice. The result is empty when there
// is no selection or the entry has no text.
CString SelectedEntry(const CWnd& page, int id)
{
    const int sel = static_cast<int>(SendItem(page, id, CB_GETCURSEL, 0, 0));
    CString text;
    if (sel < 0)
        return text;
    const int length = static_cast<int>(SendItem(page, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0));
    if (length <= 0)
        return text;
    wchar_t* buffer = text.GetBuffer(length + 1);
    SendItem(page, id, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buffer));
    // The length comes from CB_GETLBTEXTLEN, so the string ends exactly after the copied
    // characters.
    text.ReleaseBuffer(length);
    return text;
}

void AddEntry(CWnd& page, int id, const CString& text)
{
    SendItem(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

void SetSel(CWnd& page, int id, int index)
{
    SendItem(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The minimum is set without a redraw and the maximum with one, so the slider repaints once with
// the whole new range.
void SetSlider(CWnd& page, int id, int lo, int hi)
{
    SendItem(page, id, TBM_SETRANGEMIN, FALSE, lo);
    SendItem(page, id, TBM_SETRANGEMAX, TRUE, hi);
}

int SliderPos(const CWnd& page, int id)
{
    return static_cast<int>(SendItem(page, id, TBM_GETPOS, 0, 0));
}

void SetSliderPos(CWnd& page, int id, int pos)
{
    SendItem(page, id, TBM_SETPOS, TRUE, pos);
}

} // namespace

// Fills every fixed list and slider range. It must run before any SetSel on these lists, because
// CB_SETCURSEL fails on an index the list does not yet hold.
void CSetHardParamDlg::FillLists()
{
    const CString channelUnit = Text(L"SHOW", 87);
    for (int channels : { 128, 256, 384, 512, 768, 1024, 1536, 2048, 3072 }) {
        CString text;
        text.Format(L"%d%s", channels, channelUnit.GetString());
        AddEntry(*this, IDC_CP_CHANNELS, text);
    }
    // Index 5 of the channel list is the 1024 entry.
    SetSel(*this, IDC_CP_CHANNELS, 5);

    const BOOL oe = m_pConfig != nullptr && m_pConfig->IsOE;
    // The first clock entry depends on OE: 7.50MHz with OE, otherwise 8.00MHz. ApplyChipCommand
    // replaces this entry with the chip's own.
    AddEntry(*this, IDC_CP_CLOCK, oe ? L"7.50MHz" : L"8.00MHz");
    for (const wchar_t* clock : { L"6.66MHz", L"5.00MHz", L"4.00MHz", L"3.20MHz", L"2.00MHz", L"1.60MHz", L"1.00MHz",
             L"0.80MHz", L"0.66MHz", L"0.50MHz", L"0.40MHz", L"0.32MHz", L"0.25MHz" })
        AddEntry(*this, IDC_CP_CLOCK, clock);
    // Index 4 is the 3.20MHz entry.
    SetSel(*this, IDC_CP_CLOCK, 4);

    for (int duty = 10; duty <= 90; duty += 10) {
        CString text;
        text.Format(L"%d%%", duty);
        AddEntry(*this, IDC_CP_DUTY, text);
    }
    // Ten steps from 10% to 90% put 50% at index 4.
    SetSel(*this, IDC_CP_DUTY, 4);

    // Entry 0 is a language text, followed by "0 ~ 1" through "0 ~ 63", so the selection index
    // equals the upper bound of the range.
    AddEntry(*this, IDC_CP_LOW_GRAY, Text(L"SHOW", 49));
    for (int i = 1; i <= 63; ++i) {
        CString text;
        text.Format(L"0 ~ %d", i);
        AddEntry(*this, IDC_CP_LOW_GRAY, text);
    }
    SetSel(*this, IDC_CP_LOW_GRAY, 0);

    // Two entries. The selection plus 3 gives the colour count (3 or 4) in UpdateInfoLabels and
    // CollectHardParams.
    AddEntry(*this, IDC_CP_COLOURS, Text(L"SHOW", 89));
    AddEntry(*this, IDC_CP_COLOURS, Text(L"SHOW", 90));
    SetSel(*this, IDC_CP_COLOURS, 0);

    // Each current list holds 32 entries from 10MA to 41MA, so a stored index n means n + 10 mA.
    for (int id : { IDC_CP_CURRENT_A, IDC_CP_CURRENT_B, IDC_CP_CURRENT_C })
        for (int ma = 10; ma <= 41; ++ma) {
            CString text;
            text.Format(L"%dMA", ma);
            AddEntry(*this, id, text);
        }

    // Index 3 is 75/7, shown as "10.71MHz".
    for (double clock : { 18.75, 15.0, 12.5, 75.0 / 7.0, 9.375, 75.0 / 9.0, 7.5, 3.75 }) {
        CString text;
        text.Format(L"%.2fMHz", clock);
        AddEntry(*this, IDC_CP_PWM_CLOCK, text);
    }
    SetSel(*this, IDC_CP_PWM_CLOCK, 3);

    const CString periodUnit = Text(L"SHOW", 150);
    // Entry 0 is a language text and entries 1 to 8 are period counts, so selection 8 is eight
    // periods.
    AddEntry(*this, IDC_CP_OE_PERIODS, Text(L"SHOW", 149));
    for (int i = 1; i <= 8; ++i) {
        CString text;
        text.Format(L"%d%s", i, periodUnit.GetString());
        AddEntry(*this, IDC_CP_OE_PERIODS, text);
    }
    SetSel(*this, IDC_CP_OE_PERIODS, 8);

    // The gamma slider stores ten times the gamma, so 10 to 50 stands for 1.0 to 5.0.
    SetSlider(*this, IDC_CP_GAMMA, 10, 50);
    for (int id : kLevelSliders)
        SetSlider(*this, id, 0, 100);
}

// Rebuilds the chip popup menu from the chip database. The database path is fetched only once and
// then kept in m_chipPath. When the database yields no categories, or the popup cannot be created,
// m_chipMenu is left without a handle, and OnChipDropDown then does nothing.
void CSetHardParamDlg::BuildChipMenu()
{
    m_menuModel.clear();
    if (m_chipPath.IsEmpty())
        m_chipPath = GetChipIniPath();
    if (m_database.Open(m_chipPath))
        m_menuModel = m_database.BuildMenu();
    // Destroying the old popup also destroys the submenus appended to it, so a rebuild does not
    // keep earlier menus alive.
    if (m_chipMenu.GetSafeHmenu() != nullptr)
        m_chipMenu.DestroyMenu();
    if (m_menuModel.empty() || !m_chipMenu.CreatePopupMenu())
        return;
    for (const ChipMenuCategory& category : m_menuModel) {
        HMENU sub = ::CreatePopupMenu();
        for (const ChipMenuItem& chip : category.chips)
            ::AppendMenuW(sub, MF_STRING, chip.commandId, chip.name);
        // The submenu handle goes in as the item ID of an MF_POPUP entry. From then on it belongs
        // to m_chipMenu.
        m_chipMenu.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), category.name);
    }
}

void CSetHardParamDlg::SetSliderLabel(int labelId, int sliderId, LPCWSTR format)
{
    CString text;
    text.Format(format, SliderPos(*this, sliderId));
    SetDlgItemTextW(labelId, text);
}

// Moves the refresh slider and writes its label from the slider's position. TBM_SETPOS clamps to
// the range, so a rate of 2000 on a range ending at 1200 shows 1200Hz. RefreshRate itself keeps
// 2000.
void CSetHardParamDlg::SetRefreshSlider(int position)
{
    SetSliderPos(*this, IDC_CP_REFRESH, 0);
    SetSliderPos(*this, IDC_CP_REFRESH, position);
    SetSliderLabel(kRefreshLabel, IDC_CP_REFRESH, L"%dHz");
}

// Loads the chip fields and page state stored in the configuration, then redraws the page through
// ShowChipParams. It dereferences m_pConfig, so it is only called when a configuration is set.
void CSetHardParamDlg::RestoreFromConfiguration()
{
    const HardwareConfig& c = *m_pConfig;
    m_chip.ChipName = c.ChipName;
    m_chip.Gray = c.Gray;
    m_chip.Channels = c.Channels;
    m_chip.Clock = c.Clock;
    m_chip.PwmClock = c.PwmClock;
    m_chip.ClkDuty = c.ClkDuty;
    m_chip.GammaVal = c.GammaVal;
    m_chip.Code = c.Code;
    m_chip.ChipChannel = c.ChipChannel;
    m_chip.IsCurrent = c.IsCurrent;
    m_chip.ChipBits = c.ChipBits;
    m_chip.AddTime = c.AddTime;
    m_chip.GrayLock = c.GrayLock;
    m_chip.GammaLock = c.GammaLock;
    m_chip.ClockLock = c.ClockLock;
    m_chip.ClkDutyLock = c.ClkDutyLock;
    m_chip.ChannelsLock = c.ChannelsLock;
    m_chip.Conf_type = c.Conf_type;
    m_chip.Conf_Data = c.Conf_Data;
    IsOE = c.IsOE;
    // The stored values are list indexes. The lists must already be filled by FillLists.
    SetSel(*this, IDC_CP_OE_PERIODS, c.OePeriods);
    OeActiveHigh = c.OeActiveHigh;
    RefreshMax = c.RefreshMax;
    RefreshRate = c.RefreshRate;
    SetSel(*this, IDC_CP_CURRENT_A, c.CurrentA);
    SetSel(*this, IDC_CP_CURRENT_B, c.CurrentB);
    SetSel(*this, IDC_CP_CURRENT_C, c.CurrentC);
    memcpy(Ucs9812Currents, c.Ucs9812Currents, sizeof(Ucs9812Currents));
    memcpy(ChipCurrents, c.ChipCurrents, sizeof(ChipCurrents));
    BackupMode = c.BackupMode;
    BackupIdleHigh = c.BackupIdleHigh;
    ShowChipParams();
}

// The order matters. The lists must be filled before any selection is set. The chip menu must
// exist before ApplyChipCommand can resolve a command ID. The configuration's values then replace
// the defaults that FillLists chose.
BOOL CSetHardParamDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillLists();
    BuildChipMenu();

    if (m_pConfig != nullptr) {
        const HardwareConfig& c = *m_pConfig;
        AutoRefresh = c.AutoRefresh;
        DataReverse = c.DataReverse;
        SetSel(*this, IDC_CP_LOW_GRAY, c.LowGrayFilter);
        // The brightness values are unsigned and the gain is an int. All of them become slider
        // positions in the 0 to 100 range set by FillLists.
        const int levels[]
            = { static_cast<int>(c.Brightness), static_cast<int>(c.BrightnessA), static_cast<int>(c.BrightnessB),
                  static_cast<int>(c.BrightnessC), static_cast<int>(c.BrightnessD), c.CurrentGain };
        for (int i = 0; i < 6; ++i) {
            SetSliderPos(*this, kLevelSliders[i], levels[i]);
            SetSliderLabel(kLevelLabels[i], kLevelSliders[i], L"%d%%");
        }
        AddressRouted = c.AddressRouted;
        UpdateData(FALSE);
        if (CWnd* refresh = GetDlgItem(IDC_CP_REFRESH))
            refresh->EnableWindow(!AutoRefresh);

        // A configuration with no chip name starts on the first command ID, which is the first
        // chip of the menu.
        if (!c.ChipName.IsEmpty())
            RestoreFromConfiguration();
        else if (!m_menuModel.empty())
            ApplyChipCommand(kFirstChipCommand);
    }

    // Written once here as well, because without a configuration ShowChipParams has not run yet.
    UpdateInfoLabels();
    // A text the language file lacks keeps the resource's label.
    ApplyLabels(*this, m_text, kLabels);
    // The PWM label gets a "PWM " prefix on TITLE 124, the same text that labels control 353.
    const CString pwm = Text(L"TITLE", 124);
    if (!pwm.IsEmpty())
        ApplyLabel(*this, kPwmLabel, L"PWM " + pwm);

    SetSel(*this, IDC_CP_LOW_GRAY, 0);
    SetSel(*this, IDC_CP_COLOURS, 0);
    return TRUE;
}

// Applies a chip chosen from the menu: its name is looked up from the command ID, and
// ApplyChipToPage fills the page values from the database and the configuration. Returns FALSE,
// leaving the page unchanged, when there is no configuration, the command is unknown or the chip
// cannot be applied.
BOOL CSetHardParamDlg::ApplyChipCommand(UINT commandId)
{
    CString name;
    if (m_pConfig == nullptr || !CChipDatabase::FindCommand(m_menuModel, commandId, name))
        return FALSE;
    ChipPageValues page;
    // Passes in the current OE period selection, or the configuration's when the list has none, so
    // the chip can keep or replace it.
    page.OePeriodSel = SelectionOr(IDC_CP_OE_PERIODS, m_pConfig->OePeriods);
    if (!ApplyChipToPage(m_database, name, page, *m_pConfig))
        return FALSE;
    m_chip = page.params;
    IsOE = page.IsOE;
    SetSel(*this, IDC_CP_OE_PERIODS, page.OePeriodSel);
    // Replaces entry 0 of the clock list, the OE-dependent one from FillLists, with the chip's own
    // first entry. The other entries keep their indexes.
    SendItem(*this, IDC_CP_CLOCK, CB_DELETESTRING, 0, 0);
    SendItem(*this, IDC_CP_CLOCK, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(page.FirstClockEntry.GetString()));
    SetSel(*this, IDC_CP_LOW_GRAY, page.LowGrayFilterSel);
    SetSel(*this, IDC_CP_COLOURS, page.ColourCountSel);
    AutoRefresh = page.AutoRefresh;
    RefreshMax = page.RefreshMax;
    RefreshRate = page.RefreshRate;
    memcpy(Ucs9812Currents, page.Ucs9812Currents, sizeof(Ucs9812Currents));
    memcpy(ChipCurrents, page.ChipCurrents, sizeof(ChipCurrents));
    Ucs5603HighCurrent = page.Ucs5603HighCurrent;
    // The A/B/C currents come back from the configuration, not from the chip. ApplyChipCommand
    // does not change these stored indexes.
    SetSel(*this, IDC_CP_CURRENT_A, m_pConfig->CurrentA);
    SetSel(*this, IDC_CP_CURRENT_B, m_pConfig->CurrentB);
    SetSel(*this, IDC_CP_CURRENT_C, m_pConfig->CurrentC);
    ShowChipParams();
    return TRUE;
}

// Shows the state of m_chip on the page. It sets which extra controls the chip shows, rebuilds the
// gray and GCLK lists, writes every text field, and enables or disables each control by the chip's
// lock flags. It ends by resizing the refresh slider and rewriting the information labels.
void CSetHardParamDlg::ShowChipParams()
{
    const CString& chip = m_chip.ChipName;
    SetDlgItemTextW(IDC_CP_CHIP, chip);

    ShowItem(kDmxButton,
        EqualsAnyOf(chip,
            { L"DMX512AP", L"UCS512", L"YD-V", L"PC/RC-S", L"MY7221", L"TM512", L"DMX512-A2", L"SM16512", L"LTDMX512",
                L"BDW512", L"MS512", L"UCS512C", L"QV-SLX15", L"QV-SLX16", L"QV-VTM16", L"DL-DMX01", L"SM16511" }));
    const bool gclk = EqualsAnyOf(chip, { L"MBI6024", L"MBI6023", L"MY9221" });
    ShowItem(kGclkLabel, gclk);
    ShowItem(IDC_CP_GCLK, gclk);
    // The GCLK list is rebuilt on each call, and its stored index is kept whatever the chip, so
    // the index can point past the end of a shorter list.
    if (gclk) {
        SendItem(*this, IDC_CP_GCLK, CB_RESETCONTENT, 0, 0);
        if (chip == L"MY9221") {
            for (const wchar_t* e : { L"67K", L"134K", L"268K", L"537K", L"1075K", L"2150k", L"4300k", L"8600k" })
                AddEntry(*this, IDC_CP_GCLK, e);
        } else {
            for (const wchar_t* e : { L"3M-3KHz", L"6M-6KHz", L"12M-12KHz", L"24M-24KHz" })
                AddEntry(*this, IDC_CP_GCLK, e);
        }
        SetSel(*this, IDC_CP_GCLK, m_pConfig != nullptr ? m_pConfig->GclkIndex : 0);
    }
    // Controls 397 to 403 are hidden for every chip.
    for (int id = 397; id <= 403; ++id)
        ShowItem(id, false);
    ShowItem(kCurrentButton,
        EqualsAnyOf(chip,
            { L"TM1829", L"TM1814", L"CX808", L"GW6230", L"GW6236", L"UCS5603", L"SM16736", L"SM16803P",
                L"SM16804P" }));
    ShowItem(IDC_CP_ADDRESS_ROUTED, EqualsAnyOf(chip, { L"DMX512AP", L"YD-V", L"PC" }));
    ShowItem(kUcs9812Button, chip == L"UCS9812");
    ShowItem(kBackupButton, EqualsAnyOf(chip, { L"CX808", L"GW6230", L"TM1914", L"GW6236" }));
    ShowItem(kPwmLabel, chip == L"MBI5042");
    ShowItem(IDC_CP_PWM_CLOCK, chip == L"MBI5042");
    ShowItem(kChipSettingsButton, chip == L"KT-DMX");
    for (int id : { IDC_CP_OE_PERIODS, IDC_CP_OE_HIGH })
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(IsOE != 0);

    const CString grayUnit = Text(L"SHOW", 88);
    SendItem(*this, IDC_CP_GRAY, CB_RESETCONTENT, 0, 0);
    for (const CString& entry : GrayListEntries(chip, grayUnit))
        AddEntry(*this, IDC_CP_GRAY, entry);
    // Chips for which ShowsFullGray is true always show 65536 levels, whatever m_chip.Gray holds.
    SetDlgItemTextW(IDC_CP_GRAY, GrayText(ShowsFullGray(chip) ? 65536u : m_chip.Gray, grayUnit));

    CString text;
    text.Format(L"%u", m_chip.Channels);
    SetDlgItemTextW(IDC_CP_CHANNELS, text);
    text.Format(L"%.2fMHz", m_chip.Clock);
    SetDlgItemTextW(IDC_CP_CLOCK, text);
    text.Format(L"%.2fMHz", m_chip.PwmClock);
    SetDlgItemTextW(IDC_CP_PWM_CLOCK, text);
    text.Format(L"%d%%", m_chip.ClkDuty);
    SetDlgItemTextW(IDC_CP_DUTY, text);

    // A gamma of 2.5 puts the slider at 25. The label shows the gamma itself with one decimal.
    SetSliderPos(*this, IDC_CP_GAMMA, Trunc(m_chip.GammaVal * 10.0));
    text.Format(L"%.1f", m_chip.GammaVal);
    SetDlgItemTextW(kGammaLabel, text);

    // The gain slider is enabled only for chips with IsCurrent. Every other control here is
    // disabled while its lock flag is set.
    const std::pair<int, BOOL> enabled[] = { { IDC_CP_GAIN, m_chip.IsCurrent }, { IDC_CP_GRAY, !m_chip.GrayLock },
        { IDC_CP_GAMMA, !m_chip.GammaLock }, { IDC_CP_CLOCK, !m_chip.ClockLock }, { IDC_CP_DUTY, !m_chip.ClkDutyLock },
        { IDC_CP_CHANNELS, !m_chip.ChannelsLock } };
    for (const auto& [id, on] : enabled)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(on);

    // This range starts at m_refreshMin, while UpdateRefreshRange starts the same slider at 1.
    SetSlider(*this, IDC_CP_REFRESH, Trunc(m_refreshMin), Trunc(RefreshMax));
    SetRefreshSlider(Trunc(RefreshRate));
    // Pushes the check box members, such as OeActiveHigh from a restored configuration or a new
    // chip, into their controls.
    UpdateData(FALSE);
    // The rate follows the highest one while auto refresh is ticked: the
    // slider is not the user's then.
    if (CWnd* refresh = GetDlgItem(IDC_CP_REFRESH))
        refresh->EnableWindow(!AutoRefresh);
    UpdateInfoLabels();
}

// Recomputes the highest refresh rate from the gray levels, channels, clock, OE periods and chip
// timing. A zero grayLevels means the levels are parsed from the gray combo's text. OnGraySelected
// passes them in directly, because at that point the text may still show the old entry.
void CSetHardParamDlg::UpdateRefreshRange(UINT grayLevels)
{
    if (grayLevels == 0)
        grayLevels = GrayLevelsFromText(ComboText(IDC_CP_GRAY));
    RefreshMax = PageRefreshMax(IsOE, grayLevels, m_chip.Channels, m_chip.ChipChannel, m_chip.Clock,
        ComboSel(IDC_CP_OE_PERIODS), m_chip.AddTime, m_chip.ChipBits);
    SetSlider(*this, IDC_CP_REFRESH, 1, Trunc(RefreshMax));
    // With auto refresh the rate always follows the new maximum. Otherwise it is only lowered, so
    // a rate of 1920 under a new maximum of 1200 becomes 1200.
    if (AutoRefresh || RefreshMax < RefreshRate)
        RefreshRate = RefreshMax;
    SetRefreshSlider(Trunc(RefreshRate));
}

// A negative bits value means the bits are parsed from the gray combo. The first label joins the
// effective brightness with the first visible gray step. The second gives channels per pixel and
// is skipped when bothLabels is false.
void CSetHardParamDlg::UpdateInfoLabels(int bits, bool bothLabels)
{
    if (bits < 0)
        bits = GrayBitsFromText(ComboText(IDC_CP_GRAY));
    const int periods = ComboSel(IDC_CP_OE_PERIODS);
    CString first;
    first.Format(L"%s: %.1f%% ", Text(L"TITLE", 118).GetString(), EffectiveBrightness(bits, IsOE, periods));
    const int step
        = FirstVisibleGrayStep(bits, m_chip.ChipName, SliderPos(*this, IDC_CP_GAMMA) / 10.0, ComboSel(IDC_CP_LOW_GRAY));
    m_info1 = first + AfxLangTextWithNumbers(Text(L"SHOW", 85), { step });
    SetDlgItemTextW(IDC_CP_INFO1, m_info1);
    if (!bothLabels)
        return;
    // With nothing selected, -1 + 3 gives 2. With 1024 channels and selection 0 there are 3
    // colours, so 341 is shown.
    const int colours = ComboSel(IDC_CP_COLOURS) + 3;
    m_info2 = AfxLangTextWithNumbers(
        Text(L"SHOW", 86), { colours > 0 ? static_cast<int>(m_chip.Channels / static_cast<UINT>(colours)) : 0 });
    SetDlgItemTextW(IDC_CP_INFO2, m_info2);
}

// Closes the combo's own list at once and shows the chip menu at the cursor. A chosen item comes
// back as a WM_COMMAND that OnCommand handles.
void CSetHardParamDlg::OnChipDropDown()
{
    if (m_chipMenu.GetSafeHmenu() == nullptr)
        return;
    POINT at {};
    ::GetCursorPos(&at);
    ::SendDlgItemMessageW(m_hWnd, IDC_CP_CHIP, CB_SHOWDROPDOWN, FALSE, 0);
    // TrackPopupMenu returns only after the menu is closed, so the edit selection below is cleared
    // after the choice.
    CMenu::FromHandle(m_chipMenu)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    ::SendDlgItemMessageW(m_hWnd, IDC_CP_CHIP, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
}

// Menu items send WM_COMMAND with lParam 0. IDs from kFirstChipCommand upward are taken as chip
// choices and always reported as handled, even when the chip could not be applied.
BOOL CSetHardParamDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (lParam == 0 && id >= kFirstChipCommand) {
        if (ApplyChipCommand(id)) {
            // The chosen chip's name shows unselected and the page, not the
            // combo, has the focus, as after any choice from a menu.
            ::SendDlgItemMessageW(m_hWnd, IDC_CP_CHIP, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
            SetFocus();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The channel count is parsed from the chosen entry, with the unit text removed. The refresh range
// and both labels depend on it.
void CSetHardParamDlg::OnChannelsSelected()
{
    m_chip.Channels = ChannelsFromText(SelectedEntry(*this, IDC_CP_CHANNELS), Text(L"SHOW", 87));
    UpdateRefreshRange();
    UpdateInfoLabels();
}

void CSetHardParamDlg::OnChannelsEdited()
{
    m_chip.Channels = ChannelsFromText(ComboText(IDC_CP_CHANNELS), Text(L"SHOW", 87));
    // For example, typing 20000 stores 16000 and rewrites the box. The rewrite replaces the typed
    // text, so the caret position is not kept.
    if (m_chip.Channels > kChannelsMax) {
        m_chip.Channels = kChannelsMax;
        SetDlgItemTextW(IDC_CP_CHANNELS, L"16000");
    }
    UpdateRefreshRange();
    UpdateInfoLabels();
}

void CSetHardParamDlg::OnGraySelected()
{
    // Without a gray entry there are no bits to derive the OE period from.
    if (ComboSel(IDC_CP_GRAY) < 0) {
        UpdateInfoLabels();
        return;
    }
    // Parsed from the list entry, since the edit text may not show the new choice yet.
    // OePeriodForGrayBits returns a negative value when the OE period should stay as it is.
    const int bits = GrayBitsFromText(SelectedEntry(*this, IDC_CP_GRAY));
    const int oe = OePeriodForGrayBits(bits, ComboSel(IDC_CP_OE_PERIODS));
    if (oe >= 0)
        SetSel(*this, IDC_CP_OE_PERIODS, oe);
    // For example, 12 bits give 4096 levels. Only the first label is rewritten, because channels
    // and colours have not changed.
    UpdateRefreshRange(1u << bits);
    UpdateInfoLabels(bits, false);
}

void CSetHardParamDlg::OnOePeriodsSelected()
{
    UpdateRefreshRange();
    UpdateInfoLabels();
}

// The clock only changes the refresh range, since no information label uses it.
void CSetHardParamDlg::OnClockSelected()
{
    m_chip.Clock = ClockFromText(SelectedEntry(*this, IDC_CP_CLOCK));
    UpdateRefreshRange();
}

void CSetHardParamDlg::OnClockEdited()
{
    m_chip.Clock = ClockFromText(ComboText(IDC_CP_CLOCK));
    UpdateRefreshRange();
}

void CSetHardParamDlg::OnInfoListSelected()
{
    UpdateInfoLabels();
}

// UpdateData(TRUE) also reads the other three check boxes into their members. Ticking the box
// moves the rate to the maximum at once.
void CSetHardParamDlg::OnAutoRefresh()
{
    UpdateData(TRUE);
    CWnd* slider = GetDlgItem(IDC_CP_REFRESH);
    if (AutoRefresh) {
        if (slider != nullptr)
            slider->EnableWindow(FALSE);
        RefreshRate = RefreshMax;
        SetRefreshSlider(Trunc(RefreshRate));
    } else if (slider != nullptr) {
        slider->EnableWindow(TRUE);
    }
}

// Every slider on the page reports here. The sender is found by its control ID, and a null bar
// gives 0, which matches no slider.
void CSetHardParamDlg::OnHScroll(UINT, UINT, CScrollBar* bar)
{
    const int id = bar != nullptr ? ::GetDlgCtrlID(bar->GetSafeHwnd()) : 0;
    if (id == IDC_CP_GAMMA) {
        CString text;
        text.Format(L"%.1f", SliderPos(*this, IDC_CP_GAMMA) / 10.0);
        SetDlgItemTextW(kGammaLabel, text);
        UpdateInfoLabels();
        return;
    }
    if (id == IDC_CP_REFRESH) {
        // The slider's position is the rate, so it always lies inside the range set last.
        RefreshRate = SliderPos(*this, IDC_CP_REFRESH);
        SetSliderLabel(kRefreshLabel, IDC_CP_REFRESH, L"%dHz");
        return;
    }
    for (int i = 0; i < 6; ++i)
        if (id == kLevelSliders[i])
            SetSliderLabel(kLevelLabels[i], kLevelSliders[i], L"%d%%");
}

// The popup is destroyed before the window goes away. Default() then runs the default handling of
// WM_DESTROY.
void CSetHardParamDlg::OnDestroy()
{
    if (m_chipMenu.GetSafeHmenu() != nullptr)
        m_chipMenu.DestroyMenu();
    Default();
}

int CSetHardParamDlg::GrayBitsShown() const
{
    return GrayBitsFromText(ComboText(IDC_CP_GRAY));
}

// Copies the whole page into the configuration. Nothing happens when there is no configuration or
// the page window was never created. Chip fields that have no control come from m_chip, and the
// rest are read from the controls.
void CSetHardParamDlg::CollectHardParams()
{
    if (m_pConfig == nullptr || m_hWnd == nullptr)
        return;
    UpdateData(TRUE);
    HardwareConfig& c = *m_pConfig;
    // The chip name is taken from the combo's text, not from m_chip.ChipName.
    c.ChipName = ComboText(IDC_CP_CHIP);
    if (ShowsFullGray(m_chip.ChipName)) {
        c.Gray = m_chip.Gray;
    } else if (ComboSel(IDC_CP_GRAY) >= 0 || !ComboText(IDC_CP_GRAY).IsEmpty()) {
        // The gray value is a power of two of the shown bits. For example, 14 bits store 16384,
        // and m_chip is updated to match.
        m_chip.Gray = 1u << GrayBitsShown();
        c.Gray = m_chip.Gray;
    } // an empty gray list keeps the configuration's value
    c.Channels = ChannelsFromText(ComboText(IDC_CP_CHANNELS), Text(L"SHOW", 87));
    c.Clock = ClockFromText(ComboText(IDC_CP_CLOCK));
    c.PwmClock = ClockFromText(ComboText(IDC_CP_PWM_CLOCK));
    c.ClkDuty = DutyFromText(ComboText(IDC_CP_DUTY));
    // A list without a selection keeps the configuration's value: -1 would
    // reach the configuration file as 0xFFFF.
    c.LowGrayFilter = SelectionOr(IDC_CP_LOW_GRAY, c.LowGrayFilter);
    c.OePeriods = SelectionOr(IDC_CP_OE_PERIODS, c.OePeriods);
    // Falls back to ColourCount - 3 so that adding 3 gives back the stored count when nothing is
    // selected.
    c.ColourCount = SelectionOr(IDC_CP_COLOURS, c.ColourCount - 3) + 3;
    c.GammaVal = SliderPos(*this, IDC_CP_GAMMA) / 10.0;
    c.Brightness = static_cast<UINT>(SliderPos(*this, IDC_CP_BRIGHTNESS));
    c.BrightnessA = static_cast<UINT>(SliderPos(*this, IDC_CP_BRIGHTNESS_A));
    c.BrightnessB = static_cast<UINT>(SliderPos(*this, IDC_CP_BRIGHTNESS_B));
    c.BrightnessC = static_cast<UINT>(SliderPos(*this, IDC_CP_BRIGHTNESS_C));
    c.BrightnessD = static_cast<UINT>(SliderPos(*this, IDC_CP_BRIGHTNESS_D));
    c.CurrentGain = SliderPos(*this, IDC_CP_GAIN);
    // Each index is narrowed to a byte. The fallback keeps the stored byte when the list has no
    // selection, for example a GCLK list that is hidden and empty.
    c.GclkIndex = static_cast<BYTE>(SelectionOr(IDC_CP_GCLK, c.GclkIndex));
    c.CurrentA = static_cast<BYTE>(SelectionOr(IDC_CP_CURRENT_A, c.CurrentA));
    c.CurrentB = static_cast<BYTE>(SelectionOr(IDC_CP_CURRENT_B, c.CurrentB));
    c.CurrentC = static_cast<BYTE>(SelectionOr(IDC_CP_CURRENT_C, c.CurrentC));
    c.Code = m_chip.Code;
    c.ChipChannel = m_chip.ChipChannel;
    c.IsCurrent = m_chip.IsCurrent;
    c.ChipBits = m_chip.ChipBits;
    c.AddTime = m_chip.AddTime;
    c.GrayLock = m_chip.GrayLock;
    c.GammaLock = m_chip.GammaLock;
    c.ClockLock = m_chip.ClockLock;
    c.ClkDutyLock = m_chip.ClkDutyLock;
    c.ChannelsLock = m_chip.ChannelsLock;
    c.Conf_type = m_chip.Conf_type;
    c.Conf_Data = m_chip.Conf_Data;
    c.IsOE = IsOE;
    c.OeActiveHigh = OeActiveHigh;
    c.RefreshMax = RefreshMax;
    c.RefreshRate = RefreshRate;
    c.AutoRefresh = AutoRefresh;
    c.DataReverse = DataReverse;
    c.AddressRouted = AddressRouted;
    c.BackupMode = BackupMode;
    c.BackupIdleHigh = BackupIdleHigh;
    memcpy(c.Ucs9812Currents, Ucs9812Currents, sizeof(Ucs9812Currents));
    memcpy(c.ChipCurrents, ChipCurrents, sizeof(ChipCurrents));
    c.Ucs5603HighCurrent = Ucs5603HighCurrent;
}

// Runs the DMX address dialog modally over this page, with the page's own text source.
void CSetHardParamDlg::OnResetDmxAddress()
{
    m_dmxDialog.m_pParentWnd = this;
    m_dmxDialog.SetTextSource(m_text);
    m_dmxDialog.DoModal();
}

// Builds the current values from the page, runs the chip current dialog, and writes the results
// back only when it returns true. Lists with no selection keep the value ChipCurrentValues starts
// with.
void CSetHardParamDlg::OnChannelCurrent()
{
    // The three A/B/C currents live in the page's hidden lists.
    ChipCurrentValues values;
    const int lists[] = { IDC_CP_CURRENT_A, IDC_CP_CURRENT_B, IDC_CP_CURRENT_C };
    BYTE* currents[] = { &values.CurrentA, &values.CurrentB, &values.CurrentC };
    for (int i = 0; i < 3; ++i) {
        const int sel = ComboSel(lists[i]);
        if (sel >= 0)
            *currents[i] = static_cast<BYTE>(sel);
    }
    memcpy(values.ChipCurrents, ChipCurrents, sizeof(ChipCurrents));
    values.Ucs5603HighCurrent = Ucs5603HighCurrent;
    if (!RunChipCurrentDialog(this, m_chip.ChipName, m_text, values))
        return;
    // Selects each returned A/B/C index in its hidden list, where CollectHardParams later reads
    // it.
    for (int i = 0; i < 3; ++i)
        SetSel(*this, lists[i], *currents[i]);
    memcpy(ChipCurrents, values.ChipCurrents, sizeof(ChipCurrents));
    Ucs5603HighCurrent = values.Ucs5603HighCurrent;
}

void CSetHardParamDlg::OnTwelveCurrent()
{
    // The page's Ucs9812Currents array is what CollectHardParams copies into the configuration.
    RunTwelveCurrentDialog(this, m_text, Ucs9812Currents);
}

void CSetHardParamDlg::OnBackupOutput()
{
    // BackupMode and BackupIdleHigh are passed as they are, and CollectHardParams stores them in
    // the configuration.
    RunBackupOutputDialog(this, BackupMode, BackupIdleHigh, m_text);
}
