"""A stroke font for the title picture: each glyph is a few polylines on a grid
where the baseline is y = 0, capitals are 10 high and small letters 7."""

import math


def arc(cx, cy, rx, ry, a0, a1, steps=14):
    """Points along an ellipse from angle a0 to a1 (degrees, counter-clockwise
    positive, y up)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


# Each glyph: (advance width, [polyline, ...]); a polyline of one point is a dot.
GLYPHS = {
    "R": (6.2, [
        [(0, 0), (0, 10)],
        [(0, 10), (3.3, 10)] + arc(3.3, 7.6, 2.6, 2.4, 90, -90) + [(0, 5.2)],
        [(2.8, 5.2), (6.2, 0)],
    ]),
    "o": (6.4, [arc(3.2, 3.5, 3.2, 3.5, 0, 360, 28)]),
    "n": (5.8, [
        [(0, 0), (0, 7)],
        arc(2.9, 4.1, 2.9, 2.9, 180, 0) + [(5.8, 0)],
    ]),
    "d": (6.2, [
        arc(3.0, 3.5, 3.0, 3.5, 0, 360, 28),
        [(6.0, 0), (6.0, 10)],
    ]),
    "i": (0.0, [[(0, 0), (0, 7)], [(0, 9.6)]]),
    "s": (5.4, [
        arc(2.7, 5.25, 2.5, 1.75, 25, 270) + arc(2.7, 1.75, 2.7, 1.75, 90, -155)[1:],
    ]),
    "k": (5.4, [
        [(0, 0), (0, 10)],
        [(5.2, 7), (0.3, 2.6)],
        [(2.1, 4.3), (5.4, 0)],
    ]),
    "3": (6.0, [
        arc(3.0, 7.5, 2.8, 2.5, 150, -90) + arc(3.0, 2.65, 3.0, 2.65, 90, -150)[1:],
    ]),
    "0": (6.0, [arc(3.0, 5.0, 3.0, 5.0, 0, 360, 32)]),
    ".": (0.0, [[(0, 0)]]),
}


def layout(text, x, baseline, scale, spacing=2.6):
    """Segments ((x0, y0), (x1, y1)) in picture coordinates (y down)."""
    segments = []
    pen = x
    for ch in text:
        advance, strokes = GLYPHS[ch]
        for line in strokes:
            pts = [(pen + px * scale, baseline - py * scale) for px, py in line]
            if len(pts) == 1:
                segments.append((pts[0], pts[0]))
            segments += list(zip(pts, pts[1:]))
        pen += (advance + spacing) * scale
    return segments, pen - spacing * scale

