#!/usr/bin/env python3
"""One forbidden include, tried on a scratch tree: check_layers_scratch.py SOURCE_DIR CASE

The scratch tree holds the real layer map, a few headers that include nothing and the compile command of
a headless file. The checker must pass it as it is, then fail with the expected line once the case's
include is added: to a file, or forced into the compile command (-include, as precompiled headers are).
"""
import contextlib
import importlib.util
import io
import json
import os
import sys
import tempfile

FILES = ["records/le_bytes.h", "platform/mstime.h", "app/main_corvan.h", "tools/wrench-sim/wsim_bytes.h",
         "rules/list_range.h", "Ardelnix_Base/src/FetchIStream_common.h", "Ardelnix_Base/src/Transaction_sqlite.h"]

# case: (file that gains the include, include text, the line the checker must print)
CASES = {
    "PlatformFromRecords": ("records/le_bytes.h", "platform/mstime.h",
                            'records/le_bytes.h: includes platform/mstime.h ("platform/mstime.h"), '
                            "which norvane_records may not use"),
    "AppThroughRelativePath": ("records/le_bytes.h", "../app/main_corvan.h",
                               'records/le_bytes.h: includes app/main_corvan.h ("../app/main_corvan.h"), '
                               "which norvane_records may not use"),
    "AppFromTools": ("tools/wrench-sim/wsim_bytes.h", "app/main_corvan.h",
                     'tools/wrench-sim/wsim_bytes.h: includes app/main_corvan.h ("app/main_corvan.h"), '
                     "which tools may not use"),
    "SqlFromRules": ("rules/list_range.h", "FetchIStream_common.h",
                     'rules/list_range.h: includes Ardelnix_Base/src/FetchIStream_common.h ("FetchIStream_common.h"), '
                     "the SQL layer, which norvane_rules leaves to the stores"),
    "TransactionFromApp": ("app/main_corvan.h", "Transaction_sqlite.h",
                           'app/main_corvan.h: includes Ardelnix_Base/src/Transaction_sqlite.h ("Transaction_sqlite.h"), '
                           "the SQL layer, which norvane_app leaves to the stores"),
}
# case: (header forced into the compile command of records/le_bytes.cpp, its text, the line expected,
# where {top} stands for the scratch tree)
FORCED_CASES = {
    "ToolkitPrecompiledInHeadless": ("precompiled.hxx", "#include <string>\n#include <gtkmm.h>\n",
                                     "records/le_bytes.cpp: compiled with {top}/precompiled.hxx, which includes "
                                     "the toolkit header gtkmm.h"),
}


def load_checker(source):
    module = importlib.util.spec_from_file_location("check_layers", os.path.join(source, "tools", "check_layers.py"))
    checker = importlib.util.module_from_spec(module)
    module.loader.exec_module(checker)
    return checker


def check(checker, top):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        code = checker.main(["check_layers.py", top, os.path.join(top, "build", "compile_commands.json")])
    return code, out.getvalue()


def write_compile_command(top, forced=None):
    command = "c++ -O2 " + (f"-include {os.path.join(top, forced)} " if forced else "") + "-c records/le_bytes.cpp"
    with open(os.path.join(top, "build", "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump([{"directory": top, "file": "records/le_bytes.cpp", "command": command}], f)


def main():
    source, case = sys.argv[1], sys.argv[2]
    checker = load_checker(source)
    with tempfile.TemporaryDirectory() as top:
        os.makedirs(os.path.join(top, "cmake"))
        os.makedirs(os.path.join(top, "build"))
        write_compile_command(top)
        with open(os.path.join(source, "cmake", "layers.txt"), encoding="utf-8") as f:
            layer_map = f.read()
        with open(os.path.join(top, "cmake", "layers.txt"), "w", encoding="utf-8") as f:
            f.write(layer_map)
        for rel in FILES:
            os.makedirs(os.path.join(top, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(top, rel), "w", encoding="utf-8") as f:
                f.write("#pragma once\n")

        code, out = check(checker, top)
        if code != 0:
            print(f"the scratch tree without the include fails already:\n{out}")
            return 1
        if case in FORCED_CASES:
            forced, text, expected = FORCED_CASES[case]
            expected = expected.format(top=top)
            with open(os.path.join(top, forced), "w", encoding="utf-8") as f:
                f.write(text)
            write_compile_command(top, forced)
        else:
            into, include, expected = CASES[case]
            with open(os.path.join(top, into), "a", encoding="utf-8") as f:
                f.write(f'#include "{include}"\n')
        code, out = check(checker, top)
        print(out, end="")
        if code != 1 or expected not in out.splitlines():
            print(f"expected exit 1 and the line: {expected}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
