// Controller types such as "8 ports 2048 channels": the ports per controller
// and channels per port a project is set up with. The words come from the
// language file (the ports word and the channels word), so the reader takes
// them as arguments.
#pragma once

#include <afx.h>

#include <vector>

struct ControllerTypeValues {
    bool ok = false; // false: the ports word is missing, nothing follows it, or more text than the type does
    int ports = 0; // leading digits before the ports word, 0 without any
    int channels = 0; // the digits after the ports word, 0 without any
};

// Blanks are ignored everywhere, in the text and in the words. The channels
// are the number between the ports word and the channels word, or the
// number after the ports word when the channels word is missing; anything
// else there, or after the channels word, refuses the type (without a
// channels word to go by, the leading digits of the rest are taken).
ControllerTypeValues ParseControllerType(const CString& type, const CString& portsWord, const CString& channelsWord);

// "%d%s %d%s": the text of a controller type, as the default list holds it.
CString FormatControllerType(int ports, const CString& portsWord, int channels, const CString& channelsWord);

// The ports word and the channels word of one language.
struct ControllerTypeWords {
    CString ports;
    CString channels;
};

// A controller type written in the words of another language (a layout
// saved by an editor in English, opened in French) in the given words; a
// type that holds both given words, or both words of none of the other
// languages, is returned as it is.
CString RewordControllerType(
    const CString& type, const ControllerTypeWords& words, const std::vector<ControllerTypeWords>& otherLanguages);
