// Controller type texts (see ControllerType.h).
#include "ControllerType.h"

namespace {

CString WithoutBlanks(const CString& text)
{
    CString out = text;
    out.Remove(L' ');
    out.Remove(L'\t');
    // The full-width blank of Chinese texts.
    out.Remove(L'\x3000');
    return out;
}

// The leading decimal digits of the text; none gives 0. Saturates instead of
// overflowing so that a long digit run cannot turn negative.
int LeadingNumber(const CString& text)
{
    long long value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = value < 0x7FFFFFFF ? value * 10 + (text[i] - L'0') : value;
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(value);
}

} // namespace

ControllerTypeValues ParseControllerType(const CString& type, const CString& portsWord, const CString& channelsWord)
{
    ControllerTypeValues values;
    const CString text = WithoutBlanks(type);
    const CString ports = WithoutBlanks(portsWord);
    const CString channels = WithoutBlanks(channelsWord);
    if (ports.IsEmpty())
        return values;
    const int m = text.Find(ports);
    if (m < 0)
        return values;
    const CString rest = text.Mid(m + ports.GetLength());
    if (rest.IsEmpty())
        return values;
    const int c = channels.IsEmpty() ? -1 : rest.Find(channels);
    const CString number = c < 0 ? rest : rest.Left(c);
    // Only the channels' digits come between the two words, and nothing
    // after the channels word: a type with more text ("2 ports 3072 ch17
    // ports 512 channels") is refused rather than read in part. A language
    // file without the channels word leaves only the leading digits to go by.
    if (!channels.IsEmpty()
        && (number.SpanIncluding(L"0123456789").GetLength() != number.GetLength()
            || (c >= 0 && c + channels.GetLength() != rest.GetLength())))
        return values;
    values.ports = LeadingNumber(text.Left(m));
    values.channels = LeadingNumber(number);
    values.ok = true;
    return values;
}

CString RewordControllerType(
    const CString& type, const ControllerTypeWords& words, const std::vector<ControllerTypeWords>& otherLanguages)
{
    const CString text = WithoutBlanks(type);
    auto holds = [&text](const ControllerTypeWords& w) {
        const CString ports = WithoutBlanks(w.ports);
        const CString channels = WithoutBlanks(w.channels);
        return !ports.IsEmpty() && !channels.IsEmpty() && text.Find(ports) >= 0 && text.Find(channels) >= 0;
    };
    if (holds(words))
        return type;
    for (const ControllerTypeWords& other : otherLanguages) {
        if (!holds(other))
            continue;
        const ControllerTypeValues values = ParseControllerType(type, other.ports, other.channels);
        if (values.ok)
            return FormatControllerType(values.ports, words.ports, values.channels, words.channels);
    }
    return type;
}

CString FormatControllerType(int ports, const CString& portsWord, int channels, const CString& channelsWord)
{
    CString text;
    text.Format(L"%d%s %d%s", ports, portsWord.GetString(), channels, channelsWord.GetString());
    return text;
}
