#!/usr/bin/env python3
"""Makes the wrench language data from the committed sources in data/languages/: the built-in
German block as C++ data, the language database norvane_i18n.db, and the language database the
tests start from.

    make_language_data.py --source DIR --cpp FILE     the built-in block (German)
    make_language_data.py --source DIR --db FILE      norvane_i18n.db: German and English
    make_language_data.py --fixture FILE              the tests' language database

A block is the small font (128 glyphs of 16 bytes), the big font (96 glyphs of 64 bytes) and the
texts, each a length byte and its bytes in the wrench's character set.
"""

import argparse
import os
import sqlite3
import sys

SMALL = (0x00, 8, 16)    # first code, width, height
BIG = (0x20, 16, 32)
TEXT_COUNT = 125
TEXT_CHARACTERS = 20     # what one line of the wrench's display holds
BUILTIN_TEXT_BYTES = 1239
BUILTIN_LENGTH = 9556

# (code, name, program language, texts file); the program language doubles as the locale's
# language part the program maps to it.
LANGUAGES = [("DE", "Deutsch", "de", "texts_de.txt"), ("EN", "English", "en", "texts_en.txt")]

# Printable ASCII keeps its code, except the four codes that draw other characters.
WRENCH_SET = {chr(c): c for c in range(0x20, 0x7F) if c not in (0x40, 0x60, 0x7B, 0x7D)}
WRENCH_SET.update({"\u00e4": 0x40, "\u00f6": 0x7B, "\u00fc": 0x7D, "\u00b0": 0x60})


def fail(message):
    sys.exit(f"make_language_data: {message}")


