// The chip parameter page's list texts and number reading.
#include "ChipPageText.h"

#include "ConfigFile.h"
#include "PortableMath.h"
#include "TextHelpers.h"

#include <cmath>

int GrayBitsFromText(const CString& text)
{
    // A typed text without the list's "<levels> <bits>BIT" shape has no bits.
    const int space = text.Find(L' ');
    if (space < 0)
        return 0;
    CString part = text.Mid(space + 1);
    part.MakeUpper();
    part.Remove(L'B');
    part.Remove(L'I');
    part.Remove(L'T');
    const int bits = _wtoi(part);
    return bits < 0 ? 0 : (bits > kMaxGrayBits ? kMaxGrayBits : bits);
}

UINT GrayLevelsFromText(const CString& text)
{
    // Text without a space has 0 bits, so it gives 1 level. The clamp in GrayBitsFromText bounds
    // the shift.
    return 1u << GrayBitsFromText(text);
}

UINT ChannelsFromText(const CString& text, const CString& unitText)
{
    CString digits = text;
    // Every character that occurs in unitText is removed wherever it appears, not just the unit as
    // a whole word. A negative reading gives 0.
    for (int i = 0; i < unitText.GetLength(); ++i)
        digits.Remove(unitText[i]);
    const int value = _wtoi(digits);
    return value < 0 ? 0u : static_cast<UINT>(value);
}

// M, H and Z are stripped in either case, so "12.5MHz" reads as 12.5. Text with no number gives 0.
double ClockFromText(const CString& text)
{
    CString value = text;
    value.MakeUpper();
    value.Remove(L'M');
    value.Remove(L'H');
    value.Remove(L'Z');
    return _wtof(value);
}

int DutyFromText(const CString& text)
{
    return _wtoi(text);
}

CString GrayText(UINT gray, const CString& unitText)
{
    CString text;
    // With an empty unit, 4096 gives "4096  12BIT". The run of two spaces puts the bit count after
    // the first space, where GrayBitsFromText looks for it.
    text.Format(L"%u%s  %dBIT", gray, unitText.GetString(), GrayBits(gray));
    return text;
}

std::vector<CString> GrayListEntries(const CString& chipName, const CString& unitText)
{
    std::vector<UINT> levels;
    if (chipName == L"MY9221") {
        levels = { 65536, 16384, 4096, 256 };
    } else if (chipName == L"CX808") {
        // Halving from 65536 stops after 4, which gives the 15 powers of two from 2^16 down to
        // 2^2.
        for (UINT g = 65536; g >= 4; g /= 2)
            levels.push_back(g);
    } else {
        levels = { 4096, 1024, 256 };
    }
    std::vector<CString> entries;
    for (UINT g : levels)
        entries.push_back(GrayText(g, unitText));
    return entries;
}

bool ShowsFullGray(const CString& chipName)
{
    return EqualsAnyOf(chipName,
        { L"QV-SLX15", L"QV-SLX16", L"QV-VTM16", L"UCS512C", L"BDW512", L"SM16803P", L"SM16804P", L"UCS512C4" });
}

// Each OE cycle is 2^(bits - oePeriods) clocks plus oePeriods - 1 dark clocks. Example: 12 bits
// and 7 periods give 32/(32+6)*100, about 84.2.
double EffectiveBrightness(int bits, BOOL isOE, int oePeriods)
{
    if (!isOE || oePeriods <= 0)
        return 100.0;
    const double cycle = PortablePow(2.0, bits - oePeriods);
    return cycle / (cycle + oePeriods - 1) * 100.0;
}

// Entries below lowGraySel+1 stay zero. The result is the first step with a non-zero entry, or 256
// when every entry is zero.
int FirstVisibleGrayStep(int bits, const CString& chipName, double gamma, int lowGraySel)
{
    BYTE table[kGammaTableBytes] = {};
    const BYTE packing = chipName == L"LPD1886" ? 1 : 0;
    BuildGammaTable(bits, packing, gamma, lowGraySel + 1, table);
    // Two bytes per step in both packings.
    for (int i = 0; i < 256; ++i)
        if (table[2 * i] != 0 || table[2 * i + 1] != 0)
            return i;
    return 256;
}

double PageRefreshMax(BOOL isOE, UINT grayLevels, UINT channels, UINT chipChannel, double clockMHz, int oePeriodSel,
    UINT addTime, int chipBits)
{
    // A zero chip channel or a clock that is not positive gives 0 instead of a division by zero.
    if (chipChannel == 0 || clockMHz <= 0.0)
        return 0.0;
    if (isOE)
        return CalcRefreshRate(grayLevels, channels - channels % chipChannel, clockMHz, oePeriodSel);
    // The frame time in seconds is addTime microseconds plus one clock per bit for each whole
    // chip. Example: 300 channels, 3 per chip, 24 bits, 0.8 MHz and addTime 300 give 0.0003+0.003
    // s, about 303 Hz.
    const double perFrame
        = addTime / 1000000.0 + (channels / chipChannel) * static_cast<double>(chipBits) / (clockMHz * 1000000.0);
    return perFrame > 0.0 ? 1.0 / perFrame : 0.0;
}
