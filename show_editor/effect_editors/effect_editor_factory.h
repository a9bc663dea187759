// Making the effect editors the document asks its host for: the editor of
// a request's dialog identifier, given the document and its start values and
// created modeless, owned by the main window (not yet shown: the document
// shows and centres it).
#pragma once

#include "dornel_doc.h"

#include <vector>

// The editor, or null for an identifier this library does not build or a
// window that could not be created. templateFileIndex: the template file
// picked before a new colour effect (-1 for none).
CEffectEditor* CreateEffectEditorWindow(
    CDornelDoc& doc, const EffectEditorRequest& request, CWnd* owner, int templateFileIndex = -1);

// A kind of editor the factory makes: its dialog identifier, and the class
// of the programs it is opened on for editing (null for an editor that only
// makes or browses new ones).
struct EffectEditorKind {
    int dialogId;
    CRuntimeClass* edits;
};
// Every kind the factory makes, read from the table it makes them by.
std::vector<EffectEditorKind> EffectEditorKinds();
