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


ARROW = [
    "X..................",
    "XX.................",
    "XoX................",
    "XooX...............",
    "XoooX..............",
    "XooooX.............",
    "XoooooX............",
    "XooooooX...........",
    "XoooooooX..........",
    "XooooooooX.........",
    "XoooooooooX........",
    "XooooooooooX.......",
    "XoooooXXXXXXX......",
    "XooXooX............",
    "XoX.XooX...........",
    "XX..XooX...........",
    "X....XooX..........",
    ".....XooX..........",
    "......XX...........",
]
KEY_FILL = (229, 229, 229)
KEY_LIGHT = (204, 204, 204)
WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def cursor(extra):
    """19 x 29: an arrow whose body takes the current colour (key colours),
    with a small sign under it for a modifier."""
    img = [[None] * 19 for _ in range(29)]
    for y, row in enumerate(ARROW):
        for x, ch in enumerate(row):
            if ch == "X":
                img[y][x] = BLACK
            elif ch == "o":
                # lit along the left edge, full colour elsewhere
                img[y][x] = KEY_LIGHT if x <= 2 else KEY_FILL
    for y, row in enumerate(extra):
        for x, ch in enumerate(row):
            if ch != ".":
                img[19 + y][8 + x] = {"X": BLACK, "w": WHITE, "o": KEY_FILL}[ch]
    return img


PICKER = [  # a dropper
    "......XXX.",
    ".....XwwwX",
    "....XwwwX.",
    "...XoowX..",
    "..XoooX...",
    ".XoooX....",
    "XooX......",
    "XXX.......",
    "..........",
    "..........",
]
SHIFT = [  # a rectangle: Shift paints rectangles
    "XXXXXXXXXX",
    "XooooooooX",
    "XooooooooX",
    "XooooooooX",
    "XooooooooX",
    "XooooooooX",
    "XXXXXXXXXX",
    "..........",
    "..........",
    "..........",
]
ALT = [  # a paint bucket: Alt floods
    "...XX.....",
    "..XwwX....",
    ".XwwwwX...",
    "XwwwwwwX..",
    "XooooooXo.",
    ".XooooXoo.",
    "..XooX.oo.",
    "...XX..o..",
    "..........",
    "..........",
]


def palette_button():
    """16 x 16 raised square: white light edge, black shadow, grey face."""
    g = (127, 127, 127)
    img = [[g] * 16 for _ in range(16)]
    for i in range(16):
        img[0][i] = img[i][0] = WHITE
        img[15][i] = img[i][15] = BLACK
    for i in range(1, 15):
        img[1][i] = img[i][1] = WHITE
        img[14][i] = img[i][14] = BLACK
    img[0][15] = img[15][0] = g
    return img


DIGITS = {
    1: [".X.", "XX.", ".X.", ".X.", "XXX"],
    2: ["XX.", "..X", ".X.", "X..", "XXX"],
    3: ["XX.", "..X", ".X.", "..X", "XX."],
    4: ["X.X", "X.X", "XXX", "..X", "..X"],
    5: ["XXX", "X..", "XX.", "..X", "XX."],
}


def indicator_five():
    """34 x 34: five numbered squares of the contest cells; square i has the
    key colours (0, 0, i + 1) (the square) and (255, 255, 254 - i) (its digit)."""
    img = [[(0, 63, 63)] * 34 for _ in range(34)]
    for y in range(1, 33):
        for x in range(1, 33):
            img[y][x] = WHITE
    places = [(2, 2), (19, 2), (10, 11), (2, 20), (19, 20)]
    for i, (ox, oy) in enumerate(places):
        for y in range(12):
            for x in range(13):
                img[oy + y][ox + x] = (0, 0, i + 1)
        for y, row in enumerate(DIGITS[i + 1]):
            for x, ch in enumerate(row):
                if ch == "X":
                    for dy in range(2):
                        img[oy + 1 + y * 2 + dy][ox + 5 + x] = (255, 255, 254 - i)
    return img


