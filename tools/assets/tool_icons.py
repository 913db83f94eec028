"""The 34 x 34 tool button icons, drawn in black, grey (94, 94, 94), white
and one accent colour each, on a white ground."""
import math

K, G, W = (0, 0, 0), (94, 94, 94), (255, 255, 255)


class Canvas:
    def __init__(self, accent):
        self.px = [[W] * 34 for _ in range(34)]
        self.a = accent

    def put(self, x, y, c):
        if 0 <= x < 34 and 0 <= y < 34:
            self.px[int(y)][int(x)] = c

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, c)

    def frame(self, x, y, w, h, c, t=1):
        self.rect(x, y, w, t, c)
        self.rect(x, y + h - t, w, t, c)
        self.rect(x, y, t, h, c)
        self.rect(x + w - t, y, t, h, c)

    def line(self, x0, y0, x1, y1, c, t=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for k in range(n + 1):
            x = x0 + (x1 - x0) * k / n
            y = y0 + (y1 - y0) * k / n
            self.rect(int(round(x)), int(round(y)), t, t, c)

    def disc(self, cx, cy, r, c):
        for j in range(34):
            for i in range(34):
                if (i + 0.5 - cx) ** 2 + (j + 0.5 - cy) ** 2 <= r * r:
                    self.put(i, j, c)

    def ring(self, cx, cy, r, c, t=2):
        for j in range(34):
            for i in range(34):
                d = math.hypot(i + 0.5 - cx, j + 0.5 - cy)
                if r - t <= d <= r:
                    self.put(i, j, c)


def issue(c):  # a folded newspaper
    c.rect(5, 6, 24, 22, c.a)
    c.frame(5, 6, 24, 22, K)
    c.rect(8, 9, 18, 4, K)
    for y in (16, 19, 22, 25):
        c.rect(8, y, 8, 1, G)
    c.rect(18, 16, 8, 9, W)
    c.frame(18, 16, 8, 9, K)


def crossword(c):  # a small grid with a filled picture
    c.rect(6, 6, 22, 22, W)
    for i in range(6):
        c.rect(6 + 4 * i + (1 if i == 5 else 0), 6, 1, 23, G)
        c.rect(6, 6 + 4 * i + (1 if i == 5 else 0), 23, 1, G)
    for x, y in [(1, 1), (2, 1), (1, 2), (2, 2), (3, 3), (0, 4), (4, 0)]:
        c.rect(7 + 4 * x, 7 + 4 * y, 3, 3, c.a)
    c.frame(5, 5, 25, 25, K)


def settings(c):  # a gear
    c.disc(17, 17, 11, K)
    for k in range(8):
        a = k * math.pi / 4
        c.disc(17 + 11 * math.cos(a), 17 + 11 * math.sin(a), 3, K)
    c.disc(17, 17, 8, c.a)
    c.disc(17, 17, 4, W)


def scale(c):  # a magnifier
    c.ring(14, 14, 9, K, 3)
    c.disc(14, 14, 6, c.a)
    c.line(21, 21, 29, 29, K, 3)


def marks(c):  # a pencil writing dots
    c.line(26, 5, 10, 21, K, 4)
    c.line(25, 6, 11, 20, c.a, 2)
    c.line(10, 21, 7, 26, G, 2)
    for x in (14, 20, 26):
        c.disc(x, 29, 2, G)


def clear(c):  # an eraser
    for k in range(10):
        c.line(6 + k, 22 - k, 14 + k, 30 - k, c.a)
    c.line(6, 22, 16, 12, K)
    c.line(16, 12, 26, 22, K)
    c.line(26, 22, 18, 30, K)
    c.line(18, 30, 6, 22, K)
    c.rect(18, 29, 12, 1, G)


def undo(c):  # a curved arrow back
    for k in range(40):
        a = math.pi * (1.1 + k / 40 * 1.1)
        c.rect(int(18 + 10 * math.cos(a)), int(20 + 10 * math.sin(a)), 3, 3, c.a)
    c.line(5, 13, 11, 19, K, 2)
    c.line(5, 13, 13, 10, K, 2)
    c.ring(18, 20, 12, K, 1)


def help_icon(c):  # a question mark in a disc
    c.disc(17, 17, 14, c.a)
    c.ring(17, 17, 14, K, 1)
    c.ring(17, 13, 6, W, 3)
    c.rect(10, 13, 4, 5, c.a)
    c.rect(16, 18, 3, 5, W)
    c.rect(16, 25, 3, 3, W)


def print_icon(c):  # a printer with a sheet
    c.rect(9, 4, 16, 10, W)
    c.frame(9, 4, 16, 10, K)
    c.rect(4, 13, 26, 12, c.a)
    c.frame(4, 13, 26, 12, K)
    c.rect(9, 21, 16, 10, W)
    c.frame(9, 21, 16, 10, K)
    for y in (24, 27):
        c.rect(11, y, 12, 1, G)


def minus(c):
    c.ring(17, 17, 13, K, 2)
    c.rect(9, 15, 16, 4, c.a)


def plus(c):
    c.ring(17, 17, 13, K, 2)
    c.rect(9, 15, 16, 4, c.a)
    c.rect(15, 9, 4, 16, c.a)


def fit_all(c):  # four corners pointing out
    c.frame(10, 10, 14, 14, G)
    for (x, y, dx, dy) in [(4, 4, 1, 1), (29, 4, -1, 1), (4, 29, 1, -1), (29, 29, -1, -1)]:
        c.line(x, y, x + 6 * dx, y + 6 * dy, c.a, 2)
        c.rect(min(x, x + 5 * dx), y, 6, 2, K)
        c.rect(x, min(y, y + 5 * dy), 2, 6, K)


def comfort(c):  # an eye
    for k in range(60):
        a = math.pi * k / 30
        c.rect(int(17 + 13 * math.cos(a)), int(17 + 7 * math.sin(a)), 2, 2, K)
    c.disc(17, 17, 6, c.a)
    c.disc(17, 17, 3, K)
    c.rect(18, 14, 2, 2, W)


def fit_vertical(c):
    c.rect(10, 4, 14, 2, K)
    c.rect(10, 28, 14, 2, K)
    c.line(17, 7, 17, 27, c.a, 3)
    c.line(17, 7, 12, 12, K, 2)
    c.line(17, 7, 22, 12, K, 2)
    c.line(17, 27, 12, 22, K, 2)
    c.line(17, 27, 22, 22, K, 2)


def fit_horizontal(c):
    c.rect(4, 10, 2, 14, K)
    c.rect(28, 10, 2, 14, K)
    c.line(7, 17, 27, 17, c.a, 3)
    c.line(7, 17, 12, 12, K, 2)
    c.line(7, 17, 12, 22, K, 2)
    c.line(27, 17, 22, 12, K, 2)
    c.line(27, 17, 22, 22, K, 2)


def accept(c):  # a check mark
    c.line(6, 17, 14, 25, c.a, 4)
    c.line(14, 25, 28, 8, c.a, 4)
    c.line(6, 21, 14, 29, K, 1)
    c.line(14, 29, 29, 11, K, 1)


ICONS = [  # id, accent, drawing
    (6000, (255, 0, 0), issue), (6001, (255, 153, 0), crossword), (6002, (255, 255, 0), settings),
    (6003, (0, 153, 0), scale), (6004, (0, 204, 255), marks), (6005, (0, 51, 204), clear),
    (6006, (153, 0, 204), undo), (6007, (204, 0, 153), help_icon), (6008, (153, 153, 153), print_icon),
    (6009, (0, 153, 0), minus), (6010, (0, 153, 0), plus), (6011, (0, 153, 0), fit_all),
    (6012, (0, 153, 0), comfort), (6013, (0, 153, 0), fit_vertical), (6014, (0, 153, 0), fit_horizontal),
    (6015, (153, 0, 204), accept),
]


def draw(accent, fn):
    c = Canvas(accent)
    fn(c)
    return c.px
