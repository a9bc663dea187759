// Frame counts and the limits of a show (see frame_limits.h).
#include "frame_limits.h"

#include "program.h"
#include "program_view.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

constexpr long long kMax = kMaxFrameCount;
// Typed numbers stop growing here: far past any count, far from overflow.
constexpr long long kParseLimit = 1000000000000000LL;
// A view's wanted frames stop growing here, for the same reason.
constexpr long long kWantedLimit = kParseLimit;

} // namespace

long long PlayedFrames(const Program& program)
{
    // The frame range is inclusive: start 10 and end 19 play 10 frames. An end before the start
    // gives zero or less.
    return static_cast<long long>(program.m_endFrame) - program.m_startFrame + 1;
}

ViewTiming TimingOfView(const ProgramView& view)
{
    ViewTiming timing;
    for (INT_PTR i = 0; i < view.m_programs.GetSize(); ++i)
        timing.programFrames += PlayedFrames(*view.m_programs.GetAt(i));
    timing.repeatCount = view.m_repeatCount;
    timing.loopPlay = view.m_loopPlay;
    timing.showTime = view.m_showTime;
    return timing;
}

// When a show time gives at least one frame and the view loops, the show time decides. For
// example, 25 fps for 4.0 s gives 100. With no show time and no loop, the programs' sum is
// repeated: a sum of 40 repeated 3 times gives 120. Every other case, including a repeat count of
// 0, gives the plain sum.
long long WantedViewFrames(const ViewTiming& timing, unsigned frameRate)
{
    // Exact up to kWantedLimit, far past any show: no sum or product of a
    // view's numbers overflows on the way.
    const long long sum = std::clamp(timing.programFrames, -kMax, kWantedLimit);
    const double product = static_cast<double>(frameRate) * timing.showTime;
    long long shown = -1; // a negative show time is neither "frames" nor "none"
    // Truncated to whole frames: 25 fps for 0.02 s is 0.5, so no frames are shown.
    if (product >= 1.0)
        shown = static_cast<long long>(std::min(product, static_cast<double>(kWantedLimit)));
    else if (product >= 0.0)
        shown = 0;
    if (shown >= 1 && timing.loopPlay != 0)
        return shown;
    if (shown == 0 && timing.loopPlay == 0) {
        long long repeated = sum;
        if (sum > 0 && timing.repeatCount > 0)
            repeated = timing.repeatCount > kWantedLimit / sum ? kWantedLimit : sum * timing.repeatCount;
        else if (sum < 0 && timing.repeatCount < 0)
            repeated = std::min(sum * timing.repeatCount, kWantedLimit); // both below 2^31 in size
        if (repeated > sum)
            return repeated;
    }
    return sum;
}

long long CountViewFrames(const ViewTiming& timing, unsigned frameRate)
{
    // Only the top is bounded; a negative count stays negative.
    return std::min(WantedViewFrames(timing, frameRate), kMax);
}

// When a time-base view has more than zero frames, the last such view decides. Otherwise the
// longest view decides. Views of 80 (time base) and 200 give 80, and with the time base at 0 they
// give 200. No views gives 0.
long long CountSegmentFrames(const std::vector<ViewCount>& views)
{
    long long longest = 0;
    long long base = 0;
    for (size_t i = 0; i < views.size(); ++i) {
        if (i == 0 || views[i].frames > longest)
            longest = views[i].frames;
        if (views[i].timeBase)
            base = views[i].frames;
    }
    return base > 0 ? base : longest;
}

int BoundFrameCount(long long frames)
{
    return static_cast<int>(std::clamp(frames, 0LL, kMax));
}

// kMax + 1 stands for "past the limit" without overflowing. A zero or negative factor gives 0.
long long FramesTimes(long long frames, long long count)
{
    if (frames <= 0 || count <= 0)
        return 0;
    if (frames > kMax || count > kMax / frames)
        return kMax + 1;
    return std::min(frames * count, kMax + 1);
}

