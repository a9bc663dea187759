// Token splitting, string-array lookup and comma-separated integers.
#include "TextHelpers.h"

#include <cstdint>

int WideTextToInt(const wchar_t* text)
{
    if (text == nullptr)
        return 0;
    // Blanks are the space and the range tab through carriage return: tab, newline, vertical tab,
    // form feed and carriage return.
    while (*text == L' ' || (*text >= L'\t' && *text <= L'\r'))
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') {
        negative = *text == L'-';
        ++text;
    }
    // Accumulating unsigned keeps the wrap defined: "-5" builds 5, then 0u - 5 is 4294967291,
    // which reads back as -5.
    uint32_t value = 0;
    while (*text >= L'0' && *text <= L'9') {
        value = value * 10u + static_cast<uint32_t>(*text - L'0');
        ++text;
    }
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

void SplitTokens(const CString& text, const CString& separators, CStringArray& tokens)
{
    const int length = text.GetLength();
    int start = 0;
    while (start < length) {
        int end = start;
        while (end < length && separators.Find(text[end]) < 0)
            ++end;
        tokens.Add(text.Mid(start, end - start));
        // Skipping exactly one separator means a separator at the very end leaves start at length,
        // so no empty token follows it.
        start = end + 1; // the token and the one separator after it
    }
}

int FindStringIndex(const CString& text, const CStringArray& strings)
{
    for (INT_PTR i = 0; i < strings.GetSize(); ++i) {
        if (strings[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

bool EqualsAnyOf(const CString& text, std::initializer_list<LPCWSTR> texts)
{
    for (LPCWSTR t : texts) {
        if (text == t)
            return true;
    }
    return false;
}

void ParseTwoInts(const CString& text, int& first, int& second)
{
    const int comma = text.Find(L',');
    if (comma < 0) {
        first = 0;
        second = WideTextToInt(text);
        return;
    }
    first = WideTextToInt(text.Left(comma));
    // Reads from just past the comma to the string's end: in "12,34" the comma is at 2, so second
    // is 34; a further comma stops the digits.
    second = WideTextToInt(text.GetString() + comma + 1);
}

void ParseFourInts(const CString& text, int& a, int& b, int& c, int& d)
{
    CStringArray tokens;
    SplitTokens(text, L",", tokens);
    int* outputs[4] = { &a, &b, &c, &d };
    // An empty token still writes 0, so "1,,3" sets b to 0 and leaves d unchanged.
    for (INT_PTR i = 0; i < tokens.GetSize() && i < 4; ++i)
        *outputs[i] = WideTextToInt(tokens[i]);
}
