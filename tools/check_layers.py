#!/usr/bin/env python3
"""Checks that the layers stay apart, against the layer map cmake/layers.txt.

Usage: check_layers.py SOURCE_DIR [COMPILE_COMMANDS_JSON]

1. The map itself: each part uses only parts declared above it, lists in full what those use, and a
   headless part (and its tests) uses no part with a toolkit and no toolkit library.
2. Every quoted include of a part's folder, of tests/, tools/, bench/ and fuzz/ is resolved to the file
   the compiler opens (the including file's folder first, then tests/ for test code, the source root,
   Ardelnix_Base/src and the build's generated folder), and that file must belong to the including part
   or a part it may use. Test code may also use the test support (tests/<folder>/, tests/*.h) of those
   parts; the shared support directly under tests/ is checked with the includes of each test using it.
   The window rules and the windows include none of the base's SQL layer (SQL_LAYER): they call a store.
3. No file of a headless part reaches a toolkit header, directly or through the files it includes.
4. With the compile commands: no compile command of a headless file carries a toolkit include path, nor
   forces in a header (-include: the precompiled headers) that includes a toolkit header.
5. ARCHITECTURE.md's table shows the map as it is, and no CMake file links a layer outside the map.
Prints every violation and exits 1 when there is one.
"""
import json
import os
import re
import sys

MAP = os.path.join("cmake", "layers.txt")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
TOOLKIT_HEADER = re.compile(r'^\s*#\s*include\s*<((?:gtk|gdk|glib|gio|gobject|gtkmm|gdkmm|glibmm|giomm|sigc\+\+|'
                            r'pango|pangomm|cairo|cairomm|atk|atkmm|gdk-pixbuf)[-/.0-9]*[^>]*)>', re.M)
TOOLKIT_PATH = re.compile(r'(?:-I|-isystem\s*)\S*(gtk|glib|gdk|pango|cairo|atk|sigc|harfbuzz|gdk-pixbuf)')
TOOLKIT_LIBRARY = re.compile(r'^(gtk|gdk|glib|gio|gobject|pango|cairo|atk|sigc)')
FORCED_INCLUDE = re.compile(r'(?:^|\s)-include\s*(\S+)')
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
TEST_SUPPORT = "tests"  # the word in a "may use" list
# The base's SQL layer: statements with their parameters and rows, and transactions. Statements live in
# the stores (datastore/); the window rules and the windows call a store function. Its error type
# (SQLerror_sqlite.h) is no part of it: every error box shows one, so those parts may catch it.
SQL_LAYER = {"Ardelnix_Base/src/FetchIStream_common.h", "Ardelnix_Base/src/FetchIStream_fixedpoint.h",
             "Ardelnix_Base/src/ParamList.h", "Ardelnix_Base/src/Transaction_sqlite.h"}
WITHOUT_SQL = {"norvane_rules", "norvane_app"}


class Part:
    def __init__(self, name, folder, headless, entries, line):
        self.name, self.folder, self.headless, self.line = name, folder, headless, line
        self.entries = entries  # the "may use" column as written
        self.uses = [e for e in entries if not e.startswith(TEST_SUPPORT)]  # parts and libraries
        self.support = TEST_SUPPORT in entries  # may include the test support of what it uses
        self.test_uses = [e.split(":", 1)[1] for e in entries if e.startswith(TEST_SUPPORT + ":")]


