// The running program for the tests of the effect editors' windows: the
// main window shown large and in front, the shipped texts of every language,
// real clicks and keys, and pictures of the screen when VANTREL_GALLERY
// names a folder.
#pragma once

#include "../media_editors/media_session.h"

namespace editortest {

struct ShownLanguage {
    LPCWSTR windowsLanguage; // [Soft] Lang
    const char* name;
    LPCWSTR tag; // of the pictures
};

extern const ShownLanguage kLanguages[3];

struct EditorWindows : mediatest::MediaSession {
    void SetUp() override;
    // Ends the editors still open.
    void TearDown() override;
    LPCWSTR Language() const override { return Shown().windowsLanguage; }
    virtual const ShownLanguage& Shown() const { return kLanguages[0]; }

    // A point of the main window's status bar, which no editor covers.
    POINT MainWindowPoint() const;
    // The centre of an item of the project tree on the screen.
    POINT TreeItemPoint(const NodeInfo* node) const;
    // Saves a picture of the main window's part of the screen as
    // vantrel_<name>_<language>.bmp in the gallery folder, when one is named.
    void Picture(const CString& name) const;

    HWND frame = nullptr;
};

} // namespace editortest