def read_glyphs(path, font):
    """The glyph bytes of a glyph file, code by code: rows top first, most significant bit left."""
    first, width, height = font
    glyphs, code, rows = {}, None, []
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    for number, line in enumerate(lines, 1):
        if not line or line.startswith(";"):
            continue
        if line.startswith("glyph "):
            code, rows = int(line.split()[1], 16), []
            if code in glyphs or not first <= code < 0x80:
                fail(f"{path}:{number}: glyph 0x{code:02X} twice or out of range")
            glyphs[code] = rows
            continue
        if code is None or len(line) != width or set(line) - {"#", "."} or len(rows) == height:
            fail(f"{path}:{number}: not a row of glyph 0x{code or 0:02X}")
        rows.append(line)
    out = bytearray()
    for code in range(first, 0x80):
        rows = glyphs.get(code)
        if rows is None or len(rows) != height:
            fail(f"{path}: glyph 0x{code:02X} missing or not {height} rows high")
        for row in rows:
            bits = int(row.replace("#", "1").replace(".", "0"), 2)
            out += bits.to_bytes(width // 8, "big")
    return bytes(out)


def read_texts(path):
    """The texts of a language file in the wrench's character set, one per line."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) != TEXT_COUNT:
        fail(f"{path}: {len(lines)} texts, the wrench has {TEXT_COUNT}")
    texts = []
    for number, line in enumerate(lines, 1):
        if not 1 <= len(line) <= TEXT_CHARACTERS:
            fail(f"{path}:{number}: {len(line)} characters, 1 to {TEXT_CHARACTERS} fit")
        for char in line:
            if char not in WRENCH_SET:
                fail(f"{path}:{number}: the wrench cannot show {char!r} (U+{ord(char):04X})")
        texts.append(bytes(WRENCH_SET[char] for char in line))
    return texts


def check_builtin_texts(texts):
    # What the wrench expects of its German texts at fixed positions (0-based).
    expected = {7: b"Ausl{send", 9: b"Drehmoment", 28: b"29", 53: b"}berlast"}
    for position, text in expected.items():
        if texts[position] != text:
            fail(f"German text {position} is {texts[position]!r}, the wrench needs {text!r}")
    total = sum(len(t) for t in texts)
    if total != BUILTIN_TEXT_BYTES:
        fail(f"the German texts have {total} bytes, the built-in block holds {BUILTIN_TEXT_BYTES}")


def block(small, big, texts):
    data = bytearray(small + big)
    for text in texts:
        data.append(len(text))
        data += text
    return bytes(data)


def font_rows(glyph_bytes, size):
    return [list(glyph_bytes[i:i + size]) for i in range(0, len(glyph_bytes), size)]


def big_columns():
    return [f"{letter}{n}" for letter in "abcd" for n in range(1, 17)]


def create_language_tables(db, code, small_rows, big_rows, texts, small_idx=None, big_idx=None, seq=None):
    """The three tables of one language; rows given in position order, inserted last first so
    that only the ordering columns put them in place."""
    small_idx = small_idx or list(range(len(small_rows)))
    big_idx = big_idx or list(range(len(big_rows)))
    seq = seq or list(range(1, len(texts) + 1))
    small_cols = [f"b{n}" for n in range(1, 17)]
    db.execute(f"create table fontmap_small_{code} (idx integer, "
               + ", ".join(f"{c} integer" for c in small_cols) + ")")
    db.execute(f"create table fontmap_big_{code} (idx integer, "
               + ", ".join(f"{c} integer" for c in big_columns()) + ")")
    db.execute(f"create table texte_{code} (seq integer, textQ87 text)")
    db.executemany(f"insert into fontmap_small_{code} values ({', '.join('?' * 17)})",
                   reversed([[i] + r for i, r in zip(small_idx, small_rows)]))
    db.executemany(f"insert into fontmap_big_{code} values ({', '.join('?' * 65)})",
                   reversed([[i] + r for i, r in zip(big_idx, big_rows)]))
    db.executemany(f"insert into texte_{code} values (?, ?)", reversed(list(zip(seq, texts))))


def write_atomically(path, write):
    temp = path + ".part"
    if os.path.exists(temp):
        os.remove(temp)
    write(temp)
    os.replace(temp, path)


def make_db(source, path):
    small = read_glyphs(os.path.join(source, "glyphs_small.txt"), SMALL)
    big = read_glyphs(os.path.join(source, "glyphs_big.txt"), BIG)

    def write(temp):
        db = sqlite3.connect(temp)
        db.execute("create table language (lkz text, lang text, win32_map text)")
        for code, name, program_language, text_file in LANGUAGES:
            texts = read_texts(os.path.join(source, text_file))
            if code == "DE":
                check_builtin_texts(texts)
            db.execute("insert into language values (?, ?, ?)", (code, name, program_language))
            create_language_tables(db, code, font_rows(small, 16), font_rows(big, 64),
                                   [t.decode("ascii") for t in texts])
        db.commit()
        db.close()

    write_atomically(path, write)


def make_cpp(source, path):
    small = read_glyphs(os.path.join(source, "glyphs_small.txt"), SMALL)
    big = read_glyphs(os.path.join(source, "glyphs_big.txt"), BIG)
    texts = read_texts(os.path.join(source, "texts_de.txt"))
    check_builtin_texts(texts)
    data = block(small, big, texts)
    if len(data) != BUILTIN_LENGTH:
        fail(f"the built-in block has {len(data)} bytes, not {BUILTIN_LENGTH}")
    lines = [", ".join(f"0x{b:02x}" for b in data[i:i + 16]) for i in range(0, len(data), 16)]

    def write(temp):
        with open(temp, "w", encoding="ascii") as f:
            f.write("// Made at build time by tools/languages/make_language_data.py from data/languages/;"
                    " do not edit.\n")
            f.write('#include "datastore/builtin_language.h"\n\n')
            f.write("extern const uint8_t builtin_language_data[builtin_language_length] = {\n  ")
            f.write(",\n  ".join(lines))
            f.write("\n};\n")

    write_atomically(path, write)


def make_fixture(path):
    """The tests' language database. Language names sort otherwise than the codes (Spanisch is
    number 5), and the "EN" tables are made so that a built block is easy to check:
      - small font: the nth row (from 0) has idx n*(n+3)/2 (0, 2, 5, 9, ...); its values are the
        positions of its bytes in the block, except b1 256 and b2 -1 in the first row;
      - big font: 96 rows with idx 1000 + 7n, each value the position of its byte in the block;
      - texts: 125 rows with seq 3n + 1: "abc", "", then "text <n>".
    Only the low 8 bits of a position are kept, so each byte k of the fonts is k & 0xFF, except
    bytes 0 (0x00) and 1 (0xFF)."""
    languages = [("DE", "Deutsch", "de"), ("EN", "Englisch", "en"), ("ES", "Spanisch", "es"),
                 ("FR", "Französisch", "fr"), ("IT", "Italienisch", "it"), ("NL", "Niederländisch", "nl")]
    small_rows = [[(n * 16 + k) & 0xFF for k in range(16)] for n in range(128)]
    small_rows[0][0], small_rows[0][1] = 256, -1
    big_rows = [[(2048 + n * 64 + k) & 0xFF for k in range(64)] for n in range(96)]
    texts = ["abc", ""] + [f"text {n}" for n in range(2, TEXT_COUNT)]

    def write(temp):
        db = sqlite3.connect(temp)
        db.execute("create table language (lkz text, lang text, win32_map text)")
        db.executemany("insert into language values (?, ?, ?)", languages)
        create_language_tables(db, "EN", small_rows, big_rows, texts,
                               small_idx=[n * (n + 3) // 2 for n in range(128)],
                               big_idx=[1000 + 7 * n for n in range(96)],
                               seq=[3 * n + 1 for n in range(TEXT_COUNT)])
        db.commit()
        db.close()

    write_atomically(path, write)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", help="the folder of the glyph and text files")
    parser.add_argument("--cpp", help="write the built-in block's C++ data here")
    parser.add_argument("--db", help="write the language database here")
    parser.add_argument("--fixture", help="write the tests' language database here")
    args = parser.parse_args()
    if (args.cpp or args.db) and not args.source:
        parser.error("--cpp and --db need --source")
    if not (args.cpp or args.db or args.fixture):
        parser.error("nothing to make")
    if args.cpp:
        make_cpp(args.source, args.cpp)
    if args.db:
        make_db(args.source, args.db)
    if args.fixture:
        make_fixture(args.fixture)


if __name__ == "__main__":
    main()
