#!/usr/bin/env python3
"""Compares a button's picture on a screenshot with the rendition it should be drawn from.

  picture_check.py find SHOT.png PICTURE.png X Y W H
      prints "X Y", where within the area every opaque pixel of PICTURE appears unchanged on
      SHOT, or fails
  picture_check.py embossed SHOT.png PICTURE.png X Y OFFSET SHADOW LIGHT
      checks PICTURE's square at X,Y on SHOT: PICTURE's shape (its mostly opaque pixels) in
      SHADOW, the shape moved down and right by OFFSET in LIGHT where the shape is not, and
      neither colour elsewhere (colours as RRGGBB); prints what differs and fails if anything does
  picture_check.py icon XPROP.txt PICTURE.png
      checks that among the icons of `xprop -notype 32c _NET_WM_ICON` one is PICTURE, pixel for
      pixel where PICTURE is opaque; prints the sizes offered
"""
import subprocess
import sys


def pixels(path, crop=None):
    """(width, height, [(r, g, b, a), ...]) of an image, through ImageMagick."""
    args = ["convert", path]
    if crop:
        args += ["-crop", "%dx%d+%d+%d" % crop, "+repage"]
    size = subprocess.run(args + ["-format", "%w %h", "info:"], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(args + ["-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    width, height = int(size[0]), int(size[1])
    return width, height, [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def find(shot, picture, x, y, w, h):
    sw, sh, screen = pixels(shot, (w, h, x, y))
    pw, ph, glyph = pixels(picture)
    opaque = [(i % pw, i // pw, p[:3]) for i, p in enumerate(glyph) if p[3] == 255]
    for top in range(sh - ph + 1):
        for left in range(sw - pw + 1):
            if all(screen[(top + py) * sw + left + px][:3] == c for px, py, c in opaque):
                print(x + left, y + top)
                return 0
    print("no %dx%d picture within %dx%d+%d+%d" % (pw, ph, w, h, x, y))
    return 1


def embossed(shot, picture, x, y, offset, shadow, light):
    pw, ph, glyph = pixels(picture)
    _, _, screen = pixels(shot, (pw, ph, x, y))
    shadow = tuple(bytes.fromhex(shadow))
    light = tuple(bytes.fromhex(light))

    def shape(px, py):
        return 0 <= px < pw and 0 <= py < ph and glyph[py * pw + px][3] > 127

    wrong = []
    for py in range(ph):
        for px in range(pw):
            shown = screen[py * pw + px][:3]
            if shape(px, py):
                right = shown == shadow
            elif shape(px - offset, py - offset):
                right = shown == light
            else:
                right = shown not in (shadow, light)
            if not right:
                wrong.append("%d,%d" % (px, py))
    if wrong:
        print("%d of %d pixels differ: %s" % (len(wrong), pw * ph, " ".join(wrong[:8])))
        return 1
    return 0


def icon(xprop, picture):
    pw, ph, glyph = pixels(picture)
    values = [int(v) for v in open(xprop).read().split("=", 1)[-1].replace(",", " ").split()]
    sizes, found, i = [], False, 0
    while i + 2 <= len(values):
        w, h = values[i], values[i + 1]
        argb = values[i + 2:i + 2 + w * h]
        sizes.append("%dx%d" % (w, h))
        if (w, h) == (pw, ph) and len(argb) == w * h:
            found = found or all(
                ((a >> 16) & 255, (a >> 8) & 255, a & 255) == tuple(p[:3])
                for a, p in zip(argb, glyph) if p[3] == 255)
        i += 2 + w * h
    print(" ".join(sizes) or "none")
    return 0 if found else 1


if __name__ == "__main__":
    mode, shot, picture, *numbers = sys.argv[1:]
    if mode == "icon":
        sys.exit(icon(shot, picture))
    if mode == "find":
        sys.exit(find(shot, picture, *map(int, numbers)))
    sys.exit(embossed(shot, picture, int(numbers[0]), int(numbers[1]), int(numbers[2]),
                      numbers[3], numbers[4]))
