#!/usr/bin/env python3
"""Lists the records of a transport dump file ("ls_dump.sd"), one line each:
kind, data length, check byte (hex) and the data (hex), separated by blanks.
Exits with 1 and a message on a malformed file: unknown kind, a check byte that
does not match the length, a microsecond field out of range, a cut-off record."""
import struct
import sys

HEADER = struct.Struct('<cHB4I')  # kind, length, check, start s, start us, end s, end us


def expected_check(length):
    before = (length - 1) & 0xFFFF
    return (before & 0xFF) ^ (before >> 8)


def records(data):
    pos = 0
    while pos < len(data):
        if len(data) - pos < HEADER.size:
            raise ValueError(f'cut-off header at {pos}')
        kind, length, check, _, start_us, _, end_us = HEADER.unpack_from(data, pos)
        pos += HEADER.size
        if kind not in (b'S', b'T', b'O'):
            raise ValueError(f'unknown kind {kind!r} at {pos - HEADER.size}')
        if check != expected_check(length):
            raise ValueError(f'check byte {check:#x} for length {length}')
        if start_us >= 1000000 or end_us >= 1000000 or start_us % 1000 or end_us % 1000:
            raise ValueError(f'microseconds {start_us} {end_us}')
        if len(data) - pos < length:
            raise ValueError(f'cut-off data at {pos}')
        yield kind.decode(), length, check, data[pos:pos + length]
        pos += length


def main():
    with open(sys.argv[1], 'rb') as f:
        data = f.read()
    try:
        for kind, length, check, payload in records(data):
            print(' '.join(filter(None, [kind, str(length), f'{check:02x}', payload.hex()])))
    except ValueError as e:
        print(f'malformed dump: {e}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
