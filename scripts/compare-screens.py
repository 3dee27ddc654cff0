#!/usr/bin/env python3
"""Compares two folders of PNG screens pixel for pixel (decoded, exact).

Usage: compare-screens.py BEFORE AFTER [BEFORE_AGAIN]
Exit status 0 when every screen matches. Screens written by
scripts/take-screens.sh; take BEFORE_AGAIN as a second run before the change.
"""
import os, struct, sys, zlib

def decode(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and interlace == 0, (path, depth, interlace)
            bpp = {2: 3, 6: 4, 0: 1, 4: 2}[ctype]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw, stride, out, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], (prev[x - bpp] if x >= bpp else 0)
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append(bytes(line)); prev = line
    return (w, h, ctype), b''.join(out)


def bbox(da, db, w, bpp):
    xs, ys = [], []
    for i in range(len(da)):
        if da[i] != db[i]:
            q = i // bpp; xs.append(q % w); ys.append(q // w)
    return (min(xs), max(xs), min(ys), max(ys)) if xs else None

# With BEFORE_AGAIN, the region that differs between the two "before" runs
# (a temporary folder name, a file time, a blinking light) is left out of the
# comparison, as its bounding box; every other pixel must be equal.
a, b = sys.argv[1], sys.argv[2]
a2 = sys.argv[3] if len(sys.argv) > 3 else None
na, nb = set(os.listdir(a)), set(os.listdir(b))
bad = 0
for n in sorted(na - nb): print('only before:', n); bad += 1
for n in sorted(nb - na): print('only after:', n); bad += 1
same_bytes, masked = 0, 0
for n in sorted(na & nb):
    pa, pb = os.path.join(a, n), os.path.join(b, n)
    if open(pa, 'rb').read() == open(pb, 'rb').read():
        same_bytes += 1; continue
    (ha, da), (hb, db) = decode(pa), decode(pb)
    if ha == hb and da == db: continue
    bpp = {2: 3, 6: 4, 0: 1, 4: 2}[ha[2]]
    if ha == hb and a2 and os.path.exists(os.path.join(a2, n)):
        h2, d2 = decode(os.path.join(a2, n))
        box = bbox(da, d2, ha[0], bpp) if h2 == ha else None
        if box:
            # A margin of 16 pixels: a random folder name changes the text's extent.
            x0, x1, y0, y1 = box[0] - 16, box[1] + 16, box[2] - 16, box[3] + 16
            w = ha[0]
            outside = [i for i in range(0, len(da), bpp) if da[i:i+bpp] != db[i:i+bpp]
                       and not (x0 <= (i // bpp) % w <= x1 and y0 <= (i // bpp) // w <= y1)]
            if not outside:
                print(f'equal outside the unstable box {box}: {n}'); masked += 1; continue
    print('DIFFERENT:', n, ha, hb, 'differing region:', bbox(da, db, ha[0], bpp) if ha == hb else 'size'); bad += 1
print(f'{len(na & nb)} screens compared, {same_bytes} byte-identical, {masked} equal outside an unstable region, {bad} differences')
sys.exit(1 if bad else 0)
