"""The larger pictures: the title picture (161) and the Settings picture (170)."""

import math

from canvas import Canvas, hue, mix, segment_distance
from formats import BLACK, DARK_GREY, LIGHT_GREY, WHITE
import glyphs

GREEN = (0, 255, 0)
RED = (255, 0, 0)
DARK_GREEN = (0, 128, 0)


def stroke_coverage(segments, radius, w, h, ss=4):
    """Per-pixel coverage of a set of round-ended strokes, counted once where
    strokes meet (so joints are not darker than the lines)."""
    cov = [[0.0] * w for _ in range(h)]
    rows = {}
    for seg in segments:
        (ax, ay), (bx, by) = seg
        for y in range(max(0, int(min(ay, by) - radius - 1)), min(h, int(max(ay, by) + radius + 2))):
            rows.setdefault(y, []).append(seg)
    offs = [(i + 0.5) / ss for i in range(ss)]
    for y, segs in rows.items():
        x0 = max(0, int(min(min(a[0], b[0]) for a, b in segs) - radius - 1))
        x1 = min(w, int(max(max(a[0], b[0]) for a, b in segs) + radius + 2))
        for x in range(x0, x1):
            near = [s for s in segs if min(s[0][0], s[1][0]) - radius - 1 <= x <= max(s[0][0], s[1][0]) + radius + 1]
            if not near:
                continue
            n = 0
            for oy in offs:
                for ox in offs:
                    px, py = x + ox, y + oy
                    if any(segment_distance(a, b, px, py) <= radius for a, b in near):
                        n += 1
            cov[y][x] = n / (ss * ss)
    return cov


def paint_coverage(canvas, cov, colour, alpha=1.0, dx=0, dy=0):
    for y, row in enumerate(cov):
        for x, a in enumerate(row):
            if a:
                c = colour(x + dx, y + dy) if callable(colour) else colour
                canvas.blend(x + dx, y + dy, c, a * alpha)


def blur(cov, passes=2):
    """A small box blur, for soft shadows."""
    h, w = len(cov), len(cov[0])
    for _ in range(passes):
        out = [[0.0] * w for _ in range(h)]
        for y in range(h):
            for x in range(w):
                total, n = 0.0, 0
                for j in (-1, 0, 1):
                    for i in (-1, 0, 1):
                        if 0 <= x + i < w and 0 <= y + j < h:
                            total += cov[y + j][x + i]
                            n += 1
                out[y][x] = total / n
        cov = out
    return cov


