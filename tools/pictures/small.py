"""The 16-pixel pictures: the four transport buttons and the four menu pictures."""

import math

from canvas import Canvas, inside_polygon
from formats import BLACK, DARK_GREY, LIGHT_GREY, WHITE

GREEN = (0, 255, 0)
DARK_GREEN = (0, 128, 0)
RED = (255, 0, 0)
DARK_RED = (128, 0, 0)
NAVY = (0, 0, 128)
YELLOW = (255, 255, 0)
OLIVE = (128, 128, 0)


def _mask_of(inside, w=16, h=16):
    return [[inside(x + 0.5, y + 0.5) for x in range(w)] for y in range(h)]


def _edge(mask, x, y, dx, dy):
    h, w = len(mask), len(mask[0])
    nx, ny = x + dx, y + dy
    return not (0 <= nx < w and 0 <= ny < h and mask[ny][nx])


def _outlined(canvas, mask, fill, outline, shade=None):
    """Fills a hard-edged shape with a one-pixel outline; `shade` colours the
    inner pixels that touch the outline below them, for a little depth."""
    h, w = len(mask), len(mask[0])

    def border(x, y):
        if not (0 <= x < w and 0 <= y < h):
            return False
        return mask[y][x] and any(_edge(mask, x, y, dx, dy)
                                  for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            if border(x, y):
                canvas.put(x, y, outline)
            elif shade and (border(x + 1, y) and y >= h // 2 or border(x, y + 1)):
                canvas.put(x, y, shade)
            else:
                canvas.put(x, y, fill)


def play():
    c = Canvas(16, 16, LIGHT_GREY)
    tri = [(4.0, 0.5), (4.0, 15.5), (13.0, 8.0)]
    _outlined(c, _mask_of(lambda x, y: inside_polygon(tri, x, y)), GREEN, BLACK, DARK_GREEN)
    c.put(5, 4, WHITE)
    c.put(5, 5, WHITE)
    c.put(6, 5, WHITE)
    return c


def stop():
    c = Canvas(16, 16, LIGHT_GREY)
    _outlined(c, _mask_of(lambda x, y: 4 <= x < 12 and 2 <= y < 14), RED, BLACK, DARK_RED)
    c.put(5, 3, WHITE)
    c.put(6, 3, WHITE)
    c.put(5, 4, WHITE)
    return c


def _skip_picture(forward):
    c = Canvas(16, 16, LIGHT_GREY)
    # Drawn pointing right; the previous-track picture is its mirror image.
    shapes = [
        [(1.0, 3.0), (1.0, 13.0), (6.5, 8.0)],
        [(6.0, 3.0), (6.0, 13.0), (11.5, 8.0)],
    ]
    def inside(x, y):
        if any(inside_polygon(t, x, y) for t in shapes):
            return True
        return 12 <= x < 14 and 3 <= y < 13
    for y in range(16):
        for x in range(16):
            sx = x if forward else 15 - x
            if inside(sx + 0.5, y + 0.5):
                c.put(x, y, NAVY)
    return c


def next_track():
    return _skip_picture(True)


def prev_track():
    return _skip_picture(False)


HELP_ROWS = [
    ".....KKKKKK.....",
    "....KYYYYYYK....",
    "...KYYWKKKYYK...",
    "...KYYK..KYYK...",
    "...KKKK..KYYK...",
    "........KYYOK...",
    ".......KYYOK....",
    "......KYYOK.....",
    "......KYYK......",
    "......KKKK......",
    "................",
    "......KKKK......",
    "......KYYK......",
    "......KYOK......",
    "......KKKK......",
    "................",
]


def menu_help():
    c = Canvas(16, 16, LIGHT_GREY)
    c.grid(HELP_ROWS, {"K": BLACK, "Y": YELLOW, "O": OLIVE, "W": WHITE})
    return c


def menu_about():
    """A many-coloured disc with a musical note, in the 16 standard colours."""
    c = Canvas(16, 16, LIGHT_GREY)
    cx, cy, r = 6.5, 6.5, 6.4
    sheen = [(255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 255, 255), (0, 0, 255), (255, 0, 255)]
    for y in range(16):
        for x in range(16):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > r:
                continue
            if d > r - 1:
                c.put(x, y, DARK_GREY)
            elif d < 1.3:
                c.put(x, y, LIGHT_GREY)
            elif d < 2.3:
                c.put(x, y, WHITE)
            else:
                a = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
                c.put(x, y, sheen[int(a * 6 + 0.5) % 6])
    note = [
        "....K..",
        "....KK.",
        "....KKK",
        "....K.K",
        "....K.K",
        "....K..",
        "..KKK..",
        ".KKKK..",
        ".KKK...",
    ]
    # A light grey rim keeps the note apart from the colours under it.
    x0, y0 = 9, 6
    on = {(x0 + i, y0 + j) for j, row in enumerate(note) for i, ch in enumerate(row) if ch == "K"}
    for (x, y) in on:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in on and 0 <= p[0] < 16 and 0 <= p[1] < 16:
                    c.put(*p, LIGHT_GREY)
    c.grid(note, {"K": BLACK}, x=x0, y=y0)
    return c


def menu_discinfo():
    """A pink electric guitar on white, 16 x 15 (lower body at the bottom left,
    the neck going up to the right)."""
    c = Canvas(16, 15, WHITE)
    rows = [
        "............KKK.",
        "...........KHHHK",
        "..........KNHHK.",
        ".........KNNKK..",
        "........KNNK....",
        "...KK..KNNK.....",
        "..KPPKKNNK......",
        "..KPLPKNK.......",
        "...KPPSSKK......",
        "..KPPSSPPPK.....",
        ".KPPLSSPPK......",
        "KPPLPPPPPK......",
        "KPPPPPDPK.......",
        ".KPDDDDK........",
        "..KKKKK.........",
    ]
    c.grid(rows, {
        "K": BLACK,
        "P": (255, 96, 176),     # pink body
        "L": (255, 192, 224),    # its shine
        "D": (192, 32, 112),     # its shadow
        "N": (144, 88, 40),      # neck
        "H": (255, 96, 176),     # head, the body's colour
        "S": (192, 192, 192),    # pickups
    })
    return c


def menu_options():
    """A dark grey panel with a small lit lamp (24-bit, soft edges)."""
    c = Canvas(16, 16, LIGHT_GREY)
    c.round_rect(0.5, 1.5, 15.5, 14.5, 2.0, (16, 16, 16))
    c.round_rect(1.5, 2.5, 14.5, 13.5, 1.5, (112, 112, 112))
    c.round_rect(2.5, 3.5, 14.5, 13.5, 1.0, (48, 48, 48))
    c.round_rect(2.5, 3.5, 13.5, 12.5, 1.0, (72, 72, 72))
    # Two little switches on the left.
    for y in (5.0, 9.0):
        c.rect(3.5, y, 6.5, y + 2, (150, 150, 150), ss=4)
        c.rect(3.5, y + 1, 6.5, y + 2, (40, 40, 40), ss=4)
    # The lamp: a glow, then the bulb from orange to a bright centre.
    lx, ly = 10.0, 8.0
    for r, a in ((4.2, 0.25), (3.4, 0.35)):
        c.circle(lx, ly, r, (255, 200, 60), alpha=a)
    c.circle(lx, ly, 2.6, (150, 60, 0))
    c.circle(lx, ly, 2.2, (255, 150, 0))
    c.circle(lx - 0.3, ly - 0.3, 1.4, (255, 220, 80))
    c.circle(lx - 0.6, ly - 0.6, 0.7, (255, 255, 230))
    return c


PICTURES = [
    # file name, builder, depth, colour table size (0: full)
    ("166_play.bmp", play, 4, 0),
    ("167_stop.bmp", stop, 4, 0),
    ("168_next.bmp", next_track, 4, 0),
    ("169_prev.bmp", prev_track, 4, 0),
    ("134_menu_help.bmp", menu_help, 4, 0),
    ("138_menu_discinfo.bmp", menu_discinfo, 8, 16),
    ("164_menu_options.bmp", menu_options, 24, 0),
    ("140_menu_about.bmp", menu_about, 4, 0),
]
