// The colourful-text editor.
#include "dlg_color_full_words.h"

#include "colorful_words_render.h"
#include "frame_limits.h"
#include "program_colorful_words.h"
#include "show_messages.h"
#include "words_editor_values.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <iterator>

namespace {

// Posted to itself after a time entry was chosen: the combo box writes the
// entry's own text after the selection notice, so the formatted text goes in
// afterwards.
constexpr UINT WM_APPLY_TIME_TEXT = WM_APP + 0x1A0;

// One list entry: built-in text, the item data stored with it, and the language section and key
// that may replace the text.
struct ListItem {
    LPCWSTR text; // built in, kept when the language file has none
    DWORD data;
    LPCWSTR section;
    int key;
};

constexpr LPCWSTR kItemTitle = L"ITEM_TITLE";
constexpr LPCWSTR kMenu = L"KVMENU";

// Enter and leave share this list; the data, not the position, goes into the program, and
// LoadWordsControls selects by data.
constexpr ListItem kEnterLeave[] = {
    { L"无", 0, kItemTitle, 67 },
    { L"左移", 1, kItemTitle, 68 },
    { L"打字", 2, kItemTitle, 69 },
    { L"掉落", 3, kItemTitle, 70 },
    { L"碎片(小)", 4, kItemTitle, 71 },
    { L"碎片(中)", 5, kItemTitle, 72 },
    { L"碎片(大)", 6, kItemTitle, 73 },
};
// Data 1 makes a pass only the show time (see BuildWordsProgram), which is why choosing it
// disables the enter and leave controls.
constexpr ListItem kShow[] = {
    { L"静止", 0, kItemTitle, 74 },
    { L"左移", 1, kItemTitle, 75 },
    { L"闪烁", 2, kItemTitle, 76 },
};
// Vertical text enters and leaves downwards or upwards.
constexpr ListItem kVerticalEnterLeave[] = {
    { L"无", 0, kItemTitle, 67 },
    { L"下移", 7, kMenu, 36 },
    { L"上移", 8, kMenu, 35 },
};
// Has no data-1 entry, so enter and leave stay enabled for vertical text.
constexpr ListItem kVerticalShow[] = {
    { L"静止", 0, kItemTitle, 74 },
    { L"闪烁", 2, kItemTitle, 76 },
};
// The data becomes m_strokeType.
constexpr ListItem kStroke[] = {
    { L"无", 0, kItemTitle, 77 },
    { L"描边", 1, kItemTitle, 78 },
    { L"阴影", 2, kItemTitle, 79 },
};
// Colour-effect styles of the texture; 20 draws no texture animation.
constexpr ListItem kTextureAnim[] = {
    { L"无混合效果", 20, kItemTitle, 80 },
    { L"变色", 0, kMenu, 33 },
    { L"上移", 2, kMenu, 35 },
    { L"下移", 3, kMenu, 36 },
    { L"左移", 4, kMenu, 37 },
    { L"右移", 5, kMenu, 38 },
    { L"左上移", 10, kMenu, 43 },
    { L"右上移", 11, kMenu, 44 },
    { L"左下移", 12, kMenu, 45 },
    { L"右下移", 13, kMenu, 46 },
};
// Stored by position as m_orientation: position 1 switches to the vertical effect lists.
constexpr ListItem kDirection[] = {
    { L"水平", 0, kItemTitle, 183 },
    { L"垂直", 1, kItemTitle, 182 },
};
// Stored by position as m_mirror, which here equals the data.
constexpr ListItem kMirror[] = {
    { L"无", 0, kItemTitle, 37 },
    { L"水平", 1, kItemTitle, 183 },
    { L"垂直", 2, kItemTitle, 182 },
};

struct Label {
    int id;
    int key;
};
// Every label is looked up in the ITEM_TITLE section; IDOK and IDCANCEL use keys 33 and 34, as in
// the colour-effect editor.
constexpr Label kLabels[] = {
    { IDC_CW_TEXT_LABEL, 49 },
    { IDC_CW_ENTER_LABEL, 50 },
    { IDC_CW_SHOW_LABEL, 51 },
    { IDC_CW_LEAVE_LABEL, 52 },
    { IDC_CW_STROKE_LABEL, 53 },
    { IDC_CW_STROKE_COLOR_LABEL, 54 },
    { IDC_CW_STROKE_WIDTH_LABEL, 55 },
    { IDC_CW_TEXTURE_ANIM_LABEL, 56 },
    { IDC_CW_TEXTURE_SPEED_LABEL, 57 },
    { IDC_CW_ENTER_TIME_LABEL, 58 },
    { IDC_CW_SHOW_TIME_LABEL, 59 },
    { IDC_CW_LEAVE_TIME_LABEL, 60 },
    { IDC_CW_TEXTURE_STYLE_LABEL, 61 },
    { IDC_CW_BACK_COLOR_LABEL, 62 },
    { IDC_CW_TEXT_COLOR_LABEL, 63 },
    { IDC_CW_FONT_SIZE_LABEL, 64 },
    { IDC_CW_TEXT_WIDTH_LABEL, 65 },
    { IDC_CW_FONT, 66 },
    { IDOK, 33 },
    { IDCANCEL, 34 },
    { IDC_CW_SPACING_LABEL, 152 },
    { IDC_CW_REPEAT_LABEL, 153 },
    { IDC_CW_REVERSE, 179 },
    { IDC_CW_DIRECTION_LABEL, 180 },
    { IDC_CW_MIRROR_LABEL, 181 },
};

// Shown as the prompt when the language file has no text for key 81; the prompt never becomes
// program text.
constexpr LPCWSTR kStartText = L"请输入文本";
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Empty when the control has no window yet.
CString BoxText(const CWnd& box)
{
    CString text;
    if (box.GetSafeHwnd() != nullptr)
        box.GetWindowText(text);
    return text;
}

// Matches the whole entry text exactly; gives the index, or -1 with the selection left as it was.
int SelectComboText(CComboBox& combo, const CString& text)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString item;
        combo.GetLBText(i, item);
        if (item == text) {
            combo.SetCurSel(i);
            return i;
        }
    }
    return -1;
}

