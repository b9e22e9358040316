"""The icons: the application icon (128), the CD Info icon (141) and the
Settings icon (163). Each image is drawn on a transparent canvas; what stays
transparent becomes the AND mask."""

import math

from canvas import Canvas, hue, mix
from formats import BLACK, DARK_GREY, LIGHT_GREY, STANDARD16, WHITE, index_pixels, palette256


def _image8(canvas):
    rows, mask = canvas.rows(), canvas.mask()
    return rows, mask, 8, palette256(rows, mask)


def _image4(canvas):
    rows, mask = canvas.rows(), canvas.mask()
    idx = index_pixels(rows, STANDARD16, exact=False)
    rows = [[STANDARD16[i] for i in line] for line in idx]
    return rows, mask, 4, STANDARD16


def mainframe():
    """A dark grey player box with a green display window, 32 x 32."""
    c = Canvas(32, 32)
    c.round_rect(0.5, 6.5, 31.5, 27.5, 3, BLACK)
    c.round_rect(1.5, 7.5, 30.5, 26.5, 2.2, lambda x, y: mix((120, 120, 124), (52, 52, 56), (y - 7) / 19))
    c.rect(3, 8, 29, 9, (150, 150, 156), ss=4, alpha=0.7)
    # The display: a black bezel round a lit green window with dark digits.
    c.rect(3.5, 10.5, 20.5, 19.5, (16, 16, 16), ss=4)
    c.rect(4.5, 11.5, 19.5, 18.5, lambda x, y: mix((120, 255, 120), (0, 170, 40), (y - 11.5) / 7), ss=4)
    digit = ["###", "#.#", "###", "#.#", "###"]
    one = ["..#", "..#", "..#", "..#", "..#"]
    for i, glyph in enumerate((one, digit, digit)):
        c.grid(glyph, {"#": (0, 90, 20)}, x=6 + i * 4 + (1 if i else 0), y=12)
    c.put(13, 13, (0, 90, 20))
    c.put(13, 15, (0, 90, 20))
    # A knob and the disc drawer.
    c.circle(25.5, 14.5, 3.4, (24, 24, 24))
    c.circle(25.5, 14.5, 2.8, lambda x, y: mix((220, 220, 224), (120, 120, 126), (x + y - 36) / 8))
    c.circle(26.4, 13.6, 0.8, (60, 60, 64))
    c.rect(3.5, 21.5, 20.5, 23.5, (10, 10, 10), ss=4)
    c.rect(3.5, 23.5, 20.5, 24.5, (140, 140, 146), ss=4, alpha=0.6)
    # Buttons, the first one lit.
    for i in range(2):
        c.rect(22.5 + i * 4, 21.5, 25.5 + i * 4, 24.5, (200, 200, 204), ss=4)
        c.rect(22.5 + i * 4, 23.5, 25.5 + i * 4, 24.5, (90, 90, 96), ss=4)
    c.rect(23.5, 22.5, 24.5, 23.5, (40, 255, 60), ss=4)
    return [_image8(c)]


def _disc_colours(deep):
    if deep:
        return {"rim": (96, 100, 112), "hub": (236, 238, 242), "hubline": (150, 154, 164)}
    return {"rim": DARK_GREY, "hub": WHITE, "hubline": DARK_GREY}


def disc_info(size, deep):
    """A disc with a white label being written on by a pen."""
    c = Canvas(size, size)
    s = size / 48.0
    ss = 4 if deep else 1
    k = _disc_colours(deep)
    cx, cy, r = 20.5 * s, 20.5 * s, 19.5 * s

    def face(x, y):
        dx, dy = x - cx, y - cy
        a = math.atan2(dy, dx)
        wedge = abs(math.cos(a - 0.8)) ** 2
        if deep:
            base = mix((176, 182, 194), (240, 242, 246), 0.5 + 0.5 * math.sin(2 * a))
            return mix(base, hue(0.5 + math.hypot(dx, dy) / r * 0.8, 0.6, 1.0), wedge * 0.8)
        # Sixteen colours: a white glint and a cyan and magenta sheen, twice.
        deg = math.degrees(a) % 180
        if 20 <= deg < 70:
            return WHITE
        if 100 <= deg < 160:
            return (0, 255, 255) if deg < 130 else (255, 0, 255)
        return LIGHT_GREY

    c.circle(cx, cy, r, k["rim"], ss=ss)
    c.circle(cx, cy, r - max(1.0, 1.2 * s), face, ss=ss)
    # The label: a white band across the lower half, with handwriting on it.
    def label(x, y):
        return (math.hypot(x - cx, y - cy) < r - 1.5 * s) and 24 * s <= y < 33 * s
    c.paint(label, (0, 0, size, size), WHITE, ss=ss)
    ink = (0, 0, 128)
    pts = [(8 + i * 1.0, 29.5 - 2.2 * math.sin(i * 0.9)) for i in range(0, 22)]
    width = max(1.0, 1.4 * s)
    for p, q in zip(pts, pts[1:]):
        c.line((p[0] * s, p[1] * s), (q[0] * s, q[1] * s), width, ink, ss=ss)
    c.circle(cx, cy, 6.5 * s, k["hubline"], ss=ss)
    c.circle(cx, cy, 5.6 * s, k["hub"], ss=ss)
    hole = 3.2 * s
    # The hole shows what is behind the icon.
    for y in range(size):
        for x in range(size):
            if math.hypot(x + 0.5 - cx, y + 0.5 - cy) < hole:
                c.clear(x, y)
    c.ring(cx, cy, hole, hole + max(0.8, s), k["hubline"], ss=ss)

    # The pen, from the lower right corner to its tip at the end of the writing.
    tip = (30.0 * s, 29.0 * s)
    end = (46.5 * s, 44.5 * s)
    ux, uy = end[0] - tip[0], end[1] - tip[1]
    n = math.hypot(ux, uy)
    ux, uy = ux / n, uy / n
    px, py = -uy, ux
    half = 3.6 * s

    def at(t, o):
        return (tip[0] + ux * t * n + px * o, tip[1] + uy * t * n + py * o)
    body = [at(0.22, -half), at(1.0, -half), at(1.0, half), at(0.22, half)]
    cone = [at(0.0, 0), at(0.22, -half), at(0.22, half)]
    outline = max(1.0, s)
    body_out = [at(0.22, -half - outline), at(1.0, -half - outline), at(1.0, half + outline),
                at(0.22, half + outline)]
    cone_out = [at(-0.04, 0), at(0.22, -half - outline), at(0.22, half + outline)]
    c.polygon(body_out, BLACK, ss=ss)
    c.polygon(cone_out, BLACK, ss=ss)
    c.polygon(body, (255, 255, 0) if not deep else (250, 210, 40), ss=ss)
    if deep:
        c.polygon([at(0.22, -half), at(1.0, -half), at(1.0, -half * 0.2), at(0.22, -half * 0.2)],
                  (255, 240, 150), ss=ss)
    c.polygon([at(0.82, -half), at(1.0, -half), at(1.0, half), at(0.82, half)],
              (255, 0, 0) if not deep else (210, 40, 40), ss=ss)
    c.polygon(cone, (255, 255, 255) if not deep else (236, 210, 170), ss=ss)
    c.polygon([at(0.0, 0), at(0.09, -half * 0.45), at(0.09, half * 0.45)], ink, ss=ss)
    return c


