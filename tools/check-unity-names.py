#!/usr/bin/env python3
"""Finds the free functions that a unity build could call in place of others.

A unity build compiles the sources of a target together, so a call that one
source makes to its own or a header's function may find, among the names
another source of the same unit declares, an overload that fits better, and
silently call that instead (two functions of one name that round differently
did exactly that). A name that means two things in two sources does not
always stop the compile; this check finds them. Member functions are not
looked at: a class is one class in every source that sees it.

On a tree built source by source (-DLS_UNITY_BUILD=OFF) it is thorough. It
reads the symbols of each target's objects: every free function a source
defines out of line, and every one it calls elsewhere. A name is reported
when two sources of one target use it with different parameters and the two
have different homes (a source of the target, an inline definition, or
another target), and at least one of them is defined in the target:
overloads defined side by side in one source are one overload set on
purpose.

On a unity tree (what the test command builds) it reads each unit's debug
information: a name is reported when the unit declares free functions of
that name with different parameters in two of the project's own files. It
sees the functions a unit defines or calls, so a function that a unit no
longer calls at all goes unseen; the source-by-source check finds those.

Usage: check-unity-names.py <build tree>
Exit status 1 when a name is reported, 2 when the tree holds no objects or a
unit no debug information.
"""

import os
import re
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

OBJDUMP = "objdump"  # the tree's own, read from its CMakeCache.txt
CXXFILT = os.environ.get("LEDSUITE_CXXFILT", "c++filt")

SYMBOL = re.compile(r"\(sec\s+(-?\d+)\)\(fl [^)]*\)\(ty\s+([0-9a-f]+)\)\(scl\s+(\d+)\) \(nx \d+\) 0x[0-9a-f]+ (\S+)$")
SECTION = re.compile(r"^\s*(\d+) (\S+)\s")
UNIT_TABLE_ENTRY = re.compile(r"^\s+(\d+)\s+(?:(\d+)\s+)?\(.*?\): (.*)$")
DIE = re.compile(r"^\s*<(\d+)><[0-9a-f]+>: Abbrev Number: \d+ \((\w+)\)")
ATTRIBUTE = re.compile(r"^\s*<[0-9a-f]+>\s+(DW_AT_\w+)\s*:\s*(.*)$")


class UnreadableUnit(Exception):
    """A unit whose debug information this check cannot read: it would see nothing and pass."""


def objects_by_target(tree):
    """{target: [object paths]} of the tree's CMakeFiles/<target>.dir folders."""
    targets = defaultdict(list)
    for folder, dirs, files in os.walk(tree):
        for name in files:
            if not name.endswith(".obj"):
                continue
            path = os.path.join(folder, name)
            m = re.search(r"/CMakeFiles/([^/]+)\.dir/", path)
            if m:
                targets[m.group(1)].append(path)
    return targets


def symbols(path):
    """(defined in .text, defined inline, referenced) mangled names of an object."""
    out = subprocess.run([OBJDUMP, "-h", "-t", path], capture_output=True, text=True, check=True).stdout
    sections = {}
    defined, inline, referenced = set(), set(), set()
    for line in out.splitlines():
        m = SECTION.match(line)
        if m:
            sections[int(m.group(1)) + 1] = m.group(2)
            continue
        m = SYMBOL.search(line)
        if not m:
            continue
        sec, ty, name = int(m.group(1)), int(m.group(2), 16), m.group(4)
        name = name[1:] if name.startswith("__Z") else name  # 32-bit names carry one more underscore
        if not name.startswith("_Z"):
            continue
        if sec == 0:
            referenced.add(name)
        elif sec > 0 and ty == 0x20:
            (defined if sections.get(sec) == ".text" else inline).add(name)
    return defined, inline, referenced