// The fallback stands in when nothing is selected.
DWORD SelectedData(const CComboBox& combo, DWORD fallback = 0)
{
    const int selection = combo.GetCurSel();
    return selection >= 0 ? static_cast<DWORD>(combo.GetItemData(selection)) : fallback;
}

// An empty selection reads as position 0, the first entry.
int Position(const CComboBox& combo)
{
    const int selection = combo.GetCurSel();
    return selection >= 0 ? selection : 0;
}

} // namespace

// Lists each language section and key this editor reads once: key 183, used by both kDirection and
// kMirror, appears a single time.
std::vector<std::pair<CString, int>> WordsEditorTextKeys()
{
    std::vector<std::pair<CString, int>> keys;
    // A linear search of the pairs so far drops repeats.
    auto add = [&](LPCWSTR section, int key) {
        for (const auto& known : keys)
            if (known.first == section && known.second == key)
                return;
        keys.emplace_back(section, key);
    };
    for (const Label& label : kLabels)
        add(kItemTitle, label.key);
    auto addList = [&](const ListItem* items, size_t count) {
        for (size_t i = 0; i < count; ++i)
            add(items[i].section, items[i].key);
    };
    addList(kEnterLeave, std::size(kEnterLeave));
    addList(kShow, std::size(kShow));
    addList(kStroke, std::size(kStroke));
    addList(kTextureAnim, std::size(kTextureAnim));
    addList(kDirection, std::size(kDirection));
    addList(kMirror, std::size(kMirror));
    addList(kVerticalEnterLeave, std::size(kVerticalEnterLeave));
    addList(kVerticalShow, std::size(kVerticalShow));
    // Keys read outside the lists and labels.
    add(kItemTitle, 81); // the start text
    add(kItemTitle, 191); // other colours
    add(L"HINT", kHintWholeNumberRange); // a refused repeat count
    add(L"HINT", kHintSecondsRange); // a refused time
    return keys;
}

IMPLEMENT_DYNAMIC(CDlgColorFullWords, CEffectEditorDialog)

BEGIN_MESSAGE_MAP(CDlgColorFullWords, CEffectEditorDialog)
ON_EN_CHANGE(IDC_CW_TEXT, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_ENTER, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_LEAVE, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_STROKE, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_STROKE_WIDTH, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_TEXTURE_SPEED, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_TEXTURE_STYLE, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_TEXT_WIDTH, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_SPACING, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_MIRROR, OnChanged)
ON_BN_CLICKED(IDC_CW_STROKE_COLOR, OnChanged)
ON_BN_CLICKED(IDC_CW_BACK_COLOR, OnChanged)
ON_BN_CLICKED(IDC_CW_REVERSE, OnChanged)
ON_CBN_SELCHANGE(IDC_CW_TEXTURE_ANIM, OnTextureAnimChanged)
ON_BN_CLICKED(IDC_CW_TEXT_COLOR, OnTextColorClicked)
ON_CBN_SELCHANGE(IDC_CW_SHOW, OnShowEffectChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_CW_ENTER_TIME, IDC_CW_LEAVE_TIME, OnTimeChosen)
ON_CONTROL_RANGE(CBN_EDITCHANGE, IDC_CW_ENTER_TIME, IDC_CW_LEAVE_TIME, OnTimeTyped)
ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_CW_ENTER_TIME, IDC_CW_LEAVE_TIME, OnTimeLeft)
ON_EN_CHANGE(IDC_CW_REPEAT, OnRepeatChanged)
ON_CBN_SELCHANGE(IDC_CW_FONT_SIZE, OnFontSizeChosen)
ON_CBN_EDITCHANGE(IDC_CW_FONT_SIZE, OnFontSizeTyped)
ON_BN_CLICKED(IDC_CW_FONT, OnFontButton)
ON_CBN_SELCHANGE(IDC_CW_DIRECTION, OnDirectionChanged)
ON_MESSAGE(WM_APPLY_TIME_TEXT, OnApplyTimeText)
END_MESSAGE_MAP()

