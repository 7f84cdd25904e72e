#!/usr/bin/env python3
"""Checks that the layers stay apart. Usage: check_layers.py SOURCE_DIR COMPILE_COMMANDS_JSON

1. No file includes a header of a higher layer (quoted includes named by their layer folder).
2. No file of a headless layer (or its tests, the fuzz targets, the simulator) includes a toolkit header.
3. No compile command of such a file carries a toolkit include path.
4. Each layer library of the top CMakeLists.txt links only layers declared before it: no cycle.
Prints every violation and exits 1 when there is one.
"""
import json
import os
import re
import sys

# Lowest first. The framework base is included by its own root ("Misc/Check.h", "Trace.h").
LAYERS = ["Ardelnix_Base", "platform", "records", "devicelink", "datastore", "rules", "widgets", "app"]
HEADLESS = set(LAYERS[:6])
TARGETS = {"ardelnix_base": "Ardelnix_Base", "norvane_platform": "platform", "norvane_records": "records",
           "norvane_devicelink": "devicelink", "norvane_datastore": "datastore", "norvane_rules": "rules",
           "norvane_widgets": "widgets", "norvane_app": "app"}
TOOLKIT_HEADER = re.compile(r'#\s*include\s*<(gtk|gdk|glib|gio|gobject|gtkmm|gdkmm|glibmm|giomm|sigc\+\+|pango|'
                            r'pangomm|cairo|cairomm|atk|atkmm|gdk-pixbuf)[-/.0-9]*')
TOOLKIT_PATH = re.compile(r'(?:-I|-isystem\s*)\S*(gtk|glib|gdk|pango|cairo|atk|sigc|harfbuzz|gdk-pixbuf)')
QUOTED = re.compile(r'#\s*include\s*"([^"]+)"')


def layer_of(rel):
    """The layer a file belongs to, or None (tools, bench, ...). Tests belong to the layer they test."""
    parts = rel.split(os.sep)
    if parts[0] == "tests" and len(parts) > 1:
        parts = parts[1:]
    if parts[0] in LAYERS:
        return parts[0]
    return None


def headless(rel):
    parts = rel.split(os.sep)
    if parts[0] in ("fuzz",) or rel.startswith(os.path.join("tools", "wrench-sim")):
        return True
    if parts[0] == "tests" and len(parts) > 1 and parts[1] == "tools":
        return True
    return layer_of(rel) in HEADLESS


def sources(top):
    for folder in LAYERS + ["tests", "tools", "fuzz", "bench"]:
        for root, _, files in os.walk(os.path.join(top, folder)):
            for f in files:
                if f.endswith((".h", ".cpp", ".cc")):
                    yield os.path.relpath(os.path.join(root, f), top)


def main():
    top, commands = sys.argv[1], sys.argv[2]
    problems = []
    rank = {name: i for i, name in enumerate(LAYERS)}
    for rel in sources(top):
        with open(os.path.join(top, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        own = layer_of(rel)
        for inc in QUOTED.findall(text):
            target = inc.split("/")[0]
            if own and target in rank and rank[target] > rank[own]:
                problems.append(f"{rel}: includes {inc} of the higher layer {target}")
        if headless(rel):
            for m in TOOLKIT_HEADER.finditer(text):
                problems.append(f"{rel}: includes the toolkit header {m.group(0)}")

    with open(commands, encoding="utf-8") as f:
        entries = json.load(f)
    seen = 0
    for e in entries:
        rel = os.path.relpath(e["file"], top)
        if rel.startswith("..") or not headless(rel):
            continue
        seen += 1
        command = e.get("command") or " ".join(e.get("arguments", []))
        m = TOOLKIT_PATH.search(command)
        if m:
            problems.append(f"{rel}: compiled with the toolkit include path {m.group(0)}")
    if seen == 0:
        problems.append("no compile command of a headless file found: is compile_commands.json current?")

    declared = []
    with open(os.path.join(top, "CMakeLists.txt"), encoding="utf-8") as f:
        cmake = f.read()
    for m in re.finditer(r'norvane_(?:layer|link_optional)\((\w+)\s+([^)]*)\)', cmake):
        target, args = m.group(1), m.group(2).split()
        if m.group(0).startswith("norvane_layer"):
            args = args[1:]  # the folder
            declared.append(target)
        below = declared[:declared.index(target)] if target in declared else []
        for dep in args:
            if dep in TARGETS and dep not in below and dep != target:
                problems.append(f"CMakeLists.txt: {target} links {dep}, which is not below it")
            if dep == target:
                problems.append(f"CMakeLists.txt: {target} links itself")

    for p in problems:
        print(p)
    print(f"layers: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
