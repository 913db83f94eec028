#!/usr/bin/env python3
"""Draws the program's own small images and writes them as XPM into assets/.
Run it after changing a drawing; the build compiles the XPM files in."""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def write_xpm(name, pixels):
    """pixels: rows of (r, g, b) tuples or None for transparent."""
    h, w = len(pixels), len(pixels[0])
    colours = {}
    for row in pixels:
        for p in row:
            if p not in colours:
                colours[p] = None
    chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&*+-=@"
    codes = {}
    cpp = 1 if len(colours) <= len(chars) else 2
    for i, p in enumerate(colours):
        codes[p] = chars[i] if cpp == 1 else chars[i // len(chars)] + chars[i % len(chars)]
    lines = [f'"{w} {h} {len(colours)} {cpp}",']
    for p, c in codes.items():
        value = "None" if p is None else "#%02X%02X%02X" % p
        lines.append(f'"{c} c {value}",')
    for row in pixels:
        lines.append('"' + "".join(codes[p] for p in row) + '",')
    lines[-1] = lines[-1].rstrip(",")
    with open(os.path.join(OUT, name + ".xpm"), "w") as f:
        f.write(f"/* XPM */\nstatic const char* const {name}_xpm[] = {{\n" + "\n".join(lines) + "\n};\n")


def grey(level):
    """One of 16 grey levels, 0 black ... 15 white."""
    v = level * 17
    return (v, v, v)


def logo():
    """80 x 50: a small framed nonogram whose cells draw a cat's head, in 16 greys."""
    w, h = 80, 50
    img = [[grey(15)] * w for _ in range(h)]
    cat = [
        "#.......#",
        "##.....##",
        "###...###",
        "#########",
        "##.###.##",
        "#########",
        "###.#.###",
        ".#######.",
        "..#####..",
    ]
    cell = 4
    ox, oy = 26, 2
    # clue strips: shaded bars to the left and above the picture
    for y in range(oy + 9, oy + 9 + len(cat) * cell):
        for x in range(8, ox - 2):
            img[y][x] = grey(13 if (y - oy) // cell % 2 else 14)
    for x in range(ox, ox + len(cat[0]) * cell):
        for y in range(0, oy + 7):
            img[y][x] = grey(13 if (x - ox) // cell % 2 else 14)
    oy += 9
    for r, row in enumerate(cat):
        for c, ch in enumerate(row):
            for y in range(cell):
                for x in range(cell):
                    px, py = ox + c * cell + x, oy + r * cell + y
                    if ch == "#":
                        # lit from the top-left: lighter edge, darker body
                        shade = 5 if x == 0 or y == 0 else (1 if x == cell - 1 or y == cell - 1 else 3)
                        shade += (r + c) % 2
                    else:
                        shade = 12 if x == cell - 1 or y == cell - 1 else 15
                    img[py][px] = grey(shade)
    # frame around the picture
    x0, y0, x1, y1 = ox - 1, oy - 1, ox + len(cat[0]) * cell, oy + len(cat) * cell
    for x in range(x0, x1 + 1):
        img[y0][x] = img[y1][x] = grey(4)
    for y in range(y0, y1 + 1):
        img[y][x0] = img[y][x1] = grey(4)
    # a pencil at the right, drawn as a diagonal band with a dark tip
    for i in range(34):
        for t in range(4):
            x, y = 76 - i // 2 + t, 6 + i
            if 0 <= x < w and 0 <= y < h:
                img[y][x] = grey(2) if i > 29 else grey(7 + t * 2)
    return img


def letter_tile():
    """18 x 18 raised tile for a keyword letter."""
    s = 18
    img = [[(236, 236, 236)] * s for _ in range(s)]
    for i in range(s):
        img[0][i] = img[i][0] = (255, 255, 255)
        img[1][i] = img[i][1] = (250, 250, 250) if 0 < i < s - 1 else img[1][i]
        img[s - 1][i] = img[i][s - 1] = (127, 127, 127)
        img[s - 2][i] = img[i][s - 2] = (175, 175, 175) if 0 < i < s - 1 else img[s - 2][i]
    img[0][s - 1] = img[s - 1][0] = (191, 191, 191)
    return img


if __name__ == "__main__":
    write_xpm("logo", logo())
    write_xpm("letter_tile", letter_tile())
