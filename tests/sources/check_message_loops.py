#!/usr/bin/env python3
"""Every loop that dispatches messages runs under the framework's modal rule.

Reads the sources of every program and library of the tree (everything but
the tests, their support, the tools and the build trees) and fails on a call
that runs a loop of messages: GetMessage, PeekMessage that removes,
DispatchMessage, DialogBox*, MessageBox*, the common dialogs (file, colour,
font, folder, print), the system's popup menu loop (TrackPopupMenu*) and
OLE's drag loop (DoDragDrop). A dialog, box, picker or popup menu of the
programs goes through the framework (CDialog::DoModal, the UI host,
CWnd::MessageBox, CMenu::TrackPopupMenu, CContextMenuManager), which runs
it under CModalState (framework/include/fw_modal.h), or under CModalHold
for the loops that a disabled window would end (the popup menu) or leave
out (OLE's drop); a long piece of work that keeps its windows painted pumps
with AfxPumpMessageWhileModal.
The few places that call the system themselves are listed in ALLOWED with
their reason, so that a new loop elsewhere fails, and an entry whose loop has
gone fails too (the list stays true).

Usage: check_message_loops.py <source root>
       check_message_loops.py --self-test
"""
import os
import re
import sys
import tempfile

# path (from the root) -> (the calls it may make, why they are under the rule)
ALLOWED = {
    "framework/src/fw_app.cpp": (
        {"GetMessage", "DispatchMessage"},
        "the program's own message loop (CWinApp::Run), which every modal loop nests in"),
    "framework/src/fw_dialog.cpp": (
        {"DialogBoxIndirectParam"},
        "CDialog::DoModal, which holds a CModalState while the dialog runs"),
    "framework/src/fw_uihost.cpp": (
        {"MessageBox", "GetOpenFileName", "GetSaveFileName", "SHBrowseForFolder", "ChooseColor", "ChooseFont"},
        "the real UI host, reached only through AfxGetUiHost(), whose every prompt holds a CModalState"),
    "framework/src/fw_modal.cpp": (
        {"PeekMessage", "DispatchMessage"},
        "AfxPumpMessageWhileModal, which dispatches only while a CModalState of the thread runs"),
    "show_editor/engine/rect_tracker_track.cpp": (
        {"PeekMessage", "DispatchMessage"},
        "the view rectangle tracker's drag, which holds the mouse (a modal state would take it away): it "
        "dispatches no close, command or system key (the drag ends and leaves them to the program's loop) "
        "and returns at once when its window goes"),
    "framework/src/fw_menu.cpp": (
        {"TrackPopupMenu", "TrackPopupMenuEx"},
        "CMenu::TrackPopupMenu and TrackPopupMenuEx, which hold a CModalHold while the menu is open"),
    "framework/src/fw_ctxmenu.cpp": (
        {"TrackPopupMenu"},
        "CContextMenuManager::TrackPopupMenu, which holds a CModalHold while the menu is open"),
    "framework/src/fw_ole.cpp": (
        {"DoDragDrop"},
        "COleDataSource::DoDragDrop (the grid's drag of cells), which holds a CModalHold while OLE's loop runs"),
    "outside/zephu/src/Zephu.cpp": (
        {"MessageBoxW"},
        "the outside updater's own notice; its one caller (CShellServices::ShowNoUpdate) holds a CModalState"),
}

LOOP_CALLS = re.compile(
    r"\b(GetMessage[AW]?|PeekMessage[AW]?|DispatchMessage[AW]?|DialogBox\w*|MessageBox(?:Ex|Indirect)?[AW]?"
    r"|GetOpenFileName[AW]?|GetSaveFileName[AW]?|ChooseColor[AW]?|ChooseFont[AW]?|SHBrowseForFolder[AW]?"
    r"|PrintDlg(?:Ex)?[AW]?|PageSetupDlg[AW]?|TrackPopupMenu(?:Ex)?|DoDragDrop)\s*\(")
# Words after which a name followed by "(" is still a call, not a declaration.
CALL_KEYWORDS = {"return", "else", "do", "case", "co_return", "throw"}
SOURCE_SUFFIXES = (".cpp", ".c", ".h", ".hpp", ".inl", ".cc")
SKIPPED_FOLDERS = {"tests", "testing", "tools", "cmake", "data", "build", ".git"}


def strip_comments_and_literals(text):
    """The text with comments, strings and character literals blanked (line
    breaks kept, so that line numbers stay)."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def arguments(text, open_paren):
    depth = 0
    for j in range(open_paren, len(text)):
        if text[j] == "(":
            depth += 1
        elif text[j] == ")":
            depth -= 1
            if depth == 0:
                return text[open_paren + 1:j]
    return text[open_paren + 1:]


def is_call(text, start):
    """Whether the name at start is called there (not a member's call, a
    member's definition or a declaration)."""
    before = text[:start].rstrip()
    if before.endswith(".") or before.endswith("->"):
        return False
    if before.endswith("::"):
        qualifier = before[:-2].rstrip()
        word = re.search(r"(\w+)$", qualifier)
        if word is not None:
            return word.group(1) in CALL_KEYWORDS
        return not qualifier.endswith(">")
    word = re.search(r"(\w+)$", before)
    return word is None or word.group(1) in CALL_KEYWORDS


def loops_in(text):
    """(line, name) of every loop call in a source's text."""
    code = strip_comments_and_literals(text)
    found = []
    for match in LOOP_CALLS.finditer(code):
        name = match.group(1)
        if not is_call(code, match.start(1)):
            continue
        if name.startswith("PeekMessage"):
            args = arguments(code, match.end() - 1)
            if "PM_REMOVE" not in args and "PM_NOREMOVE" in args:
                continue
        found.append((code.count("\n", 0, match.start()) + 1, name))
    return found


def base_name(name):
    return re.sub(r"(?<=[a-z])[AW]$", "", name)


def check(root):
    problems = []
    seen = {path: set() for path in ALLOWED}
    sources = 0
    for folder, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders if f not in SKIPPED_FOLDERS and not f.startswith("build"))
        for file in sorted(files):
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, file)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            sources += 1
            allowed = ALLOWED.get(relative, (set(), ""))[0]
            for line, name in loops_in(text):
                if name in allowed or base_name(name) in allowed:
                    seen[relative].add(name)
                    continue
                problems.append(f"{relative}:{line}: {name} runs a loop of messages outside the framework's modal "
                                "rule (use CDialog::DoModal, AfxGetUiHost(), CWnd::MessageBox, CMenu::TrackPopupMenu or "
                                "COleDataSource::DoDragDrop, or pump with "
                                "AfxPumpMessageWhileModal under a CModalState)")
    for path, (names, _) in ALLOWED.items():
        if not seen[path]:
            problems.append(f"{path}: listed as allowed to run a loop of messages, but calls none of "
                            f"{', '.join(sorted(names))} any more: take it off the list")
    return sources, problems


