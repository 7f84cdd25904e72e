#!/usr/bin/python3
# xls_cells.py FILE.xls [N] -- a BIFF8 workbook as xlrd reads it with its formats (Debian:
# python3-xlrd), an outside witness of the workbook kit: the sheet names, the date mode, the fonts
# and formats the export uses, the count of cells of each type, and the first N cells that are not
# empty (all without N), with their XF and their exact value.
import sys, xlrd
def show(data, shown=None):  # the workbook's bytes, cells to print
    b = xlrd.open_workbook(file_contents=data, formatting_info=True)
    print('sheets %r, datemode %d, fonts %d, xfs %d' % (b.sheet_names(), b.datemode, len(b.font_list), len(b.xf_list)))
    f = b.font_list[b.xf_list[2].font_index]
    print('XF2 font %r %d weight %d' % (f.name, f.height, f.weight))
    print('XF4 format %r' % b.format_map[b.xf_list[4].format_key].format_str)
    sh = b.sheet_by_index(0)
    names = {xlrd.XL_CELL_TEXT: 'text', xlrd.XL_CELL_NUMBER: 'number', xlrd.XL_CELL_DATE: 'date',
             xlrd.XL_CELL_BLANK: 'blank', xlrd.XL_CELL_BOOLEAN: 'bool', xlrd.XL_CELL_ERROR: 'error'}
    cells, counts = [], {}
    for r in range(sh.nrows):
        for c, ctype in enumerate(sh.row_types(r)):                # the types alone: no cell made to count it
            if ctype == xlrd.XL_CELL_EMPTY:
                continue
            kind = names[ctype]
            counts[kind] = counts.get(kind, 0) + 1
            if shown is not None and len(cells) >= shown:
                continue
            cell = sh.cell(r, c)
            line = 'r%d c%d %s xf=%d %r' % (r, c, kind, cell.xf_index, cell.value)
            if kind == 'date':
                line += ' %r' % (xlrd.xldate_as_tuple(cell.value, b.datemode),)
            cells.append(line)
    print('rows %d, columns %d, %s' % (sh.nrows, sh.ncols, ', '.join('%s %d' % kv for kv in sorted(counts.items()))))
    for line in cells:
        print(line)

if __name__ == '__main__':
    sys.stdout.reconfigure(encoding='utf-8')
    show(open(sys.argv[1], 'rb').read(), int(sys.argv[2]) if len(sys.argv) > 2 else None)
