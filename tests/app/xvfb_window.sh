#!/usr/bin/env bash
# The game in a real window on a virtual X display: `lumora` (not headless) runs a short
# script that takes a screenshot and quits; the run must end well and the screenshot must be
# a portrait PNG that is not one flat colour. Exits 77 (skipped) when xvfb-run is missing.
#
#   xvfb_window.sh PATH-TO-LUMORA
set -euo pipefail

program="$1"
if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is not installed (scripts/deps.sh installs it); skipped"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/window.txt" << EOF
# the launcher screen, a second after the start
frames 30
screenshot $work/window.png
quit
EOF

# The libraries a window brings in (X11, GL drivers, D-Bus) keep allocations past exit
# that the leak checker cannot even name; leaks of the game itself are checked by the
# headless runs.
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
  timeout 120 xvfb-run -a "$program" --data-dir "$work/data" --script "$work/window.txt" \
  > "$work/log.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 40 "$work/log.txt"
  echo "FAIL: lumora in a window exited with status $status"
  exit 1
fi
if [ ! -s "$work/window.png" ]; then
  echo "FAIL: no screenshot written"
  exit 1
fi

# Decode the PNG (8-bit RGB or RGBA, the five scanline filters) and look at its pixels.
python3 - "$work/window.png" << 'PY'
import struct, sys, zlib

data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("FAIL: not a PNG")
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
if depth != 8 or colour not in (2, 6):
    sys.exit("FAIL: unexpected PNG format depth %d colour %d" % (depth, colour))
if not (height > width and abs(width * 16 - height * 9) <= 16):
    sys.exit("FAIL: not a portrait 9:16 frame: %dx%d" % (width, height))
bpp = 3 if colour == 2 else 4
raw = zlib.decompress(idat)
stride = width * bpp
prev = bytearray(stride)
colours = set()
for y in range(height):
    f = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if f == 1:
            line[i] = (line[i] + a) & 255
        elif f == 2:
            line[i] = (line[i] + b) & 255
        elif f == 3:
            line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    if y % 16 == 0:
        for x in range(0, width, 16):
            colours.add(bytes(line[x * bpp:x * bpp + 3]))
    prev = line
if len(colours) < 16:
    sys.exit("FAIL: the window's picture is (nearly) one flat colour: %d colours" % len(colours))
print("window screenshot %dx%d with %d sampled colours" % (width, height, len(colours)))
PY