def self_test():
    """The check finds each kind of loop and nothing that is none."""
    found = [
        ("while (::GetMessage(&msg, nullptr, 0, 0)) ::DispatchMessage(&msg);", ["GetMessage", "DispatchMessage"]),
        ("if (PeekMessageW(&msg, 0, 0, 0, PM_REMOVE))", ["PeekMessageW"]),
        ("PeekMessage(&msg, 0, 0, 0, flags);", ["PeekMessage"]),
        ("return ::MessageBoxW(owner, L\"x\", nullptr, MB_OK);", ["MessageBoxW"]),
        ("x = DialogBoxParamW(instance, name, owner, proc, 0);", ["DialogBoxParamW"]),
        ("ok = GetOpenFileNameW(&ofn) && ChooseColor(&cc);", ["GetOpenFileNameW", "ChooseColor"]),
        ("SHBrowseForFolder(&bi); PrintDlgEx(&pd); ChooseFont(&cf); GetSaveFileName(&ofn);",
         ["SHBrowseForFolder", "PrintDlgEx", "ChooseFont", "GetSaveFileName"]),
        ("::TrackPopupMenu(menu, TPM_LEFTALIGN, x, y, 0, m_hWnd, nullptr);", ["TrackPopupMenu"]),
        ("cmd = TrackPopupMenuEx(menu, flags, x, y, wnd, &params);", ["TrackPopupMenuEx"]),
        ("hr = ::DoDragDrop(data, &source, effects, &effect);", ["DoDragDrop"]),
    ]
    none = [
        "AfxGetUiHost().MessageBox(owner, text, caption, MB_OK);",
        "pHost->MessageBox(owner, text, caption, MB_OK);",
        "int CRealUiHost::MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)",
        "virtual int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) = 0;",
        "int ChooseColor();",
        "m_swatch.ChooseColor();",
        "::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);",
        "// ::GetMessage(&msg, nullptr, 0, 0) in a comment",
        "/* ::DispatchMessage(&msg); */",
        "const wchar_t* text = L\"MessageBox(owner)\";",
        "int n = 1'000; ChooseColorTemplate(x);",
        "popup->TrackPopupMenu(TPM_LEFTALIGN, x, y, this);",
        "menus.TrackPopupMenu(popup, x, y, this);",
        "BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);",
        "DROPEFFECT effect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);",
    ]
    failures = []
    for code, names in found:
        got = [name for _, name in loops_in(code)]
        if got != names:
            failures.append(f"found {got} instead of {names} in: {code}")
    for code in none:
        got = loops_in(code)
        if got:
            failures.append(f"found {got} in: {code}")
    with tempfile.TemporaryDirectory() as root:
        for path, (names, _) in ALLOWED.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as source:
                source.write(f"void f() {{ {sorted(names)[0]}(0); }}\n")
        os.makedirs(os.path.join(root, "program", "tests"))
        with open(os.path.join(root, "program", "tests", "t.cpp"), "w") as source:
            source.write("void t() { ::GetMessage(0, 0, 0, 0); }\n")
        _, problems = check(root)
        if problems:
            failures.append(f"a tree of the allowed places only gave: {problems}")
        with open(os.path.join(root, "program", "pump.cpp"), "w") as source:
            source.write("void p()\n{\n    ::DispatchMessage(&msg);\n}\n")
        with open(os.path.join(root, "program", "menu.cpp"), "w") as source:
            source.write("void m()\n{\n    ::TrackPopupMenu(menu, 0, x, y, 0, m_hWnd, nullptr);\n"
                         "    ::DoDragDrop(data, &source, effects, &effect);\n}\n")
        os.remove(os.path.join(root, "framework/src/fw_dialog.cpp"))
        _, problems = check(root)
        expected = ["program/menu.cpp:3: TrackPopupMenu", "program/menu.cpp:4: DoDragDrop",
                    "program/pump.cpp:3: DispatchMessage", "framework/src/fw_dialog.cpp: listed"]
        if len(problems) != len(expected) or not all(p.startswith(e) for p, e in zip(problems, expected)):
            failures.append(f"new loops and a stale entry gave: {problems}")
    for failure in failures:
        print("self-test: " + failure)
    print(f"self-test: {'failed' if failures else 'passed'}")
    return 1 if failures else 0


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    sources, problems = check(sys.argv[1])
    for problem in problems:
        print(problem)
    print(f"message loops: {sources} sources read, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