def disc_info_small(deep):
    """The 16-pixel CD Info icon, placed pixel by pixel: the disc, its label with
    a line of writing, and a pen lying from the corner to the writing."""
    c = Canvas(16, 16)
    rim = (96, 100, 112) if deep else DARK_GREY
    for y in range(16):
        for x in range(16):
            dx, dy = x + 0.5 - 7.5, y + 0.5 - 7.5
            d = math.hypot(dx, dy)
            if d > 7.6 or d < 1.2:
                continue
            a = math.degrees(math.atan2(dy, dx)) % 360
            if d > 6.6 or d < 2.2:
                colour = rim
            elif 200 <= a < 250:
                colour = WHITE
            elif 280 <= a < 340:
                colour = (hue((a - 280) / 60 * 0.8, 0.55) if deep
                          else ((0, 255, 255) if a < 310 else (255, 0, 255)))
            else:
                colour = (212, 216, 224) if deep else LIGHT_GREY
            c.put(x, y, colour)
    for y in (9, 10, 11):
        for x in range(16):
            if math.hypot(x + 0.5 - 7.5, y + 0.5 - 7.5) <= 6.6:
                c.put(x, y, WHITE)
    ink = (0, 0, 128)
    for x, y in ((2, 10), (3, 10), (4, 11), (5, 10), (6, 10), (7, 11), (8, 10)):
        c.put(x, y, ink)
    body = (250, 210, 40) if deep else (255, 255, 0)
    for y in range(16):
        for x in range(16):
            t, o = x + y, y - x - 1
            if t < 19 or abs(o) > 2:
                continue
            if abs(o) == 2 or (t == 19 and o != 0):
                if t >= 20:
                    c.put(x, y, BLACK)
            elif t == 19:
                c.put(x, y, ink)
            elif t <= 21:
                c.put(x, y, (236, 210, 170) if deep else WHITE)
            elif t >= 28:
                c.put(x, y, (210, 40, 40) if deep else (255, 0, 0))
            else:
                c.put(x, y, body)
    return c


def discinfo():
    images = []
    for deep, image in ((False, _image4), (True, _image8)):
        images.append(image(disc_info_small(deep)))
        for size in (32, 48):
            images.append(image(disc_info(size, deep)))
    return images


def settings():
    """A panel of three sliders, 32 x 32."""
    c = Canvas(32, 32)
    c.round_rect(1.5, 2.5, 30.5, 29.5, 2.5, BLACK)
    c.round_rect(2.5, 3.5, 29.5, 28.5, 1.8, (236, 236, 232))
    c.round_rect(3.5, 4.5, 29.5, 28.5, 1.5, (120, 120, 124))
    c.round_rect(3.5, 4.5, 28.5, 27.5, 1.2, lambda x, y: mix((212, 212, 206), (180, 180, 174), y / 30))
    knobs = [(9, 18, (220, 40, 40)), (16, 9, (40, 180, 60)), (23, 14, (50, 90, 220))]
    for x, knob, colour in knobs:
        for t in range(7, 26, 3):
            c.rect(x - 4, t, x - 2, t + 1, (110, 110, 114))
        c.rect(x - 1, 7, x + 1, 26, (40, 40, 44))
        c.rect(x, 7, x + 1, 26, (90, 90, 96))
        c.rect(x - 3, knob - 3, x + 4, knob + 3, BLACK)
        c.rect(x - 2, knob - 2, x + 3, knob + 2, (250, 250, 250))
        c.rect(x - 1, knob - 1, x + 3, knob + 2, (150, 150, 154))
        c.rect(x - 1, knob - 1, x + 2, knob + 1, colour)
    return [_image8(c)]


ICONS = [
    ("128_mainframe.ico", mainframe),
    ("141_discinfo.ico", discinfo),
    ("163_settings.ico", settings),
]