CDlgColorFullWords::CDlgColorFullWords()
    : CEffectEditorDialog(IDD_COLORFUL_WORDS_EDITOR, IDD_EDITOR_COLORFUL_WORDS)
{
    // Starts as one pass at speed 1 with no texture; OnInitDialog gives it one.
    auto* words = new ProgramColorFulWords;
    words->m_programType = PROGRAM_TYPE_COLORFUL_WORDS;
    words->m_vTiles = 1;
    words->m_hTiles = 1;
    words->m_startSpeed = 1.0f;
    words->m_endSpeed = 1.0f;
    words->m_orgFrames = 0;
    words->m_wordRepeatCount = 1;
    words->m_useTextColor = 0;
    words->m_orientation = 0;
    words->m_reverse = 0;
    words->m_textureIndex = 0;
    words->m_mirror = 0;
    m_pWorkingCopy = words;
    // The fragment effects draw from the C library's generator.
    std::srand(510);
}

CDlgColorFullWords::~CDlgColorFullWords()
{
    // The window is destroyed before the members it uses.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

ProgramColorFulWords* CDlgColorFullWords::WorkingCopy() const
{
    return static_cast<ProgramColorFulWords*>(m_pWorkingCopy);
}

void CDlgColorFullWords::DoDataExchange(CDataExchange* pDX)
{
    CEffectEditorDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CW_TEXT, m_textBox);
    DDX_Control(pDX, IDC_CW_STROKE_COLOR, m_strokeColorButton);
    DDX_Control(pDX, IDC_CW_BACK_COLOR, m_backColorButton);
    DDX_Control(pDX, IDC_CW_TEXT_COLOR, m_textColorButton);
    DDX_Control(pDX, IDC_CW_TEXTURE_STYLE, m_textureBox);
    DDX_Control(pDX, IDC_CW_ENTER, m_enterBox);
    DDX_Control(pDX, IDC_CW_SHOW, m_showBox);
    DDX_Control(pDX, IDC_CW_LEAVE, m_leaveBox);
    DDX_Control(pDX, IDC_CW_ENTER_TIME, m_enterTimeBox);
    DDX_Control(pDX, IDC_CW_SHOW_TIME, m_showTimeBox);
    DDX_Control(pDX, IDC_CW_LEAVE_TIME, m_leaveTimeBox);
    DDX_Control(pDX, IDC_CW_STROKE, m_strokeBox);
    DDX_Control(pDX, IDC_CW_STROKE_WIDTH, m_strokeWidthBox);
    DDX_Control(pDX, IDC_CW_TEXTURE_ANIM, m_textureAnimBox);
    DDX_Control(pDX, IDC_CW_TEXTURE_SPEED, m_textureSpeedBox);
    DDX_Control(pDX, IDC_CW_FONT_SIZE, m_fontSizeBox);
    DDX_Control(pDX, IDC_CW_TEXT_WIDTH, m_textWidthBox);
    DDX_Control(pDX, IDC_CW_SPACING, m_spacingBox);
    DDX_Control(pDX, IDC_CW_DIRECTION, m_directionBox);
    DDX_Control(pDX, IDC_CW_MIRROR, m_mirrorBox);
    DDX_Control(pDX, IDC_CW_REPEAT_SPIN, m_repeatSpin);
}

namespace {

// Refills a list from its items, keeping the selected position.
template <size_t N>
void FillList(CComboBox& box, const ListItem (&items)[N], const CEffectEditorDialog& editor,
    CString (CEffectEditorDialog::*text)(LPCTSTR, int) const)
{
    // The saved position is reapplied only if the new list is long enough; the texts change, the
    // position stays.
    const int selection = box.GetCurSel();
    box.ResetContent();
    for (const ListItem& item : items) {
        CString label = (editor.*text)(item.section, item.key);
        if (label.IsEmpty())
            label = item.text;
        const int index = box.AddString(label);
        box.SetItemData(index, item.data);
    }
    if (selection >= 0 && selection < static_cast<int>(N))
        box.SetCurSel(selection);
}

void WordsFillNumbers(CComboBox& box, int first, int last, int step, LPCWSTR format)
{
    box.ResetContent();
    // Values run from first to last by step: 10 to 300 by 10 gives 30 entries with "100%" at index
    // 9.
    for (int value = first; value <= last; value += step) {
        CString text;
        text.Format(format, value);
        box.AddString(text);
    }
}

} // namespace

