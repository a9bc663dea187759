// How long a show may get. Every frame count of a project - a program's
// played frames, a view's, a segment's and the whole project's - stays
// within kMaxFrameCount, the bound the project file holds every count to,
// so that what the editors make survives a save and an open unchanged. The
// counts are computed in 64 bits and held to that bound; the fields that
// feed them refuse values past it with a message that says what they take,
// and other edits that would pass it (a paste, a slower effect, a larger
// project) are refused with one that says by how much.
#pragma once

#include <afx.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "project_file.h"

class Program;
class ProgramView;

// A program's played frames: end frame - start frame + 1.
long long PlayedFrames(const Program& program);

// What decides a view's frames: the sum of its programs' played frames and
// its timing.
struct ViewTiming {
    long long programFrames = 0;
    int repeatCount = 0;
    int loopPlay = 0;
    double showTime = 0.0; // seconds
};
ViewTiming TimingOfView(const ProgramView& view);

// A view's frames at a frame rate: a looping view with a show time plays
// that long, a repeated one its programs that many times, any other its
// programs once. Held to -kMaxFrameCount..kMaxFrameCount.
long long CountViewFrames(const ViewTiming& timing, unsigned frameRate);
// The frames the timing asks for, counted as CountViewFrames does but not
// held to kMaxFrameCount (only to a bound far past any show): a check must
// see a count that the bound would cut, and a message say how long it is.
long long WantedViewFrames(const ViewTiming& timing, unsigned frameRate);

// One view as its segment counts it.
struct ViewCount {
    long long frames = 0;
    bool timeBase = false;
};
// A segment's frames: those of its last time-base view with frames, else
// those of its longest view (0 without views).
long long CountSegmentFrames(const std::vector<ViewCount>& views);

// A total held to 0..kMaxFrameCount.
int BoundFrameCount(long long frames);

// frames x count for counts of 0 or more, kMaxFrameCount + 1 when the product
// passes kMaxFrameCount (never overflows).
long long FramesTimes(long long frames, long long count);

// The largest value of low..high for which fits holds, when it holds up to
// some value and not after it; low - 1 when it holds for none.
long long LargestFitting(long long low, long long high, const std::function<bool(long long)>& fits);

// A typed whole number: spaces, an optional sign, digits, spaces and nothing
// else. Numbers longer than any count saturate. False for anything else.
bool ParseWholeNumber(const CString& text, long long& value);
// A typed number that may have a fraction ("2.5"); false when the text is
// not wholly a finite number.
bool ParseRealNumber(const CString& text, double& value);

// A message of the language file with the name of the field put where its
// "%s" is, then its "%d" marks, one after the other, replaced by the texts
// given. Replaced, never used as a format: a translation's other '%' signs
// stay text.
CString FillFieldMessage(CString text, const CString& name, std::initializer_list<CString> numbers);
CString WholeNumberText(long long value);
// The name a message gives a field: its label without an access key mark
// and without a closing colon.
CString FieldNameOfLabel(CString label);
// Seconds with one decimal, rounded down, so that the number shown is
// always taken.
CString SecondsNumberText(double seconds);

// The language file's messages of a refused number field (section "HINT"):
// the field's name, then the lowest and the highest number it takes.
constexpr int kHintWholeNumberRange = 120;
constexpr int kHintSecondsRange = 121;
// "Repeat" takes a whole number from 1 to 793650. The language's text, or
// the English one when the file has none.
CString WholeNumberRangeMessage(const CString& languageText, const CString& name, long long low, long long high);
CString SecondsRangeMessage(const CString& languageText, const CString& name, double low, double high);

// The language file's messages of a project longer than it can play
// (section "HINT"): an edit that would make it so is refused, and a project
// file that is so already opens with the second. Both say how long the
// project is, by how much that is too long and what a project plays.
constexpr int kHintEditTooLong = 175;
constexpr int kHintOpenedTooLong = 176;
CString EditTooLongMessage(const CString& languageText, long long frames);
CString OpenedTooLongMessage(const CString& languageText, long long frames);
