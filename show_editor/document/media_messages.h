// Messages that name media files of the project's programs: chosen files
// that were not taken, and files of an opened project that are gone or no
// longer open.
#pragma once

#include <afx.h>

// A message naming files: the language text (English when it is empty) with
// its "%s" replaced by the files, each on a line of its own, the first few
// by their full paths and the rest counted.
CString NamedFilesMessage(const CString& languageText, LPCWSTR english, const CStringArray& files);

// Language text (section "HINT") of the message that names chosen files
// which were not taken because they cannot be read as pictures.
constexpr int kHintPicturesNotTaken = 303;
CString PicturesNotTakenMessage(const CString& languageText, const CStringArray& refused);