// LangText is protected in the base; the list filler reaches it through
// this editor.
#define FILL(box, items) FillList(box, items, *this, &CDlgColorFullWords::LangText)

BOOL CDlgColorFullWords::OnInitDialog()
{
    // Base first; m_loading then keeps Rebuild from running while the controls are filled.
    CEffectEditorDialog::OnInitDialog();
    m_loading = true;

    // The start font: 12 points of the song face, as the system makes it.
    {
        CClientDC screen(nullptr);
        m_dotsPerInch = screen.GetDeviceCaps(LOGPIXELSY);
        // A zero or failed answer uses 96.
        if (m_dotsPerInch <= 0)
            m_dotsPerInch = 96;
        CFont start;
        // The size is in tenths of a point: 120 is 12 points.
        start.CreatePointFont(120, L"宋体");
        LOGFONTW font {};
        if (start.GetSafeHandle() != nullptr && ::GetObjectW(start.GetSafeHandle(), sizeof(font), &font) > 0)
            m_font = font;
        else {
            // Fallback height: at 96 dots per inch, -MulDiv(12, 96, 72) is -16; the minus sign
            // asks for the character height.
            m_font.lfHeight = -::MulDiv(12, m_dotsPerInch, 72);
            m_font.lfCharSet = DEFAULT_CHARSET;
            wcsncpy(m_font.lfFaceName, L"宋体", LF_FACESIZE - 1);
        }
    }

    CString otherColours = LangText(kItemTitle, 191);
    if (otherColours.IsEmpty())
        otherColours = L"其它颜色";
    m_strokeColorButton.SetColor(kWhite);
    m_backColorButton.SetColor(kBlack);
    m_textColorButton.SetColor(kWhite);
    // All three buttons offer the same "other colours" entry, with built-in text when the language
    // file has none.
    for (CSkinColorButton* button : { &m_strokeColorButton, &m_backColorButton, &m_textColorButton })
        button->EnableOtherButton(otherColours);
    FillTextureBox();

    FillEffectLists();
    // Position 1 of kEnterLeave carries data 1.
    m_enterBox.SetCurSel(1);
    m_leaveBox.SetCurSel(1);
    m_showBox.SetCurSel(0);
    m_strokeBox.SetCurSel(0);
    m_textureAnimBox.SetCurSel(7); // up-right
    // The lists hold whole seconds while the shown text is set separately in "S" form;
    // LeadingNumber reads the number back in either case.
    for (CComboBox* box : { &m_enterTimeBox, &m_showTimeBox, &m_leaveTimeBox })
        WordsFillNumbers(*box, 1, 10, 1, L"%d");
    m_enterTimeBox.SetWindowText(L"1.5S");
    m_showTimeBox.SetWindowText(L"2.0S");
    m_leaveTimeBox.SetWindowText(L"1.5S");
    WordsFillNumbers(m_strokeWidthBox, 1, 20, 1, L"%d");
    m_strokeWidthBox.SetCurSel(0);
    WordsFillNumbers(m_textureSpeedBox, 0, 10, 1, L"%d");
    m_textureSpeedBox.SetCurSel(1);
    m_fontSizeBox.ResetContent();
    // The sizes follow the screen's dots per inch; ShowFontSize then selects the start font's
    // height or types it in.
    for (int height : FontSizeHeights(m_dotsPerInch)) {
        CString text;
        text.Format(L"%d", height);
        m_fontSizeBox.AddString(text);
    }
    ShowFontSize();
    WordsFillNumbers(m_textWidthBox, 10, 300, 10, L"%d%%");
    m_textWidthBox.SetCurSel(9); // 100%
    WordsFillNumbers(m_spacingBox, 0, 10, 1, L"%d");
    m_spacingBox.SetCurSel(0);
    FillDirectionLists();
    CheckDlgButton(IDC_CW_REVERSE, BST_UNCHECKED);
    m_prompt = LangText(kItemTitle, 81);
    if (m_prompt.IsEmpty())
        m_prompt = kStartText;
    m_textBox.ShowPrompt(m_prompt);

    MakePreviewSegment();
    // The texture is a colour-effect program of its own, given to the words program;
    // BuildWordsProgram fills in its style, templates, zoom and frames.
    auto* texture = new ProgramColorEffect;
    texture->SetNode(new NodeInfo);
    texture->m_programType = PROGRAM_TYPE_COLOR_EFFECT;
    texture->m_fadeInTime = 0;
    texture->m_fadeOutTime = 0;
    texture->m_mirror = 0;
    WorkingCopy()->SetTexture(texture);

    LocalizeLabels();
    // Repeat counts 1 to 100 through the spin; the typed text is parsed in BuildWordsProgram.
    m_repeatSpin.SetRange32(1, 100);
    m_repeatSpin.SetBuddy(GetDlgItem(IDC_CW_REPEAT));
    SetDlgItemText(IDC_CW_REPEAT, L"1");

    // An existing program's values are loaded while m_loading is still set.
    if (m_editMode != 0 && m_pEditedProgram != nullptr)
        LoadWordsControls();
    // From here on, control changes rebuild the program.
    m_loading = false;
    AcceptFieldTexts();

    // The preview starts only with text and a non-zero total time.
    if (BuildWordsProgram())
        RestartPreview();
    return TRUE;
}