def split_function(text, namespaces):
    """(name, parameters) of a demangled free function, or None."""
    if "{" in text or "operator" in text or not text.endswith(")") and not text.endswith(") const"):
        return None
    depth, start = 0, None
    for i, c in enumerate(text):
        if c in "<(":
            if c == "(" and depth == 0 and not text.startswith("(anonymous namespace)", i):
                start = i
                break
            depth += 1
        elif c in ">)":
            depth -= 1
    if start is None:
        return None
    qualified = text[:start]
    if " " in qualified.replace("(anonymous namespace)", "") or "<" in qualified:
        return None  # a template's return type, or a template
    parts = qualified.replace("(anonymous namespace)", "@").split("::")
    if any(p != "@" and p not in namespaces for p in parts[:-1]):
        return None  # a member function
    return parts[-1], text[start:]


def namespace_names(root):
    names = {"std"}
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in ("build", ".git")]
        for name in files:
            if name.endswith((".h", ".cpp")):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    names.update(re.findall(r"\bnamespace\s+(\w+)\s*\{", f.read()))
    return names


def check_sources(tree, targets, root):
    """The thorough check, on the objects of a tree built source by source."""
    namespaces = namespace_names(root)
    paths = [p for ps in targets.values() for p in ps]
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        per_object = dict(zip(paths, pool.map(symbols, paths)))
    mangled = sorted({n for s in per_object.values() for part in s for n in part})
    demangled = dict(zip(mangled, subprocess.run([CXXFILT], input="\n".join(mangled), capture_output=True, text=True,
                                                 check=True).stdout.splitlines()))
    functions = {n: split_function(demangled[n], namespaces) for n in mangled}

    reported = 0
    for target, paths in sorted(targets.items()):
        homes = defaultdict(set)  # (name, parameters) -> where it is defined
        users = defaultdict(set)  # (name, parameters) -> sources that define or call it
        for path in paths:
            defined, inline, referenced = per_object[path]
            for kind, names in (("defined", defined), ("inline", inline), ("referenced", referenced)):
                for n in names:
                    f = functions[n]
                    if not f:
                        continue
                    users[f].add(path)
                    if kind == "defined":
                        homes[f].add(path)
                    elif kind == "inline":
                        homes[f].add("inline")
        by_name = defaultdict(list)
        for f in users:
            by_name[f[0]].append(f)
        for name, overloads in sorted(by_name.items()):
            if len(overloads) < 2 or not any(p != "inline" for f in overloads for p in homes[f]):
                continue
            places = {f: frozenset(homes[f]) or frozenset(["another target"]) for f in overloads}
            if len(set(places.values())) < 2:
                continue
            reported += 1
            print(f"{target}: {name} has overloads from different places:")
            for f in sorted(overloads):
                where = ", ".join(sorted(os.path.relpath(p, tree) if p.startswith(tree) else p for p in places[f]))
                used = ", ".join(sorted(os.path.basename(p) for p in users[f]))
                print(f"  {name}{f[1]}  defined: {where}; used in: {used}")
    return reported


def unit_files(path):
    """{file number: full path} of a unit's line table."""
    dirs, files, table = {}, {}, None
    with subprocess.Popen([OBJDUMP, "--dwarf=rawline", path], stdout=subprocess.PIPE, text=True,
                          errors="replace") as p:
        for line in p.stdout:
            if "The Directory Table" in line:
                table = dirs
            elif "The File Name Table" in line:
                table = files
            elif "Line Number Statements" in line:
                break
            elif table is not None:
                m = UNIT_TABLE_ENTRY.match(line)
                if m:
                    table[int(m.group(1))] = (int(m.group(2) or 0), m.group(3))
        p.stdout.read()
    if p.returncode != 0:
        raise UnreadableUnit(f"{OBJDUMP} could not read the line table of {path}")
    base = dirs.get(0, (0, ""))[1]
    return {i: os.path.normpath(os.path.join(base, dirs.get(d, (0, ""))[1], name)) for i, (d, name) in files.items()}


