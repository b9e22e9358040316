#!/usr/bin/env python3
"""Draws Rondisk's pictures and writes them as resource files.

Run by hand after changing a picture:
    python3 tools/pictures/make_pictures.py [--preview DIR]
Bitmaps go to src/res/bitmaps, icons to src/res/icons, the desktop's icon
theme images (PNG at each size and SVG) to desktop/icons; a PNG of each
resource picture (small ones scaled 8x) goes to the preview directory for
looking at.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import desktop  # noqa: E402
import formats  # noqa: E402
import icons  # noqa: E402
import large  # noqa: E402
import small  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def table_for(canvas, bpp, entries):
    if bpp == 4:
        return formats.STANDARD16
    if bpp == 8:
        colours = sorted({c for row in canvas.rows() for c in row})
        if entries and len(colours) > entries:
            raise ValueError(f"{len(colours)} colours do not fit a table of {entries}")
        if entries:
            return colours + [formats.BLACK] * (entries - len(colours))
        return formats.palette256(canvas.rows())
    return None


def scaled(rows_rgba, factor):
    out = []
    for row in rows_rgba:
        line = [px for px in row for _ in range(factor)]
        out += [line] * factor
    return out


def checker(x, y):
    return (200, 200, 200) if ((x // 4) + (y // 4)) % 2 else (240, 240, 240)


def preview_bitmap(canvas, factor):
    rows = [[(*c, 255) for c in row] for row in canvas.rows()]
    return scaled(rows, factor)


def preview_icon(images, factor):
    """The icon's images side by side over a checkerboard, as they would show
    through their masks."""
    tiles = []
    for rows, mask, _bpp, palette in images:
        idx = formats.index_pixels(rows, palette, exact=False)
        shown = [[(*palette[idx[y][x]], 255) if not mask[y][x] else None
                  for x in range(len(rows[0]))] for y in range(len(rows))]
        tiles.append(scaled(shown, factor))
    height = max(len(t) for t in tiles)
    out = []
    for y in range(height):
        line = []
        for t in tiles:
            width = len(t[0])
            for x in range(width):
                px = t[y][x] if y < len(t) else None
                line.append(px if px else (*checker(len(line), y), 255))
            line += [(255, 255, 255, 255)] * 8
        out.append(line)
    return out


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(f"wrote {os.path.relpath(path, ROOT) if path.startswith(ROOT) else path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", default="/tmp/pictures")
    parser.add_argument("--only", help="build only the files whose name contains this")
    args = parser.parse_args()

    bitmaps = small.PICTURES + large.PICTURES
    for name, build, bpp, entries in bitmaps:
        if args.only and args.only not in name:
            continue
        canvas = build()
        palette = table_for(canvas, bpp, entries)
        write(os.path.join(ROOT, "src", "res", "bitmaps", name),
              formats.bmp_bytes(canvas.rows(), bpp, palette, entries))
        factor = 8 if canvas.w <= 64 else 2
        write(os.path.join(args.preview, name.replace(".bmp", ".png")),
              formats.png_bytes(preview_bitmap(canvas, factor)))

    for name, build in icons.ICONS:
        if args.only and args.only not in name:
            continue
        images = build()
        write(os.path.join(ROOT, "src", "res", "icons", name), formats.ico_bytes(images))
        write(os.path.join(args.preview, name.replace(".ico", ".png")),
              formats.png_bytes(preview_icon(images, 8)))

    theme = os.path.join(ROOT, "desktop", "icons")
    for name, size in desktop.ICONS:
        if args.only and args.only not in name:
            continue
        write(os.path.join(theme, name), formats.png_bytes(desktop.draw(size)))
    if not args.only or args.only in "rondisk.svg":
        write(os.path.join(theme, "rondisk.svg"), desktop.svg())


if __name__ == "__main__":
    main()
