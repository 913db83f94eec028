"""The large night picture: a crescent moon, stars and a town's roofs."""
import random

STARS = [(42, 4, 2), (46, 16, 1), (4, 6, 1), (41, 29, 3)]


def night(seed, stars=STARS):
    W = H = 50
    n = [[0] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            if (x - 22) ** 2 + (y - 19) ** 2 <= 15 ** 2 and (x - 29) ** 2 + (y - 14) ** 2 > 13 ** 2:
                n[y][x] = 1
    rnd = random.Random(seed)
    for cx, cy, s in stars:
        for d in range(-s, s + 1):
            n[cy][cx + d] = 1
            n[cy + d][cx] = 1
    x = 0
    while x < W:
        bw = rnd.randint(5, 9)
        bh = rnd.randint(7, 13)
        for xx in range(x, min(W, x + bw)):
            for yy in range(H - bh, H):
                n[yy][xx] = 1
        if rnd.random() < 0.5:
            for k in range(1, bw // 2 + 1):
                for xx in range(x + k, min(W, x + bw - k)):
                    n[H - bh - k][xx] = 1
        for yy in range(H - bh + 2, H - 2, 3):
            for xx in range(x + 1, min(W, x + bw) - 1, 2):
                if rnd.random() < 0.45:
                    n[yy][xx] = 0
        x += bw + rnd.randint(1, 2)
    return n