def unit_functions(path):
    """(name, linkage name, file number) of the free functions a unit declares."""
    scopes, found, current = {}, [], None

    def keep():
        if current and current.get("free") and {"name", "link"} <= current.keys() and "of" not in current:
            found.append((current["name"], current["link"], current.get("file")))

    with subprocess.Popen([OBJDUMP, "--dwarf=info", path], stdout=subprocess.PIPE, text=True, errors="replace") as p:
        for line in p.stdout:
            m = DIE.match(line)
            if m:
                keep()
                level, tag = int(m.group(1)), m.group(2)
                scopes[level] = tag
                current = None
                if tag == "DW_TAG_subprogram":
                    outer = (scopes.get(k) for k in range(level))
                    current = {"free": all(t in ("DW_TAG_namespace", "DW_TAG_compile_unit") for t in outer)}
                continue
            m = ATTRIBUTE.match(line) if current is not None else None
            if not m:
                continue
            attribute, value = m.groups()
            if attribute == "DW_AT_name":
                current["name"] = value.split(": ")[-1].strip()
            elif attribute == "DW_AT_linkage_name":
                current["link"] = value.split(": ")[-1].strip()
            elif attribute == "DW_AT_decl_file":
                current["file"] = int(value.split()[0])
            elif attribute in ("DW_AT_specification", "DW_AT_abstract_origin"):
                current["of"] = True  # a definition of a declaration seen already
        keep()
    if p.returncode != 0:
        raise UnreadableUnit(f"{OBJDUMP} could not read the debug information of {path}")
    if "DW_TAG_compile_unit" not in scopes.values():
        raise UnreadableUnit(f"{path} holds no debug information (a release tree?)")
    return found


def check_units(tree, units, root):
    """The check of a unity tree, unit by unit."""

    def one(path):
        functions = unit_functions(path)
        files = unit_files(path) if functions else {}
        if functions and not files:
            raise UnreadableUnit(f"the line table of {path} names no files")
        by_name = defaultdict(set)
        for name, link, number in functions:
            by_name[name].add((link, files.get(number, "?")))
        lines = []
        for name, declared in sorted(by_name.items()):
            ours = {(link, f) for link, f in declared if f.startswith(root + os.sep)}
            if name.startswith("operator") or len({l for l, _ in ours}) < 2 or len({f for _, f in ours}) < 2:
                continue
            lines.append(f"{os.path.relpath(path, tree)}: {name} is declared with other parameters in " +
                         ", ".join(sorted({os.path.relpath(f, root) for _, f in ours})))
        return lines

    with ThreadPoolExecutor(os.cpu_count()) as pool:
        reports = [line for lines in pool.map(one, sorted(units)) for line in lines]
    for line in reports:
        print(line)
    return len(reports)


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    tree = os.path.abspath(sys.argv[1])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    global OBJDUMP
    try:
        with open(os.path.join(tree, "CMakeCache.txt"), encoding="utf-8") as cache:
            OBJDUMP = re.search(r"^CMAKE_OBJDUMP:FILEPATH=(.*)$", cache.read(), re.M).group(1)
    except (OSError, AttributeError):
        print(f"check-unity-names: {tree} is not a configured build tree", file=sys.stderr)
        return 2
    targets = objects_by_target(tree)
    if not targets:
        print(f"check-unity-names: no objects in {tree}", file=sys.stderr)
        return 2
    units = [p for paths in targets.values() for p in paths if p.endswith(".cxx.obj")]
    if units:
        try:
            reported, looked = check_units(tree, units, root), f"{len(units)} units"
        except UnreadableUnit as e:
            print(f"check-unity-names: {e}", file=sys.stderr)
            return 2
    else:
        reported, looked = check_sources(tree, targets, root), f"the sources of {len(targets)} targets"
    if reported:
        print(f"check-unity-names: {reported} name(s) could call another function in a unity build; give them names of "
              "their own")
        return 1
    print(f"check-unity-names: the free functions of {looked} have one meaning per name")
    return 0

if __name__ == "__main__":
    sys.exit(main())