// Position i of the texture box is library index i, the index BuildWordsProgram copies from.
void CDlgColorFullWords::FillTextureBox()
{
    m_textureBox.ResetContent();
    if (m_pDoc == nullptr)
        return;
    CSingleLock lock(&m_pDoc->m_mutex, TRUE);
    const BitmapList& thumbs = m_pDoc->m_colourTemplateThumbs;
    // A template without a thumbnail gets a null bitmap.
    for (INT_PTR i = 0; i < m_pDoc->m_colourTemplates.GetSize(); ++i)
        m_textureBox.AddBitmapItem(static_cast<int>(i), i < thumbs.GetSize() ? thumbs.GetAt(i) : nullptr);
    if (m_textureBox.GetCount() > 0)
        m_textureBox.SetCurSel(0);
}

void CDlgColorFullWords::FillEffectLists()
{
    FILL(m_enterBox, kEnterLeave);
    FILL(m_leaveBox, kEnterLeave);
    FILL(m_showBox, kShow);
    FILL(m_strokeBox, kStroke);
    FILL(m_textureAnimBox, kTextureAnim);
}

void CDlgColorFullWords::FillDirectionLists()
{
    m_directionBox.ResetContent();
    m_mirrorBox.ResetContent();
    FILL(m_directionBox, kDirection);
    FILL(m_mirrorBox, kMirror);
    // Each call also puts direction and mirror back to their first entries.
    m_directionBox.SetCurSel(0);
    m_mirrorBox.SetCurSel(0);
}

void CDlgColorFullWords::FillVerticalEffectLists()
{
    for (CComboBox* box : { &m_enterBox, &m_leaveBox }) {
        box->ResetContent();
        FILL(*box, kVerticalEnterLeave);
        // Position 1 of kVerticalEnterLeave carries data 7.
        box->SetCurSel(1); // down
    }
    m_showBox.ResetContent();
    FILL(m_showBox, kVerticalShow);
    m_showBox.SetCurSel(0);
}

void CDlgColorFullWords::LocalizeLabels()
{
    // The caption is the name the project tree gives these programs.
    LocalizeItem(0, kItemTitle, 4);
    for (const Label& label : kLabels)
        LocalizeItem(label.id, kItemTitle, label.key);
}

void CDlgColorFullWords::EnableEnterLeave(BOOL enable)
{
    // The four controls go on and off together.
    for (CWnd* box : { static_cast<CWnd*>(&m_enterBox), static_cast<CWnd*>(&m_enterTimeBox),
             static_cast<CWnd*>(&m_leaveTimeBox), static_cast<CWnd*>(&m_leaveBox) })
        box->EnableWindow(enable);
}

void CDlgColorFullWords::ShowFontSize()
{
    CString text;
    // lfHeight is negative for a character height, so -16 shows "16".
    text.Format(L"%d", std::abs(static_cast<int>(m_font.lfHeight)));
    // A height not in the list is shown as edit text with no selection.
    if (SelectComboText(m_fontSizeBox, text) < 0) {
        m_fontSizeBox.SetCurSel(-1);
        m_fontSizeBox.SetWindowText(text);
    }
}

int CDlgColorFullWords::CountTextureFrames(int width, int height)
{
    const ProgramColorEffect* texture = WorkingCopy()->m_pTexture;
    // Without a texture there are no texture frames: 0.
    return texture != nullptr ? m_render.PassFrameCount(*texture, width, height) : 0;
}

int CDlgColorFullWords::MeasureTextWidth(int height) const
{
    const ProgramColorFulWords* words = WorkingCopy();
    LOGFONTW font = words->m_font;
    // The given height replaces lfHeight, so -48 measures the text 48 pixels high.
    font.lfHeight = height;
    return GetWordsTextExtent(font, words->m_text, words->m_strokeWidth).cx;
}