def indicator_four():
    """34 x 34: four cells for the contest letters, key colours (255, 255, 254 - j)."""
    img = [[(0, 63, 63)] * 34 for _ in range(34)]
    for j in range(4):
        ox, oy = 16 * (j % 2) + 1, 16 * (j // 2) + 1
        for y in range(16):
            for x in range(16):
                edge = x == 0 or y == 0 or x == 15 or y == 15
                img[oy + y][ox + x] = WHITE if edge else (255, 255, 254 - j)
    return img


def from_art(art, colours):
    rows = art.strip("\n").split("\n")
    return [[colours.get(ch) for ch in row] for row in rows]


FOLDER = """
................
................
................
................
.XXXXX..........
XoooooX.........
XooooooXXXXXXXX.
XhhhhhhhhhhhhhX.
XoooooooooooooX.
XoooooooooooooX.
XoooooooooooooX.
XoooooooooooooX.
XoooooooooooooX.
XoooooooooooooX.
XoooooooooooooX.
XoooooooooooooX.
XXXXXXXXXXXXXXX.
................
................
................
................
................
................
................
"""
GLOBE = """
................
................
................
................
.....XXXXXX.....
...XXogoggoXX...
..XooggoggoooX..
..XogggoggggoX..
.XgggggoggggggX.
.XoggggoggggooX.
.XhhhhhhhhhhhhX.
.XoggggoggggooX.
.XgggggoggggggX.
.XoggggoggggooX.
..XogggoggggoX..
..XooggoggoooX..
...XXogoggoXX...
.....XXXXXX.....
................
................
................
................
................
................
"""
WINDOWS = """
................
................
................
................
....XXXXXXXXXXX.
....XhhhhhhhhhX.
....XoooooooooX.
..XXXXXXXXXXXoX.
..XhhhhhhhhhXoX.
..XoooooooooXoX.
XXXXXXXXXXXoXoX.
XhhhhhhhhhXoXXX.
XoooooooooXoX...
XoooooooooXXX...
XoooooooooX.....
XoooooooooX.....
XoooooooooX.....
XXXXXXXXXXX.....
................
................
................
................
................
................
"""


def icon(art, fill, light):
    return from_art(art, {"X": (64, 64, 64), "o": fill, "h": light, "g": (40, 150, 40)})


BUTTONS = {
    "open": """
................
.......XX.......
.......XoX......
.......XooX.....
.XXXXXXXoooX....
.XoooooooooooX..
.XooooooooooooX.
.XoooooooooooX..
.XXXXXXXoooX....
.......XooX.....
.......XoX......
.......XX.......
................
................
................
................
""",
    "digital": """
................
.XXXXXXXXXXXXXX.
.X............X.
.X.oo..oo..oo.X.
.X..o...o...o.X.
.X..o..o...oo.X.
.X..o.o.....o.X.
.X.ooo.ooo.oo.X.
.X............X.
.X.oo..oo..oo.X.
.X.o...o.o.o..X.
.X.oo..ooo.oo.X.
.X..o....o..o.X.
.X.oo..ooo.oo.X.
.XXXXXXXXXXXXXX.
................
""",
    "profile": """
................
......XXXX......
.....XooooX.....
....XooooooX....
....XooooooX....
....XooooooX....
.....XooooX.....
......XXXX......
....XXXXXXXX....
...XooooooooX...
..XooooooooooX..
..XooooooooooX..
..XooooooooooX..
..XXXXXXXXXXXX..
................
................
""",
    "add": """
................
......XXXX......
......XooX......
......XooX......
......XooX......
.XXXXXXooXXXXXX.
.XooooooooooooX.
.XooooooooooooX.
.XXXXXXooXXXXXX.
......XooX......
......XooX......
......XooX......
......XXXX......
................
................
................
""",
    "delete": """
................
..XX........XX..
.XooX......XooX.
..XooX....XooX..
...XooX..XooX...
....XooXXooX....
.....XooooX.....
......XooX......
.....XooooX.....
....XooXXooX....
...XooX..XooX...
..XooX....XooX..
.XooX......XooX.
..XX........XX..
................
................
""",
    "close": """
................
...XXXXXXXXX....
...XoooooooX....
...XoooooooX....
...XoooooooX....
...XoooooooX....
...XooooXooX....
...XoooooooX....
...XoooooooX....
...XoooooooX....
...XoooooooX....
...XoooooooX....
...XXXXXXXXX....
................
................
................
""",
}
BUTTON_FILL = {"open": (0, 127, 127), "digital": (63, 63, 63), "profile": (63, 127, 127), "add": (0, 160, 0),
               "delete": (200, 40, 40), "close": (160, 110, 60)}


def print_logo():
    """329 x 210, two colours: the logo's cat nonogram, large, with clue bars."""
    w, h = 329, 210
    img = [[WHITE] * w for _ in range(h)]
    cat = ["#.......#", "##.....##", "###...###", "#########", "##.###.##", "#########", "###.#.###",
           ".#######.", "..#####.."]
    cell, ox, oy = 20, 110, 24
    for r, row in enumerate(cat):
        for c, ch in enumerate(row):
            for y in range(cell):
                for x in range(cell):
                    edge = x in (0, cell - 1) or y in (0, cell - 1)
                    if ch == "#" or edge:
                        img[oy + r * cell + y][ox + c * cell + x] = BLACK
    for r in range(9):  # clue bars to the left and above
        for y in range(6, 14):
            for x in range(20, 100 - 8 * (r % 3)):
                img[oy + r * cell + y][x] = BLACK
    for c in range(9):
        for x in range(6, 14):
            for y in range(2, 20 - 6 * (c % 2)):
                img[y][ox + c * cell + x] = BLACK
    return img


if __name__ == "__main__":
    write_xpm("print_logo", print_logo())
    import tool_icons
    for ident, accent, fn in tool_icons.ICONS:
        write_xpm("tool_%d" % ident, tool_icons.draw(accent, fn))
    write_xpm("tree_folder", icon(FOLDER, (240, 200, 60), (255, 230, 140)))
    write_xpm("tree_site", icon(GLOBE, (120, 200, 120), (200, 240, 200)))
    write_xpm("tree_local", icon(WINDOWS, (190, 190, 190), (120, 120, 120)))
    write_xpm("tree_recent", icon(FOLDER, (60, 170, 60), (150, 220, 150)))
    for name, art in BUTTONS.items():
        write_xpm("button_" + name, from_art(art, {"X": (0, 63, 63), "o": BUTTON_FILL[name]}))
    write_xpm("cursor_base", cursor([]))
    write_xpm("cursor_picker", cursor(PICKER))
    write_xpm("cursor_shift", cursor(SHIFT))
    write_xpm("cursor_alt", cursor(ALT))
    write_xpm("palette_button", palette_button())
    write_xpm("indicator_five", indicator_five())
    write_xpm("indicator_four", indicator_four())
    write_xpm("logo", logo())
    write_xpm("letter_tile", letter_tile())
