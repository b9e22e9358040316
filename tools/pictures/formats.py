"""File writers for the pictures: Windows BMP and ICO, and PNG previews.

Pixels come in as rows of (r, g, b) tuples, top row first; icons also take a
transparency mask (True where the pixel is see-through).
"""

import struct
import zlib

# The standard 16-colour table of 4-bit Windows pictures, in index order.
STANDARD16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

LIGHT_GREY = (192, 192, 192)
DARK_GREY = (128, 128, 128)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def _row_bytes(width, bpp):
    return ((width * bpp + 31) // 32) * 4


def _nearest(colour, palette):
    best, best_d = 0, None
    for i, p in enumerate(palette):
        d = sum((a - b) * (a - b) for a, b in zip(colour, p))
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def index_pixels(rows, palette, exact=True):
    """Maps every pixel to its palette index; with exact, a colour outside the
    palette is an error (so a 4-bit picture cannot silently change colour)."""
    lookup = {c: i for i, c in reversed(list(enumerate(palette)))}
    out = []
    for y, row in enumerate(rows):
        line = []
        for x, c in enumerate(row):
            c = tuple(c)
            if c in lookup:
                line.append(lookup[c])
            elif exact:
                raise ValueError(f"colour {c} at {x},{y} is not in the palette")
            else:
                i = _nearest(c, palette)
                lookup[c] = i
                line.append(i)
        out.append(line)
    return out


def _pack_rows(indices_or_rgb, width, bpp):
    """Bottom-up DIB rows, each padded to 4 bytes."""
    stride = _row_bytes(width, bpp)
    data = bytearray()
    for row in reversed(indices_or_rgb):
        line = bytearray()
        if bpp == 24:
            for r, g, b in row:
                line += bytes((b, g, r))
        elif bpp == 8:
            line += bytes(row)
        elif bpp in (1, 4):
            per = 8 // bpp
            for x in range(0, width, per):
                v = 0
                for k in range(per):
                    v <<= bpp
                    if x + k < width:
                        v |= row[x + k]
                line.append(v)
        else:
            raise ValueError(f"unsupported depth {bpp}")
        line += bytes(stride - len(line))
        data += line
    return bytes(data)


def _info_header(width, height, bpp, image_size, clr_used):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, image_size,
                       2835, 2835, clr_used, 0)


def _palette_bytes(palette, entries):
    out = bytearray()
    for i in range(entries):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        out += bytes((b, g, r, 0))
    return bytes(out)


def bmp_bytes(rows, bpp, palette=None, clr_used=0):
    """A whole .bmp file. For 4 and 8 bits, `palette` is the colour table; with
    clr_used 0 the table has 2**bpp entries, else clr_used entries."""
    height, width = len(rows), len(rows[0])
    if bpp <= 8:
        entries = clr_used or (1 << bpp)
        if len(palette) > entries:
            raise ValueError("palette larger than the colour table")
        pixels = _pack_rows(index_pixels(rows, palette[:entries]), width, bpp)
        table = _palette_bytes(palette, entries)
    else:
        pixels = _pack_rows(rows, width, bpp)
        table = b""
    header = _info_header(width, height, bpp, len(pixels), clr_used)
    offset = 14 + len(header) + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return file_header + header + table + pixels


def _icon_image(rows, mask, bpp, palette):
    height, width = len(rows), len(rows[0])
    # Transparent pixels are black in the colour image, so that the AND/XOR pair
    # leaves the background untouched.
    clean = [[BLACK if mask[y][x] else rows[y][x] for x in range(width)]
             for y in range(height)]
    if bpp <= 8:
        entries = 1 << bpp
        xor = _pack_rows(index_pixels(clean, palette, exact=(bpp == 4)), width, bpp)
        table = _palette_bytes(palette, entries)
    else:
        xor = _pack_rows(clean, width, bpp)
        table = b""
    and_rows = [[1 if m else 0 for m in line] for line in mask]
    and_bits = _pack_rows(and_rows, width, 1)
    header = _info_header(width, height * 2, bpp, len(xor) + len(and_bits), 0)
    return header + table + xor + and_bits


def ico_bytes(images):
    """A whole .ico file from (rows, mask, bpp, palette) tuples, in that order."""
    blobs = [(_icon_image(r, m, b, p), len(r[0]), len(r), b) for r, m, b, p in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(blobs)))
    offset = 6 + 16 * len(blobs)
    for blob, w, h, bpp in blobs:
        colours = 16 if bpp == 4 else 0
        out += struct.pack("<BBBBHHII", w % 256, h % 256, colours, 0, 1, bpp,
                           len(blob), offset)
        offset += len(blob)
    for blob, *_ in blobs:
        out += blob
    return bytes(out)


def png_bytes(rows_rgba):
    """An RGBA PNG (for looking at the pictures, not for the program)."""
    height, width = len(rows_rgba), len(rows_rgba[0])
    raw = bytearray()
    for row in rows_rgba:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def median_cut(colours, count):
    """A palette of at most `count` colours for a list of (r, g, b) samples."""
    boxes = [list(colours)]
    while len(boxes) < count:
        boxes.sort(key=lambda b: max(max(c[i] for c in b) - min(c[i] for c in b)
                                     for i in range(3)) if len(b) > 1 else -1)
        box = boxes.pop()
        if len(box) < 2:
            boxes.append(box)
            break
        ranges = [max(c[i] for c in box) - min(c[i] for c in box) for i in range(3)]
        axis = ranges.index(max(ranges))
        if ranges[axis] == 0:
            boxes.append(box)
            break
        box.sort(key=lambda c: c[axis])
        mid = len(box) // 2
        boxes += [box[:mid], box[mid:]]
    return [tuple(round(sum(c[i] for c in b) / len(b)) for i in range(3)) for b in boxes if b]


def palette256(rows, mask=None):
    """The 16 standard colours, then the picture's own colours (exact when
    they fit, else a median cut), padded to 256 entries."""
    seen = []
    unique = set()
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if mask and mask[y][x]:
                continue
            seen.append(tuple(c))
            unique.add(tuple(c))
    extra = [c for c in sorted(unique) if c not in STANDARD16]
    if len(extra) > 240:
        extra = median_cut([c for c in seen if c not in STANDARD16], 240)
    palette = STANDARD16 + extra
    return palette + [BLACK] * (256 - len(palette))