float CDlgColorFullWords::TextureSpeedFactor() const
{
    const ProgramColorFulWords* words = WorkingCopy();
    const ProgramColorEffect* texture = words->m_pTexture;
    if (texture == nullptr)
        return 0.0f;
    // The canvas is the text's extent; an empty extent falls back to the project size, 0 without a
    // document.
    const CSize canvas = GetWordsTextExtent(words->m_font, words->m_text, words->m_strokeWidth);
    int width = canvas.cx;
    int height = canvas.cy;
    if (width < 1 || height < 1) {
        width = m_pDoc != nullptr ? m_pDoc->m_projectSettings.m_width : 0;
        height = m_pDoc != nullptr ? m_pDoc->m_projectSettings.m_height : 0;
    }
    float factor = WordsTextureSpeedFactor(words->m_orgFrames, texture->m_templates, texture->m_style, width, height);
    // Large fonts get a texture drawn at the size of a 48-pixel text and
    // stretched: its speed follows that smaller text.
    if (std::abs(static_cast<int>(words->m_font.lfHeight)) >= 97) {
        // An own width of 400 and a 48-pixel width of 100 scale the factor by 0.25.
        const int own = MeasureTextWidth(words->m_font.lfHeight);
        if (own > 0)
            factor = factor * static_cast<float>(MeasureTextWidth(-48)) / static_cast<float>(own);
    }
    return factor;
}

BOOL CDlgColorFullWords::BuildWordsProgram()
{
    ProgramColorFulWords* words = WorkingCopy();
    const int projectWidth = m_pDoc != nullptr ? m_pDoc->m_projectSettings.m_width : 0;
    const int projectHeight = m_pDoc != nullptr ? m_pDoc->m_projectSettings.m_height : 0;
    const int frameRate = m_pDoc != nullptr ? m_pDoc->m_projectSettings.m_frameRate : 0;
    // Turns FALSE for empty text or a zero total time; the program is still built either way.
    BOOL previewable = TRUE;

    // The prompt is no text: the program has none until the user types.
    words->m_text = m_textBox.GetText();
    words->m_backgroundColor = m_backColorButton.GetColor();
    words->m_textColor = m_textColorButton.GetColor();
    // "100%" gives 100.
    words->m_textWidth = _wtoi(BoxText(m_textWidthBox));
    words->m_textSpacing = _wtoi(BoxText(m_spacingBox));
    words->m_font = m_font;
    if (words->m_text.IsEmpty())
        previewable = FALSE;

    words->m_orientation = Position(m_directionBox);
    words->m_mirror = Position(m_mirrorBox);
    words->m_reverse = IsDlgButtonChecked(IDC_CW_REVERSE) == BST_CHECKED ? 1 : 0;
    words->m_textureIndex = Position(m_textureBox);
    words->m_strokeType = static_cast<int>(SelectedData(m_strokeBox));
    words->m_strokeColor = m_strokeColorButton.GetColor();
    // Position 0 is width 1.
    words->m_strokeWidth = Position(m_strokeWidthBox) + 1;

    // The texture, sized to the text.
    ProgramColorEffect* texture = words->m_pTexture;
    if (texture == nullptr) {
        texture = new ProgramColorEffect;
        texture->SetNode(new NodeInfo);
        words->SetTexture(texture);
    }
    // With no selection the style falls back to 20, the no-animation entry.
    texture->m_style = static_cast<int>(SelectedData(m_textureAnimBox, 20));
    words->m_textureSpeed = Position(m_textureSpeedBox);
    // Speed 0 still gives the texture speed 1, but makes the factor below 0.
    const float speed = words->m_textureSpeed != 0 ? static_cast<float>(words->m_textureSpeed) : 1.0f;
    texture->m_startSpeed = speed;
    texture->m_endSpeed = speed;
    const CSize extent = GetWordsTextExtent(words->m_font, words->m_text, words->m_strokeWidth);
    int canvasWidth = extent.cx;
    int canvasHeight = extent.cy;
    if (canvasWidth < 1 || canvasHeight < 1) {
        canvasWidth = projectWidth;
        canvasHeight = projectHeight;
    }
    // Zoom 0.1 holds unless the factor below is positive.
    texture->m_zoomFactor = 0.1f;
    texture->m_hTiles = 1;
    texture->m_vTiles = 1;
    texture->RemoveAllTemplates();
    // The texture box position is the library index; only the chosen template is copied, under the
    // document lock.
    if (m_pDoc != nullptr) {
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        const int chosen = m_textureBox.GetCurSel();
        if (chosen >= 0 && chosen < m_pDoc->m_colourTemplates.GetSize())
            texture->m_templates.Add(ColorTemplate::Clone(m_pDoc->m_colourTemplates.GetAt(chosen)));
    }
    // Without a template there is nothing to fill the text with: it is drawn
    // in its colour.
    if (texture->m_templates.GetSize() == 0)
        words->m_useTextColor = 1;
    // This first count uses zoom 0.1; it is counted again below if the factor changes the zoom.
    texture->m_startFrame = 1;
    texture->m_orgFrames = CountTextureFrames(canvasWidth, canvasHeight);
    texture->m_endFrame = texture->m_orgFrames;

    // Effects and their durations.
    words->m_enterEffect = static_cast<int>(SelectedData(m_enterBox));
    words->m_showWordEffect = static_cast<int>(SelectedData(m_showBox));
    words->m_leaveEffect = static_cast<int>(SelectedData(m_leaveBox));
    // "1.5S" gives 1.5.
    words->m_enterTime = LeadingNumber(BoxText(m_enterTimeBox));
    words->m_showWordTime = LeadingNumber(BoxText(m_showTimeBox));
    words->m_leaveTime = LeadingNumber(BoxText(m_leaveTimeBox));
    words->m_enterFrames = WordsDurationFrames(words->m_enterTime, frameRate);
    words->m_showWordFrames = WordsDurationFrames(words->m_showWordTime, frameRate);
    words->m_leaveFrames = WordsDurationFrames(words->m_leaveTime, frameRate);
    // Only an exact zero total refuses the preview.
    if (words->m_enterTime + words->m_showWordTime + words->m_leaveTime == 0.0f)
        previewable = FALSE;

    words->m_startFrame = 1;
    // In 64 bits: each duration may come to a billion frames.
    m_passFrames = words->m_showWordEffect == 1
        ? words->m_showWordFrames
        : static_cast<long long>(words->m_enterFrames) + words->m_showWordFrames + words->m_leaveFrames;
    // BoundFrameCount brings the 64-bit pass down to a count the program can hold.
    words->m_orgFrames = BoundFrameCount(m_passFrames);

    // Speed 0 makes the factor 0, so the zoom stays 0.1 and the texture frames stay as counted.
    const float factor = TextureSpeedFactor() * static_cast<float>(words->m_textureSpeed);
    if (factor > 0.0f) {
        texture->m_zoomFactor = factor;
        texture->m_orgFrames = CountTextureFrames(canvasWidth, canvasHeight);
        texture->m_endFrame = texture->m_orgFrames;
    }

    CString repeat;
    GetDlgItemText(IDC_CW_REPEAT, repeat);
    // Empty, unreadable or below-1 text counts as 1.
    long long count = 1;
    if (!ParseWholeNumber(repeat, count) || count < 1)
        count = 1;
    // The int field is capped at INT_MAX, while FramesTimes below gets the full count.
    words->m_wordRepeatCount = static_cast<int>(std::min<long long>(count, INT_MAX));
    // What the fields refuse is counted, not wrapped; the program keeps a
    // count the project can hold.
    m_playedFrames = FramesTimes(m_passFrames, count);
    // A pass of 126 frames repeated 3 times gives 378 before bounding.
    words->m_endFrame = BoundFrameCount(m_playedFrames);
    SetPreviewFrames(words->m_endFrame);
    return previewable;
}