def read_map(top, problems):
    """The parts of the map in their order; problems of the map itself are added."""
    lines = []
    with open(os.path.join(top, MAP), encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            words = text.split("#")[0].split()
            if words:
                lines.append((f"{MAP}:{number}", words))
    declared = {words[0] for _, words in lines}
    parts = []
    for where, words in lines:
        if len(words) < 3 or words[2] not in ("yes", "no"):
            problems.append(f"{where}: expected <name> <folder> <headless yes/no> <may use...>")
            continue
        part = Part(words[0], words[1].rstrip("/"), words[2] == "yes", words[3:], where)
        above = {p.name: p for p in parts}
        if part.name in above or any(p.folder == part.folder for p in parts):
            problems.append(f"{where}: {part.name} or its folder {part.folder} is declared twice")
        for use in part.uses:
            used = above.get(use)
            if use == part.name:
                problems.append(f"{where}: {part.name} uses itself")
            elif used is None and use in declared:
                problems.append(f"{where}: {part.name} uses {use}, which is not declared above it")
            elif used is not None:
                for below in used.uses:
                    if below in above and below not in part.uses:
                        problems.append(f"{where}: {part.name} uses {use} but not {below}, which {use} uses")
                if part.headless and not used.headless:
                    problems.append(f"{where}: the headless {part.name} uses {use}, which is not headless")
            elif part.headless and TOOLKIT_LIBRARY.match(use):
                problems.append(f"{where}: the headless {part.name} uses the toolkit library {use}")
        for use in part.test_uses:
            if use not in declared:
                problems.append(f"{where}: the tests of {part.name} use {use}, which the map does not declare")
        parts.append(part)
    by_name = {p.name: p for p in parts}
    for part in parts:
        for use in part.test_uses:
            if part.headless and use in by_name and not by_name[use].headless:
                problems.append(f"{part.line}: the headless tests of {part.name} use {use}, which is not headless")
    return parts


class Layers:
    def __init__(self, top, generated, parts):
        self.top, self.generated, self.parts = top, generated, parts
        self.by_name = {p.name: p for p in parts}
        self.texts = {}

    def text(self, path):
        if path not in self.texts:
            with open(path, encoding="utf-8", errors="replace") as f:
                self.texts[path] = f.read()
        return self.texts[path]

    def place(self, rel):
        """(part, is test code) of a file given relative to the top; part None: the shared test
        support directly under tests/, or a file outside the map."""
        parts = rel.split("/")
        if parts[0] == "tests":
            if len(parts) == 2:
                return None, True
            own = [p for p in self.parts if rel.startswith(p.folder + "/")]
            if own:
                return own[0], True
            tested = [p for p in self.parts if p.folder.split("/")[0] == parts[1]]
            return (tested[0] if tested else None), True
        own = [p for p in self.parts if rel.startswith(p.folder + "/")]
        return (max(own, key=lambda p: len(p.folder)) if own else None), False

    def resolve(self, including, name):
        """The file a quoted include opens (absolute, normalised), or None."""
        rel = os.path.relpath(including, self.top)
        roots = [os.path.dirname(including)]
        if rel.split("/")[0] == "tests":
            roots.append(os.path.join(self.top, "tests"))
        roots += [self.top, os.path.join(self.top, "Ardelnix_Base", "src")]
        if self.generated:
            roots.append(self.generated)
        for root in roots:
            candidate = os.path.normpath(os.path.join(root, name))
            if os.path.isfile(candidate):
                return candidate
        return None

    def allowed(self, part, test, target):
        """Whether code of the part (test code when test) may include the target file."""
        if self.generated and target.startswith(self.generated + os.sep):
            return True
        rel = os.path.relpath(target, self.top)
        if rel.startswith(".."):
            return False
        target_part, target_test = self.place(rel)
        if target_test and not (test or part.support):
            return False
        if target_part is None:
            return target_test  # the shared test support, or a file outside the map
        usable = {part.name, *part.uses, *(part.test_uses if test else [])}
        return target_part.name in usable

    def check_includes(self, path, part, test, problems, context=None, seen=None):
        """The includes of one file against the part's uses; the shared test support it includes is
        checked in the same breath (it has no part of its own)."""
        rel = os.path.relpath(path, self.top)
        seen = seen if seen is not None else set()
        for name in QUOTED.findall(self.text(path)):
            target = self.resolve(path, name)
            via = f" (through {context})" if context else ""
            if target is None:
                problems.append(f"{rel}: includes \"{name}\", which no include root holds{via}")
                continue
            shown = os.path.relpath(target, self.top)
            if not self.allowed(part, test, target):
                problems.append(f"{rel}: includes {shown} (\"{name}\"), which {part.name} may not use{via}")
                continue
            if not test and part.name in WITHOUT_SQL and shown in SQL_LAYER:
                problems.append(f"{rel}: includes {shown} (\"{name}\"), the SQL layer, which {part.name} leaves "
                                f"to the stores{via}")
                continue
            target_rel = os.path.relpath(target, self.top)
            if self.place(target_rel) == (None, True) and target not in seen:
                seen.add(target)
                self.check_includes(target, part, test, problems, context or rel, seen)

    def toolkit_chain(self, path, memo):
        """The include chain from the file to a toolkit header, or None."""
        if path in memo:
            return memo[path]
        memo[path] = None  # a cycle reaches nothing new
        m = TOOLKIT_HEADER.search(self.text(path))
        if m:
            memo[path] = [f"<{m.group(1)}>"]
            return memo[path]
        for name in QUOTED.findall(self.text(path)):
            target = self.resolve(path, name)
            if target and not target.startswith(self.generated or "\0"):
                chain = self.toolkit_chain(target, memo)
                if chain:
                    memo[path] = [os.path.relpath(target, self.top)] + chain
                    return memo[path]
        return None


def sources(top, parts):
    folders = sorted({p.folder for p in parts} | {"tests"})
    seen = set()
    for folder in folders:
        for root, dirs, files in os.walk(os.path.join(top, folder)):
            dirs.sort()
            for f in sorted(files):
                path = os.path.normpath(os.path.join(root, f))
                if f.endswith(SOURCE_SUFFIXES) and path not in seen:
                    seen.add(path)
                    yield path


UNITY_MEMBER = re.compile(r'^#include "([^"]+)"', re.M)


def compiled_files(entry):
    """The source files one compile command compiles: a unity build's file compiles those it includes."""
    path = os.path.join(entry.get("directory", ""), entry["file"])
    if not re.search(r"/Unity/unity_[^/]*\.c(xx|pp)?$", path):
        return [path]
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return UNITY_MEMBER.findall(f.read())
    except OSError:
        return [path]


def check_compile_lines(top, layers, commands, problems):
    with open(commands, encoding="utf-8") as f:
        entries = [(e, source) for e in json.load(f) for source in compiled_files(e)]
    seen = 0
    for e, source in entries:
        rel = os.path.relpath(source, top)
        if rel.startswith(".."):
            continue
        part, _ = layers.place(rel)
        if part is None or not part.headless:
            continue
        seen += 1
        command = e.get("command") or " ".join(e.get("arguments", []))
        m = TOOLKIT_PATH.search(command)
        if m:
            problems.append(f"{rel}: compiled with the toolkit include path {m.group(0)}")
        for forced in FORCED_INCLUDE.findall(command):
            try:
                with open(forced, encoding="utf-8", errors="replace") as f:
                    toolkit = TOOLKIT_HEADER.search(f.read())
            except OSError:
                continue
            if toolkit:
                problems.append(f"{rel}: compiled with {forced}, which includes the toolkit header {toolkit.group(1)}")
    if seen == 0:
        problems.append("no compile command of a headless file found: is compile_commands.json current?")


def check_architecture(top, parts, problems):
    """ARCHITECTURE.md's table: one row per part, the part's name in backquotes in the first column,
    then its folder, what it holds, headless, and the names it may use."""
    path = os.path.join(top, "ARCHITECTURE.md")
    if not os.path.isfile(path):
        return
    shown = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) != 5:
                continue
            names = re.findall(r"`([^`]+)`", cells[0])
            if names:
                shown[names[-1]] = cells
    for part in parts:
        cells = shown.get(part.name)
        if cells is None:
            problems.append(f"ARCHITECTURE.md: the table has no row for {part.name}")
            continue
        folders = [f.rstrip("/") for f in re.findall(r"`([^`]+)`", cells[1])]
        uses = re.findall(r"`([^`]+)`", cells[4])
        if part.folder not in folders or cells[3] != ("yes" if part.headless else "no") or uses != part.entries:
            problems.append(f"ARCHITECTURE.md: the row of {part.name} differs from {MAP} "
                            f"(folder `{part.folder}/`, headless {'yes' if part.headless else 'no'}, "
                            f"may use {' '.join('`' + u + '`' for u in part.entries)})")
    for name in shown:
        if name not in {p.name for p in parts}:
            problems.append(f"ARCHITECTURE.md: the table shows {name}, which {MAP} does not declare")