def disc(canvas, cx, cy, r, hole_colour):
    """A compact disc: silver with a rainbow sheen in two opposite wedges."""
    def colour(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        wedge = abs(math.cos(a - 0.7)) ** 3
        sheen = hue(0.55 + d / r * 0.9 + 0.12 * math.sin(a), 0.75, 1.0)
        base = mix((150, 158, 172), (232, 236, 242), 0.5 + 0.5 * math.sin(a * 2 + 0.4))
        grooves = 0.04 * math.sin(d * 2.6)
        return mix(mix(base, sheen, wedge * 0.85), WHITE, grooves + 0.02)
    canvas.circle(cx, cy, r, colour)
    canvas.ring(cx, cy, r - 1.2, r, (120, 126, 140), alpha=0.8)
    canvas.circle(cx, cy, r * 0.34, (214, 220, 228), alpha=0.9)
    canvas.ring(cx, cy, r * 0.22, r * 0.34, (190, 196, 206))
    canvas.ring(cx, cy, r * 0.34 - 0.8, r * 0.34, (150, 156, 168), alpha=0.7)
    canvas.circle(cx, cy, r * 0.13, (120, 126, 140))
    canvas.circle(cx, cy, r * 0.11, hole_colour)


def splash():
    w, h = 260, 187
    top, bottom = (8, 30, 92), (0, 118, 138)
    background = lambda x, y: mix(top, bottom, (y / h) * 0.8 + (x / w) * 0.2)
    c = Canvas(w, h)
    c.rect(0, 0, w, h, background)

    # The disc, with a soft shadow on the background.
    cx, cy, r = 182, 74, 66
    shadow = [[1.0 if math.hypot(x + 0.5 - cx - 5, y + 0.5 - cy - 6) <= r else 0.0
               for x in range(w)] for y in range(h)]
    paint_coverage(c, blur(shadow, 3), BLACK, alpha=0.35)
    disc(c, cx, cy, r, background(cx, cy))

    # The title: white letters with a dark shadow, across the lower left.
    scale = 3.7
    segments, _ = glyphs.layout("Rondisk", 16, 150, scale)
    title = stroke_coverage(segments, 0.95 * scale, w, h)
    paint_coverage(c, blur(title, 2), (0, 10, 40), alpha=0.75, dx=3, dy=3)
    face = lambda x, y: mix((255, 255, 255), (255, 226, 120), (y - 112) / 40)
    paint_coverage(c, title, face)

    # An underline and the version mark.
    c.round_rect(16, 160, 150, 163, 1.5, (255, 214, 90))
    vsegs, vwidth = glyphs.layout("3.0", 0, 0, 1.9, spacing=2.4)
    vx, vy = 246 - vwidth, 176
    c.round_rect(vx - 8, vy - 27, 252, vy + 6, 5, (150, 16, 24))
    vsegs = [((a[0] + vx, a[1] + vy - 3), (b[0] + vx, b[1] + vy - 3)) for a, b in vsegs]
    paint_coverage(c, stroke_coverage(vsegs, 1.7, w, h), WHITE)
    return c


def settings():
    """A little CD player front, 60 x 40, drawn in the four greys and a few
    standard colours so that it takes the button colours of the system."""
    c = Canvas(60, 40, LIGHT_GREY)

    def raised(x0, y0, x1, y1):
        # Light grey face, white top and left, dark grey and black bottom and right.
        c.rect(x0, y0, x1, y1, LIGHT_GREY)
        c.rect(x0, y0, x1, y0 + 1, WHITE)
        c.rect(x0, y0, x0 + 1, y1, WHITE)
        c.rect(x0, y1 - 1, x1, y1, BLACK)
        c.rect(x1 - 1, y0, x1, y1, BLACK)
        c.rect(x0 + 1, y1 - 2, x1 - 1, y1 - 1, DARK_GREY)
        c.rect(x1 - 2, y0 + 1, x1 - 1, y1 - 1, DARK_GREY)

    def sunken(x0, y0, x1, y1, face):
        c.rect(x0, y0, x1, y1, face)
        c.rect(x0, y0, x1, y0 + 1, DARK_GREY)
        c.rect(x0, y0, x0 + 1, y1, DARK_GREY)
        c.rect(x0, y1 - 1, x1, y1, WHITE)
        c.rect(x1 - 1, y0, x1, y1, WHITE)

    raised(2, 7, 58, 34)
    c.rect(5, 34, 10, 36, DARK_GREY)
    c.rect(50, 34, 55, 36, DARK_GREY)

    # The display: black with green digits "1 4:25".
    sunken(5, 10, 34, 21, BLACK)
    digits = {
        "1": [".#", "##", ".#", ".#", ".#"],
        "4": ["#.#", "#.#", "###", "..#", "..#"],
        "2": ["###", "..#", "###", "#..", "###"],
        "5": ["###", "#..", "###", "..#", "###"],
        ":": [".", "#", ".", "#", "."],
    }
    x = 8
    for ch in "1 4:25":
        if ch == " ":
            x += 3
            continue
        c.grid(digits[ch], {"#": GREEN}, x=x, y=13)
        x += len(digits[ch][0]) + 1
    c.rect(8, 19, 31, 20, DARK_GREEN)

    # The disc drawer below the display.
    sunken(5, 24, 34, 30, DARK_GREY)
    c.rect(7, 26, 32, 28, BLACK)

    # Transport buttons: play, stop, previous, next.
    symbols = [
        [".#...", ".##..", ".###.", ".##..", ".#..."],
        [".###.", ".###.", ".###.", ".###.", ".###."],
        ["#...#", "#..##", "#.###", "#..##", "#...#"],
        ["#...#", "##..#", "###.#", "##..#", "#...#"],
    ]
    for i, sym in enumerate(symbols):
        bx, by = 36 + (i % 2) * 10, 10 + (i // 2) * 9
        raised(bx, by, bx + 9, by + 8)
        c.grid(sym, {"#": BLACK}, x=bx + 2, y=by + 1)

    # Power lamp.
    c.rect(38, 29, 41, 31, RED)
    c.rect(44, 29, 54, 31, DARK_GREY)
    return c


PICTURES = [
    ("161_splash.bmp", splash, 24, 0),
    ("170_settings.bmp", settings, 4, 0),
]