void CDlgColorFullWords::LoadWordsControls()
{
    // A program of another type loads nothing.
    const auto* program = dynamic_cast<const ProgramColorFulWords*>(m_pEditedProgram);
    if (program == nullptr)
        return;
    // m_loading is saved and restored, since OnInitDialog calls this with it already set.
    const bool wasLoading = m_loading;
    m_loading = true;
    if (program->m_text.IsEmpty())
        m_textBox.ShowPrompt(m_prompt);
    else
        m_textBox.SetWindowText(program->m_text);
    m_backColorButton.SetColor(program->m_backgroundColor);
    m_textColorButton.SetColor(program->m_textColor);
    CString text;
    text.Format(L"%d%%", program->m_textWidth);
    // Same "%d%%" format as the list, so the exact match finds it.
    SelectComboText(m_textWidthBox, text);
    text.Format(L"%d", program->m_textSpacing);
    SelectComboText(m_spacingBox, text);
    m_font = program->m_font;
    ShowFontSize();
    // Direction first: OnDirectionChanged refills the effect and texture-animation lists and
    // resets the mirror, so the choices below must come after; its Rebuild is skipped while
    // m_loading is set.
    if (program->m_orientation == 0 || program->m_orientation == 1) {
        m_directionBox.SetCurSel(program->m_orientation);
        OnDirectionChanged();
    }
    if (program->m_pTexture != nullptr)
        SelectComboData(m_textureAnimBox, static_cast<DWORD_PTR>(program->m_pTexture->m_style));
    if (program->m_textureSpeed >= 0 && program->m_textureSpeed < m_textureSpeedBox.GetCount())
        m_textureSpeedBox.SetCurSel(program->m_textureSpeed);
    SelectComboData(m_strokeBox, static_cast<DWORD_PTR>(program->m_strokeType));
    m_strokeColorButton.SetColor(program->m_strokeColor);
    if (program->m_strokeWidth >= 1 && program->m_strokeWidth <= m_strokeWidthBox.GetCount())
        m_strokeWidthBox.SetCurSel(program->m_strokeWidth - 1);
    SelectComboData(m_enterBox, static_cast<DWORD_PTR>(program->m_enterEffect));
    SelectComboData(m_showBox, static_cast<DWORD_PTR>(program->m_showWordEffect));
    SelectComboData(m_leaveBox, static_cast<DWORD_PTR>(program->m_leaveEffect));
    // ChosenTimeText turns the stored seconds back into the shown form.
    m_enterTimeBox.SetWindowText(ChosenTimeText(program->m_enterTime));
    m_showTimeBox.SetWindowText(ChosenTimeText(program->m_showWordTime));
    m_leaveTimeBox.SetWindowText(ChosenTimeText(program->m_leaveTime));
    // No control shows this flag, so it goes straight into the working copy.
    WorkingCopy()->m_useTextColor = program->m_useTextColor;
    text.Format(L"%d", program->m_wordRepeatCount);
    SetDlgItemText(IDC_CW_REPEAT, text);
    CheckDlgButton(IDC_CW_REVERSE, program->m_reverse != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (program->m_textureIndex >= 0 && program->m_textureIndex < m_textureBox.GetCount())
        m_textureBox.SetCurSel(program->m_textureIndex);
    if (program->m_mirror >= 0 && program->m_mirror < m_mirrorBox.GetCount())
        m_mirrorBox.SetCurSel(program->m_mirror);
    // The same rule as OnShowEffectChanged.
    EnableEnterLeave(program->m_showWordEffect != 1);
    m_loading = wasLoading;
}

void CDlgColorFullWords::Rebuild()
{
    // No builds while controls are being filled.
    if (m_loading)
        return;
    if (BuildWordsProgram())
        RestartPreview();
}

void CDlgColorFullWords::OnChanged()
{
    Rebuild();
}

void CDlgColorFullWords::OnTextureAnimChanged()
{
    // Position 0 is the no-animation entry, which draws the text in its colour.
    WorkingCopy()->m_useTextColor = m_textureAnimBox.GetCurSel() > 0 ? 0 : 1;
    Rebuild();
}

void CDlgColorFullWords::OnTextColorClicked()
{
    // Choosing a text colour turns the texture animation off.
    m_textureAnimBox.SetCurSel(0);
    WorkingCopy()->m_useTextColor = 1;
    Rebuild();
}

void CDlgColorFullWords::OnShowEffectChanged()
{
    EnableEnterLeave(SelectedData(m_showBox) != 1);
    Rebuild();
}

void CDlgColorFullWords::OnTimeChosen(UINT id)
{
    // The id is one of the three time boxes of the range.
    auto* box = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
    if (box == nullptr || box->GetCurSel() < 0)
        return;
    CString entry;
    box->GetLBText(box->GetCurSel(), entry);
    // The posted message is handled after this returns and the box has written its entry text; by
    // then the next line has stored the formatted text.
    PostMessage(WM_APPLY_TIME_TEXT, id, 0);
    // Index 0 to 2 for enter, show and leave; entry "2" stores ChosenTimeText(2).
    m_pendingTimeText[id - IDC_CW_ENTER_TIME] = ChosenTimeText(LeadingNumber(entry));
}

void CDlgColorFullWords::OnFontSizeChosen()
{
    const int selection = m_fontSizeBox.GetCurSel();
    if (selection < 0)
        return;
    CString entry;
    m_fontSizeBox.GetLBText(selection, entry);
    // Negative, for a character height.
    m_font.lfHeight = -_wtoi(entry);
    Rebuild();
}

void CDlgColorFullWords::OnFontSizeTyped()
{
    const int typed = _wtoi(BoxText(m_fontSizeBox));
    // Below 8, unreadable text included, uses 16: "5" gives -16.
    m_font.lfHeight = -(typed < 8 ? 16 : typed);
    Rebuild();
}

void CDlgColorFullWords::OnFontButton()
{
    LOGFONTW font = m_font;
    COLORREF colour = 0;
    // A cancelled font dialog leaves the font unchanged.
    if (!AfxGetUiHost().PickFont(m_hWnd, font, colour, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT))
        return;
    const LONG height = m_font.lfHeight;
    m_font = font;
    // The size box decides the height; an unreadable size keeps the old one.
    const int shown = _wtoi(BoxText(m_fontSizeBox));
    m_font.lfHeight = shown > 0 ? -shown : height;
    Rebuild();
}

void CDlgColorFullWords::OnDirectionChanged()
{
    // Position 1 is vertical.
    if (m_directionBox.GetCurSel() == 1) {
        EnableEnterLeave(TRUE);
        FillVerticalEffectLists();
    } else {
        // Horizontal: the refill also resets direction and mirror to their first entries.
        FillEffectLists();
        FillDirectionLists();
        EnableEnterLeave(SelectedData(m_showBox) != 1);
    }
    Rebuild();
}

void CDlgColorFullWords::OnOK()
{
    // The preview is stopped first and restarts only if OK is refused and the program is
    // previewable.
    StopPreview();
    const BOOL previewable = BuildWordsProgram();
    if (RefuseTooLongAtOk()) {
        if (previewable)
            RestartPreview();
        return;
    }
    HandOver();
    EndAndNotify(IDOK);
}

void CDlgColorFullWords::OnCancel()
{
    StopPreview();
    EndAndNotify(IDCANCEL);
}