// fits must hold up to some value and fail above it. If even low fails, the result is low - 1. The
// middle rounds up so the loop always shrinks: 1..10 with fits(x) meaning x ≤ 6 tries 6, 8 and 7,
// and returns 6.
long long LargestFitting(long long low, long long high, const std::function<bool(long long)>& fits)
{
    if (high < low || !fits(low))
        return low - 1;
    while (low < high) {
        const long long middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Allows spaces around, and one sign before, a run of digits. Anything else, including "", "+" or
// "4 2", returns false and leaves value unchanged. " -42 " gives -42. Digits saturate at
// kParseLimit.
bool ParseWholeNumber(const CString& text, long long& value)
{
    const wchar_t* at = text.GetString();
    while (std::iswspace(*at))
        ++at;
    bool negative = false;
    if (*at == L'+' || *at == L'-')
        negative = *at++ == L'-';
    if (*at < L'0' || *at > L'9')
        return false;
    long long number = 0;
    for (; *at >= L'0' && *at <= L'9'; ++at)
        number = std::min(number * 10 + (*at - L'0'), kParseLimit);
    while (std::iswspace(*at))
        ++at;
    if (*at != L'\0')
        return false;
    value = negative ? -number : number;
    return true;
}

bool ParseRealNumber(const CString& text, double& value)
{
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    // wcstod skips leading spaces itself, so only trailing spaces are skipped below. Infinite or
    // NaN results are refused.
    const double number = std::wcstod(start, &end);
    if (end == start)
        return false;
    while (std::iswspace(*end))
        ++end;
    if (*end != L'\0' || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

// The first %s takes the name and each %d takes the next string in order. Any other % is copied as
// it is, as is a %d with no strings left. ("\"%s\" takes %d to %d.", "Size", {"1", "9"}) gives
// "\"Size\" takes 1 to 9.".
CString FillFieldMessage(CString text, const CString& name, std::initializer_list<CString> numbers)
{
    CString filled;
    int from = 0;
    bool named = false;
    auto number = numbers.begin();
    for (;;) {
        const int mark = text.Find(L'%', from);
        if (mark < 0 || mark + 1 >= text.GetLength())
            break;
        const wchar_t kind = text[mark + 1];
        if (kind == L's' && !named) {
            filled += text.Mid(from, mark - from) + name;
            named = true;
        } else if (kind == L'd' && number != numbers.end()) {
            filled += text.Mid(from, mark - from) + *number++;
        } else {
            filled += text.Mid(from, mark + 1 - from);
            from = mark + 1;
            continue;
        }
        from = mark + 2;
    }
    return filled + text.Mid(from);
}

CString WholeNumberText(long long value)
{
    CString text;
    text.Format(L"%lld", value);
    return text;
}

// "&&" becomes one literal '&', single '&' marks go, then trailing spaces and ASCII or full-width
// colons are dropped. "R&&D :" gives "R&D", and "&Show time:" gives "Show time".
CString FieldNameOfLabel(CString label)
{
    label.Replace(L"&&", L"\x1");
    label.Remove(L'&');
    label.Replace(L"\x1", L"&");
    label.TrimRight();
    label.TrimRight(L":\xFF1A");
    label.TrimRight();
    return label;
}

CString SecondsNumberText(double seconds)
{
    // Truncates to one decimal within 0..1e15. The 1e-6 keeps a product just under a whole tenth
    // from losing it. 2.5 gives "2.5", 3.0 gives "3", 1.27 gives "1.2" and -4 gives "0".
    const long long tenths = static_cast<long long>(std::floor(std::clamp(seconds, 0.0, 1e15) * 10.0 + 1e-6));
    CString text;
    if (tenths % 10 == 0)
        text.Format(L"%lld", tenths / 10);
    else
        text.Format(L"%lld.%lld", tenths / 10, tenths % 10);
    return text;
}

CString WholeNumberRangeMessage(const CString& languageText, const CString& name, long long low, long long high)
{
    const CString text = languageText.IsEmpty() ? CString(L"\"%s\" takes a whole number from %d to %d.") : languageText;
    return FillFieldMessage(text, name, { WholeNumberText(low), WholeNumberText(high) });
}

CString SecondsRangeMessage(const CString& languageText, const CString& name, double low, double high)
{
    // The %d slots receive ready-made text, so they can hold seconds such as "0.5".
    const CString text
        = languageText.IsEmpty() ? CString(L"\"%s\" takes a number of seconds from %d to %d.") : languageText;
    return FillFieldMessage(text, name, { SecondsNumberText(low), SecondsNumberText(high) });
}

namespace {

// Fills four numbers in order: the length, the excess over kMax, and kMax twice. A length of kMax
// + 10 has an excess of 10. The name is empty, so a %s in the text disappears.
CString TooLongMessage(const CString& languageText, LPCWSTR english, long long frames)
{
    const CString text = languageText.IsEmpty() ? CString(english) : languageText;
    return FillFieldMessage(text, CString(),
        { WholeNumberText(frames), WholeNumberText(frames - kMax), WholeNumberText(kMax), WholeNumberText(kMax) });
}

} // namespace

CString EditTooLongMessage(const CString& languageText, long long frames)
{
    return TooLongMessage(languageText,
        L"This change would make the project %d frames long, %d frames more than a project can play (%d frames). "
        L"Nothing was changed.",
        frames);
}

CString OpenedTooLongMessage(const CString& languageText, long long frames)
{
    return TooLongMessage(languageText,
        L"This project is %d frames long, %d frames more than a project can play (%d frames). It plays and exports "
        L"its first %d frames; shorten it to play all of it.",
        frames);
}
