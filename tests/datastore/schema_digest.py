#!/usr/bin/env python3
"""Prints the MD5 of a database file's schema text, computed apart from the program.

The schema text is the concatenation of the CREATE texts SQLite keeps, each followed by ';',
ordered by name, leaving out the infrastructure tables (p_infr_*) and the statistics tables
that ANALYZE creates. Usage: schema_digest.py FILE [--text]
"""
import hashlib
import sqlite3
import sys

QUERY = ("select sql||';' from sqlite_master where sql is not null "
         "and tbl_name not like 'p_infr_%' order by name")


def schema_text(path):
    con = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        rows = [r[0] for r in con.execute(QUERY)]
    finally:
        con.close()
    prefix = "CREATE TABLE sqlite_stat"
    return "".join(r for r in rows if not (len(r) > len(prefix) and r.startswith(prefix)))


def main():
    text = schema_text(sys.argv[1])
    if "--text" in sys.argv[2:]:
        sys.stdout.write(text)
    else:
        print(hashlib.md5(text.encode("utf-8")).hexdigest())


if __name__ == "__main__":
    main()
