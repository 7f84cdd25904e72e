#!/usr/bin/python3
# same_table_rows.py TABLE.csv OFFICE.csv -- whether a spreadsheet program's CSV of an exported
# workbook holds the rows of the same table's CSV export. A cell agrees when its text is the same,
# when both are the same number (the export's fixed-point "25,10" is the number 25.1 in the
# workbook, which the office writes with a decimal point), or when both name
# the same wall-clock time (the export's "14.11.2023 23:15:20 +1" is 11/14/2023 23:15:20 there).
# Titles agree without their line breaks. Prints the row count, then each cell that differs.
import csv, re, sys

def table_rows(path):
    with open(path, encoding='utf-8', newline='') as f:
        text = f.read()
    lines = text.split('\r\n')
    if lines[-1] != '':
        print('the export does not end in CR LF')
    return [line.split(';') for line in lines[:-1]]

def office_rows(path):
    with open(path, encoding='utf-8', newline='') as f:
        return list(csv.reader(f, delimiter=';'))

def number(text):
    if re.fullmatch(r'-?\d+,\d+', text):
        text = text.replace(',', '.')
    try:
        return float(text)
    except ValueError:
        return None

def wall_clock(text, pattern, order):
    m = re.fullmatch(pattern, text)
    if not m:
        return None
    g = [int(x) for x in m.groups()]
    return tuple(g[i] for i in order)

def time_of_table(text):
    return wall_clock(text, r'(\d+)\.(\d+)\.(\d+) (\d+):(\d+):(\d+)(?: [+-][\d.]+)?', (2, 1, 0, 3, 4, 5))

def time_of_office(text):
    return wall_clock(text, r'(\d+)/(\d+)/(\d+) (\d+):(\d+):(\d+)', (2, 0, 1, 3, 4, 5))

def same(a, b, header):
    if header:
        return a.replace('\n', '') == b.replace('\n', '')
    if a == b:
        return True
    na, nb = number(a), number(b)
    if na is not None and nb is not None:
        return abs(na - nb) <= 1e-9 * max(1.0, abs(na))
    ta = time_of_table(a)
    return ta is not None and ta == time_of_office(b)

table, office = table_rows(sys.argv[1]), office_rows(sys.argv[2])
print('rows %d %d' % (len(table), len(office)))
for r, (a_row, b_row) in enumerate(zip(table, office)):
    if len(a_row) != len(b_row):
        print('row %d: %d cells, %d cells' % (r, len(a_row), len(b_row)))
    for c, (a, b) in enumerate(zip(a_row, b_row)):
        if not same(a, b, r == 0):
            print('row %d column %d: %r, %r' % (r, c, a, b))
