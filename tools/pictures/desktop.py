"""The application icon for the desktop's icon theme: the player box of the
program's own icon (128), described once as shapes on a 32-unit square and
drawn at each size the theme asks for, and as SVG for the scalable one.
Small sizes leave out what would be less than a pixel (the digits)."""

from canvas import Canvas, mix
from formats import BLACK

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

DIGIT = ["###", "#.#", "###", "#.#", "###"]
ONE = ["..#", "..#", "..#", "..#", "..#"]
INK = (0, 90, 20)


class Gradient:
    """Colour `a` at point p0 to colour `b` at p1, along the line between."""

    def __init__(self, a, b, p0, p1):
        self.a, self.b, self.p0, self.p1 = a, b, p0, p1

    def at(self, x, y):
        (x0, y0), (x1, y1) = self.p0, self.p1
        dx, dy = x1 - x0, y1 - y0
        t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)
        return mix(self.a, self.b, t)


def shapes(size):
    """(kind, geometry, colour, opacity) in 32-unit coordinates, back to front."""
    out = [
        ("round", (0.5, 6.5, 31.5, 27.5, 3), BLACK, 1),
        ("round", (1.5, 7.5, 30.5, 26.5, 2.2),
         Gradient((120, 120, 124), (52, 52, 56), (0, 7), (0, 26)), 1),
        ("rect", (3, 8, 29, 9), (150, 150, 156), 0.7),
        # The display: a black bezel round a lit green window.
        ("rect", (3.5, 10.5, 20.5, 19.5), (16, 16, 16), 1),
        ("rect", (4.5, 11.5, 19.5, 18.5),
         Gradient((120, 255, 120), (0, 170, 40), (0, 11.5), (0, 18.5)), 1),
    ]
    if size >= 24:
        for i, glyph in enumerate((ONE, DIGIT, DIGIT)):
            left = 6 + i * 4 + (1 if i else 0)
            for row, line in enumerate(glyph):
                for col, ch in enumerate(line):
                    if ch == "#":
                        out.append(("rect", (left + col, 12 + row, left + col + 1, 13 + row), INK, 1))
        out += [("rect", (13, 13, 14, 14), INK, 1), ("rect", (13, 15, 14, 16), INK, 1)]
    out += [
        # A knob and the disc drawer.
        ("circle", (25.5, 14.5, 3.4), (24, 24, 24), 1),
        ("circle", (25.5, 14.5, 2.8), Gradient((220, 220, 224), (120, 120, 126), (18, 18), (22, 22)), 1),
        ("circle", (26.4, 13.6, 0.8), (60, 60, 64), 1),
        ("rect", (3.5, 21.5, 20.5, 23.5), (10, 10, 10), 1),
        ("rect", (3.5, 23.5, 20.5, 24.5), (140, 140, 146), 0.6),
    ]
    # Buttons, the first one lit.
    for i in range(2):
        out.append(("rect", (22.5 + i * 4, 21.5, 25.5 + i * 4, 24.5), (200, 200, 204), 1))
        out.append(("rect", (22.5 + i * 4, 23.5, 25.5 + i * 4, 24.5), (90, 90, 96), 1))
    out.append(("rect", (23.5, 22.5, 24.5, 23.5), (40, 255, 60), 1))
    return out


def draw(size):
    """The icon at `size` pixels as rows of (r, g, b, a)."""
    c = Canvas(size, size)
    s = size / 32.0
    ss = 4 if size <= 64 else 2
    for kind, g, colour, opacity in shapes(size):
        paint = colour
        if isinstance(colour, Gradient):
            paint = lambda x, y, grad=colour: grad.at(x / s, y / s)  # noqa: E731
        if kind == "round":
            x0, y0, x1, y1, r = g
            c.round_rect(x0 * s, y0 * s, x1 * s, y1 * s, r * s, paint, ss=ss, alpha=opacity)
        elif kind == "rect":
            x0, y0, x1, y1 = g
            c.rect(x0 * s, y0 * s, x1 * s, y1 * s, paint, ss=ss, alpha=opacity)
        else:
            cx, cy, r = g
            c.circle(cx * s, cy * s, r * s, paint, ss=ss, alpha=opacity)
    return [[(*c.rgb(x, y), round(c.alpha(x, y) * 255)) for x in range(size)] for y in range(size)]


def _hex(rgb):
    return "#%02x%02x%02x" % rgb


def svg():
    """The scalable icon: the shapes of the largest size on a 32-unit view box."""
    defs, body = [], []
    for n, (kind, g, colour, opacity) in enumerate(shapes(256)):
        if isinstance(colour, Gradient):
            (x0, y0), (x1, y1) = colour.p0, colour.p1
            defs.append(f'<linearGradient id="g{n}" gradientUnits="userSpaceOnUse" x1="{x0}" y1="{y0}" '
                        f'x2="{x1}" y2="{y1}"><stop offset="0" stop-color="{_hex(colour.a)}"/>'
                        f'<stop offset="1" stop-color="{_hex(colour.b)}"/></linearGradient>')
            fill = f"url(#g{n})"
        else:
            fill = _hex(colour)
        extra = f' fill="{fill}"' + (f' opacity="{opacity}"' if opacity != 1 else "")
        if kind == "round":
            x0, y0, x1, y1, r = g
            body.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}"{extra}/>')
        elif kind == "rect":
            x0, y0, x1, y1 = g
            body.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0:g}" height="{y1 - y0:g}"{extra}/>')
        else:
            cx, cy, r = g
            body.append(f'<circle cx="{cx}" cy="{cy}" r="{r}"{extra}/>')
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
             "<title>Rondisk</title>", "<defs>", *defs, "</defs>", *body, "</svg>", ""]
    return "\n".join(lines).encode("utf-8")


ICONS = [(f"rondisk-{size}.png", size) for size in SIZES]
