// Messages that name media files.
#include "media_messages.h"

#include "frame_limits.h"

namespace {

// More names than this make a message taller than the screen.
constexpr INT_PTR kNamedFiles = 8;

} // namespace

CString NamedFilesMessage(const CString& languageText, LPCWSTR english, const CStringArray& files)
{
    CString named;
    for (INT_PTR i = 0; i < files.GetSize() && i < kNamedFiles; ++i)
        named += L"\n" + files[i];
    if (files.GetSize() > kNamedFiles) {
        CString more;
        more.Format(L"\n(+%d)", static_cast<int>(files.GetSize() - kNamedFiles));
        named += more;
    }
    // The names are put in, never used as a format: a path may hold a '%'.
    return FillFieldMessage(languageText.IsEmpty() ? CString(english) : languageText, named, {});
}

CString PicturesNotTakenMessage(const CString& languageText, const CStringArray& refused)
{
    return NamedFilesMessage(
        languageText, L"These files cannot be read as pictures, so they were not taken:%s", refused);
}
