// Shared pieces of the tests of the document's commands in the running
// program: a fixture with the shipped English and Simplified Chinese texts,
// projects built of colour effects, clicks in the project tree and the
// layout the layout editor leaves behind.
#pragma once

#include "../shell/shell_test_support.h"

#include "../support/program_builders.h"
#include "program_color_effect.h"
#include "property_panel.h"
#include "tree_panel.h"

#include <vector>

namespace doccommands {

struct DocumentCommands : ::testing::Test {
    shelltest::CTempProgramFolder folder;
    fwtest::CScriptedUiHost ui;

    void SetUp() override;
    // The layouts an opened project unpacked into the program folder.
    void TearDown() override;
};

// A colour effect of the given played length, with a pass length that no
// renderer gives.
using showtest::NewEffect;

// n segments of one view, each view holding effects of the given lengths;
// the tree is rebuilt as after any command.
void BuildProject(CDornelDoc& doc, const std::vector<std::vector<int>>& lengths);

CManagerPanel* Tree(CDornelDoc& doc);
// The program's property panel.
CPropertypanel* Properties(CDornelDoc& doc);

// The main window shown at 1000 x 640, with what its start posted handled
// (the language change that hides the property panel's node pages).
void ShowMainWindow(shelltest::CShellSession& s);

template <class Dialog> bool Is(CDialog& live)
{
    return dynamic_cast<Dialog*>(&live) != nullptr;
}

// Selects a node as a click in the tree does.
void Click(CDornelDoc& doc, const NodeInfo* node);

// The name the tests' layouts go by. It is this process's own, in every
// test session: a project that carries its layout unpacks it into the
// program folder's TF, which test programs running at the same time share
// (the controller library itself writes LEDScreen1 there).
CString LayoutStem();
// Where an opened project unpacks its layout (extension ".lpx") and its map
// (".pix"), and so where the controller library finds the map once the
// layout is bound to the screen.
CString UnpackedLayoutPath(LPCWSTR extension);

// What the layout editor leaves behind when it saved: the pixel map (text)
// in the test folder's TF, where the controller library says it is.
void SaveLayout(const shelltest::CTempProgramFolder& folder, shelltest::CFakeServices& services, const char* text);

} // namespace doccommands
