// Dialog data exchange and validation.
#include "afxwin.h"
#include "fw_prompttext.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>

// A true bSaveAndValidate reads the controls into the variables; false writes the variables into
// the controls.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate)
    , m_pDlgWnd(pDlgWnd)
{
}

// Each exchange routine calls this first. It records the control so that Fail and DDV_MaxChars act
// on the control just exchanged. A missing id throws instead of returning null.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == nullptr) {
        // A missing control is a programming error in the dialog's exchange.
        ::OutputDebugString(L"DDX: control not found in dialog\n");
        AfxThrowNotSupportedException();
    }
    m_hWndLastControl = hWndCtrl;
    m_idLastControl = nIDC;
    // Reset here so that only PrepareEditCtrl, which sets it afterwards, marks the control as an
    // edit.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Focus and selection move only while reading. The throw that follows happens in both
    // directions, so a caller of Fail never resumes.
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw CDataExchangeFailure {};
}

namespace {
CString ControlText(HWND hWnd)
{
    CString s;
    int n = ::GetWindowTextLength(hWnd);
    // The buffer holds n characters and GetWindowText gets n + 1 for the terminator. ReleaseBuffer
    // trims the string if the control returned fewer characters.
    LPTSTR buf = s.GetBufferSetLength(n);
    ::GetWindowText(hWnd, buf, n + 1);
    s.ReleaseBuffer();
    return s;
}

void SetControlText(HWND hWnd, LPCTSTR text)
{
    // Rewriting an unchanged edit would move its caret and fire EN_CHANGE.
    if (ControlText(hWnd) != text)
        ::SetWindowText(hWnd, text);
}

// The refusal is owned by the dialog whose value it refuses, so that it
// opens over that dialog whichever window the program calls its main one.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt, LPCTSTR lpszEnglish, const CString& first = CString(),
    const CString& second = CString())
{
    // The owner is found from the dialog, then the message box is shown, and Fail throws, which
    // keeps the [[noreturn]] promise.
    HWND hOwner = nullptr;
    CWnd::GetSafeOwner(pDX->m_pDlgWnd, &hOwner);
    AfxGetUiHost().MessageBox(hOwner, AfxFormatPromptText(nIDPrompt, lpszEnglish, first, second), AfxGetAppTitle(),
        MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

template <class T> CString Number(LPCTSTR format, T value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// Parses a whole signed integer (surrounding blanks allowed) within [lo, hi].
bool ParseSigned(const CString& text, long long lo, long long hi, long long& out)
{
    const wchar_t* p = text.GetString();
    // Only spaces and tabs count as blanks, before and after the number.
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (*p == 0)
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    long long v = std::wcstoll(p, &end, 10);
    // end == p means no digits were read; ERANGE means the text is beyond long long.
    if (end == p || errno == ERANGE)
        return false;
    while (*end == L' ' || *end == L'\t')
        ++end;
    // Trailing text other than blanks is rejected. With hi = 255, "12 " is accepted, while "12a"
    // and "300" fail.
    if (*end != 0 || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool ParseUnsigned(const CString& text, unsigned long long hi, unsigned long long& out)
{
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t')
        ++p;
    // The minus sign is refused here because wcstoull accepts "-1" and negates it into a huge
    // unsigned value that would pass the range check.
    if (*p == 0 || *p == L'-')
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    unsigned long long v = std::wcstoull(p, &end, 10);
    if (end == p || errno == ERANGE)
        return false;
    while (*end == L' ' || *end == L'\t')
        ++end;
    if (*end != 0 || v > hi)
        return false;
    out = v;
    return true;
}

bool ParseDouble(const CString& text, double& out)
{
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (*p == 0)
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    double v = std::wcstod(p, &end);
    // wcstod accepts words such as "inf" and "nan", so non-finite results are rejected along with
    // out-of-range ones.
    if (end == p || errno == ERANGE || !std::isfinite(v))
        return false;
    while (*end == L' ' || *end == L'\t')
        ++end;
    if (*end != 0)
        return false;
    out = v;
    return true;
}

// The range is checked on a long long before the narrowing cast, so the cast never truncates. For
// short, "40000" exceeds 32767 and fails with the integer prompt.
template <class T> void TextSigned(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseSigned(ControlText(hWnd), lo, hi, v))
            FailWith(pDX, AFX_IDP_PARSE_INT, L"Please enter an integer.");
        value = static_cast<T>(v);
    } else {
        CString s;
        // Widening to long long lets one %lld format serve every T.
        s.Format(L"%lld", static_cast<long long>(value));
        SetControlText(hWnd, s);
    }
}

// This mirrors TextSigned for unsigned types and checks the upper bound before narrowing.
template <class T> void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long hi)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v = 0;
        if (!ParseUnsigned(ControlText(hWnd), hi, v))
            FailWith(pDX, AFX_IDP_PARSE_UINT, L"Please enter a positive integer.");
        value = static_cast<T>(v);
    } else {
        CString s;
        s.Format(L"%llu", static_cast<unsigned long long>(value));
        SetControlText(hWnd, s);
    }
}
// A control whose value is one number asked with getMessage and set with
// setMessage as WPARAM: a check box's state, a list's selected index.
void ExchangeControlInt(CDataExchange* pDX, int nIDC, int& value, UINT getMessage, UINT setMessage)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(hWnd, getMessage, 0, 0));
    else
        ::SendMessage(hWnd, setMessage, static_cast<WPARAM>(value), 0);
}

