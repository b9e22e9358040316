"""A small drawing surface: shapes are tests of a point, painted with
supersampling (ss > 1, soft edges) or at pixel centres (ss = 1, hard edges)."""

import math


class Canvas:
    def __init__(self, width, height, background=None):
        self.w, self.h = width, height
        # Premultiplied red, green, blue and coverage per pixel.
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        if background is not None:
            self.rect(0, 0, width, height, background, ss=1)

    def blend(self, x, y, rgb, a):
        if a <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        a = min(a, 1.0)
        p = self.px[y * self.w + x]
        for i in range(3):
            p[i] = rgb[i] * a + p[i] * (1 - a)
        p[3] = a + p[3] * (1 - a)

    def put(self, x, y, rgb):
        self.blend(x, y, rgb, 1.0)

    def clear(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = [0.0, 0.0, 0.0, 0.0]

    def alpha(self, x, y):
        return self.px[y * self.w + x][3]

    def rgb(self, x, y):
        p = self.px[y * self.w + x]
        if p[3] <= 0:
            return (0, 0, 0)
        return tuple(max(0, min(255, round(p[i] / p[3]))) for i in range(3))

    def paint(self, inside, bbox, colour, ss=4, alpha=1.0):
        """Fills the points where inside(x, y) holds; colour is an (r, g, b) or a
        function of the pixel centre."""
        x0, y0, x1, y1 = bbox
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        offs = [(i + 0.5) / ss for i in range(ss)]
        total = ss * ss
        for y in range(y0, y1):
            for x in range(x0, x1):
                n = 0
                for oy in offs:
                    for ox in offs:
                        if inside(x + ox, y + oy):
                            n += 1
                if n:
                    c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                    self.blend(x, y, c, alpha * n / total)

    # Shapes.
    def rect(self, x0, y0, x1, y1, colour, ss=1, alpha=1.0):
        self.paint(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), colour, ss, alpha)

    def round_rect(self, x0, y0, x1, y1, r, colour, ss=4, alpha=1.0):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.paint(inside, (x0, y0, x1, y1), colour, ss, alpha)

    def ellipse(self, cx, cy, rx, ry, colour, ss=4, alpha=1.0):
        self.paint(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                   (cx - rx, cy - ry, cx + rx, cy + ry), colour, ss, alpha)

    def circle(self, cx, cy, r, colour, ss=4, alpha=1.0):
        self.ellipse(cx, cy, r, r, colour, ss, alpha)

    def ring(self, cx, cy, r0, r1, colour, ss=4, alpha=1.0):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return r0 * r0 <= d <= r1 * r1
        self.paint(inside, (cx - r1, cy - r1, cx + r1, cy + r1), colour, ss, alpha)

    def polygon(self, points, colour, ss=4, alpha=1.0):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.paint(lambda x, y: inside_polygon(points, x, y),
                   (min(xs), min(ys), max(xs), max(ys)), colour, ss, alpha)

    def line(self, p, q, width, colour, ss=4, alpha=1.0):
        """A stroke with round ends."""
        r = width / 2
        self.paint(lambda x, y: segment_distance(p, q, x, y) <= r,
                   (min(p[0], q[0]) - r, min(p[1], q[1]) - r,
                    max(p[0], q[0]) + r, max(p[1], q[1]) + r), colour, ss, alpha)

    def grid(self, rows, colours, x=0, y=0):
        """Pixel art: one character per pixel; characters not in `colours` are left."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in colours:
                    self.put(x + i, y + j, colours[ch])

    # Output.
    def rows(self):
        return [[self.rgb(x, y) for x in range(self.w)] for y in range(self.h)]

    def mask(self, threshold=0.5):
        return [[self.alpha(x, y) < threshold for x in range(self.w)] for y in range(self.h)]

    def flatten(self, background):
        """Every pixel made opaque over `background`."""
        for p in self.px:
            for i in range(3):
                p[i] += background[i] * (1 - p[3])
            p[3] = 1.0


def inside_polygon(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        if (ay > y) != (by > y):
            t = (y - ay) / (by - ay)
            if x < ax + t * (bx - ax):
                inside = not inside
    return inside


def segment_distance(p, q, x, y):
    (ax, ay), (bx, by) = p, q
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    ex, ey = ax + t * dx - x, ay + t * dy - y
    return math.sqrt(ex * ex + ey * ey)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def hue(h, s=1.0, v=1.0):
    """An (r, g, b) from hue in turns (0..1), saturation and value."""
    h = (h % 1.0) * 6
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (round(r * 255), round(g * 255), round(b * 255))
