#!/usr/bin/python3
# xls_records.py FILE.xls [N] -- record-level facts of a BIFF8 workbook (Debian: python3-olefile), an
# outside witness of the workbook kit: it reads the compound file with olefile and walks the records
# itself. Prints the container's header counts, the globals' formats, the shared strings and the
# first N cells (all without N).
import sys, struct, olefile
def walk(data, shown=None):                                     # the workbook's bytes, cells to print
    ole = olefile.OleFileIO(data)
    assert ole.listdir() == [['Workbook']], ole.listdir()          # exactly one stream
    s = ole.openstream('Workbook').read()
    raw = data[:512]
    print('container: version %d, sector %d, FAT %d, DIFAT %d, stream %d bytes' % (
        struct.unpack_from('<H', raw, 0x1A)[0], 1 << struct.unpack_from('<H', raw, 0x1E)[0],
        struct.unpack_from('<I', raw, 0x2C)[0], struct.unpack_from('<I', raw, 0x48)[0], len(s)))
    def records(pos):                                              # records from a BOF to its EOF, one by one
        while pos + 4 <= len(s):
            rid, ln = struct.unpack_from('<HH', s, pos); yield pos, rid, s[pos + 4:pos + 4 + ln]; pos += 4 + ln
            if rid == 0x000A: return
        raise SystemExit('no EOF record')
    def substream(pos):
        return list(records(pos))
    def text(d, o, cch, hi):                                       # compressed = 1 byte/char, else UTF-16LE
        return d[o:o + cch * (2 if hi else 1)].decode('utf-16-le' if hi else 'latin-1')
    g = substream(0)
    assert g[0][1] == 0x0809 and struct.unpack_from('<HH', g[0][2]) == (0x0600, 0x0005), 'globals BOF'
    ids = [r for _, r, _ in g]
    print('FONT', ids.count(0x31), 'XF', ids.count(0xE0), 'STYLE', ids.count(0x293), 'BOUNDSHEET', ids.count(0x85),
          'DATEMODE', [struct.unpack('<H', d)[0] for _, r, d in g if r == 0x22] or 'absent')
    for _, r, d in g:
        if r == 0x31:
            h, opt, icv, bls = struct.unpack_from('<HHHH', d); print(' FONT height=%d opt=%d icv=0x%X weight=%d %r' % (h, opt, icv, bls, text(d, 16, d[14], d[15])))
    xfs = [d for _, r, d in g if r == 0xE0]
    print(' XF5-20 equal to XF0:', all(d == xfs[0] for d in xfs[5:]))
    for n, d in enumerate(xfs[:5]):
        f, fm, tp, al, rot, tx, used, bd, c1, c2 = struct.unpack('<HHHBBBBIIH', d)
        print(' XF%d font=%d fmt=%d type=0x%04X align=0x%02X used=0x%02X border=0x%08X col1=0x%08X col2=0x%04X' % (n, f, fm, tp, al, used, bd, c1, c2))
    (_, _, bs), = [x for x in g if x[1] == 0x85]
    sheet_pos = struct.unpack_from('<I', bs)[0]
    print('sheet %r, BOF at %d, right after the globals: %s' % (text(bs, 8, bs[6], bs[7] & 1), sheet_pos,
                                                                 sheet_pos == g[-1][0] + 4 + len(g[-1][2])))
    print('globals:', ' '.join('%04X' % r for r in dict.fromkeys(ids)))
    parts = []                                                     # SST + CONTINUE payloads
    for i, (_, r, d) in enumerate(g):
        if r == 0xFC:
            parts = [d] + [d2 for _, r2, d2 in g[i + 1:i + 1 + next((k for k, x in enumerate(g[i + 1:]) if x[1] != 0x3C), 0)]]
    strings, wide = [], []
    if parts:
        total, uniq = struct.unpack_from('<II', parts[0]); p, o = 0, 8
        for _ in range(uniq):
            if o >= len(parts[p]): p, o = p + 1, 0
            cch, fl = struct.unpack_from('<HB', parts[p], o); o += 3
            assert fl & 0x0C == 0, 'rich text / phonetic strings not expected'
            hi, left, u16 = fl & 1, cch, b''; wide.append(hi)
            while left:
                if o >= len(parts[p]): p += 1; hi = parts[p][0] & 1; o = 1   # CONTINUE restarts with a flag byte
                n = min(left, (len(parts[p]) - o) // (2 if hi else 1)); raw = parts[p][o:o + n * (2 if hi else 1)]
                u16 += raw if hi else raw.decode('latin-1').encode('utf-16-le'); o += len(raw); left -= n
            strings.append(u16.decode('utf-16-le', 'surrogatepass'))
        print('SST total=%d unique=%d CONTINUE=%d' % (total, uniq, len(parts) - 1))
    for _, r, d in g:
        if r == 0xFF:                                              # EXTSST: stream offset of each bucket's string
            for k in range((len(d) - 2) // 8):
                ib, cb = struct.unpack_from('<IH', d, 2 + 8 * k)
                assert s[ib - cb:ib - cb + 2] in (b'\xFC\x00', b'\x3C\x00'), 'EXTSST bucket %d' % k
            print('EXTSST offsets ok')
    sh = records(sheet_pos)                                        # walked once: a large sheet is not held
    bof = next(sh)
    assert bof[1] == 0x0809 and struct.unpack_from('<HH', bof[2]) == (0x0600, 0x0010), 'BOUNDSHEET offset must hit the sheet BOF'
    def rk(v):
        x = ((v >> 2) - (1 << 30) if v & 0x80000000 else v >> 2) if v & 2 else struct.unpack('<d', struct.pack('<Q', (v & 0xFFFFFFFC) << 32))[0]
        return x / 100 if v & 1 else x
    cells, other = {}, []
    for p, r, d in sh:
        if r == 0x20B:
            for k in range((len(d) - 16) // 4):
                assert struct.unpack_from('<H', s, struct.unpack_from('<I', d, 16 + 4 * k)[0])[0] == 0xD7, 'INDEX -> DBCELL %d' % k
            print('INDEX offsets ok')
        elif r == 0xD7:
            assert struct.unpack_from('<H', s, p - struct.unpack_from('<I', d)[0])[0] == 0x208, 'DBCELL -> first ROW'
        elif r == 0x27E:
            rw, c, xf, v = struct.unpack('<HHHI', d); cells[(rw, c)] = ('RK-int' if v & 3 == 2 else 'RK', xf, rk(v))
        elif r == 0xBD:
            rw, c = struct.unpack_from('<HH', d)
            for k in range((len(d) - 6) // 6):
                xf, v = struct.unpack_from('<HI', d, 4 + 6 * k); cells[(rw, c + k)] = ('MULRK-int' if v & 3 == 2 else 'MULRK', xf, rk(v))
        elif r == 0x203:
            rw, c, xf, v = struct.unpack('<HHHd', d); cells[(rw, c)] = ('NUMBER', xf, v)
        elif r == 0xFD:
            rw, c, xf, i = struct.unpack('<HHHI', d); cells[(rw, c)] = ('SST-utf16' if wide[i] else 'SST-8bit', xf, strings[i])
        elif r in (0x201, 0xBE, 0x204, 0x205, 0x006, 0x0D6):       # BLANK, MULBLANK, LABEL, BOOLERR, FORMULA, RSTRING
            other.append('0x%04X at row %d col %d' % ((r,) + struct.unpack_from('<HH', d)))
    print('unexpected cell records:', other or 'none')
    for k in sorted(cells)[:shown]:
        print(' r%d c%d %-9s xf=%d %r' % (k[0], k[1], cells[k][0], cells[k][1], cells[k][2]))

if __name__ == '__main__':
    sys.stdout.reconfigure(encoding='utf-8')
    walk(open(sys.argv[1], 'rb').read(), int(sys.argv[2]) if len(sys.argv) > 2 else None)
