// Our addition: the framework's own texts in the program's language. Besides
// the data exchange refusals of afxres.h (AFX_IDP_PARSE_...), the framework
// shows the failed open or save of a document with its reason, the
// placeholder of an empty recent-file list, a new document's title, the file
// dialog's titles and "all files" filter, the save question and the failed
// new document. A program gives them in its
// language through string resources of these ids, or keeps them in its
// language files (AfxSetPromptTextFile), or answers CWinApp::GetPromptText.
// "%1" and "%2" stand for the numbers of a range, "%1" for a document's path.
#pragma once

#include "afxres.h"

#define AFX_IDS_RECENT_FILE_NONE 0xF118
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#define AFX_IDP_FILE_NOT_FOUND 0xF122
#define AFX_IDP_FILE_ACCESS_DENIED 0xF125
#define AFX_IDP_FILE_DISKFULL 0xF12C
#define AFX_IDP_FILE_GENERIC 0xF121
#define AFX_IDP_ARCH_BADFORMAT 0xF134
#define AFX_IDS_OPENFILE 0xF000
#define AFX_IDS_SAVEFILE 0xF001
#define AFX_IDS_ALLFILTER 0xF002
#define AFX_IDS_UNTITLED 0xF003
#define AFX_IDP_ASK_TO_SAVE 0xF103
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104

#ifndef RC_INVOKED

#include "afx.h"

#include <functional>

// Where this program (or library) keeps the framework's texts in its language
// files: pathOfLanguage gives the file of the current language (asked for
// each text, so a language chosen while the program runs holds at once); the
// texts stand in the section under the keys nFirstKey, nFirstKey + 1, ... in
// the order of AfxPromptTextIndex. Without it, CWinApp::GetPromptText reads
// string resources.
void AFXAPI AfxSetPromptTextFile(std::function<CString()> pathOfLanguage, LPCTSTR lpszSection, int nFirstKey);
// The text of the id from the file set above; FALSE when none is set, the id
// is not one of the framework's texts or the file lacks it.
BOOL AFXAPI AfxReadPromptTextFile(UINT nIDPrompt, CString& strText);

// The place of a framework text in the order of its language-file keys:
// AFX_IDP_PARSE_INT, _REAL, _INT_RANGE, _REAL_RANGE, _STRING_SIZE, _BYTE,
// _UINT, then AFX_IDS_RECENT_FILE_NONE, AFX_IDP_FAILED_TO_OPEN_DOC,
// _FAILED_TO_SAVE_DOC, _FILE_NOT_FOUND, _FILE_ACCESS_DENIED, _FILE_DISKFULL,
// _FILE_GENERIC, AFX_IDP_ARCH_BADFORMAT, AFX_IDS_UNTITLED, AFX_IDS_OPENFILE,
// AFX_IDS_SAVEFILE, AFX_IDS_ALLFILTER, AFX_IDP_FAILED_TO_CREATE_DOC,
// AFX_IDP_ASK_TO_SAVE; -1 for any other id.
int AFXAPI AfxPromptTextIndex(UINT nIDPrompt);

// AfxGetPromptText with "%1" and "%2" replaced by the given values, in one
// pass: a value (a path, a number) never has its own marks read.
CString AFXAPI AfxFormatPromptText(
    UINT nIDPrompt, LPCTSTR lpszEnglish, const CString& first = CString(), const CString& second = CString());

#endif
