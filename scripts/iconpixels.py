#!/usr/bin/env python3
"""Turns an icon's PNG renditions into the pixels an X11 window manager takes as they are.

    iconpixels.py --convert PATH --byte-order little|big OUTPUT PICTURE.png...

OUTPUT holds, for each picture in the order given, its width, its height and its pixels, row by
row, each an unsigned 32-bit number: the value of the _NET_WM_ICON property, with the pixels as
0xAARRGGBB, not premultiplied, in the byte order of the machine the program runs on. Made at
build time, so that the program decodes no picture for its window icon when it starts. The
pixels come from ImageMagick's convert (PATH), which also writes the renditions (res/render.sh).
"""
import argparse
import struct
import subprocess
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def size_of(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    if head[:8] != PNG_SIGNATURE or head[12:16] != b"IHDR":
        sys.exit(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--convert", default="convert")
    parser.add_argument("--byte-order", choices=("little", "big"), required=True)
    parser.add_argument("output")
    parser.add_argument("pictures", nargs="+")
    args = parser.parse_args()

    # 0xAARRGGBB stored least significant byte first is B, G, R, A.
    layout, order = ("BGRA", "<") if args.byte_order == "little" else ("ARGB", ">")
    data = bytearray()
    for path in args.pictures:
        width, height = size_of(path)
        pixels = subprocess.run(
            [args.convert, path, "-depth", "8", f"{layout}:-"], check=True, capture_output=True
        ).stdout
        if len(pixels) != width * height * 4:
            sys.exit(f"{path}: {len(pixels)} bytes of pixels for {width}x{height}")
        data += struct.pack(f"{order}II", width, height) + pixels
    with open(args.output, "wb") as output:
        output.write(data)


if __name__ == "__main__":
    main()
