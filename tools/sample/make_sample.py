#!/usr/bin/env python3
"""Writes the XML body of the sample issue (assets/sample/sample.xml) from
the pictures. Run it after changing a picture; the build packs the XML and
refuses it unless `ngrm check --need lines` finds every crossword solved by
line logic alone."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import night  # noqa: E402
import pictures as P  # noqa: E402

HIDDEN = "\u0402"
AUTHOR = "Редакция «Сетчатика»"


def grid(art, palette="#"):
    rows = art.strip("\n").split("\n")
    w = max(len(r) for r in rows)
    return [[0 if c == "." else palette.index(c) + 1 for c in r.ljust(w, ".")] for r in rows]


def stored(rgb):
    """The colour to store so that the board shows `rgb` (each component is
    raised by 32, or lowered by 16 above 239, when a page is shown)."""
    out = 0
    for shift, d in zip((0, 8, 16), rgb):
        s = d + 16 if d >= 224 else max(d - 32, 0)
        if s > 255:
            s = 223
        out |= s << shift
    return out


def two(v):
    return chr(ord("0") + (v >> 4)) + chr(ord("0") + (v & 15))


def esc(s):
    return s.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


def page(g, name, difficulty, colours=None, extra="", children=""):
    h, w = len(g), len(g[0])
    attrs = f'sizex="{w}" sizey="{h}" name="{esc(name)}" author="{esc(AUTHOR)}" difficult="{difficulty}"'
    if colours:
        attrs += f' usedcolcount="{len(colours)}" usedcolors="0-' + "-".join(str(stored(c)) for c in colours) + '"'
    text = "".join(chr(ord("0") + v) for row in g for v in row)
    return f"<page {attrs}{extra}>{text}{children}</page>\n"


def ciphers(cells):
    cells = list(cells) + [(0, 0)] * (5 - len(cells))
    return "".join(two(x) + two(y) for x, y in cells)


def esc_ciphers(cells):
    return esc(ciphers(cells))


def link_page():
    paths = [
        [(3, 0), (2, 0), (1, 0), (1, 1), (1, 2)],
        [(4, 0), (5, 0), (6, 0), (6, 1), (6, 2)],
        [(1, 3), (1, 4), (2, 4), (3, 4)],
        [(6, 3), (6, 4), (5, 4), (4, 4)],
        [(3, 5), (3, 6), (3, 7), (3, 8), (3, 9)],
        [(4, 5), (4, 6), (4, 7), (5, 7), (6, 7)],
        [(4, 8), (4, 9), (5, 9)],
        [(8, 2)],
    ]
    g = [[0] * 10 for _ in range(10)]
    phil = ""
    for p in paths:
        for x, y in p:
            g[y][x] = 1
        for x, y in {p[0], p[-1]}:
            phil += f'<phil x="{x}" y="{y}" number="{len(p)}"/>'
    return page(g, "КЛЮ" + HIDDEN, 2, extra=' Xa3aPable="0"', children=phil)


def tree_page():
    g = grid(P.TREE)
    mixed_rows = [4, 7, 9, 12]
    children = "".join(f'<line number="{r}" dest="1" mixed="1"/>' for r in mixed_rows)
    # Column 8 hides its second number from the top, row 13 its first.
    children += '<line number="8" dest="0" aster="01"/><line number="13" dest="1" aster="00"/>'
    return page(g, "ЁЛ" + HIDDEN + "А", 3, children=children)


def main():
    umbrella = grid(P.UMBRELLA)
    anchor = grid(P.ANCHOR)
    pages = [
        page(grid(P.HOUSE), "Д" + HIDDEN + "М" + HIDDEN + "К", 1),
        page(grid(P.HEART), "СЕ" + HIDDEN + "ДЦ" + HIDDEN, 1),
        page(grid(P.MUSHROOM, "RWSG"), "Г" + HIDDEN + "ИБ", 2,
             colours=[(220, 30, 30), (250, 240, 200), (215, 180, 130), (40, 150, 40)]),
        page(grid(P.FISH, "OBTK"), "РЫ" + HIDDEN + "К" + HIDDEN, 2,
             colours=[(245, 150, 30), (40, 100, 210), (200, 80, 20), (0, 0, 0)]),
        tree_page(),
        page(grid(P.TRAIN), "ПОЕ" + HIDDEN + "Д", 3),
        page(night.night(0), "Н" + HIDDEN + "ЧЬ", 4),
        link_page(),
        page(umbrella, "ЗО" + HIDDEN + "Т", 2,
             extra=f' konkurs="1" ciphers="{esc_ciphers([(7, 0), (0, 7), (3, 7), (7, 12), (1, 7)])}"'),
        page(anchor, "ЯК" + HIDDEN + "РЬ", 2,
             extra=f' konkurs="2" letters="МОРЕ" ciphers="{esc_ciphers([(7, 1), (2, 5), (7, 13), (0, 0)])}"'),
        page(grid(P.CLOCK), "Б" + HIDDEN + "ДИЛЬНИ" + HIDDEN, 3, extra=' realtime="1"'),
    ]
    out = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sample", "sample.xml")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<issue>\n' + "".join(pages) + "</issue>\n")


if __name__ == "__main__":
    main()