// The selected item's text of a list box or a combo box's list (empty when
// nothing is selected), through the control kind's messages.
void SelectedItemText(HWND hWnd, UINT getCurSel, UINT getTextLen, UINT getText, CString& value)
{
    int sel = static_cast<int>(::SendMessage(hWnd, getCurSel, 0, 0));
    value.Empty();
    if (sel != LB_ERR) { // CB_ERR is the same value
        int n = static_cast<int>(::SendMessage(hWnd, getTextLen, sel, 0));
        LPTSTR buf = value.GetBufferSetLength(n);
        ::SendMessage(hWnd, getText, sel, reinterpret_cast<LPARAM>(buf));
        value.ReleaseBuffer();
    }
}

} // namespace

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextSigned(pDX, nIDC, value, INT_MIN, INT_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    TextSigned(pDX, nIDC, value, SHRT_MIN, SHRT_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextUnsigned(pDX, nIDC, value, UINT_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    // On Windows, DWORD is unsigned long, so ULONG_MAX is its upper bound.
    TextUnsigned(pDX, nIDC, value, ULONG_MAX);
}

// This has its own prompt that names the 0–255 range, instead of going through TextUnsigned.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v = 0;
        if (!ParseUnsigned(ControlText(hWnd), 255, v))
            FailWith(pDX, AFX_IDP_PARSE_BYTE, L"Please enter an integer between 0 and 255.");
        value = static_cast<BYTE>(v);
    } else {
        CString s;
        s.Format(L"%u", static_cast<unsigned>(value));
        SetControlText(hWnd, s);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(ControlText(hWnd), v))
            FailWith(pDX, AFX_IDP_PARSE_REAL, L"Please enter a number.");
        value = v;
    } else {
        CString s;
        // %.15g writes at most 15 significant digits, so 0.1 shows as "0.1" rather than
        // 0.10000000000000001.
        s.Format(L"%.15g", value);
        SetControlText(hWnd, s);
    }
}

// The value is widened, exchanged as a double, and narrowed back only when reading; writing leaves
// the variable as it was.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    double d = value;
    DDX_Text(pDX, nIDC, d);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<float>(d);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWnd);
    else
        SetControlText(hWnd, value);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeControlInt(pDX, nIDC, value, BM_GETCHECK, BM_SETCHECK);
}

// nIDC starts a group that runs until the next window with WS_GROUP. Only windows answering
// DLGC_RADIOBUTTON get an index. When reading, the result is -1 if no button is checked, and the
// last checked one wins if several are checked. When writing, a value outside the group unchecks
// every button.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    do {
        if ((::SendMessage(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessage(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = index;
            } else {
                ::SendMessage(hWnd, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    } while (hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_GROUP) == 0);
}

// When reading, nothing selected yields CB_ERR, which is -1.
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeControlInt(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // A drop-down list has no edit part: read the selected item.
        if ((::GetWindowLong(hWnd, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST) {
            SelectedItemText(hWnd, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, value);
        } else {
            value = ControlText(hWnd);
        }
    } else {
        // With -1 the whole list is searched for the first item that begins with the value. If no
        // item matches, the text is written directly.
        if (::SendMessage(hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()))
            == CB_ERR)
            SetControlText(hWnd, value);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Reading is the same as DDX_CBString; only writing needs an exact match.
        DDX_CBString(pDX, nIDC, value);
    } else {
        // CB_FINDSTRINGEXACT matches the whole item text, not a prefix, so "Red" does not select
        // "Reddish".
        int i = static_cast<int>(::SendMessage(
            hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())));
        if (i != CB_ERR)
            ::SendMessage(hWnd, CB_SETCURSEL, i, 0);
        else
            SetControlText(hWnd, value);
    }
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeControlInt(pDX, nIDC, index, LB_GETCURSEL, LB_SETCURSEL);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // When writing, the first item that begins with the value is selected, and the result of
        // that search is not checked.
        SelectedItemText(hWnd, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, value);
    } else {
        ::SendMessage(hWnd, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    }
}

void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(hWnd, TBM_GETPOS, 0, 0));
    else
        ::SendMessage(hWnd, TBM_SETPOS, TRUE, value);
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The control is subclassed only once, and later exchanges do nothing. Those later calls
    // therefore leave the recorded last control unchanged.
    if (rControl.m_hWnd == nullptr) {
        HWND hWnd = pDX->PrepareCtrl(nIDC);
        rControl.SubclassWindow(hWnd);
    }
}

// This depends on the last control recorded by the exchange call just before it. When reading, a
// value of 11 characters with nChars = 10 fails with "no more than 10 characters". When writing,
// it caps an edit's typing length instead.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            FailWith(
                pDX, AFX_IDP_PARSE_STRING_SIZE, L"Please enter no more than %1 characters.", Number(L"%d", nChars));
        }
    } else if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}

namespace {
template <class T>
void RangeCheck(CDataExchange* pDX, T value, T minVal, T maxVal, UINT nIDPrompt, LPCTSTR lpszEnglish, LPCTSTR format)
{
    // The check runs only when reading. minVal and maxVal fill %1 and %2, so DDV_MinMaxInt with
    // bounds 1 and 10 shows "between 1 and 10".
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    FailWith(pDX, nIDPrompt, lpszEnglish, Number(format, minVal), Number(format, maxVal));
}

constexpr LPCTSTR kIntRange = L"Please enter an integer between %1 and %2.";
} // namespace

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    RangeCheck(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, kIntRange, L"%d");
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    RangeCheck(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, kIntRange, L"%u");
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    RangeCheck(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, kIntRange, L"%ld");
}

void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    // Forcing T to unsigned passes an unsigned int to the %u format rather than a BYTE.
    RangeCheck<unsigned>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, kIntRange, L"%u");
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    // %g writes six significant digits, so a bound of 1234567.0 appears as 1.23457e+06 in the
    // prompt.
    RangeCheck(
        pDX, value, minVal, maxVal, AFX_IDP_PARSE_REAL_RANGE, L"Please enter a number between %1 and %2.", L"%g");
}