def check_cmake_links(top, parts, problems):
    """Layer libraries get their links from the map only."""
    libraries = "|".join(re.escape(p.name) for p in parts)
    link = re.compile(r"(?:target_link_libraries|norvane_link_optional)\s*\(\s*(" + libraries + r")\b")
    files = [os.path.join(top, "CMakeLists.txt")]
    cmake_dir = os.path.join(top, "cmake")
    if os.path.isdir(cmake_dir):
        files += [os.path.join(cmake_dir, f) for f in sorted(os.listdir(cmake_dir)) if f.endswith(".cmake")]
    for path in files:
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            for m in link.finditer(f.read()):
                problems.append(f"{os.path.relpath(path, top)}: links {m.group(1)} outside {MAP}")


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2])
        return 2
    top = os.path.abspath(argv[1])
    commands = argv[2] if len(argv) == 3 else None
    build = os.path.dirname(os.path.abspath(commands)) if commands else os.path.join(top, "build")
    generated = os.path.join(build, "generated")
    problems = []
    parts = read_map(top, problems)
    layers = Layers(top, generated, parts)

    memo = {}
    for path in sources(top, parts):
        rel = os.path.relpath(path, top)
        part, test = layers.place(rel)
        if part is None:
            if not test:
                problems.append(f"{rel}: belongs to no part of {MAP}")
            elif rel.count("/") > 1:
                problems.append(f"{rel}: tests no part of {MAP}")
            continue
        layers.check_includes(path, part, test, problems)
        if part.headless:
            chain = layers.toolkit_chain(path, memo)
            if chain:
                problems.append(f"{rel}: reaches the toolkit header {' -> '.join(chain)}")

    if commands:
        check_compile_lines(top, layers, commands, problems)
    check_architecture(top, parts, problems)
    check_cmake_links(top, parts, problems)

    for p in problems:
        print(p)
    print(f"layers: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
